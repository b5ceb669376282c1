#pragma once
// Asks where the stand-alone player package goes, what it holds (the whole
// project or the pages selected in the page tree) and how the player shows
// it. The choices are remembered for the next export.
#include "ui/controls/UDialogForm.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct TExportAppOptions {
    QString FilePath;
    bool IsAfterOpenFloder = false;
    bool IsShowControllerPanel = false;
    bool IsShowPreviewTools = false;
    bool IsOnlyExportSelected = false;
};

class TFrmExportApp : public TFrm_Dialog {
public:
    explicit TFrmExportApp(QWidget* parent = nullptr);

    // The project's name decides the package's name, which may already exist.
    QString PackageName;
    // Asks whether an existing package may be replaced (a Yes/No box by default).
    std::function<bool(const QString& text)> ConfirmReplace;
    // Asks whether only the selected pages may go out; true goes on. The
    // default box offers not to ask again.
    std::function<bool()> ConfirmSelectionOnly;

    // The choices, remembered in the options as they are read.
    TExportAppOptions GetExportAppOptions() const;
    QLineEdit* FolderEdit() const { return Edt_Folder; }
    QCheckBox* OpenFolderBox() const { return Chk_OpenFolder; }
    QCheckBox* ControllerPanelBox() const { return Chk_ShowControllerPanel; }
    QCheckBox* PreviewToolsBox() const { return Chk_ShowPreviewTools; }
    QRadioButton* WholeProjectButton() const { return Rb_ScopeAll; }
    QRadioButton* SelectionButton() const { return Rb_ScopeSelected; }

protected:
    void done(int result) override;

private:
    void UpdateOK();
    void LoadOptions();

    QLineEdit* Edt_Folder = nullptr;
    QPushButton* Btn_Browse = nullptr;
    QCheckBox* Chk_OpenFolder = nullptr;
    QCheckBox* Chk_ShowControllerPanel = nullptr;
    QCheckBox* Chk_ShowPreviewTools = nullptr;
    QRadioButton* Rb_ScopeAll = nullptr;
    QRadioButton* Rb_ScopeSelected = nullptr;
};
