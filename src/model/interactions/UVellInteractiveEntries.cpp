/*
 * Gives access by index to a component's interaction entries and turns an event on one of them
 * into a run. A run picks the first behaviour of the first checked event of the type, binds its
 * targets to live components and then passes it to the single start handler the program has
 * installed. Editing calls add entries, commands and targets to the same tree. The record of the
 * last edited place lives in the owner component and is only read or reset here. A bad index is
 * mostly answered with a neutral result, but AddInteractiveCmd raises.
 */
#include "model/interactions/UVellInteractiveEntries.h"

#include "base/core/Error.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/interactions/UVellInteractiveCmdParse.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"

#include <cmath>

namespace {

// Being local to the function, the handler is constructed on first use, so it can be set during
// static initialisation of other units. The reference lets the setter overwrite it.
TInteractiveStartHandler& StartHandler()
{
    static TInteractiveStartHandler handler;
    return handler;
}

// Unchecked events are passed over, so with two "atClick" events of which only the second is
// checked, the second is returned.
TInteractiveEvent* FirstCheckedEvent(const TInteractiveEntry& entry, const QString& eventType)
{
    for (const auto& event : entry.Data->EventItems.Items)
        if (event->IsChecked && event->EventType == eventType)
            return event.get();
    return nullptr;
}

// Every target must be on the page; an interaction with a missing target
// does not start at all.
bool BindTargets(TInteractiveBehaviour& behaviour, TVellComponent& source, TVellComponent* rootSource)
{
    IVellGroup& root = source.GetGroupGroup();
    // All IDs are looked up before anything is bound, so a missing target leaves the bindings of
    // the previous run untouched. A behaviour without targets passes.
    for (const auto& target : behaviour.TargetItems.Items)
        if (!root.GetComByID(target->TargetID, true))
            return false;
    for (const auto& target : behaviour.TargetItems.Items) {
        target->BindTargetCom(root.GetComByID(target->TargetID, true));
        target->BindSourceCom(&source);
        target->BindRootSourceCom(rootSource);
        // Worked out again before each run, so an edited "Delay" takes effect the next time. A
        // command without that parameter yields 0 from GetValue, and the clamp comes before the
        // rounding so that the result fits the integer.
        for (const auto& command : target->CommandItems.Items)
            command->UsedDelay = qint32(std::lround(
                TVellInteractiveCmdParser::ClampTimeMs(command->GetValue(QStringLiteral("Delay")).toDouble())));
    }
    return true;
}

} // namespace

// There is one handler for all components, and a new one replaces the old. With an empty function
// StartInteraction returns false.
void SetInteractiveStartHandler(TInteractiveStartHandler handler)
{
    StartHandler() = std::move(handler);
}

TInteractiveEntry* TInteractiveEntries::Entry(int index) const
{
    return IsIndex(index) ? Items.At(index) : nullptr;
}

// The reference stays valid while further entries are added, since the list holds pointers.
TInteractiveEntry& TInteractiveEntries::AddNewEntry(const QRectF& area)
{
    auto entry = std::make_unique<TInteractiveEntry>();
    entry->Area.SetCoords(area);
    return Items.Add(std::move(entry));
}

// Takes ownership of the new data and hands the old data back to the caller. Null data is refused
// because the other methods use an entry's Data without testing it. On a refusal the result is
// null and the data passed in is freed.
std::unique_ptr<TInteractiveData> TInteractiveEntries::ReplaceEntryData(int index,
                                                                        std::unique_ptr<TInteractiveData> data)
{
    if (!IsIndex(index) || !data)
        return nullptr;
    std::swap(Items.At(index)->Data, data);
    return data;
}

bool TInteractiveEntries::HasAvailableEntry() const
{
    for (const auto& entry : Items.Items)
        if (entry->IsValidEntry())
            return true;
    return false;
}

// This and the other accessors by index accept a bad index: getters return an empty rectangle,
// StRectangle or an empty text, and setters do nothing.
QRectF TInteractiveEntries::AreaRect(int index) const
{
    return IsIndex(index) ? Items.At(index)->Area.Coords : QRectF();
}

void TInteractiveEntries::SetAreaRect(int index, const QRectF& rect)
{
    if (IsIndex(index))
        Items.At(index)->Area.SetCoords(rect);
}

TVellLinkAreaShape TInteractiveEntries::AreaShape(int index) const
{
    return IsIndex(index) ? Items.At(index)->Area.Shape : TVellLinkAreaShape::StRectangle;
}

void TInteractiveEntries::SetAreaShape(int index, TVellLinkAreaShape shape)
{
    if (IsIndex(index))
        Items.At(index)->Area.Shape = shape;
}

QString TInteractiveEntries::AreaAlt(int index) const
{
    return IsIndex(index) ? Items.At(index)->Area.Alt : QString();
}

void TInteractiveEntries::SetAreaAlt(int index, const QString& alt)
{
    if (IsIndex(index))
        Items.At(index)->Area.Alt = alt;
}

int TInteractiveEntries::AddEntry(const QRectF& area)
{
    AddNewEntry(area);
    // New entries go to the end, so the last index is the new one: with two entries present the
    // result is 2.
    return Count() - 1;
}

// The entries themselves stay even when they lose their last target, so indexes held elsewhere
// keep their meaning.
void TInteractiveEntries::RemoveTargetsByID(const QString& targetComID)
{
    for (const auto& entry : Items.Items)
        entry->RemoveTargetByID(targetComID);
}

QString TInteractiveEntries::Title(int index) const
{
    return IsIndex(index) ? Items.At(index)->Title : QString();
}

bool TInteractiveEntries::HasTarget(int index, const QString& eventType, const QString& targetComID) const
{
    return IsIndex(index) && Items.At(index)->FindTarget(eventType, targetComID);
}

// Counts unchecked events as well, so true does not mean that something would run.
bool TInteractiveEntries::HasEvents(int index) const
{
    return IsIndex(index) && !Items.At(index)->Data->EventItems.IsEmpty();
}

bool TInteractiveEntries::IsValid(int index) const
{
    return IsIndex(index) && Items.At(index)->IsValidEntry();
}

// Only the first checked event is considered: if it has no behaviour the result is null, even when
// a later event of the same type has one.
TInteractiveBehaviour* TInteractiveEntries::BehaviourToRun(int index, const QString& eventType) const
{
    if (!IsIndex(index))
        return nullptr;
    const TInteractiveEvent* event = FirstCheckedEvent(*Items.At(index), eventType);
    return event && !event->BehaviourItems.IsEmpty() ? event->BehaviourItems.At(0) : nullptr;
}

// Does the choosing and binding of StartInteraction without starting anything. False means there
// is nothing to run or a target is missing.
bool TInteractiveEntries::PrepareInteraction(int index, const QString& eventType, TVellComponent& source,
                                             TVellComponent* rootSource)
{
    TInteractiveBehaviour* behaviour = BehaviourToRun(index, eventType);
    return behaviour && BindTargets(*behaviour, source, rootSource);
}

bool TInteractiveEntries::StartInteraction(int index, const QString& eventType, TVellComponent& source,
                                           TVellComponent* rootSource)
{
    TInteractiveBehaviour* behaviour = BehaviourToRun(index, eventType);
    // The order matters: the handler needs targets that are already bound and delays already set.
    // The bindings are therefore renewed even when no handler is installed and the result is
    // false.
    if (!behaviour || !BindTargets(*behaviour, source, rootSource) || !StartHandler())
        return false;
    return StartHandler()(source, *behaviour, rootSource);
}

QString TInteractiveEntries::RecordTargetID(const TInteractiveRecord& record) const
{
    const TInteractiveTarget* target = record.Target.get();
    return target ? target->TargetID : QString();
}

// Compares bound components, not IDs, so a target read by ImportXml is not found until it has been
// bound. Checked flags play no part.
bool TInteractiveEntries::HasTerminateCmd(const TVellComponent& targetCom) const
{
    for (const auto& entry : Items.Items)
        for (const auto& event : entry->Data->EventItems.Items)
            for (const auto& behaviour : event->BehaviourItems.Items)
                for (const auto& target : behaviour->TargetItems.Items)
                    if (target->TargetCom() == &targetCom
                        && target->CommandItems.FindByName(InteractiveCommands::Terminate))
                        return true;
    return false;
}

TInteractiveRecord TInteractiveEntries::AddInteractiveCmd(int index, const QString& eventType,
                                                          TVellComponent& targetCom, const QString& cmdName,
                                                          bool isChecked)
{
    if (!IsIndex(index))
        throw EKarvexError(QStringLiteral("A entry parameter must be assigned."));
    // Checked before anything is added, so that a refused command leaves no
    // empty target behind.
    const auto* supported = dynamic_cast<const TInteractiveCommandList*>(targetCom.InteractiveCmdsSupported());
    const TInteractiveCommand* model = supported ? supported->FindByName(cmdName) : nullptr;
    if (!model)
        throw EKarvexError(QStringLiteral("The component does not support the command \"%1\".").arg(cmdName));
    TInteractiveRecord record;
    // An existing target with this ID is reused, so a second call for the same component appends
    // its command after the first one.
    Items.At(index)->CreateNewTarget(eventType, targetCom.ID(), record, isChecked);
    // CreateNewTarget leaves 0 as the entry index, so the real index has to be set after it.
    record.EntryIndex = index;
    auto command = std::make_unique<TInteractiveCommand>();
    command->Assign(*model);
    // True forces the flag on; false keeps what the copied model had.
    if (isChecked)
        command->IsChecked = true;
    TInteractiveTarget* target = record.Target.get();
    // Taken before the move below, which leaves the unique_ptr empty.
    record.Command = command.get();
    target->IsAutoRecovery = false;
    target->CommandItems.Add(std::move(command));
    // Comes after the command is added, because binding the target also sets the component on each
    // command it holds then.
    target->BindTargetCom(&targetCom);
    return record;
}

void TInteractiveEntries::SetItemTitle(int index, const QString& title)
{
    if (IsIndex(index))
        Items.At(index)->Title = title;
}

// Frees the entry with its whole tree and moves later ones down: after deleting index 1 of three,
// the former index 2 is 1.
void TInteractiveEntries::DeleteItem(int index)
{
    if (IsIndex(index))
        Items.Delete(index);
}

// -1 stands for no owner, and so no record.
int TInteractiveEntries::LastRecordEntryIndex() const
{
    return FOwner ? FOwner->LastInteractiveRec.EntryIndex : -1;
}

QString TInteractiveEntries::LastRecordEventType() const
{
    const TInteractiveEvent* event = FOwner ? FOwner->LastInteractiveRec.Event.get() : nullptr;
    return event ? event->EventType : QString();
}

void TInteractiveEntries::ResetLastRecord(const QString& eventType)
{
    if (!FOwner)
        return;
    TInteractiveRecord& record = FOwner->LastInteractiveRec;
    record.Clear();
    // Set after Clear so that the record points at the first entry whatever Clear leaves. The
    // index is 0 even when there are no entries; the event is then not set.
    record.EntryIndex = 0;
    if (!Items.IsEmpty())
        record.Event = Items.At(0)->Data->GetEvent(eventType);
}
