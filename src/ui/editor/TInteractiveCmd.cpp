/*
 * Swaps the data of one interaction entry for a stored copy, in either direction, and moves the
 * panel's remembered place to something that data holds. The constructor must run while the entry
 * already holds the new data, since it copies that as the new side. Afterwards Apply finds the
 * component by its ID and the entry by its title, so the step keeps no pointers into the model.
 * Execute applies the old data, so it is the way back, and UnExecute applies the new data again.
 */
#include "ui/editor/TInteractiveCmd.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TInteractiveEntriesAdapter.h"
#include "ui/editor/UInteractiveEdits.h"
#include "model/history/UUndoWorkerIntf.h"
#include "model/interactions/UVellInteractiveData.h"

std::unique_ptr<IInteractiveEntryList> TInteractiveCmd::EntriesOf(TVellComponent& com)
{
    return TInteractiveEntriesAdapter::Of(com);
}

TInteractiveCmd::TInteractiveCmd(TVellComponent& com, int entryIndex, const TInteractiveData& oldData)
    : TInteractiveCmd(com, entryIndex, TInteractiveDataAdapter(oldData))
{
}

TInteractiveCmd::TInteractiveCmd(TVellComponent& com, int entryIndex, const IInteractiveData& oldData)
{
    const std::unique_ptr<IInteractiveEntryList> entries = EntriesOf(com);
    const IInteractiveData* current = entries ? entries->EntryData(entryIndex) : nullptr;
    if (!current)
        throw EPlainError(QStringLiteral("TInteractiveData is nil"));
    FNewData = current->Clone();
    FOldData = oldData.Clone();
    FEntryTitle = entries->EntryTitle(entryIndex);
    FComID = com.ID();
    RememberLastPosition(*entries);
}

// The panel shows the first entry again, at the event, target and command
// it showed last, or at the first ones of the first entry.
void TInteractiveCmd::RememberLastPosition(const IInteractiveEntryList& entries)
{
    FLast = {};
    FLast.EntryIndex = 0;
    // The record may belong to another entry, while the step always shows entry 0; PositionIn
    // later drops the names that entry 0 does not hold.
    const TInteractivePosition record = entries.LastShownPosition();
    const IInteractiveData* first = entries.EntryData(0);
    const IInteractiveData* recordData = entries.EntryData(record.EntryIndex);
    const bool recordEvent = !record.EventType.isEmpty();
    FLast.EventType = recordEvent ? record.EventType : (first ? first->FirstEventType() : QString());
    if (FLast.EventType.isEmpty())
        return;
    const bool recordTarget = recordEvent && !record.TargetID.isEmpty();
    FLast.TargetID = recordTarget ? record.TargetID : (first ? first->FirstTargetID(FLast.EventType) : QString());
    if (FLast.TargetID.isEmpty())
        return;
    if (recordTarget && !record.CommandName.isEmpty()) {
        FLast.CommandName = record.CommandName;
        return;
    }
    // A recorded target without a command takes the first command from the entry the record names;
    // a target that came from entry 0 takes it from entry 0.
    const IInteractiveData* targetData = recordTarget ? recordData : first;
    if (targetData)
        FLast.CommandName = targetData->FirstCommandName(FLast.EventType, FLast.TargetID);
}

// The remembered place as far as the data holds it.
TInteractivePosition TInteractiveCmd::PositionIn(const IInteractiveData* data, const TInteractivePosition& wanted)
{
    TInteractivePosition position;
    position.EntryIndex = wanted.EntryIndex;
    if (!data || !data->HasEvent(wanted.EventType))
        return position;
    position.EventType = wanted.EventType;
    // The wanted behaviour index is not carried over: an event that is found is shown at its first
    // behaviour.
    position.BehaviourIndex = 0;
    if (!data->HasTarget(wanted.EventType, wanted.TargetID))
        return position;
    position.TargetID = wanted.TargetID;
    if (data->HasCommand(wanted.EventType, wanted.TargetID, wanted.CommandName))
        position.CommandName = wanted.CommandName;
    return position;
}

void TInteractiveCmd::Apply(const IInteractiveData& data, const TInteractivePosition& position)
{
    TVellComponent* com = FindComAnywhere(FComID);
    const std::unique_ptr<IInteractiveEntryList> entries = com ? EntriesOf(*com) : nullptr;
    if (!entries)
        return;
    std::unique_ptr<IInteractiveData> replaced;
    const int index = entries->IndexOfTitle(FEntryTitle);
    // A clone goes in, so the step keeps its own copy and can be applied again.
    if (index >= 0)
        replaced = entries->ReplaceEntryData(index, data.Clone());
    // Read after the replacement, so the place is checked against the data just put in. When no
    // entry has the title any more, the data stays but the place and the panels are still brought
    // up to date.
    entries->SetLastShownPosition(PositionIn(entries->EntryData(position.EntryIndex), position));
    auto* parent = dynamic_cast<TVellGroup*>(com->ParentGroup());
    if (parent && (!com->IsSelected() || parent->SelItems().size() > 1))
        parent->SelOneItem(com);
    FPageWorker->UpdateInteractiveFaceData();
    Rtl::TMessageManager::DefaultManager().SendMessage(this, TInteractiveDataReplacedMessage(com));
    // The replaced data dies only now that the panels have let go of it.
}
