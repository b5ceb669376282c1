// Library files (".vkl") out and in. An imported file is hostile: each bad
// file below gives a clear message, leaves the libraries on disk byte for
// byte and leaves no temporary folder behind.
#include "UserLibTestSupport.h"

#include "base/texts/UMessageID.h"
#include "common/TestSupport.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace UserLibTest;

namespace {

// Encodes one of the plain Thumb() pictures in memory, so that a package can hold a real PNG
// without a file of its own on disk.
QByteArray Png()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Thumb(qRgb(9, 9, 9)).save(&buffer, "PNG");
    return bytes;
}

// Builds the text of an "index.xml" that lists ids as its components. The name goes in as given,
// without XML escaping, so it must not hold quotes or angle brackets. Each component is formatted
// by itself and then appended: another arg() over the whole text would take the "%2" in a name
// such as "a%2Fb" for a place marker.
QByteArray Index(const QString& name, const QStringList& ids = {})
{
    QString text = QStringLiteral("<lib id=\"AB-CD\" name=\"%1\" description=\"\" version=\"1\">").arg(name);
    for (const QString& id : ids)
        text += QStringLiteral("<component id=\"%1\" name=\"c\" isdeleted=\"False\" createtime=\"\"/>").arg(id);
    return (text + QStringLiteral("</lib>")).toUtf8();
}

// A sheet that reads well, so that a case using it is refused for the name or place of an entry
// and not for the content.
const QByteArray Data = Sheet(QStringLiteral("C")).toUtf8();

// One package that must be refused. The label doubles as the file name of the package, so it has
// to be unique and free of slashes.
struct THostileCase {
    const char* Label;
    // Pairs in a list and not a map, because one case writes "thumb.png" twice and a map would
    // fold the two into one entry.
    QList<QPair<QString, QByteArray>> Entries;
    // Decides which form the import expects: ".vkl" cases carry an "index.xml", ".vkb" cases the
    // older "vellup.property".
    const char* Extension = ".vkl";
};

// The blanks round the "=", the one after the value and the CRLF line ends matter: the test of
// older packages expects an import with this very text to succeed, so the reader has to trim them.
const QByteArray Components = "Version=2\r\nLibType = LtCustomCom \r\n";

} // namespace

// Sends a library through a file and back into the same group, where the source still exists. The
// copy must therefore get an ID of its own while name, sheet and thumbnail stay equal.
TEST(UserLibPackageTest, ExportThenImportGivesASecondEqualLibrary)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* lib = group.CreateLib(QStringLiteral("Shared"), QStringLiteral("d"));
    ASSERT_TRUE(lib);
    // The sheet refers to a picture file outside the library, so the export has an item with an
    // image to deal with and not just plain text.
    ASSERT_TRUE(lib->Add({QStringLiteral("Pic"), Sheet(QStringLiteral("P"), PictureFile()), Thumb(qRgb(1, 2, 3))}));
    // The extension is in capitals, which IsPackageName() and the import have to take like ".vkl".
    const QString file = QDir(TestSupport::NewTempFolder()).filePath(QStringLiteral("Shared.VKL"));
    ASSERT_TRUE(TUserLibPackage::IsPackageName(file));
    ASSERT_TRUE(group.ExportLib(lib->Info.ID, file));

    QString error;
    TVellUserLib* copy = group.ImportLib(file, error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_NE(copy->Info.ID, lib->Info.ID);
    // The name is kept although the source library already has it: names may repeat within a
    // group, IDs may not.
    EXPECT_EQ(copy->Info.Name, QStringLiteral("Shared"));
    ASSERT_EQ(copy->GetAvailableComCount(), 1);
    EXPECT_TRUE(copy->AssetList()[0]->Data().contains(QStringLiteral("caption=\"P\"")));
    // Loading the picture shows more than its existence: QImage is null for a file that is absent
    // or does not decode.
    EXPECT_FALSE(QImage(copy->AssetList()[0]->ThumbFile()).isNull());
    EXPECT_EQ(group.UserLibList().size(), 2u);

    // A folder that cannot be written to: no file, and false.
    EXPECT_FALSE(group.ExportLib(lib->Info.ID, QStringLiteral("/proc/nowhere/x.vkl")));
}

// Runs the bad packages against one group that already holds a library. After each attempt it
// compares the files on disk, the list in memory and the folders left over, so damage is reported
// with the label of the package that caused it.
TEST(UserLibPackageTest, HostileFilesAreRefusedAndChangeNothing)
{
    const QString id = QStringLiteral("C0-1");
    // A case spoils one thing and keeps the rest well formed, so that the refusal can be put down
    // to that thing: "bad index XML", for example, still has an ID with a dash. In the older form
    // "a.xml" and "A.xml" count as duplicates, so names are compared without regard to case. The
    // last case holds 33 << 20 = 34603008 blanks, 33 MiB in a single component file.
    const QList<THostileCase> cases = {
        {"entry escaping its folder", {{"index.xml", Index("A", {id})}, {"thumb.png", Png()}, {id + ".xml", Data},
                                       {"../../evil.xml", Data}}},
        {"absolute entry", {{"index.xml", Index("A")}, {"thumb.png", Png()}, {"/tmp/evil.xml", Data}}},
        {"backslash entry", {{"index.xml", Index("A")}, {"thumb.png", Png()}, {"images\\..\\..\\e.png", Png()}}},
        {"entry name ending in a line break", {{"index.xml", Index("A")}, {"thumb.png", Png()}, {"x.xml\n", Data}}},
        {"duplicate entry", {{"index.xml", Index("A")}, {"thumb.png", Png()}, {"thumb.png", Png()}}},
        {"index names a missing file", {{"index.xml", Index("A", {id})}, {"thumb.png", Png()}}},
        {"index names an unsafe id", {{"index.xml", Index("A", {"../x"})}, {"thumb.png", Png()}}},
        {"thumbnail not a picture", {{"index.xml", Index("A")}, {"thumb.png", "GIF89a not really"}}},
        {"item thumbnail not a picture", {{"index.xml", Index("A", {id})}, {"thumb.png", Png()}, {id + ".xml", Data},
                                          {"thumbs/" + id + ".png", "nope"}}},
        {"bad index XML", {{"index.xml", "<lib id=\"A-B\" name=\"x\"><component"}, {"thumb.png", Png()}}},
        {"index without dash id", {{"index.xml", "<lib id=\"AB\" name=\"x\"/>"}, {"thumb.png", Png()}}},
        {"no index", {{"thumb.png", Png()}}},
        {"bad item XML", {{"index.xml", Index("A", {id})}, {"thumb.png", Png()}, {id + ".xml", "<Compo"}}},
        // Deeper than a page may nest: walked recursively, and re-indented on
        // every save until the text grew with the square of its depth.
        {"item nested too deeply", {{"index.xml", Index("A", {id})}, {"thumb.png", Png()},
                                    {id + ".xml", "<ComponentLib>" + QByteArray("<c>").repeated(2000) + QByteArray("</c>").repeated(2000) + "</ComponentLib>"}}},
        {"index nested too deeply", {{"index.xml", Index("A").replace("</lib>", QByteArray("<x>").repeated(2000) + QByteArray("</x>").repeated(2000) + "</lib>")},
                                     {"thumb.png", Png()}}},
        {"name of 300 characters", {{"index.xml", Index(QString(300, 'n'))}, {"thumb.png", Png()}}},
        {"name with slash", {{"index.xml", Index("a%2Fb")}, {"thumb.png", Png()}}},
        {"name with dots", {{"index.xml", Index("..")}, {"thumb.png", Png()}}},
        {"name with control characters", {{"index.xml", Index("a%07b")}, {"thumb.png", Png()}}},
        {"older package escaping its folder", {{"vellup.property", Components}, {"../../evil.xml", Data}}, ".vkb"},
        {"older package, absolute entry", {{"vellup.property", Components}, {"/tmp/evil.xml", Data}}, ".vkb"},
        {"older package, backslash entry", {{"vellup.property", Components}, {"images\\..\\e.png", Png()}}, ".vkb"},
        {"older package, device entry", {{"vellup.property", Components}, {"C:/e.xml", Data}}, ".vkb"},
        {"older package, duplicate entry", {{"vellup.property", Components}, {"a.xml", Data}, {"A.xml", Data}}, ".vkb"},
        {"older package without property file", {{id + ".xml", Data}}, ".vkb"},
        {"older package of an unknown kind", {{"vellup.property", "LibType=LtMovies"}, {id + ".xml", Data}}, ".vkb"},
        {"older package too large", {{"vellup.property", Components}, {id + ".xml", QByteArray(33 << 20, ' ')}}, ".vkb"},
    };
    TVellUserLibGroup group;
    OpenGroup(group);
    TVellUserLib* kept = group.CreateLib(QStringLiteral("Kept"), QString());
    // The library needs an item, so that the snapshot has a sheet and a thumbnail that a bad
    // import could overwrite.
    ASSERT_TRUE(kept && kept->Add({QStringLiteral("One"), Sheet(QStringLiteral("One")), Thumb(qRgb(1, 2, 3))}));
    const auto before = Snapshot(group.GetPath());
    // The message must begin with this general hint. What follows it is left open, and the test
    // prints it on a failure.
    const QString hint = MessageText(TVellMessageID::msgUserLibImportLibFailedHint);
    const QString folder = TestSupport::NewTempFolder();
    for (const THostileCase& c : cases) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.Label) + c.Extension);
        WriteZip(file, c.Entries);
        QString error;
        EXPECT_EQ(group.ImportLib(file, error), nullptr) << c.Label;
        EXPECT_TRUE(error.startsWith(hint)) << c.Label << ": " << error.toStdString();
        // Compared inside the loop, because a check after the last case could not tell which
        // package changed a file.
        EXPECT_EQ(Snapshot(group.GetPath()), before) << c.Label;
        EXPECT_EQ(group.UserLibList().size(), 1u) << c.Label;
        // Snapshot() lists files alone, so an empty temporary folder would slip past the
        // comparison above. The name starts with a dot, hence QDir::Hidden.
        EXPECT_TRUE(QDir(group.GetPath()).entryList({".import-*"}, QDir::Dirs | QDir::Hidden).isEmpty()) << c.Label;
    }
    // Not a zip at all.
    const QString text = QDir(folder).filePath("text.vkl");
    TestSupport::WriteAll(text, "hello");
    QString error;
    EXPECT_EQ(group.ImportLib(text, error), nullptr);
    EXPECT_TRUE(error.startsWith(hint));
    EXPECT_EQ(Snapshot(group.GetPath()), before);
    // Looks one level above the folder that holds the packages, a place the snapshot of the group
    // does not cover.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("../evil.xml")));
}

// Packages of older versions: the kind named in "vellup.property", one XML
// file per component at the top level. What does not read is left out.
TEST(UserLibPackageTest, OlderPackagesBecomeLibrariesNamedAfterTheirFile)
{
    TVellUserLibGroup group;
    OpenGroup(group);
    const QString folder = TestSupport::NewTempFolder();
    const QString components = QDir(folder).filePath(QStringLiteral("Old buttons.VKB"));
    // One package with the sorts of entries that matter: B-1 has a date and a thumbnail, B-2 has
    // neither, B-3 breaks off in the middle of its XML, and the text file is no component. Two of
    // the three component files can be read.
    WriteZip(components, {{"vellup.property", Components},
                          {"B-1.xml", "<ComponentLib name=\"Ok button\" createDate=\"2016-05-04 10:11:12 \">"
                                      "<control type=\"Button\" id=\"X\" caption=\"Ok\"/></ComponentLib>"},
                          {"B-2.xml", "<ComponentLib name=\"Undated\"><control type=\"Button\" id=\"Y\"/></ComponentLib>"},
                          {"B-3.xml", "<ComponentLib name=\"cut"},
                          {"thumbs/B-1.png", Png()},
                          {"notes.txt", "left out"}});
    QString error;
    TVellUserLib* lib = group.ImportLib(components, error);
    ASSERT_TRUE(lib) << error.toStdString();
    EXPECT_EQ(lib->Info.Name, QStringLiteral("Old buttons"));
    ASSERT_EQ(lib->GetAvailableComCount(), 2) << "the cut file is left out";
    const TVellUserLibComAsset* ok = lib->FindComAsset(QStringLiteral("B-1"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Info.Name, QStringLiteral("Ok button"));
    // The date in the file ends in a blank, which must not make the parsing fail; a failure would
    // show here as a wrong time.
    EXPECT_EQ(ok->Info.CreateTime, QDateTime(QDate(2016, 5, 4), QTime(10, 11, 12)));
    EXPECT_FALSE(QImage(ok->ThumbFile()).isNull());
    EXPECT_TRUE(ok->Data().contains(QStringLiteral("caption=\"Ok\"")));
    // The import takes the clock a moment before this check does, so a minute of difference is
    // allowed instead of equality.
    EXPECT_LE(qAbs(lib->FindComAsset(QStringLiteral("B-2"))->Info.CreateTime.secsTo(QDateTime::currentDateTime())), 60)
        << "undated: the time of the import";
    // The property file only describes the package. It steers the import and must not end up among
    // the files of the library.
    EXPECT_FALSE(QFileInfo::exists(QDir(lib->GetPath()).filePath(QStringLiteral("vellup.property"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(lib->GetPath()).filePath(QStringLiteral("notes.txt"))));

    // Templates become component sheets of their controls.
    const QString templates = QDir(folder).filePath(QStringLiteral("Screens.vkb"));
    // The kind is spelled "LtTemplete" in the package and has to stay so here, as the import goes
    // by this word. The item is a page with its controls, not a component sheet.
    WriteZip(templates, {{"vellup.property", "LibType=LtTemplete"},
                         {"T-1.xml", "<template name=\"Login\"><vellup version=\"2.9\" platform=\"MtMobile\"><controls>"
                                     "<control id=\"a\"/><control id=\"b\"/><control id=\"c\"/></controls></vellup></template>"}});
    TVellUserLib* screens = group.ImportLib(templates, error);
    ASSERT_TRUE(screens) << error.toStdString();
    ASSERT_EQ(screens->GetAvailableComCount(), 1);
    const QString sheet = screens->AssetList()[0]->Data();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<ComponentLib"))) << sheet.toStdString();
    // Version and platform stand on the inner "vellup" element of the template and have to move to
    // the root of the new sheet.
    EXPECT_TRUE(sheet.contains(QStringLiteral("version=\"2.9\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("platform=\"MtMobile\"")));
    // The blank after "<control" keeps a "<controls>" wrapper out of the count, so 3 stands for
    // the controls a, b and c.
    EXPECT_EQ(sheet.count(QStringLiteral("<control ")), 3);
    EXPECT_EQ(group.UserLibList().size(), 2u);
    EXPECT_TRUE(QDir(group.GetPath()).entryList({".import-*"}, QDir::Dirs | QDir::Hidden).isEmpty());

    // A file name that is no library name gives a sound one.
    EXPECT_EQ(TVellUserLibGroup::LibNameOfFile(QStringLiteral("/x/..%1.vkb").arg(QString(300, 'n'))).size(),
              TUserLibFormat::MaxNameLength);
    EXPECT_EQ(TVellUserLibGroup::LibNameOfFile(QStringLiteral("/x/a\u0007b.vkb")), QStringLiteral("a_b"));
}
