// The notices manager on the scheduler's stepped clock against the real
// service, and with replies and cache files made here: when it fetches,
// which notices it keeps, which one pops up, where the panels go, what a
// damaged cache gives, and that logging out drops everything.
#include "base/notices/UNoticesManager.h"

#include "service/TServiceProcess.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeCache.h"
#include "base/web/UURLHelper.h"
#include "common/TestSupport.h"
#include "platform/rtl/TScheduler.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper bound for real time, two minutes; qWaitFor returns as soon as its condition holds.
constexpr int KReplyWaitMs = 120000;

// Builds the JSON of one notice. The level goes in without quotes, so a caller can pass a number
// or, with quotes of its own, a text. Nothing is escaped: a quotation mark in the id, title or
// address would break the JSON.
QString Notice(const QString& id, const QString& title, const QString& level, const QString& url = {})
{
    return QStringLiteral(R"({"ID":"%1","title":"%2","content":"Text of %1","abstract":"","image":"","thumb_image":"",)"
                          R"("url":"%3","level":%4,"readed":false,"addTime":"2026-12-01T10:00:00Z"})")
            .arg(id, title, url, level);
}

// Wraps the notices in a successful answer, as the service would send them, so TakeReply can be
// tested without a network.
TJsonReply Reply(const QStringList& notices)
{
    return TJsonReply::Parse(QStringLiteral(R"({"code":0,"message":"OK","payload":[%1]})").arg(notices.join(',')));
}

// Works without a service: replies are handed in directly, and no test here moves the clock, so
// the timed fetch never falls due. The clock is declared before the manager, so it is in place
// when the manager is built and started and outlives it. The prompt option is shared by the whole
// program, so its value is saved and put back.
class NoticesManagerTest : public ::testing::Test {
protected:
    NoticesManagerTest() { manager.Start(); }
    ~NoticesManagerTest() override { AppOption()->IsPromptNotices = savedPrompt; }

    Rtl::TManualClockScope clock;
    QString cache = TestSupport::NewTempFolder() + QStringLiteral("/notice/notices.xml");
    TNoticesManager manager{cache};
    bool savedPrompt = AppOption()->IsPromptNotices;
};

} // namespace

TEST_F(NoticesManagerTest, BadNoticesAreKeptSafeOrLeftOut)
{
    // Levels the program does not know become Level4, and addresses it will not open become empty,
    // but the notice stays. Only a missing title drops it; the Level and Url of that row are
    // fillers, as the loop skips them.
    const struct {
        const char* Name;
        QString Json;
        bool Kept;
        TNoticeLevel Level;
        QString Url;
    } cases[] = {
            {"level 0", Notice("a", "Zero", "0"), true, TNoticeLevel::Level4, {}},
            {"level 9", Notice("b", "Nine", "9"), true, TNoticeLevel::Level4, {}},
            {"level as text", Notice("c", "Text", "\"high\""), true, TNoticeLevel::Level4, {}},
            {"missing title", Notice("d", "", "1"), false, {}, {}},
            {"script address", Notice("e", "Script", "3", "javascript:alert(1)"), true, TNoticeLevel::Level3, {}},
            {"file address", Notice("f", "File", "3", "file:///etc/passwd"), true, TNoticeLevel::Level3, {}},
            {"mail address", Notice("g", "Mail", "3", "mailto:team@example.org"), true, TNoticeLevel::Level3,
             "mailto:team@example.org"},
            {"markup title", Notice("h", "<b>Bold</b>", "4", "https://example.org/x"), true, TNoticeLevel::Level4,
             "https://example.org/x"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        // All replies go to the same manager, so the notices add up: eight cases less the untitled
        // one give the 7 checked below.
        manager.TakeReply(Reply({each.Json}));
        // The id starts right after the seven characters {"ID":" of the text, so this works only
        // for ids of one letter.
        const QString id = each.Json.mid(7, 1);
        const TNoticePtr kept = manager.Notices().GetNoticeByID(id);
        ASSERT_EQ(kept != nullptr, each.Kept);
        if (!kept)
            continue;
        EXPECT_EQ(kept->Level(), each.Level);
        EXPECT_EQ(kept->URL(), each.Url);
    }
    // A duplicate ID is the same notice.
    manager.TakeReply(Reply({Notice("a", "Zero again", "1")}));
    // The first version wins as a whole. The repeat came in as level 1, but the kept notice is
    // still Level4, which is also why no panel opens.
    EXPECT_EQ(manager.Notices().GetNoticeByID("a")->Title(), "Zero");
    EXPECT_EQ(manager.Notices().Count(), 7);
    EXPECT_EQ(manager.Notices().GetNoticeByID("h")->Title(), "<b>Bold</b>") << "kept as text";
    EXPECT_TRUE(manager.PanelIDs().isEmpty()) << "no Level1 or Level2 notice among them";
}

TEST_F(NoticesManagerTest, TheMostImportantUnreadNoticePopsUpAndPanelsStackFromTheCorner)
{
    // The Level2 notice stands first in the reply, so the choice must follow the level and not the
    // order of arrival.
    manager.TakeReply(Reply({Notice("two", "Second level", "2"), Notice("one", "First level", "1")}));
    EXPECT_EQ(manager.PanelIDs(), QStringList{"one"}) << "Level1 before Level2";
    manager.TakeReply(Reply({Notice("two-b", "Another", "2")}));
    EXPECT_EQ(manager.PanelIDs(), QStringList{"one"}) << "the Level1 notice is still the most important";

    TNoticesManager other(TestSupport::NewTempFolder() + QStringLiteral("/n.xml"));
    other.Start();
    AppOption()->IsPromptNotices = false;
    other.TakeReply(Reply({Notice("x", "Second level", "2")}));
    EXPECT_TRUE(other.PanelIDs().isEmpty()) << "Level2 pop-ups switched off";
    // x was kept unread while pop-ups were off. The next reply makes the manager choose again, and
    // it takes x, the older of the two. Showing a panel does not mark its notice read, so both
    // still count as unread.
    AppOption()->IsPromptNotices = true;
    other.TakeReply(Reply({Notice("y", "Second level", "2")}));
    EXPECT_EQ(other.PanelIDs(), QStringList{"x"});
    EXPECT_EQ(other.NotReadedCount(), 2);
}

TEST_F(NoticesManagerTest, TwoPanelsStackTwentyApartTheNewestLowest)
{
    manager.TakeReply(Reply({Notice("p1", "First", "1")}));
    manager.TakeReply(Reply({Notice("p2", "Second", "1")}));
    // p1 is still the first unread Level1: the second reply shows nothing new.
    ASSERT_EQ(manager.PanelIDs(), QStringList{"p1"});
    TNoticesManager two(TestSupport::NewTempFolder() + QStringLiteral("/n.xml"));
    two.Start();
    two.TakeReply(Reply({Notice("a", "A", "1")}));
    // Only an unread notice can be chosen, so reading a makes room for b at the next reply.
    // Marking it on the notice itself leaves the panel of a open, which gives two panels to stack.
    two.Notices().GetNoticeByID("a")->SetIsReaded(true);
    two.TakeReply(Reply({Notice("b", "B", "1")}));
    ASSERT_EQ(two.PanelIDs(), (QStringList{"a", "b"}));
    const QSize client(1200, 800), panel(320, 120);
    const std::vector<QPoint> at = two.PanelPositions(client, panel);
    // Positions come in the order of PanelIDs, so index 1 is b, the newest, 20 from the right and
    // bottom edges: x = 860, y = 660. The panel of a sits one step of 120 + 20 higher, at y = 520.
    EXPECT_EQ(at[1], QPoint(1200 - 320 - 20, 800 - 120 - 20));
    EXPECT_EQ(at[0], QPoint(1200 - 320 - 20, 800 - 2 * (120 + 20)));
    two.ClosePanel("b");
    ASSERT_EQ(two.PanelIDs(), QStringList{"a"});
    EXPECT_EQ(two.PanelPositions(client, panel)[0], QPoint(860, 660)) << "moved down to the corner";
}

TEST_F(NoticesManagerTest, ACacheCutInTheMiddleGivesFewerNoticesAndNoCrash)
{
    TCustomNotices saved;
    for (int i = 0; i < 6; ++i) {
        TNoticePtr notice = std::make_shared<TCustomNotice>();
        notice->ParseFromJSON(TJsonReply::Parse(Notice(QString::number(i), "Title " + QString::number(i), "3")));
        saved.Add(notice);
    }
    ASSERT_TRUE(SaveNoticeCache(saved, cache));
    QFile file(cache);
    // ReadWrite keeps the content; WriteOnly alone would empty the file before it could be cut.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 half = file.size() / 2;
    ASSERT_TRUE(file.resize(half));
    file.close();
    // The cut leaves XML without its end. The notices complete before that point must be kept, so
    // the count lies between 1 and 5.
    manager.LoadCache();
    EXPECT_GT(manager.Notices().Count(), 0);
    EXPECT_LT(manager.Notices().Count(), 6);
    // A cache that is not there at all gives an empty list, the same as a first start.
    QFile::remove(cache);
    TNoticesManager empty(cache);
    empty.Start();
    empty.LoadCache();
    EXPECT_EQ(empty.Notices().Count(), 0);
}

namespace {

// Points the program at a service process of its own. The base address and token provider are
// global, so the destructor puts back the address, clears the provider and builds the URLs anew,
// or later tests would go on using a stopped service. The manager is not started here, because a
// test may first have to prepare the cache or stop the service.
class NoticesManagerServiceTest : public ::testing::Test {
protected:
    NoticesManagerServiceTest() : savedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
        SetUserTokenProvider([] { return QStringLiteral("alice-token"); });
        manager.SetOnChanged([this] { ++changes; });
    }
    ~NoticesManagerServiceTest() override
    {
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(savedBase);
        TURLHelper::BuildURLs();
    }

    TServiceProcess service;
    QString savedBase;
    Rtl::TManualClockScope clock;
    QString cache = TestSupport::NewTempFolder() + QStringLiteral("/notice/notices.xml");
    TNoticesManager manager{cache};
    int changes = 0;
};

} // namespace

TEST_F(NoticesManagerServiceTest, FetchesAfterFiveSecondsThenEveryHalfHourAndDropsAllAtLogout)
{
    ASSERT_TRUE(service.IsRunning());
    manager.Start();
    // Two kinds of time are at work: Advance moves only the scheduler's clock, while replies need
    // real time. One millisecond before the fetch is due, the short real wait gives a reply sent
    // too early the chance to show up.
    clock.Advance(TNoticesManager::FirstFetchMs - 1);
    QTest::qWait(300);
    EXPECT_EQ(manager.Notices().Count(), 0) << "not before 5 s";
    clock.Advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Notices().Count() == 1; }, KReplyWaitMs));
    EXPECT_EQ(manager.Notices()[0]->Title(), "Welcome to Plotvane");
    EXPECT_EQ(manager.PanelIDs(), QStringList{manager.Notices()[0]->ID()}) << "the welcome pops up";
    EXPECT_EQ(manager.NotReadedCount(), 1);
    EXPECT_TRUE(QFile::exists(cache));
    const int afterFirst = changes;

    // The next fetch brings nothing new: nobody is told.
    clock.Advance(TNoticesManager::FetchIntervalMs);
    // An unchanged count cannot be waited for, so a fixed second is given for the reply to arrive
    // and be handled.
    QTest::qWait(1000);
    EXPECT_EQ(changes, afterFirst);

    // Closing the panel reports the notice read to the service.
    manager.ClosePanel(manager.Notices()[0]->ID());
    // The unread count is polled, not read at once, as the report to the service takes real time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.NotReadedCount() == 0; }, KReplyWaitMs));
    EXPECT_TRUE(manager.PanelIDs().isEmpty());

    manager.Stop();
    EXPECT_EQ(manager.Notices().Count(), 0);
    EXPECT_EQ(manager.NotReadedCount(), 0);
    // A whole interval passes after Stop, so a fetch still scheduled would fall due here and bring
    // the notice back.
    clock.Advance(TNoticesManager::FetchIntervalMs);
    QTest::qWait(300);
    EXPECT_EQ(manager.Notices().Count(), 0) << "no fetch after logout";
}

TEST_F(NoticesManagerServiceTest, AnOfflineStartReadsTheCache)
{
    TCustomNotices saved;
    TNoticePtr notice = std::make_shared<TCustomNotice>();
    notice->ParseFromJSON(TJsonReply::Parse(Notice("cached", "From last time", "3")));
    saved.Add(notice);
    ASSERT_TRUE(SaveNoticeCache(saved, cache));
    // The cache is written and the service stopped before the manager starts, so the first fetch
    // finds nobody at the address. Nothing here calls LoadCache: the manager has to turn to the
    // cache by itself.
    service.Stop();
    manager.Start();
    clock.Advance(TNoticesManager::FirstFetchMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.Notices().Count() == 1; }, KReplyWaitMs));
    EXPECT_EQ(manager.Notices()[0]->Title(), "From last time");
}
