/*
 * Writes zip archives to temporary files and memory buffers, reads them back, and compares bytes,
 * names, methods and the exact error texts. Damaged archives come from good ones: helpers find a
 * header by its signature and overwrite little-endian fields at fixed offsets, so a test controls
 * one lie at a time. An archive starts at the stream's current position, so a buffer is rewound
 * before it is opened again. Changes to an archive are complete only after Close. ZipErrorOf turns
 * exceptions into text, which lets success and failure be checked alike.
 */
#include "model/document/UZipFileEx.h"
#include "model/document/UZipEntryLimits.h"
#include "common/TestSupport.h"
#include "DocumentTestSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <map>

using TestSupport::NewTempFolder;
using TestSupport::ReadAll;

namespace {

// An entry to write and, after reading, the expectation to compare with.
struct TEntry {
    QString Name;
    QByteArray Bytes;
    uint16_t Method;
};

// Builds repetitive text that deflates well. The number in a line is the length so far modulo 97,
// giving 0, 32, 65, 1 and so on, so equal sizes yield equal bytes and a test can call it again
// instead of keeping a copy. The last line may be cut.
QByteArray Compressible(int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "<node id=\"" + QByteArray::number(bytes.size() % 97) + "\" kind=\"rectangle\"/>\n";
    return bytes.left(size);
}

std::vector<TEntry> SampleEntries()
{
    // The order matters: the round trip test takes index 4 as the large entry. The binary sample
    // needs its explicit length of 5, as it begins with a zero byte. The "ß" exists in code page
    // 437, so the same list can also be written without UTF-8 names.
    return {
        {"document.json", "{\"pages\":[1,2,3]}", zcDeflate},
        {"images/logo.bin", QByteArray("\x00\x01\x02\xff\xfe", 5), zcStored},
        {"empty.txt", QByteArray(), zcDeflate},
        {"empty-stored.txt", QByteArray(), zcStored},
        {"pages/große Seite.xml", Compressible(3 * 1024 * 1024 + 17), zcDeflate},
    };
}

// The folder is new for each archive, which lets tests list it afterwards and expect nothing but
// "sample.zip".
QString WriteArchive(const std::vector<TEntry>& entries)
{
    const QString path = NewTempFolder() + "/sample.zip";
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    for (const TEntry& e : entries)
        zip.Add(e.Bytes, e.Name, e.Method);
    zip.Close();
    return path;
}

// Catches zip exceptions only; another exception type passes through and fails the test. Callers
// compare with "no error" when the action should succeed.
std::string ZipErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EZipException& e) {
        return e.Message().toStdString();
    }
    return "no error";
}

// Offset of the first byte of an entry's data in a freshly written archive.
qint64 DataOffset(TZipFileEx& zip, int index)
{
    // A local header has 30 fixed bytes followed by the name. An extra field is not counted, so
    // this fits archives written without one; StoredBytes reads both lengths from the header
    // instead.
    const TZipHeader& h = zip.GetFileInfo(index);
    return h.LocalHeaderOffset + 30 + h.FileName.size();
}

} // namespace

TEST(ZipContainerTest, RoundTripKeepsEveryEntryAndTheMethod)
{
    const auto entries = SampleEntries();
    const QString path = WriteArchive(entries);

    TZipFileEx zip;
    zip.Open(path, TZipMode::zmRead);
    ASSERT_EQ(zip.FileCount(), int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        SCOPED_TRACE(entries[size_t(i)].Name.toStdString());
        EXPECT_EQ(zip.GetFileName(i), entries[size_t(i)].Name);
        EXPECT_EQ(zip.GetFileInfo(i).CompressionMethod, entries[size_t(i)].Method);
        EXPECT_EQ(zip.Read(entries[size_t(i)].Name), entries[size_t(i)].Bytes);
    }
    // The repetitive 3 MiB entry must shrink below a tenth, which shows that it was really
    // deflated and not just labelled so.
    const TZipHeader& large = zip.GetFileInfo(4);
    EXPECT_LT(large.CompressedSize * 10, large.UncompressedSize);
    EXPECT_TRUE(zip.UTF8Support());
}

TEST(ZipContainerTest, ArchivePassesTheSystemCheck)
{
    // A second, independent reader checks the format, since a writer and reader sharing one
    // mistake would still agree with each other.
    const QString unzip = QStandardPaths::findExecutable("unzip");
    ASSERT_FALSE(unzip.isEmpty()) << "unzip is missing: ./test.sh installs it (tools/deps.sh)";
    QProcess process;
    // With -t the tool inflates the entries and checks their CRCs without writing files; exit code
    // 0 means no errors or warnings.
    process.start(unzip, {"-t", WriteArchive(SampleEntries())});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

TEST(ZipContainerTest, ArchiveInAStreamAfterOtherBytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Leaves the buffer at position 6, where the archive then begins.
    buffer.write("prefix");
    {
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmWrite);
        zip.Add(QByteArray("hello"), "a.txt");
        zip.SetComment("made by a test");
        zip.Close();
    }
    // The reader takes the position at opening as the start of the archive, so the six prefix
    // bytes have to be skipped here.
    buffer.seek(6);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    EXPECT_EQ(zip.Read("a.txt"), "hello");
    EXPECT_EQ(zip.Comment(), "made by a test");
    // Offsets count from the start of the archive, not of the stream; otherwise this would be 6.
    EXPECT_EQ(zip.GetFileInfo(0).LocalHeaderOffset, 0u);
}

TEST(ZipContainerTest, BrokenArchivesFailClearlyAndStayUntouched)
{
    // One stored and one deflated entry, because damage shows differently: a changed stored byte
    // can still be read and is caught by the CRC, while a deflate stream can become undecodable.
    const QString path = WriteArchive({{"a.txt", "stored text", zcStored}, {"b.txt", Compressible(5000), zcDeflate}});
    const QByteArray good = ReadAll(path);
    qint64 dataA = 0;
    {
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmRead);
        dataA = DataOffset(zip, 0);
    }

    QByteArray badCrc = good;
    badCrc[dataA] = 'X';
    QByteArray badDeflate = good;
    {
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmRead);
        const qint64 dataB = DataOffset(zip, 1);
        // In deflate the low three bits of the first byte hold the final flag and the block type.
        // All ones give type 3, which is reserved, so the stream is invalid from its first block.
        for (int i = 0; i < 20; ++i)
            badDeflate[dataB + i] = char(0xFF);
    }
    QBuffer crcBuffer(&badCrc);
    crcBuffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&crcBuffer, TZipMode::zmRead);
    EXPECT_EQ(ZipErrorOf([&] { zip.Read("a.txt"); }), "CRC error in zip entry a.txt");
    // A failed read leaves the archive usable: the undamaged neighbour still reads in full.
    EXPECT_EQ(zip.Read("b.txt"), Compressible(5000));
    zip.Close();

    QBuffer deflateBuffer(&badDeflate);
    deflateBuffer.open(QIODevice::ReadOnly);
    zip.Open(&deflateBuffer, TZipMode::zmRead);
    EXPECT_NE(ZipErrorOf([&] { zip.Read("b.txt"); }), "no error");
    zip.Close();

    // A directory that claims more data than the archive holds.
    QByteArray hugeSize = good;
    // In a central header the compressed size is at offset 20 and the uncompressed size at 24,
    // four bytes each, low byte first. Setting the first and last byte of both turns the 11 bytes
    // of a.txt into 0x7F0000FF. Opening still succeeds; the read fails.
    const qint64 central = hugeSize.indexOf("PK\x01\x02");
    hugeSize[central + 20] = hugeSize[central + 24] = char(0xFF);
    hugeSize[central + 23] = hugeSize[central + 27] = char(0x7F);
    QBuffer hugeBuffer(&hugeSize);
    hugeBuffer.open(QIODevice::ReadOnly);
    zip.Open(&hugeBuffer, TZipMode::zmRead);
    EXPECT_EQ(ZipErrorOf([&] { zip.Read("a.txt"); }), "Error reading zip file");
    zip.Close();

    // The end record points past a central directory that was cut short.
    const qint64 endRecord = good.lastIndexOf("PK\x05\x06");
    // Drops the last 20 bytes of the directory but keeps the end record, whose size and offset now
    // describe more than is there.
    QByteArray truncated = good.left(endRecord - 20) + good.mid(endRecord);
    const QString truncatedPath = NewTempFolder() + "/truncated.zip";
    TestSupport::WriteAll(truncatedPath, truncated);
    for (TZipMode mode : {TZipMode::zmRead, TZipMode::zmReadWrite}) {
        EXPECT_EQ(ZipErrorOf([&] { zip.Open(truncatedPath, mode); }), "Error reading zip file");
        // A failed opening leaves the object closed, so the next pass can open it again without
        // calling Close.
        EXPECT_EQ(zip.Mode(), TZipMode::zmClosed);
    }
    // Even opening for writing must leave the damaged file as it was and put no helper file,
    // hidden or not, beside it.
    EXPECT_EQ(ReadAll(truncatedPath), truncated);
    EXPECT_EQ(QDir(QFileInfo(truncatedPath).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"truncated.zip"});

    const QString notZip = NewTempFolder() + "/notes.zip";
    TestSupport::WriteAll(notZip, "just some text, not an archive");
    EXPECT_EQ(ZipErrorOf([&] { zip.Open(notZip, TZipMode::zmRead); }), "Error reading zip file");
    // IsValid answers with false where Open throws.
    EXPECT_FALSE(TZipFileEx::IsValid(notZip));
    EXPECT_TRUE(TZipFileEx::IsValid(path));
}

// The directory says the deflated data is shorter than it is: the stream
// ends before its end marker, which is damage, not a shorter text.
TEST(ZipContainerTest, ADeflateStreamCutBeforeItsEndIsDamaged)
{
    QByteArray archive = ReadAll(WriteArchive({{"b.txt", Compressible(5000), zcDeflate}}));
    const qint64 central = archive.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    // Offset 20 of the central header is the compressed size. Lowering it by 8 hides the end of
    // the stream while the uncompressed size stays true, so the reader runs out of input before
    // the end marker.
    const uint32_t stored = qFromLittleEndian<quint32>(archive.constData() + central + 20);
    qToLittleEndian<quint32>(stored - 8, archive.data() + central + 20);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    EXPECT_EQ(ZipErrorOf([&] { zip.Read("b.txt"); }), "Error reading zip file");
}

TEST(ZipContainerTest, DeleteMovesLaterEntriesDownInPlace)
{
    const QByteArray first = Compressible(7000), second = "second entry", third = Compressible(900);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmWrite);
        zip.Add(first, "first.xml");
        zip.Add(second, "second.txt", zcStored);
        zip.Add(third, "third.xml");
        zip.Close();
    }
    buffer.seek(0);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmReadWrite);
    // The first entry starts at 0, so the second one's offset is also the number of bytes the
    // first takes, header included. Both later entries must move down by exactly this much.
    const uint32_t firstSpan = zip.GetFileInfo(1).LocalHeaderOffset;
    const uint32_t secondAt = zip.GetFileInfo(1).LocalHeaderOffset, thirdAt = zip.GetFileInfo(2).LocalHeaderOffset;

    // Deleting an unknown name is no error and removes nothing.
    zip.Delete("not-there.txt");
    EXPECT_EQ(zip.FileCount(), 3);

    // The name matches "first.xml", since ASCII case is ignored in lookups.
    zip.Delete("FIRST.xml");
    ASSERT_EQ(zip.FileNames(), (QStringList{"second.txt", "third.xml"}));
    EXPECT_EQ(zip.GetFileInfo(0).LocalHeaderOffset, secondAt - firstSpan);
    EXPECT_EQ(zip.GetFileInfo(1).LocalHeaderOffset, thirdAt - firstSpan);
    // Reading right after the move, before Close, checks that data and offsets were moved
    // together.
    EXPECT_EQ(zip.Read("second.txt"), second);
    EXPECT_EQ(zip.Read("third.xml"), third);

    // Replacing an entry: remove, then add; it moves to the end.
    zip.Delete("second.txt");
    zip.Add(QByteArray("second, new"), "second.txt");
    zip.Close();

    buffer.seek(0);
    zip.Open(&buffer, TZipMode::zmRead);
    EXPECT_EQ(zip.FileNames(), (QStringList{"third.xml", "second.txt"}));
    EXPECT_EQ(zip.Read("third.xml"), third);
    EXPECT_EQ(zip.Read("second.txt"), "second, new");
}

TEST(ZipContainerTest, DeletingTheLastEntryTruncatesAtItsHeader)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    // In this mode an empty stream counts as an archive without entries, whereas zmRead refuses
    // it.
    zip.Open(&buffer, TZipMode::zmReadWrite);
    EXPECT_EQ(zip.FileCount(), 0);
    zip.Add(QByteArray("keep"), "keep.txt");
    zip.Add(Compressible(4000), "drop.txt");
    const uint32_t dropAt = zip.GetFileInfo(1).LocalHeaderOffset;
    zip.Delete("drop.txt");
    // The directory is not in the buffer before Close, so the size is just the end of the
    // remaining entry, the place where the dropped header began.
    EXPECT_EQ(buffer.size(), dropAt);
    zip.Close();
    buffer.seek(0);
    zip.Open(&buffer, TZipMode::zmRead);
    EXPECT_EQ(zip.FileNames(), QStringList{"keep.txt"});
    EXPECT_EQ(zip.Read("keep.txt"), "keep");
}

// A crafted directory gives an entry an offset far past the archive's end;
// deleting that entry unread once grew the archive in memory to gigabytes.
TEST(ZipContainerTest, DeletingAnEntryWithADamagedOffsetChangesNothing)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmWrite);
        zip.Add(QByteArray("keep"), "keep.txt");
        zip.Add(QByteArray("damaged"), "damaged.txt");
        zip.Close();
    }
    QByteArray archive = buffer.data();
    // Searching from four bytes past the first signature finds the central header of
    // "damaged.txt".
    const qint64 second = archive.indexOf("PK\x01\x02", archive.indexOf("PK\x01\x02") + 4);
    // Read low byte first, the offsets are 0x7F000000, close to 2 GiB, and 0xFFFFFFF0, where
    // adding more than 15 would wrap around in 32 bits. The explicit length keeps the zero bytes
    // of the first one.
    for (const QByteArray& offset : {QByteArray("\x00\x00\x00\x7F", 4), QByteArray("\xF0\xFF\xFF\xFF", 4)}) {
        SCOPED_TRACE(offset.toHex().toStdString());
        QByteArray crafted = archive;
        // Offset 42 of a central header holds the position of the local header.
        crafted.replace(second + 42, 4, offset);
        QBuffer craftedBuffer(&crafted);
        craftedBuffer.open(QIODevice::ReadWrite);
        TZipFileEx zip;
        zip.Open(&craftedBuffer, TZipMode::zmReadWrite);
        // The archive opens; the bad offset is reported when the deletion needs it, before any
        // byte moves or the entry leaves the list.
        EXPECT_EQ(ZipErrorOf([&] { zip.Delete("damaged.txt"); }), "Invalid zip entry offset or size: damaged.txt");
        EXPECT_EQ(crafted.size(), archive.size());
        EXPECT_EQ(zip.FileCount(), 2);
        EXPECT_EQ(zip.Read("keep.txt"), "keep");
    }
}

TEST(ZipContainerTest, ChangesToAFileReachItOnlyOnClose)
{
    const QString path = WriteArchive({{"a.txt", "A", zcDeflate}, {"b.txt", "B", zcDeflate}});
    const QByteArray before = ReadAll(path);
    {
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmReadWrite);
        zip.Delete("a.txt");
        zip.Add(QByteArray("C"), "c.txt");
        // Deletions and additions made so far must not show in the file while the archive is open.
        EXPECT_EQ(ReadAll(path), before);
        zip.Close();
    }
    const QByteArray closed = ReadAll(path);
    try {
        TZipFileEx zip;
        zip.Open(path, TZipMode::zmReadWrite);
        zip.Delete("b.txt");
        // Method 99 is not supported, so Add throws after the deletion has already been made. The
        // object is then destroyed without Close, and that must drop the deletion as well.
        zip.Add(QByteArray("x"), "x.txt", 99);
    } catch (const EZipException&) {
    }
    EXPECT_EQ(ReadAll(path), closed);

    TZipFileEx zip;
    zip.Open(path, TZipMode::zmRead);
    EXPECT_EQ(zip.FileNames(), (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(zip.Read("b.txt"), "B");
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sample.zip"});
    // The closed file must remain readable by other users, a permission that could get lost if a
    // file were rewritten.
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::ReadOther, QFile::ReadOther);
}

TEST(ZipContainerTest, ExtractRefusesNamesLeavingTheFolder)
{
    const QString base = NewTempFolder();
    const QString target = base + "/out";
    // Covers a plain step up, a path that climbs out after entering a folder, an absolute path,
    // and the backslash and drive forms, which must be refused on this platform too.
    for (const QString& name : {QString("../evil.txt"), QString("a/../../evil.txt"), QString("/tmp/evil.txt"),
                                QString("..\\evil.txt"), QString("C:\\evil.txt")}) {
        SCOPED_TRACE(name.toStdString());
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmReadWrite);
        // The harmless entry comes first on purpose: it must not be extracted either, so the names
        // have to be checked before the first file is written.
        zip.Add(QByteArray("fine"), "fine.txt");
        zip.Add(QByteArray("evil"), name);
        EXPECT_EQ(ZipErrorOf([&] { zip.ExtractAll(target); }), "Unsafe entry name in zip file: " + name.toStdString());
        // The name is refused even with false as the last argument, where just its last part would
        // be used.
        EXPECT_EQ(ZipErrorOf([&] { zip.Extract(zip.IndexOf(name), target, false); }),
                  "Unsafe entry name in zip file: " + name.toStdString());
    }
    EXPECT_FALSE(QFile::exists(target + "/fine.txt"));
    // The base folder stays empty: no file escaped into it, and the target folder was not created.
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST(ZipContainerTest, ExtractionMakesTheEntrysFoldersOrTakesTheBareName)
{
    const QString zipPath = NewTempFolder() + "/folder.zip";
    TZipFileEx zip;
    zip.Open(zipPath, TZipMode::zmWrite);
    zip.Add(Compressible(2000), "sub/deeper/leaf.bin");
    zip.Add(QByteArray("top"), "top.txt");
    zip.Close();

    const QString target = NewTempFolder();
    TZipFileEx::ExtractZipFile(zipPath, target);
    EXPECT_EQ(ReadAll(target + "/top.txt"), "top");
    EXPECT_EQ(ReadAll(target + "/sub/deeper/leaf.bin"), Compressible(2000));

    const QString flat = NewTempFolder();
    zip.Open(zipPath, TZipMode::zmRead);
    // With false the entry's folders are dropped and the file lands directly in the target as
    // "leaf.bin".
    zip.Extract(zip.IndexOf("sub/deeper/leaf.bin"), flat, false);
    EXPECT_EQ(ReadAll(flat + "/leaf.bin"), Compressible(2000));
}

TEST(ZipContainerTest, NamesWithoutTheUtf8FlagDecodeAsCodePage437)
{
    QByteArray archive = ArchiveWithoutUtf8Names([](TZipFileEx& zip) { zip.Add(QByteArray("x"), QString::fromUtf8("Müller.txt")); });
    // Code page 437 has "ü" at 0x81; finding that byte shows the name was not stored in UTF-8,
    // where it takes two bytes.
    EXPECT_TRUE(archive.contains("M\x81ller.txt"));
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    EXPECT_FALSE(zip.UTF8Support());
    EXPECT_EQ(zip.GetFileName(0), QString::fromUtf8("Müller.txt"));
    EXPECT_EQ(zip.IndexOf(QString::fromUtf8("mÜller.TXT")), -1); // only ASCII letters ignore case
    EXPECT_EQ(zip.IndexOf(QString::fromUtf8("MüLLER.txt")), 0);
}

TEST(ZipContainerTest, ModesAndArgumentsAreChecked)
{
    QBuffer empty;
    empty.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    // Even the count needs an open archive; this object has not been opened yet.
    EXPECT_EQ(ZipErrorOf([&] { zip.FileCount(); }), "File must be open");
    EXPECT_EQ(ZipErrorOf([&] { zip.Open(&empty, TZipMode::zmRead); }), "Stream read error");
    EXPECT_EQ(ZipErrorOf([&] { zip.Open(&empty, TZipMode::zmClosed); }), "Invalid argument");

    // The two failed openings above left the object closed and usable.
    zip.Open(&empty, TZipMode::zmWrite);
    // An unsupported method is refused by name, and the archive still accepts the next entry.
    EXPECT_EQ(ZipErrorOf([&] { zip.Add(QByteArray("x"), "x", 14); }), "Support for compression method not registered: LZMA");
    EXPECT_EQ(ZipErrorOf([&] { zip.Read(0); }), "File must be open for reading");
    zip.Add(QByteArray("x"), "x");
    zip.Close();

    empty.seek(0);
    zip.Open(&empty, TZipMode::zmRead);
    EXPECT_EQ(ZipErrorOf([&] { zip.Add(QByteArray("y"), "y"); }), "File must be open for writing");
    EXPECT_EQ(ZipErrorOf([&] { zip.Read(5); }), "The specified file was not found");
    // An unlisted number yields a name instead of an exception.
    EXPECT_EQ(TZipFileEx::CompressionMethodName(99), "Unknown");
}

namespace {

// An archive in memory whose entries declare the given sizes in the central
// directory (the local headers are not read for sizes); the data stays real.
QByteArray ArchiveDeclaring(const std::vector<std::pair<TEntry, qint64>>& entries)
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    // The entries are written with their true sizes first; the declared ones are patched in after
    // Close, when the central directory exists.
    for (const auto& [entry, declared] : entries)
        zip.Add(entry.Bytes, entry.Name, entry.Method);
    zip.Close();
    qsizetype at = 0;
    for (const auto& [entry, declared] : entries) {
        // Central headers follow the order in which entries were added, so the search moves along
        // with the loop.
        at = archive.indexOf(QByteArray("PK\x01\x02", 4), at);
        const quint32 size = quint32(declared);
        // Writes the uncompressed size at offset 24, low byte first: 1 GiB is 0x40000000 and
        // becomes 00 00 00 40. The declared size must fit in 32 bits.
        for (int i = 0; i < 4; ++i)
            archive[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
        // Steps off the signature just found, so the next search reaches the following header.
        ++at;
    }
    return archive;
}

// What reading one entry by each way of reading it raises: the whole entry
// and extraction to a folder.
std::vector<std::string> ReadErrors(QByteArray archive, const QString& name)
{
    // QBuffer needs a modifiable array even for reading, which is why the archive is taken by
    // value.
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    const int index = zip.IndexOf(name);
    std::vector<std::string> errors;
    errors.push_back(ZipErrorOf([&] { zip.Read(index); }));
    errors.push_back(ZipErrorOf([&] { zip.Extract(index, NewTempFolder()); }));
    return errors;
}

// The stored (compressed) bytes of every entry, by name.
std::map<QString, QByteArray> StoredBytes(const QByteArray& archive)
{
    // Keyed by the decoded name, so archives that encode the same names differently can be
    // compared directly.
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    std::map<QString, QByteArray> stored;
    for (int i = 0; i < zip.FileCount(); ++i) {
        const TZipHeader& h = zip.GetFileInfo(i);
        const auto u16 = [&archive](qsizetype at) { return uchar(archive[at]) | (uchar(archive[at + 1]) << 8); };
        // The name and extra lengths come from the local header, at offsets 26 and 28, because
        // they decide where the data begins and may differ from those in the central directory.
        const qsizetype data = h.LocalHeaderOffset + 30 + u16(h.LocalHeaderOffset + 26) + u16(h.LocalHeaderOffset + 28);
        stored[zip.GetFileName(i)] = archive.mid(data, h.CompressedSize);
    }
    return stored;
}

QByteArray ArchiveOf(const std::vector<TEntry>& entries, bool utf8)
{
    // Shared by both branches, so the two archives differ in how names are stored and not in their
    // entries.
    const auto fill = [&entries](TZipFileEx& zip) {
        for (const TEntry& e : entries)
            zip.Add(e.Bytes, e.Name, e.Method);
    };
    if (!utf8)
        return ArchiveWithoutUtf8Names(fill);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    fill(zip);
    zip.Close();
    return buffer.data();
}

} // namespace

// The index is "Main.vdk" at the top level, whatever its case; inside a folder the same name is a
// document. Other kinds follow the extension of the last path part, so "pictures.png/inside" is no
// picture. Unknown or absent extensions fall back to the stricter document cap.
TEST(ZipEntryLimitsTest, KindFollowsTheNameAndPicturesMayHoldMore)
{
    const std::pair<const char*, TZipEntryKind> cases[] = {
        {"Main.vdk", TZipEntryKind::Index},
        {"main.VDK", TZipEntryKind::Index},
        {"VBX/Main.vdk", TZipEntryKind::Document},
        {"VBX/11111111-1111-1111-1111-111111111111.vbx", TZipEntryKind::Document},
        {"Config/Colors.xml", TZipEntryKind::Document},
        {"Vell.property", TZipEntryKind::Document},
        {"no-extension", TZipEntryKind::Document},
        {"pictures.png/inside", TZipEntryKind::Document},
        {"0EDCD3EB/41FA08C7B5145371066DEB9E899E34E9.png", TZipEntryKind::Picture},
        {"icons/Arrow.SVG", TZipEntryKind::Picture},
        {"photo.jpeg", TZipEntryKind::Picture},
        {"data.vd", TZipEntryKind::Picture},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(TZipEntryLimits::KindOf(name), kind) << name;
    EXPECT_GT(TZipEntryLimits::PictureCap, TZipEntryLimits::DocumentCap);
    EXPECT_LT(TZipEntryLimits::IndexCap, TZipEntryLimits::DocumentCap);
    std::cout << "[ figure   ] one zip entry may inflate to " << TZipEntryLimits::DocumentCap
              << " bytes (page, settings), " << TZipEntryLimits::IndexCap << " bytes (project index) or " << TZipEntryLimits::PictureCap << " bytes (picture, archive)"
              << std::endl;
}

TEST(ZipContainerTest, EntriesDeclaringMoreThanTheirKindMayHoldAreRefusedByNameAndTheRestReads)
{
    const qint64 gib = 1024LL * 1024 * 1024;
    const QByteArray small = Compressible(5000);
    // Three entries declare too much, two of them by a single byte, which pins the caps exactly.
    // The last one declares its true size and must still read.
    const QByteArray archive = ArchiveDeclaring({
        {{"Main.vdk", small, zcDeflate}, gib},
        {{"VBX/page.vbx", small, zcDeflate}, TZipEntryLimits::DocumentCap + 1},
        {{"pictures/big.png", small, zcStored}, TZipEntryLimits::PictureCap + 1},
        {{"pictures/plain.png", small, zcDeflate}, small.size()},
    });
    const std::pair<QString, qint64> refused[] = {
        {"Main.vdk", gib},
        {"VBX/page.vbx", TZipEntryLimits::DocumentCap + 1},
        {"pictures/big.png", TZipEntryLimits::PictureCap + 1},
    };
    for (const auto& [name, declared] : refused) {
        SCOPED_TRACE(name.toStdString());
        for (const std::string& error : ReadErrors(archive, name)) {
            // The message must give both the entry's name and its declared size, for a full read
            // and for extraction.
            EXPECT_NE(error.find("zip entry " + name.toStdString() + " declares " + std::to_string(declared)), std::string::npos)
                << error;
        }
    }
    for (const std::string& error : ReadErrors(archive, "pictures/plain.png"))
        EXPECT_EQ(error, "no error");
}

namespace {

// The archive with the local header offset of the central header at index
// set to value.
QByteArray WithOffset(QByteArray archive, int index, quint32 value)
{
    // Starting at -1 makes the first search begin at 0; the loop runs index + 1 times, so index 0
    // stops at the first central header.
    qsizetype at = -1;
    for (int i = 0; i <= index; ++i)
        at = archive.indexOf(QByteArray("PK\x01\x02", 4), at + 1);
    // Writes the local header offset at 42, low byte first.
    for (int i = 0; i < 4; ++i)
        archive[at + 42 + i] = char((value >> (8 * i)) & 0xFF);
    return archive;
}

} // namespace

// Entries pointing at one compressed stream let a small archive inflate the
// stream once per entry; such an archive is refused before anything is read.
TEST(ZipContainerTest, EntriesSharingTheirDataRefuseTheArchiveWhenOpened)
{
    const QByteArray archive = ArchiveOf(
        {{"a.png", Compressible(4000), zcDeflate}, {"b.png", "bee", zcStored}, {"c.png", "sea", zcStored}}, true);
    qint64 dataA = 0, headerC = 0;
    {
        QBuffer buffer;
        buffer.setData(archive);
        buffer.open(QIODevice::ReadOnly);
        TZipFileEx zip;
        zip.Open(&buffer, TZipMode::zmRead);
        dataA = DataOffset(zip, 0);
        headerC = zip.GetFileInfo(2).LocalHeaderOffset;
    }
    // In turn: the archive as written; b.png sent to a.png's header at 0; c.png placed ten bytes
    // into a.png's data; c.png starting one byte early, on the last byte of "bee"; and a.png moved
    // behind c.png's header, so that its data would run into the directory.
    const struct {
        const char* What;
        QByteArray Archive;
        const char* Error;
    } cases[] = {
        {"sound", archive, "no error"},
        {"two at one header", WithOffset(archive, 1, 0),
         "The zip entries a.png and b.png share their data; the archive was not read."},
        {"one inside another's data", WithOffset(archive, 2, quint32(dataA + 10)),
         "The zip entries a.png and c.png share their data; the archive was not read."},
        {"the last byte shared", WithOffset(archive, 2, quint32(headerC - 1)),
         "The zip entries b.png and c.png share their data; the archive was not read."},
        // Damaged rather than sharing: reading it says so.
        {"one reaching past the data", WithOffset(archive, 0, quint32(headerC + 1)), "no error"},
    };
    for (const auto& c : cases) {
        for (TZipMode mode : {TZipMode::zmRead, TZipMode::zmReadWrite}) {
            // A fresh copy for each opening, so a change made in one mode cannot affect the next
            // and the result can be compared with the case.
            QByteArray bytes = c.Archive;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadWrite);
            TZipFileEx zip;
            EXPECT_EQ(ZipErrorOf([&] { zip.Open(&buffer, mode); }), c.Error) << c.What;
            if (zip.Mode() != TZipMode::zmClosed)
                zip.Close();
            // A refused archive must keep its bytes, also when it was opened for writing.
            if (std::string(c.Error) != "no error")
                EXPECT_EQ(bytes, c.Archive) << c.What;
        }
    }
}

// Entries each within their cap add up: one open archive inflates at most
// its total, and the entries past it are refused by name.
TEST(ZipContainerTest, ReadsOfOneArchiveStopAtItsTotal)
{
    const qint64 each = TZipEntryLimits::DocumentCap;
    // The number of reads at the full document cap that fit into the total; the loop below adds
    // one entry more, which no longer fits.
    const int within = int(TZipEntryLimits::ArchiveCap / each);
    std::vector<std::pair<TEntry, qint64>> entries;
    for (int i = 0; i <= within; ++i)
        entries.push_back({{QStringLiteral("VBX/%1.vbx").arg(i), "small", zcDeflate}, each});
    QByteArray archive = ArchiveDeclaring(entries);
    // The total grows with the archive's size times the ratio once that exceeds ArchiveCap. This
    // archive must stay below that point, or one read more would still be allowed.
    ASSERT_LT(archive.size() * TZipEntryLimits::ArchiveRatio, TZipEntryLimits::ArchiveCap);
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    // Each read fails, the data being shorter than declared, but counts
    // what it was allowed to inflate.
    for (int i = 0; i < within; ++i)
        EXPECT_EQ(ZipErrorOf([&] { zip.Read(i); }), "Error reading zip file") << i;
    // What is left of the total is smaller than this entry's declared size, so it is refused for
    // that and not for its damaged data.
    const std::string refused = ZipErrorOf([&] { zip.Read(within); });
    EXPECT_NE(refused.find("more than the archive may still inflate"), std::string::npos) << refused;
    zip.Close();
    // A new opening starts a new total.
    buffer.seek(0);
    zip.Open(&buffer, TZipMode::zmRead);
    // The same entry now gets as far as its data and fails like the others did before.
    EXPECT_EQ(ZipErrorOf([&] { zip.Read(within); }), "Error reading zip file");
    // For 100 GiB the ratio gives more than the fixed cap and decides the total.
    EXPECT_EQ(TZipEntryLimits::ArchiveCapFor(100LL << 30), (100LL << 30) * TZipEntryLimits::ArchiveRatio);
}

TEST(ZipContainerTest, DataPastTheDeclaredSizeEndsTheReadAsDamaged)
{
    // 8 MiB of zeros behind a declared kilobyte: refused as a damaged entry
    // once the inflated data passes the kilobyte, whichever way it is read.
    const QByteArray archive = ArchiveDeclaring({{{"Main.vdk", QByteArray(8 * 1024 * 1024, '\0'), zcDeflate}, 1024}});
    for (const std::string& error : ReadErrors(archive, "Main.vdk"))
        EXPECT_TRUE(error == "Error reading zip file" || error == "CRC error in zip entry") << error;
}

// An archive written anew (for its names in UTF-8) keeps every entry's
// compressed bytes as they were: nothing is compressed again.
TEST(ZipContainerTest, CopiedEntriesKeepTheirStoredBytesAndGetUtf8Names)
{
    const auto entries = SampleEntries();
    // Written without UTF-8 names, so the copy has to encode the names anew while leaving the data
    // alone.
    const QByteArray source = ArchiveOf(entries, false);
    QBuffer in;
    in.setData(source);
    in.open(QIODevice::ReadOnly);
    TZipFileEx from;
    // Stays open until the end, since the checks below compare CRC and date with its entries.
    from.Open(&in, TZipMode::zmRead);
    const QString path = NewTempFolder() + "/copy.zip";
    {
        TZipFileEx to;
        to.Open(path, TZipMode::zmWrite);
        for (int i = 0; i < from.FileCount(); ++i)
            to.CopyEntry(from, i);
        to.Close();
    }

    const QByteArray copy = ReadAll(path);
    // Equal stored bytes prove the copy was not compressed again; equal content alone would not
    // show it.
    EXPECT_EQ(StoredBytes(copy), StoredBytes(source));
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmRead);
    EXPECT_TRUE(zip.UTF8Support());
    ASSERT_EQ(zip.FileCount(), int(entries.size()));
    for (int i = 0; i < zip.FileCount(); ++i) {
        SCOPED_TRACE(entries[size_t(i)].Name.toStdString());
        EXPECT_EQ(zip.GetFileName(i), entries[size_t(i)].Name);
        EXPECT_EQ(zip.GetFileInfo(i).CRC32, from.GetFileInfo(i).CRC32);
        EXPECT_EQ(zip.GetFileInfo(i).ModifiedDateTime, from.GetFileInfo(i).ModifiedDateTime);
        EXPECT_EQ(zip.Read(i), entries[size_t(i)].Bytes);
    }
    const QString unzip = QStandardPaths::findExecutable("unzip");
    ASSERT_FALSE(unzip.isEmpty());
    QProcess process;
    process.start(unzip, {"-t", path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

// A damaged entry is found by its CRC while it is copied, and the archive
// being written gets nothing of it.
TEST(ZipContainerTest, CopyRefusesADamagedEntry)
{
    struct Case {
        const char* What;
        uint16_t Method;
        // Offset 0 breaks the deflate block header, while a later one changes data inside the
        // stream.
        int Damaged; // bytes from the start of the stored data
    };
    const Case cases[] = {
        {"stored bytes changed", zcStored, 3},
        {"deflated bytes changed", zcDeflate, 40},
        {"deflate stream broken", zcDeflate, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QByteArray source = ArchiveOf({{"good.txt", "fine", zcDeflate}, {"bad.xml", Compressible(5000), c.Method}}, true);
        {
            QBuffer probe;
            probe.setData(source);
            probe.open(QIODevice::ReadOnly);
            TZipFileEx zip;
            zip.Open(&probe, TZipMode::zmRead);
            const qint64 at = DataOffset(zip, 1) + c.Damaged;
            // For the first byte, 0x06 flips both block type bits and leaves the final flag, so a
            // dynamic block (2) turns into a fixed one (1). Elsewhere 0x5A flips four bits of the
            // byte.
            source[at] = char(source[at] ^ (c.Damaged == 0 ? 0x06 : 0x5A));
        }
        QBuffer in(&source);
        in.open(QIODevice::ReadOnly);
        TZipFileEx from;
        from.Open(&in, TZipMode::zmRead);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        {
            TZipFileEx to;
            to.Open(&out, TZipMode::zmWrite);
            // The sound entry is copied first, to show that the failure after it costs nothing
            // already written.
            to.CopyEntry(from, 0);
            EXPECT_EQ(ZipErrorOf([&] { to.CopyEntry(from, 1); }), "CRC error in zip entry bad.xml");
            to.Close();
        }
        // After the failed copy, Close still produces a readable archive, and it lists the sound
        // entry alone, with its stored bytes intact.
        EXPECT_EQ(StoredBytes(out.data()).size(), 1u);
        EXPECT_EQ(StoredBytes(out.data())["good.txt"], StoredBytes(source)["good.txt"]);
    }
}
