#pragma once
// The options dialog: four pages (editing, system, cloud sync, preview),
// each control showing one application option. A change is stored in the
// options at once, written to the options file, and applied to the open
// canvas, so that there is nothing to confirm: the dialog only closes.
#include "ui/controls/UDialogForm.h"
#include "platform/fmx/TBrush.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TClickLabel;
class TNumberEdit;
class TProjectManager;
class TQxComboColorBox;
class TVellPageWorker;
class TVellPageWorkContainer;

enum class TSettingType { StPage = 0, StPreview = 1, StSystem = 2, StSync = 3 };

class TFrmAppSetting : public TFrm_Dialog {
public:
    explicit TFrmAppSetting(QWidget* parent = nullptr);
    ~TFrmAppSetting() override;

    // The canvas being edited; null without an open page.
    void SetPageWorker(TVellPageWorker* worker) { FPageWorker = worker; }
    void SetProjectManager(TProjectManager* manager);
    void SetPageWorkerContainer(TVellPageWorkContainer* container) { FPageWorkerContainer = container; }
    // Told when the link-mark option changes while no canvas is open.
    std::function<void(bool visible)> OnComLinkFlagVisibleChanged;
    // Opens the clean-up of backups (for the open project, if any).
    std::function<void()> OnCleanBackup;
    // Asks before restoring every default; the main window installs the
    // program's question, tests answer it.
    std::function<bool()> ConfirmRestoreDefault;

    void SwitchAppSetting(TSettingType type);
    // Loads every control from the options without writing anything back.
    void LoadFromOptions();
    // Every option back to its default, then the controls follow.
    void RestoreDefaults();

    // ---- The controls, for the main window's tests.
    QListWidget* Lst_Pages = nullptr;
    QCheckBox* Chk_Page_SnapAlign = nullptr;
    TQxComboColorBox* Ccb_Page_SnapLineColor = nullptr;
    QCheckBox* Chk_Page_SnapToGrid = nullptr;
    QCheckBox* Chk_Page_ShowGrid = nullptr;
    TQxComboColorBox* Ccb_Page_GridLineColor = nullptr;
    QComboBox* Cmb_Page_GridSize = nullptr;
    QRadioButton* Rb_Page_Transparent = nullptr;
    QRadioButton* Rb_Page_Translucent = nullptr;
    QRadioButton* Rb_Page_Opacity = nullptr;
    QCheckBox* Chk_Page_SelectComIntersect = nullptr;
    QCheckBox* Chk_UseSinglLetterShortcut = nullptr;
    QWidget* Lay_LetterShortcut = nullptr;
    QCheckBox* Chk_Paste = nullptr;
    TQxComboColorBox* GuideLineColorBox1 = nullptr;
    QGroupBox* Lay_ShellFrame2 = nullptr;
    QCheckBox* Chk_WorkShellFrameDefault = nullptr;
    TQxComboColorBox* Cmb_WorkShellFrameFillColor = nullptr;
    TQxComboColorBox* Cmb_WorkShellFrameStrokeColor = nullptr;
    QCheckBox* Chk_System_AutoUpdate = nullptr;
    QCheckBox* Chk_ShowLinks = nullptr;
    QCheckBox* Chk_ShowPageThumb = nullptr;
    QCheckBox* chk_System_AutoBackup = nullptr;
    TNumberEdit* NumberEdit_BackupInternal = nullptr;
    QCheckBox* Chk_SystemBackupAlertClean = nullptr;
    QComboBox* Cmb_SystemBackupDirectorySize = nullptr;
    QPushButton* Btn_SystemBackupClean = nullptr;
    QCheckBox* Chk_Prompty_with_Open = nullptr;
    QCheckBox* Chk_Prompt_with_Close = nullptr;
    QCheckBox* Chk_PreviewIsFullScreen = nullptr;
    QPushButton* Btn_Close = nullptr;
    TClickLabel* Lab_RestoreDefault = nullptr;

private:
    QWidget* BuildEditPage();
    QWidget* BuildSystemPage();
    QWidget* BuildSyncPage();
    QWidget* BuildPreviewPage();
    void BuildLayout();
    void ConnectControls();
    void ConnectEditControls();
    void ConnectSystemControls();
    void SetTexts();
    void UpdateShellGroup();
    void UpdateEnabledRows();

    // Writes the options file after a change; the options object keeps the
    // value even when the disk refuses it (the failure is logged).
    void Stored();
    void OnGridSizeChosen();
    void OnFreezeChanged();
    void OnBackupIntervalChanged();
    void ShowBackupInterval(int minutes);
    void OnBackupSizeChosen();
    void OnColorChosen(TQxComboColorBox* box);

    TVellPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
    TVellPageWorkContainer* FPageWorkerContainer = nullptr;
    QStackedWidget* FStack = nullptr;
    QWidget* FPages[4] = {};
    // Loading the controls writes nothing back.
    bool FLoading = false;
};
