#pragma once
// Opening the backup dialogs, and the size check of the backup folder that
// the main window runs once after it shows.
#include <QDialog>
#include <QString>

#include <functional>

class QWidget;
class TProjectManager;

class TBackupUtils {
public:
    // Runs a modal dialog and returns its result (tests answer instead).
    using TDialogRunner = std::function<int(QDialog&)>;
    using TRestoreProc = std::function<void(const QString& projectPath)>;

    // The backups of the project (or of every project without one); the
    // chosen backup is restored into the open project, or written out as a
    // project file whose path goes to restored.
    static void ShowProjectBackups(QWidget* parent, TProjectManager* manager, const TRestoreProc& restored,
                                   const TDialogRunner& run);
    static void ShowCleanBackup(QWidget* parent, TProjectManager* manager, const TDialogRunner& run);
    // Measures the backup folder on a worker thread when the check is on;
    // at the limit the prompt shows on the main thread, and Yes opens the
    // clean-up of all projects. Measuring deletes nothing.
    static void CheckBackupDiskSizeAndClean(QWidget* parent, const TDialogRunner& run);
    // The prompt and the clean-up for a measured size (the main-thread half).
    static void PromptForSize(QWidget* parent, qint64 bytes, const TDialogRunner& run);
};
