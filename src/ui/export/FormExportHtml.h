#pragma once
// The HTML export dialog: the folder the package goes into, which pages,
// whether the folder opens afterwards, and what the player shows. The
// choices are kept in the options when the user confirms.
#include "ui/htmloptions/UVellDescriptor.h"

#include "ui/controls/UDialogForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrm_HtmlOptions;
class TProjectManager;

class TFrm_ExportHtml : public TFrm_Dialog {
public:
    // Asks for a folder: the title and the folder to start in; empty when
    // cancelled. The program's folder dialog unless a test replaces it.
    using TFolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    static TFolderChooser& FolderChooser();

    TFrm_ExportHtml(QWidget* parent, TProjectManager* projectManager, UPlotvaneOptionsTypes::TVellPlatform platform);

    TExportHtmlOptions GetExportHtmlOptions();
    void Btn_OpenFloderClick();
    // OK asks what has to be asked, then keeps the choices.
    void done(int result) override;

    QLineEdit* Edt_ExportFolder = nullptr;
    QPushButton* Btn_OpenFloder = nullptr;
    QRadioButton* RadioButton_Selected = nullptr;
    QRadioButton* RadioButton_AllProject = nullptr;
    QCheckBox* Chk_Zip = nullptr;
    QCheckBox* Chk_OpenFolderAfterExport = nullptr;
    QWidget* Lay_HtmlOptions = nullptr;
    TFrm_HtmlOptions* Frame_HtmlOptions = nullptr;

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;
    // A click on the folder field chooses the folder, as its button does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadFromOptions();
    void UpdateOk();
    bool PackageExists(const QString& folder) const;
    bool ConfirmReplace() const;
    bool ConfirmSelectionOnly() const;
    void SaveChoices() const;

    TProjectManager* FProjectManager;
    // The user already agreed to replace the package in the chosen folder.
    bool FIsAlreadAlert = false;
    QLabel* FLblSettings = nullptr;
    QLabel* FLblFolder = nullptr;
    QLabel* FLblScope = nullptr;
};

// Only the pages selected in the page tree are to be exported: asks once more
// (unless the user said not to) with a box not to ask again; true goes on.
bool ConfirmExportOfSelectionOnly();
