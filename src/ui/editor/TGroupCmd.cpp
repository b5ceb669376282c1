/*
 * Replays changes of the group structure through the page worker. Execute takes a step back and
 * UnExecute makes it again; both pick an operation that finds its components by recorded path, ID
 * or key, because the objects may have been re-created since. Grouping and dissolving work on the
 * active group and its selection, so that group must be the one the step was made in.
 * RecordEditGroup puts the entering or leaving of a group on the history, together with a further
 * step if one is given.
 */
#include "ui/editor/TGroupCmd.h"

#include "model/history/TCmdArray.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"

#include <algorithm>

void TGroupCmd::SetGroupCom(TVellComponent* com)
{
    FGroupComKey = com ? ComKey(*com) : QString();
}

// Runs the opposite of what was recorded: a step of type GtMaster is taken back by UnMaster, one
// of type GtUnMaster by Master.
void TGroupCmd::Execute()
{
    switch (GroupType) {
    case TGroupType::GtGroup: Run(TOperation::UnGroup); break;
    case TGroupType::GtUnGroup: Run(TOperation::Group); break;
    case TGroupType::GtEditGroup: Run(TOperation::EndEdit); break;
    case TGroupType::GtUnEditGroup: Run(TOperation::Edit); break;
    case TGroupType::GtMaster: Run(TOperation::UnMaster); break;
    case TGroupType::GtUnMaster: Run(TOperation::Master); break;
    }
}

void TGroupCmd::UnExecute()
{
    switch (GroupType) {
    case TGroupType::GtGroup: Run(TOperation::Group); break;
    case TGroupType::GtUnGroup: Run(TOperation::UnGroup); break;
    case TGroupType::GtEditGroup: Run(TOperation::Edit); break;
    case TGroupType::GtUnEditGroup: Run(TOperation::EndEdit); break;
    case TGroupType::GtMaster: Run(TOperation::Master); break;
    case TGroupType::GtUnMaster: Run(TOperation::UnMaster); break;
    }
}

void TGroupCmd::Run(TOperation operation)
{
    switch (operation) {
    case TOperation::Group: MakeGroup(false); break;
    case TOperation::Master: MakeGroup(true); break;
    case TOperation::UnGroup: Dissolve(false); break;
    case TOperation::UnMaster: Dissolve(true); break;
    case TOperation::Edit: SetEditing(true); break;
    case TOperation::EndEdit: SetEditing(false); break;
    }
}

void TGroupCmd::MakeGroup(bool master)
{
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (!active)
        return;
    active->SelNone(true);
    for (qsizetype i = 0; i < FList.size(); ++i) {
        TVellComponent* member = FindCom(FList[i].GroupPath, FList[i].ControlID);
        // Every member must be found before the worker is asked to group, so a partly resolved
        // list never makes a smaller group.
        if (!member)
            return;
        // The first member replaces the selection and the others join it.
        if (i == 0)
            active->SelOneItem(member);
        else
            active->AddComToSelItems(member);
    }
    if (FList.isEmpty())
        return;
    active->SelCurrentItems();
    FPageWorker->UpdateSelection();
    // Only the ID is handed on; the path is not needed, as the new group is made from the
    // selection in the active group.
    QString path, id;
    ParseKey(FGroupComKey, path, id);
    if (master)
        FPageWorker->Master(false, id);
    else if (TVellGroup* group = FPageWorker->Group(false, id))
        RestoreGroupBounds(*group);
}

void TGroupCmd::RestoreGroupBounds(TVellGroup& group)
{
    if (FGroupBounds.isNull())
        return;
    // Moving the children by the shift cancels the move of the frame. If the new group lies at
    // (100, 50) and the recorded bounds start at (80, 40), the shift is (20, 10): a child at (0,
    // 0) goes to (20, 10), which is still (100, 50) outside the group.
    const QPointF shift = group.Position() - FGroupBounds.topLeft();
    for (TVellComponent* com : group.Items())
        com->SetPosition(com->Position() + shift);
    // The children stay where they are on the page: the group only takes
    // back its own frame around them.
    const bool follow = group.IsAllowChildChangeByResize();
    group.SetIsAllowChildChangeByResize(false);
    group.SetBounds(FGroupBounds.x(), FGroupBounds.y(), FGroupBounds.width(), FGroupBounds.height());
    group.SetIsAllowChildChangeByResize(follow);
    // Done last, when the children and the frame both have their final bounds.
    if (auto* worker = dynamic_cast<IVellGroupPageWorker*>(FPageWorker))
        for (TVellComponent* com : group.Items())
            worker->RecordComLayoutRatios(com, &group);
    FPageWorker->UpdateSelection();
}

// Undoing a grouping gives every member its own place in the stack back:
// the members need not have been neighbours.
void TGroupCmd::RestoreMemberOrder()
{
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (!active || FMemberPlaces.isEmpty())
        return;
    // Lowest place first, so that each move leaves the ones before it alone.
    for (const auto& [key, place] : FMemberPlaces) {
        // With A and C recorded at 0 and 2 and the stack now B, D, A, C, moving A gives A, B, D, C
        // and moving C gives A, B, C, D. Moving C first would leave it at 3. A member that is not
        // in the active group gives -1 and is skipped.
        const int from = int(active->Items().indexOf(FindComByKey(key)));
        if (from >= 0)
            active->MoveItem(from, place);
    }
    // The z-orders are renewed once, after the last move, and only then announced.
    active->ResetComsZOrder();
    active->NotificationComsZOrderChanged();
}

// Reads the places from the parents as they are now, so it has to be called before the members are
// grouped.
void TGroupCmd::SetMemberPlaces(const QList<TVellComponent*>& members)
{
    FMemberPlaces.clear();
    for (TVellComponent* com : members)
        if (auto* parent = dynamic_cast<TVellGroup*>(com->ParentGroup()))
            FMemberPlaces.append({ComKey(*com), int(parent->Items().indexOf(com))});
    // RestoreMemberOrder relies on this ascending order.
    std::stable_sort(FMemberPlaces.begin(), FMemberPlaces.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
}

void TGroupCmd::Dissolve(bool master)
{
    TVellComponent* group = FindComByKey(FGroupComKey);
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (!group || !active)
        return;
    // The worker's calls below are not told which group to dissolve, so it is made the selection
    // first.
    active->SelOneItem(group);
    if (master)
        FPageWorker->UnMaster(false, true, nullptr);
    else
        FPageWorker->UnGroup(false, true, nullptr);
    // Taking back a grouping (not doing an ungrouping again).
    if (GroupType == TGroupType::GtGroup || GroupType == TGroupType::GtMaster)
        RestoreMemberOrder();
}

void TGroupCmd::SetEditing(bool editing)
{
    TVellGroup* group = AsVellGroup(FindComByKey(FGroupComKey));
    if (!group)
        return;
    if (editing)
        FPageWorker->EditGroup(group, false, nullptr);
    else
        FPageWorker->EndEditGroup(group, false, false);
}

// ---------------------------------------------------------------- TEditGroupCmd

void TEditGroupCmd::SetGroupCom(TVellComponent* com)
{
    FEditGroupKey = com ? ComKey(*com) : QString();
}

void TEditGroupCmd::SetUnEditGroup(TVellComponent* com)
{
    FUnEditGroupKey = com ? ComKey(*com) : QString();
}

// Does nothing when no group was recorded or the recorded one can no longer be found; Leave does
// the same with its own key.
void TEditGroupCmd::Enter()
{
    if (TVellGroup* group = FEditGroupKey.isEmpty() ? nullptr : AsVellGroup(FindComByKey(FEditGroupKey)))
        FPageWorker->EditGroup(group, false, nullptr);
}

void TEditGroupCmd::Leave()
{
    if (TVellGroup* group = FUnEditGroupKey.isEmpty() ? nullptr : AsVellGroup(FindComByKey(FUnEditGroupKey)))
        FPageWorker->EndEditGroup(group, false, false);
}

// The two keys may name different groups. For a step that entered a chain of groups, taking it
// back leaves the group entered last, while making it again enters the one where the chain
// started.
void TEditGroupCmd::Execute()
{
    if (EditGroupType == TEditGroupType::egtEditGroup)
        Leave();
    else
        Enter();
}

void TEditGroupCmd::UnExecute()
{
    if (EditGroupType == TEditGroupType::egtEditGroup)
        Enter();
    else
        Leave();
}

void RecordEditGroup(TVellGroup* group, TEditGroupType type, TVellGroup* other, std::unique_ptr<TCommandBase> along)
{
    auto* worker = group ? dynamic_cast<IUndoPageWorker*>(group->PageLayer()) : nullptr;
    if (!worker)
        return;
    try {
        auto command = std::make_unique<TEditGroupCmd>();
        command->EditGroupType = type;
        command->SetGroupCom(group);
        command->SetUnEditGroup(other);
        if (!along) {
            worker->RecordEdit(std::move(command), std::nullopt);
            return;
        }
        // The fit changes the page: the step marks it.
        auto step = std::make_unique<TCmdArray>();
        // The order matters: taken back, the array undoes the accompanying step first and then the
        // change of editing; made again, the change of editing comes first.
        step->AddCommand(std::move(command));
        step->AddCommand(std::move(along));
        worker->RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
    } catch (...) {
        // Entering or leaving a group changes no content: nothing to mark.
    }
}
