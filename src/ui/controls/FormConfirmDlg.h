#pragma once
// The message box: one text and a choice of standard buttons.
#include "ui/controls/UDialogForm.h"

class QLabel;

class TFrm_ConfirmDlg : public TFrm_Dialog {
public:
    explicit TFrm_ConfirmDlg(QWidget* parent = nullptr);

    void ConfigDlg(TDialogButtonTypes buttonTypes, const QString& text, const QString& title);

    QLabel* Label1 = nullptr;

protected:
    void LoadLanguageTexts() override;
};
