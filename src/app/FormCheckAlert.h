#pragma once
// The prompt shown when the backup folder has grown past the size the user
// set: Yes opens the clean-up, No leaves it; a tick turns the prompt off.
#include "ui/controls/UDialogForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TClickLabel;

class TFrmCheckAlert : public TFrm_Dialog {
public:
    explicit TFrmCheckAlert(QWidget* parent = nullptr);

    QLabel* Lab_Text = nullptr;
    QPushButton* Btn_Yes = nullptr;
    QPushButton* Btn_No = nullptr;
    QCheckBox* Chk_NoAlert = nullptr;
    TClickLabel* Lab_MoreClean = nullptr;
};
