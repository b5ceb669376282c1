#pragma once
// The clean-up dialog: one row per project with backups, ticked when its
// newest backup is a month old; "Clean" deletes every backup file of the
// ticked projects after the user confirms. A file that cannot be deleted is
// reported and the dialog stays usable.
#include "ui/controls/UDialogForm.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class TBackupEntry;
class TBackupManager;
class TProjectManager;

class TFrmCleanBackup : public TFrm_Dialog {
public:
    explicit TFrmCleanBackup(QWidget* parent = nullptr);
    ~TFrmCleanBackup() override;

    // Only this project's backups are offered when set.
    void SetProjectManager(TProjectManager* manager) { FProjectManager = manager; }
    // The listing of all backups starts when the dialog shows; tests call it
    // themselves.
    void StartLoading();
    TBackupManager* HistoryManager() const { return FHistoryManager.get(); }
    // The time the age of backups is measured to (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void Fill();
    // Asks, then deletes the ticked projects' backups.
    void Clean();

    QCheckBox* Chk_SelectAll = nullptr;
    QListWidget* Lst_Projects = nullptr;
    QLabel* Lab_Alert = nullptr;
    QWidget* Rct_Prompt = nullptr;
    QLabel* Lab_Prompt = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPrompt(const QString& text);
    void HidePrompt();
    // Deletes one row's backups; false when a file stayed.
    bool CleanRow(int row);
    // The backups of the row's project in the current listing.
    QList<TBackupEntry*> RowBackups(int row) const;

    std::unique_ptr<TBackupManager> FHistoryManager;
    TProjectManager* FProjectManager = nullptr;
    bool FStarted = false;
};
