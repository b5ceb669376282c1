/*
 * Turns records of group changes into undo commands and hands them to the page worker.
 * AddGroupUndoCommand calls Translate, which sets up a TTranslation with the worker and a fallback
 * path; Make then picks the command class by the record's kind, and array records recurse through
 * a nested TTranslation. Components are looked up by ID at the time of translation, and for
 * additions, deletions and groupings those not found are entered by path and ID instead.
 */
#include "ui/editor/TUndoRecorder.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TGroupCmd.h"
#include "ui/editor/TLockCmd.h"
#include "ui/editor/TOrderCmd.h"
#include "ui/editor/TPropertyCmd.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"

namespace {

using TKind = TGroupUndoCommand::TKind;

// Where a record's components are, or were: those still on the page answer
// for themselves; those already gone lay in the group the record names.
class TTranslation {
public:
    // fallbackPath: where the gone components of records that name no group
    // lay.
    TTranslation(IUndoPageWorker& worker, const QString& fallbackPath) : FWorker(worker), FFallbackPath(fallbackPath)
    {
    }

    std::unique_ptr<TCommandBase> Make(const TGroupUndoCommand& record) const;

private:
    // Null for an empty ID, a page without a root group or a component that is gone; callers take
    // null to mean that the record must supply the place.
    TVellComponent* Live(const QString& id) const
    {
        TVellRootGroup* root = FWorker.UndoRootGroup();
        return root && !id.isEmpty() ? root->GetComByID(id, true) : nullptr;
    }
    // A path named by the record wins even when it is an empty string; the fallback serves only
    // records that carry none.
    QString PathOf(const TGroupUndoCommand& record) const { return record.GroupPath.value_or(FFallbackPath); }
    // The XML comes from the record in both cases. Only the source of the path differs: the
    // component itself when it is live, the record when it is gone.
    void AddComs(TComponentCommandBase& command, const TGroupUndoCommand& record) const
    {
        for (const TUndoComEntry& entry : record.Coms) {
            if (TVellComponent* com = Live(entry.ComID))
                command.AddComponent(com, entry.Xml);
            else
                command.AddRecord(PathOf(record), entry.ComID, entry.Xml);
        }
    }
    std::unique_ptr<TCommandBase> MakeGroup(const TGroupUndoCommand& record) const;
    std::unique_ptr<TCommandBase> MakeArray(const TGroupUndoCommand& record) const;

    IUndoPageWorker& FWorker;
    QString FFallbackPath;
};

std::unique_ptr<TCommandBase> TTranslation::MakeGroup(const TGroupUndoCommand& record) const
{
    auto command = std::make_unique<TGroupCmd>();
    command->GroupType = record.GroupType;
    TVellComponent* group = Live(record.GroupID);
    // The key is the path of the group's parent, a bar and the group's ID: path P and ID G give
    // P|G. A group already dissolved can't tell its path, so the record's is used.
    command->SetGroupComKey((group ? group->GetGroupPathToRootGroup() : PathOf(record)) + QLatin1Char('|') +
                            record.GroupID);
    for (const TUndoComEntry& entry : record.Coms) {
        // No XML is stored for the members; this command gets only their places and IDs.
        if (TVellComponent* com = Live(entry.ComID))
            command->AddComponent(com, QString());
        else
            command->AddRecord(PathOf(record), entry.ComID, QString());
    }
    return command;
}

std::unique_ptr<TCommandBase> TTranslation::MakeArray(const TGroupUndoCommand& record) const
{
    // The array's path becomes the fallback of its children. If the array names P, a child without
    // a path is placed in P, while a child naming Q keeps Q; nested arrays pass theirs on the same
    // way.
    const TTranslation inner(FWorker, PathOf(record));
    auto array = std::make_unique<TCmdArray>();
    // Children keep their recorded order, and one that yields no command is left out.
    for (const TGroupUndoCommand& child : record.Commands)
        if (std::unique_ptr<TCommandBase> command = inner.Make(child))
            array->AddCommand(std::move(command));
    return array;
}

std::unique_ptr<TCommandBase> TTranslation::Make(const TGroupUndoCommand& record) const
{
    switch (record.Kind) {
    case TKind::Add:
    case TKind::Delete: {
        std::unique_ptr<TAddCmd> command =
            record.Kind == TKind::Add ? std::make_unique<TAddCmd>() : std::make_unique<TDeleteCmd>();
        // Groups record every dissolving they do as steps of their own, so a
        // replayed deletion must not dissolve anything by itself.
        command->IsAutoUnGroup = false;
        AddComs(*command, record);
        return command;
    }
    case TKind::Group:
        return MakeGroup(record);
    case TKind::Lock:
    case TKind::LockSize: {
        std::unique_ptr<TLockCmd> command =
            record.Kind == TKind::Lock ? std::make_unique<TLockCmd>() : std::make_unique<TLockSizeCmd>();
        command->LockType = record.LockType;
        // A component's own lock type goes before the record's, which stands in where the entry
        // has none.
        for (const TUndoComEntry& entry : record.Coms)
            command->AddComponent(Live(entry.ComID), entry.LockType.value_or(record.LockType));
        return command;
    }
    case TKind::Property: {
        auto command = std::make_unique<TPropertyCmd>();
        // Values are stored unpacked, and equal pairs are still entered, though HasChange does not
        // count them. A component that is gone gives null, which AddPropValue ignores.
        for (const TUndoPropValue& value : record.Props)
            command->AddPropValue(Live(value.ComID), value.PropName, value.OldValue, value.NewValue, false, false);
        return command;
    }
    case TKind::Order: {
        auto command = std::make_unique<TOrderCmd>();
        // Missing components and unchanged orders drop out in AddComponent, which also adds the
        // counterparts in other repeater cells.
        for (const TUndoOrderEntry& entry : record.Orders)
            command->AddComponent(Live(entry.ComID), entry.OldZOrder, entry.NewZOrder);
        return command;
    }
    case TKind::Array:
        return MakeArray(record);
    }
    // Reached only by a kind that no case above handles.
    return nullptr;
}

} // namespace

// The leading :: reaches the free function; without it the name would find this method.
void TUndoRecorder::RecordZOrderChange(TVellComponent& com, int oldZOrder)
{
    ::RecordZOrderChange(&com, oldZOrder);
}

// The group being edited supplies the fallback path, as the place of gone components whose record
// names no group. With no active group the path is empty.
std::unique_ptr<TCommandBase> TUndoRecorder::Translate(const TGroupUndoCommand& record) const
{
    TVellGroup* active = FWorker.UndoActiveGroup();
    return TTranslation(FWorker, active ? TCommandBase::ChildPathOf(*active) : QString()).Make(record);
}

// An error while translating or recording is caught here, so the edit that was already made is not
// broken off by its bookkeeping.
void TUndoRecorder::AddGroupUndoCommand(const TGroupUndoCommand& record)
{
    try {
        FWorker.RecordEdit(Translate(record), std::nullopt);
    } catch (...) {
        // The unrecorded change is noted only while the worker still has a page to note it for.
        if (FWorker.HasUndoPage())
            FWorker.NoteUnrecordedChange();
    }
}
