// What the program believes of the service's replies about published cloud
// projects and revisions, and how a download reaches the disk: bad input
// from outside is refused or made harmless, one table row each.
#include "model/cloud/UCloudDownloadFile.h"
#include "model/cloud/UCloudProjectList.h"
#include "model/cloud/UCloudRevisionList.h"
#include "ui/cloud/UPublishManager.h"

#include "model/cloud/TCloudTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace CloudTest;

namespace {

// The messages the user reads come from the language table.
class CloudPublishRead : public ::testing::Test {
protected:
    // Loaded once for all tests of the suite. Refusals are checked by their error text not being
    // empty, and the name for an untitled project is compared in its default language.
    static void SetUpTestSuite() { ASSERT_TRUE(LanguageManager().LoadDefaultLanguage()); }
};

TJsonReply Json(const char* text)
{
    return TJsonReply::Parse(QByteArray(text));
}

// A file that cannot be opened reads as empty. The callers compare with the bytes of a real
// project, so a missing file still fails the comparison.
QByteArray ReadBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(CloudPublishRead, RevisionListsAreNumberedTrustedOrRefusedWhole)
{
    // Versions come as numbers or as text. Sorted as text, newest first, the first row would give
    // 9, 2, 10; as numbers it gives 10, 9, 2. For the same reason 3 and "3" are one revision
    // listed twice.
    const struct {
        const char* Name;
        const char* Reply;
        bool Accepted;
        std::vector<qint64> Order;
    } cases[] = {
        {"numbers sort as numbers, newest first",
         R"({"revisions":[{"Version":"9","URL":"http://h/9"},{"Version":10,"URL":"http://h/10"},{"Version":"2","URL":"https://h/2"}]})",
         true, {10, 9, 2}},
        {"a revision listed twice", R"({"revisions":[{"Version":3,"URL":"http://h/a"},{"Version":"3","URL":"http://h/b"}]})", false, {}},
        {"a revision without a number", R"({"revisions":[{"Version":"three","URL":"http://h/a"}]})", false, {}},
        {"a download address that is a file", R"({"revisions":[{"Version":1,"URL":"file:///etc/passwd"}]})", false, {}},
        {"no list at all", R"({"code":0})", false, {}},
    };
    for (const auto& c : cases) {
        // New for each row, so neither a revision nor an error text is left over from the row
        // before.
        std::vector<TCloudRevision> revisions;
        QString error;
        EXPECT_EQ(TCloudRevisionList::Parse(Json(c.Reply), revisions, error), c.Accepted) << c.Name;
        std::vector<qint64> order;
        for (const TCloudRevision& r : revisions)
            order.push_back(r.Version);
        if (c.Accepted)
            EXPECT_EQ(order, c.Order) << c.Name;
        else
            EXPECT_FALSE(error.isEmpty()) << c.Name;
    }
}

// A project's version, page version or time beyond what it may hold would
// read as 0, a project never synchronised: the list is unreadable.
TEST_F(CloudPublishRead, ProjectListsWithNumbersBeyondTheirRangeAreRefusedWhole)
{
    // The time in the last row still fits a signed 64-bit integer, whose limit is about 9.22e18. A
    // check for overflow alone would let it pass; the field needs a range of its own.
    const struct {
        const char* Name;
        const char* Item;
        bool Accepted;
    } cases[] = {
        {"numbers as numbers and as text", R"({"ID":"A","Version":3,"PageVersion":"4","LatestVersionTime":1700000000})", true},
        {"numbers left out", R"({"ID":"A"})", true},
        {"a time beyond any date", R"({"ID":"A","LatestVersionTime":9000000000000000000})", false},
    };
    for (const auto& c : cases) {
        std::vector<TCloudProjectInfo> projects;
        QString error;
        // A good project always stands before the one under test. Refusing the whole list must
        // leave 0 projects, not the 1 that was already read.
        const QByteArray reply = QByteArray(R"({"projects":[{"ID":"B","Version":1},)") + c.Item + "]}";
        EXPECT_EQ(TCloudProjectList::Parse(TJsonReply::Parse(reply), projects, error), c.Accepted) << c.Name;
        EXPECT_EQ(projects.size(), c.Accepted ? 2u : 0u) << c.Name;
        EXPECT_EQ(error.isEmpty(), c.Accepted) << c.Name;
    }
}

TEST_F(CloudPublishRead, ShareAddressesAndPublishRepliesAreCheckedBeforeTheyCount)
{
    // A share address of another scheme does not make the project unreadable; the project merely
    // counts as not shared.
    const struct {
        const char* Name;
        const char* Item;
        bool Shared;
    } listed[] = {
        {"an https address", R"({"ID":"A","Published":true,"ShareURL":"https://x.test/s/1","Platform":"MtWeb","Key":"123456"})", true},
        {"a javascript address", R"J({"ID":"A","Published":true,"ShareURL":"javascript:alert(1)","Platform":"MtWeb"})J", false},
        {"a file address", R"({"ID":"A","Published":true,"ShareURL":"file:///home","Platform":"MtWeb"})", false},
    };
    for (const auto& c : listed) {
        const TCloudProjectInfo info = TCloudProjectList::ParseProject(Json(c.Item));
        EXPECT_EQ(info.IsShared(), c.Shared) << c.Name;
        // The first row does send a code, 123456, so this shows that it is dropped for MtWeb; the
        // other rows have none to drop.
        EXPECT_TRUE(info.Key.isEmpty()) << c.Name << ": a web project has no access code";
    }

    // Phone and tablet projects need a code and web projects do not. The code is text: "012345"
    // would lose its leading zero as a number, and "12" is too short.
    const struct {
        const char* Name;
        const char* Platform;
        const char* Reply;
        bool Published;
    } replies[] = {
        {"phone project with its code", "MtMobile", R"({"code":0,"ShareURL":"http://h/s/i.html","Key":"012345"})", true},
        {"phone project without its code", "MtMobile", R"({"code":0,"ShareURL":"http://h/s/i.html"})", false},
        {"tablet project with a short code", "MtPad", R"({"code":0,"ShareURL":"http://h/s/i.html","Key":"12"})", false},
        {"web project needs no code", "MtWeb", R"({"code":0,"ShareURL":"http://h/s/i.html"})", true},
        {"no address", "MtWeb", R"({"code":0})", false},
        {"an address of another scheme", "MtWeb", R"({"code":0,"ShareURL":"ftp://h/s"})", false},
    };
    for (const auto& c : replies) {
        TCloudProjectInfo info;
        // The reply does not name the platform, so it has to be set before the reply is read; it
        // decides whether a missing code is an error.
        info.Platform = QLatin1String(c.Platform);
        QString error;
        EXPECT_EQ(TCloudProjectList::ReadPublishReply(Json(c.Reply), info, error), c.Published) << c.Name;
        // A refused reply must leave the project unpublished, so the state and the return value
        // agree in every row.
        EXPECT_EQ(info.PublishedState, c.Published) << c.Name;
        EXPECT_EQ(error.isEmpty(), c.Published) << c.Name;
    }
}

// Only an unpublished copy in formats of a much older program is worth
// bringing up to date first; the formats compare as texts, and a copy whose
// formats the service could not read is published without the question.
TEST_F(CloudPublishRead, OnlyAVeryOldUnpublishedCopyIsTooOldToPublish)
{
    // Both formats must be old: 1.5 with page format 5.0 is not enough, nor is 2.1 with 4.0. As
    // text "10.0" sorts before "2.0", because '1' comes before '2', and so counts as old. The last
    // row repeats the formats of the first, but is published.
    const struct {
        const char* Item;
        bool TooOld;
    } cases[] = {
        {R"({"ID":"A","Version":"1.5","PageVersion":"4.0"})", true},
        {R"({"ID":"A","Version":"2.0","PageVersion":"4.1"})", true},
        {R"({"ID":"A","Version":"2.1","PageVersion":"4.0"})", false},
        {R"({"ID":"A","Version":"1.5","PageVersion":"5.0"})", false},
        {R"({"ID":"A","Version":"10.0","PageVersion":"4.0"})", true},
        {R"({"ID":"A","Version":"2.9","PageVersion":"5.0"})", false},
        {R"({"ID":"A","Version":"","PageVersion":""})", false},
        {R"({"ID":"A"})", false},
        {R"({"ID":"A","Version":"1.5","PageVersion":"4.0","Published":true,"ShareURL":"https://x.test/s"})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCloudProjectList::ParseProject(Json(c.Item)).IsTooOldToPublish(), c.TooOld) << c.Item;
}

// A password change or a notice counts as done only on a reply that says so.
TEST_F(CloudPublishRead, OnlyACompleteReplyIsASuccess)
{
    // The code must be present and be the number 0. A message of "OK" does not stand in for it,
    // the text "0" is not taken as the number, and a reply that is an array has no code.
    const struct {
        const char* Reply;
        bool Complete;
    } cases[] = {
        {R"({"code":0,"message":"OK"})", true},
        {R"({"message":"OK"})", false},
        {R"({"code":"0"})", false},
        {R"({"code":1041,"message":"no"})", false},
        {R"([0])", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPublishManager::IsComplete(Json(c.Reply)), c.Complete) << c.Reply;
}

TEST_F(CloudPublishRead, NamesFromServiceTitlesStayInTheirFolder)
{
    // In "../../etc/passwd" each ".." and each slash gives one underscore: four before "etc", one
    // before "passwd". Leading blanks and the dot of a hidden file are dropped, and an empty title
    // gets a fixed name.
    const struct {
        const char* Title;
        const char* Name;
    } cases[] = {
        {"Shop", "Shop"},
        {"../../etc/passwd", "____etc_passwd"},
        {"a/b\\c", "a_b_c"},
        {"..", "_"},
        {"  .hidden", "hidden"},
        {"", "Cloud project"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCloudDownloadFile::SafeBaseName(QString::fromUtf8(c.Title)), QString::fromUtf8(c.Name)) << c.Title;
}

// A download goes through a checked temporary file: a damaged download or a
// refused replacement leaves the file there as it was, and nothing behind.
TEST_F(CloudPublishRead, DownloadsReachTheFileOnlyWholeCheckedAndAsked)
{
    const QString folder = TestSupport::NewTempFolder();
    const QString target = folder + QStringLiteral("/Shop.vd");
    const QString source = folder + QStringLiteral("/source.vd");
    // Written only to get the bytes of a real project. The source is removed again, because the
    // last check expects Shop.vd alone in this folder.
    WriteProject(source, SmallProject());
    const QByteArray project = ReadBytes(source);
    QFile::remove(source);
    QString error;

    // The third argument permits replacing an existing file. None exists yet, so false is no
    // obstacle.
    ASSERT_TRUE(TCloudDownloadFile::Save(project, target, false, error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(target), project);

    // Replacing is permitted here and in the next call, so the damaged content is the only reason
    // left for refusing.
    EXPECT_FALSE(TCloudDownloadFile::Save(project.left(project.size() / 2), target, true, error)) << "a cut download";
    EXPECT_EQ(ReadBytes(target), project);
    EXPECT_FALSE(TCloudDownloadFile::Save(QByteArray("<html>error</html>"), target, true, error));
    EXPECT_EQ(ReadBytes(target), project);

    QByteArray other = project;
    // A whole project that differs from the first, so that a replacement can be seen in the bytes.
    WriteProject(source, {{QStringLiteral("Main.vdk"), IndexEntry(5)}});
    other = ReadBytes(source);
    QFile::remove(source);
    EXPECT_FALSE(TCloudDownloadFile::Save(other, target, false, error)) << "an existing file is not replaced unasked";
    // The user has to learn which file stands in the way.
    EXPECT_TRUE(error.contains(QStringLiteral("Shop.vd")));
    EXPECT_EQ(ReadBytes(target), project);
    // The same bytes and the same target as in the refused call; only the permission has changed.
    ASSERT_TRUE(TCloudDownloadFile::Save(other, target, true, error));
    EXPECT_EQ(ReadBytes(target), other);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Shop.vd")}) << "no temporary file stays";
}
