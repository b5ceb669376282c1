#pragma once
// Asks for the title of a new page that the component being edited will
// link to, and whether the page copies the current one and opens at once.
#include "ui/controls/UDialogForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFrm_CreateNewPageWithLink : public TFrm_Dialog {
public:
    explicit TFrm_CreateNewPageWithLink(QWidget* parent = nullptr);

    // A hidden clone box is unchecked.
    void SetShowClone(bool isShowClone);
    bool GetIsClone() const;
    // The title without blanks and control characters at either end.
    QString GetPageTitle() const;
    bool GetIsAfterOpenPage() const;

    QLabel* Lab_info = nullptr;
    QLabel* lab_Pagetitle = nullptr;
    QLineEdit* Edt_PageTitle = nullptr;
    QCheckBox* Chk_Clone = nullptr;
    QCheckBox* Chk_CreateNewPageAfterSkip = nullptr;

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();
};
