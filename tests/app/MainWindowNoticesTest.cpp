// The logged-in user's notices through the real window against the real
// service: 5 s after login the welcome notice pops up in the bottom-right
// corner and the avatar counts it; closing the panel reports it read and the
// count goes; logging out drops everything.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"

#include "app/UMainNotices.h"
#include "app/UUserAvatarButton.h"
#include "base/notices/UNoticesManager.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "platform/rtl/TScheduler.h"
#include "service/TServiceProcess.h"
#include "ui/helpviews/FrameNotice.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int KNoticeWaitMs = 10000;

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
        SetUserTokenProvider(nullptr);
        SetServiceBaseURL(savedBase);
        TURLHelper::BuildURLs();
    }

    TMainNotices& Notices() const { return *window->findChild<TMainNotices*>(); }
    QLabel* Badge() const { return TMainWindowProbe::UserAvatar(*window)->NoticeBadge(); }

    TServiceProcess service;
    QString savedBase;
    Rtl::TManualClockScope clock;
};

} // namespace

TEST_F(MainWindowNoticesTest, TheWelcomeNoticePopsUpIsCountedAndReportedReadWhenClosed)
{
    ASSERT_TRUE(service.IsRunning());
    Notices().LoginStateChanged(true);
    clock.Advance(TNoticesManager::FirstFetchMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices().Manager().Notices().Count() == 1; }, KNoticeWaitMs));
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
