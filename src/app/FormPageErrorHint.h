#pragma once
// Shown when a page's data cannot be read: where to get help restoring it.
#include "ui/controls/UDialogForm.h"
#include "base/utils/UAlertService.h"

class QLabel;
class TClickLabel;

class TFrmPageErrorHint : public TFrm_Dialog {
public:
    explicit TFrmPageErrorHint(QWidget* parent = nullptr);

    // The same message as a request to the alert service, which the program
    // asks with: a box of its own would be one that nothing headless closes.
    static TAlertLinkRequest LinkRequest();

    QLabel* Label1 = nullptr;
    // The support e-mail address (a chat group in the Chinese interface).
    TClickLabel* Label2 = nullptr;
    // The support page.
    TClickLabel* Label3 = nullptr;

protected:
    void LoadLanguageTexts() override;
};
