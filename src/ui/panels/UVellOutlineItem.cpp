/*
 * Keeps a tree of rows in step with a tree of components. Bind ties a row to its component and
 * registers the listeners; Load and OnAddCom make the child rows through AddItemFor, which binds
 * each of them in turn. Changes arrive through the listeners, alter the row's own fields or its
 * child list, and go on to the outline through LayoutChanged, ShowGroupSelection and
 * ScrollItemsIntoView. The component's life token is consulted before the stored pointer is used,
 * because the pointer alone cannot tell whether the component still lives. Rows belong to their
 * parent's list, and a row's destructor tells the outline to forget it.
 */
#include "ui/panels/UVellOutlineItem.h"

#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "ui/panels/UVellOutlineView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Rows whose component has gone sort first, so that a re-sort can drop them.
bool OutlineRowBefore(const std::unique_ptr<TOutlineTreeItem>& a, const std::unique_ptr<TOutlineTreeItem>& b)
{
    const TVellComponent* ca = a->ComData();
    const TVellComponent* cb = b->ComData();
    // Two rows without a component compare as equal, since the result is then false both ways; the
    // sort needs such a consistent order.
    if (!ca || !cb)
        return !ca && cb;
    return ca->ZOrder() < cb->ZOrder();
}

// Runs a listener body; a failure travels on under the listener's name, so
// the log tells which step of the outline failed.
template <class F>
void OutlineListenerStep(const char* name, F&& body)
{
    // Only std::exception is caught and given the name; anything else passes through as it was
    // thrown.
    try {
        body();
    } catch (const std::exception& error) {
        throw EKarvexError(QString::fromLatin1(name) + QLatin1Char('\n') + QString::fromUtf8(error.what()));
    }
}

} // namespace

// The level follows from the parent: the root gets -1, its children 0, their children 1, and the
// indent is worked out from that number.
TOutlineTreeItem::TOutlineTreeItem(TOutlineTreeView& view, TOutlineTreeItem* parent)
    : FTreeView(view), FParentNode(parent), FLeave(parent ? parent->FLeave + 1 : -1)
{
}

TOutlineTreeItem::~TOutlineTreeItem()
{
    // Children go first, while this row is still whole, and each reports itself from its own
    // destructor. ItemRemoving must run before the memory goes, since the outline holds plain
    // pointers to rows.
    Clear();
    FTreeView.ItemRemoving(this);
    Unbind();
}

// ---------------------------------------------------------------- binding

void TOutlineTreeItem::Bind(TVellComponent* com)
{
    // Binding the same live component again changes nothing, but null goes on, so that a row bound
    // to null ends up marked as released.
    if (com == FComData && !FComDataIsReleased && com)
        return;
    Unbind();
    FComDataIsReleased = !com;
    FComData = com;
    if (!com)
        return;
    FComLife = com->LifeToken();
    FCaption = com->Caption();
    FIsLocked = com->Locked();
    FShowLockButton = FIsLocked && com->CanEdited();
    TVellGroup* group = AsVellGroup(com);
    // The root is not a leaf, whatever it is bound to. Below it a row is a leaf when its component
    // is no group, or a group whose edit mode is read-only.
    FIsLeafItem = FParentNode && (!group || group->EditMode() == TModeGroupEditMode::emReadonly);
    RegisterListeners(com);
}

void TOutlineTreeItem::RegisterListeners(TVellComponent* com)
{
    // The flag pairs a registration with one removal; without it a second call would register the
    // same listeners again.
    if (FListening)
        return;
    FListening = true;
    FFreeNotifyId = com->AddFreeNotify([this](Rtl::TFreeNotifier*) { Released(); });
    com->AddEventListener<TVellComPropertyChangeMessage>(TVellCustomMessageEvent(this, &TOutlineTreeItem::OnComMessage));
    if (TVellGroup* group = AsVellGroup(com)) {
        group->AddComsAddNotify(TVellGroupAddChildEvent(this, &TOutlineTreeItem::OnAddCom));
        group->AddComsRemoveNotify(TVellGroupRemoveChildEvent(this, &TOutlineTreeItem::OnRemoveCom));
        group->AddComsZOrderChangedNotify(
            TVellGroupChildZOrderChangedEvent(this, &TOutlineTreeItem::OnComZOrderChanged));
        group->AddComsSelectedChangedNotify(TVellGroupSelectedsChangedEvent(this, &TOutlineTreeItem::OnComSelChanged));
        group->AddGroupEditChangedNotify(TVellGroupEditChangedEvent(this, &TOutlineTreeItem::OnGroupEditChanged));
    }
}

void TOutlineTreeItem::UnregisterListeners()
{
    if (!FListening)
        return;
    FListening = false;
    // An expired token means the component has gone, so it must not be called any more, not even
    // to remove a listener.
    TVellComponent* com = FComLife.expired() ? nullptr : FComData;
    if (!com)
        return;
    // The removals mirror RegisterListeners one for one, each event rebuilt from the same row and
    // method. A listener added there needs its removal here, or the component could call a row
    // that has been destroyed.
    com->RemoveFreeNotify(FFreeNotifyId);
    com->RemoveEventListener<TVellComPropertyChangeMessage>(
        TVellCustomMessageEvent(this, &TOutlineTreeItem::OnComMessage));
    if (TVellGroup* group = AsVellGroup(com)) {
        group->RemoveComsAddNotify(TVellGroupAddChildEvent(this, &TOutlineTreeItem::OnAddCom));
        group->RemoveComsRemoveNotify(TVellGroupRemoveChildEvent(this, &TOutlineTreeItem::OnRemoveCom));
        group->RemoveComsZOrderChangedNotify(
            TVellGroupChildZOrderChangedEvent(this, &TOutlineTreeItem::OnComZOrderChanged));
        group->RemoveComsSelectedChangedNotify(
            TVellGroupSelectedsChangedEvent(this, &TOutlineTreeItem::OnComSelChanged));
        group->RemoveGroupEditChangedNotify(TVellGroupEditChangedEvent(this, &TOutlineTreeItem::OnGroupEditChanged));
    }
}

void TOutlineTreeItem::Unbind()
{
    UnregisterListeners();
    FComData = nullptr;
    FComLife.reset();
}

// The component is dying: it is still whole, so the listeners go now, and
// the row never touches it again.
void TOutlineTreeItem::Released()
{
    FListening = FListening && !FComLife.expired();
    UnregisterListeners();
    FComData = nullptr;
    FComLife.reset();
    // The row stays in its parent's list, marked as released, until OnRemoveCom, SortChildren or
    // Clear takes it out; the layout skips it meanwhile.
    FComDataIsReleased = true;
    FIsSelected = false;
    FTreeView.ItemRemoving(this);
    FTreeView.LayoutChanged();
}

TVellComponent* TOutlineTreeItem::ComData() const
{
    return FComDataIsReleased || FComLife.expired() ? nullptr : FComData;
}

TVellGroup* TOutlineTreeItem::Group() const
{
    return AsVellGroup(ComData());
}

QString TOutlineTreeItem::DisplayText() const
{
    const TVellComponent* com = ComData();
    if (!com)
        return QString();
    // Older pages gave a pop-up's content the placeholder "Unknown..." as its
    // caption: that names nothing, so the row shows the content's own name.
    const QString placeholder = MessageText(TVellMessageID::msgUnknown) + QStringLiteral("...");
    const QString caption = com->Caption() == placeholder ? QString() : com->Caption();
    const QString name = com->DisplayName();
    // With caption "Save" and name "Button1" the row reads "Save (Button1)"; when both are "Save"
    // it reads "Save", and without a caption it reads "Button1".
    if (caption.isEmpty())
        return name;
    if (!name.isEmpty() && caption != name)
        return caption + QStringLiteral(" (") + name + QLatin1Char(')');
    return caption;
}

// ---------------------------------------------------------------- row tree

TOutlineTreeItem* TOutlineTreeItem::ItemByIndex(int index) const
{
    return index >= 0 && index < Count() ? FChildrenNodes[size_t(index)].get() : nullptr;
}

void TOutlineTreeItem::Load()
{
    TVellGroup* group = Group();
    // A loaded row is filled again only while its group is edited and the numbers differ: 3 rows
    // against 4 items go on, 4 against 4 return at once.
    if (FIsLoaded && !(group && group->IsEditing() && Count() != group->Items().size()))
        return;
    FIsLoaded = true;
    if (!group)
        return;
    QSet<const TVellComponent*> shown;
    for (const auto& child : FChildrenNodes)
        shown.insert(child->ComData());
    // Only components without a row get one, so the rows already there keep their expansion and
    // selection.
    for (TVellComponent* com : group->Items())
        if (!shown.contains(com))
            AddItemFor(com);
}

void TOutlineTreeItem::Clear()
{
    // Children go one by one so that each can tell the outline it leaves.
    while (!FChildrenNodes.empty())
        FChildrenNodes.pop_back();
    // Lets the next Load build the rows again.
    FIsLoaded = false;
}

TOutlineTreeItem& TOutlineTreeItem::AddItemFor(TVellComponent* com)
{
    auto row = std::make_unique<TOutlineTreeItem>(FTreeView, this);
    // Bind comes before the width, which is measured from DisplayText and so needs the component.
    row->Bind(com);
    row->FIsSelected = com->IsSelected();
    row->UpdateOrignalWidth();
    TOutlineTreeItem& added = *row;
    const int z = com->ZOrder();
    // The z-order serves as the index: with 3 rows, z 1 goes in second place and z 5 at the end.
    // That place is right only when the lower rows are already there, which is why OnAddCom sorts
    // after adding a batch.
    if (z >= 0 && z < Count())
        FChildrenNodes.insert(FChildrenNodes.begin() + z, std::move(row));
    else
        FChildrenNodes.push_back(std::move(row));
    return added;
}

void TOutlineTreeItem::SortChildren()
{
    OutlineListenerStep("TOutlineTreeItem.SortChildren.", [this] {
        // Destroying the released rows also takes them out of the outline's lists. The sort is
        // stable, so rows of equal z-order keep their places.
        std::erase_if(FChildrenNodes, [](const std::unique_ptr<TOutlineTreeItem>& row) { return row->IsReleased(); });
        std::stable_sort(FChildrenNodes.begin(), FChildrenNodes.end(), OutlineRowBefore);
    });
}

// ---------------------------------------------------------------- state

void TOutlineTreeItem::SetExpanded(bool value)
{
    // The root ignores the value and stays open; it also ends the climb through the ancestors.
    if (!FParentNode) {
        FIsExpanded = true;
        return;
    }
    if (value && FIsLeafItem)
        return;
    FIsExpanded = value;
    // Opening climbs to the root so that the row can be seen. Closing leaves the ancestors alone,
    // and the rows below keep their own state for the next opening.
    if (value)
        FParentNode->SetExpanded(true);
    FTreeView.LayoutChanged();
}

void TOutlineTreeItem::SetSelected(bool value)
{
    FIsSelected = value;
}

void TOutlineTreeItem::UnselectAll()
{
    FIsSelected = false;
    for (const auto& child : FChildrenNodes)
        child->UnselectAll();
}

bool TOutlineTreeItem::IsEditingParent() const
{
    const TVellComponent* com = ComData();
    return com && com->ParentGroup() && com->ParentGroup()->GroupCom().IsEditing();
}

void TOutlineTreeItem::UpdateOrignalWidth()
{
    QFont font = QApplication::font();
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    // A third of the 12 pixel font, 4, is added before rounding up: an advance of 56.3 gives 61.
    // At level 1, with an item height of 24, the width is then 20 + 20 + 24 + 64.05 = 128.05.
    const qreal text = std::ceil(metrics.horizontalAdvance(DisplayText()) + font.pixelSize() / 3.0);
    FOrignalWidth = FLeave * 20 + 20 + FTreeView.ItemHeight() + 1.05 * text;
}

// ---------------------------------------------------------------- listeners

void TOutlineTreeItem::OnAddCom(TVellGroup* group, const QList<TVellComponent*>& coms)
{
    // Clear sets StopCreate, so notices that come before the next Load make no rows. Under
    // DelayLoad a group that is not being edited takes none below either; its Load catches up when
    // it is entered, because the counts differ.
    if (FTreeView.StopCreate() || !ComData())
        return;
    // The rows of a group come when it is first entered.
    if (FParentNode && (!FIsLoaded || (FTreeView.DelayLoad() && !group->IsEditing())))
        return;
    OutlineListenerStep("TOutlineTreeItem.OnAddCom", [&] {
        FTreeView.SetTreeState(TOutlineTreeState::tsAddNode);
        QSet<const TVellComponent*> shown;
        for (const auto& child : FChildrenNodes)
            shown.insert(child->ComData());
        // A component that already has a row, or has moved to another group by now, gets none.
        for (TVellComponent* com : coms)
            if (com && !shown.contains(com) && com->ParentGroup() == group)
                AddItemFor(com);
        SortChildren();
        // Set back before LayoutChanged, which lays the rows out only in the tsNormal state.
        FTreeView.SetTreeState(TOutlineTreeState::tsNormal);
        FTreeView.LayoutChanged();
    });
}

void TOutlineTreeItem::OnRemoveCom(TVellGroup* group, const QList<TVellComponent*>& coms)
{
    Q_UNUSED(group);
    OutlineListenerStep("TOutlineTreeItem.OnRemoveCom", [&] {
        // Counting down keeps the indexes still to visit valid after an erase. Erasing a row
        // destroys its whole subtree.
        for (int i = Count() - 1; i >= 0; --i) {
            TOutlineTreeItem* row = FChildrenNodes[size_t(i)].get();
            const TVellComponent* com = row->ComData();
            if (row->IsReleased() || (com && coms.contains(const_cast<TVellComponent*>(com))))
                FChildrenNodes.erase(FChildrenNodes.begin() + i);
        }
        FTreeView.LayoutChanged();
    });
}

void TOutlineTreeItem::OnComZOrderChanged(TVellGroup* group)
{
    Q_UNUSED(group);
    OutlineListenerStep("TOutlineTreeItem.ChangeItemIndexByZOrder", [this] {
        SortChildren();
        FTreeView.LayoutChanged();
        FTreeView.ScrollItemsIntoView(FTreeView.MultiSelectedItems());
    });
}

void TOutlineTreeItem::OnComSelChanged()
{
    TVellGroup* group = Group();
    if (!group)
        return;
    OutlineListenerStep("TOutlineTreeItem.OnComSelChanged", [&] {
        // An empty selection closes the name editor and clears the marks on the levels below.
        // Otherwise the group is opened, since the rows of a closed group are not laid out.
        if (group->SelItems().isEmpty()) {
            FTreeView.EndNameEdit();
            for (const auto& child : FChildrenNodes)
                child->UnselectAll();
        } else {
            SetExpanded(true);
        }
        // Collected in z-order and not in the order of selection, so that the first and last rows
        // span the selection when it is scrolled into view.
        QList<TOutlineTreeItem*> rows;
        for (const auto& child : FChildrenNodes)
            if (TVellComponent* com = child->ComData(); com && group->SelItems().contains(com))
                rows.append(child.get());
        FTreeView.ShowGroupSelection(*this, rows);
    });
}

void TOutlineTreeItem::OnGroupEditChanged()
{
    TVellGroup* group = Group();
    if (!group)
        return;
    OutlineListenerStep("TOutlineTreeItem.OnGroupEditChanged", [&] {
        const bool editing = group->IsEditing();
        if (editing) {
            // The children need their rows before SetExpanded lays them out.
            Load();
            FIsSelected = false;
        }
        if (FParentNode)
            SetExpanded(editing);
        FTreeView.LayoutChanged();
        QList<TOutlineTreeItem*> rows;
        if (editing) {
            for (const auto& child : FChildrenNodes)
                if (child->ComData() && child->ComData()->IsSelected())
                    rows.append(child.get());
            // With nothing selected, the first and last rows stand for the whole group, because
            // ScrollItemsIntoView unites the rectangles of the two ends.
            if (rows.isEmpty() && Count() > 0)
                rows = {FChildrenNodes.front().get(), FChildrenNodes.back().get()};
        } else if (FParentNode) {
            rows.append(this);
        }
        FTreeView.ScrollItemsIntoView(rows);
        // The click that ends a double click on this row must not reach
        // its children, which have only just appeared.
        const std::weak_ptr<const void> life = FRowLife;
        // The deferred step holds a weak token: a shared one would keep FRowLife's object alive,
        // and the test could not tell that the row has gone.
        CallByTimeOut(
            31,
            [this, life] {
                if (!life.expired())
                    IsDoubleClicking = false;
            },
            &FTreeView.Life());
    });
}

void TOutlineTreeItem::OnComMessage(TVellCustomMessage& message)
{
    if (auto* change = dynamic_cast<TVellComPropertyChangeMessage*>(&message))
        OnComPropertyChanged(change->PropName(), change->PropValue());
}

void TOutlineTreeItem::OnComPropertyChanged(const QString& propName, const QVariant& value)
{
    TVellComponent* com = ComData();
    if (!com)
        return;
    // Of the three properties only the caption changes the width, so only it measures the title
    // again.
    if (propName == QLatin1String("Caption")) {
        FCaption = com->Caption();
        UpdateOrignalWidth();
        FTreeView.LayoutChanged();
    } else if (propName == QLatin1String("Locked")) {
        FIsLocked = value.toBool();
        FShowLockButton = FIsLocked && com->CanEdited();
        FTreeView.LayoutChanged();
    } else if (propName == QLatin1String("IsShow")) {
        FTreeView.LayoutChanged();
    }
}

// ---------------------------------------------------------------- root

TOutlineTreeRootItem::TOutlineTreeRootItem(TOutlineTreeView& view) : TOutlineTreeItem(view, nullptr)
{
    // On the root this sets the flag and returns before it would call the outline, which creates
    // this row in its own constructor and is not ready yet.
    SetExpanded(true);
}
