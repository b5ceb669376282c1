// The page worker's group structure: grouping the selection, dissolving a
// group, making and dissolving master instances, entering and leaving the
// editing of groups. Components keep their identity (and so their links,
// interactions and listeners) when they move between groups; their
// positions stay relative to the group that holds them.
#include "ui/editor/UVellPageWorker.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TCmdArray.h"
#include "base/core/SystemUtils.h"
#include "ui/editor/TGroupCmd.h"
#include "ui/editor/TGroupFitCmd.h"
#include "ui/editor/UVellEditEntry.h"
#include "ui/editor/UVellSelectionTransforms.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

const QString GroupKindID = QStringLiteral("__group__");
const QString MasterTypeID = QStringLiteral("Master");

// Z-order listeners hear of a restructuring once it is complete.
class TZOrderQuiet {
public:
    explicit TZOrderQuiet(TVellGroup& group) : FGroup(group), FLife(group.LifeToken())
    {
        FGroup.SetIsStopZOrderChangedNotify(true);
    }
    ~TZOrderQuiet()
    {
        if (!FLife.expired())
            FGroup.SetIsStopZOrderChangedNotify(false);
    }

private:
    TVellGroup& FGroup;
    std::weak_ptr<const void> FLife;
};

// Listeners of created and removed components are not told about the
// components that only change groups.
class TCreateRemoveQuiet {
public:
    explicit TCreateRemoveQuiet(TVellGroup& group) : FGroup(group), FLife(group.LifeToken())
    {
        FGroup.DisabledExecuteBy<TVellComRemovedMessage>();
        FGroup.DisabledExecuteBy<TVellCreateNewComMessage>();
    }
    ~TCreateRemoveQuiet()
    {
        if (FLife.expired())
            return;
        FGroup.EnabledExecuteBy<TVellComRemovedMessage>();
        FGroup.EnabledExecuteBy<TVellCreateNewComMessage>();
    }

private:
    TVellGroup& FGroup;
    std::weak_ptr<const void> FLife;
};

void SortByZOrder(QList<TVellComponent*>& coms)
{
    std::stable_sort(coms.begin(), coms.end(),
                     [](const TVellComponent* a, const TVellComponent* b) { return a->ZOrder() < b->ZOrder(); });
}

// Moves the component object, with everything it carries, into another
// group at index.
TVellComponent* MoveIntoGroup(TVellGroup& from, TVellComponent* com, TVellGroup& to, int index)
{
    std::unique_ptr<TVellComponent> owned = from.ExtractItem(com);
    owned->SetParentGroup(&to);
    return &to.InsertItem(index, std::move(owned));
}

void FreeChild(TVellGroup& parent, TVellGroup* group)
{
    const QList<TVellComponent*> gone{group};
    parent.NotificationComsRemove(gone);
    parent.BeforeDelComs(&gone);
    parent.ExtractItem(group).reset();
}

} // namespace

// ---- Grouping.

TVellGroup* TVellPageWorker::Group(bool isAddUndo, const QString& newGroupID)
{
    TVellGroup* active = FSelection.ActiveGroup();
    const QList<TVellComponent*> selection = active->SelItems();
    TVellGroup* group = nullptr;
    {
        TCreateRemoveQuiet quiet(*active);
        group = GroupItem(selection, isAddUndo, newGroupID);
    }
    if (group)
        active->DispatchEvent(std::make_unique<TVellGroupMessage>(group, selection));
    return group;
}

TVellGroup* TVellPageWorker::GroupItem(QList<TVellComponent*> items, bool isAddUndo, const QString& newGroupID)
{
    auto* parent = items.isEmpty() ? nullptr : dynamic_cast<TVellGroup*>(items.first()->ParentGroup());
    if (!parent)
        return nullptr;
    for (TVellComponent* com : items)
        if (com->ParentGroup() != parent)
            throw EKarvexError(QStringLiteral("Components of different groups cannot be grouped."));
    SortByZOrder(items);
    std::unique_ptr<TGroupCmd> record;
    if (isAddUndo) {
        record = std::make_unique<TGroupCmd>();
        record->GroupType = TGroupType::GtGroup;
        for (TVellComponent* com : items)
            record->AddComponent(com, QString());
        record->SetMemberPlaces(items);
    }
    TVellGroup* group = NewGroupAround(*parent, items, GroupKindID, newGroupID);
    bool allComments = true;
    for (TVellComponent* com : group->Items())
        allComments = allComments && com->IsCommentCom();
    group->SetIsCommentCom(allComments);
    if (parent == FSelection.ActiveGroup()) {
        parent->SelOneItem(group);
        UpdateSelection();
    }
    if (record) {
        record->SetGroupCom(group);
        RecordEdit(std::move(record), TPageContentChangedType::CcContentPropChanged);
    } else {
        ContentChanged(TPageContentChangedType::CcContentPropChanged);
    }
    return group;
}

// The new group takes the place just below the component above the topmost
// member (the end when there is none), covers the members' rectangle and
// takes them over in their stacking order, each keeping its place on the
// page.
TVellGroup* TVellPageWorker::NewGroupAround(TVellGroup& parent, QList<TVellComponent*>& items, const QString& typeID,
                                            const QString& newID)
{
    TZOrderQuiet quiet(parent);
    const QRectF bounds = parent.GetAvailableComsRect(items);
    int top = 0;
    for (TVellComponent* com : items)
        top = std::max(top, int(parent.Items().indexOf(com)));
    TVellComponent* anchor = top + 1 < parent.Items().size() ? parent.Items().at(top + 1) : nullptr;
    std::unique_ptr<TVellComponent> made = ComFactory().CreateComponent(typeID, &parent, parent.PageLayer(), -2);
    auto* group = AsVellGroup(made.get());
    if (!group)
        throw EKarvexError(typeID + QStringLiteral(" is no group."));
    group->OnBeforeDeleteSelComs = parent.OnBeforeDeleteSelComs;
    group->OnComCreated = parent.OnComCreated;
    for (TVellComponent* com : items)
        parent.RemoveComToSelItems(com);
    std::vector<std::unique_ptr<TVellComponent>> members;
    for (TVellComponent* com : items)
        members.push_back(parent.ExtractItem(com));
    parent.NotificationComsRemove(items);
    const int index = anchor ? int(parent.Items().indexOf(anchor)) : int(parent.Items().size());
    parent.InsertItem(index, std::move(made));
    if (!newID.isEmpty())
        group->_ResetID_(newID);
    if (parent.OnComCreated)
        parent.OnComCreated(&parent, group, false);
    parent.ResetComsZOrder();
    parent.NotificationComsAdd({group});
    group->SetComMinSize(QSizeF(1, 1));
    group->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    group->SetHitTest(parent.IsEditing() && !group->Locked());
    for (int i = 0; i < int(members.size()); ++i) {
        TVellComponent* com = members[size_t(i)].get();
        com->SetParentGroup(group);
        group->InsertItem(i, std::move(members[size_t(i)]));
        com->SetZOrder(i);
        com->SetIsSelected(false);
        com->SetPosition(com->Position() - bounds.topLeft());
        com->SetHitTest(false);
    }
    group->ConfirmSizeModeAndMinSize();
    for (TVellComponent* com : group->Items())
        RecordComLayoutRatios(com, group);
    return group;
}

// ---- Ungrouping.

void TVellPageWorker::UnGroup(bool isAddUndo, bool isSelComsAfterUnGroup, QList<TVellComponent*>* resultComList)
{
    TVellGroup* active = FSelection.ActiveGroup();
    if (active->SelItems().size() != 1)
        return;
    auto* group = AsVellGroup(active->SelItems().first());
    if (!group || group->IsRootGroup())
        return;
    // A repeater's cells go with it: what is left are plain components.
    if (auto* repeater = dynamic_cast<TVellRepeater*>(group)) {
        TVellSelectionTransforms(*this).ReleaseRepeater(*repeater, isAddUndo, resultComList);
        return;
    }
    const QString activeRepeatID = active->RepeatID();
    const QString groupRepeatID = group->RepeatID();
    const QString groupID = group->ID();
    {
        TCreateRemoveQuiet quiet(*active);
        UnGroupItem(group, isAddUndo, isSelComsAfterUnGroup, resultComList);
    }
    if (FSelection.ActiveGroup() == active)
        active->DispatchEvent(std::make_unique<TVellUnGroupMessage>(activeRepeatID, groupRepeatID, groupID));
}

void TVellPageWorker::UnGroupItem(TVellGroup* group, bool isAddUndo, bool isSelComsAfterUnGroup,
                                  QList<TVellComponent*>* resultComList)
{
    auto* parent = group ? dynamic_cast<TVellGroup*>(group->ParentGroup()) : nullptr;
    if (!parent)
        return;
    // The editor must never stay inside a group that is freed.
    EndEditGroup(group, false, false);
    const QString groupKey = TCommandBase::ComKey(*group);
    const QRectF groupBounds = group->BoundsRect();
    QList<TVellComponent*> moved;
    DissolveInto(*parent, *group, isSelComsAfterUnGroup, &moved);
    if (resultComList)
        resultComList->append(moved);
    if (isAddUndo && !moved.isEmpty()) {
        auto record = std::make_unique<TGroupCmd>();
        record->GroupType = TGroupType::GtUnGroup;
        record->SetGroupComKey(groupKey);
        record->SetGroupBounds(groupBounds);
        for (TVellComponent* com : moved)
            record->AddComponent(com, QString());
        RecordEdit(std::move(record), TPageContentChangedType::CcContentPropChanged);
    } else {
        ContentChanged(TPageContentChangedType::CcContentPropChanged);
    }
}

// The children take the group's place in their order and keep their places
// on the page; the group is freed. A comment group's children become
// comments; otherwise each keeps its own flag, so that grouping again gives
// back the same components.
void TVellPageWorker::DissolveInto(TVellGroup& parent, TVellGroup& group, bool isSel, QList<TVellComponent*>* moved)
{
    {
        TZOrderQuiet quiet(parent);
        parent.SelNone(false);
        const int index = int(parent.Items().indexOf(&group));
        const QPointF offset = group.Position();
        const QList<TVellComponent*> children = group.Items();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            TVellComponent* com = MoveIntoGroup(group, children.at(i), parent, index + 1);
            com->SetPosition(com->Position() + offset);
            if (group.IsCommentCom())
                com->SetIsCommentCom(true);
            com->SetHitTest(parent.IsEditing() && !com->Locked());
            com->SetVisible(true);
            com->SetCanMove(true);
            moved->prepend(com);
        }
        if (isSel)
            for (TVellComponent* com : *moved)
                parent.AddComToSelItems(com);
        parent.NotificationComsAdd(*moved);
        FreeChild(parent, &group);
        parent.ResetComsZOrder();
    }
    parent.NotificationComsZOrderChanged();
    if (&parent == FSelection.ActiveGroup()) {
        parent.SelCurrentItems();
        parent.NotificationComsSelecteChanged();
        UpdateSelection();
    }
}

// ---- Masters.

TVellGroup* TVellPageWorker::Master(bool isAddUndo, const QString& newID)
{
    TVellGroup* active = FSelection.ActiveGroup();
    QList<TVellComponent*> items = active->SelItems();
    if (items.isEmpty() || !active->AcceptsChildType(MasterTypeID))
        return nullptr;
    SortByZOrder(items);
    std::unique_ptr<TGroupCmd> record;
    if (isAddUndo) {
        record = std::make_unique<TGroupCmd>();
        record->GroupType = TGroupType::GtMaster;
        for (TVellComponent* com : items)
            record->AddComponent(com, QString());
        record->SetMemberPlaces(items);
    }
    active->BeforeDelComs(&items);
    TVellGroup* master = NewGroupAround(*active, items, MasterTypeID, newID);
    active->NotificationComsZOrderChanged();
    active->SelOneItem(master);
    UpdateSelection();
    if (record) {
        record->SetGroupCom(master);
        RecordEdit(std::move(record), TPageContentChangedType::CcContentPropChanged);
    } else {
        ContentChanged(TPageContentChangedType::CcContentPropChanged);
    }
    MakeMasterPage(*master, newID);
    return master;
}

// A new master page shows the instance's content. Replaying a step gives an
// instance back the master page it had, which stays unchanged.
void TVellPageWorker::MakeMasterPage(TVellGroup& master, const QString& newID)
{
    auto* document = FCurrentPage ? dynamic_cast<TVellAbstractDocument*>(FCurrentPage->Document()) : nullptr;
    if (!document)
        return;
    if (TVellMasterPage* kept = document->FindMasterByID(FMasterPageOfInstance.value(newID))) {
        master.SetMasterID(kept->ID());
        FMasterPageOfInstance.insert(master.ID(), kept->ID());
        return;
    }
    TVellMasterPage* page = document->AddMaster(QString());
    if (!page)
        throw EKarvexError(QStringLiteral("The master page could not be added."));
    page->SetThumb(CaptureGroupAndSelectIt(&master));
    master.SetMasterID(page->ID());
    // The master page made here is no step of the instance's page history.
    document->StoreMasterContent(page, TVellGroup::ElementText(&master), false);
    FMasterPageOfInstance.insert(master.ID(), page->ID());
}

void TVellPageWorker::UnMaster(bool isAddUndo, bool isSelComsAfterUnMaster, QList<TVellComponent*>* resultComList)
{
    TVellGroup* active = FSelection.ActiveGroup();
    if (active->SelItems().size() != 1)
        return;
    auto* master = AsVellGroup(active->SelItems().first());
    if (!master || master->TypeID() != MasterTypeID)
        return;
    FDissolvingMaster = true;
    EndEditGroup(master, false, false);
    FDissolvingMaster = false;
    const QString key = TCommandBase::ComKey(*master);
    if (!master->MasterID().isEmpty())
        FMasterPageOfInstance.insert(master->ID(), master->MasterID());
    QList<TVellComponent*> moved;
    DissolveInto(*active, *master, isSelComsAfterUnMaster, &moved);
    if (resultComList)
        resultComList->append(moved);
    // Recorded like ungrouping: later steps name the freed components by
    // their new places, which an unrecorded change would invalidate.
    if (isAddUndo && !moved.isEmpty()) {
        auto record = std::make_unique<TGroupCmd>();
        record->GroupType = TGroupType::GtUnMaster;
        record->SetGroupComKey(key);
        for (TVellComponent* com : moved)
            record->AddComponent(com, QString());
        RecordEdit(std::move(record), TPageContentChangedType::CcContentPropChanged);
    } else {
        ContentChanged(TPageContentChangedType::CcContentPropChanged);
    }
}

QImage TVellPageWorker::CaptureGroupAndSelectIt(TVellGroup* group)
{
    FSelection.ActiveGroup()->SelNone(true);
    UpdateSelection();
    QImage picture = group->MakeScreenshot(1);
    FSelection.ActiveGroup()->SelOneItem(group);
    UpdateSelection();
    return picture;
}

// ---- Layout ratios.

void TVellPageWorker::RecordComLayoutRatios(TVellComponent* com, TVellGroup* group)
{
    if (!com || !group || group->Width() == 0 || group->Height() == 0)
        return;
    const float w = group->Width(), h = group->Height();
    TRectRatios ratios = com->RectRatiosInGroup();
    ratios.XRatio = com->X() / w;
    ratios.YRatio = com->Y() / h;
    ratios.WRatio = com->Width() / w;
    ratios.HRatio = com->Height() / h;
    ratios.isMostRight = w - com->Width() == com->X();
    ratios.isMostBottom = h - com->Height() == com->Y();
    com->SetRectRatiosInGroup(ratios);
}

void TVellPageWorker::AdjustComBound(TVellComponent* com, float offsetX, float offsetY, TVellGroup* group)
{
    if (!com || !group)
        return;
    const TRectRatios& ratios = com->RectRatiosInGroup();
    const float cw = group->Width(), ch = group->Height();
    const float aspect = com->Height() != 0 ? com->Width() / com->Height() : 1;
    const TComSizeModes modes = com->SizeModes();
    float w = modes.Contains(TComSizeMode::SmHori) ? cw * ratios.WRatio : com->Width();
    float h = modes.Contains(TComSizeMode::SmVert) ? ch * ratios.HRatio : com->Height();
    const QSizeF minimum = com->ComMinSize();
    w = std::max(w, float(minimum.width()));
    h = std::max(h, float(minimum.height()));
    if (com->IsProportionAlways() && aspect != 0)
        h = w / aspect;
    w = std::round(w);
    h = std::round(h);
    if (com->SizeLocked()) {
        w = com->Width();
        h = com->Height();
    }
    float x = offsetX + cw * ratios.XRatio;
    if (ratios.isMostRight || x + w > offsetX + cw)
        x = offsetX + cw - w;
    float y = offsetY + ch * ratios.YRatio;
    if (ratios.isMostBottom || y + h > offsetY + ch)
        y = offsetY + ch - h;
    com->SetBounds(std::round(x), std::round(y), w, h);
}

// ---- Group editing.

void TVellPageWorker::SetEditChildrenHitTest(TVellGroup& group, bool editing)
{
    for (TVellComponent* com : group.Items())
        com->SetHitTest(editing && !com->Locked());
}

void TVellPageWorker::EndEditAllGroup()
{
    const bool record = FWorkerStatus == TPageWorkerStatus::WsNormal;
    while (!FSelection.EnteredGroups().isEmpty())
        EndEditGroup(FSelection.EnteredGroups().last(), record, false);
}

void TVellPageWorker::EditGroup(TVellGroup* group, bool isAddUndo, TVellGroup* chainStart)
{
    if (!group || group == FRootGroup || FSelection.IsEntered(group) ||
        group->EditMode() == TModeGroupEditMode::emReadonly)
        return;
    for (TVellGroup* g = group; g && g != FRootGroup; g = dynamic_cast<TVellGroup*>(g->ParentGroup()))
        if (!FSelection.IsEntered(g) && !ConfirmEditMaster(*g))
            return;
    QList<TVellGroup*> chain;
    for (TVellGroup* g = group; g && g != FRootGroup; g = dynamic_cast<TVellGroup*>(g->ParentGroup()))
        chain.prepend(g);
    // Groups that do not lie above the new one are left first.
    while (!FSelection.EnteredGroups().isEmpty() && !chain.contains(FSelection.EnteredGroups().last()))
        EndEditGroup(FSelection.EnteredGroups().last(), false, false);
    TVellGroup* outermostEntered = nullptr;
    for (TVellGroup* g : chain) {
        if (FSelection.IsEntered(g))
            continue;
        TVellGroup* previous = FSelection.ActiveGroup();
        previous->SelNone(false);
        g->SetIsEditing(true);
        FSelection.Enter(*g);
        SetEditChildrenHitTest(*g, true);
        FreezeAround(*g);
        g->DispatchEvent(std::make_unique<TVellGroupEditChangedMessage>(true, previous));
        if (!outermostEntered)
            outermostEntered = g;
        // Only the user's entering tells; replaying a step does not.
        if (isAddUndo && dynamic_cast<TVellRepeater*>(g))
            TVellRepeater::ShowTips();
    }
    RefreshEditGroupMaskLayer(false);
    // The group's own frame must go with its selection: left standing, it
    // would cover the children and take the presses meant for them.
    if (FWorkerStatus == TPageWorkerStatus::WsNormal)
        UpdateSelection();
    TVellGroup* outer = chainStart && FSelection.IsEntered(chainStart) ? chainStart : outermostEntered;
    // A container goes on into its content; the step recorded there covers
    // both.
    if (TVellGroup* inner = TVellEditEntry::Next(*group)) {
        EditGroup(inner, isAddUndo, outer);
        return;
    }
    // Taking the step back leaves every group it entered; doing it again
    // enters the group, and so the groups above it.
    if (isAddUndo && outer)
        RecordEditGroup(group, TEditGroupType::egtEditGroup, outer);
    FEvents.GroupChainChanged.Raise();
}

// A group that is no stop of its own (a scroll view's content, a stack
// panel's panel, a pop-up's content) is left together with the container
// that was entered for it: one Esc gives the page back.
TVellGroup* TVellPageWorker::OuterLeftWith(TVellGroup* group) const
{
    while (group && group->IsIgnoreParentGroupEdit()) {
        auto* parent = dynamic_cast<TVellGroup*>(group->ParentGroup());
        if (!parent || !FSelection.IsEntered(parent))
            break;
        group = parent;
    }
    return group;
}

void TVellPageWorker::EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup)
{
    Q_UNUSED(unGroup);
    if (!FSelection.IsEntered(group))
        return;
    group = OuterLeftWith(group);
    // Groups entered inside it end with it. Each the user leaves is fitted
    // to its children within the step that records the leaving; taking the
    // step back and making it again replays the fit from the record.
    const bool editing = FWorkerStatus == TPageWorkerStatus::WsNormal;
    auto fits = std::make_unique<TCmdArray>();
    QString writtenMaster;
    for (bool more = true; more;) {
        TVellGroup* last = FSelection.LeaveInnermost();
        more = last != group;
        last->SelNone(false);
        last->SetIsEditing(false);
        SetEditChildrenHitTest(*last, false);
        if (editing && isAddUndo)
            fits->AddCommand(TGroupFitCmd::Fit(*last));
        UnfreezeSiblings(*last);
        last->DispatchEvent(std::make_unique<TVellGroupEditChangedMessage>(false, FSelection.ActiveGroup()));
        if (WriteBackMaster(*last))
            writtenMaster = last->ID();
    }
    RefreshEditGroupMaskLayer(false);
    if (editing)
        FSelection.ActiveGroup()->SelOneItem(group);
    if (isAddUndo)
        RecordEditGroup(group, TEditGroupType::egtEndEditGroup, group, fits->Count() ? std::move(fits) : nullptr);
    // The page is read again once the command that left the master is
    // over: whoever called this may still hold components of the page.
    if (editing && !writtenMaster.isEmpty())
        CallByTimeOut(1, [this, page = FCurrentPage, writtenMaster] { ShowWrittenMaster(page, writtenMaster); }, this);
    FEvents.GroupChainChanged.Raise();
}
