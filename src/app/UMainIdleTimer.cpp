/*
 * Turns the window's activation and deactivation into a pause of the backup timer. Deactivation
 * schedules Elapsed, which stops the timer and sets FSuspended; activation cancels the pending
 * call and restarts the timer only if that flag is set. FPending holds the scheduled call, 0 when
 * there is none.
 */
#include "app/UMainIdleTimer.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectManager.h"
#include "app/UMainDocumentHost.h"

#include <QEvent>
#include <QWidget>

TMainIdleTimer::TMainIdleTimer(QWidget& window, IMainDocumentHost& document)
    : QObject(&window), FWindow(window), FDocument(document)
{
    FWindow.installEventFilter(this);
}

TMainIdleTimer::~TMainIdleTimer()
{
    Rtl::TScheduler::Instance().Cancel(FPending);
}

bool TMainIdleTimer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWindow) {
        if (event->type() == QEvent::WindowActivate)
            FormActivate();
        else if (event->type() == QEvent::WindowDeactivate)
            FormDeactivate();
    }
    return QObject::eventFilter(watched, event);
}

void TMainIdleTimer::FormActivate()
{
    Rtl::TScheduler::Instance().Cancel(std::exchange(FPending, 0));
    TProjectManager* project = FDocument.ProjectManager();
    if (FSuspended && project && project->IsUseBackup() && project->BackupManager())
        project->BackupManager()->SetTimerEnabled(true);
    // Cleared even when no project could be resumed, so an old pause does not carry over to a
    // project opened later.
    FSuspended = false;
}

void TMainIdleTimer::FormDeactivate()
{
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    // Repeated deactivations restart the wait instead of queuing a second call.
    scheduler.Cancel(FPending);
    const int minutes = AppOption()->Project()->AutoBackupInternal;
    // In milliseconds: an interval of 10 minutes gives 11 * 60000 = 660000.
    FPending = scheduler.CallLater((minutes + 1) * 60000, [this] { Elapsed(); }, &FCalls);
}

void TMainIdleTimer::Elapsed()
{
    // This call has run, so its id must not be cancelled later.
    FPending = 0;
    TProjectManager* project = FDocument.ProjectManager();
    if (!project || !project->IsUseBackup() || !project->BackupManager())
        return;
    project->BackupManager()->SetTimerEnabled(false);
    FSuspended = true;
}
