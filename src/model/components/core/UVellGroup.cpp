/*
 * Holds an ordered list of child components and keeps it in step with the control tree, the
 * z-order numbers, the selection and the stored XML. FItems gives the order and FSelItems a subset
 * of it; insertions and removals go through the control tree, whose ChildRemoving hook takes a
 * leaving child out of both lists. Changes are told to registered listeners, while selection
 * frames and rubber bands are left to the page worker, which may be absent. Children read from XML
 * first wait in FPendingChildren and can be written back from there without being built.
 */
#include "model/components/core/UVellGroup.h"

#include "model/components/core/UVellColorsManagerIntf.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"
#include "model/components/core/UVellRootGroup.h"
#include "base/core/Logger.h"

#include "platform/fmx/TCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

template <class TEvent>
void AddUnique(std::vector<TEvent>& list, const TEvent& event)
{
    // Registering an equal event twice has no effect, so one RemoveFirst is enough to undo it.
    if (std::find(list.begin(), list.end(), event) == list.end())
        list.push_back(event);
}

template <class TEvent>
void RemoveFirst(std::vector<TEvent>& list, const TEvent& event)
{
    const auto it = std::find(list.begin(), list.end(), event);
    if (it != list.end())
        list.erase(it);
}

// Listeners may unregister themselves while being told: walk a copy.
template <class TEvent, class... TArgs>
void TellNewestFirst(const std::vector<TEvent>& list, TArgs&&... args)
{
    // The arguments are handed on as they are, not forwarded: several listeners get the same ones,
    // and the first must not be able to move them away.
    const std::vector<TEvent> copy = list;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (*it)
            (*it)(args...);
}

} // namespace

// ---------------------------------------------------------------- lifecycle

TVellGroup::TVellGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(1, 1));
    SetSizeModes(TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert});
    OnDblClick = [this](Fmx::TControl*) { OnSelfDblClick(); };
}

void TVellGroup::AfterConstruction()
{
    TVellGroupBase::AfterConstruction();
    // The root group is the source of the handler, so it has nothing to take over. The other
    // groups take the handler the root has at this moment.
    if (ID() == RootGroupID)
        return;
    // Every group of a page reports created children to the root's handler.
    if (IVellGroupPageWorker* worker = GroupWorker())
        if (TVellRootGroup* root = worker->WorkerRootGroup())
            OnComCreated = root->OnComCreated;
}

TVellGroup::~TVellGroup()
{
    // The children are freed here, last one first, while the group's own lists still exist. The
    // selection is emptied beforehand and each child leaves FItems before its control is removed,
    // so neither list holds a pointer to a freed child. The owner declared in the loop frees the
    // child at the end of each turn.
    FSelItems.clear();
    for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
        TVellComponent* child = FItems.at(i);
        FItems.removeAt(i);
        std::unique_ptr<Fmx::TControl> owned = RemoveObject(child);
    }
    FDelayFreeItems.clear();
}

IVellGroupPageWorker* TVellGroup::GroupWorker() const
{
    // Gives null when there is no page worker or when it does not offer the group interface, so
    // callers test the result before use.
    return dynamic_cast<IVellGroupPageWorker*>(PageWorker());
}

bool TVellGroup::IsPreviewing() const
{
    return PageLayer() && PageLayer()->GetIsPreview();
}

// ---------------------------------------------------------------- children

TVellComponent& TVellGroup::InsertItem(int index, std::unique_ptr<TVellComponent> com)
{
    index = std::clamp(index, 0, int(FItems.size()));
    // Appending after a last item that is also the last control needs no
    // search: building a page appends every child.
    int controlIndex = ChildrenCount();
    // The index counts components, but controlIndex counts all controls, marks included. With
    // controls A, mark, B and items A, B, inserting at 1 gives control index 2, the place of B.
    // With controls A, B, mark, appending also gives 2, right behind B and below the mark.
    if (index < FItems.size())
        controlIndex = IndexOf(FItems.at(index));
    else if (!FItems.isEmpty() && Child(controlIndex - 1) != FItems.last())
        controlIndex = IndexOf(FItems.last()) + 1;
    TVellComponent* raw = com.get();
    InsertObject(controlIndex, std::move(com));
    FItems.insert(index, raw);
    // The new child has not been told the shown state yet. Forgetting the remembered value makes
    // the next DoSetIsShowInParent walk the children again, even if the value is the same.
    FChildrenShownFor.reset();
    return *raw;
}

void TVellGroup::MoveItem(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || fromIndex >= FItems.size())
        return;
    // The target is the place after the move, so the last valid one is size - 1: with four items,
    // a target of 9 becomes 3. The z-order numbers are not touched here; a caller that needs them
    // renewed calls ResetComsZOrder afterwards.
    toIndex = std::clamp(toIndex, 0, int(FItems.size()) - 1);
    FItems.move(fromIndex, toIndex);
    SyncChildControlOrder();
}

// The children paint in Items order; other controls of the group (marks)
// keep the places they had among them.
void TVellGroup::SyncChildControlOrder()
{
    std::vector<int> slots;
    for (TVellComponent* com : FItems)
        slots.push_back(IndexOf(com));
    // The places the components hold now are sorted and dealt out again in Items order. With
    // controls A, mark, B and items now B, A, the places are 2 and 0; sorted, B gets 0 and A gets
    // 2, and place 1 stays with the mark.
    std::sort(slots.begin(), slots.end());
    for (int i = 0; i < FItems.size(); ++i)
        FItems.at(i)->SetIndex(slots[size_t(i)]);
}

void TVellGroup::ResetComsZOrder()
{
    // The z-order of a child is its place in FItems, from 0 without gaps. Listeners are told once,
    // after the last number is set, so they never see a half-numbered group.
    for (int i = 0; i < FItems.size(); ++i)
        FItems.at(i)->SetZOrder(i);
    NotificationComsZOrderChanged();
}

qsizetype TVellGroup::ItemIndex(const TVellComponent* com) const
{
    for (qsizetype i = FItems.size(); i-- > 0;)
        if (FItems.at(i) == com)
            return i;
    return -1;
}

std::unique_ptr<TVellComponent> TVellGroup::ExtractItem(TVellComponent* com)
{
    if (!com || ItemIndex(com) < 0)
        return nullptr;
    // RemoveObject hands the ownership back, and ChildRemoving takes the component out of FItems
    // and FSelItems on the way. The caller owns the result; the downcast below holds because com
    // was found among the items.
    std::unique_ptr<Fmx::TControl> control = RemoveObject(com);
    // While renumbering is held, a removal only leaves a note, so taking out many children costs
    // one renumbering and one notice instead of one per child.
    if (FRenumberHolds > 0)
        FRenumberPending = true;
    else
        ResetComsZOrder();
    return std::unique_ptr<TVellComponent>(static_cast<TVellComponent*>(control.release()));
}

void TVellGroup::ResumeRenumbering()
{
    // Holds nest, and only the last one to end renumbers, and only if something was extracted.
    // With two holds the first call goes from 2 to 1 and does nothing more; the second reaches 0
    // and renumbers. A call without a hold is ignored.
    if (FRenumberHolds > 0 && --FRenumberHolds == 0 && FRenumberPending) {
        FRenumberPending = false;
        ResetComsZOrder();
    }
}

void TVellGroup::ChildRemoving(Fmx::TControl* child)
{
    TVellGroupBase::ChildRemoving(child);
    // An item is held once (it is one of the group's own controls), and is
    // looked for from the end, where clearing a group takes them from. It is
    // found by its control: the cast across a component's bases cost a
    // sixth of clearing a page.
    const auto isChild = [child](const TVellComponent* item) {
        return static_cast<const Fmx::TControl*>(item) == child;
    };
    if (const auto it = std::find_if(FItems.rbegin(), FItems.rend(), isChild); it != FItems.rend()) {
        TVellComponent* com = *it;
        // The base of a reverse iterator lies one element further on, hence the step. With three
        // items and a match on the last, it.base() is the end of the list, while next(it).base()
        // is index 2, the item itself.
        FItems.erase(std::next(it).base());
        FSelItems.removeAll(com);
        return;
    }
    // Kinds may lay plain controls over their children in run mode (the
    // slider's marks); those are no items.
    if (auto* com = dynamic_cast<TVellComponent*>(child))
        FSelItems.removeAll(com);
}

void TVellGroup::ChildAdded(Fmx::TControl* child)
{
    TVellGroupBase::ChildAdded(child);
    // A page's top group is in no repeater cell, so nothing above its own
    // children mirrors them; a loaded page adds them all here.
    if (IsRootGroup() && !ParentGroup())
        return;
    auto* com = dynamic_cast<TVellComponent*>(child);
    if (!com || IsPreview())
        return;
    if (TVellRepeater* repeater = RepeaterAbove(com))
        repeater->Mirror().ListenTo(*com);
}

void TVellGroup::BringInvisualInteractiveComsToTop()
{
    // The loop needs a copy because MoveItem reorders FItems under it. Since each match goes to
    // the end in turn, matches keep their order among themselves: X, a, Y, b becomes a, Y, b, X
    // and then a, b, X, Y.
    const QList<TVellComponent*> snapshot = FItems;
    bool moved = false;
    for (TVellComponent* com : snapshot) {
        if (!ComFactory().IsInvisualInteractiveCom(com->TypeID()))
            continue;
        MoveItem(int(FItems.indexOf(com)), int(FItems.size()) - 1);
        moved = true;
    }
    if (moved)
        ResetComsZOrder();
}

// ---------------------------------------------------------------- listeners

void TVellGroup::AddComsAddNotify(const TVellGroupAddChildEvent& e) { AddUnique(FAddChildEvents, e); }
void TVellGroup::RemoveComsAddNotify(const TVellGroupAddChildEvent& e) { RemoveFirst(FAddChildEvents, e); }
void TVellGroup::AddComsRemoveNotify(const TVellGroupRemoveChildEvent& e) { AddUnique(FRemoveChildEvents, e); }
void TVellGroup::RemoveComsRemoveNotify(const TVellGroupRemoveChildEvent& e) { RemoveFirst(FRemoveChildEvents, e); }
void TVellGroup::AddComsZOrderChangedNotify(const TVellGroupChildZOrderChangedEvent& e)
{
    AddUnique(FChangeChildZOrderEvents, e);
}
void TVellGroup::RemoveComsZOrderChangedNotify(const TVellGroupChildZOrderChangedEvent& e)
{
    RemoveFirst(FChangeChildZOrderEvents, e);
}
void TVellGroup::AddComsSelectedChangedNotify(const TVellGroupSelectedsChangedEvent& e)
{
    AddUnique(FSelChangedEvents, e);
}
void TVellGroup::RemoveComsSelectedChangedNotify(const TVellGroupSelectedsChangedEvent& e)
{
    RemoveFirst(FSelChangedEvents, e);
}
void TVellGroup::AddGroupEditChangedNotify(const TVellGroupEditChangedEvent& e) { AddUnique(FEditChangedEvents, e); }
void TVellGroup::RemoveGroupEditChangedNotify(const TVellGroupEditChangedEvent& e)
{
    RemoveFirst(FEditChangedEvents, e);
}

void TVellGroup::NotificationComsAdd(const QList<TVellComponent*>& coms)
{
    TellNewestFirst(FAddChildEvents, this, coms);
}

// A view that fails to follow a removal must not stop the removal: the
// components go either way, and the other listeners still hear of it.
void TVellGroup::NotificationComsRemove(const QList<TVellComponent*>& coms)
{
    const std::vector<TVellGroupRemoveChildEvent> copy = FRemoveChildEvents;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (!*it)
            continue;
        try {
            (*it)(this, coms);
        } catch (const std::exception& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
}

void TVellGroup::NotificationComsZOrderChanged()
{
    // A notice held back here is dropped, not queued.
    if (FIsStopZOrderChangedNotify || IsPreviewing())
        return;
    TellNewestFirst(FChangeChildZOrderEvents, this);
}

void TVellGroup::NotificationComsSelecteChanged()
{
    if (IsPreviewing())
        return;
    TellNewestFirst(FSelChangedEvents);
}

void TVellGroup::NotificationGroupEditChanged()
{
    TellNewestFirst(FEditChangedEvents);
}

// ---------------------------------------------------------------- selection

void TVellGroup::ApplySelectedFlags()
{
    // FSelItems decides; the flag on each child is only derived from it, which also clears flags
    // left from an earlier selection.
    for (TVellComponent* child : FItems)
        child->SetIsSelected(FSelItems.contains(child));
}

void TVellGroup::AddComToSelItems(TVellComponent* com)
{
    // Only direct children of this group can be selected, and each one once. Nobody is told here,
    // so that several can be added in a row; SelCurrentItems then sorts the selection, updates the
    // worker and tells the listeners.
    if (!com || !FItems.contains(com) || FSelItems.contains(com))
        return;
    FSelItems.append(com);
    com->SetIsSelected(true);
}

void TVellGroup::RemoveComToSelItems(TVellComponent* com)
{
    if (!com)
        return;
    FSelItems.removeOne(com);
    com->SetIsSelected(false);
}

void TVellGroup::SelNone(bool isUpdateSelection)
{
    CloseOpenColorPicker();
    IVellGroupPageWorker* worker = GroupWorker();
    // A worker without a page leaves the selection as it is. A group with no worker at all still
    // goes on and clears its own.
    if (worker && !worker->HasCurrentPage())
        return;
    FSelItems.clear();
    ApplySelectedFlags();
    // The argument only spares the worker's update and the repaint; the listeners are told in both
    // cases.
    if (isUpdateSelection) {
        if (worker)
            worker->UpdateSelection();
        Repaint();
    }
    NotificationComsSelecteChanged();
}

void TVellGroup::SelOneItem(TVellComponent* com)
{
    FSelItems.clear();
    // A null or foreign component leaves the selection empty, so this can also end a selection.
    if (com && FItems.contains(com))
        FSelItems.append(com);
    ApplySelectedFlags();
    NotificationComsSelecteChanged();
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->UpdateSelection();
    Repaint();
}

void TVellGroup::AddToSelection(TVellComponent* com)
{
    AddComToSelItems(com);
    SelCurrentItems();
}

void TVellGroup::SelAll()
{
    SelNone(true);
    // Invisual interactive components are left out when everything is selected, unless such a
    // component is the only child; otherwise selecting all would pick nothing there. Locked
    // children and those that cannot be edited stay out in either case.
    const bool single = FItems.size() == 1;
    for (TVellComponent* child : FItems) {
        if (child->Locked() || !child->CanEdited())
            continue;
        if (!single && ComFactory().IsInvisualInteractiveCom(child->TypeID()))
            continue;
        AddComToSelItems(child);
    }
    SelCurrentItems();
}

void TVellGroup::SelCurrentItems()
{
    if (FSelItems.isEmpty()) {
        SelNone(true);
    } else {
        // Brings the selection into z-order whatever order the components were picked in.
        // MakeScreenShotForSelComs relies on this, as it paints the components in selection order.
        std::stable_sort(FSelItems.begin(), FSelItems.end(),
                         [](const TVellComponent* a, const TVellComponent* b) { return a->ZOrder() < b->ZOrder(); });
        if (FSelItems.size() == 1) {
            // The pointer is passed by value, so SelOneItem may clear the list it came from.
            SelOneItem(FSelItems.first());
        } else {
            ApplySelectedFlags();
            if (IVellGroupPageWorker* worker = GroupWorker())
                worker->UpdateSelection();
        }
    }
    // A single component was already announced by SelOneItem.
    if (FSelItems.size() != 1)
        NotificationComsSelecteChanged();
}

TVellComponent* TVellGroup::GetSelOneItem() const
{
    return FSelItems.size() == 1 ? FSelItems.first() : nullptr;
}

TComSelectionMode TVellGroup::GetComSelecionMode() const
{
    // The first item is only asked for inside the loop, so an empty selection is no danger; it
    // counts as the same type, as does a single component.
    for (const TVellComponent* com : FSelItems)
        if (com->TypeID() != FSelItems.first()->TypeID())
            return TComSelectionMode::CsMultiType;
    return TComSelectionMode::CsSameType;
}

// ---------------------------------------------------------------- worker hooks

bool TVellGroup::IsActiveGroup() const
{
    IVellGroupPageWorker* worker = GroupWorker();
    return worker && worker->ActiveGroup() == this;
}

void TVellGroup::OffsetSelection(float dx, float dy, bool isChanged)
{
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->OffsetSelection(dx, dy, isChanged);
}

void TVellGroup::RefreshSelectFrame()
{
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->RefreshSelectFrame();
}

void TVellGroup::RefreshMasterVisibility()
{
    if (!FMasterID.isEmpty())
        SetIsShow(IsShow());
}

void TVellGroup::doAfterNewComCreated()
{
    DoSetIsShowInParent(IsShowInParent());
}

// ---------------------------------------------------------------- edit state

void TVellGroup::doSetIsEditing(bool value)
{
    TVellGroupBase::doSetIsEditing(value);
    // The stop flag works once: it swallows the notice of one change of the edit state and is
    // cleared right after, whether that change opens or closes the group.
    if (!FIsStopEditChangedNotify)
        NotificationGroupEditChanged();
    FIsStopEditChangedNotify = false;
    if (value)
        SaveAndDisableClipping();
    else
        RestoreClipping();
    if (OnEditingStateChange)
        OnEditingStateChange(this, value);
}

// Children being edited must never be cut off at a container's edge.
void TVellGroup::SaveAndDisableClipping()
{
    FGroupClipchildrenRecordList.clear();
    // Goes from this group up through all its parents, since any of them could cut the children
    // off. The former values are kept with plain pointers, so these groups must outlive the
    // editing until RestoreClipping has put the values back.
    for (IVellGroup* group = this; group; group = group->GroupCom().ParentGroup()) {
        TVellComponent& com = group->GroupCom();
        FGroupClipchildrenRecordList.push_back({&com, com.ClipChildren()});
        com.SetClipChildren(false);
    }
}

void TVellGroup::RestoreClipping()
{
    for (const TVellGroupClipChilrenRecord& record : FGroupClipchildrenRecordList)
        record.Group->SetClipChildren(record.ClipChilrenValue);
    FGroupClipchildrenRecordList.clear();
}

void TVellGroup::DrawSelectionState(Fmx::TCanvas& canvas)
{
    // The frame is left to the base class only when the direct parent is open for editing and is
    // its own content panel; inside a closed parent this group shows none.
    auto* parent = dynamic_cast<TVellGroup*>(ParentGroup());
    if (parent && parent->ContentPanel() == parent && parent->IsEditing())
        TVellGroupBase::DrawSelectionState(canvas);
}

void TVellGroup::AfterPaint(Fmx::TCanvas& canvas)
{
    TVellGroupBase::AfterPaint(canvas);
    if (!IsEditing() || IsRootGroup() || IsPreview() || IsMakingSnapShot())
        return;
    const float scale = PageLayer() ? PageLayer()->GetScaleValue() : 1;
    // Dividing by the scale keeps the line equally thin on screen at any zoom: at scale 2 it is
    // 0.5 units thick, at 0.5 it is 2. The lower bound avoids a division by zero and limits the
    // thickness to 100.
    FEditStroke.SetThickness(1 / std::max(scale, 0.01f));
    canvas.DrawRect(LocalRect(), 0, 0, Fmx::AllCorners, 1, FEditStroke);
}

// ---------------------------------------------------------------- input

void TVellGroup::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellGroupBase::MouseDown(button, shift, x, y);
    GroupMouseDown(button, shift, x, y);
}

void TVellGroup::GroupMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (!worker || shift.testFlag(Fmx::TShiftStateFlag::Double) || IsPreviewing())
        return;
    const QPointF point(x, y);
    // A press on a child that takes hits belongs to that child. Locked children and those without
    // hit testing are passed over, so a press on them counts as one on the empty group.
    for (TVellComponent* child : FItems)
        if (child->BoundsRect().contains(point) && child->HitTest() && !child->Locked())
            return;
    if (!IsEditing()) {
        using F = Fmx::TShiftStateFlag;
        // The shift state also carries the pressed mouse buttons, so these are masked out before
        // looking for keys. A left press with only Left set leaves nothing and is plain; with Left
        // and Ctrl, Ctrl remains and it is not.
        const bool plainLeft = button == Fmx::TMouseButton::Left
                            && (shift & ~Fmx::TShiftState(F::Left | F::Right | F::Middle)) == Fmx::TShiftState();
        // A closed group that this press has just picked is no empty spot:
        // the press belongs to its selection frame, not to a rubber band.
        if (IsActiveGroup() || !plainLeft || IsSelected())
            return;
    }
    // The worker gets absolute coordinates, because the point is relative to this group, which may
    // lie deep in a nest. An open group gets here with any button or key, a closed one only with a
    // plain left press while it is neither active nor selected.
    worker->WorkerMouseDown(button, shift, LocalToAbsolute(point));
}

void TVellGroup::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TVellGroupBase::MouseMove(shift, x, y);
    FMousePoint = QPointF(x, y);
}

void TVellGroup::OnSelfDblClick()
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (!worker || IsPreviewing())
        return;
    // The group whose editing ends is the worker's active one, which need not be the group that
    // was double-clicked.
    if (TVellGroup* active = worker->ActiveGroup(); active && active->IsEditing())
        worker->EndEditGroup(active, true, false);
}

void TVellGroup::Resize()
{
    TVellGroupBase::Resize();
    if (FIsAllowChildChangeByResize)
        LayoutChildren();
}

// ---------------------------------------------------------------- propagation

void TVellGroup::DoSetIsShowInParent(bool value)
{
    TVellGroupBase::DoSetIsShowInParent(value);
    // Every group re-tells its subtree once its children are built; without
    // this check each level of a deep nest re-showed everything below it.
    if (FChildrenShownFor == value)
        return;
    FChildrenShownFor = value;
    // Each child is given back its own value: its wish to be shown stays, and the setter can apply
    // it anew under the changed parent.
    for (TVellComponent* child : FItems)
        child->SetIsShow(child->IsShow());
}

void TVellGroup::SetIsShowLinkAreaWhenHover(bool value)
{
    TVellGroupBase::SetIsShowLinkAreaWhenHover(value);
    for (TVellComponent* child : FItems) {
        if (auto* group = AsVellGroup(child))
            group->SetIsShowLinkAreaWhenHover(value);
        else
            child->SetIsShowLinkAreaWhenHover(value);
    }
}

void TVellGroup::DoLinkAreaOpacityChanged()
{
    TVellGroupBase::DoLinkAreaOpacityChanged();
    for (TVellComponent* child : FItems)
        child->SetLinkAreaOpacity(LinkAreaOpacity());
}

void TVellGroup::DoPreviewChanged(bool value)
{
    TVellGroupBase::DoPreviewChanged(value);
    RefreshMasterVisibility();
}

bool TVellGroup::doBeforeSkipPage()
{
    // The first child that refuses ends the question, and later ones are not asked. An empty group
    // agrees.
    for (TVellComponent* child : FItems)
        if (!child->doBeforeSkipPage())
            return false;
    return true;
}

QString TVellGroup::GetDisplayName() const
{
    if (Model())
        return TVellGroupBase::GetDisplayName();
    return ComFactory().GetGroupDisplayName(TypeID());
}

// ---------------------------------------------------------------- XML

QString TVellGroup::ElementText(TVellComponent* com)
{
    pugi::xml_document doc;
    com->ComPropertyToXML(doc.append_child("control"));
    std::ostringstream out;
    // The raw format writes no indentation or line breaks, so the text depends on the component's
    // properties alone.
    doc.first_child().print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void TVellGroup::PropertyToXML(pugi::xml_node comNode)
{
    // The node may hold an earlier state. It is emptied first, since the appends below would
    // otherwise add a second masterID or a second set of children beside the old one.
    while (comNode.first_attribute())
        comNode.remove_attribute(comNode.first_attribute());
    while (comNode.first_child())
        comNode.remove_child(comNode.first_child());
    TVellGroupBase::PropertyToXML(comNode);
    // A master instance made on the canvas has no stored attribute to keep.
    if (!FMasterID.isEmpty())
        comNode.append_attribute("masterID").set_value(FMasterID.toUtf8().constData());
    // Such a group is written without any children element, neither built nor pending ones.
    if (LinksToOtherThanAPage())
        return;
    pugi::xml_node descriptors = comNode.append_child("groupChildrenDescriptors");
    if (!FImmediatelyResolveChildNodes && FPendingChildren) {
        // Children not built yet are written back as they were read.
        for (pugi::xml_node child : FPendingChildren->first_child().children())
            descriptors.append_copy(child);
        return;
    }
    WriteChildrenXml(descriptors);
}

// Writing only looks: asking for the links would make them, on every save,
// for every group of the page. Links not made yet are the one link without a
// target that making them adds, which leads nowhere.
bool TVellGroup::LinksToOtherThanAPage() const
{
    if (!HasLinks())
        return false;
    IVellComLinks* links = Links();
    // The first link alone decides; further links are not looked at. No links, an invalid first
    // link or a link to a page all give false, and the children are then written.
    return links && links->Count() > 0 && links->IsValid(0) && !links->IsValidPageLink(0);
}

void TVellGroup::WriteChildrenXml(pugi::xml_node parent)
{
    for (TVellComponent* child : FItems)
        child->ComPropertyToXML(parent.append_child("control"));
}

void TVellGroup::XMLToProperty(pugi::xml_node comNode)
{
    MarkXmlNameUsed(QStringLiteral("groupChildrenDescriptors"));
    TVellGroupBase::XMLToProperty(comNode);
    FMasterID = QString::fromUtf8(comNode.attribute("masterID").value());
    // Cleared first, so that reading a node without children does not keep those of an earlier
    // read.
    FPendingChildren.reset();
    if (pugi::xml_node descriptors = comNode.child("groupChildrenDescriptors")) {
        FPendingChildren = std::make_unique<pugi::xml_document>();
        // The document gets a copy of its own, which the removal below cannot touch. The order
        // matters: removing the node destroys what descriptors points to.
        FPendingChildren->append_copy(descriptors);
        // The children live on in the pending copy and then as components;
        // kept in the group's own node too, every group of a deep nest
        // would hold a copy of its whole subtree.
        if (comNode == StoredXmlNode())
            comNode.remove_child(descriptors);
    }
}

pugi::xml_node TVellGroup::PendingChildrenNode() const
{
    return FPendingChildren ? FPendingChildren->first_child() : pugi::xml_node();
}

void TVellGroup::ReplaceChildrenUnbuilt(std::unique_ptr<pugi::xml_document> descriptors)
{
    // The selection goes first, so the worker and the listeners let go of the children while these
    // still exist.
    if (!FSelItems.isEmpty())
        SelNone(true);
    // Each turn frees one child at its end. The loop ends because ChildRemoving takes the removed
    // child out of FItems.
    while (!FItems.isEmpty())
        std::unique_ptr<Fmx::TControl> gone = RemoveObject(FItems.last());
    FPendingChildren = std::move(descriptors);
    // Null stands for no children. An empty element is put in its place, so the group still has a
    // pending set, which PropertyToXML writes out as an empty list.
    if (!FPendingChildren) {
        FPendingChildren = std::make_unique<pugi::xml_document>();
        FPendingChildren->append_child("groupChildrenDescriptors");
    }
    // With the flag off, PropertyToXML writes the pending nodes; otherwise it would write the
    // items, which are now empty.
    FImmediatelyResolveChildNodes = false;
}

// ---------------------------------------------------------------- pictures

QImage TVellGroup::MakeScreenShotForSelComs()
{
    if (FSelItems.isEmpty())
        return {};
    // Copied before SelNone empties the list. Deselecting keeps the selection marks out of the
    // picture, and the selection is not brought back afterwards.
    const QList<TVellComponent*> coms = FSelItems;
    SelNone(true);
    const QRectF area = GetAvailableComsRect(coms);
    // Sizes are rounded up so that no edge is lost, and are at least 1: an area of 10.2 by 0 gives
    // an image of 11 by 1.
    QImage image(std::max(1, int(std::ceil(area.width()))), std::max(1, int(std::ceil(area.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // The editor's flags on linked or annotated components are marks of the
    // editor, no part of what the components look like.
    struct TFlags {
        TVellComponent* Com;
        bool Link, Remark, Interactive;
    };
    std::vector<TFlags> flags;
    const std::function<void(TVellComponent*)> hide = [&](TVellComponent* com) {
        // The three states are noted before they are switched off, going down through nested
        // groups, so that the last loop can give each component back exactly what it had.
        flags.push_back({com, com->LinkFlagVisible(), com->RemarkTextFlagVisible(), com->InteractiveFlagVisible()});
        com->SetLinkFlagVisible(false);
        com->SetRemarkTextFlagVisible(false);
        com->SetInteractiveFlagVisible(false);
        if (TVellGroup* group = AsVellGroup(com))
            for (TVellComponent* child : group->Items())
                hide(child);
    };
    for (TVellComponent* com : coms)
        hide(com);
    // The offset moves the area's top-left corner to the image's origin: with the area at (30,
    // 40), a component at (50, 40) is painted at (20, 0).
    for (TVellComponent* com : coms)
        com->PaintTo(image, 1, com->Position() - area.topLeft());
    for (const TFlags& flag : flags) {
        flag.Com->SetLinkFlagVisible(flag.Link);
        flag.Com->SetRemarkTextFlagVisible(flag.Remark);
        flag.Com->SetInteractiveFlagVisible(flag.Interactive);
    }
    return image;
}

void RegisterGroupKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "__group__", TVellGroup);
    PLV_COM_DEFAULTS(registry, "__group__");
}
