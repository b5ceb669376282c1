/*
 * Creates the form for the refusal message and passes the text to it; without a fitting view,
 * nothing happens.
 */
#include "ui/accountviews/UAbnormalAccountPresenter.h"

#include "ui/accountviews/FormAbnormalAccount.h"

void TAbnormalAccountPresenter::SetAlertText(const QString& alertText)
{
    if (auto* view = dynamic_cast<IAbnormalAccountView*>(View()))
        view->SetAlertText(alertText);
}

OldMvp::IMVPView* TAbnormalAccountPresenter::NewView(QWidget* parent)
{
    return new TFormAbnormalAccount1(parent);
}
