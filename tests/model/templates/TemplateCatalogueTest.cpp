// The catalogue's lists without the network: the local index, the merge of
// service lists with the files it deletes, the category lookups, versions.
#include "base/web/TJsonReply.h"
#include "model/templates/UTemplateFileManager.h"
#include "model/templates/UTemplateReplies.h"
#include "model/templates/UTemplateSyncManager.h"
#include "base/texts/UMessageID.h"
#include "common/TemplateCatalogueFixture.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// All entries share fixed times, so updateSecond is the one way to make an entry look changed to
// the merge, which goes by UpdateTime.
TAbstractTemplate Entry(TVellTemplateType type, const QString& id, const QString& title, int updateSecond = 0)
{
    TAbstractTemplate t(type);
    t.ID = id;
    t.Title = title;
    t.UpdateTime = QDateTime(QDate(2026, 3, 4), QTime(10, 20, updateSecond), Qt::UTC);
    t.AddTime = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    return t;
}

// Writes the four bytes of a zip signature, which is enough for IsDownload to count a template as
// there. ASSERT in a helper leaves only the helper, so the calling test goes on after a failure.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04");
}

const auto Project = TVellTemplateType::ttProjectTemplate;
const auto Page = TVellTemplateType::ttPageTemplate;
const auto Sample = TVellTemplateType::ttSampleTemplate;

} // namespace

TEST(TemplateIndex, ReadsBackWhatItWroteAndRefusesADamagedIndex)
{
    const QString folder = TestSupport::NewTempFolder();
    TAbstractTemplate page = Entry(Page, QStringLiteral("p1"), QStringLiteral("Login & <more>"));
    page.FuncID = 3;
    page.LayoutID = 4;
    page.IsLandscape = true;
    page.TemplatePlatform = TVellPlatform::MtPad;
    // The version must stay text: read as a number, 2.10 would come back as 2.1.
    page.ProjectVersion = QStringLiteral("2.10");
    TAbstractTemplate sample = Entry(Sample, QStringLiteral("s1"), QStringLiteral("Demo"));
    sample.PageCount = 5;
    sample.CategoryID = 7;
    {
        // The block ends this manager before the next one is made, so what the second holds can
        // only come from the index on disk.
        TTemplateFileManager files(folder);
        files.SetTemplateList(Page, {page});
        files.SetTemplateList(Sample, {sample});
        // B is given first and read back first: categories keep the order they came in and are not
        // sorted by id or title.
        files.SetCategories(TTemplateCategory::tcTemplate, {{TTemplateCategory::tcTemplate, 2, QStringLiteral("B")},
                                                            {TTemplateCategory::tcTemplate, 1, QStringLiteral("A")}});
    }
    TTemplateFileManager again(folder);
    ASSERT_EQ(again.IndexState(), TTemplateIndex::TReadResult::Read);
    ASSERT_EQ(again.TemplateList().size(), 2);
    const TAbstractTemplate& read = again.TemplateList()[0];
    EXPECT_EQ(read.TemplateType(), Page);
    EXPECT_EQ(read.Title, page.Title);
    EXPECT_EQ(read.UpdateTime, page.UpdateTime);
    EXPECT_EQ(read.AddTime, page.AddTime);
    EXPECT_TRUE(read.IsLandscape);
    EXPECT_EQ(read.TemplatePlatform, TVellPlatform::MtPad);
    EXPECT_EQ(read.FuncID, 3);
    EXPECT_EQ(read.LayoutID, 4);
    EXPECT_EQ(read.ProjectVersion, QStringLiteral("2.10"));
    EXPECT_EQ(again.TemplateList()[1].PageCount, 5);
    EXPECT_EQ(again.ProjectCategoryList().size(), 2);
    EXPECT_EQ(again.ProjectCategoryList()[0].TypeTitle, QStringLiteral("B"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("tmp"), Qt::CaseInsensitive).isEmpty())
        << "no temporary file stays behind";

    // A cut-off index is not half trusted: the lists start empty and the
    // next refresh rebuilds them.
    QFile index(TTemplateIndex::FileName(folder));
    // ReadWrite opens the file without emptying it, so its whole length can be read and then
    // halved; the root element is left without its end.
    ASSERT_TRUE(index.open(QIODevice::ReadWrite));
    const QByteArray whole = index.readAll();
    index.resize(whole.size() / 2);
    index.close();
    TTemplateFileManager damaged(folder);
    EXPECT_EQ(damaged.IndexState(), TTemplateIndex::TReadResult::Damaged);
    EXPECT_TRUE(damaged.TemplateList().isEmpty());
}

TEST(TemplateIndex, AnUnknownTypeReadsAsAnExampleProject)
{
    const QString folder = TestSupport::NewTempFolder();
    QFile index(TTemplateIndex::FileName(folder));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Only a type, an ID and a platform are given, and two of them are unknown names. The item is
    // still listed: the unknown type becomes a sample, the unknown platform becomes MtMobile, and
    // absent fields do not drop it.
    index.write("<templates><templateItem templateType=\"ttOther\" ID=\"x\" platform=\"Nope\"/></templates>");
    index.close();
    TTemplateFileManager files(folder);
    ASSERT_EQ(files.TemplateList().size(), 1);
    EXPECT_EQ(files.TemplateList()[0].TemplateType(), Sample);
    EXPECT_EQ(files.TemplateList()[0].TemplatePlatform, TVellPlatform::MtMobile);
}

TEST(TemplateMerge, KeepsUnchangedReplacesChangedRemovesGoneAndDeletesOnlyTheirFiles)
{
    const QString folder = TestSupport::NewTempFolder();
    TTemplateFileManager files(folder);
    const TAbstractTemplate same = Entry(Project, QStringLiteral("same"), QStringLiteral("Same"));
    const TAbstractTemplate changed = Entry(Project, QStringLiteral("changed"), QStringLiteral("Changed"));
    const TAbstractTemplate gone = Entry(Project, QStringLiteral("gone"), QStringLiteral("Gone"));
    const TAbstractTemplate otherKind = Entry(Page, QStringLiteral("gone"), QStringLiteral("Page"));
    files.SetTemplateList(Project, {same, changed, gone});
    files.SetTemplateList(Page, {otherKind});
    for (const TAbstractTemplate& t : {same, changed, gone, otherKind}) {
        Touch(t.LocalFilePath(folder));
        Touch(t.LocalThumbPath(folder));
    }
    // The file lies in the folder of a template whose own files are about to go, so deleting that
    // folder as a whole would take it along.
    const QString stranger = folder + QStringLiteral("/project/changed/notes.txt");
    Touch(stranger);

    // Only the title differs here, and UpdateTime is the same, so the merge takes the entry as
    // unchanged and keeps the old title.
    TAbstractTemplate sameRenamed = same;
    sameRenamed.Title = QStringLiteral("Renamed on the service");
    const TAbstractTemplate changedNow = Entry(Project, QStringLiteral("changed"), QStringLiteral("Changed"), 30);
    const TAbstractTemplate fresh = Entry(Project, QStringLiteral("new"), QStringLiteral("New"));
    EXPECT_TRUE(files.SetTemplateList(Project, {sameRenamed, changedNow, fresh}));

    QStringList ids;
    for (const TAbstractTemplate& t : files.TemplateList())
        ids << t.ID + QLatin1Char(':') + TemplateTypeToName(t.TemplateType());
    // Kept and replaced entries hold their places, the project template gone drops out, and new
    // goes to the end of the whole list, behind the page template rather than behind its own kind.
    EXPECT_EQ(ids.join(u' '), QStringLiteral("same:ttProjectTemplate changed:ttProjectTemplate gone:ttPageTemplate new:ttProjectTemplate"));
    EXPECT_EQ(files.TemplateList()[0].Title, QStringLiteral("Same")) << "an unchanged entry keeps its fields";
    EXPECT_TRUE(same.IsDownload(folder));
    // The old file is removed with the old entry, so the new version counts as not downloaded and
    // is not mistaken for the one before.
    EXPECT_FALSE(changedNow.IsDownload(folder));
    EXPECT_FALSE(QFile::exists(changed.LocalThumbPath(folder)));
    EXPECT_FALSE(QFile::exists(gone.LocalFilePath(folder)));
    EXPECT_TRUE(otherKind.IsDownload(folder)) << "the page template of the same id is another kind";
    EXPECT_TRUE(QFile::exists(stranger)) << "only files the catalogue placed are deleted";
}

TEST(TemplateMerge, HostileIdsAndTitlesNeverPickAPath)
{
    // The catalogue sits one level down, so even ../../outside, taken from the project folder,
    // would land inside the temporary folder and not elsewhere on the disk.
    const QString folder = TestSupport::NewTempFolder() + QStringLiteral("/templates");
    TTemplateFileManager files(folder);
    struct TCase { QString ID; QString Title; bool Listed; };
    const TCase cases[] = {
        {QStringLiteral("../../outside"), QStringLiteral("x"), false},
        {QStringLiteral("a/b"), QStringLiteral("x"), false},
        {QString(), QStringLiteral("x"), false},
        {QStringLiteral("ok1"), QStringLiteral("../../../etc/passwd"), true},
        {QStringLiteral("ok2"), QStringLiteral("C:\\evil\\name"), true},
    };
    QList<TAbstractTemplate> list;
    for (const TCase& c : cases)
        list.append(Entry(Project, c.ID, c.Title));
    list.append(Entry(Project, QStringLiteral("ok1"), QStringLiteral("the same id twice")));
    files.SetTemplateList(Project, list);
    QStringList listed;
    for (const TAbstractTemplate& t : files.TemplateList()) {
        listed << t.ID;
        const QString path = QFileInfo(t.LocalFilePath(folder)).absoluteFilePath();
        EXPECT_TRUE(path.startsWith(folder + QStringLiteral("/project/") + t.ID + QLatin1Char('/'))) << path.toStdString();
        // The start of the path is not enough: project/ok1/etc/passwd would pass it, so the parent
        // folder must be the ID's own and the title may add no level.
        EXPECT_EQ(QFileInfo(path).dir().dirName(), t.ID);
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ok1"), QStringLiteral("ok2")}));
    EXPECT_EQ(files.TemplateList()[0].Title, QStringLiteral("../../../etc/passwd")) << "the first of a repeated id counts";

    // A template folder that a link turns elsewhere is never deleted from.
    const QString outside = TestSupport::NewTempFolder();
    Touch(outside + QStringLiteral("/victim.vd"));
    QDir().mkpath(folder + QStringLiteral("/project"));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/project/victim")));
    // The entry has to be listed first, so that the empty list in the next call makes it leave and
    // brings its files up for deletion. That call returns false because the folder is a link, and
    // the file behind it stays.
    files.SetTemplateList(Project, {Entry(Project, QStringLiteral("victim"), QStringLiteral("victim"))});
    EXPECT_FALSE(files.SetTemplateList(Project, {}));
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/victim.vd")));
}

TEST(TemplateCategories, TitlesAndIdsConvertWithAllAndUnknowns)
{
    TTemplateFileManager files(TestSupport::NewTempFolder());
    // Two ids share a title, so the title leads to the first of them, 3, while ID 4 still leads
    // back to Login.
    files.SetCategories(TTemplateCategory::tcPage, {{TTemplateCategory::tcPage, 3, QStringLiteral("Login")},
                                                    {TTemplateCategory::tcPage, 4, QStringLiteral("Login")},
                                                    {TTemplateCategory::tcPage, 3, QStringLiteral("Repeated id")}});
    files.SetCategories(TTemplateCategory::tcSample, {{TTemplateCategory::tcSample, 9, QStringLiteral("Demos")}});
    const QString all = MessageText(TVellMessageID::msgTemplateCategoryAll);
    struct TCase { TTemplateCategory Kind; QString Title; int ID; };
    // -1 stands for a title that is unknown, -2 for the entry of all categories. Case counts, and
    // each kind has its own titles, so Demos is unknown among pages. The all entry works for
    // tcTemplate although no categories were set for it.
    const TCase cases[] = {
        {TTemplateCategory::tcPage, QStringLiteral("Login"), 3},
        {TTemplateCategory::tcPage, QStringLiteral("login"), -1},
        {TTemplateCategory::tcPage, QStringLiteral("Demos"), -1},
        {TTemplateCategory::tcSample, QStringLiteral("Demos"), 9},
        {TTemplateCategory::tcTemplate, all, -2},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(files.GetTemplateTypeIDByTitle(c.Kind, c.Title), c.ID) << c.Title.toStdString();
    EXPECT_EQ(files.PageFuncList().size(), 2) << "a repeated id keeps its first item";
    EXPECT_EQ(files.GetTemplateTypeTileByID(TTemplateCategory::tcPage, 4), QStringLiteral("Login"));
    EXPECT_EQ(files.GetTemplateTypeTileByID(TTemplateCategory::tcPage, -2), all);
    EXPECT_EQ(files.GetTemplateTypeTileByID(TTemplateCategory::tcPage, 99), QString());
}

TEST(TemplateVersions, CompareAsNumbers)
{
    struct TCase { const char* Project; const char* Page; bool Readable; };
    // The highest versions that pass here are 2.9 for the project and 5.0 for the page, and both
    // must pass. Part by part, 10 is more than 9, so 2.10 is refused, though as a decimal it would
    // be below 2.9; 2.9.1 is beyond 2.9 as well. Empty versions pass.
    const TCase cases[] = {
        {"2.9", "5.0", true}, {"2.10", "5.0", false}, {"10.0", "5.0", false}, {"2.8", "4.9", true},
        {"2.9", "5.1", false}, {"", "", true}, {"2.9.1", "5.0", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsTemplateVersionReadable(QLatin1String(c.Project), QLatin1String(c.Page)), c.Readable)
            << c.Project << " / " << c.Page;
}

TEST(TemplateDownloadChecks, KeepOnlySoundBytes)
{
    const QByteArray zip = TemplateFixture::Zip({{"Main.vdk", "<project/>"}});
    struct TCase { const char* What; QByteArray Bytes; qint64 Announced; bool Sound; };
    // An announced size of -1 means none was given, so the HTML page must fail by its content. The
    // cut and the lengthened zip do not match the size announced for them.
    const TCase cases[] = {
        {"a zip of the announced size", zip, zip.size(), true},
        {"no size announced", zip, -1, true},
        {"fewer bytes than announced", zip.left(zip.size() - 3), zip.size(), false},
        {"more bytes than announced", zip + "x", zip.size(), false},
        {"an HTML error page", "<html>502</html>", -1, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TTemplateSyncManager::IsSoundTemplateFile(c.Bytes, c.Announced), c.Sound) << c.What;
    EXPECT_TRUE(TTemplateSyncManager::IsSoundThumbnail(TemplateFixture::ColourPng(0xFF112233)));
    // It begins like a GIF, so the check must go beyond the signature.
    EXPECT_FALSE(TTemplateSyncManager::IsSoundThumbnail("GIF89a broken"));
    EXPECT_FALSE(TTemplateSyncManager::IsSoundThumbnail(zip));
}

// The announced size bounds the download: one that is no size makes the
// reply unreadable (no address) instead of a download of unknown size.
TEST(TemplateDownloadChecks, AnAnnouncedSizeBeyondAnySizeIsAnUnreadableReply)
{
    struct TCase { const char* Size; qint64 Read; bool HasAddress; };
    // Size is raw JSON, with its own quotes where it is a string, and nullptr leaves the field
    // out. Read is -1 both for no size and for an unusable one; only the address tells them apart.
    // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit number.
    const TCase cases[] = {
        {"2048", 2048, true},
        {"\"2048\"", 2048, true},
        {nullptr, -1, true},
        {"1e300", -1, false},
        {"18446744073709551616", -1, false},
        {"-5", -1, false},
        {"\"big\"", -1, false},
    };
    for (const TCase& c : cases) {
        const QByteArray size = c.Size ? QByteArray(",\"size\":") + c.Size : QByteArray();
        const TJsonReply reply = TJsonReply::Parse(R"({"code":0,"payload":{"URL":"https://example.com/t.zip")" + size + "}}");
        // The start value 0 is expected in no row, so each -1 must have been set by DownloadURL.
        qint64 read = 0;
        EXPECT_EQ(!TTemplateReplies::DownloadURL(reply, read).isEmpty(), c.HasAddress) << (c.Size ? c.Size : "none");
        EXPECT_EQ(read, c.Read) << (c.Size ? c.Size : "none");
    }
}
