// Deleting and locking the children of a group. A group that may not be
// empty dissolves when it would keep a single child, and one whose children
// all go is deleted itself; every deletion is recorded as the XML of what
// went.
#include "model/components/core/UVellGroup.h"

#include "model/components/core/UVellRootGroup.h"

#include <algorithm>
#include <memory>

namespace {

using TKind = TGroupUndoCommand::TKind;

TGroupUndoCommand MakeCommand(TKind kind)
{
    TGroupUndoCommand command;
    command.Kind = kind;
    return command;
}

// Whether the group still holds com. Clearing a group takes its children
// from the last, so the one asked about is normally the last still held:
// looking from the end keeps clearing a page of thousands linear.
bool StillHolds(const QList<TVellComponent*>& items, const TVellComponent* com)
{
    return std::find(items.rbegin(), items.rend(), com) != items.rend();
}

// Components are large and lie apart in memory, so taking each one out
// began with a wait for its first fields: fetched while the one before it is
// freed, they are at hand when its turn comes.
void PrefetchForFreeing(const TVellComponent& com)
{
    // The control's own fields (the tree and the flags a removal reads) lie
    // in the object's first lines; the handler asked about lies far behind.
    const char* const start = reinterpret_cast<const char*>(&com);
    for (int offset = 0; offset < 256; offset += 64)
        __builtin_prefetch(start + offset);
    __builtin_prefetch(&com.OnBeforeDestroy);
}

// Tells a child of items that it is about to go. Whether it is still there to
// be freed afterwards: its handler may have freed it, or moved it elsewhere.
bool StaysAfterBeforeDestroy(TVellComponent& com, const QList<TVellComponent*>& items)
{
    const std::weak_ptr<const void> life = com.LifeToken();
    com.OnBeforeDestroy(&com);
    return !life.expired() && StillHolds(items, &com);
}

} // namespace

bool TVellGroup::CanDeleteChildCom() const
{
    const bool denied =
        FEditMode == TModeGroupEditMode::emCreateDeleteChildDeny || FEditMode == TModeGroupEditMode::emReadonly;
    const bool lastDenied = FEditMode == TModeGroupEditMode::emDeleteLastChildDeny && FItems.size() <= 1;
    if (!denied && !lastDenied && !FSelItems.isEmpty())
        return true;
    IVellGroupPageWorker* worker = GroupWorker();
    return worker && worker->IsClearingPage();
}

void TVellGroup::BeforeDelComs(const QList<TVellComponent*>* coms)
{
    const QList<TVellComponent*>& list = coms ? *coms : FSelItems;
    if (!list.isEmpty() && OnBeforeDeleteSelComs)
        OnBeforeDeleteSelComs(list);
}

void TVellGroup::RemoveChildCom(TVellComponent* com, bool isAddUndo, bool autoUnGroup)
{
    if (!com || ItemIndex(com) < 0)
        return;
    TGroupUndoCommand deletion = MakeCommand(TKind::Delete);
    if (isAddUndo)
        deletion.Coms.append({com->ID(), ElementText(com)});
    FSelItems.removeAll(com);
    ExtractItem(com).reset(); // renumbers the items, or leaves it to the end of a hold
    IVellGroupPageWorker* worker = GroupWorker();
    if (worker)
        worker->CloseCurvedLineAdjuster();
    if (!DissolvesAfterRemoval(autoUnGroup)) {
        if (isAddUndo)
            RecordUndo(std::move(deletion));
        return;
    }
    if (!isAddUndo) {
        DissolveAfterRemoval(nullptr);
        return;
    }
    // The deletion and the dissolving are taken back together.
    deletion.GroupPath = ChildGroupPath();
    TGroupUndoCommand array = MakeCommand(TKind::Array);
    array.Commands.push_back(std::move(deletion));
    DissolveAfterRemoval(&array.Commands);
    worker->AddUndoCommand(array);
}

bool TVellGroup::DissolvesAfterRemoval(bool autoUnGroup) const
{
    return autoUnGroup && GroupWorker() && FItems.size() == 1 && !IsRootGroup() && !FIsAllowEmpty;
}

void TVellGroup::DissolveAfterRemoval(std::vector<TGroupUndoCommand>* steps)
{
    if (IsActiveGroup()) {
        GroupWorker()->EndEditGroup(this, false, false);
        if (steps) {
            TGroupUndoCommand endEdit = MakeCommand(TKind::Group);
            endEdit.GroupType = TGroupType::GtUnEditGroup;
            endEdit.GroupID = ID();
            endEdit.GroupPath = GetGroupPathToRootGroup();
            steps->push_back(std::move(endEdit));
        }
    }
    DissolveIntoParent(steps);
}

// Regrouping around the remaining child would give the group that child's
// bounds and misplace everything put back into it, so the record keeps the
// group's own element instead.
void TVellGroup::DissolveIntoParent(std::vector<TGroupUndoCommand>* steps)
{
    IVellGroupPageWorker* worker = GroupWorker();
    IVellGroup* parent = ParentGroup();
    if (!worker || !parent || FItems.size() != 1)
        return;
    TGroupUndoCommand removal = MakeCommand(TKind::Delete);
    removal.GroupPath = GetGroupPathToRootGroup();
    if (steps)
        removal.Coms.append({ID(), ElementText(this)});
    const QString childID = FItems.first()->ID();
    // The worker's ungroup dissolves the active group's single selection.
    auto* parentGroup = dynamic_cast<TVellGroup*>(parent);
    if (parentGroup && worker->ActiveGroup() == parentGroup && parentGroup->GetSelOneItem() == this)
        worker->UnGroup(false, true, nullptr);
    else
        worker->UnGroupItem(this, false, false, nullptr);
    if (!steps)
        return;
    TGroupUndoCommand addition = MakeCommand(TKind::Add);
    addition.GroupPath = removal.GroupPath;
    steps->push_back(std::move(removal));
    // The child may have been rebuilt in its new parent.
    if (TVellComponent* child = parent->GetComByID(childID, true)) {
        addition.Coms.append({childID, ElementText(child)});
        steps->push_back(std::move(addition));
    }
}

void TVellGroup::DeleteCom2(TVellComponent* com, bool isAddUndo, bool autoUnGroup, bool isUpdateInteraction)
{
    if (!com || ItemIndex(com) < 0)
        return;
    if (OnBeforeDeleteCom)
        OnBeforeDeleteCom(com, isUpdateInteraction);
    NotificationComsRemove({com});
    IVellGroupPageWorker* worker = GroupWorker();
    const std::weak_ptr<const void> life = LifeToken();
    FIsStopZOrderChangedNotify = true;
    RemoveChildCom(com, isAddUndo, autoUnGroup);
    if (!life.expired()) {
        FIsStopZOrderChangedNotify = false;
        NotificationComsZOrderChanged();
    }
    if (worker) {
        worker->CloseCurvedLineAdjuster();
        worker->ContentChanged(TPageContentChangedType::CcComDeleted);
    }
}

void TVellGroup::DeleteSelComs(bool isAddUndo)
{
    if (!CanDeleteChildCom())
        return;
    if (!FItems.isEmpty() && !FItems.first()->RepeatID().isEmpty()) {
        // The repeater deletes in all its items.
        DispatchEvent(std::make_unique<TVellComRemovedFromRepeaterMessage>(FSelItems));
        return;
    }
    if (!FItems.isEmpty())
        FEmptyPos = GetAvailableComsRect(FItems).topLeft();
    BeforeDelComs(nullptr);
    FIsStopZOrderChangedNotify = true;
    NotificationComsRemove(FSelItems);
    IVellGroupPageWorker* worker = GroupWorker();
    const std::weak_ptr<const void> life = LifeToken();
    if (FSelItems.size() == FItems.size()) {
        if (IsRootGroup()) {
            DeleteAllComs(false, isAddUndo);
            SelNone(true);
        } else if (FIsAllowEmpty || !worker) {
            DeleteSelection(isAddUndo);
            SelNone(true);
        } else {
            DeleteAllSelectedInGroup(isAddUndo);
        }
    } else if (FItems.size() - FSelItems.size() > 1 || IsRootGroup() || FIsAllowEmpty || !worker) {
        DeleteSelection(isAddUndo);
        SelNone(true);
    } else {
        DeleteLeavingOneChild(isAddUndo);
    }
    if (!life.expired()) {
        // Resumed in every case, so that the group never stays silent.
        FIsStopZOrderChangedNotify = false;
        if (IsActiveGroup())
            NotificationComsZOrderChanged();
    }
    if (worker) {
        worker->ContentChanged(TPageContentChangedType::CcComDeleted);
        if (TVellGroup* active = worker->ActiveGroup())
            active->AdjustChildRect();
    }
}

void TVellGroup::DeleteSelection(bool isAddUndo)
{
    TGroupUndoCommand command = MakeCommand(TKind::Delete);
    const QList<TVellComponent*> selected = FSelItems;
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        command.Coms.append({selected.at(i)->ID(), ElementText(selected.at(i))});
        RemoveChildCom(selected.at(i), false, true);
    }
    if (isAddUndo)
        RecordUndo(command);
}

// Every child is selected: the group itself goes, and a parent left with a
// single child dissolves too. Frees this group.
void TVellGroup::DeleteAllSelectedInGroup(bool isAddUndo)
{
    IVellGroupPageWorker* worker = GroupWorker();
    auto* parent = dynamic_cast<TVellGroup*>(ParentGroup());
    if (!parent)
        return;
    FIsStopZOrderChangedNotify = false;
    // Unrecorded deletions (steps being replayed) must not record the end of
    // the editing either: that would cut the redo history.
    worker->EndEditGroup(this, isAddUndo, false);
    parent->DeleteCom2(this, isAddUndo, false, false);
    parent->SelNone(true);
    if (parent->IsAllowEmpty() || parent->IsRootGroup() || parent->Items().size() != 1)
        return;
    worker->EndEditGroup(parent, isAddUndo, false);
    TGroupUndoCommand array = MakeCommand(TKind::Array);
    parent->DissolveIntoParent(isAddUndo ? &array.Commands : nullptr);
    if (!array.Commands.empty())
        worker->AddUndoCommand(array);
}

// One child would remain in a group that may not be empty: the deletion and
// the dissolving become one undo step. Frees this group.
void TVellGroup::DeleteLeavingOneChild(bool isAddUndo)
{
    IVellGroupPageWorker* worker = GroupWorker();
    TGroupUndoCommand deletion = MakeCommand(TKind::Delete);
    deletion.GroupPath = ChildGroupPath();
    const QList<TVellComponent*> selected = FSelItems;
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        deletion.Coms.append({selected.at(i)->ID(), ElementText(selected.at(i))});
        RemoveChildCom(selected.at(i), false, false);
    }
    TGroupUndoCommand array = MakeCommand(TKind::Array);
    array.Commands.push_back(std::move(deletion));
    const QString remainingID = FItems.first()->ID();
    IVellGroup* parent = ParentGroup();
    FIsStopZOrderChangedNotify = false;
    DissolveAfterRemoval(&array.Commands);
    if (isAddUndo)
        worker->AddUndoCommand(array);
    // The remaining child may have been rebuilt in its new parent.
    if (parent)
        if (TVellComponent* moved = parent->GetComByID(remainingID, true))
            if (IVellGroup* newParent = moved->ParentGroup())
                newParent->SelNone(true);
    worker->ContentChanged(TPageContentChangedType::CcComDeleted);
}

void TVellGroup::DeleteAllComs(bool delayFreeCom, bool isAddUndo)
{
    if (!CanDeleteChildCom())
        return;
    if (!FItems.isEmpty())
        FEmptyPos = GetAvailableComsRect(FItems).topLeft();
    TGroupUndoCommand command = MakeCommand(TKind::Delete);
    SelNone(true);
    // Taken from the end while any are left: a before-destroy handler or a
    // destructor may free or move other children, which are then no longer
    // there to be taken. No child is watched unless its handler runs.
    while (!FItems.isEmpty()) {
        TVellComponent* com = FItems.last();
        if (FItems.size() > 1)
            PrefetchForFreeing(*FItems.at(FItems.size() - 2));
        if (com->OnBeforeDestroy && !StaysAfterBeforeDestroy(*com, FItems))
            continue;
        if (isAddUndo)
            command.Coms.append({com->ID(), ElementText(com)});
        // Every child goes: numbering the rest of the stack again after each
        // one (as a single extraction does) made clearing a page quadratic.
        std::unique_ptr<TVellComponent> owned(static_cast<TVellComponent*>(RemoveObject(com).release()));
        if (!owned) {
            // Listed but not one of the group's controls: the walk must still end.
            FItems.removeAll(com);
            continue;
        }
        if (delayFreeCom) {
            AnnounceDelayRelease(owned.get());
            FDelayFreeItems.push_back(std::move(owned));
        }
    }
    if (isAddUndo)
        RecordUndo(command);
    FItems.clear();
    FSelItems.clear();
    if (IVellGroupPageWorker* worker = GroupWorker()) {
        worker->CloseCurvedLineAdjuster();
        worker->ClearInPlaceTextEditor();
        worker->ContentChanged(TPageContentChangedType::CcComDeletedAll);
    }
}

void TVellGroup::AnnounceDelayRelease(TVellComponent* com)
{
    if (auto* notify = dynamic_cast<IComponentDelayReleaseNotify*>(com))
        notify->DelayReleaseNotify();
    if (auto* group = AsVellGroup(com))
        for (TVellComponent* child : group->Items())
            AnnounceDelayRelease(child);
}

// ---------------------------------------------------------------- locking

void TVellGroup::LockComs()
{
    if (FSelItems.isEmpty())
        return;
    TGroupUndoCommand command = MakeCommand(TKind::Lock);
    command.LockType = TLockType::LtLock;
    // Each component toggles its own way, so each keeps its own direction
    // for undo and redo.
    for (TVellComponent* com : QList<TVellComponent*>(FSelItems)) {
        com->SetIsLocked(!com->Locked(), true);
        command.Coms.append({com->ID(), QString(), com->Locked() ? TLockType::LtLock : TLockType::LtUnLock});
    }
    RecordUndo(command);
}

void TVellGroup::UnLockCom(TVellComponent* com, bool isAddUndo)
{
    if (!com)
        return;
    com->SetIsLocked(false, true);
    if (!isAddUndo)
        return;
    TGroupUndoCommand command = MakeCommand(TKind::Lock);
    command.LockType = TLockType::LtUnLock;
    command.Coms.append({com->ID(), QString()});
    RecordUndo(command);
}

void TVellGroup::UnLockComSize(TVellComponent* com, bool isAddUndo)
{
    if (!com)
        return;
    com->SetSizeLocked(false);
    if (!isAddUndo)
        return;
    TGroupUndoCommand command = MakeCommand(TKind::LockSize);
    command.LockType = TLockType::LtUnLock;
    command.Coms.append({com->ID(), QString()});
    RecordUndo(command);
}

void TVellGroup::LockComsSizeSwitch()
{
    if (FSelItems.isEmpty())
        return;
    TGroupUndoCommand command = MakeCommand(TKind::LockSize);
    command.LockType = TLockType::LtLock;
    const QList<TVellComponent*> selected = FSelItems;
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        TVellComponent* com = selected.at(i);
        com->SetSizeLocked(!com->SizeLocked());
        command.Coms.append({com->ID(), QString(), com->SizeLocked() ? TLockType::LtLock : TLockType::LtUnLock});
    }
    if (!command.Coms.isEmpty())
        RecordUndo(command);
    RefreshSelectFrame();
}
