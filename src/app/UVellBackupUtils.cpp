/*
 * Runs the backup dialogs through a caller-supplied runner and acts on their results.
 * CheckBackupDiskSizeAndClean measures the folder on a pool thread and queues the result back to
 * PromptForSize, which may go on to ShowCleanBackup. ShowProjectBackups stands apart and restores
 * the entry chosen in its dialog.
 */
#include "app/UVellBackupUtils.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UBackupCleaner.h"
#include "model/document/UBackupManager.h"
#include "model/document/UProjectManager.h"
#include "platform/rtl/TScheduler.h"
#include "app/FormCheckAlert.h"
#include "app/FormProjectBackup.h"
#include "app/UCleanBackup.h"

#include <QPointer>
#include <QThreadPool>

#include <memory>

void TBackupUtils::ShowProjectBackups(QWidget* parent, TProjectManager* manager, const TRestoreProc& restored,
                                      const TDialogRunner& run)
{
    // Null without a project, or when its backup manager is of another type; both cases use a
    // temporary manager instead.
    auto* ownBackups = manager ? dynamic_cast<TBackupManager*>(manager->BackupManager()) : nullptr;
    // Declared before the dialog, so the temporary manager outlives the dialog that points to it.
    std::unique_ptr<TBackupManager> allBackups;
    TBackupManager* backups = ownBackups;
    if (!backups) {
        allBackups = std::make_unique<TBackupManager>(nullptr);
        backups = allBackups.get();
    }
    auto dialog = std::make_unique<TFrmProjectHistory>(parent);
    dialog->SetHistoryManager(backups);
    if (run(*dialog) != mrOk || !dialog->CurrentHistoryEntry())
        return;
    // The clone is taken while the dialog still exists, because the dialog is destroyed before the
    // restore starts.
    const std::unique_ptr<TBackupEntry> entry = dialog->CurrentHistoryEntry()->Clone();
    dialog.reset();
    if (!entry)
        return;
    // The manager is dereferenced only when ownBackups is set, which implies that it is not null.
    // A team project takes the global way even though it has its own backups.
    if (!ownBackups || manager->IsTeamProject())
        backups->RestoreProjectByGlobal(entry.get(), restored);
    else
        ownBackups->RestoreProject(entry.get());
}

void TBackupUtils::ShowCleanBackup(QWidget* parent, TProjectManager* manager, const TDialogRunner& run)
{
    TFrmCleanBackup dialog(parent);
    dialog.SetProjectManager(manager);
    run(dialog);
}

void TBackupUtils::PromptForSize(QWidget* parent, qint64 bytes, const TDialogRunner& run)
{
    if (!TBackupCleaner::IsOverLimit(bytes, AppOption()->Project()->CleanBackupDirSize))
        return;
    int answer = mrNo;
    {
        // The inner scope closes the alert before the clean-up dialog opens.
        TFrmCheckAlert alert(parent);
        answer = run(alert);
    }
    if (answer == mrYes)
        ShowCleanBackup(parent, nullptr, run);
}

void TBackupUtils::CheckBackupDiskSizeAndClean(QWidget* parent, const TDialogRunner& run)
{
    if (!TBackupCleaner::ShouldCheckSize())
        return;
    // The window may be closed while the folder is measured; the guarded pointer is then null and
    // the queued prompt is dropped.
    QPointer<QWidget> window(parent);
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    QThreadPool::globalInstance()->start([&scheduler, window, run] {
        const qint64 bytes = TBackupManager::GetBackupDiskSize();
        scheduler.Queue([window, run, bytes] {
            if (window)
                PromptForSize(window, bytes, run);
        });
    });
}
