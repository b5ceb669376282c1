/*
 * Exchanges a repeater and the components it replaced by deleting one side and re-creating the
 * other from its stored XML. Both directions first require the parent group, then bring the worker
 * to the right edited group through RestoreEditing and finish by selecting what came back.
 * Everything is kept as IDs and text, and looked up again at each step.
 */
#include "ui/editor/TTranstateToRepeaterCmd.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/UUndoWorkerIntf.h"

#include <QPointF>

namespace {

// True when com lies below group at any depth.
bool LiesInside(const TVellComponent* com, const TVellGroup* group)
{
    // The walk starts at the parent, so a group does not lie inside itself, and a null component
    // gives false.
    for (const IVellGroup* parent = com ? com->ParentGroup() : nullptr; parent;
         parent = parent->GroupCom().ParentGroup())
        if (&parent->GroupCom() == group)
            return true;
    return false;
}

} // namespace

TTranstateToRepeaterCmd::TTranstateToRepeaterCmd(const QString& repeatParentID, const QString& oldEditGroupID,
                                                 const QString& oldData, const QString& repeatData,
                                                 const QStringList& selComIDs, const QString& repeatID)
    : FGroupID(repeatParentID), FOldData(oldData), FRepeatData(repeatData), FSelComIDs(selComIDs),
      FRepeatID(repeatID), FOldEditGroupID(oldEditGroupID)
{
}

TVellGroup* TTranstateToRepeaterCmd::FindGroup(const QString& id) const
{
    TVellRootGroup* root = FPageWorker->UndoRootGroup();
    if (!root)
        return nullptr;
    // The root is compared on its own, since the search is made among the components it holds.
    if (id == root->ID())
        return root;
    return AsVellGroup(root->GetComByID(id, true));
}

TVellGroup* TTranstateToRepeaterCmd::RequireGroup() const
{
    if (TVellGroup* group = FindGroup(FGroupID))
        return group;
    throw EPlainError(QStringLiteral("The group \"%1\" that held the repeater no longer exists.").arg(FGroupID));
}

// Moves only along one branch of the group tree: up when the target encloses the active group,
// down when it lies inside it. A missing target, or one on another branch, leaves the editing
// where it is.
void TTranstateToRepeaterCmd::RestoreEditing(const QString& groupID)
{
    TVellGroup* target = FindGroup(groupID);
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (!target || !active || active == target)
        return;
    if (LiesInside(active, target)) {
        while (active && active != target) {
            FPageWorker->EndEditGroup(active, false, false);
            TVellGroup* next = FPageWorker->UndoActiveGroup();
            if (next == active)
                return; // the worker refused: stop rather than loop
            active = next;
        }
        return;
    }
    if (!LiesInside(target, active))
        return;
    // Enters one level per turn. With root holding A and A holding B, going from root to B first
    // climbs from B to A, whose parent is active, and enters A; the next turn enters B.
    while (active != target) {
        // The group on the way down whose parent is the active group.
        TVellComponent* step = target;
        while (step && step->ParentGroup() != active)
            step = step->ParentGroup() ? &step->ParentGroup()->GroupCom() : nullptr;
        TVellGroup* group = AsVellGroup(step);
        if (!group)
            return;
        FPageWorker->EditGroup(group, false, nullptr);
        // The worker did not enter the group, so going on would repeat the same step for ever.
        if (FPageWorker->UndoActiveGroup() != group)
            return;
        active = group;
    }
}

// IDs not found in the group are passed over, so the selection can end up smaller than the list,
// or empty.
void TTranstateToRepeaterCmd::SelectListed(TVellGroup& group)
{
    group.SelNone(false);
    for (const QString& id : FSelComIDs)
        if (TVellComponent* com = group.GetComByID(id, false))
            group.AddComToSelItems(com);
    group.SelCurrentItems();
}

// Undo: the repeater goes and the replaced components return. The group is required before
// anything is deleted, so a lost group raises with the page still untouched.
void TTranstateToRepeaterCmd::Execute()
{
    TVellGroup* group = RequireGroup();
    if (TVellComponent* repeater = group->GetComByID(FRepeatID, false)) {
        // Editing must leave the repeater before it is deleted, or the active group could be one
        // that no longer exists.
        LeaveEditingOf(*repeater);
        group->DeleteCom2(repeater, false, false, false);
    }
    QList<TVellComponent*> created;
    group->CreateComItemsByXMLStr(FOldData, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
    group->NotificationComsAdd(created);
    RestoreEditing(FOldEditGroupID);
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (!active)
        return;
    SelectListed(*active);
    // None of the listed components is in the edited group, so its whole content is selected
    // instead.
    if (active->SelItems().isEmpty())
        active->SelAll();
}

// Redo: the listed components go and the repeater returns. Deletion works on the group's
// selection, so SelectListed decides exactly what is removed.
void TTranstateToRepeaterCmd::UnExecute()
{
    TVellGroup* group = RequireGroup();
    RestoreEditing(FGroupID);
    SelectListed(*group);
    const bool allowEmpty = group->IsAllowEmpty();
    // The selection may be all the group holds. If both of its two components are listed, the
    // group stands empty until the repeater is created below, which must be permitted for that
    // moment.
    group->SetIsAllowEmpty(true);
    try {
        group->DeleteSelComs(false);
    } catch (...) {
        // The group's own setting is put back on failure too, before the error goes on to the
        // caller.
        group->SetIsAllowEmpty(allowEmpty);
        throw;
    }
    group->SetIsAllowEmpty(allowEmpty);
    QList<TVellComponent*> created;
    group->CreateComItemsByXMLStr(FRepeatData, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual,
                                  false);
    group->NotificationComsAdd(created);
    // Only the re-created components are to be selected, so any selection left in the group is
    // cleared first.
    group->SelNone(false);
    for (TVellComponent* com : created)
        group->AddComToSelItems(com);
    group->SelCurrentItems();
}
