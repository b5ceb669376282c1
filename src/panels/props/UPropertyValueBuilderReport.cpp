// The builder's report of an edit to whoever applies it.
#include "panels/props/UPropertyValueBuilder.h"

#include "Libs/QxLib/UGlobalTypes.h"

#include <QScopeGuard>

void TPropertyValueBuidler::NotifyPropValueChange(TVellPropObject* propObject, const IUndoValuePtr& undoValue)
{
    if (FIsUpdateProperties || !OnPropertyValueChange || FComList.isEmpty())
        return;
    // Reporting a text may reload the panels; the reload waits for the report.
    const bool wasNotifying = FIsPropNotifyPageWorker;
    const QWidget* wasReporting = FReportingControl;
    FIsPropNotifyPageWorker = true;
    FReportingControl = propObject->PropControl();
    auto restore = qScopeGuard([&] {
        FIsPropNotifyPageWorker = wasNotifying;
        FReportingControl = wasReporting;
    });
    TVellComState* state = propObject->State();
    if (state)
        state->SetValue(propObject->Value());
    // Copies: the receiver may reload the panel, which replaces both.
    const QList<TVellComponent*> coms = FComList;
    const QString propName = propObject->PropName();
    const QVariant value = propObject->Value();
    OnPropertyValueChange(coms, propName, value, state, undoValue, state == nullptr);
}

void TPropertyValueBuidler::DispatchPropStateChange(TVellPropObject* propObject)
{
    if (OnPropertyValueChange)
    {
        const QList<TVellComponent*> coms = FComList;
        OnPropertyValueChange(coms, propObject->PropName(), propObject->Value(), propObject->State(), nullptr, false);
    }
}
