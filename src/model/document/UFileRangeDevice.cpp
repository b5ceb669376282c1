/*
 * Presents a slice of a file as a random-access device by adding the offset to its own position.
 * The underlying file is opened and closed together with the device.
 */
#include "model/document/UFileRangeDevice.h"

TFileRangeDevice::TFileRangeDevice(const QString& fileName, qint64 offset, qint64 size)
    : FFile(fileName), FOffset(offset), FSize(size)
{
}

bool TFileRangeDevice::open(OpenMode mode)
{
    if (mode & (WriteOnly | Append | Truncate)) {
        setErrorString(QStringLiteral("A file range is read-only."));
        return false;
    }
    if (FOffset < 0 || FSize < 0) {
        setErrorString(QStringLiteral("The range has a negative offset or size."));
        return false;
    }
    if (!FFile.open(QIODevice::ReadOnly)) {
        setErrorString(FFile.errorString());
        return false;
    }
    // Subtracting avoids the overflow that offset plus size could cause. With a 100-byte file,
    // offset 90 and size 20, 10 < 20 refuses the range.
    if (FFile.size() - FOffset < FSize) {
        FFile.close();
        setErrorString(QStringLiteral("The file is shorter than the range it should hold."));
        return false;
    }
    // The file below buffers; this device passes each read straight to it,
    // so that its own position is the file's position less the offset.
    return QIODevice::open(mode | Unbuffered);
}

void TFileRangeDevice::close()
{
    QIODevice::close();
    FFile.close();
}

bool TFileRangeDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > FSize)
        return false;
    return QIODevice::seek(pos);
}

qint64 TFileRangeDevice::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    // Clips the read at the range's end, so bytes that follow it in the file are never returned.
    const qint64 count = qMin(maxSize, FSize - at);
    if (count <= 0)
        return 0;
    // Seeks only when the file is not already there, so sequential reads keep the file's buffer.
    if (FFile.pos() != FOffset + at && !FFile.seek(FOffset + at))
        return -1;
    return FFile.read(data, count);
}

qint64 TFileRangeDevice::writeData(const char*, qint64)
{
    return -1;
}
