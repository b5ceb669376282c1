// A read-only device over a byte range of a file, and an archive read
// through it where it stands inside a larger file.
#include "model/document/UFileRangeDevice.h"
#include "model/document/UZipFileEx.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 13 % 251);
    return bytes;
}

} // namespace

// Positions count from the range's start, reads stop at its end (not the
// file's), and the device refuses what would reach outside the range.
TEST(FileRangeDeviceTest, ReadsOnlyItsRange)
{
    const QByteArray whole = Pattern(100000);
    const QString file = NewTempFolder() + QStringLiteral("/whole");
    WriteAll(file, whole);
    TFileRangeDevice range(file, 1000, 50000);
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    EXPECT_EQ(range.size(), 50000);
    EXPECT_EQ(range.readAll(), whole.mid(1000, 50000));
    EXPECT_TRUE(range.atEnd());

    ASSERT_TRUE(range.seek(49990));
    EXPECT_EQ(range.read(100), whole.mid(50990, 10));
    ASSERT_TRUE(range.seek(7));
    EXPECT_EQ(range.read(3), whole.mid(1007, 3));
    EXPECT_EQ(range.read(2), whole.mid(1010, 2));
    EXPECT_FALSE(range.seek(50001));
    EXPECT_FALSE(range.seek(-1));
    EXPECT_EQ(range.write("x"), -1);
    range.close();
    EXPECT_EQ(ReadAll(file), whole);

    struct Case {
        const char* Label;
        qint64 Offset;
        qint64 Size;
        QIODevice::OpenMode Mode;
    };
    const Case refused[] = {
        {"runs past the file's end", 1000, 99001, QIODevice::ReadOnly},
        {"negative offset", -1, 10, QIODevice::ReadOnly},
        {"negative size", 0, -1, QIODevice::ReadOnly},
        {"opened for writing", 0, 10, QIODevice::ReadWrite},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Label);
        TFileRangeDevice device(file, c.Offset, c.Size);
        EXPECT_FALSE(device.open(c.Mode));
        EXPECT_FALSE(device.errorString().isEmpty());
    }
    TFileRangeDevice missing(file + QStringLiteral(".none"), 0, 0);
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
}

// An archive between other bytes opens through the device as it would from
// its own file: names and contents, stored and deflated.
TEST(FileRangeDeviceTest, ArchiveInsideALargerFileReadsWhereItStands)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx writer;
    writer.Open(&buffer, TZipMode::zmWrite);
    const QByteArray big = Pattern(300000);
    writer.Add(big, QStringLiteral("pictures/big.png"), zcStored);
    writer.Add(QByteArray("<project/>").repeated(100), QStringLiteral("Main.vdk"));
    writer.Close();

    const QByteArray head = Pattern(4097);
    const QString file = NewTempFolder() + QStringLiteral("/player");
    WriteAll(file, head + archive + QByteArray(48, 't'));
    TFileRangeDevice range(file, head.size(), archive.size());
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    TZipFileEx zip;
    zip.Open(&range, TZipMode::zmRead);
    EXPECT_EQ(zip.FileNames(), (QStringList{QStringLiteral("pictures/big.png"), QStringLiteral("Main.vdk")}));
    EXPECT_EQ(zip.Read(QStringLiteral("Main.vdk")), QByteArray("<project/>").repeated(100));
    EXPECT_EQ(zip.Read(QStringLiteral("pictures/big.png")), big);
    zip.Close();
}
