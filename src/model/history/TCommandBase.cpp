/*
 * Gives commands their lookup of components by key, resolved again from the root group at each
 * call, so that no pointer has to outlive a deleted component. A key is split into group path and
 * ID, the path is walked down one group at a time, and the ID is then sought among the direct
 * children of the last group. The lookups answer null without a bound worker, while SelectInGroup
 * and LeaveEditingOf act through the worker to keep selection and editing in step with a replay.
 */
#include "model/history/TCommandBase.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/UUndoWorkerIntf.h"

void TCommandBase::BindWorker(IUndoPageWorker* worker)
{
    if (!worker)
        throw EPlainError(QStringLiteral("\"Worker\" not a TVellPageWorker object."));
    FPageWorker = worker;
}

void TCommandBase::ParseKey(const QString& key, QString& groupPath, QString& controlID)
{
    groupPath.clear();
    controlID.clear();
    // The first bar splits the key: "g1,g2|c5" gives the path "g1,g2" and the ID "c5", while "|c5"
    // gives an empty path, so the component lies directly in the root group.
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        controlID = QStringLiteral("-1");
        throw EPlainError(QStringLiteral("Invalid component key \"%1\".").arg(key));
    }
    groupPath = key.left(bar);
    controlID = key.mid(bar + 1);
}

QString TCommandBase::ComKey(const TVellComponent& com)
{
    return com.GetGroupPathToRootGroup() + QLatin1Char('|') + com.ID();
}

TVellGroup* TCommandBase::FindGroupByPath(const QString& groupPath) const
{
    if (!FPageWorker)
        return nullptr;
    TVellGroup* group = FPageWorker->UndoRootGroup();
    if (!group || groupPath.isEmpty())
        return group;
    // Each ID is sought only among the direct children of the group before it, so "g1,g2" fails
    // when g2 exists but is not inside g1. A component that is no group ends the walk as well.
    for (const QString& id : groupPath.split(QLatin1Char(','))) {
        group = AsVellGroup(group->GetComByID(id, false));
        if (!group)
            return nullptr;
    }
    return group;
}

TVellComponent* TCommandBase::FindCom(const QString& groupPath, const QString& controlID) const
{
    TVellGroup* group = FindGroupByPath(groupPath);
    return group ? group->GetComByID(controlID, false) : nullptr;
}

TVellComponent* TCommandBase::FindComByKey(const QString& key) const
{
    QString path, id;
    ParseKey(key, path, id);
    return FindCom(path, id);
}

TVellGroup* TCommandBase::RequireGroupByPath(const QString& groupPath, const QString& controlID) const
{
    if (TVellGroup* group = FindGroupByPath(groupPath))
        return group;
    throw EPlainError(QStringLiteral("The group \"%1\" that held the component \"%2\" no longer exists.")
                          .arg(groupPath, controlID));
}

TVellComponent* TCommandBase::FindComAnywhere(const QString& id) const
{
    TVellRootGroup* root = FPageWorker ? FPageWorker->UndoRootGroup() : nullptr;
    if (!root || id.isEmpty())
        return nullptr;
    return root->GetComByID(id, true);
}

QString TCommandBase::ChildPathOf(const TVellGroup& group)
{
    return group.ChildGroupPath();
}

void TCommandBase::SelectInGroup(const QString& groupPath, const QStringList& ids)
{
    TVellGroup* group = FindGroupByPath(groupPath);
    if (!group)
        return;
    // The group is entered before its children are selected, and false keeps the replay from
    // recording a step of its own.
    if (!group->IsRootGroup() && !group->IsEditing())
        FPageWorker->EditGroup(group, false, nullptr);
    QList<TVellComponent*> found;
    for (const QString& id : ids)
        if (TVellComponent* com = group->GetComByID(id, false))
            found << com;
    // The components are collected before the old selection is cleared, so it is not cleared here
    // when none of the IDs is found.
    if (found.isEmpty())
        return;
    group->SelNone(false);
    for (TVellComponent* com : found)
        group->AddComToSelItems(com);
    group->SelCurrentItems();
    FPageWorker->UpdateSelection();
}

namespace {

bool IsWithin(const TVellComponent* com, const TVellComponent* ancestor)
{
    // A component counts as within itself, so deleting the edited group also ends its editing.
    for (const TVellComponent* c = com; c; c = c->ParentGroup() ? &c->ParentGroup()->GroupCom() : nullptr)
        if (c == ancestor)
            return true;
    return false;
}

} // namespace

// Replaying steps may have entered groups the edit did not; the worker must
// never be left editing a group that is gone.
void TCommandBase::LeaveEditingOf(const TVellComponent& com)
{
    // Works outwards from the active group, leaving one group at a time until the active one lies
    // outside the component. Needs a bound worker.
    for (TVellGroup* active = FPageWorker->UndoActiveGroup(); active && IsWithin(active, &com);) {
        FPageWorker->EndEditGroup(active, false, false);
        TVellGroup* next = FPageWorker->UndoActiveGroup();
        // If the worker did not change its active group, another round would repeat the same call
        // forever.
        if (next == active)
            break;
        active = next;
    }
}

