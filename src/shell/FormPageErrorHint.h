#pragma once
// Shown when a page's data cannot be read: where to get help restoring it.
#include "Libs/QxComs/UDialogForm.h"

class QLabel;
class TClickLabel;

class TFrmPageErrorHint : public TFrm_Dialog {
public:
    explicit TFrmPageErrorHint(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    // The support e-mail address (a chat group in the Chinese interface).
    TClickLabel* Label2 = nullptr;
    // The support page.
    TClickLabel* Label3 = nullptr;

protected:
    void LoadLanguageTexts() override;
};
