// The team service's lists as the program reads them: unreadable replies
// fail, unusable elements are left out and counted, numbers are numbers, and
// titles from the service never steer a file name.
#include "model/document/UPersonalArchive.h"
#include "model/document/UVellAbstractNode.h"
#include "model/document/UZipFileEx.h"
#include "model/team/UTeamManager.h"
#include "model/team/UTeamProjectInfo.h"
#include "base/options/UPlotvaneOptionsTypes.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString KIdA = QStringLiteral("0E3A1B7C-1111-4C4C-8A8A-000000000001");
const QString KIdB = QStringLiteral("0E3A1B7C-1111-4C4C-8A8A-000000000002");

TJsonReply Reply(const QString& json)
{
    return TJsonReply::Parse(json);
}

} // namespace

TEST(TeamReplies, UnreadableListsFailAndMissingPayloadIsEmpty)
{
    // Each reader gets a payload of a kind that is no array: a string, an object, a number. The
    // code 0 does not save the reply, so a reader must check the payload's kind too.
    EXPECT_FALSE(TTeamReplies::Projects(Reply(QStringLiteral(R"({"code":0,"payload":"x"})"))));
    EXPECT_FALSE(TTeamReplies::Members(Reply(QStringLiteral(R"({"code":0,"payload":{"a":1}})"))));
    EXPECT_FALSE(TTeamReplies::Revisions(Reply(QStringLiteral(R"({"code":0,"payload":7})"))));
    const auto none = TTeamReplies::Projects(Reply(QStringLiteral(R"({"code":0})")));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Items.isEmpty());
}

TEST(TeamReplies, ProjectListKeepsTheSoundEntriesOnce)
{
    // %1 is KIdA, %2 KIdB and %3 KIdA in lower case. KIdB stands in three entries with an unusable
    // number before the sound last one, so a rejected entry must not claim its ID, or the last
    // would be dropped as a repeat. 1e19 is past the 64-bit limit of about 9.2e18, and 4294967297
    // is 2^32 + 1, which would wrap to platform 1.
    const QString json = QStringLiteral(R"({"code":0,"payload":[
        {"ID":"%1","Title":"Shop <b>app</b>\u0007","Version":"10","IsMine":true},
        {"ID":"%1","Title":"the same again"},
        {"ID":"%3","Title":"the same in lower case"},
        {"ID":"{%1}","Title":"the same in braces"},
        {"ID":"../../etc","Title":"climbs"},
        {"ID":"%2/../../../outside","Title":"a GUID, then a path"},
        {"ID":"%2","Title":"bad version","Version":"9x"},
        {"ID":"%2","Title":"version beyond 64 bits","Version":1e19},
        {"ID":"%2","Title":"platform wrapping to a phone","Platform":4294967297},
        {"Title":"no id"},
        "no object",
        {"ID":"%2","Title":"Second","Version":9,"UpdateTime":"2026-12-15T10:00:00Z"}]})").arg(KIdA, KIdB, KIdA.toLower());
    const auto list = TTeamReplies::Projects(Reply(json));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Items.size(), 2);
    EXPECT_EQ(list->Skipped, 10);
    EXPECT_EQ(list->Items[0].ID, KIdA);
    EXPECT_EQ(list->Items[0].Title, QStringLiteral("Shop <b>app</b>")); // shown as plain text by the views
    EXPECT_EQ(list->Items[0].Version, 10);
    EXPECT_TRUE(list->Items[0].IsMine);
    EXPECT_EQ(list->Items[1].Version, 9);
    EXPECT_EQ(list->Items[1].UpdateTime, QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
}

// A project's device by its name; anything else is a phone project, as
// every reader of device names takes it.
TEST(TeamReplies, AProjectsDeviceIsReadByItsName)
{
    // Platform is raw JSON set into the reply, so names bring their own quotes while 3, 6, -1 and
    // null go in bare. Names match by exact case: mtweb gives MtMobile. Small unknown numbers keep
    // the entry as a phone project, whereas the list test above drops one whose number is beyond
    // an int.
    const struct {
        const char* Platform;
        TVellPlatform Expected;
    } cases[] = {
        {R"("MtWeb")", TVellPlatform::MtWeb},       {R"("MtPad")", TVellPlatform::MtPad},
        {R"("MtCustom")", TVellPlatform::MtCustom}, {R"("mtweb")", TVellPlatform::MtMobile},
        {R"("")", TVellPlatform::MtMobile},         {R"("Watch")", TVellPlatform::MtMobile},
        {"3", TVellPlatform::MtDesktop},            {"6", TVellPlatform::MtMobile},
        {"-1", TVellPlatform::MtMobile},            {"null", TVellPlatform::MtMobile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Platform);
        const auto list = TTeamReplies::Projects(
            Reply(QStringLiteral(R"({"code":0,"payload":[{"ID":"%1","Title":"Shop","Platform":%2}]})").arg(KIdA, QLatin1String(c.Platform))));
        // The size is checked before Items[0] is read, and a failure here ends the whole test, so
        // the later rows do not run.
        ASSERT_TRUE(list && list->Items.size() == 1);
        EXPECT_EQ(list->Items[0].Platform, int(c.Expected));
    }
}

TEST(TeamReplies, MembersAndRevisionsLeaveOutWhatCannotBeUsed)
{
    // Seven elements, two kept: Anna, and Dora, whose absent id reads as 0. An id that is present
    // but unusable drops its entry instead, as x, 2^32 + 1, 1e19 and -3 do, and so does an empty
    // address.
    const auto members = TTeamReplies::Members(Reply(QStringLiteral(R"({"payload":[
        {"id":1,"email":"anna@example.org","name":"Anna","role":"owner"},
        {"id":2,"email":"","name":"nobody"},
        {"id":"x","email":"x@example.org"},
        {"id":4294967297,"email":"wraps@example.org"},
        {"id":1e19,"email":"beyond@example.org"},
        {"id":-3,"email":"below@example.org"},
        {"email":"dora@example.org","role":"invited"}]})")));
    ASSERT_TRUE(members);
    ASSERT_EQ(members->Items.size(), 2);
    EXPECT_EQ(members->Skipped, 5) << "an account number beyond an int would wrap to member 1";
    EXPECT_EQ(members->Items[1].FID, 0);

    const auto revisions = TTeamReplies::Revisions(Reply(QStringLiteral(R"({"payload":[
        {"Version":10,"URL":"http://127.0.0.1:1/v5/a.zip","Author":"Ben","Message":"ten"},
        {"URL":"http://127.0.0.1:1/v5/b.zip"},
        {"Version":"8","URL":"file:///etc/passwd"},
        {"Version":"seven","URL":"http://127.0.0.1:1/v5/c.zip"},
        {"Version":18446744073709551616,"URL":"http://127.0.0.1:1/v5/e.zip"},
        {"Version":"99999999999999999999","URL":"http://127.0.0.1:1/v5/f.zip"},
        {"Version":-1e300,"URL":"http://127.0.0.1:1/v5/g.zip"},
        {"URL":"http://127.0.0.1:1/v5/d.zip","PreviewURL":"javascript:alert"}]})")));
    ASSERT_TRUE(revisions);
    ASSERT_EQ(revisions->Items.size(), 3);
    EXPECT_EQ(revisions->Skipped, 5);
    EXPECT_EQ(revisions->Items[0].Version, 10);
    // The place counts in the list as received, left out elements included: 8 minus the one
    // revision before it gives 7. Counting only the three kept items would give 2.
    EXPECT_EQ(revisions->Items[1].Version, 7); // by its place: 8 listed, second
    // A preview address is optional: none at all, as here, and an unusable one, as in the last
    // item, both read as a dash, and the revision stays.
    EXPECT_EQ(revisions->Items[0].PreviewURL, QStringLiteral("-"));
    EXPECT_EQ(revisions->Items[2].PreviewURL, QStringLiteral("-"));
}

// A lock's holder is an account number: one beyond an int would wrap to
// another member (2^32 + 5 to member 5), perhaps to this user, so the list
// is unreadable; locks on no page or by nobody are left out.
TEST(TeamReplies, LockListsWithHoldersBeyondAnAccountNumberAreUnreadable)
{
    // The second holder is a number in quotes and is still read. The third lock names no page and
    // the fourth has holder 0, so both are dropped without failing the list.
    const QString good = QStringLiteral(R"({"code":0,"locks":[{"pageID":"%1","userID":5,"name":"Ben"},{"pageID":"%2","userID":"6"},
        {"pageID":"not a page","userID":5},{"pageID":"%2","userID":0}]})").arg(KIdA, KIdB);
    const auto locks = TTeamReplies::Locks(Reply(good));
    ASSERT_TRUE(locks);
    ASSERT_EQ(locks->size(), 2);
    EXPECT_EQ((*locks)[0].UserID, 5);
    EXPECT_EQ((*locks)[0].UserName, QStringLiteral("Ben"));
    EXPECT_EQ((*locks)[1].UserID, 6);
    // Each list holds one lock on a valid page, so only the holder can make it fail. Unlike holder
    // 0, a negative or wordy holder refuses the whole list.
    for (const char* holder : {"4294967301", "1e19", "-5", "\"five\""})
        EXPECT_FALSE(TTeamReplies::Locks(Reply(QStringLiteral(R"({"locks":[{"pageID":"%1","userID":%2}]})").arg(KIdA, QLatin1String(holder)))))
            << holder;
}

TEST(TeamManager, TitlesFromTheServiceAreSafeFileNames)
{
    struct TCase {
        QString Title;
        QString Expected;
    };
    // Slashes become dashes and leading dots go, which turns ../../etc/passwd into -..-etc-passwd;
    // the inner dots may stay because no separator is left. Control characters become spaces.
    // Three dots leave nothing, so the fallback name steps in, and 200 letters are cut to
    // MaxFileTitleLength.
    const std::vector<TCase> cases{
        {QStringLiteral("Shop"), QStringLiteral("Shop")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("-..-etc-passwd")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a-b-c-d-e-f-g-h-i")},
        {QStringLiteral("line\nbreak\ttab"), QStringLiteral("line break tab")},
        {QStringLiteral("..."), QStringLiteral("Team project")},
        {QString(200, QLatin1Char('x')), QString(TTeamManager::MaxFileTitleLength, QLatin1Char('x'))},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TTeamManager::SafeFileTitle(c.Title), c.Expected) << c.Title.toStdString();
}

TEST(TeamManager, LocalAndServiceListsMergeByID)
{
    const QString folder = TestSupport::NewTempFolder();
    TTeamManager& manager = TTeamManager::Instance();
    manager.SetTeamFolder(folder);
    // The files are empty, so title and ID come from their names: this one ends in an underscore
    // with no ID after it, the next ends in KIdA.
    QFile(folder + QStringLiteral("/Local_G1_.vdt")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("/Shop_G2_") + KIdA + QStringLiteral(".vdt")).open(QIODevice::WriteOnly);
    TProjectInfo a;
    a.ID = KIdA;
    a.Title = QStringLiteral("Shop");
    TProjectInfo twice = a;
    twice.Title = QStringLiteral("Shop again");
    TProjectInfo b;
    b.ID = KIdB;
    b.Title = QStringLiteral("../Other");
    // Local projects come first, then those of the service. The first a joins the local Shop file
    // by its ID, twice repeats that ID and is dropped, and b has no file, so one local, one joined
    // and one new project make three.
    const QList<TProjectInfo> merged = manager.MergeProjects(manager.LocalProjects(), {a, twice, b});
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged[0].Title, QStringLiteral("Local"));
    EXPECT_TRUE(merged[0].ID.isEmpty());
    EXPECT_EQ(merged[1].Title, QStringLiteral("Shop"));
    EXPECT_TRUE(merged[1].LocalPath.endsWith(KIdA + QStringLiteral(".vdt")));
    EXPECT_TRUE(merged[2].LocalPath.isEmpty());
    // For a project with no file yet this works out where one would go. The title ../Other must
    // give a name starting with -Other_ directly in the team folder, not in the one above.
    const QString target = manager.LocalPathFor(merged[2]);
    EXPECT_EQ(QFileInfo(target).absolutePath(), QDir(folder).absolutePath());
    EXPECT_TRUE(QFileInfo(target).fileName().startsWith(QStringLiteral("-Other_")));
    // The manager is one shared instance, so the folder is taken back for the tests that run after
    // this one.
    manager.SetTeamFolder(QString());
}

TEST(PersonalArchive, AnythingThatIsNoProjectGivesNothing)
{
    EXPECT_FALSE(TPersonalArchive::PersonalCopy(QByteArray()));
    // This one starts with the zip signature, so a look at the first bytes is not enough to accept
    // an archive.
    EXPECT_FALSE(TPersonalArchive::PersonalCopy(QByteArray("PK\x03\x04 broken")));
    EXPECT_FALSE(TPersonalArchive::PersonalCopy(QByteArray("plain text")));
}

namespace {

// A team archive of one live page, one deleted page and a picture; entries
// named in leaveOut are not written.
QByteArray TeamArchive(const QString& pagesXml, const QStringList& leaveOut = {})
{
    const QByteArray index = QStringLiteral(
        "<project ID=\"T1\"><params><projectParam projectType=\"ptTeamProject\"/></params>"
        "<enterprise syncid=\"S1\"/><pages>%1</pages><trash/><masters/></project>").arg(pagesXml).toUtf8();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TZipFileEx zip;
    zip.Open(&buffer, TZipMode::zmWrite);
    const QList<QPair<QString, QByteArray>> entries = {{QStringLiteral("Main.vdk"), index},
                                                       {QStringLiteral("VBX/P1.vbx"), QByteArray(4000, 'a')},
                                                       {QStringLiteral("VBX/P2.vbx"), QByteArray(4000, 'b')},
                                                       {QStringLiteral("Images/0123.png"), QByteArray(3000, 'c')}};
    for (const auto& [name, bytes] : entries)
        if (!leaveOut.contains(name))
            zip.Add(bytes, name);
    zip.Close();
    return out;
}

// P1 and P2 match the entries VBX/P1.vbx and VBX/P2.vbx in the archive; that match is how a page
// finds its content.
const QString LivePageAndDeletedPage = QStringLiteral(
    "<page ID=\"P1\" name=\"Cart\" isfolder=\"False\"/><page ID=\"P2\" name=\"Old\" isfolder=\"False\" isdeleted=\"True\"/>");

} // namespace

// The personal copy differs in its index alone: the other entries keep
// their stored bytes; an index naming content the archive lacks, or no page
// at all, gives nothing.
TEST(PersonalArchive, ACopyRewritesOnlyTheIndexAndRefusesMissingContent)
{
    const QByteArray team = TeamArchive(LivePageAndDeletedPage);
    const std::optional<QByteArray> personal = TPersonalArchive::PersonalCopy(team);
    ASSERT_TRUE(personal);
    QBuffer teamBuffer, personalBuffer;
    teamBuffer.setData(team);
    personalBuffer.setData(*personal);
    teamBuffer.open(QIODevice::ReadOnly);
    personalBuffer.open(QIODevice::ReadOnly);
    TZipFileEx from, to;
    from.Open(&teamBuffer, TZipMode::zmRead);
    to.Open(&personalBuffer, TZipMode::zmRead);
    // All names stay, so VBX/P2.vbx is still in the copy although its page leaves the index.
    ASSERT_EQ(to.FileNames(), from.FileNames());
    for (const QString& name : {QStringLiteral("VBX/P1.vbx"), QStringLiteral("VBX/P2.vbx"), QStringLiteral("Images/0123.png")}) {
        // The stored bytes are compared as well as the unpacked ones, since packing an entry anew
        // could change the first and keep the second. The place is looked up in each archive on
        // its own.
        EXPECT_EQ(to.ReadRaw(to.IndexOf(name)).Data, from.ReadRaw(from.IndexOf(name)).Data) << name.toStdString();
        EXPECT_EQ(to.Read(name), from.Read(name)) << name.toStdString();
    }
    const QString index = QString::fromUtf8(to.Read(QStringLiteral("Main.vdk")));
    EXPECT_TRUE(index.contains(QStringLiteral("ptPersonalProject"))) << index.toStdString();
    EXPECT_FALSE(index.contains(QStringLiteral("enterprise"))) << index.toStdString();
    EXPECT_FALSE(index.contains(QStringLiteral("\"P2\""))) << "the deleted page is dropped";
    EXPECT_FALSE(index.contains(QStringLiteral("\"T1\""))) << "a project ID of its own";

    EXPECT_FALSE(TPersonalArchive::PersonalCopy(TeamArchive(LivePageAndDeletedPage, {QStringLiteral("VBX/P1.vbx")})));
    EXPECT_TRUE(TPersonalArchive::PersonalCopy(TeamArchive(LivePageAndDeletedPage, {QStringLiteral("VBX/P2.vbx")})))
        << "a deleted page's content is not needed";
    EXPECT_FALSE(TPersonalArchive::PersonalCopy(TeamArchive(QStringLiteral("<page ID=\"F1\" isfolder=\"True\"/>"))))
        << "no page";
    EXPECT_FALSE(TPersonalArchive::PersonalCopy(TeamArchive(LivePageAndDeletedPage, {QStringLiteral("Main.vdk")})));
}
