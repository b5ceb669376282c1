#pragma once
// A message box with a link under the text.
#include "ui/controls/UDialogForm.h"

class QLabel;

class TFrmAlert : public TFrm_Dialog {
public:
    explicit TFrmAlert(QWidget* parent = nullptr);

    // The link row shows only with a link text.
    void ConfigDlg(TDialogButtonTypes buttonTypes, const QString& text, const QString& title, const QString& linkText,
                   const QString& linkURL);
    QString LinkURL() const { return FLinkURL; }
    // Opens the link (web and mail addresses only).
    void LinkClick();

    QLabel* Lab_Content = nullptr;
    QWidget* Layout2 = nullptr;
    QLabel* Text_Link = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    QString FLinkURL;
};
