#pragma once
// The dialog that shows the product's WeChat account: its code picture and
// the account's name, offered only in the Chinese user interface.
#include "ui/controls/UDialogForm.h"

#include <QImage>

class QLabel;

class TFrm_VellWechat : public TFrm_Dialog {
public:
    explicit TFrm_VellWechat(QWidget* parent = nullptr);

    // The account's code picture, 258 pixels square, drawn here.
    static QImage AccountPicture();

    QLabel* Image1 = nullptr;
    QLabel* Text1 = nullptr;
    QLabel* Text2 = nullptr;

protected:
    void LoadLanguageTexts() override;
};
