/*
 * Copies components' state lists as plain values before and after an edit, and rebuilds the lists
 * from those copies on undo or redo. NoteBefore opens an entry under the component's key,
 * NoteAfter completes it, and Apply picks the side to restore.
 */
#include "ui/editor/TStateCmd.h"

#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComState.h"
#include "model/components/core/UVellComponent.h"

bool TStateCmd::HasChange() const
{
    for (const TEntry& entry : FEntries)
        if (entry.Before != entry.After)
            return true;
    return false;
}

void TStateCmd::NoteBefore(TVellComponent& com)
{
    // After stays empty until NoteAfter runs for the same component; without that call, redo would
    // clear its states.
    FEntries.append({ComKey(com), StatesOf(com), {}});
}

void TStateCmd::NoteAfter(TVellComponent& com)
{
    const QString key = ComKey(com);
    for (TEntry& entry : FEntries)
        if (entry.Key == key)
            entry.After = StatesOf(com);
}

TStateCmd::TStateValues TStateCmd::StatesOf(const TVellComponent& com)
{
    TStateValues values;
    for (const auto& state : com.States())
        values.append({state->PropName(), state->StateType(), state->IsChecked(), state->Value(), state->OldValue()});
    return values;
}

void TStateCmd::SetStates(TVellComponent& com, const TStateValues& values)
{
    TVellComStateList& states = com.States();
    // The list is rebuilt from nothing, so states added since the snapshot vanish and removed ones
    // return.
    states.DisposeAll();
    for (const TStateValue& value : values) {
        TVellComState& state = states.Add(std::make_unique<TVellComState>(value.PropName, value.StateType));
        state.SetIsChecked(value.IsChecked);
        state.SetValue(value.Value);
        state.SetOldValue(value.OldValue);
    }
    // Sent once the list is complete, so that no listener meets it half filled.
    com.DispatchEvent(std::make_unique<TVellComStateChangedMessage>(nullptr));
    com.Repaint();
}

void TStateCmd::Apply(bool useBefore)
{
    // Components no longer found are skipped, and the others still get their states.
    for (const TEntry& entry : FEntries)
        if (TVellComponent* com = FindComByKey(entry.Key))
            SetStates(*com, useBefore ? entry.Before : entry.After);
}
