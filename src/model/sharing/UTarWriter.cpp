/*
 * Writes an archive to FOut in blocks of 512 bytes. For each file the caller runs BeginFile,
 * WriteData and EndFile in that order, and Finish once after the last file. BeginFile keeps the
 * size in FFileSize, and EndFile pads by that figure, not by the bytes really written. Each step
 * returns false when the device takes fewer bytes than it was given.
 */
#include "model/sharing/UTarWriter.h"

#include <QDateTime>
#include <QIODevice>

#include <cstring>

namespace {

constexpr int TarBlock = 512;

// Writes width - 1 digits and leaves the field's last byte as it was: mode 0755 in a field of 8
// becomes "0000755" and the zero byte already there. The value must fit in those digits.
void PutOctal(QByteArray& header, int offset, int width, qint64 value)
{
    const QByteArray digits = QByteArray::number(value, 8).rightJustified(width - 1, '0');
    std::memcpy(header.data() + offset, digits.constData(), size_t(width - 1));
}

// One pax record: its length counts itself, so the length is found by trying.
QByteArray PaxRecord(const QByteArray& key, const QByteArray& value)
{
    const QByteArray body = ' ' + key + '=' + value + '\n';
    qint64 length = body.size() + 1;
    // For a path of 120 bytes the body has 127, so the search starts at 128 and stops at 130:
    // three digits and 127 bytes.
    while (QByteArray::number(length).size() + body.size() != length)
        ++length;
    return QByteArray::number(length) + body;
}

} // namespace

bool TTarWriter::WriteHeader(const QByteArray& name, qint64 size, int mode, char type)
{
    QByteArray header(TarBlock, '\0');
    std::memcpy(header.data(), name.constData(), size_t(qMin<qsizetype>(name.size(), 100)));
    PutOctal(header, 100, 8, mode);
    PutOctal(header, 108, 8, 0);
    PutOctal(header, 116, 8, 0);
    PutOctal(header, 124, 12, size);
    PutOctal(header, 136, 12, QDateTime::currentSecsSinceEpoch());
    header[156] = type;
    // The literal is split so that "\0" is not read together with the following "00" as one octal
    // escape.
    std::memcpy(header.data() + 257, "ustar\0" "00", 8);
    // The checksum is summed with its own field as blanks.
    std::memset(header.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : header)
        sum += static_cast<unsigned char>(c);
    // Width 7 writes six digits, so the field's last two bytes stay blank.
    PutOctal(header, 148, 7, sum);
    return FOut.write(header) == TarBlock;
}

bool TTarWriter::Pad(qint64 size)
{
    // A file of 700 bytes has 188 in its last block and gets 324 zeros; a multiple of 512, zero
    // included, gets none.
    const qint64 rest = size % TarBlock;
    return rest == 0 || FOut.write(QByteArray(TarBlock - rest, '\0')) == TarBlock - rest;
}

bool TTarWriter::BeginFile(const QString& name, qint64 size, int mode)
{
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() > 100) {
        const QByteArray pax = PaxRecord("path", utf8);
        if (!WriteHeader("PaxHeader", pax.size(), 0644, 'x') || FOut.write(pax) != pax.size() || !Pad(pax.size()))
            return false;
    }
    FFileSize = size;
    // For a long name this is only the cut form; an unpacker that knows pax takes the path from
    // the record before it.
    return WriteHeader(utf8.left(100), size, mode, '0');
}

bool TTarWriter::WriteData(const char* data, qint64 size)
{
    return FOut.write(data, size) == size;
}

bool TTarWriter::EndFile()
{
    return Pad(FFileSize);
}

bool TTarWriter::Finish()
{
    return FOut.write(QByteArray(2 * TarBlock, '\0')) == 2 * TarBlock;
}
