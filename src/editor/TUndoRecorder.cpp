/*
 * Turns plain records of group operations into undo commands and adds them to the page's history.
 * AddGroupUndoCommand calls Translate, which takes the path of the group being edited and lets a
 * TTranslation build the command that fits the record's kind. An array record is built child by
 * child through the same Make. Records name components by ID, so each one is looked up on the page
 * as it stands at that moment.
 */
#include "editor/TUndoRecorder.h"

#include "components/UVellGroup.h"
#include "components/UVellRootGroup.h"
#include "editor/TAddCmd.h"
#include "editor/TCmdArray.h"
#include "editor/TGroupCmd.h"
#include "editor/TLockCmd.h"
#include "editor/TOrderCmd.h"
#include "editor/TPropertyCmd.h"
#include "editor/TUndoManager.h"
#include "editor/UUndoWorkerIntf.h"

#include <QMap>

namespace {

using TKind = TGroupUndoCommand::TKind;

// With an empty path the ID stands alone, without a leading comma: "" and "b" give "b", while "a"
// and "b" give "a,b".
QString JoinPath(const QString& path, const QString& id)
{
    return path.isEmpty() ? id : path + QLatin1Char(',') + id;
}

// Where a record's components are, or were: those still on the page answer
// for themselves; those already gone lay in the group being edited, or, in
// a step that dissolved a group, in that group.
class TTranslation {
public:
    TTranslation(IUndoPageWorker& worker, const QString& deletedPath) : FWorker(worker), FDeletedPath(deletedPath) {}

    std::unique_ptr<TCommandBase> Make(const TGroupUndoCommand& record) const;

private:
    TVellComponent* Live(const QString& id) const
    {
        TVellRootGroup* root = FWorker.UndoRootGroup();
        // Null without a page, for an empty ID and for an ID not found. AddComs and MakeGroup take
        // null to mean that the component is gone, and record it by path and ID instead.
        return root && !id.isEmpty() ? root->GetComByID(id, true) : nullptr;
    }
    void AddComs(TComponentCommandBase& command, const TGroupUndoCommand& record) const
    {
        for (const TUndoComEntry& entry : record.Coms) {
            if (TVellComponent* com = Live(entry.ComID))
                command.AddComponent(com, entry.Xml);
            else
                command.AddRecord(FDeletedPath, entry.ComID, entry.Xml);
        }
    }
    // The path of the group's parent: where its members are now, when the
    // group is gone.
    QString ParentPathOf(const TGroupUndoCommand& record) const
    {
        // The order matters: a living group answers for itself, then comes the parent noted by
        // MakeArray, then the first member still on the page. The path for deleted components is
        // the last resort.
        if (TVellComponent* group = Live(record.GroupID))
            return group->GetGroupPathToRootGroup();
        if (FDissolvedParents.contains(record.GroupID))
            return FDissolvedParents.value(record.GroupID);
        for (const TUndoComEntry& entry : record.Coms)
            if (TVellComponent* com = Live(entry.ComID))
                return com->GetGroupPathToRootGroup();
        return FDeletedPath;
    }
    std::unique_ptr<TCommandBase> MakeGroup(const TGroupUndoCommand& record) const;
    std::unique_ptr<TCommandBase> MakeArray(const TGroupUndoCommand& record) const;

    IUndoPageWorker& FWorker;
    QString FDeletedPath;
    // Groups dissolved by the record: the path of the parent they were in.
    QMap<QString, QString> FDissolvedParents;
};

std::unique_ptr<TCommandBase> TTranslation::MakeGroup(const TGroupUndoCommand& record) const
{
    auto command = std::make_unique<TGroupCmd>();
    command->GroupType = record.GroupType;
    // The key joins the parent's path and the group's ID with a bar: path "a" and group "b" give
    // "a|b".
    command->SetGroupComKey(ParentPathOf(record) + QLatin1Char('|') + record.GroupID);
    for (const TUndoComEntry& entry : record.Coms) {
        if (TVellComponent* com = Live(entry.ComID))
            command->AddComponent(com, QString());
        else
            command->AddRecord(FDeletedPath, entry.ComID, QString());
    }
    return command;
}

// A deletion that left a group with one child is recorded with the
// dissolving of that group: what was deleted lay inside it, and the array
// replays the dissolving itself.
std::unique_ptr<TCommandBase> TTranslation::MakeArray(const TGroupUndoCommand& record) const
{
    // Changed in a copy, so the new paths hold for the children of this array, nested arrays
    // included, and the caller's translation stays as it was.
    TTranslation inner = *this;
    bool dissolves = false;
    // A pass of its own before any child is built: a deletion may stand in the list ahead of the
    // dissolving, and its path must be right by then.
    for (const TGroupUndoCommand& child : record.Commands)
        if (child.Kind == TKind::Group && child.GroupType == TGroupType::GtUnGroup && !Live(child.GroupID)) {
            const QString parentPath = ParentPathOf(child);
            inner.FDissolvedParents.insert(child.GroupID, parentPath);
            // With the parent at "a" and the dissolved group "b", components that are gone get the
            // path "a,b".
            inner.FDeletedPath = JoinPath(parentPath, child.GroupID);
            dissolves = true;
        }
    auto array = std::make_unique<TCmdArray>();
    for (const TGroupUndoCommand& child : record.Commands) {
        std::unique_ptr<TCommandBase> command = inner.Make(child);
        // Without a dissolved group the deletion keeps the flag as TDeleteCmd set it.
        if (auto* deletion = dynamic_cast<TDeleteCmd*>(command.get()); deletion && dissolves)
            deletion->IsAutoUnGroup = false;
        if (command)
            array->AddCommand(std::move(command));
    }
    return array;
}

std::unique_ptr<TCommandBase> TTranslation::Make(const TGroupUndoCommand& record) const
{
    switch (record.Kind) {
    case TKind::Add: {
        auto command = std::make_unique<TAddCmd>();
        AddComs(*command, record);
        return command;
    }
    case TKind::Delete: {
        auto command = std::make_unique<TDeleteCmd>();
        AddComs(*command, record);
        return command;
    }
    case TKind::Group:
        return MakeGroup(record);
    case TKind::Lock:
    case TKind::LockSize: {
        // The size command derives from TLockCmd, so one pointer type serves both kinds and the
        // filling below is shared.
        std::unique_ptr<TLockCmd> command =
            record.Kind == TKind::Lock ? std::make_unique<TLockCmd>() : std::make_unique<TLockSizeCmd>();
        command->LockType = record.LockType;
        for (const TUndoComEntry& entry : record.Coms)
            command->AddComponent(Live(entry.ComID), QString());
        return command;
    }
    case TKind::Property: {
        auto command = std::make_unique<TPropertyCmd>();
        for (const TUndoPropValue& value : record.Props)
            command->AddPropValue(Live(value.ComID), value.PropName, value.OldValue, value.NewValue, false, false);
        return command;
    }
    case TKind::Order: {
        auto command = std::make_unique<TOrderCmd>();
        for (const TUndoOrderEntry& entry : record.Orders)
            command->AddComponent(Live(entry.ComID), entry.OldZOrder, entry.NewZOrder);
        return command;
    }
    case TKind::Array:
        return MakeArray(record);
    }
    return nullptr;
}

} // namespace

// The leading :: reaches the free procedure; inside the class the plain name would find this
// method, which hides it.
void TUndoRecorder::RecordZOrderChange(TVellComponent& com, int oldZOrder)
{
    ::RecordZOrderChange(&com, oldZOrder);
}

std::unique_ptr<TCommandBase> TUndoRecorder::Translate(const TGroupUndoCommand& record) const
{
    // Read at each call, so components already gone are placed in the group being edited when the
    // record arrives. Without an active group their path is empty.
    TVellGroup* active = FWorker.UndoActiveGroup();
    return TTranslation(FWorker, active ? TCommandBase::ChildPathOf(*active) : QString()).Make(record);
}

void TUndoRecorder::AddGroupUndoCommand(const TGroupUndoCommand& record)
{
    TUndoManager* manager = FWorker.UndoManager();
    if (!manager)
        return;
    // Translating lies inside the try too: a failure there or in AddCommand does not reach the
    // caller, but marks the page as changed in a way undo cannot take back.
    try {
        manager->AddCommand(Translate(record));
    } catch (...) {
        if (FWorker.HasUndoPage())
            FWorker.SetPageSpecialModified();
    }
}
