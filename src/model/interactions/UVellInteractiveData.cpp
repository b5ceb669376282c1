/*
 * Holds the tree of interaction data: an entry's data contains events, these contain behaviours,
 * then targets, commands and parameters. Each level owns the one below, and copying walks down the
 * tree through AssignTo and Assign, making new objects at every step. Removing a target by its ID
 * walks the same way and prunes behaviours and events left empty. Parameter values are written in
 * two ways: AssignParam creates what is missing and stays silent, while SetValue changes only
 * existing parameters and calls the change handlers.
 */
#include "model/interactions/UVellInteractiveData.h"

#include "base/core/Error.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"

namespace {

// The parameters of the largest command of the command table (move and
// resize).
constexpr int MostTableParams = 17;

template <class T>
void RequireDestination(const T* dest, const char* className)
{
    // Callers run this before they clear or write anything, so a null destination raises the error
    // with no change made.
    if (!dest)
        throw EKarvexError(QLatin1String(className) + QStringLiteral(" is nil"));
}

} // namespace

// ---------------------------------------------------------------- parameters

void TInteractiveCommandParam::Assign(const TInteractiveCommandParam& source)
{
    ParamName = source.ParamName;
    Value = source.Value;
    Description = source.Description;
}

TInteractiveCommandParam* TInteractiveCmdParamList::Find(const QString& name) const
{
    for (const auto& param : Items)
        if (param->ParamName == name)
            return param.get();
    return nullptr;
}

// ---------------------------------------------------------------- commands

QVariant TInteractiveCommand::GetValue(const QString& paramName) const
{
    if (const TInteractiveCommandParam* param = Params.Find(paramName))
        return param->Value;
    // A missing delay reads as the number 0, so callers can use it directly. Other missing
    // parameters give an invalid QVariant, which can be told apart from a stored 0.
    if (paramName == QLatin1String("Delay"))
        return QVariant(0);
    return {};
}

void TInteractiveCommand::SetValue(const QString& paramName, const QVariant& value)
{
    TInteractiveCommandParam* param = Params.Find(paramName);
    // An unknown name is ignored, not added, and an equal value returns before either handler is
    // called, so handlers see real changes only.
    if (!param || param->Value == value)
        return;
    // This handler runs while the old value is still in place. The parameter found above is used
    // again afterwards, so the handler must not remove it from the list.
    if (OnValueChangeBefore)
        OnValueChangeBefore(this);
    const QVariant old = param->Value;
    param->Value = value;
    if (OnValueChange)
        OnValueChange(paramName, value, old);
}

QVariant TInteractiveCommand::GetRecoveryValue(const QString& key) const
{
    // The first entry with the key wins; without one the result is an invalid QVariant.
    for (const TKeyValue& item : RecoveryValueArray)
        if (item.Key == key)
            return item.Value;
    return {};
}

QString TInteractiveCommand::GetTitle() const
{
    return TInteractiveCommandFactory::GetCommandTitle(CmdName);
}

// Copies the stored definition only: recovery values, change handlers and bound components are
// left as they are. The parameters are cleared before the source is read, so the source must be a
// different command.
void TInteractiveCommand::Assign(const TInteractiveCommand& source)
{
    IsChecked = source.IsChecked;
    CmdName = source.CmdName;
    Descrition = source.Descrition;
    Params.Clear();
    for (const auto& param : source.Params.Items) {
        auto copy = std::make_unique<TInteractiveCommandParam>();
        copy->Assign(*param);
        Params.Add(std::move(copy));
    }
}

TInteractiveCommand* TInteractiveCommandList::FindByName(const QString& cmdName) const
{
    for (const auto& command : Items)
        if (command->CmdName == cmdName)
            return command.get();
    return nullptr;
}

void TInteractiveCommandList::AssignParam(const QString& cmdName, const QString& paramName,
                                          const QString& cmdDescription, const QVariant& value)
{
    // An empty parameter name stands for the command's own name: for "Set Text" with no parameter
    // name, the value goes into a parameter called "Set Text". SetCmdParamValue follows the same
    // rule, so both reach the same parameter.
    const QString name = paramName.isEmpty() ? cmdName : paramName;
    TInteractiveCommand* command = FindByName(cmdName);
    if (!command) {
        auto created = std::make_unique<TInteractiveCommand>();
        created->CmdName = cmdName;
        // The description is used only here; for a command that already exists it is ignored.
        created->Descrition = cmdDescription;
        // Room for the largest command of the table at once: every component
        // fills several when it is made, and growing each list step by step
        // cost five allocations a command.
        created->Params.Items.reserve(MostTableParams);
        command = &Add(std::move(created));
    }
    TInteractiveCommandParam* param = command->Params.Find(name);
    if (!param)
        param = &command->Params.Add(std::make_unique<TInteractiveCommandParam>(name, QVariant()));
    // Written directly and not through SetValue, so filling in defaults does not call the change
    // handlers.
    param->Value = value;
}

void TInteractiveCommandList::SetCmdParamValue(const QString& cmdName, const QString& paramName,
                                               const QVariant& value)
{
    const QString name = paramName.isEmpty() ? cmdName : paramName;
    // Goes through every command of that name, not just the first, and uses SetValue, so handlers
    // are called and a parameter the command lacks is not created.
    for (const auto& command : Items)
        if (command->CmdName == cmdName)
            command->SetValue(name, value);
}

bool TInteractiveCommandList::RemoveCmd(const QString& cmdName)
{
    // Removes the first command of that name only. A name that is not found passes a null pointer
    // to IndexOf, whose negative result ends the call.
    const int index = IndexOf(FindByName(cmdName));
    if (index < 0)
        return false;
    Delete(index);
    return true;
}

// ---------------------------------------------------------------- targets

void TInteractiveTarget::BindTargetCom(TVellComponent* com)
{
    FTargetCom = com;
    // Reaches only the commands in the list at this moment; one added later is not bound by this
    // call. The source and root source bindings below work the same way.
    for (const auto& command : CommandItems.Items)
        command->TargetCom = com;
}

void TInteractiveTarget::BindSourceCom(TVellComponent* com)
{
    FSourceCom = com;
    for (const auto& command : CommandItems.Items)
        command->SourceCom = com;
}

void TInteractiveTarget::BindRootSourceCom(TVellComponent* com)
{
    FRootSourceCom = com;
    for (const auto& command : CommandItems.Items)
        command->RootSourceCom = com;
}

void TInteractiveTarget::AssignTo(TInteractiveTarget* dest) const
{
    RequireDestination(dest, "TInteractiveTarget");
    // The destination is emptied before this target's commands are read, so it must be a different
    // object. The copy does not take over the bound components.
    dest->CommandItems.Clear();
    dest->TargetID = TargetID;
    dest->IsChecked = IsChecked;
    dest->ExecMode = ExecMode;
    dest->IsAutoRecovery = IsAutoRecovery;
    for (const auto& command : CommandItems.Items) {
        auto copy = std::make_unique<TInteractiveCommand>();
        copy->Assign(*command);
        dest->CommandItems.Add(std::move(copy));
    }
}

// ---------------------------------------------------------------- behaviours

void TInteractiveBehaviour::RemoveTargetByID(const QString& targetID)
{
    // Runs backwards so that a deletion does not shift the items still to be checked, and goes on
    // after a match, so duplicates of the ID go too.
    for (int i = TargetItems.Count() - 1; i >= 0; --i)
        if (TargetItems.At(i)->TargetID == targetID)
            TargetItems.Delete(i);
}

void TInteractiveBehaviour::AssignTo(TInteractiveBehaviour* dest) const
{
    RequireDestination(dest, "TInteractiveBehaviour");
    dest->TargetItems.Clear();
    dest->Title = Title;
    dest->IsChecked = IsChecked;
    dest->IsWait = IsWait;
    dest->ExecMode = ExecMode;
    for (const auto& target : TargetItems.Items) {
        auto copy = std::make_unique<TInteractiveTarget>();
        target->AssignTo(copy.get());
        dest->TargetItems.Add(std::move(copy));
    }
}

// ---------------------------------------------------------------- events

TInteractiveEvent::TInteractiveEvent()
{
    // A new event already has one behaviour, so a target can be added to it at once. Code that
    // copies into a new event has to clear this one first.
    BehaviourItems.Add(std::make_unique<TInteractiveBehaviour>());
}

void TInteractiveEvent::RemoveTargetByID(const QString& targetID)
{
    for (int i = BehaviourItems.Count() - 1; i >= 0; --i) {
        BehaviourItems.At(i)->RemoveTargetByID(targetID);
        // Any behaviour without targets is deleted here, including one that was already empty
        // before the call. The event may end up with no behaviours at all.
        if (BehaviourItems.At(i)->TargetItems.IsEmpty())
            BehaviourItems.Delete(i);
    }
}

void TInteractiveEvent::AssignTo(TInteractiveEvent* dest) const
{
    RequireDestination(dest, "TInteractiveEvent");
    // Needed even for a newly made destination, because the constructor put a behaviour into it:
    // without the clearing, a source with one behaviour would give a copy with two.
    dest->BehaviourItems.Clear();
    dest->EventType = EventType;
    dest->IsChecked = IsChecked;
    for (const auto& behaviour : BehaviourItems.Items) {
        auto copy = std::make_unique<TInteractiveBehaviour>();
        behaviour->AssignTo(copy.get());
        dest->BehaviourItems.Add(std::move(copy));
    }
}

namespace UVellInteractiveData {

TInteractiveEvent* TInteractiveEventList::Find(const QString& eventType) const
{
    for (const auto& event : Items)
        if (event->EventType == eventType)
            return event.get();
    return nullptr;
}

TInteractiveTarget* TInteractiveEventList::FindTarget(const QString& eventType, const QString& targetID) const
{
    TInteractiveTarget* found = nullptr;
    for (const auto& event : Items) {
        if (event->EventType != eventType)
            continue;
        for (const auto& behaviour : event->BehaviourItems.Items)
            for (const auto& target : behaviour->TargetItems.Items)
                if (target->TargetID == targetID) {
                    found = target.get();
                    // Leaves only the innermost loop, so the search goes on with the next
                    // behaviour. If two behaviours hold the same ID, the target in the later one
                    // is returned.
                    break;
                }
    }
    return found;
}

} // namespace UVellInteractiveData

// ---------------------------------------------------------------- data

void TInteractiveData::AssignTo(TInteractiveData* dest) const
{
    RequireDestination(dest, "TInteractiveData");
    dest->EventItems.Clear();
    dest->Title = Title;
    for (const auto& event : EventItems.Items) {
        auto copy = std::make_unique<TInteractiveEvent>();
        event->AssignTo(copy.get());
        dest->EventItems.Add(std::move(copy));
    }
}

// The caller owns the result, which shares no events, behaviours, targets or commands with this
// object, so either can be changed without affecting the other.
std::unique_ptr<TInteractiveData> TInteractiveData::Clone() const
{
    auto copy = std::make_unique<TInteractiveData>();
    AssignTo(copy.get());
    return copy;
}

// ---------------------------------------------------------------- entry

bool TInteractiveEntry::IsValidEntry() const
{
    return Data && !Data->EventItems.IsEmpty() && !Area.IsEmptyRect();
}

void TInteractiveEntry::Clear()
{
    // Only the events go; the data object and its title remain, so new targets can still be
    // created in it.
    if (Data)
        Data->EventItems.Clear();
}

TInteractiveTarget* TInteractiveEntry::FindTarget(const QString& eventType, const QString& targetID) const
{
    return Data ? Data->FindTarget(eventType, targetID) : nullptr;
}

void TInteractiveEntry::RemoveTargetByID(const QString& targetID)
{
    if (!Data)
        return;
    auto& events = Data->EventItems;
    // Backwards for the same reason as in the behaviours. An event that has lost its last
    // behaviour is removed, which can leave the entry invalid for IsValidEntry.
    for (int i = events.Count() - 1; i >= 0; --i) {
        events.At(i)->RemoveTargetByID(targetID);
        if (events.At(i)->BehaviourItems.IsEmpty())
            events.Delete(i);
    }
}

// Finds or creates the event, its first behaviour and the target, then points the record at them.
// Data must already exist. An existing target is reused, so calling this twice with the same event
// and ID does not add a second one.
void TInteractiveEntry::CreateNewTarget(const QString& eventType, const QString& targetID,
                                        TInteractiveRecord& record, bool setChecked)
{
    // Checked first, so that a refused call leaves no half-made event behind.
    if (targetID.isEmpty())
        throw EPlainError(QStringLiteral("TargetID can not be a null string."));
    TInteractiveEvent* event = Data->GetEvent(eventType);
    if (!event) {
        auto created = std::make_unique<TInteractiveEvent>();
        created->EventType = eventType;
        event = &Data->EventItems.Add(std::move(created));
    }
    // Matters for an event that was already there but has no behaviours; one created just above
    // brings its own.
    if (event->BehaviourItems.IsEmpty())
        event->BehaviourItems.Add(std::make_unique<TInteractiveBehaviour>());
    TInteractiveBehaviour* behaviour = event->BehaviourItems.At(0);
    // The marks are only ever set here, never removed: false leaves an existing event and
    // behaviour as they are, and an existing target keeps its own mark either way.
    if (setChecked) {
        event->IsChecked = true;
        behaviour->IsChecked = true;
    }
    TInteractiveTarget* target = Data->FindTarget(eventType, targetID);
    if (!target) {
        auto created = std::make_unique<TInteractiveTarget>();
        created->Master = behaviour;
        created->IsChecked = setChecked;
        created->TargetID = targetID;
        target = &behaviour->TargetItems.Add(std::move(created));
    }
    // The record is emptied first so that nothing from its earlier use remains beside the new
    // values. The objects it now refers to stay owned by the lists in Data.
    record.Clear();
    record.EntryIndex = 0;
    record.Event = event;
    record.Behaviour = behaviour;
    record.Target = target;
}
