// The builder's report of an edit to whoever applies it.
#include "ui/props/UPropertyValueBuilder.h"

#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComponent.h"

#include <QScopeGuard>

#include <memory>

namespace {

// The state row's copy takes the value the component holds in that state.
void FollowAppliedState(TVellComState& copy, const QList<TVellComponent*>& coms)
{
    if (coms.isEmpty())
        return;
    if (const TVellComState* applied = coms.last()->States().FindItem(copy.PropName(), copy.StateType()))
        copy.SetValue(applied->Value());
}

} // namespace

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
    // A state row hands over the edit as a state of its own; the row's copy
    // follows what the page worker applied, never what was merely typed, so
    // a refused edit is not sent again by the next toggle of the row.
    TVellComState* state = propObject->State();
    std::unique_ptr<TVellComState> given;
    if (state) {
        given = std::make_unique<TVellComState>(state->PropName(), state->StateType());
        given->SetIsChecked(state->IsChecked());
        given->SetValue(propObject->Value());
    }
    // Copies: the receiver may reload the panel, which replaces both.
    const QList<TVellComponent*> coms = FComList;
    const QString propName = propObject->PropName();
    const QVariant value = propObject->Value();
    OnPropertyValueChange(coms, propName, value, given.get(), undoValue, state == nullptr);
    if (state)
        FollowAppliedState(*state, coms);
}

void TPropertyValueBuidler::DispatchPropStateChange(TVellPropObject* propObject)
{
    if (OnPropertyValueChange)
    {
        const QList<TVellComponent*> coms = FComList;
        OnPropertyValueChange(coms, propObject->PropName(), propObject->Value(), propObject->State(), nullptr, false);
    }
}
