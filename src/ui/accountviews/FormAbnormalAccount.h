/*
 * Joins the dialog window and the presenter's view interface in one class, so the presenter can
 * set the text without knowing of widgets.
 */
#pragma once
// "Abnormal account": the service's reason under the heading "Sorry".
#include "ui/controls/UDialogForm.h"
#include "ui/accountviews/UAbnormalAccountPresenter.h"

class QLabel;

class TFormAbnormalAccount1 : public TFrm_Dialog, public IAbnormalAccountView {
public:
    explicit TFormAbnormalAccount1(QWidget* parent = nullptr);
    void SetPresenter(OldMvp::IMVPPresenter* presenter) override { FPresenter = presenter; }
    void SetAlertText(const QString& alertText) override;
    QLabel* Body() const { return FBody; }

private:
    // Held but not owned; the form never deletes it.
    OldMvp::IMVPPresenter* FPresenter = nullptr;
    QLabel* FBody = nullptr;
};
