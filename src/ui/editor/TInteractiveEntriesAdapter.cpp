/*
 * Lets the editing tools read and replace interaction data without touching its nodes. A data
 * adapter owns its data, borrows it, or looks it up through an entry, and its queries go through
 * Data(), so they need not know which. The list adapter hands out one view per entry, swaps an
 * entry's data and translates the component's last shown record between names and nodes.
 */
#include "ui/editor/TInteractiveEntriesAdapter.h"

#include "base/core/Error.h"
#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractiveEntries.h"

namespace {

// Looks only into the event's first behaviour: when that one has no targets the result is null,
// even if a second behaviour has some.
TInteractiveTarget* FirstTarget(const TInteractiveEvent* event)
{
    if (!event || event->BehaviourItems.IsEmpty())
        return nullptr;
    const TInteractiveBehaviour* behaviour = event->BehaviourItems.At(0);
    return behaviour->TargetItems.IsEmpty() ? nullptr : behaviour->TargetItems.At(0);
}

} // namespace

// ---------------------------------------------------------------- data

TInteractiveDataAdapter::TInteractiveDataAdapter(std::unique_ptr<TInteractiveData> data)
    : FOwned(std::move(data)), FData(FOwned.get())
{
}

// FOwned stays empty here, which is how TakeData knows that it must copy instead of handing over.
TInteractiveDataAdapter::TInteractiveDataAdapter(const TInteractiveData& data) : FData(&data) {}

TInteractiveDataAdapter::TInteractiveDataAdapter(const TInteractiveEntry& entry) : FEntry(&entry) {}

// Defined here because the header only forward-declares TInteractiveData, and unique_ptr needs the
// whole type to delete it.
TInteractiveDataAdapter::~TInteractiveDataAdapter() = default;

const TInteractiveData* TInteractiveDataAdapter::Data() const
{
    // The entry is asked on each call and its pointer is not kept, so a view made before a
    // replacement reads the new data after it.
    return FEntry ? FEntry->Data.get() : FData;
}

std::unique_ptr<TInteractiveData> TInteractiveDataAdapter::TakeData()
{
    if (FOwned) {
        // Cleared before the data leaves, so the adapter reads as empty instead of pointing at
        // data it no longer owns. A second call then returns null.
        FData = nullptr;
        return std::move(FOwned);
    }
    const TInteractiveData* data = Data();
    return data ? data->Clone() : nullptr;
}

std::unique_ptr<IInteractiveData> TInteractiveDataAdapter::Clone() const
{
    const TInteractiveData* data = Data();
    // Missing data is cloned as an empty TInteractiveData, so callers always get an object they
    // can query.
    return std::make_unique<TInteractiveDataAdapter>(data ? data->Clone() : std::make_unique<TInteractiveData>());
}

QString TInteractiveDataAdapter::FirstEventType() const
{
    const TInteractiveData* data = Data();
    return data && !data->EventItems.IsEmpty() ? data->EventItems.At(0)->EventType : QString();
}

bool TInteractiveDataAdapter::HasEvent(const QString& eventType) const
{
    const TInteractiveData* data = Data();
    return data && data->GetEvent(eventType);
}

QString TInteractiveDataAdapter::FirstTargetID(const QString& eventType) const
{
    const TInteractiveData* data = Data();
    const TInteractiveTarget* target = data ? FirstTarget(data->GetEvent(eventType)) : nullptr;
    return target ? target->TargetID : QString();
}

bool TInteractiveDataAdapter::HasTarget(const QString& eventType, const QString& targetID) const
{
    const TInteractiveData* data = Data();
    return data && data->FindTarget(eventType, targetID);
}

QString TInteractiveDataAdapter::FirstCommandName(const QString& eventType, const QString& targetID) const
{
    const TInteractiveData* data = Data();
    const TInteractiveTarget* target = data ? data->FindTarget(eventType, targetID) : nullptr;
    return target && !target->CommandItems.IsEmpty() ? target->CommandItems.At(0)->CmdName : QString();
}

bool TInteractiveDataAdapter::HasCommand(const QString& eventType, const QString& targetID,
                                         const QString& name) const
{
    const TInteractiveData* data = Data();
    const TInteractiveTarget* target = data ? data->FindTarget(eventType, targetID) : nullptr;
    return target && target->CommandItems.FindByName(name);
}

// ---------------------------------------------------------------- entries

TInteractiveEntriesAdapter::TInteractiveEntriesAdapter(TInteractiveEntries& entries, TVellComponent& owner)
    : FEntries(entries), FOwner(owner)
{
}

TInteractiveEntriesAdapter::~TInteractiveEntriesAdapter() = default;

std::unique_ptr<TInteractiveEntriesAdapter> TInteractiveEntriesAdapter::Of(TVellComponent& com)
{
    // The cast gives null both for a component without entries and for entries of another kind, so
    // callers handle the two alike.
    auto* entries = dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
    return entries ? std::make_unique<TInteractiveEntriesAdapter>(*entries, com) : nullptr;
}

int TInteractiveEntriesAdapter::EntryCount() const
{
    return FEntries.Count();
}

QString TInteractiveEntriesAdapter::EntryTitle(int index) const
{
    return FEntries.Title(index);
}

const IInteractiveData* TInteractiveEntriesAdapter::EntryData(int index) const
{
    const TInteractiveEntry* entry = FEntries.Entry(index);
    if (!entry)
        return nullptr;
    // The first request makes an empty slot and fills it; later ones return the same view. The map
    // holds pointers, so a view keeps its address while others are added. An entry without data
    // still gets a view, whose queries then answer empty or false.
    std::unique_ptr<TInteractiveDataAdapter>& view = FViews[entry];
    if (!view)
        view = std::make_unique<TInteractiveDataAdapter>(*entry);
    return view.get();
}

std::unique_ptr<IInteractiveData> TInteractiveEntriesAdapter::ReplaceEntryData(int index,
                                                                               std::unique_ptr<IInteractiveData> data)
{
    auto* given = dynamic_cast<TInteractiveDataAdapter*>(data.get());
    // Checked before anything changes: on a throw the entry still has its data. The cast also
    // fails for a null argument.
    if (!given)
        throw EPlainError(QStringLiteral("The interaction data is not of the interactions subsystem."));
    std::unique_ptr<TInteractiveData> old = FEntries.ReplaceEntryData(index, given->TakeData());
    // The replaced data goes to the caller in an owning adapter, so the caller decides how long it
    // outlives the swap.
    return old ? std::make_unique<TInteractiveDataAdapter>(std::move(old)) : nullptr;
}

TInteractivePosition TInteractiveEntriesAdapter::LastShownPosition() const
{
    const TInteractiveRecord& record = FOwner.LastInteractiveRec;
    TInteractivePosition position;
    position.EntryIndex = record.EntryIndex;
    // Event, target and command are read independently, so a target may be reported without an
    // event. Whoever uses the position has to check the event first, as TInteractiveCmd does.
    const TInteractiveEvent* event = record.Event.get();
    if (event) {
        position.EventType = event->EventType;
        position.BehaviourIndex = event->BehaviourItems.IndexOf(record.Behaviour.get());
    }
    if (const TInteractiveTarget* target = record.Target.get())
        position.TargetID = target->TargetID;
    if (const TInteractiveCommand* command = record.Command.get())
        position.CommandName = command->CmdName;
    return position;
}

void TInteractiveEntriesAdapter::SetLastShownPosition(const TInteractivePosition& position)
{
    TInteractiveRecord& record = FOwner.LastInteractiveRec;
    // Cleared first because each early return below must leave no node of the former record
    // behind.
    record.Clear();
    record.EntryIndex = position.EntryIndex;
    const TInteractiveEntry* entry = FEntries.Entry(position.EntryIndex);
    const TInteractiveData* data = entry ? entry->Data.get() : nullptr;
    TInteractiveEvent* event = data && !position.EventType.isEmpty() ? data->GetEvent(position.EventType) : nullptr;
    if (!event)
        return;
    record.Event = event;
    const int behaviour = position.BehaviourIndex;
    // An index out of range only leaves the behaviour unset; the target is still looked up, by
    // event type and ID alone.
    if (behaviour >= 0 && behaviour < event->BehaviourItems.Count())
        record.Behaviour = event->BehaviourItems.At(behaviour);
    TInteractiveTarget* target =
        position.TargetID.isEmpty() ? nullptr : data->FindTarget(position.EventType, position.TargetID);
    // If the event exists but the target does not, the record ends with entry, event and perhaps
    // behaviour, and with neither target nor command.
    if (!target)
        return;
    record.Target = target;
    if (!position.CommandName.isEmpty())
        record.Command = target->CommandItems.FindByName(position.CommandName);
}
