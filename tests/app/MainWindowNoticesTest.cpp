// The logged-in user's notices through the real window against the real
// service: 5 s after login the welcome notice pops up in the bottom-right
// corner and the avatar counts it; closing the panel reports it read and the
// count goes; logging out drops everything.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"
#include "THeldProxy.h"

#include "app/UMainNotices.h"
#include "app/UUserAvatarButton.h"
#include "base/notices/UNoticesManager.h"
#include "base/web/HttpHooks.h"
#include "base/web/TNetworkServiceGroup.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UNoticeCache.h"
#include "base/web/UURLHelper.h"
#include "platform/rtl/TScheduler.h"
#include "service/TServiceProcess.h"
#include "ui/accountviews/FormUserInfo.h"
#include "ui/accountviews/FrameNotices.h"
#include "ui/controls/QxTabButtons.h"
#include "ui/controls/TQxTabButton.h"
#include "ui/helpviews/FrameMinorVersionUpdate.h"
#include "ui/helpviews/FrameNotice.h"
#include "platform/rtl/TRecordingUrlOpener.h"

#include "NoticeStore.h"
#include "SqliteDatabase.h"
#include "UserKey.h"

#include <httplib.h>
#include <QBuffer>
#include <QImage>
#include <thread>

#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int KNoticeWaitMs = 120000;

class MainWindowNoticesTest : public TRealWindowTest {
protected:
    MainWindowNoticesTest() : TRealWindowTest(QSize(1200, 800)), savedBase(ServiceBaseURL())
    {
        SetServiceBaseURL(service.Address());
        TURLHelper::BuildURLs();
        SetUserTokenProvider([] { return QStringLiteral("new-user-token"); });
    }
    ~MainWindowNoticesTest() override
    {
        StopPictures();
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(savedBase);
        TURLHelper::BuildURLs();
    }

    TMainNotices& Notices() const { return *window->findChild<TMainNotices*>(); }
    QLabel* Badge() const { return TMainWindowProbe::UserAvatar(*window)->NoticeBadge(); }

    // A notice with an orange picture (served apart, as a picture host
    // would) and a link, newer than the welcome notice; its id.
    QString AddPictureNotice(QSize pictureSize = QSize(64, 64))
    {
        QImage orange(pictureSize, QImage::Format_ARGB32);
        orange.fill(QColor(255, 140, 0));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        orange.save(&png, "PNG");
        const std::string bytes = png.data().toStdString();
        pictures.Get("/sunset.png", [bytes](const httplib::Request&, httplib::Response& reply) { reply.set_content(bytes, "image/png"); });
        const int port = pictures.bind_to_any_port("127.0.0.1");
        picturesThread = std::thread([this] { pictures.listen_after_bind(); });
        const QString picture = QStringLiteral("http://127.0.0.1:%1/sunset.png").arg(port);
        PlvService::TSqliteDatabase db(service.DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TNoticeRecord notice;
        notice.Title = QStringLiteral("Sunset templates");
        notice.Content = QStringLiteral("New templates for travel sites.");
        notice.Image = picture;
        notice.Thumb = picture;
        notice.URL = QStringLiteral("https://example.org/news/sunset");
        notice.Level = 1;
        notice.AddTime = QStringLiteral("2030-01-01T00:00:00Z");
        return PlvService::TNoticeStore(db).Add(notice);
    }
    // A plain notice of the given level, newer than the welcome notice.
    QString AddNotice(int level)
    {
        PlvService::TSqliteDatabase db(service.DataFolder() + QStringLiteral("/service.sqlite"));
        PlvService::TNoticeRecord notice;
        notice.Title = QStringLiteral("Team projects are here");
        notice.Content = QStringLiteral("Invite your team and work on one project together.");
        notice.URL = QStringLiteral("https://example.org/news/teams");
        notice.Level = level;
        notice.AddTime = QStringLiteral("2030-01-01T00:00:00Z");
        PlvService::TNoticeStore store(db);
        // The welcome notice, read: the more important one would pop up first.
        const QString user = PlvService::TUserKey::OfToken(QStringLiteral("new-user-token"));
        for (const PlvService::TNoticeRecord& each : store.ListFor(user))
            store.MarkRead(user, each.ID);
        return store.Add(notice);
    }
    // The user signs in and the first fetch brings `count` notices.
    void SignInAndFetch(int count)
    {
        Notices().LoginStateChanged(true);
        clock.Advance(TNoticesManager::FirstFetchMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().Notices().Count() == count; }, KNoticeWaitMs));
    }
    // The user's information shown, as the avatar's menu shows it; its Notices tab.
    static TFrame_Notices* ShowUserInfo(TFormUserInfo1& info)
    {
        info.show();
        QApplication::processEvents();
        return info.Frame_Notices;
    }
    void StopPictures()
    {
        if (picturesThread.joinable()) {
            pictures.stop();
            picturesThread.join();
        }
    }

    TServiceProcess service;
    QString savedBase;
    Rtl::TManualClockScope clock;
    httplib::Server pictures;
    std::thread picturesThread;
};

} // namespace

TEST_F(MainWindowNoticesTest, TheWelcomeNoticePopsUpIsCountedAndReportedReadWhenClosed)
{
    ASSERT_TRUE(service.IsRunning());
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(1));
    const QString id = Notices().Manager().Notices()[0]->ID();
    TFrame_Notice* panel = Notices().Panel(id);
    ASSERT_TRUE(panel);
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Lab_Title->text(), "Welcome to Plotvane");
    EXPECT_EQ(panel->geometry().bottomRight(), QPoint(1200 - 20 - 1, 800 - 20 - 1)) << "bottom-right corner";
    ASSERT_TRUE(Badge());
    EXPECT_TRUE(Badge()->isVisible());
    EXPECT_EQ(Badge()->text(), "1");
    // On the window's own picture the panel shows its title where it stands.
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("notice_panel"));
    EXPECT_EQ(shot.pixelColor(panel->geometry().topLeft() + QPoint(2, panel->height() - 3)), QColor(0xFA, 0xFA, 0xFA));

    QTest::mouseClick(panel->Btn_Close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().NotReadedCount() == 0; }, KNoticeWaitMs));
    QApplication::processEvents();
    EXPECT_FALSE(Badge()->isVisible());
    EXPECT_EQ(Notices().Panel(id), nullptr);

    Notices().LoginStateChanged(false);
    EXPECT_EQ(Notices().Manager().Notices().Count(), 0);
}

// The update's corner bar and a notice share the corner: the notice stands
// above the bar while it shows, and goes back down once it is gone.
TEST_F(MainWindowNoticesTest, ANoticeStandsAboveTheUpdatesCornerBar)
{
    ASSERT_TRUE(service.IsRunning());
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(1));
    TFrame_Notice* panel = Notices().Panel(Notices().Manager().Notices()[0]->ID());
    ASSERT_TRUE(panel);
    const QRect corner = panel->geometry();

    // The bar slides up on the window's clock (held still here): the notice
    // makes room for where it comes to rest.
    auto* bar = new TFrame_MinorVersionUpdate(window.get());
    bar->AniShow();
    QApplication::processEvents();
    const auto resting = [bar] { return QRect(bar->RestingPlace(), bar->size()); };
    EXPECT_FALSE(panel->geometry().intersects(resting()))
        << "panel " << panel->geometry().bottom() << ", bar from " << resting().top();
    EXPECT_EQ(panel->geometry().right(), corner.right());
    bar->move(bar->RestingPlace());
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("notice_above_update_bar"));

    // The notes make the bar taller: the notice moves up with it.
    QTest::mouseClick(bar->Lab_ViewNotes, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GT(bar->height(), 90);
    EXPECT_FALSE(panel->geometry().intersects(resting()));

    bar->Close();
    QApplication::processEvents();
    EXPECT_EQ(panel->geometry(), corner);
}

// The user information opened with an unread notice lands on the "Notices"
// tab once, with the red counter on the tab; showing the notice there reports
// it read and the counter goes. Later news never switches tabs.
TEST_F(MainWindowNoticesTest, TheUserInformationOpensOnTheNoticesTabOnceAndReadsTheNotice)
{
    ASSERT_TRUE(service.IsRunning());
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(1));
    ASSERT_EQ(Notices().Manager().NotReadedCount(), 1);

    TFormUserInfo1 info(window.get());
    ASSERT_NE(ShowUserInfo(info), nullptr);
    EXPECT_EQ(info.Tab_Bar->SelectedIndex(), 1) << "unread notices bring their tab forward";
    EXPECT_TRUE(info.Frame_Notices->isVisible());
    EXPECT_FALSE(info.Lay_BaseInfo->isVisible());
    ASSERT_EQ(info.Frame_Notices->Lst_Notices->count(), 1);
    EXPECT_EQ(info.Frame_Notices->Txt_Title->text(), "Welcome to Plotvane");
    EXPECT_EQ(info.Frame_Notices->Txt_Title->textFormat(), Qt::PlainText);
    // The counter as the user sees it: red, on the tab's right end.
    const QImage shot = info.grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("user_info_notices_tab"));
    ASSERT_TRUE(info.Rect_NotReadCount->isVisible());
    EXPECT_EQ(info.Rect_NotReadCount->text(), "1");
    const QRect counter(info.Rect_NotReadCount->mapTo(&info, QPoint(0, 0)), info.Rect_NotReadCount->size());
    EXPECT_GT(TestSupport::MatchingCount(shot, counter, [](QRgb c) { return qRed(c) > 220 && qGreen(c) < 110 && qBlue(c) < 110; }),
              counter.width() * counter.height() / 3);

    // Shown means read: the service takes the report, the counters drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().NotReadedCount() == 0; }, KNoticeWaitMs));
    QApplication::processEvents();
    EXPECT_FALSE(info.Rect_NotReadCount->isVisible());
    EXPECT_FALSE(Badge()->isVisible());
    EXPECT_TRUE(info.Frame_Notices->Lst_Notices->item(0)->icon().isNull()) << "no unread mark";

    // Back on the profile, further news leaves the tab alone.
    const QList<TQxTabButton*> tabs = info.Tab_Bar->findChildren<TQxTabButton*>();
    ASSERT_EQ(tabs.size(), 2);
    QTest::mouseClick(tabs[0], Qt::LeftButton);
    EXPECT_TRUE(info.Lay_BaseInfo->isVisible());
    EXPECT_TRUE(Notices().Manager().PanelIDs().isEmpty()) << "the notice read in the tab took its pop-up with it";
    int told = 0;
    const int listener = Notices().Manager().RegisterNotification([&] { ++told; });
    AddPictureNotice();
    clock.Advance(TNoticesManager::FetchIntervalMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().Notices().Count() == 2; }, KNoticeWaitMs));
    QApplication::processEvents();
    Notices().Manager().UnregisterNotification(listener);
    EXPECT_GE(told, 1) << "the view was told";
    EXPECT_EQ(info.Tab_Bar->SelectedIndex(), 0);
    EXPECT_TRUE(info.Lay_BaseInfo->isVisible());
}

// A notice with a picture pops up with it; a click on its title opens its
// link as "Learn more..." does and closes the panel.
TEST_F(MainWindowNoticesTest, APictureNoticeShowsItsPictureAndItsTitleOpensTheLink)
{
    ASSERT_TRUE(service.IsRunning());
    const QString id = AddPictureNotice();
    TestSupport::TRecordingUrlOpener opener;
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(2));
    TFrame_Notice* panel = Notices().Panel(id);
    ASSERT_TRUE(panel) << "the newest important notice pops up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->Img_Thumb->pixmap().isNull(); }, KNoticeWaitMs));
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("notice_panel_picture"));
    const QRect thumb(panel->Img_Thumb->mapTo(window.get(), QPoint(0, 0)), panel->Img_Thumb->size());
    EXPECT_GT(TestSupport::MatchingCount(shot, thumb, [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 110 && qGreen(c) < 170 && qBlue(c) < 40; }),
              thumb.width() * thumb.height() / 2)
        << "the picture shows in the pop-up";

    QTest::mouseClick(panel->Lab_Title, Qt::LeftButton);
    ASSERT_EQ(opener.Opened.size(), 1);
    EXPECT_EQ(opener.Opened[0].toString(), QStringLiteral("https://example.org/news/sunset"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Panel(id) == nullptr; }, KNoticeWaitMs)) << "the panel closes";
    Notices().LoginStateChanged(false);
    StopPictures();
}

// A notice the user may silence offers its box and its link whole, at the
// size the panel has on the window.
TEST_F(MainWindowNoticesTest, ASilenceableNoticeShowsItsBoxAndLinkWhole)
{
    ASSERT_TRUE(service.IsRunning());
    const QString id = AddNotice(2);
    Notices().LoginStateChanged(true);
    clock.Advance(TNoticesManager::FirstFetchMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Panel(id) != nullptr; }, KNoticeWaitMs));
    TFrame_Notice* panel = Notices().Panel(id);
    QApplication::processEvents();
    ASSERT_TRUE(panel->Chk_NotPromt->isVisible());
    ASSERT_TRUE(panel->Lab_Detail->isVisible());
    EXPECT_GE(panel->Chk_NotPromt->width(), panel->Chk_NotPromt->sizeHint().width()) << "the box's words are cut";
    EXPECT_GE(panel->Lab_Detail->width(), panel->Lab_Detail->sizeHint().width());
    EXPECT_LE(panel->Lab_Detail->geometry().right(), panel->contentsRect().right());
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("notice_panel_silenceable"));
    Notices().LoginStateChanged(false);
}

// Reading a notice in the Notices tab closes its pop-up; the tab's detail
// shows the notice's picture.
TEST_F(MainWindowNoticesTest, ANoticeReadInTheTabClosesItsPopUpAndShowsItsPicture)
{
    ASSERT_TRUE(service.IsRunning());
    const QString id = AddPictureNotice();
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(2));
    ASSERT_TRUE(Notices().Panel(id));

    TFormUserInfo1 info(window.get());
    ASSERT_NE(ShowUserInfo(info), nullptr);
    EXPECT_EQ(info.Frame_Notices->Txt_Title->text(), QStringLiteral("Sunset templates"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Panel(id) == nullptr; }, KNoticeWaitMs)) << "read, so its pop-up closes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.Frame_Notices->Img_Thumb->isVisible(); }, KNoticeWaitMs));
    EXPECT_FALSE(info.Frame_Notices->Img_Thumb->pixmap().isNull());
    Notices().LoginStateChanged(false);
    StopPictures();
}

// A picture wider than the tab's detail shrinks to its width, keeping its
// shape: nothing scrolls sideways and "Learn more..." shows whole.
TEST_F(MainWindowNoticesTest, AWidePictureFitsTheNoticesTabAndLeavesLearnMoreWhole)
{
    ASSERT_TRUE(service.IsRunning());
    AddPictureNotice(QSize(400, 100));
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(2));

    TFormUserInfo1 info(window.get());
    ASSERT_NE(ShowUserInfo(info), nullptr);
    TFrame_Notices& tab = *info.Frame_Notices;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.Img_Thumb->isVisible() && !tab.Img_Thumb->pixmap().isNull(); }, KNoticeWaitMs));
    QApplication::processEvents();
    auto* scroll = tab.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QWidget* viewport = scroll->viewport();
    const QMargins margins = tab.Lay_Detail->layout()->contentsMargins();
    ASSERT_LT(viewport->width() - margins.left() - margins.right(), 400) << "the tab has room for the picture: this shows nothing";
    const QImage shot = info.grab().toImage();
    TestSupport::SaveImageForReview(shot, QStringLiteral("user_info_notices_wide_picture"));
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());

    const QSize shown = tab.Img_Thumb->pixmap().size();
    EXPECT_LE(shown.width(), viewport->width());
    EXPECT_NEAR(shown.height() * 4, shown.width(), 4) << "the picture keeps its shape";
    const QRect picture(tab.Img_Thumb->mapTo(&info, tab.Img_Thumb->contentsRect().topLeft()), shown);
    const QRect seen(viewport->mapTo(&info, QPoint(0, 0)), viewport->size());
    EXPECT_TRUE(seen.contains(picture));
    EXPECT_GT(TestSupport::MatchingCount(shot, picture, [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 110 && qGreen(c) < 170 && qBlue(c) < 40; }),
              picture.width() * picture.height() * 9 / 10)
        << "the whole picture shows";

    ASSERT_TRUE(tab.Lab_More->isVisible());
    const QRect more(tab.Lab_More->mapTo(&info, QPoint(0, 0)), tab.Lab_More->size());
    EXPECT_GE(tab.Lab_More->width(), tab.Lab_More->sizeHint().width()) << "its words are cut";
    EXPECT_TRUE(seen.contains(more)) << "it lies partly outside the tab";
    EXPECT_GT(TestSupport::MatchingCount(shot, more.intersected(seen), [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) < 150; }), 0)
        << "its red words are drawn";
    Notices().LoginStateChanged(false);
    StopPictures();
}

// A notices fetch on a link gone quiet: the Notices tab says the notices are
// being fetched, and its Cancel stops the fetch; the notices and their cache
// stay as they were, and the next fetch at its time works again.
TEST_F(MainWindowNoticesTest, AFetchThatHangsIsCancelledFromTheNoticesTab)
{
    ASSERT_TRUE(service.IsRunning());
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(1));
    const QByteArray cached = TestSupport::ReadAll(NoticeCacheFile());
    ASSERT_FALSE(cached.isEmpty());
    AddPictureNotice();

    THeldProxy proxy(service.Port(), "/v5/message/all");
    SetServiceBaseURL(proxy.Address());
    TURLHelper::BuildURLs();
    clock.Advance(TNoticesManager::FetchIntervalMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 1; }, KNoticeWaitMs));
    ASSERT_TRUE(Notices().Manager().IsFetching());

    TFormUserInfo1 info(window.get());
    ASSERT_NE(ShowUserInfo(info), nullptr);
    const QList<TQxTabButton*> tabs = info.Tab_Bar->findChildren<TQxTabButton*>();
    ASSERT_EQ(tabs.size(), 2);
    QTest::mouseClick(tabs[1], Qt::LeftButton);
    ASSERT_TRUE(info.Frame_Notices->isVisible());
    EXPECT_TRUE(info.Frame_Notices->Lay_Fetching->isVisible()) << "the tab says the notices are on their way";
    TestSupport::SaveImageForReview(info.grab().toImage(), QStringLiteral("user_info_notices_fetching"));
    QTest::mouseClick(info.Frame_Notices->Btn_CancelFetch, Qt::LeftButton);
    EXPECT_FALSE(info.Frame_Notices->Lay_Fetching->isVisible());
    EXPECT_FALSE(Notices().Manager().IsFetching());
    EXPECT_EQ(Notices().Manager().Notices().Count(), 1);
    EXPECT_EQ(TestSupport::ReadAll(NoticeCacheFile()), cached);
    proxy.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 0; }, KNoticeWaitMs));

    SetServiceBaseURL(service.Address());
    TURLHelper::BuildURLs();
    clock.Advance(TNoticesManager::FetchIntervalMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().Notices().Count() == 2; }, KNoticeWaitMs))
        << "the next fetch brings the new notice";
}

// In the Notices tab the whole notice leads to its link, as its pop-up
// does: its title, its picture and its text each open it.
TEST_F(MainWindowNoticesTest, TheNoticesTabOpensTheLinkFromTheTitlePictureAndText)
{
    ASSERT_TRUE(service.IsRunning());
    const QString id = AddPictureNotice();
    TestSupport::TRecordingUrlOpener opener;
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(2));

    TFormUserInfo1 info(window.get());
    ASSERT_NE(ShowUserInfo(info), nullptr);
    TFrame_Notices& tab = *info.Frame_Notices;
    ASSERT_EQ(tab.Txt_Title->text(), QStringLiteral("Sunset templates"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.Img_Thumb->isVisible(); }, KNoticeWaitMs));
    for (QLabel* part : {tab.Txt_Title, tab.Img_Thumb, tab.Txt_Content}) {
        SCOPED_TRACE(part == tab.Txt_Title ? "title" : part == tab.Img_Thumb ? "picture" : "text");
        const qsizetype before = opener.Opened.size();
        QTest::mouseClick(part, Qt::LeftButton);
        ASSERT_EQ(opener.Opened.size(), before + 1);
        EXPECT_EQ(opener.Opened.last().toString(), QStringLiteral("https://example.org/news/sunset"));
        EXPECT_EQ(part->cursor().shape(), Qt::PointingHandCursor);
    }
    Notices().LoginStateChanged(false);
    StopPictures();
}

// The user closes the notice's pop-up and logs out before the service has
// taken the read report: the report's late answer finds nobody logged in and
// leaves the notices cache as it was, for the next login.
TEST_F(MainWindowNoticesTest, AReadReportAnsweredAfterLogoutKeepsTheNoticesCache)
{
    ASSERT_TRUE(service.IsRunning());
    ASSERT_NO_FATAL_FAILURE(SignInAndFetch(1));
    const QString id = Notices().Manager().Notices()[0]->ID();
    const QByteArray cached = TestSupport::ReadAll(NoticeCacheFile());
    ASSERT_TRUE(cached.contains(id.toUtf8()));

    THeldProxy proxy(service.Port(), "/v5/message/setreaded");
    SetServiceBaseURL(proxy.Address());
    TURLHelper::BuildURLs();
    TFrame_Notice* panel = Notices().Panel(id);
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->Btn_Close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 1; }, KNoticeWaitMs));
    Notices().LoginStateChanged(false);
    EXPECT_EQ(Notices().Manager().Notices().Count(), 0);

    proxy.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.Waiting() == 0 && NetworkServiceGroup().Count() == 0; }, KNoticeWaitMs));
    QApplication::processEvents();
    const QByteArray after = TestSupport::ReadAll(NoticeCacheFile());
    EXPECT_TRUE(after.contains(id.toUtf8())) << "the cache still holds the notice: " << after.constData();
}

namespace {

// Whether the avatar's picture shows on the button as the window draws it:
// its left half (the badge covers the top right) holds more than the
// button's plain background beside it.
bool AvatarPictureShows(QWidget& avatar)
{
    const QImage shot = avatar.grab().toImage();
    int drawn = 0;
    for (int y = 5; y < shot.height() - 5; ++y)
        for (int x = 7; x < shot.width() / 2; ++x)
            drawn += shot.pixelColor(x, y) != shot.pixelColor(1, y);
    return drawn > 20;
}

} // namespace

// An important notice left unread makes the avatar blink: its picture shows
// for 600 ms and is gone for the next 600 ms; once the notice is read the
// picture stays.
TEST_F(MainWindowNoticesTest, AnImportantUnreadNoticeBlinksTheAvatarShownAndHiddenInTurn)
{
    ASSERT_TRUE(service.IsRunning());
    QWidget& avatar = *TMainWindowProbe::UserAvatar(*window);
    ASSERT_TRUE(AvatarPictureShows(avatar));
    const QString id = AddNotice(2);
    Notices().LoginStateChanged(true);
    clock.Advance(TNoticesManager::FirstFetchMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Panel(id) != nullptr; }, KNoticeWaitMs));
    QApplication::processEvents();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(AvatarPictureShows(avatar), step % 2 == 0);
        clock.Advance(599);
        EXPECT_EQ(AvatarPictureShows(avatar), step % 2 == 0) << "a step lasts 600 ms";
        clock.Advance(1);
    }
    clock.Advance(600);
    ASSERT_FALSE(AvatarPictureShows(avatar));

    QTest::mouseClick(Notices().Panel(id)->Btn_Close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().NotReadedCount() == 0; }, KNoticeWaitMs));
    QApplication::processEvents();
    EXPECT_TRUE(AvatarPictureShows(avatar)) << "read: the picture is back at once";
    clock.Advance(1800);
    EXPECT_TRUE(AvatarPictureShows(avatar)) << "and stays";
    Notices().LoginStateChanged(false);
}
