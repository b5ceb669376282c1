// The player's trailer, its package and the unpacking at start.
#include "base/core/Error.h"
#include "model/document/UCarriedFiles.h"
#include "model/document/UFileRangeDevice.h"
#include "model/document/UZipFileEx.h"
#include "model/sharing/UFileRangeCopy.h"
#include "model/sharing/UPlayerPackage.h"
#include "model/sharing/UPlayerPayload.h"
#include "model/sharing/UPlayerTrailer.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace TestSupport;

namespace {

// A real shell script, so that the packed player can be started and its output checked. Its 22
// bytes are the program size to be found again.
const QByteArray FakeProgram = "#!/bin/sh\necho player\n";
const QByteArray ProjectBytes = QByteArray("PK\x03\x04 a project", 14).repeated(50);

// The packages are stored, as the writer stores them: the player reads
// them where they stand.
QByteArray IconZip(const QString& entryName = QStringLiteral("svg/free.vki2"), uint16_t method = zcStored)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    zip.Add(QByteArray("icons"), entryName, method);
    // The archive must be closed before the bytes are returned: a zip ends with its directory and
    // cannot be read without it.
    zip.Close();
    return bytes;
}

// The pieces of a player file, with defaults that make a valid one. A test case overrides one
// piece, so that a refusal has a single cause.
struct TPlayerParts {
    QByteArray Icons = IconZip();
    // 15 characters but 20 bytes in UTF-8; the trailer counts bytes.
    QByteArray Name = QStringLiteral("Präsentation 原型").toUtf8();
    QByteArray Extension = "vd";
    // Applied to the trailer's six fields before they are written.
    std::function<void(qint64 (&fields)[6])> Tweak;
};

// Lays the file out as program, icon archive, name, extension, project and trailer. The trailer is
// 48 bytes, six little-endian 64-bit numbers: the sizes of the five parts in file order, then the
// key. The sizes stand at the end, so the parts are found by counting back from there.
QByteArray MakePlayer(const TPlayerParts& parts)
{
    qint64 fields[6] = {FakeProgram.size(), parts.Icons.size(),       parts.Name.size(),
                        parts.Extension.size(), ProjectBytes.size(), PlayerTrailerKey};
    // The tweak changes only the numbers, not the parts, so the trailer can disagree with the
    // bytes before it.
    if (parts.Tweak)
        parts.Tweak(fields);
    QByteArray trailer(48, '\0');
    for (int i = 0; i < 6; ++i)
        qToLittleEndian<qint64>(fields[i], trailer.data() + i * 8);
    return FakeProgram + parts.Icons + parts.Name + parts.Extension + ProjectBytes + trailer;
}

// A folder that does not exist gives 0 as well.
int EntryCount(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// An icon package read where the unpacked payload says it stands; empty
// when it is not carried.
QByteArray CarriedIcon(const TPlayerUnpacked& unpacked, const QString& entry)
{
    // The key is the path the icon would have under IconLibPath, although its bytes stay in the
    // player file.
    const auto found = unpacked.IconFiles.constFind(unpacked.IconLibPath + QStringLiteral("/icons/") + entry);
    return found == unpacked.IconFiles.cend() ? QByteArray() : ReadCarriedFile(*found);
}

// The project's bytes where the unpacked payload says they stand in the
// executable: the project is read there, never written out.
QByteArray CarriedBytes(const QString& executable, const TPlayerUnpacked& unpacked)
{
    // The device shows only the given range, so readAll stops at the project's end. A range that
    // does not open gives an empty array and fails the caller's comparison.
    TFileRangeDevice range(executable, unpacked.ProjectOffset, unpacked.ProjectSize);
    return range.open(QIODevice::ReadOnly) ? range.readAll() : QByteArray();
}

} // namespace

// Every case is a whole player file; a bad one must be refused with a reason
// (the program then logs it and starts as a normal editor) and leave nothing
// in the preview folder.
TEST(PlayerTrailerTest, ReaderAcceptsOnlyWholeConsistentPayloads)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    // Whole, when set, replaces the file built from Parts. Why is a piece of the expected reason,
    // not all of it.
    struct TCase {
        const char* Label;
        std::optional<QByteArray> Whole;
        TPlayerParts Parts;
        const char* Why; // empty: accepted
        const char* Extension = "vd";
    };
    TPlayerParts vdt;
    vdt.Extension = "vdt";
    // The key case sets a bit above the low 32, which a comparison of the lower half alone would
    // miss. Two sizes of Max - 10 go past the 64-bit range, so the sum must be guarded before it
    // is compared with the file size. Adding 1 to the project size claims a byte the file does not
    // have. A name of 256 bytes is one over the limit, and 40 bytes cannot hold a trailer of 48.
    const TCase cases[] = {
        {"non-ASCII name, personal", {}, {}, ""},
        {"team project", {}, vdt, "", "vdt"},
        {"key with a high half", {}, {.Tweak = [](auto& f) { f[5] |= qint64(1) << 32; }}, "key"},
        {"negative size", {}, {.Tweak = [](auto& f) { f[1] = -1; f[4] += 2; f[0] -= 1; }}, "negative"},
        {"overflowing sizes", {}, {.Tweak = [](auto& f) { f[0] = Max - 10; f[4] = Max - 10; }}, "overflow"},
        {"sizes not adding up", {}, {.Tweak = [](auto& f) { f[4] += 1; }}, "add up"},
        {"name with a slash", {}, {.Name = "../evil"}, "plain file name"},
        {"name of dots", {}, {.Name = ".."}, "plain file name"},
        {"name too long", {}, {.Name = QByteArray(256, 'n')}, "bytes"},
        {"name not UTF-8", {}, {.Name = "\xff\xfe"}, "UTF-8"},
        {"foreign extension", {}, {.Extension = "sh"}, "extension"},
        {"icon leaving its folder", {}, {.Icons = IconZip(QStringLiteral("svg/../../evil.txt"))}, "icon entry"},
        {"compressed icon package", {}, {.Icons = IconZip(QStringLiteral("svg/free.vki2"), zcDeflate)}, "compressed"},
        {"damaged icon archive", {}, {.Icons = QByteArray("not a zip")}, "damaged"},
        {"shorter than a trailer", QByteArray(40, 'x'), {}, "shorter"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case has its own folder, so anything left behind belongs to that case. The preview
        // root lies inside it, so that a file escaping the root can be looked for beside it.
        const QString folder = NewTempFolder();
        const QString exe = QDir(folder).filePath(QStringLiteral("player"));
        WriteAll(exe, c.Whole ? *c.Whole : MakePlayer(c.Parts));
        const QString root = QDir(folder).filePath(QStringLiteral("preview"));
        QDir().mkpath(root);

        const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(exe, root);
        if (QByteArray(c.Why).isEmpty()) {
            ASSERT_TRUE(unpacked.Ok()) << unpacked.Why.toStdString();
            EXPECT_TRUE(TPlayerPayload::IsPlayer(exe));
            EXPECT_EQ(QFileInfo(unpacked.ProjectPath).fileName(),
                      QString::fromUtf8(c.Parts.Name) + QLatin1Char('.') + QLatin1String(c.Extension));
            EXPECT_EQ(CarriedBytes(exe, unpacked), ProjectBytes);
            // ProjectPath only gives the name and place the project would have; no file is written
            // there.
            EXPECT_FALSE(QFileInfo::exists(unpacked.ProjectPath));
            EXPECT_EQ(CarriedIcon(unpacked, QStringLiteral("svg/free.vki2")), QByteArray("icons"));
            EXPECT_EQ(unpacked.IconFiles.size(), 1);
            EXPECT_EQ(EntryCount(unpacked.PreviewDir), 0);
            EXPECT_EQ(QFileInfo(unpacked.PreviewDir).absolutePath(), QFileInfo(root).absoluteFilePath());
        } else {
            EXPECT_FALSE(unpacked.Ok());
            EXPECT_TRUE(unpacked.Why.contains(QLatin1String(c.Why))) << unpacked.Why.toStdString();
            // A refused player hands back empty paths and a size of 0, so that half a result
            // cannot pass for a good one.
            EXPECT_TRUE(unpacked.ProjectPath.isEmpty() && unpacked.PreviewDir.isEmpty());
            EXPECT_EQ(unpacked.ProjectSize, 0);
            EXPECT_EQ(EntryCount(root), 0);
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("evil.txt"))));
        }
    }
}

// Cut to the byte limit between whole characters, in one pass: a name of a
// million characters once took minutes.
TEST(PlayerTrailerTest, ProjectNamesAreCutBetweenWholeCharactersWithinTheByteLimit)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two UTF-16 units
    // The limit is 255 bytes of UTF-8. 127 letters of two bytes make 254 and one more would make
    // 256; 85 of three bytes make exactly 255; 63 pairs of four bytes make 252. After 253 plain
    // letters the three-byte replacement of a lone surrogate would reach 256, so it is dropped.
    const struct {
        const char* What;
        QString Name;
        QString Expected;
    } cases[] = {
        {"short", QStringLiteral("Shop"), QStringLiteral("Shop")},
        {"255 plain bytes", QString(255, u'a'), QString(255, u'a')},
        {"256 plain bytes", QString(256, u'a'), QString(255, u'a')},
        {"two-byte letters", QString(200, u'\u00e9'), QString(127, u'\u00e9')},
        {"three-byte letters", QString(100, u'\u20ac'), QString(85, u'\u20ac')},
        {"a pair not split", QString(254, u'a') + emoji, QString(254, u'a')},
        {"pairs", emoji.repeated(70), emoji.repeated(63)},
        {"a lone surrogate as its replacement", QString(253, u'a') + QChar(0xD800), QString(253, u'a')},
        {"separators and controls", QStringLiteral(" a/b\\c\td "), QStringLiteral("a_b_c_d")},
        {"nothing left", QStringLiteral(" .. "), QStringLiteral("Prototype")},
        {"a million characters", QString(1000000, u'x'), QString(255, u'x')},
    };
    for (const auto& c : cases) {
        const QString made = MakePlayerProjectName(c.Name);
        EXPECT_EQ(made, c.Expected) << c.What;
        // Measured in UTF-8 bytes, as the string's own size() counts UTF-16 units.
        EXPECT_LE(made.toUtf8().size(), PlayerNameMaxBytes) << c.What;
    }
}

TEST(PlayerTrailerTest, TwoUnpacksUseTwoFolders)
{
    const QString folder = NewTempFolder();
    const QString exe = QDir(folder).filePath(QStringLiteral("player"));
    WriteAll(exe, MakePlayer({}));
    // Both calls get the same root, so the folder names have to differ by themselves.
    const TPlayerUnpacked first = TPlayerPayload::Unpack(exe, folder);
    const TPlayerUnpacked second = TPlayerPayload::Unpack(exe, folder);
    ASSERT_TRUE(first.Ok() && second.Ok());
    EXPECT_NE(first.PreviewDir, second.PreviewDir);
}

// The packages' bytes are checked when they are read, not at start: a
// package damaged in the player file unpacks, and fails as it is read.
TEST(PlayerTrailerTest, DamagedIconPackageFailsWhenRead)
{
    const QString folder = NewTempFolder();
    const QString exe = QDir(folder).filePath(QStringLiteral("player"));
    QByteArray player = MakePlayer({});
    // The icon is stored uncompressed, so its content can be found as plain text. The entry name
    // svg/free.vki2 does not contain the word, so the match is the content.
    const qsizetype at = player.indexOf("icons", FakeProgram.size());
    ASSERT_GT(at, 0);
    // The text becomes ixons. Its length is the same, so the sizes in the trailer still add up and
    // only the zip's checksum no longer fits.
    player[at + 1] = 'x';
    WriteAll(exe, player);
    const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(exe, folder);
    ASSERT_TRUE(unpacked.Ok()) << unpacked.Why.toStdString();
    EXPECT_THROW(CarriedIcon(unpacked, QStringLiteral("svg/free.vki2")), EKarvexError);
}

// Gives each test a fresh folder with what an export needs: a program, one icon, a project file
// and the writer's settings. Tests change FSource before they call Write.
class PlayerPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = NewTempFolder();
        FSource.ExecutablePath = Path(QStringLiteral("program"));
        WriteAll(FSource.ExecutablePath, FakeProgram);
        FSource.IconsFolder = Path(QStringLiteral("icons"));
        QDir().mkpath(FSource.IconsFolder + QStringLiteral("/wireframe"));
        WriteAll(FSource.IconsFolder + QStringLiteral("/wireframe/free.vki2"), "wire");
        FSource.ProjectFile = Path(QStringLiteral("My project.vd"));
        WriteAll(FSource.ProjectFile, ProjectBytes);
        FSource.ProjectName = QStringLiteral("Mañana/plan");
        // Only the paths are set here; neither folder is created.
        FSource.TempFolder = Path(QStringLiteral("temp"));
        FSource.SavePath = Path(QStringLiteral("out"));
    }
    QString Path(const QString& name) const { return QDir(FFolder).filePath(name); }

    // Unpacks the package with the system's tar; the player it holds.
    QString Untar(const QString& package)
    {
        const QString target = Path(QStringLiteral("untarred"));
        QDir().mkpath(target);
        QProcess tar;
        tar.start(QStringLiteral("tar"), {QStringLiteral("-xf"), package, QStringLiteral("-C"), target});
        EXPECT_TRUE(tar.waitForFinished(20000));
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
        return target + QStringLiteral("/Mañana_plan-Linux/Mañana_plan");
    }

    QString FFolder;
    TPlayerPackageSource FSource;
};

// The system's tar unpacks a runnable player whose payload the reader takes
// back whole; the note of runtime packages travels beside it.
TEST_F(PlayerPackageTest, PackageUnpacksWithTheSystemsTarIntoARunnablePlayer)
{
    const QString package = TPlayerPackageWriter::Write(FSource);
    EXPECT_EQ(QFileInfo(package).fileName(), QStringLiteral("Mañana_plan-Linux.tar"));
    // The icons are packed into an archive on the way, and it must be gone when Write returns.
    EXPECT_FALSE(QFileInfo::exists(FSource.TempFolder + QStringLiteral("/__icon_lib_.zip")));
    const QString player = Untar(package);
    // The right to execute has to travel in the tar entry, as the file is started below without a
    // change of its mode.
    ASSERT_TRUE(QFileInfo(player).isExecutable());
    EXPECT_TRUE(ReadAll(QFileInfo(player).absolutePath() + QStringLiteral("/README.txt")).contains("libqt6widgets6"));
    QProcess run;
    run.start(player, {});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("player\n"));

    // Nothing has made the preview folder before, so Unpack has to create it.
    const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(player, Path(QStringLiteral("preview")));
    ASSERT_TRUE(unpacked.Ok()) << unpacked.Why.toStdString();
    // The name comes from ProjectName, with the slash replaced, and not from the file My
    // project.vd.
    EXPECT_EQ(QFileInfo(unpacked.ProjectPath).fileName(), QStringLiteral("Mañana_plan.vd"));
    EXPECT_EQ(CarriedBytes(player, unpacked), ProjectBytes);
    EXPECT_EQ(CarriedIcon(unpacked, QStringLiteral("wireframe/free.vki2")), QByteArray("wire"));
}

// A player exported from a player carries one payload, not two.
TEST_F(PlayerPackageTest, ExportFromAPlayerCopiesOnlyThePlainProgram)
{
    const qint64 firstSize = QFileInfo(Untar(TPlayerPackageWriter::Write(FSource))).size();
    // Untar unpacks into the same folder each time, so the first player is moved away. It then
    // serves as the program to export from.
    QDir().rename(Path(QStringLiteral("untarred")), Path(QStringLiteral("first")));
    FSource.ExecutablePath = Path(QStringLiteral("first/Mañana_plan-Linux/Mañana_plan"));
    FSource.IsTeamProject = true;
    const QString second = Untar(TPlayerPackageWriter::Write(FSource));
    EXPECT_EQ(TPlayerPayload::ProgramSize(second), FakeProgram.size());
    const TPlayerUnpacked unpacked = TPlayerPayload::Unpack(second, Path(QStringLiteral("preview")));
    ASSERT_TRUE(unpacked.Ok());
    EXPECT_TRUE(unpacked.ProjectPath.endsWith(QLatin1String(".vdt")));
    // Program, icons, name and project are the same and only the extension grew from vd to vdt,
    // hence one byte. Taking the whole first player as the program would have added its payload
    // again.
    EXPECT_EQ(QFileInfo(second).size(), firstSize + 1);
}

// A missing icons folder fails the export before anything is written, and an
// older package stays as it was.
TEST_F(PlayerPackageTest, FailedExportKeepsTheOlderPackage)
{
    const QString package = TPlayerPackageWriter::Write(FSource);
    // FSource keeps its name and save path, so the second Write aims at this same package.
    const QByteArray before = ReadAll(package);
    QDir(FSource.IconsFolder).removeRecursively();
    EXPECT_THROW(TPlayerPackageWriter::Write(FSource), EPlainError);
    EXPECT_EQ(ReadAll(package), before);
}

// A range lands where the target stands, whether the kernel copies it (one
// file system) or a buffer does (the shared-memory folder is another one),
// and a source that ends early is a failure.
TEST(FileRangeCopyTest, CopiesTheRangeAfterWhatIsAlreadyWritten)
{
    // Three mebibytes with a pattern that repeats every 251 bytes. As 251 is prime, a block that
    // lands wrong by a power of two shows up as a difference.
    QByteArray bytes(3 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QStringList folders = {NewTempFolder()};
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        folders << QStringLiteral("/dev/shm");
    const QString target = NewTempFolder() + QStringLiteral("/target");
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // The process id keeps runs at the same time apart, since /dev/shm is shared by the whole
        // machine.
        const QString source = folder + QStringLiteral("/plv-range-%1").arg(QCoreApplication::applicationPid());
        WriteAll(source, bytes);
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // These four bytes may still sit in QFile's own buffer when the copy starts. The range has
        // to follow them all the same and not land at offset 0.
        out.write("head");
        ASSERT_TRUE(CopyFileRange(in, 5, out, bytes.size() - 10));
        out.write("tail");
        // Only 4 bytes are left in the source, so asking for 8 must fail. Some of them may have
        // been written by then.
        EXPECT_FALSE(CopyFileRange(in, bytes.size() - 4, out, 8));
        out.close();
        const QByteArray written = ReadAll(target);
        // The three good pieces make 4 + (size - 10) + 4 = size - 2 bytes. More is allowed because
        // of the failed copy.
        ASSERT_GE(written.size(), bytes.size() - 2);
        EXPECT_EQ(written.left(4), "head");
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes.
        EXPECT_TRUE(written.mid(4, bytes.size() - 10) == bytes.mid(5, bytes.size() - 10));
        EXPECT_EQ(written.mid(4 + bytes.size() - 10, 4), "tail");
        QFile::remove(source);
    }
}
