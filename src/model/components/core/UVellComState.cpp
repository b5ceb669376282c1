/*
 * Keeps a component's states in an owning vector, searched in order by property name and state
 * type. UpdateItem removes, overwrites or appends by that pair, so it never adds a second state
 * for one; Add makes no such check, and RemoveItem therefore erases every match.
 */
#include "model/components/core/UVellComState.h"

#include "base/core/Error.h"

#include <algorithm>

namespace {

const QString NoComponentMessage = QStringLiteral("Acom must be a TVellComponent type.");

bool Matches(const TVellComState& state, const QString& propName, const QString& stateType)
{
    return state.PropName() == propName && state.StateType() == stateType;
}

} // namespace

TVellComState* TVellComStateList::FindItem(const QString& propName, const QString& stateType) const
{
    for (const auto& state : FItems)
        if (Matches(*state, propName, stateType))
            return state.get();
    return nullptr;
}

bool TVellComStateList::ExistItem(const QString& propName) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& s) { return s->PropName() == propName; });
}

void TVellComStateList::UpdateItem(const TVellComState* sourceState)
{
    if (!FSourceCom)
        throw EKarvexError(NoComponentMessage);
    if (!sourceState)
        throw EKarvexError(QStringLiteral("AState can not be nil."));
    // An unchecked state is represented by its absence, so the source's value is dropped with it.
    if (!sourceState->IsChecked()) {
        RemoveItem(sourceState->PropName(), sourceState->StateType());
        return;
    }
    TVellComState* target = FindItem(sourceState->PropName(), sourceState->StateType());
    if (!target)
        target = &Add(std::make_unique<TVellComState>(sourceState->PropName(), sourceState->StateType()));
    // Only the value and the checked flag are copied; a state already in the list keeps its own
    // OldValue and PropValue.
    target->SetValue(sourceState->Value());
    target->SetIsChecked(sourceState->IsChecked());
}

void TVellComStateList::RemoveItem(const QString& propName, const QString& stateType)
{
    std::erase_if(FItems, [&](const auto& s) { return Matches(*s, propName, stateType); });
}

TVellComState& TVellComStateList::Add(std::unique_ptr<TVellComState> state)
{
    FItems.push_back(std::move(state));
    // The reference is to the heap object, not the vector slot, so it survives later growth and
    // ends only when the state is removed.
    return *FItems.back();
}

