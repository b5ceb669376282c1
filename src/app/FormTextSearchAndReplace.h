#pragma once
// The replace dialog: a text replaced by another in the texts of text
// components, on the current page (with the masters it places) or in every
// page and master of the project. Replacements bypass the undo history,
// which the dialog says before anything is replaced.
#include "ui/controls/UDialogForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TProjectManager;
class TVellPageWorker;

class TFrm_TextSearchAndReplace : public TFrm_Dialog {
public:
    explicit TFrm_TextSearchAndReplace(QWidget* parent = nullptr);

    void SetPageWorker(TVellPageWorker* worker);
    // Also names the project-wide scope by the project's kind.
    void SetProjectManager(TProjectManager* manager);
    void Replace();

    QLabel* Txt_Find = nullptr;
    QLineEdit* Edt_Find = nullptr;
    QLabel* Txt_Replace = nullptr;
    QLineEdit* Edt_Replace = nullptr;
    QRadioButton* RadioButton_CurrentPage = nullptr;
    QRadioButton* RadioButton_AllProject = nullptr;
    QLabel* Txt_ReplacePrompt = nullptr;
    QLabel* Txt_ReplactAlert = nullptr;
    QPushButton* Btn_Replace = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateReplaceButton();

    TVellPageWorker* FPageWorker = nullptr;
    TProjectManager* FProjectManager = nullptr;
};
