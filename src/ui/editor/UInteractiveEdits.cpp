/*
 * Turns changes of a component's interaction data into undo steps, in two ways. Edit lets Draft
 * run the change on a clone, gets a command holding the old and the new data, and has the worker
 * apply it. Typed parameters work the other way round: BeginParamChange clones the data before the
 * editor writes, and EndParamChange records what already stands in the entry. FRunStart, FRunStep
 * and FRunKey carry a run of typed values from one call to the next, so that a later value
 * replaces the step of the earlier one. The static functions at the end find and change nodes in
 * whatever data they are given, without recording.
 */
#include "ui/editor/UInteractiveEdits.h"

#include "base/core/Logger.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/TInteractiveCmd.h"
#include "ui/editor/UInteractiveDataIntf.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <QScopeGuard>

#include <exception>

TInteractiveEdits::TInteractiveEdits(IUndoPageWorker* worker) : FWorker(worker) {}

TInteractiveEdits::~TInteractiveEdits() = default;

void TInteractiveEdits::SetWorker(IUndoPageWorker* worker)
{
    if (worker == FWorker)
        return;
    FWorker = worker;
    // The kept data and the run belong to the old worker's page. Carried over, FRunStep would be
    // compared with the last command of another undo list.
    FParamBefore.reset();
    EndParamRun();
}

TInteractiveEntry* TInteractiveEdits::EntryOf(const TVellComponent* com, int entryIndex)
{
    auto* entries = com ? dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries()) : nullptr;
    return entries ? entries->Entry(entryIndex) : nullptr;
}

void TInteractiveEdits::PutBack(TVellComponent& com, int entryIndex, std::unique_ptr<TInteractiveData> before)
{
    auto* entries = dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
    if (entries && before)
        entries->ReplaceEntryData(entryIndex, std::move(before));
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TInteractiveDataReplacedMessage(&com));
}

bool TInteractiveEdits::MayEdit() const
{
    return FWorker && FWorker->EditRefusal() == TEditRefusal::None;
}

bool TInteractiveEdits::Record(TVellComponent& com, int entryIndex, const TInteractiveData& before,
                               const TCommandBase* replacing, const TCommandBase** made)
{
    auto command = std::make_unique<TInteractiveCmd>(com, entryIndex, before);
    // The pointer must be taken before the command is moved away. It is for use only when Record
    // returns true, since the command belongs to the worker from then on.
    if (made)
        *made = command.get();
    return FWorker->RecordEdit(std::move(command), TPageContentChangedType::CcContentPropChanged, replacing);
}

// The copy stands in the entry only while change runs; the data shown is
// back in place, untouched, before anything else can look at the entry.
std::unique_ptr<TInteractiveCmd> TInteractiveEdits::Draft(TVellComponent& com, int entryIndex,
                                                          const std::function<bool(TInteractiveData&)>& change)
{
    auto* entries = dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
    TInteractiveEntry* entry = entries ? entries->Entry(entryIndex) : nullptr;
    if (!entry)
        return nullptr;
    // Only the data is exchanged; entry stays the same object, so entry->Data is the clone from
    // here on.
    std::unique_ptr<TInteractiveData> shown = entries->ReplaceEntryData(entryIndex, entry->Data->Clone());
    // The guard acts on each way out, also when change throws. It is declared after shown and so
    // runs before shown is destroyed, and the returned command is built before the guard takes the
    // clone out again.
    const auto restore = qScopeGuard([&] { entries->ReplaceEntryData(entryIndex, std::move(shown)); });
    if (!change(*entry->Data))
        return nullptr;
    // Made while the copy stands in the entry: the copy is the new data.
    return std::make_unique<TInteractiveCmd>(com, entryIndex, *shown);
}

bool TInteractiveEdits::Edit(TVellComponent& com, int entryIndex,
                             const std::function<bool(TInteractiveData&)>& change)
{
    if (!EntryOf(&com, entryIndex) || !MayEdit())
        return false;
    // The run ends even if this edit then records nothing, so a value typed afterwards cannot be
    // merged into a step from before it.
    EndParamRun();
    // Where the panel was, shown again when the step is taken back.
    const TInteractivePosition before = TInteractiveCmd::EntriesOf(com)->LastShownPosition();
    std::unique_ptr<TInteractiveCmd> step;
    // An exception leaves step null, the same as a change that returned false. Draft's guard has
    // put the shown data back by the time the handler runs.
    try {
        step = Draft(com, entryIndex, change);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Interaction edit dropped: ") + QString::fromUtf8(error.what()));
    }
    if (!step)
        return false;
    step->SetPositionBefore(before);
    // Draft left the old data in the entry; the new data gets there only through this call.
    if (!FWorker->ApplyEdit(std::move(step), TPageContentChangedType::CcContentPropChanged))
        return false;
    com.Repaint();
    return true;
}

// Call this before the editor writes the value, as the clone is what undo goes back to. A second
// call replaces the kept data, and a missing entry clears it, which makes EndParamChange return
// false.
void TInteractiveEdits::BeginParamChange(TVellComponent& com, int entryIndex)
{
    TInteractiveEntry* entry = EntryOf(&com, entryIndex);
    FParamBefore = entry ? entry->Data->Clone() : nullptr;
}

void TInteractiveEdits::EndParamRun()
{
    FRunStart.reset();
    FRunStep = nullptr;
    FRunKey.clear();
}

bool TInteractiveEdits::EndParamChange(TVellComponent& com, int entryIndex, const TInteractiveCommand* command,
                                       const QString& paramName)
{
    // Moved out before the tests, so the kept data is used up on each way out and a second End
    // without a Begin returns false.
    std::unique_ptr<TInteractiveData> before = std::move(FParamBefore);
    if (!FWorker || !before || !EntryOf(&com, entryIndex))
        return false;
    // The command's address tells apart equal commands of one entry. It is only compared as text,
    // never turned back into a pointer.
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(com.ID())
                            .arg(entryIndex)
                            .arg(quintptr(command))
                            .arg(paramName);
    // The step may be replaced only while it is still the last one; after an undo or another edit
    // the run is over. Typing 1, 12, 123 in one field makes the first call record from the data
    // before 1, and the next two replace that step while still starting from FRunStart, so one
    // undo goes back to before 1.
    const bool continues = FRunStep && key == FRunKey && FWorker->UndoManager()->LastCommand() == FRunStep;
    const TCommandBase* made = nullptr;
    if (continues && Record(com, entryIndex, *FRunStart, FRunStep, &made)) {
        FRunStep = made;
        return true;
    }
    // A new run (or one that cannot be extended, as after a save).
    FRunKey = key;
    FRunStart = std::move(before);
    if (!Record(com, entryIndex, *FRunStart, nullptr, &made)) {
        // Refused (the page became uneditable while the value was typed):
        // the change itself goes too.
        PutBack(com, entryIndex, std::move(FRunStart));
        EndParamRun();
        return false;
    }
    // A recorded command need not end up last in the undo list. The pointer is then dropped, and
    // the next change starts a new step instead of replacing this one.
    FRunStep = FWorker->UndoManager()->LastCommand() == made ? made : nullptr;
    return true;
}

bool TInteractiveEdits::SetParamStrict(TInteractiveCommand& command, const QString& paramName,
                                       const QVariant& value)
{
    TInteractiveCommandParam* param = command.Params.Find(paramName);
    if (!param || !value.isValid())
        return false;
    // A parameter that holds no valid value yet has no kind to convert to and takes the value as
    // it is.
    const QMetaType kind = param->Value.metaType();
    if (param->Value.isValid() && !value.canConvert(kind))
        return false;
    // canConvert looks only at the types, so the text "abc" passes it for a whole number; convert
    // looks at the content and fails. The command is not touched until both have passed.
    QVariant converted = value;
    if (param->Value.isValid() && !converted.convert(kind))
        return false;
    command.SetValue(paramName, converted);
    return true;
}

bool TInteractiveEdits::AddCommand(TVellComponent& source, int entryIndex, const QString& eventType,
                                   TVellComponent& target, const QString& cmdName, const QString& paramName,
                                   const QVariant& value, TInteractiveRecord& result, QString* error)
{
    QString reason;
    const bool done = Edit(source, entryIndex, [&](TInteractiveData&) {
        // Made in the copy standing in the entry; the panel shows the new
        // command once the step has put the copy in place.
        TInteractiveRecord record = source.AddInteractiveCmd(entryIndex, eventType, &target, cmdName, true);
        TInteractiveCommand* command = record.Command.get();
        if (!command)
            return false;
        // The command already stands in the copy here; returning false discards the copy and the
        // command with it.
        if (!paramName.isEmpty() && !SetParamStrict(*command, paramName, value)) {
            reason = QStringLiteral("The command \"%1\" cannot take %2 = \"%3\".")
                         .arg(cmdName, paramName, value.toString());
            return false;
        }
        source.LastInteractiveRec = record;
        return true;
    });
    // reason is filled only for a parameter that does not fit; a refused page, a missing entry or
    // an exception gets this general text.
    if (!done && reason.isEmpty())
        reason = QStringLiteral("The command \"%1\" could not be added.").arg(cmdName);
    if (!done) {
        TLogger::GetInstance()->Warn(reason);
        if (error)
            *error = reason;
        return false;
    }
    // The nodes of the data now in place, found again by the names the
    // step kept.
    result = source.LastInteractiveRec;
    return true;
}

// ---- Changes of the data.

TInteractiveEdits::TPath TInteractiveEdits::PathOf(const TInteractiveEvent* event, const TInteractiveTarget* target,
                                                   const TInteractiveCommand* command)
{
    TPath path;
    if (!event)
        return path;
    path.EventType = event->EventType;
    const TInteractiveBehaviour* behaviour = event->BehaviourItems.IsEmpty() ? nullptr : event->BehaviourItems.At(0);
    if (!behaviour || !target)
        return path;
    // IndexOf gives -1 for a target outside the event's first behaviour, and Command then stays -1
    // too. The third command of the second target gives Target 1 and Command 2.
    path.Target = behaviour->TargetItems.IndexOf(target);
    if (path.Target >= 0 && command)
        path.Command = target->CommandItems.IndexOf(command);
    return path;
}

TInteractiveEvent* TInteractiveEdits::EventAt(TInteractiveData& data, const TPath& path)
{
    return path.EventType.isEmpty() ? nullptr : data.GetEvent(path.EventType);
}

TInteractiveBehaviour* TInteractiveEdits::BehaviourAt(TInteractiveData& data, const TPath& path)
{
    TInteractiveEvent* event = EventAt(data, path);
    return event && !event->BehaviourItems.IsEmpty() ? event->BehaviourItems.At(0) : nullptr;
}

TInteractiveTarget* TInteractiveEdits::TargetAt(TInteractiveData& data, const TPath& path)
{
    TInteractiveBehaviour* behaviour = BehaviourAt(data, path);
    // The range is tested against the data passed in, which need not be the data the path was
    // taken from.
    if (!behaviour || path.Target < 0 || path.Target >= behaviour->TargetItems.Count())
        return nullptr;
    return behaviour->TargetItems.At(path.Target);
}

TInteractiveCommand* TInteractiveEdits::CommandAt(TInteractiveData& data, const TPath& path)
{
    TInteractiveTarget* target = TargetAt(data, path);
    if (!target || path.Command < 0 || path.Command >= target->CommandItems.Count())
        return nullptr;
    return target->CommandItems.At(path.Command);
}

bool TInteractiveEdits::SetChecked(TInteractiveData& data, const TPath& path, bool checked)
{
    bool* flag = nullptr;
    // The deepest index decides alone: if the command is not found, the flag stays null and the
    // target is not changed in its place.
    if (path.Command >= 0) {
        TInteractiveCommand* command = CommandAt(data, path);
        flag = command ? &command->IsChecked : nullptr;
    } else if (path.Target >= 0) {
        TInteractiveTarget* target = TargetAt(data, path);
        flag = target ? &target->IsChecked : nullptr;
    } else {
        TInteractiveEvent* event = EventAt(data, path);
        flag = event ? &event->IsChecked : nullptr;
    }
    // Returning false for an equal value keeps Edit from recording a step that changes nothing.
    if (!flag || *flag == checked)
        return false;
    *flag = checked;
    return true;
}

bool TInteractiveEdits::SwapTargets(TInteractiveEvent& event, int from, int to)
{
    if (event.BehaviourItems.IsEmpty() || from == to)
        return false;
    auto& targets = event.BehaviourItems.At(0)->TargetItems;
    if (from < 0 || to < 0 || from >= targets.Count() || to >= targets.Count())
        return false;
    std::swap(targets.Items[size_t(from)], targets.Items[size_t(to)]);
    return true;
}

bool TInteractiveEdits::MoveCommand(TInteractiveTarget& target, int from, int to)
{
    auto& items = target.CommandItems.Items;
    const int count = int(items.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return false;
    // Taken out first, as erasing the slot would otherwise destroy the command.
    std::unique_ptr<TInteractiveCommand> moved = std::move(items[size_t(from)]);
    items.erase(items.begin() + from);
    // to counts in the list after the erase, so it needs no correction. Moving 0 to 2 in A B C D
    // leaves B C D and then gives B C A D; moving 3 to 1 gives A D B C.
    items.insert(items.begin() + to, std::move(moved));
    return true;
}

bool TInteractiveEdits::DeleteEvent(TInteractiveData& data, TInteractiveEvent& event)
{
    const int index = data.EventItems.IndexOf(&event);
    if (index < 0)
        return false;
    data.EventItems.Delete(index);
    return true;
}

bool TInteractiveEdits::DeleteTarget(TInteractiveData& data, TInteractiveEvent& event, TInteractiveTarget& target)
{
    if (event.BehaviourItems.IsEmpty())
        return false;
    auto& targets = event.BehaviourItems.At(0)->TargetItems;
    const int index = targets.IndexOf(&target);
    if (index < 0)
        return false;
    targets.Delete(index);
    // The event may be gone after this, so a caller must not use its references to target or event
    // once true is returned.
    if (targets.IsEmpty())
        DeleteEvent(data, event);
    return true;
}

bool TInteractiveEdits::DeleteCommand(TInteractiveData& data, TInteractiveEvent& event, TInteractiveTarget& target,
                                      TInteractiveCommand& command)
{
    const int index = target.CommandItems.IndexOf(&command);
    if (index < 0)
        return false;
    // The last command goes together with its target. With one target holding one command, the
    // call passes through DeleteTarget to DeleteEvent and the whole event is removed.
    if (target.CommandItems.Count() < 2)
        return DeleteTarget(data, event, target);
    target.CommandItems.Delete(index);
    return true;
}
