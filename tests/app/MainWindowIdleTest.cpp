// Automatic backups pause once the main window has been inactive one minute
// longer than the backup interval, and resume when it is activated again.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "platform/rtl/TScheduler.h"
#include "app/UMainIdleTimer.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QEvent>

namespace {

class TRecordingBackups : public TYesBackups {
public:
    explicit TRecordingBackups(QList<bool>& calls) : FCalls(calls) {}
    void SetTimerEnabled(bool enabled) override { FCalls << enabled; }

private:
    QList<bool>& FCalls;
};

class MainWindowIdleTest : public TRealWindowTest {
protected:
    MainWindowIdleTest() : TRealWindowTest(QSize(900, 600))
    {
        window->SetManagerSetup([this](TProjectManager& manager) {
            manager.SetBackupManagerFactory(
                [this](TProjectManager&) { return std::make_unique<TRecordingBackups>(backupTimer); });
        });
        AppOption()->Project()->AutoBackupInternal = 5;
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        backupTimer.clear();
    }
    ~MainWindowIdleTest() override
    {
        // The window's project manager still reports to the recorded calls
        // while it closes: it goes before they do.
        window.reset();
        AppOption()->Project()->AutoBackupInternal = savedInterval;
    }

    void Send(QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    int savedInterval = AppOption()->Project()->AutoBackupInternal;
    Rtl::TManualClockScope clock;
    QList<bool> backupTimer;
};

TEST_F(MainWindowIdleTest, SixInactiveMinutesSuspendBackupsAndActivationResumesThem)
{
    Send(QEvent::WindowDeactivate);
    clock.Advance(6 * 60000 - 1);
    EXPECT_TRUE(backupTimer.isEmpty()) << "not yet";
    clock.Advance(1);
    EXPECT_EQ(backupTimer, QList<bool>{false});
    EXPECT_TRUE(TMainWindowProbe::IdleTimer(*window)->IsSuspended());
    Send(QEvent::WindowActivate);
    EXPECT_EQ(backupTimer, (QList<bool>{false, true}));
    EXPECT_FALSE(TMainWindowProbe::IdleTimer(*window)->IsSuspended());
}

TEST_F(MainWindowIdleTest, ActivationBeforeTheTimeChangesNothing)
{
    Send(QEvent::WindowDeactivate);
    clock.Advance(5 * 60000);
    Send(QEvent::WindowActivate);
    clock.Advance(10 * 60000);
    EXPECT_TRUE(backupTimer.isEmpty());
}

} // namespace
