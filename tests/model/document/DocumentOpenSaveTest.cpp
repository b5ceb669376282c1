// Opening project archives into a document and writing documents back:
// round trips, archives made by other zip writers, damaged archives, failed
// writes, images and thumbnails.
#include "base/core/Error.h"
#include "common/ModifiedMarkAccess.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "base/options/UAppRuntimeOptions.h"
#include "model/document/UProjectDefaultDocumentStrategy.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipEntryLimits.h"
#include "model/document/UZipFileEx.h"
#include "common/TestSupport.h"
#include "TestPaths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <stdexcept>
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using TestSupport::FixturePath;
using TestSupport::NewTempFolder;
using TestSupport::ReadAll;

namespace {

// IDs stored in the fixture archives: P2 is the page "Detail" inside "Folder", M1 the single
// master, which P1 refers to once, and T1 the page in the trash. Entry names such as "VBX/" + P1 +
// ".vbx" are built from them, so they must match the fixtures.
const QString P1 = "11111111-1111-1111-1111-111111111111";
const QString P2 = "22222222-2222-2222-2222-222222222222";
const QString M1 = "44444444-4444-4444-4444-444444444444";
const QString T1 = "55555555-5555-5555-5555-555555555555";

// ---- Archives.

QMap<QString, QByteArray> Entries(const QByteArray& archive)
{
    // QBuffer needs an array it could write to. The copy is declared before the buffer and the
    // zip, so it outlives both.
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    // The map is sorted by name and holds contents alone, so comparing two of them ignores the
    // order of entries, their time stamps and how they were packed.
    QMap<QString, QByteArray> entries;
    for (int i = 0; i < zip.FileCount(); ++i)
        entries.insert(zip.GetFileName(i), zip.Read(i));
    return entries;
}

// The names come out in the map's sorted order, so a case can compare them with a literal list.
// Callers that take first() need at least one match.
QStringList NamesUnder(const QMap<QString, QByteArray>& entries, const QString& prefix)
{
    QStringList names;
    for (const QString& name : entries.keys())
        if (name.startsWith(prefix))
            names << name;
    return names;
}

// One entry read as text.
QString EntryText(QByteArray archive, const QString& name)
{
    // The archive is taken by value because QBuffer needs an array that is not const.
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmRead);
    return QString::fromUtf8(zip.Read(name));
}

// Compares the packed bytes and the header fields that describe them, without inflating anything,
// so it also serves for entries whose data cannot be read. Equality here is stricter than equal
// contents: it shows that the entry was copied over and not packed again. Time stamps are left
// out.
void ExpectSameStoredEntry(const TZipRawEntry& written, const TZipRawEntry& stored)
{
    EXPECT_EQ(written.Header.CompressionMethod, stored.Header.CompressionMethod);
    EXPECT_EQ(written.Header.CRC32, stored.Header.CRC32);
    EXPECT_EQ(written.Header.CompressedSize, stored.Header.CompressedSize);
    EXPECT_EQ(written.Header.UncompressedSize, stored.Header.UncompressedSize);
    EXPECT_EQ(written.Data, stored.Data);
    // Two empty entries would compare equal and prove nothing.
    EXPECT_FALSE(stored.Data.isEmpty());
}

// Writes into a copy of the given archive and returns the result, so the caller's array stays as
// it was and can serve for a second try. An empty archive gives a new file, an earlier one is
// saved into in place. Cases pass always as false to have unmodified pages left alone, and update
// as false to have marks and unused images left alone.
QByteArray Save(TVellDocument& doc, bool always = true, bool update = true, QByteArray archive = {})
{
    QBuffer buffer(&archive);
    buffer.open(QIODevice::ReadWrite);
    doc.Write(buffer, always, update);
    return buffer.data();
}

// The bytes and the buffer are gone once this returns. Whatever the document reads afterwards,
// such as a page nobody has looked at yet, has to come from its own data store and not from the
// stream.
std::unique_ptr<TVellDocument> Open(QByteArray bytes, TDocumentOpenMode mode = TDocumentOpenMode::omReadWrite,
                                    const QString& fileName = {})
{
    auto doc = std::make_unique<TVellDocument>();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    doc->Open(buffer, mode, fileName);
    return doc;
}

// Turns a refusal into text that a case can search. An open that succeeds gives "no error", so a
// missing exception shows up as a text that does not match. Exceptions not derived from
// EPlainError pass through to the test.
std::string OpenError(const QByteArray& bytes, TDocumentOpenMode mode = TDocumentOpenMode::omRead)
{
    try {
        Open(bytes, mode);
    } catch (const EPlainError& e) {
        return e.Message().toStdString();
    }
    return "no error";
}

// ---- Documents.

QString ImageControl(const QString& id, const QString& url)
{
    // The values go into the XML unescaped, so callers must not pass & or <. Both places are
    // filled by one arg call, so a percent sign in a path is not taken for a placeholder.
    return QString("<control controlID=\"%1\" controlTypeID=\"image\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"><URL>%2</URL></control>")
        .arg(id, url);
}

// Looks at the first control only. Asking for the page document reads the page if it is still
// packed, so calling this changes what has been loaded.
QString UrlOf(TVellAbstractPage* page)
{
    return QString::fromUtf8(page->AbstractPageDocument()->ControlsData().child("control").child("URL").text().get());
}

// An image file in the cache folder, as the image import leaves it.
QString CachedImage(const QByteArray& bytes, const QString& name)
{
    // The folder matters: a save stores pictures from the cache folder, while a file that lies
    // elsewhere stays out of the archive.
    const QString path = TVellDocument::ImageCacheFolder() + "/" + name;
    TestSupport::WriteAll(path, bytes);
    return path;
}

// A key is the MD5 of the bytes as 32 upper-case hex digits plus the extension. Equal bytes with
// the same extension therefore share one key, whatever their files were called: first.png and
// second.png with the same content give a single key.
QString KeyOf(const QByteArray& bytes, const QString& extension)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()) + extension;
}

void BaseProject(TVellDocument& doc)
{
    // The title is set on the project parameters and on the main module alike, since Describe
    // prints both and an open project shows one text in both places.
    doc.ProjectParam().Title = "Sample";
    doc.MainModule()->SetTitle("Sample");
    doc.ProjectParam().Params.VellPlatform = TVellPlatform::MtMobile;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    doc.ProjectParam().Params.FDefaultFontFamily = "DejaVu Sans";
    doc.ProjectParam().Params.FDefaultFontSize = 14;
}

// One line per node, so that two documents compare as texts.
void Describe(TVellAbstractNode* node, QStringList& lines, int depth)
{
    // Walks depth first in the order of the children, with two spaces per level, so a node that
    // changed its place among its siblings or its parent shows up as a difference.
    for (TVellAbstractNode* child : node->AllNodeItems()) {
        QString line = QString(depth * 2, ' ') + child->Title() + " " + child->ID() + " folder=" +
                       (child->IsFolder() ? "1" : "0") + " status=" + QString::number(int(child->PageStatus())) +
                       " modified=" + (child->IsModified() ? "1" : "0");
        if (auto page = dynamic_cast<TVellAbstractPage*>(child)) {
            // Keys come in no fixed order; unsorted, two equal lists could give different texts.
            // The same holds for the references of a master below.
            QStringList keys = page->ImageList().Keys();
            keys.sort();
            line += " images=" + keys.join(',');
        }
        // References are printed as page ID and count, so a master that a page shows twice gets
        // that page's ID followed by ":2".
        if (auto master = dynamic_cast<TVellMasterPage*>(child)) {
            QStringList refs;
            for (auto it = master->PageReferences().begin(); it != master->PageReferences().end(); ++it)
                refs << it.key() + ":" + QString::number(it.value());
            refs.sort();
            line += " refs=" + refs.join(',');
        }
        lines << line;
        Describe(child, lines, depth + 1);
    }
}

// Gives the parameters, the three trees and the image list as one text, so a failed comparison
// shows the differing line. Page contents and thumbnails are not part of it; cases that care about
// them compare archive entries instead.
QString Describe(TVellDocument& doc)
{
    QStringList lines;
    lines << "title=" + doc.ProjectParam().Title + " id=" + doc.ProjectParam().ID +
                 " team=" + (doc.IsTeamProject() ? "1" : "0") + " sync=" + doc.EnterpriseParams().SyncID();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(doc.MainModule()),
                                    static_cast<TVellAbstractNode*>(doc.TrashModule()),
                                    static_cast<TVellAbstractNode*>(doc.MasterModule())}) {
        lines << "[" + root->Title() + "]";
        Describe(root, lines, 1);
    }
    QStringList keys = doc.ImageList().Keys();
    keys.sort();
    lines << "images=" + keys.join(',');
    return lines.join('\n');
}

// The factory, the project type, the upgrader and the runtime options are shared by the whole
// process. Each case therefore starts from the default factory, a personal project and no
// upgrader, and TearDown puts these back for whatever runs next.
class DocumentOpenSaveTest : public ::testing::Test {
protected:
    // Several cases compare messages with the texts of the language table, so it has to be loaded
    // before the first of them.
    static void SetUpTestSuite() { LanguageManager().LoadDefaultLanguage(); }
    void SetUp() override
    {
        // A factory left by another suite must go first, so that the document strategies come from
        // the class registered here.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        // Other suites register the real upgrader; these cases choose their own.
        TVellDocument::RegisterUpgrader(nullptr);
    }
    void TearDown() override
    {
        // One case sets this option to hold the project. Clearing it here as well keeps the hold
        // from reaching later cases if that one leaves early.
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
        TVellDocument::RegisterUpgrader(nullptr);
        SetCurrentProjectType(TVellProjectType::ptPersonalProject);
        TProjectManagerFactory::FreeCurrentFactory();
    }
};

} // namespace

// ---- Round trips.

TEST_F(DocumentOpenSaveTest, EveryKindOfContentSurvivesAWriteIntoAnEmptyArchiveAndAReopen)
{
    // These need not be real pictures: the image cases work with the bytes and the key made from
    // them. Thumbnails, in contrast, are real images.
    const QByteArray red("red pixels"), blue("blue pixels");
    struct TCase {
        const char* Name;
        std::function<void(TVellDocument&)> Fill;
    };
    const TCase cases[] = {
        {"empty project", [](TVellDocument&) {}},
        {"modules",
         [](TVellDocument& doc) {
             // Modules and pages are added alternately and two levels deep, so the reopened tree
             // has to match in sibling order and in nesting.
             TVellModule* folder = doc.AddModule(doc.MainModule(), "Folder");
             doc.AddPage(doc.MainModule(), "Home")->SetPageStatus(TVellPageStatus::psGreen);
             TVellModule* inner = doc.AddModule(folder, "Inner");
             doc.AddPage(inner, "Deep");
             doc.AddPage(folder, "Shallow");
         }},
        {"masters",
         [](TVellDocument& doc) {
             TVellPage* home = doc.AddPage(doc.MainModule(), "Home");
             TVellMasterPage* header = doc.AddMaster("Header");
             SetContent(header, "<control controlID=\"H1\" controlTypeID=\"rectangle\"/>");
             // A count of 2 tells a stored number from a mere note that the page refers to the
             // master.
             header->AddPageReference(home->ID(), 2);
             doc.AddMaster("Footer");
         }},
        {"trash",
         [](TVellDocument& doc) {
             doc.AddPage(doc.MainModule(), "Kept");
             TVellModule* folder = doc.AddModule(doc.MainModule(), "Gone folder");
             doc.AddPage(folder, "Gone page");
             // The folder goes to the trash with its page still inside, so the trash holds a tree
             // and not just a flat list.
             folder->MoveToTrash();
         }},
        {"images used on several pages",
         [&](TVellDocument& doc) {
             const QString a = CachedImage(red, "import-a.png");
             const QString b = CachedImage(red, "import-b.png"); // same bytes, another file
             const QString c = CachedImage(blue, "import-c.jpg");
             // Three owners name three files, but a and b hold the same bytes: the archive needs
             // one key for red and one for blue.
             SetContent(doc.AddPage(doc.MainModule(), "One"), ImageControl("I1", a) + ImageControl("I2", c));
             SetContent(doc.AddPage(doc.MainModule(), "Two"), ImageControl("I3", b));
             SetContent(doc.AddMaster("Logo"), ImageControl("I4", a));
         }},
        {"thumbnails",
         [](TVellDocument& doc) {
             QImage thumb(120, 80, QImage::Format_ARGB32);
             thumb.fill(Qt::darkCyan);
             doc.AddPage(doc.MainModule(), "Pictured")->SetThumb(thumb);
             doc.AddMaster("Pictured master")->SetThumb(thumb);
             doc.AddPage(doc.MainModule(), "Plain");
         }},
        {"team parameters",
         [](TVellDocument& doc) {
             // A team project also writes an enterprise element into the index, which the last
             // check of the loop expects for this case and for no personal project.
             doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
             doc.EnterpriseParams().SetSyncID("TEAM-42");
             doc.EnterpriseParams().SetAuthor(7);
             doc.EnterpriseParams().SetSyncVersion(3);
             doc.EnterpriseParams().SetCreateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
             TVellPage* page = doc.AddPage(doc.MainModule(), "Shared");
             page->SetAuthor(7);
             page->SetSyncVersion(2);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVellDocument original;
        BaseProject(original);
        c.Fill(original);
        const QByteArray first = Save(original);
        std::unique_ptr<TVellDocument> reopened = Open(first);
        EXPECT_FALSE(reopened->IsModified());
        // Both documents are described after the save. It cleared the modified marks of the
        // original, which the filling had set, so the marks can agree with those of a freshly
        // opened project.
        EXPECT_EQ(Describe(*reopened).toStdString(), Describe(original).toStdString());
        // Writing the reopened document gives the same entries, byte for byte.
        const QByteArray second = Save(*reopened);
        EXPECT_EQ(Entries(second), Entries(first));
        // The index and the three configuration entries are expected for the empty project as much
        // as for the filled ones.
        const QMap<QString, QByteArray> entries = Entries(first);
        for (const char* name : {"Main.vdk", "Config/Preview.xml", "Config/Colors.xml", "Config/ComLinkSource.xml"})
            EXPECT_TRUE(entries.contains(name)) << name;
        EXPECT_EQ(entries["Main.vdk"].contains("<enterprise"), original.IsTeamProject());
    }
}

TEST_F(DocumentOpenSaveTest, SameImageOnSeveralPagesIsStoredOnceAndPagesKeepFilePathsInMemory)
{
    const QByteArray bytes("picture bytes");
    const QString a = CachedImage(bytes, "first.png");
    const QString b = CachedImage(bytes, "second.png");
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* one = doc.AddPage(doc.MainModule(), "One");
    TVellPage* two = doc.AddPage(doc.MainModule(), "Two");
    SetContent(one, ImageControl("A", a));
    SetContent(two, ImageControl("B", b));
    const QMap<QString, QByteArray> entries = Entries(Save(doc));
    const QString key = KeyOf(bytes, ".png");
    // Both pages name the picture, yet one entry is stored, under the key and not under either
    // import name.
    EXPECT_EQ(NamesUnder(entries, TVellDocument::ImageFolder), QStringList({TVellDocument::ImageFolder + "/" + key}));
    // Inside the archive a page must name the key, since a path into this machine's cache folder
    // would mean nothing elsewhere.
    EXPECT_TRUE(entries["VBX/" + one->ID() + ".vbx"].contains(key.toUtf8()));
    EXPECT_FALSE(entries["VBX/" + one->ID() + ".vbx"].contains("first.png"));
    // After the save the edited page names a file again.
    EXPECT_TRUE(QFileInfo(UrlOf(one)).isFile());

    // This is a second save of the same document, made after its pages went back to naming files,
    // so the change from path to key has to work again.
    std::unique_ptr<TVellDocument> reopened = Open(Save(doc));
    TVellPage* page = reopened->FindPageByID(two->ID());
    // After the reopen the file is named after the key; the import name second.png is gone for
    // good.
    EXPECT_EQ(UrlOf(page), TVellDocument::ImageCachePath(key));
    EXPECT_EQ(ReadAll(UrlOf(page)), bytes);
}

// A page read after the open names the files of its pictures; every other
// reference, and a key's text outside a picture reference, stays as stored.
TEST_F(DocumentOpenSaveTest, APageReadAfterTheOpenNamesItsPicturesFilesAndLeavesTheRest)
{
    const QByteArray bytes("listed picture");
    const QString listed = KeyOf(bytes, ".png");
    const QString unknown = "0123456789ABCDEF0123456789ABCDEF.png";
    const QString leftByAnother = "FEDCBA9876543210FEDCBA9876543210.png";
    // The text has the form of a key, but there is neither an entry nor, from here on, a cache
    // file for it, so it can only stay as it is.
    QFile::remove(TVellDocument::ImageCachePath(unknown));
    // This key was never imported by the document, but its file lies in the cache, so the reopened
    // page names that file.
    const QString leftFile = CachedImage("another project's picture", leftByAnother);
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* pictures = doc.AddPage(doc.MainModule(), "Pictures");
    TVellPage* plain = doc.AddPage(doc.MainModule(), "Plain");
    SetContent(pictures, ImageControl("A", CachedImage(bytes, "listed.png")) +
                             ImageControl("W", "https://example.org/a.png") + ImageControl("U", unknown) +
                             ImageControl("L", leftByAnother));
    // The same key as the text of a label: only a URL element is a picture reference, so this one
    // must not become a path.
    SetContent(plain, "<control controlID=\"T\" controlTypeID=\"label\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"><text>" +
                          listed + "</text></control>");

    std::unique_ptr<TVellDocument> reopened = Open(Save(doc));
    QStringList urls;
    for (pugi::xml_node control :
         reopened->FindPageByID(pictures->ID())->AbstractPageDocument()->ControlsData().children("control"))
        urls << QString::fromUtf8(control.child("URL").text().get());
    // The order is that of the controls: the listed picture, the web address, the unknown key,
    // then the file found in the cache.
    EXPECT_EQ(urls, QStringList({TVellDocument::ImageCachePath(listed), "https://example.org/a.png", unknown, leftFile}));
    const pugi::xml_node text =
        reopened->FindPageByID(plain->ID())->AbstractPageDocument()->ControlsData().child("control").child("text");
    EXPECT_EQ(QString::fromUtf8(text.text().get()), listed);
    // The cache folder outlives the case, so the planted file is taken out again.
    QFile::remove(leftFile);
}

// The cache is a temporary folder: a picture's file may go while the
// project is open. The next save still names the picture by its key and
// keeps its entry, instead of storing a path to nothing and dropping it.
TEST_F(DocumentOpenSaveTest, APictureWhoseCacheFileWentAwayStaysInTheProjectAtTheNextSave)
{
    const QByteArray bytes("picture whose file goes");
    const QString key = KeyOf(bytes, ".png");
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* page = doc.AddPage(doc.MainModule(), "Page");
    SetContent(page, ImageControl("A", CachedImage(bytes, "going.png")));
    const QByteArray archive = Save(doc);

    std::unique_ptr<TVellDocument> reopened = Open(archive);
    TVellPage* read = reopened->FindPageByID(page->ID());
    // The open put the picture's file into the cache. Without this check the removal below might
    // remove nothing, and the case would pass without testing anything.
    ASSERT_EQ(UrlOf(read), TVellDocument::ImageCachePath(key));
    ASSERT_TRUE(QFile::remove(TVellDocument::ImageCachePath(key)));
    // The save below leaves unmodified pages alone. The mark forces this page to be written while
    // its picture has no file.
    SetModifiedMark(read, true);
    // The save goes into the archive the project was opened from, which still holds the picture's
    // entry.
    const QByteArray saved = Save(*reopened, false, true, archive);
    EXPECT_TRUE(EntryText(saved, "VBX/" + page->ID() + ".vbx").contains("<URL>" + key + "</URL>"));
    EXPECT_EQ(Entries(saved).value(TVellDocument::ImageFolder + "/" + key), bytes);
    EXPECT_EQ(read->ImageList().Keys(), QList<QString>{key});
}

TEST_F(DocumentOpenSaveTest, SaveWithoutFlagsRewritesOnlyModifiedPages)
{
    // Opening and saving use one stream over the same array, as a save in place does; entries that
    // the save leaves alone can then be recognised by their old time stamps.
    QByteArray archive = ReadAll(FixturePath("archives/python-zipfile.vd"));
    QBuffer stream(&archive);
    stream.open(QIODevice::ReadWrite);
    TVellDocument doc;
    doc.Open(stream, TDocumentOpenMode::omReadWrite, "Fixture");
    TVellPage* detail = doc.FindPageByID(P2);
    SetContent(detail, "<control controlID=\"NEW\" controlTypeID=\"rectangle\"/>");
    // The save goes by this mark when it chooses which pages to write.
    SetModifiedMark(detail, true);
    doc.Write(stream, false, true);

    QBuffer reader(&archive);
    reader.open(QIODevice::ReadOnly);
    TZipFileEx zip;
    zip.Open(&reader, TZipMode::zmRead);
    const uint32_t fixtureTime = zip.GetFileInfo(zip.IndexOf("VBX/" + P1 + ".vbx")).ModifiedDateTime;
    // The upper 16 bits of a zip time stamp are the date, with the years since 1980 in the top
    // seven. Shifting by 25 leaves just the year: 44 for 2024.
    EXPECT_EQ(fixtureTime >> 25, 2024u - 1980u); // untouched: still the fixture's entry
    // The changed page was written anew, so it carries the time of this save.
    EXPECT_NE(zip.GetFileInfo(zip.IndexOf("VBX/" + P2 + ".vbx")).ModifiedDateTime, fixtureTime);
    EXPECT_TRUE(zip.Read("VBX/" + P2 + ".vbx").contains("NEW"));
    EXPECT_TRUE(zip.IndexOf("Config/ComLinkSource.xml") >= 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(detail->IsModified());
}

// ---- Archives of other writers.

TEST_F(DocumentOpenSaveTest, ArchivesOfOtherZipWritersOpen)
{
    // The archives hold the same project, so one set of expected titles, counts and parameters
    // serves for each of them.
    for (const char* name : {"python-zipfile.vd", "python-streamed.vd", "zip-tool.vd"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = ReadAll(FixturePath(QString("archives/") + name));
        ASSERT_FALSE(bytes.isEmpty());
        std::unique_ptr<TVellDocument> doc = Open(bytes, TDocumentOpenMode::omRead);
        EXPECT_EQ(doc->ProjectParam().Title, QString("Fixture"));
        EXPECT_EQ(doc->ProjectParam().Params.VellPlatform, TVellPlatform::MtWeb);
        ASSERT_NE(doc->FindPageByID(P1), nullptr);
        ASSERT_NE(doc->FindPageByID(P2), nullptr);
        EXPECT_EQ(doc->FindPageByID(P2)->ParentNode()->Title(), QString("Folder"));
        EXPECT_EQ(doc->TrashModule()->ChildCount(), 1);
        TVellMasterPage* master = doc->FindMasterByID(M1);
        ASSERT_NE(master, nullptr);
        // The count is looked up by page ID; value gives 0 for an ID that is not there, so a lost
        // reference fails the check instead of being passed over.
        EXPECT_EQ(master->PageReferences().value(P1), 1);
        EXPECT_EQ(doc->ImageList().Count(), 1);
        EXPECT_EQ(doc->FindPageByID(P1)->ImageList().Count(), 1);
        EXPECT_TRUE(QFileInfo(UrlOf(doc->FindPageByID(P1))).isFile());
        EXPECT_TRUE(doc->PreviewParam().IsDisplayLink());
        EXPECT_EQ(doc->PreviewParam().ShellDrawMode(), TShellDrawMode::SmWireframe);
        EXPECT_EQ(doc->ColorParams().FavoriteColors().size(), 1u);
        EXPECT_FALSE(doc->IsModified());
        // And our own writer keeps all of it.
        std::unique_ptr<TVellDocument> again = Open(Save(*doc));
        // The document was opened for reading only, yet it can be written into another archive,
        // and the result must describe the same project.
        EXPECT_EQ(Describe(*again).toStdString(), Describe(*doc).toStdString());
    }
}

TEST_F(DocumentOpenSaveTest, FileNameBecomesTheTitleOfARenamedPersonalProject)
{
    const QByteArray bytes = ReadAll(FixturePath("archives/python-zipfile.vd"));
    // A file name that differs from the stored title wins, while an empty one leaves the stored
    // title in place.
    EXPECT_EQ(Open(bytes, TDocumentOpenMode::omRead, "Renamed")->MainModule()->Title(), QString("Renamed"));
    EXPECT_EQ(Open(bytes, TDocumentOpenMode::omRead, "")->MainModule()->Title(), QString("Fixture"));
    TVellDocument doc;
    doc.ProjectParam().Title = "Kept";
    // When the given file name equals the one recorded in this field, the file was not renamed, so
    // the title stays "Kept" and does not become "old-name".
    doc.ProjectParam().Filename_2_2_8_version = "old-name";
    doc.ApplyFileNameAsTitle("old-name");
    EXPECT_EQ(doc.ProjectParam().Title, QString("Kept"));
}

// ---- Damaged and foreign archives.

TEST_F(DocumentOpenSaveTest, DamagedArchivesAreRefusedWithTheirReason)
{
    struct TCase {
        const char* File;
        std::string Expected;
    };
    const TCase cases[] = {
        {"truncated.vd", "Error reading zip file"},
        {"bad-central-directory.vd", "Invalid Zip Central Header signature"},
        {"bad-index.vd", "The project index Main.vdk is damaged"},
        {"newer-version.vd", MessageText(TVellMessageID::msgProjectOpenErrorByHighVersion).toStdString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = ReadAll(FixturePath(QString("archives/") + c.File));
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_FALSE(c.Expected.empty());
        // The expected text may be part of a longer message. Both open modes have to refuse the
        // file for the same reason.
        EXPECT_NE(OpenError(bytes).find(c.Expected), std::string::npos) << OpenError(bytes);
        EXPECT_NE(OpenError(bytes, TDocumentOpenMode::omReadWrite).find(c.Expected), std::string::npos);
    }
    // An empty array takes the entry out, so this archive is sound but has no index, which has a
    // message of its own.
    const QByteArray noIndex = WithEntry(ReadAll(FixturePath("archives/python-zipfile.vd")), "Main.vdk", QByteArray());
    EXPECT_EQ(OpenError(noIndex), "Project Main.vdk file not exists.");
}

// A page the index lists without its content entry opens empty, named to
// the user and marked, in both open modes; the rest of the project is as
// stored. A save writes the empty page, and the file then opens whole.
TEST_F(DocumentOpenSaveTest, APageWithoutStoredContentOpensEmptyMarkedAndNamed)
{
    const QByteArray bytes = ReadAll(FixturePath("archives/missing-page.vd"));
    for (TDocumentOpenMode mode : {TDocumentOpenMode::omRead, TDocumentOpenMode::omReadWrite}) {
        SCOPED_TRACE(int(mode));
        std::unique_ptr<TVellDocument> doc = Open(bytes, mode);
        // An assertion and not an expectation, since first() below needs an element.
        ASSERT_EQ(doc->OpenNotices().size(), 1);
        EXPECT_TRUE(doc->OpenNotices().first().contains("\"Detail\" (" + P2 + ")")) << doc->OpenNotices().first().toStdString();
        EXPECT_FALSE(doc->OpenNotices().first().contains("Home"));
        TVellPage* detail = doc->FindPageByID(P2);
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->IsModified());
        EXPECT_TRUE(doc->IsModified()) << "closing must ask";
        EXPECT_FALSE(doc->FindPageByID(P1)->IsModified());
        // Loading must succeed although there is no entry: the page has a document, just without a
        // control in it.
        detail->LoadPage();
        EXPECT_FALSE(detail->AbstractPageDocument()->ControlsData().child("control"));
        TVellPage* home = doc->FindPageByID(P1);
        home->LoadPage();
        EXPECT_TRUE(home->AbstractPageDocument()->ControlsData().child("control")) << "the other pages keep their content";

        // The full save stores the empty page under its usual name. That supplies the missing
        // entry, so the next open has nothing to report and nothing to mark.
        const QByteArray saved = Save(*doc, true, true);
        EXPECT_TRUE(Entries(saved).contains("VBX/" + P2 + ".vbx"));
        std::unique_ptr<TVellDocument> reopened = Open(saved, TDocumentOpenMode::omRead);
        EXPECT_EQ(reopened->OpenNotices(), QStringList());
        EXPECT_FALSE(reopened->IsModified());
    }
}

// A page whose stored bytes were damaged inside (the archive itself whole)
// is read only when it is asked for: the project opens, the page tells its
// entry when read, the other pages work, and a save keeps the damaged entry
// as it was instead of dropping it.
TEST_F(DocumentOpenSaveTest, APageDamagedInsideIsToldWhenReadAndKeptByASave)
{
    // Saved once, so that opening it upgrades nothing (an upgrade reads every page).
    const QByteArray good = Save(*Open(ReadAll(FixturePath("archives/python-zipfile.vd"))));
    const QString damagedName = "VBX/" + P2 + ".vbx";
    TZipRawEntry damaged = RawEntry(good, damagedName);
    ASSERT_GT(damaged.Data.size(), 4);
    // Flips bits of one byte in the middle of the packed data and leaves the header, with its
    // checksum, alone. The archive can still be listed and copied; only unpacking this entry can
    // fail.
    damaged.Data[damaged.Data.size() / 2] = char(damaged.Data[damaged.Data.size() / 2] ^ 0x5A);
    QByteArray archive = good;
    {
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        TProjectDefaultDocumentStrategy strategy;
        // BeforeSave and AfterSave enclose the change. The raw entry goes in as it is, neither
        // packed nor checked, which is what lets the damage reach the archive.
        strategy.BeforeSave(&buffer, TDocumentOpenMode::omReadWrite);
        strategy.AddRawResource(damagedName, damaged);
        strategy.AfterSave();
        // Taken after AfterSave, once the archive is complete.
        archive = buffer.data();
    }
    std::unique_ptr<TVellDocument> doc;
    // An open that unpacked the pages would fail right here.
    ASSERT_NO_THROW(doc = Open(archive));
    auto* first = static_cast<TVellPage*>(doc->FindNodeByID(P1));
    auto* second = static_cast<TVellPage*>(doc->FindNodeByID(P2));
    ASSERT_TRUE(first && second);
    try {
        second->LoadPage();
        ADD_FAILURE() << "a damaged page read without an error";
    } catch (const EPlainError& error) {
        EXPECT_NE(error.Message().indexOf(damagedName), -1) << error.Message().toStdString();
    }
    ASSERT_NE(first->AbstractPageDocument(), nullptr);
    // Marking the healthy page gives the save something to write, while the damaged one beside it
    // has to be copied as it stands.
    SetModifiedMark(first, true);
    const QByteArray saved = Save(*doc, false, true, archive);
    ExpectSameStoredEntry(RawEntry(saved, damagedName), damaged);
}

TEST_F(DocumentOpenSaveTest, ANewerVersionIsAnInformationNotAFault)
{
    TVellDocument doc;
    QByteArray bytes = ReadAll(FixturePath("archives/newer-version.vd"));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // This exception type carries something to tell the user, as opposed to a fault of the
    // program. An old program meeting a newer file is such a case.
    EXPECT_THROW(doc.Open(stream, TDocumentOpenMode::omRead, ""), EIngoreInfoError);
    // The failed open has to put the status back; the second open below uses the same document.
    EXPECT_EQ(doc.DocumentStatus(), TDocumentStatus::dsNormal);
    // The strategy was closed: the same document can try again.
    QByteArray good = ReadAll(FixturePath("archives/python-zipfile.vd"));
    QBuffer goodStream(&good);
    goodStream.open(QIODevice::ReadOnly);
    EXPECT_NO_THROW(doc.Open(goodStream, TDocumentOpenMode::omRead, ""));
}

// The index is read into its XML document once; the data store holds page
// contents only (a project's index may be tens of megabytes).
TEST_F(DocumentOpenSaveTest, TheIndexIsInflatedOnceAndNotKeptTwice)
{
    std::unique_ptr<TVellDocument> doc = Open(ReadAll(FixturePath("archives/python-zipfile.vd")));
    EXPECT_FALSE(doc->DataStore().IsExist(TVellDocument::IndexEntryName));
    EXPECT_TRUE(doc->DataStore().IsExist("VBX/" + P2 + ".vbx"));
    // P1 and P2 are counted; the page in the trash is not among them.
    EXPECT_EQ(doc->GetAllPages().size(), 2);
}

TEST_F(DocumentOpenSaveTest, ReadOnlyOpenNeverChangesTheArchive)
{
    QByteArray old = ReadAll(FixturePath("archives/python-zipfile.vd"));
    QByteArray index = Entries(old)["Main.vdk"];
    // Lowering the version makes the project look like one that needs an upgrade. An open for
    // reading may note that but must not act on it.
    index.replace("version=\"2.9\"", "version=\"2.8\"");
    old = WithEntry(old, "Main.vdk", index);
    const QByteArray before = old;
    QBuffer stream(&old);
    // The stream could be written to on purpose: it is the open mode, not the device, that has to
    // keep the archive unchanged.
    stream.open(QIODevice::ReadWrite);
    TVellDocument doc;
    doc.Open(stream, TDocumentOpenMode::omRead, "");
    EXPECT_EQ(old, before);
    EXPECT_TRUE(doc.IsNeedUpdateIndexData());
    // Without a converter an old archive is not opened for writing.
    EXPECT_NE(OpenError(before, TDocumentOpenMode::omReadWrite).find("older version"), std::string::npos);
}

namespace {

// Stands in for the converters: it records which steps the open asks for, in their order, and
// changes one page so that the case can follow the change into the document and the archive.
class TFakeUpgrader : public IVellDocumentUpgrader {
public:
    void UpgradeProjectIndex(pugi::xml_document&, IDocumentStrategy&, TDocumentType, TDocumentOpenMode,
                             const QString&) override
    {
        Calls << "index";
    }
    void ConvertOldArchivePages(IDocumentStrategy&) override { Calls << "old pages"; }
    QStringList UpgradeAllPageFiles(IDocumentStrategy& strategy, const std::function<void(int, int)>& progress) override
    {
        Calls << "pages";
        // The first number stays 2 while the second goes from 0 to 2, so the listener can be
        // checked at the start and at the end of the page step.
        progress(2, 0);
        // The page is read, changed and put back under the same name through the strategy that the
        // open passes in, so the change lands in the archive being opened.
        QByteArray page = strategy.LoadResource("VBX/" + P1 + ".vbx");
        page.replace("C-1111", "UPGRADED");
        strategy.AddResource("VBX/" + P1 + ".vbx", page);
        progress(2, 2);
        // The result lists the changed pages. The second ID belongs to no page, and the open has
        // to pass over it.
        return {P1, "no-such-page"};
    }
    QStringList Calls;
};

} // namespace

TEST_F(DocumentOpenSaveTest, OpeningAnOldArchiveForWritingUpgradesAndStampsIt)
{
    auto upgrader = std::make_shared<TFakeUpgrader>();
    TVellDocument::RegisterUpgrader(upgrader);
    QByteArray archive = ReadAll(FixturePath("archives/python-zipfile.vd"));
    QByteArray index = Entries(archive)["Main.vdk"];
    // Only the version of the pages is lowered. The index step and the page step are expected to
    // run, while the conversion of old archives, which would record "old pages", is not.
    index.replace("<pageParam version=\"5.0\" minAllowVersion=\"5.0\"", "<pageParam version=\"3.0\" minAllowVersion=\"3.0\"");
    archive = WithEntry(archive, "Main.vdk", index);
    QBuffer stream(&archive);
    stream.open(QIODevice::ReadWrite);
    TRecordingNotify notify;
    TVellDocument doc;
    // Registered before the open, as the first calls to the listener come at its very start.
    doc.RegisterUpdateNotify(&notify);
    doc.Open(stream, TDocumentOpenMode::omReadWrite, "");

    EXPECT_EQ(upgrader->Calls, QStringList({"index", "pages"}));
    EXPECT_EQ(notify.Heard.mid(0, 2), QStringList({"prepare 1", "start"}));
    EXPECT_TRUE(notify.Heard.contains("upgrade:52"));
    EXPECT_TRUE(notify.Heard.contains("read:85"));
    EXPECT_EQ(notify.Heard.last(), "end");
    const QMap<QString, QByteArray> entries = Entries(archive);
    // Looks at the archive itself: the upgraded version must have been written there, not just set
    // in memory.
    EXPECT_TRUE(entries["Main.vdk"].contains("<pageParam version=\"5.0\" minAllowVersion=\"5.0\""));
    // The upgraded page was loaded, then parked in the data store again.
    TVellPage* page = doc.FindPageByID(P1);
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_TRUE(doc.DataStore().LoadResource(page->GetPath()).contains("UPGRADED"));
    // The upgrade is already in the archive, so there is nothing left for the user to save.
    EXPECT_FALSE(doc.IsModified());
}

// ---- Failed writes.

namespace {

// Behaves like the default strategy except for one chosen path, where it throws as a full disk
// would. Overriding one AddResource would hide the other overloads of the base class; the using
// line keeps them available.
class TFailingStrategy : public TProjectDefaultDocumentStrategy {
public:
    using TProjectDefaultDocumentStrategy::AddResource;
    void AddResource(const QString& path, QIODevice& stream) override
    {
        if (path == FailOn)
            throw EKarvexError("disk full");
        TProjectDefaultDocumentStrategy::AddResource(path, stream);
    }
    // Static, because the document gets its strategy from the factory and the case never holds the
    // object. The value lasts until it is cleared, so a case that sets it must clear it again.
    static inline QString FailOn;
};

// Registered in place of the default factory, so each strategy the document asks for is the
// failing one.
class TFailingFactory : public TProjectDefaultFactory {
public:
    std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() override { return std::make_shared<TFailingStrategy>(); }
};

} // namespace

TEST_F(DocumentOpenSaveTest, AFailedWriteRestoresTheFlagsSoTheNextSaveDoesTheSameWork)
{
    TProjectManagerFactory::FreeCurrentFactory();
    TProjectManagerFactory::RegisterFactoryClass<TFailingFactory>();
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* kept = doc.AddPage(doc.MainModule(), "Kept");
    TVellPage* gone = doc.AddPage(doc.MainModule(), "Gone");
    const QString goneID = gone->ID();
    const QString image = CachedImage("only on the gone page", "gone.png");
    SetContent(gone, ImageControl("G", image));
    // No path is set to fail yet, so this save succeeds and gives the archive that the later saves
    // go into.
    QByteArray archive = Save(doc);
    ASSERT_TRUE(Entries(archive).contains("VBX/" + goneID + ".vbx"));

    // The page leaves the project for good, and its ID is noted in RemoveItems, so that a save
    // knows which stored entry to drop.
    doc.MainModule()->RemoveNode(gone, true);
    SetModifiedMark(kept, true);
    TFailingStrategy::FailOn = "Main.vdk";
    // Save works on its own copy, so archive still holds the state before the failure and the
    // retry below starts from there.
    EXPECT_THROW(Save(doc, false, true, archive), EKarvexError);
    EXPECT_TRUE(kept->IsModified());
    EXPECT_TRUE(doc.IsModified());
    // The list of removed pages must survive the failure. If it were emptied, the retry would
    // leave the stored entry of the page behind.
    EXPECT_EQ(doc.RemoveItems(), QStringList({goneID}));
    // The picture was used by the removed page alone. It stays listed until a save succeeds, so
    // dropping it is still ahead.
    EXPECT_EQ(doc.ImageList().Count(), 1);
    EXPECT_EQ(doc.DocumentStatus(), TDocumentStatus::dsNormal);
    EXPECT_EQ(doc.OpenMode(), TDocumentOpenMode::omRead);

    TFailingStrategy::FailOn.clear();
    // With the failure switched off, the same call does the work left over from the first try: the
    // page's entry and its picture go, and the mark is cleared.
    const QMap<QString, QByteArray> entries = Entries(Save(doc, false, true, archive));
    EXPECT_FALSE(entries.contains("VBX/" + goneID + ".vbx"));
    EXPECT_TRUE(NamesUnder(entries, TVellDocument::ImageFolder).isEmpty());
    EXPECT_FALSE(kept->IsModified());
}

TEST_F(DocumentOpenSaveTest, APageWhoseContentIsLostIsNeverSavedEmpty)
{
    std::unique_ptr<TVellDocument> doc = Open(ReadAll(FixturePath("archives/python-zipfile.vd")));
    TVellPage* page = doc->FindPageByID(P2);
    // Takes the packed content away behind the back of a page that was not read yet. The project
    // still lists the page, but there is nothing left to write for it.
    doc->DataStore().RemoveResource(page->GetPath());
    SetModifiedMark(page, true);
    QByteArray archive;
    try {
        // A full save has to write each page, so it cannot pass over this one; it must stop and
        // name the page instead of storing an empty one.
        Save(*doc, true, true, archive);
        ADD_FAILURE() << "saved";
    } catch (const EKarvexError& e) {
        EXPECT_TRUE(e.Message().contains("\"Detail\"")) << e.Message().toStdString();
    }
    // The page was not saved, so it has to stay marked.
    EXPECT_TRUE(page->IsModified());
}

// ---- Images and thumbnails.

TEST_F(DocumentOpenSaveTest, ImageKeysFromAnArchiveMustLookLikeKeys)
{
    QByteArray archive = ReadAll(FixturePath("archives/python-zipfile.vd"));
    // Entry names are the image folder, a slash and the key; section drops the folder.
    const QString good = NamesUnder(Entries(archive), TVellDocument::ImageFolder).first().section('/', 1);
    const QString evil = "../../../escape.png";
    QByteArray index = Entries(archive)["Main.vdk"];
    index.replace(good.toUtf8(), evil.toUtf8());
    archive = WithEntry(archive, "Main.vdk", index);
    // The bad key gets a matching entry, so its payload could be extracted. The key's form is the
    // one thing that can turn it down.
    archive = WithEntry(archive, TVellDocument::ImageFolder + "/" + evil, QByteArray("payload"));
    // The page itself still names the good key, since only the index was changed. A copy left in
    // the cache would bring the picture back and upset the counts.
    QFile::remove(TVellDocument::ImageCachePath(good));
    std::unique_ptr<TVellDocument> doc = Open(archive);
    EXPECT_EQ(doc->ImageList().Count(), 0);
    EXPECT_EQ(doc->FindPageByID(P1)->ImageList().Count(), 0);
    // Joined to the cache folder, the key would climb three levels out of it.
    EXPECT_FALSE(QFile::exists(TVellDocument::ImageCacheFolder() + "/" + evil));
    EXPECT_FALSE(Entries(Save(*doc))["Main.vdk"].contains("escape"));
    // A key is 32 hex digits and an extension, and upper or lower case makes no difference in
    // either part.
    for (const char* key : {"41FA08C7B5145371066DEB9E899E34E9.png", "41fa08c7b5145371066deb9e899e34e9.JPEG"})
        EXPECT_TRUE(TVellDocument::IsValidImageKey(key)) << key;
    // Turned down are an empty key, one with too few digits, one with a slash inside, one with a
    // path behind the extension and one with a drive in front.
    for (const char* key : {"", "41FA08C7.png", "41FA08C7B5145371066DEB9E899E34E9/x.png",
                            "41FA08C7B5145371066DEB9E899E34E9.png/../x", "C:41FA08C7B5145371066DEB9E899E34E.png"})
        EXPECT_FALSE(TVellDocument::IsValidImageKey(key)) << key;
}

TEST_F(DocumentOpenSaveTest, AFileOutsideTheImageCacheIsNotPulledIntoTheArchive)
{
    const QString outside = NewTempFolder() + "/private.png";
    TestSupport::WriteAll(outside, "private bytes");
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* page = doc.AddPage(doc.MainModule(), "Page");
    // The first control names a real file that is not in the cache folder, the second a text that
    // leads nowhere. Neither may produce an image entry.
    SetContent(page, ImageControl("X", outside) + ImageControl("Y", "neither-a-file-nor-a-key"));
    const QMap<QString, QByteArray> entries = Entries(Save(doc));
    EXPECT_TRUE(NamesUnder(entries, TVellDocument::ImageFolder).isEmpty());
    EXPECT_TRUE(entries["VBX/" + page->ID() + ".vbx"].contains("neither-a-file-nor-a-key"));
    // The reference in memory is left as it was; refusing to store the file does not change the
    // page.
    EXPECT_EQ(UrlOf(page), outside);
}

TEST_F(DocumentOpenSaveTest, AKeyWithoutItsEntryLeavesTheDocument)
{
    QByteArray archive = ReadAll(FixturePath("archives/python-zipfile.vd"));
    // Here key is the full entry name with its folder, unlike in the cases where it is the bare
    // key; section cuts the folder off where a cache path is needed.
    const QString key = NamesUnder(Entries(archive), TVellDocument::ImageFolder).first();
    archive = WithEntry(archive, key, QByteArray());
    // A copy left in the cache by another project would bring the image back.
    QFile::remove(TVellDocument::ImageCachePath(key.section('/', 1)));
    std::unique_ptr<TVellDocument> doc = Open(archive);
    // The index and the page still name the picture, but with neither entry nor cache file it is
    // dropped from both lists, and the next save does not write it back.
    EXPECT_EQ(doc->ImageList().Count(), 0);
    EXPECT_EQ(doc->FindPageByID(P1)->ImageList().Count(), 0);
    // The space after the name limits the search to image elements with attributes, so a longer
    // element name starting the same way does not match.
    EXPECT_FALSE(Entries(Save(*doc))["Main.vdk"].contains("<image "));
}

// The saved inflate bombs (tools/make_inflate_bombs.py): the seed project
// with one entry declaring a gigabyte. The index is the project, so the
// project is refused, naming it; a picture costs only itself.
TEST_F(DocumentOpenSaveTest, AnEntryDeclaringAGigabyteRefusesTheProjectOrCostsOnlyThatPicture)
{
    const QString folder = QStringLiteral(PLV_FUZZ_REGRESSIONS "/project/");
    const QByteArray indexBomb = ReadAll(folder + "hostile-index-declares-1gib.vd");
    ASSERT_FALSE(indexBomb.isEmpty());
    EXPECT_NE(OpenError(indexBomb).find("zip entry Main.vdk declares 1073741824 bytes"), std::string::npos)
        << OpenError(indexBomb);

    const QByteArray pictureBomb = ReadAll(folder + "hostile-picture-declares-1gib.vd");
    ASSERT_FALSE(pictureBomb.isEmpty());
    // A recent cache file would be used as it is, and the oversized entry would never be looked
    // at.
    QFile::remove(TVellDocument::ImageCachePath(QStringLiteral("41FA08C7B5145371066DEB9E899E34E9.png")));
    std::unique_ptr<TVellDocument> doc = Open(pictureBomb);
    ASSERT_NE(doc->FindPageByID(P1), nullptr);
    EXPECT_NE(doc->FindPageByID(P2), nullptr);
    // Unread, and kept as it was stored: the page still names it.
    const QString entry = TVellDocument::ImageFolder + "/41FA08C7B5145371066DEB9E899E34E9.png";
    EXPECT_EQ(doc->OpenNotices().size(), 1);
    EXPECT_EQ(doc->FindPageByID(P1)->ImageList().Count(), 1);
    // The entry is copied with the size it declares, since nobody could read it to write it anew.
    ExpectSameStoredEntry(RawEntry(Save(*doc), entry), RawEntry(pictureBomb, entry));
}

// Projects of a few kilobytes that inflate far beyond any project
// (tools/make_hostile_fuzz_inputs.py) are refused before they cost it: an
// index of 63 MiB (the whole page tree is built from the index at every
// open; the fuzz target's open, save and reopen took seconds to minutes),
// and 41 pictures inflating one shared stream.
TEST_F(DocumentOpenSaveTest, ProjectsInflatingFarBeyondAnyProjectAreRefusedSayingWhy)
{
    const QString folder = QStringLiteral(PLV_FUZZ_REGRESSIONS "/project/");
    // The cap is kept in bytes and shown in megabytes, so the expected text is worked out from the
    // constant that sets the limit.
    const std::string indexTooLarge =
        MessageFormat(TVellMessageID::msgProjectIndexTooLarge,
                      {QString::number(TZipEntryLimits::IndexCap / (1024 * 1024))})
            .toStdString();
    // Starts must open the message, while Names may stand further on. The size in the first case
    // is cut to its leading digits: 63 MiB are 63 * 1048576 = 66060288 bytes, and the declared
    // size lies slightly above that.
    const struct {
        const char* File;
        std::string Starts;
        std::string Names;
    } cases[] = {
        {"hostile-index-inflates-63mib.vd", indexTooLarge, "zip entry Main.vdk declares 66061"},
        {"hostile-index-declares-1gib.vd", indexTooLarge, "zip entry Main.vdk declares 1073741824 bytes"},
        {"hostile-pictures-share-one-stream.vd", "The zip entries ", "share their data; the archive was not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = ReadAll(folder + c.File);
        ASSERT_GT(bytes.size(), 0);
        ASSERT_LT(bytes.size(), 100 * 1024) << "a small archive";
        for (TDocumentOpenMode mode : {TDocumentOpenMode::omRead, TDocumentOpenMode::omReadWrite}) {
            const std::string error = OpenError(bytes, mode);
            // Searching backwards from position 0 can match at the start alone, so a result of 0
            // means that the message begins with the text.
            EXPECT_EQ(error.rfind(c.Starts, 0), 0u) << error;
            EXPECT_NE(error.find(c.Names), std::string::npos) << error;
        }
        // The file is at fault: the user is told, no error report is sent.
        if (c.Starts == indexTooLarge)
            EXPECT_THROW(Open(bytes), EIngoreInfoError);
    }
    // The text above is built from the same constant as the limit, so it would follow any change.
    // This line pins the number the user sees.
    EXPECT_NE(indexTooLarge.find(" 16 MB"), std::string::npos) << indexTooLarge;
}

// tools/make_damaged_picture_fixture.py: two pages show one picture whose
// entry declares 100 bytes more than its intact data inflates to. The
// pages keep naming it, so every save writes the stored entry back as it
// was, and the open tells the user once.
TEST_F(DocumentOpenSaveTest, AnUnreadablePictureIsReportedOnceAndEverySaveKeepsItAsStored)
{
    const QByteArray fixture = ReadAll(FixturePath("archives/damaged-picture.vd"));
    ASSERT_FALSE(fixture.isEmpty());
    const QString key = QStringLiteral("7F149997E3B9151F5CEEBCB481069036.png");
    const QString entry = TVellDocument::ImageFolder + "/" + key;
    const TZipRawEntry stored = RawEntry(fixture, entry);
    // The declared 174 bytes against the 74 that come out are what make the entry unreadable; its
    // packed data is intact.
    ASSERT_EQ(stored.Header.UncompressedSize, 74u + 100u) << "a picture of 74 bytes";
    // With a copy in the cache the entry would not have to be read, and nothing would be reported.
    QFile::remove(TVellDocument::ImageCachePath(key));

    std::unique_ptr<TVellDocument> doc = Open(fixture);
    ASSERT_EQ(doc->OpenNotices().size(), 1);
    EXPECT_EQ(doc->OpenNotices().first(), MessageFormat(TVellMessageID::msgUnreadPicturesKeptAsStored, {"1", key}))
        << "the language table's text, naming the picture";
    EXPECT_FALSE(QFile::exists(TVellDocument::ImageCachePath(key))) << "nothing unread reaches the cache";
    for (const QString& id : {P1, P2})
        EXPECT_EQ(doc->FindPageByID(id)->ImageList().Keys(), QList<QString>{key}) << id.toStdString();

    const QByteArray full = Save(*doc);
    ExpectSameStoredEntry(RawEntry(full, entry), stored);
    EXPECT_TRUE(EntryText(full, "Main.vdk").contains("<image key=\"" + key + "\""));
    EXPECT_TRUE(EntryText(full, "VBX/" + P2 + ".vbx").contains("<URL>" + key + "</URL>"));

    // The page names the picture by its bare key, as there is no file whose path it could use.
    // Naming it twice must still store one entry.
    SetContent(doc->FindPageByID(P2), ImageControl("C-DETAIL", key) + ImageControl("C-MORE", key));
    SetModifiedMark(doc->FindPageByID(P2), true);
    // Only P2 is written anew here. The picture's entry has to come through this kind of save as
    // untouched as through the full one.
    const QByteArray incremental = Save(*doc, false, true, full);
    ExpectSameStoredEntry(RawEntry(incremental, entry), stored);
    EXPECT_EQ(EntryText(incremental, "VBX/" + P2 + ".vbx").count("<URL>" + key + "</URL>"), 2);

    std::unique_ptr<TVellDocument> again = Open(full);
    // The saved archive holds the same unreadable entry, so opening it must give the same notice
    // again.
    EXPECT_EQ(again->OpenNotices(), doc->OpenNotices()) << "what was written reads as what was opened";
    EXPECT_TRUE(Open(ReadAll(FixturePath("archives/python-zipfile.vd")))->OpenNotices().isEmpty());
}

TEST_F(DocumentOpenSaveTest, AStaleCacheFileIsExtractedAgainAndAFreshOneIsKept)
{
    const QByteArray archive = ReadAll(FixturePath("archives/python-zipfile.vd"));
    const QString entry = NamesUnder(Entries(archive), TVellDocument::ImageFolder).first();
    const QString cache = TVellDocument::ImageCachePath(entry.section('/', 1));
    const QByteArray real = Entries(archive)[entry];
    // Sets the file's modification time back by some days. Opening for reading and writing keeps
    // the content, and setFileTime needs an open file.
    auto age = [&](int days) {
        QFile file(cache);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
    };
    // The planted text differs from the stored picture, so the bytes found after the open show
    // whether the file was extracted again.
    TestSupport::WriteAll(cache, "stale copy");
    // Four days count as stale and the two days further down as recent; the limit lies somewhere
    // between them.
    age(4);
    Open(archive, TDocumentOpenMode::omRead);
    EXPECT_EQ(ReadAll(cache), real);
    // The new file must carry the present time. With the old one it would count as stale at the
    // next open too.
    EXPECT_LT(qAbs(QFileInfo(cache).lastModified().secsTo(QDateTime::currentDateTime())), 60);

    TestSupport::WriteAll(cache, "recent copy");
    age(2);
    Open(archive, TDocumentOpenMode::omRead);
    EXPECT_EQ(ReadAll(cache), QByteArray("recent copy"));
    // Wrong bytes under a real key would pass as a recent copy in later cases that open the same
    // fixture.
    QFile::remove(cache);
}

TEST_F(DocumentOpenSaveTest, UnusedImagesGoOnlyAtASaveThatUpdatesTheFlags)
{
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* deleted = doc.AddPage(doc.MainModule(), "Deleted");
    TVellPage* trashed = doc.AddPage(doc.MainModule(), "Trashed");
    SetContent(deleted, ImageControl("D", CachedImage("deleted image", "d.png")));
    SetContent(trashed, ImageControl("T", CachedImage("trashed image", "t.png")));
    QByteArray archive = Save(doc);
    // The trashed page still uses its picture, while the picture of the removed page has no user
    // left. The two saves below must tell them apart.
    trashed->MoveToTrash();
    doc.MainModule()->RemoveNode(deleted, true);

    // This save does not update the flags, so it drops no picture: both entries are still there,
    // and the removal waits for the next save.
    archive = Save(doc, false, false, archive);
    EXPECT_EQ(NamesUnder(Entries(archive), TVellDocument::ImageFolder).size(), 2);
    archive = Save(doc, false, true, archive);
    EXPECT_EQ(NamesUnder(Entries(archive), TVellDocument::ImageFolder),
              QStringList({TVellDocument::ImageFolder + "/" + KeyOf("trashed image", ".png")}));
}

TEST_F(DocumentOpenSaveTest, AnEmptyThumbnailKeepsTheStoredOne)
{
    TVellDocument doc;
    BaseProject(doc);
    TVellPage* page = doc.AddPage(doc.MainModule(), "Page");
    QImage thumb(50, 40, QImage::Format_ARGB32);
    thumb.fill(Qt::red);
    page->SetThumb(thumb);
    QByteArray archive = Save(doc);
    const QString entry = page->GetThumbPath();
    const QByteArray stored = Entries(archive)[entry];
    // Makes sure a real picture was stored; otherwise the comparison at the end could hold between
    // two empty entries.
    ASSERT_FALSE(QImage::fromData(stored).isNull());

    // A null image means that there is no new thumbnail, not that the stored one should go. The
    // page is marked so that the save does write it.
    page->SetThumb(QImage());
    SetModifiedMark(page, true);
    archive = Save(doc, false, true, archive);
    EXPECT_EQ(Entries(archive)[entry], stored);
}

// ---- Master instances.

namespace {

// A master instance whose reference is written as given (masterID="...").
QString MasterInstance(const QString& id, const QString& reference, const QString& child)
{
    // The reference is a whole attribute and not just an ID, so cases can write it with other
    // quotes, spaces or escapes. The child's ID lets a case tell from which instance a master was
    // made.
    return QString("<control controlID=\"%1\" controlTypeID=\"Master\" x=\"5\" y=\"6\" w=\"70\" h=\"40\" "
                   "%2><groupChildrenDescriptors><control controlID=\"%3\" controlTypeID=\"Shape\" "
                   "x=\"0\" y=\"0\" w=\"70\" h=\"40\" zOrder=\"0\"/></groupChildrenDescriptors></control>")
        .arg(id, reference, child);
}

QByteArray PageWithControls(const QString& id, const QString& controls)
{
    // The version is the 5.0 that the fixture's index gives for its pages, so a page built here
    // fits the project around it.
    return QString("\xEF\xBB\xBF<vellup version=\"5.0\" minAllowVersion=\"5.0\" ID=\"%1\" platform=\"MtWeb\">"
                   "<controls>%2</controls></vellup>").arg(id, controls).toUtf8();
}

} // namespace

namespace {

// No master in the fixtures has this ID, so an instance that names it has lost its master.
const QString LostMaster = "99999999-9999-9999-9999-999999999999";

QString LostInstance(const QString& id, const QString& masterID, const QString& child)
{
    return MasterInstance(id, "masterID=\"" + masterID + "\"", child);
}

// The fixture as this program saves it: with the record of its links, whose
// absence would have the open read every page to rebuild it.
QByteArray SavedFixture()
{
    return Save(*Open(ReadAll(FixturePath("archives/python-zipfile.vd"))));
}

// The fixture with P2 naming a lost master twice beside a held one, and the
// trashed T1 naming the same lost master.
QByteArray ArchiveWithLostMasters()
{
    QByteArray archive = SavedFixture();
    // The lost master comes first and third with the held M1 between them, and the child IDs
    // differ. The order of the references and the choice of the first instance can then both be
    // checked.
    archive = WithEntry(archive, "VBX/" + P2 + ".vbx",
                        PageWithControls(P2, LostInstance("I-1", LostMaster, "S-1") + LostInstance("I-2", M1, "S-2") +
                                                 LostInstance("I-3", LostMaster, "S-3")));
    return WithEntry(archive, "VBX/" + T1 + ".vbx", PageWithControls(T1, LostInstance("I-4", LostMaster, "S-4")));
}

// Whether the entry is still held as it came packed from the archive: not
// inflated since the open.
bool IsPacked(TVellDocument& doc, const QString& name)
{
    // The entry is there because the call fills one; only the answer counts.
    TZipRawEntry entry;
    return doc.DataStore().PackedResource(name, entry);
}

// Lists the references in the order of the controls. It reads the page, and a first reading may
// make lost masters again, so checks on what is still packed or unmodified belong before this
// call.
QStringList MasterIDsOn(TVellAbstractPage* node)
{
    QStringList ids;
    ForEachXmlElement(node->AbstractPageDocument()->ControlsData(), "control", [&](pugi::xml_node c) {
        // Controls without the attribute are passed over, while an empty attribute would be listed
        // as an empty text.
        if (c.attribute("masterID"))
            ids << QString::fromUtf8(c.attribute("masterID").value());
    });
    return ids;
}

// Meant for a project with two masters: given the ID of the known one it finds the one that was
// made. If there is no other, the result is null.
TVellMasterPage* MasterOtherThan(TVellDocument& doc, const QString& id)
{
    for (TVellAbstractNode* node : doc.MasterModule()->AllNodeItems())
        if (node->ID() != id)
            return dynamic_cast<TVellMasterPage*>(node);
    return nullptr;
}

TVellAbstractPage* Trashed(TVellDocument& doc)
{
    // value gives null for an empty trash, and the cast passes it on, so callers can check the
    // result.
    return dynamic_cast<TVellAbstractPage*>(doc.TrashModule()->AllNodeItems().value(0));
}

} // namespace

// A page names a master the project does not hold (another program removed
// it). The open reads no page for it; the page's first reading makes the
// master again from the first instance's element, once for every instance of
// that ID, on pages and in the trash, and what the next save writes names
// only masters it holds.
TEST_F(DocumentOpenSaveTest, ALostMasterIsMadeAgainWhenItsPageIsFirstReadOnceForEveryInstance)
{
    const QByteArray archive = ArchiveWithLostMasters();
    std::unique_ptr<TVellDocument> doc = Open(archive);
    EXPECT_TRUE(IsPacked(*doc, "VBX/" + P2 + ".vbx")) << "the open read the page";
    EXPECT_TRUE(IsPacked(*doc, "VBX/" + T1 + ".vbx")) << "the open read the trashed page";
    EXPECT_EQ(doc->MasterModule()->ChildCount(), 1);
    EXPECT_FALSE(doc->IsModified());

    TVellPage* page = doc->FindPageByID(P2);
    // This call is the first reading of the page, and the lost master is made during it.
    ASSERT_NE(page->AbstractPageDocument(), nullptr);
    ASSERT_EQ(doc->MasterModule()->ChildCount(), 2);
    // The made master has an ID of its own; the lost one does not come back. That is why each
    // instance has to be pointed at the new ID.
    EXPECT_EQ(doc->FindMasterByID(LostMaster), nullptr);
    TVellMasterPage* made = MasterOtherThan(*doc, M1);
    ASSERT_NE(made, nullptr);
    const pugi::xml_node content = made->MasterDocument()->MasterCtrlData();
    // S-1 belongs to I-1. S-3 would mean that the last instance of the lost master was used.
    EXPECT_STREQ(content.child("groupChildrenDescriptors").child("control").attribute("controlID").value(), "S-1")
        << "the first instance's content";
    EXPECT_EQ(MasterIDsOn(page), QStringList({made->ID(), M1, made->ID()}));
    EXPECT_TRUE(made->IsModified());
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(doc->IsModified()) << "the project shows the repair as unsaved";
    EXPECT_FALSE(doc->FindPageByID(P1)->IsModified()) << "pages without lost masters stay as read";
    EXPECT_TRUE(IsPacked(*doc, "VBX/" + T1 + ".vbx")) << "reading one page read another";

    TVellAbstractPage* trashed = Trashed(*doc);
    ASSERT_TRUE(trashed && trashed->ID() == T1);
    // The trashed page is read after the master was made. It must find that one and not make
    // another, so the count below stays at 2.
    EXPECT_EQ(MasterIDsOn(trashed), QStringList{made->ID()});
    EXPECT_EQ(doc->MasterModule()->ChildCount(), 2) << "one master for every lost ID";

    // Saved in place (modified nodes only) and opened again: nothing is lost
    // any more, so reading every page makes nothing.
    const QByteArray saved = Save(*doc, false, true, archive);
    std::unique_ptr<TVellDocument> again = Open(saved);
    EXPECT_EQ(MasterIDsOn(again->FindPageByID(P2)), QStringList({made->ID(), M1, made->ID()}));
    EXPECT_EQ(MasterIDsOn(Trashed(*again)), QStringList{made->ID()});
    EXPECT_EQ(again->MasterModule()->ChildCount(), 2);
    // Both pages that once named the lost master have been read by now, so this also shows that
    // reading them found nothing to change.
    EXPECT_FALSE(again->IsModified());
    EXPECT_TRUE(EntryText(saved, "Main.vdk").contains("ID=\"" + made->ID() + "\""));
}

// While run mode or an export holds the project nothing changes it: a page
// read then shows its instances as stored, and is repaired when the editor
// reads it after.
TEST_F(DocumentOpenSaveTest, APageReadWhileTheProjectIsHeldIsLeftAsStored)
{
    std::unique_ptr<TVellDocument> doc = Open(ArchiveWithLostMasters());
    TVellPage* page = doc->FindPageByID(P2);
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    // Reading is allowed while the project is held, but the instances keep the ID they were stored
    // with.
    EXPECT_EQ(MasterIDsOn(page), QStringList({LostMaster, M1, LostMaster}));
    // The pass over the unread pages has to respect the hold as well and leave even the trashed
    // page packed.
    doc->CheckUnreadPages();
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
    EXPECT_EQ(doc->MasterModule()->ChildCount(), 1);
    EXPECT_FALSE(page->IsModified());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(IsPacked(*doc, "VBX/" + T1 + ".vbx"));

    // P2 was read during the hold and is no longer packed. The pass must mend it too, besides the
    // pages that nobody has read yet.
    doc->CheckUnreadPages();
    EXPECT_EQ(doc->MasterModule()->ChildCount(), 2);
    const QString made = MasterOtherThan(*doc, M1)->ID();
    EXPECT_EQ(MasterIDsOn(page), QStringList({made, M1, made}));
    EXPECT_EQ(MasterIDsOn(Trashed(*doc)), QStringList{made});
    EXPECT_TRUE(page->IsModified());
}

// A save writes the pages it did not read as they were stored, byte for
// byte, lost masters and all: their first reading repairs them later. Once
// a master was made for a lost ID, the unread pages naming it are pointed
// at it first, so that the next open does not make a second one.
TEST_F(DocumentOpenSaveTest, ASaveCopiesUnreadPagesAsStoredAndWritesRepairedOnes)
{
    const QByteArray archive = ArchiveWithLostMasters();
    // The checks below go by position: 0 is the page without a lost master, 1 the page that gets
    // read, 2 the trashed page that stays unread.
    const QString pages[] = {"VBX/" + P1 + ".vbx", "VBX/" + P2 + ".vbx", "VBX/" + T1 + ".vbx"};
    {
        SCOPED_TRACE("nothing read");
        std::unique_ptr<TVellDocument> doc = Open(archive);
        const QByteArray saved = Save(*doc, false, true, archive);
        for (const QString& name : pages)
            ExpectSameStoredEntry(RawEntry(saved, name), RawEntry(archive, name));
        // The lost references were copied along, and opening them makes nothing: M1 is still the
        // single master.
        EXPECT_EQ(Open(saved)->MasterModule()->ChildCount(), 1);
    }
    {
        SCOPED_TRACE("one page read and repaired");
        std::unique_ptr<TVellDocument> doc = Open(archive);
        // Reading P2 makes the master. From here on the unread T1 names an ID for which a
        // replacement exists, so the save cannot simply copy it.
        ASSERT_NE(doc->FindPageByID(P2)->AbstractPageDocument(), nullptr);
        const QString made = MasterOtherThan(*doc, M1)->ID();
        const QByteArray saved = Save(*doc, false, true, archive);
        ExpectSameStoredEntry(RawEntry(saved, pages[0]), RawEntry(archive, pages[0]));
        EXPECT_FALSE(EntryText(saved, pages[1]).contains(LostMaster));
        EXPECT_TRUE(EntryText(saved, pages[2]).contains("masterID=\"" + made + "\"")) << "the unread trashed page";
        std::unique_ptr<TVellDocument> again = Open(saved);
        doc->CheckUnreadPages();
        // Had the trashed page kept the lost ID, this pass would make a second replacement, giving
        // three masters and a modified project.
        again->CheckUnreadPages();
        EXPECT_EQ(again->MasterModule()->ChildCount(), 2);
        EXPECT_FALSE(again->IsModified());
    }
}

// The master made again lists every page whose instances now show it, as
// viewing each page would: after the next open, pages only viewed change
// nothing, and the project stays unmodified.
TEST_F(DocumentOpenSaveTest, TheMasterMadeAgainListsThePagesThatShowIt)
{
    const QByteArray archive = ArchiveWithLostMasters();
    std::unique_ptr<TVellDocument> doc = Open(archive);
    ASSERT_NE(doc->FindPageByID(P2)->AbstractPageDocument(), nullptr);
    const QByteArray saved = Save(*doc, false, true, archive);

    std::unique_ptr<TVellDocument> again = Open(saved);
    TVellMasterPage* made = MasterOtherThan(*again, M1);
    ASSERT_NE(made, nullptr);
    // I-1 and I-3 both show the made master, so P2 counts twice; I-2 belongs to M1.
    EXPECT_EQ(made->PageReferences().value(P2), 2);
    // Does for each page what viewing it would. If the stored reference counts were off, bringing
    // them up to date here would mark the project as modified.
    for (TVellPage* page : again->GetAllPages())
        page->AfterUpdateData();
    EXPECT_FALSE(again->IsModified());
}

// A save reads the modified pages it writes (a renamed page never shown,
// say): one naming a lost master is mended before the save starts, so that
// the master made is written with it and the file opens again.
TEST_F(DocumentOpenSaveTest, ASaveMendsTheUnreadModifiedPagesItReadsBeforeWriting)
{
    const QByteArray archive = ArchiveWithLostMasters();
    std::unique_ptr<TVellDocument> doc = Open(archive);
    // The page is marked without being read, so the save itself is the first to read it and to
    // meet the lost master.
    SetModifiedMark(doc->FindPageByID(P2), true);
    const QByteArray saved = Save(*doc, false, true, archive);
    ASSERT_EQ(doc->MasterModule()->ChildCount(), 2);
    const QString made = MasterOtherThan(*doc, M1)->ID();
    EXPECT_FALSE(doc->IsModified()) << "the save left the master it made unsaved";

    std::unique_ptr<TVellDocument> again;
    // A page stored with a new ID whose master was not written along would show up here or in the
    // lookup below.
    ASSERT_NO_THROW(again = Open(saved));
    ASSERT_NE(again->FindMasterByID(made), nullptr);
    EXPECT_EQ(MasterIDsOn(again->FindPageByID(P2)), QStringList({made, M1, made}));
    EXPECT_EQ(MasterIDsOn(Trashed(*again)), QStringList{made}) << "the unread page naming the same master";
    EXPECT_EQ(again->MasterModule()->ChildCount(), 2);
}

// Only a content that may name a lost master is parsed: the check reads each
// masterID="..." as the writer writes it, and a reference written in any
// other way is read by the parser, so a lost master behind it is still made
// again, and a page that names a held master goes back unread, as stored.
TEST_F(DocumentOpenSaveTest, TheCheckOfUnreadPagesParsesOnlyThoseThatMayNameALostMaster)
{
    // Reference is the attribute as it stands in the stored page, and Repaired says whether the
    // pass must make a master for it. In the last case &#45; stands for a hyphen, so the parser
    // sees the lost ID with a hyphen at its end, which no master has either.
    struct TCase {
        const char* Name;
        QString Reference;
        bool Repaired;
    } cases[] = {
        {"a held master", "masterID=\"" + M1 + "\"", false},
        {"a held master in single quotes", "masterID='" + M1 + "'", false},
        {"no master", "masterID=\"\"", false},
        {"a lost master", "masterID=\"" + LostMaster + "\"", true},
        {"a lost master in single quotes", "masterID='" + LostMaster + "'", true},
        {"a lost master with spaces around =", "masterID = \"" + LostMaster + "\"", true},
        {"a lost master with an escaped character", "masterID=\"" + LostMaster + "&#45;\"", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray stored = PageWithControls(P2, MasterInstance("I-1", c.Reference, "S-1"));
        const QByteArray archive = WithEntry(SavedFixture(), "VBX/" + P2 + ".vbx", stored);
        std::unique_ptr<TVellDocument> doc = Open(archive);
        TVellPage* page = doc->FindPageByID(P2);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(doc->MasterModule()->ChildCount(), 1) << "the open made a master";
        EXPECT_TRUE(IsPacked(*doc, page->GetPath())) << "the open read the page";
        // The open above left the page packed, so the results below come from this pass alone.
        doc->CheckUnreadPages();
        EXPECT_EQ(doc->MasterModule()->ChildCount(), c.Repaired ? 2 : 1);
        EXPECT_EQ(page->IsModified(), c.Repaired);
        // A page that needs no repair must end up unloaded even if its content had to be parsed to
        // find that out.
        EXPECT_EQ(page->IsLoaded(), c.Repaired);
        // The stored bytes must still be there, single quotes and all; writing the parsed page
        // back would change them.
        if (!c.Repaired)
            EXPECT_EQ(doc->DataStore().LoadResource(page->GetPath()), stored);
        // Whatever happened to P2, the other page was never touched, so its packed entry is
        // copied.
        ExpectSameStoredEntry(RawEntry(Save(*doc, false, true, archive), "VBX/" + P1 + ".vbx"),
                              RawEntry(archive, "VBX/" + P1 + ".vbx"));
    }
}
