#pragma once
// The backups dialog: with a project's backup manager it lists that
// project's backups; with a manager of all backups it lists every project's,
// with a switcher between projects. Choosing a backup shows its page
// thumbnails; OK restores a personal project (after the user typed "ok") or
// exports the backup as a project file.
#include "ui/controls/UDialogForm.h"

#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TBackupEntry;
class TBackupManager;

class TFrmProjectHistory : public TFrm_Dialog {
public:
    static constexpr const char* DateFormat = "MM/dd/yyyy hh:mm:ss";

    explicit TFrmProjectHistory(QWidget* parent = nullptr);
    ~TFrmProjectHistory() override;

    TBackupManager* HistoryManager() const { return FHistoryManager; }
    // Binds the dialog; a manager of all backups starts listing at once.
    void SetHistoryManager(TBackupManager* manager);
    // The backup chosen in the list; null while none is.
    TBackupEntry* CurrentHistoryEntry() const { return FCurrentProjectHistoryEntry; }

    // Fills the lists from the manager's finished listing.
    void Fill();
    // The group of backups the record list shows.
    void ChooseProject(int index);
    void ChooseRecord(int row);
    // OK: restore or export the chosen backup.
    void Confirm();

    QComboBox* Cmb_SwitchProject = nullptr;
    QWidget* Layout4 = nullptr;
    QWidget* Lay_Content = nullptr;
    QWidget* Rct_None = nullptr;
    QLabel* Lab_Alert = nullptr;
    QLabel* Txt_Name = nullptr;
    QLabel* Txt_Info = nullptr;
    QListWidget* Lst_Records = nullptr;
    QListWidget* Lst_Thumbs = nullptr;
    QLabel* Lab_BackupProperites = nullptr;
    QPushButton* Btn_Ok = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Help = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void SetTexts();
    void BuildRecordList(const QList<TBackupEntry*>& group);
    static QString GroupName(const TBackupEntry& entry);
    bool ConfirmRestore(const TBackupEntry& entry) const;
    // Asks for the project file to write the backup to; false when cancelled.
    static bool ChooseExportFile(TBackupEntry& entry);

    TBackupManager* FHistoryManager = nullptr;
    TBackupEntry* FCurrentProjectHistoryEntry = nullptr;
    QList<TBackupEntry*> FShownGroup;
    bool FIsShow = false;
    bool FIsLoading = false;
};
