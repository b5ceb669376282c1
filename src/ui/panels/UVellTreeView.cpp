/*
 * Keeps a selection of its own on top of QTreeWidget, whose built-in one is switched off. Mouse
 * and key events change it through SetSelected, SelectRange and MoveSelection;
 * ItemSelectionChanged maintains FMultiSelected, while FSelected marks the row from which the next
 * range or key step starts. FAllowMultiSelect decides whether SetSelected replaces the selection
 * or adds to it. A press is held in FPressItem until the release turns it into a click, a drop or
 * a step towards renaming. Many fields hold bare item pointers, so ItemFreed has to run before an
 * item goes.
 */
#include "ui/panels/UVellTreeView.h"

#include "ui/panels/UVellTreeItemDelegate.h"
#include "ui/panels/UVellTreeItemDrag.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

bool HasCtrl(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier);
}

// Walks in pre-order: a parent comes before its children, and rows under collapsed parents are
// listed too. The cast holds only while the tree contains nothing but TVellTreeViewItem objects.
void CollectItems(QTreeWidgetItem* item, QList<TVellTreeViewItem*>& list)
{
    list.append(static_cast<TVellTreeViewItem*>(item));
    for (int i = 0; i < item->childCount(); ++i)
        CollectItems(item->child(i), list);
}

} // namespace

TVellTreeView::TVellTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new TVellTreeItemDelegate(this));
    setUniformRowHeights(true);
    setIndentation(16);
    setExpandsOnDoubleClick(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Drops are judged by the tree itself (CanDropItems), not by the model.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    FItemDrag = std::make_unique<TVellTreeItemDrag>(*this, [this](const QPoint& at) { DragItemsOver(at); });
}

TVellTreeView::~TVellTreeView()
{
    StopRenameTimer();
    FDestroying = true;
    // Deletes the rows while this class's fields still exist; the base destructor would do it only
    // after they are gone.
    clear();
}

// ---- Bitmaps.

void TVellTreeView::AddIconBitmap(TTreeIconType type, const QImage& bitmap)
{
    FIconBmps[type] = bitmap;
}

const QImage* TVellTreeView::GetIconBitmap(TTreeIconType type) const
{
    const auto found = FIconBmps.find(type);
    return found == FIconBmps.end() || found->second.isNull() ? nullptr : &found->second;
}

void TVellTreeView::AddLockBitmap(TItemLockType type, const QImage& bitmap)
{
    FLockBmps[type] = bitmap;
}

const QImage* TVellTreeView::GetLockBitmap(TItemLockType type) const
{
    const auto found = FLockBmps.find(type);
    return found == FLockBmps.end() || found->second.isNull() ? nullptr : &found->second;
}

// ---- Items.

TVellTreeViewItem* TVellTreeView::RootItem(int index) const
{
    return static_cast<TVellTreeViewItem*>(topLevelItem(index));
}

QList<TVellTreeViewItem*> TVellTreeView::ItemsInDisplayOrder() const
{
    QList<TVellTreeViewItem*> list;
    for (int i = 0; i < topLevelItemCount(); ++i)
        CollectItems(topLevelItem(i), list);
    return list;
}

TVellTreeViewItem* TVellTreeView::FindTreeViewItem(const TVellAbstractNode* node) const
{
    if (!node)
        return nullptr;
    for (TVellTreeViewItem* item : ItemsInDisplayOrder()) {
        if (item->DataSource() == node)
            return item;
    }
    return nullptr;
}

void TVellTreeView::AddRootItem(TVellTreeViewItem* item)
{
    addTopLevelItem(item);
}

void TVellTreeView::ClearItems()
{
    clear();
    FMultiSelected.clear();
    FSelected = nullptr;
}

bool TVellTreeView::IsItemInVisualArea(TVellTreeViewItem* item) const
{
    if (!item || item->treeWidget() != this)
        return false;
    const QRect rect = visualItemRect(item);
    return rect.isValid() && viewport()->rect().intersects(rect);
}

TItemInVisualAreaMode TVellTreeView::IsItemInVisualAreaDetail(TVellTreeViewItem* item) const
{
    const QRect view = viewport()->rect();
    const QRect rect = visualItemRect(item);
    if (view.contains(rect))
        return TItemInVisualAreaMode::amContain;
    // A row cut by an edge still counts as contained while its middle is inside. With a view 100
    // high and rows of 24, a row at top 80 has its centre at 92 and is contained; at top 90 the
    // centre is 102 and the answer is amDownOver.
    const double centre = rect.top() + rect.height() / 2.0;
    if (view.intersects(rect) && centre > view.top() && centre < view.bottom())
        return TItemInVisualAreaMode::amContain;
    return rect.top() < view.top() ? TItemInVisualAreaMode::amUpOver : TItemInVisualAreaMode::amDownOver;
}

TVellTreeViewItem* TVellTreeView::ItemAtPoint(const QPoint& viewportPoint) const
{
    return static_cast<TVellTreeViewItem*>(itemAt(viewportPoint));
}

// ---- Selection.

void TVellTreeView::ExpandAncestors(TVellTreeViewItem* item)
{
    for (QTreeWidgetItem* owner = item->parent(); owner; owner = owner->parent())
        owner->setExpanded(true);
}

void TVellTreeView::SetSelected(TVellTreeViewItem* item)
{
    if (!item) {
        ClearSelection();
        return;
    }
    if (!FAllowMultiSelect)
        ClearSelection();
    if (item->treeWidget() == this) {
        ExpandAncestors(item);
        scrollToItem(item);
    }
    FSelected = item;
    FCurrentClickItem = item;
    item->SetIsSelected(true);
    // Choosing another row ends a slow second click: RenameTimerFired then finds no item, even if
    // its timer is still running.
    if (FOldMouseDownItem && FOldMouseDownItem != item)
        FOldMouseDownItem = nullptr;
}

void TVellTreeView::ClearSelection()
{
    // Walks a copy, since ItemSelectionChanged removes entries from FMultiSelected as rows are
    // deselected.
    const QList<TVellTreeViewItem*> copy = FMultiSelected;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        (*it)->SetIsSelected(false);
    FMultiSelected.clear();
    FSelected = nullptr;
}

void TVellTreeView::ItemSelectionChanged(TVellTreeViewItem* item, bool selected)
{
    if (selected) {
        if (!FMultiSelected.contains(item))
            FMultiSelected.append(item);
    } else {
        FMultiSelected.removeAll(item);
        // Falls back to the row selected most recently: with A, B and C chosen in that order,
        // dropping C makes B the current one.
        if (FSelected == item)
            FSelected = FMultiSelected.isEmpty() ? nullptr : FMultiSelected.last();
        if (item->IsEditStatus())
            item->SetIsEditStatus(false);
    }
    viewport()->update();
}

TVellNodeList TVellTreeView::MultiSelectedDataSource() const
{
    TVellNodeList nodes;
    for (TVellTreeViewItem* item : FMultiSelected)
        nodes.append(item->DataSource());
    return nodes;
}

bool TVellTreeView::CanAddToMultiSelection(TVellTreeViewItem* item) const
{
    if (!item)
        return false;
    if (FMultiSelected.isEmpty())
        return true;
    // A candidate is compared with the first selected row alone. Two root items both have a null
    // parent and so count as siblings.
    const TVellTreeViewItem* first = FMultiSelected.first();
    switch (FMultiSelectionMode) {
    case TMultiSelectionMode::MtNone:
        return true;
    case TMultiSelectionMode::MtSameItemType:
        return item->parent() == first->parent() && item->ItemType() == first->ItemType();
    case TMultiSelectionMode::MtSameParent:
        return item->parent() == first->parent();
    }
    return false;
}

TVellTreeViewItem* TVellTreeView::FirstSelectedItem() const
{
    TVellTreeViewItem* found = nullptr;
    for (TVellTreeViewItem* item : FMultiSelected) {
        const int index = item->Index();
        if (index < 1000 && (!found || index < found->Index()))
            found = item;
    }
    return found;
}

TVellTreeViewItem* TVellTreeView::LastSelectedItem() const
{
    TVellTreeViewItem* found = nullptr;
    for (TVellTreeViewItem* item : FMultiSelected) {
        if (!found || item->Index() > found->Index())
            found = item;
    }
    return found;
}

void TVellTreeView::SelectRange(TVellTreeViewItem* from, TVellTreeViewItem* to)
{
    if (!to)
        return;
    if (!from)
        from = to;
    const QList<TVellTreeViewItem*> items = ItemsInDisplayOrder();
    int a = items.indexOf(from);
    int b = items.indexOf(to);
    if (a < 0 || b < 0)
        return;
    if (a > b)
        std::swap(a, b);
    // Rows outside the range go first, because CanAddToMultiSelection compares with the first row
    // still selected, and one outside could make it refuse the new rows. From row 6 to row 3, a
    // and b become 3 and 6: rows 0 to 2 and 7 onwards are deselected, then 3 to 6 are offered.
    for (int i = 0; i < items.size(); ++i) {
        if ((i < a || i > b) && items[i]->IsSelected())
            items[i]->SetIsSelected(false);
    }
    for (int i = a; i <= b; ++i) {
        if (items[i]->IsVisibleInTree() && CanAddToMultiSelection(items[i]))
            items[i]->SetIsSelected(true);
    }
}

void TVellTreeView::SelectPreviousVisible()
{
    MoveSelection(-1);
}

void TVellTreeView::SelectNextVisible()
{
    MoveSelection(1);
}

// One visible row up (step -1) or down (step 1). With multi-selection the
// move extends the range from its anchor, or shrinks it when it goes back
// onto rows already selected.
void TVellTreeView::MoveSelection(int step)
{
    const bool forward = step > 0;
    // A key step with several rows selected starts from the end of the selection that lies in its
    // direction, not from the row clicked last.
    if (FAllowMultiSelect && FKeyMultiSelected)
        FSelected = forward ? LastSelectedItem() : FirstSelectedItem();
    FKeyMultiSelected = false;
    if (!FSelected)
        return;
    const QList<TVellTreeViewItem*> items = ItemsInDisplayOrder();
    const int start = items.indexOf(FSelected);
    if (start < 0)
        return;
    TVellTreeViewItem* target = nullptr;
    for (int i = start + step; i >= 0 && i < items.size() && !target; i += step) {
        if (items[i]->IsVisibleInTree())
            target = items[i];
    }
    if (!target)
        return;
    if (!FAllowMultiSelect) {
        SetSelected(target);
    } else if (CanAddToMultiSelection(target)) {
        // The anchor has to be picked before SetSelected adds the target to the selection. With
        // siblings 2 and 3 selected, step 1 starts at 3, finds 4 unselected and anchors at 2, so
        // SelectRange takes 2 to 4. Step -1 starts at 2, targets 1 and anchors at 3, giving 1 to
        // 3.
        TVellTreeViewItem* anchor = target->IsSelected() == forward ? LastSelectedItem() : FirstSelectedItem();
        SetSelected(target);
        SelectRange(anchor, target);
    }
}

void TVellTreeView::SortItemsByIndex(QList<TVellTreeViewItem*>& list, bool ascending)
{
    if (list.size() < 2)
        return;
    std::stable_sort(list.begin(), list.end(), [ascending](TVellTreeViewItem* a, TVellTreeViewItem* b) {
        return ascending ? a->Index() < b->Index() : a->Index() > b->Index();
    });
}

void TVellTreeView::SelectItems(const QList<TVellTreeViewItem*>& list)
{
    if (!list.isEmpty()) {
        ClearSelection();
        for (TVellTreeViewItem* item : list)
            item->SetIsSelected(true);
        FSelected = list.first();
        FCurrentClickItem = list.first();
        if (list.first()->treeWidget() == this)
            scrollToItem(list.first());
    }
    viewport()->update();
}

// The items leave their parents before the first one is put back, so indexes count positions among
// the children that remain plus the items already inserted. With children A, B, C, D and A, B
// going to 2 and 3, C and D remain, A lands after D and B after A. Indexes should therefore
// ascend, or a later insert shifts an earlier item. With fewer indexes than items nothing moves.
void TVellTreeView::ReinsertItems(TVellTreeViewItem* parent, const QList<TVellTreeViewItem*>& items,
                                  const QList<int>& indexes)
{
    if (!parent || indexes.size() < items.size())
        return;
    for (TVellTreeViewItem* item : items) {
        if (TVellTreeViewItem* owner = item->ParentItem())
            owner->TakeItem(item);
    }
    for (int i = 0; i < items.size(); ++i)
        parent->InsertItem(indexes[i], items[i]);
}

// ---- Open page.

void TVellTreeView::SetOpenItem(TVellTreeViewItem* item)
{
    if (item == FOpenItem)
        return;
    if (TVellTreeViewItem* old = FOpenItem) {
        old->SetIsOpenItem(false);
        if (old->IsEditStatus())
            old->CloseEditorQuietly();
        if (old->DataSource())
            FPageNavigation.SetLastOpenPage(old->DataSource()->ID());
    }
    if (item && FSelected != item)
        SetSelected(item);
    // Set before DoOpenPage, so an override or handler already sees the new open item. Null closes
    // the open item without calling DoOpenPage.
    FOpenItem = item;
    if (item) {
        item->SetIsOpenItem(true);
        DoOpenPage();
    }
}

void TVellTreeView::DoOpenPage()
{
    if (FOnOpenPageEvent)
        FOnOpenPageEvent(this);
}

// ---- Clipboard.

void TVellTreeView::SetClipboardType(TClipboardType value)
{
    FClipboardType = value;
    // Marks only the items already in FClipboardList, so the list has to be filled before the type
    // is set to CtCut.
    for (TVellTreeViewItem* item : FClipboardList)
        item->SetIsCutStatus(value == TClipboardType::CtCut);
}

void TVellTreeView::ClearClipboard()
{
    // The type is reset first, because the items can lose their cut status only while they are
    // still listed.
    SetClipboardType(TClipboardType::CtNone);
    FClipboardList.clear();
}

// ---- Items leaving.

void TVellTreeView::ItemFreed(TVellTreeViewItem* item)
{
    // One item may sit in several fields at once, so each is checked by itself.
    if (FOpenItem == item)
        FOpenItem = nullptr;
    if (FMoveOverItem == item)
        SetMoveOverItem(nullptr);
    if (FCurrentClickItem == item)
        FCurrentClickItem = nullptr;
    if (FOldMouseDownItem == item)
        FOldMouseDownItem = nullptr;
    if (FSelected == item)
        FSelected = nullptr;
    if (FPressItem == item)
        FPressItem = nullptr;
    FMultiSelected.removeAll(item);
    FInternalMultiSelected.removeAll(item);
    // The item must still be usable here, since ClearClipboard calls SetIsCutStatus on it. The
    // clipboard is emptied whole when one member leaves, as is the drag list below, so neither
    // goes on with only part of its rows.
    if (FClipboardList.contains(item))
        ClearClipboard();
    if (FDragData.DestItem == item || FDragData.ParentItem == item) {
        FDragData.DestItem = nullptr;
        FDragData.ParentItem = nullptr;
    }
    if (FDragList.contains(item))
        FDragList.clear();
}

// ---- Mouse.

bool TVellTreeView::ClickOnLockMark(TVellTreeViewItem* item, const QPoint& viewportPoint) const
{
    TItemLockType lockType{};
    QString hint;
    return item->LockMark(lockType, hint) &&
           TVellTreeItemDelegate::LockRect(visualItemRect(item)).contains(viewportPoint);
}

bool TVellTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        TVellTreeViewItem* item = ItemAtPoint(help->pos());
        TItemLockType lockType{};
        QString hint;
        if (item && item->LockMark(lockType, hint) && TVellTreeItemDelegate::LockRect(visualItemRect(item)).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), hint, viewport());
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

void TVellTreeView::mousePressEvent(QMouseEvent* event)
{
    FPopupMenuHasShow = false;
    // Stays false until the release. RenameTimerFired passes this flag to SetIsEditStatus, so a
    // timer that fires while the button is down does not ask for the editor.
    FIsFullOperationMouseClick = false;
    FMouseDownPoint = event->position();
    const QPoint point = event->position().toPoint();
    TVellTreeViewItem* item = ItemAtPoint(point);
    // A press on the lock mark neither selects the row nor stores it in FPressItem, so its release
    // does not lead to ItemClick.
    if (event->button() == Qt::LeftButton && item && ClickOnLockMark(item, point)) {
        if (item->OnLockImageClick())
            item->OnLockImageClick()(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // A press on the expander only opens or closes the module.
    const bool onExpander = item && point.x() < visualItemRect(item).left();
    FPressItem = onExpander ? nullptr : item;
    if (event->button() == Qt::LeftButton && FPressItem)
        LeftPress(FPressItem, event->modifiers());
}

void TVellTreeView::LeftPress(TVellTreeViewItem* item, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = HasCtrl(modifiers);
    const bool shift = modifiers & Qt::ShiftModifier;
    if (!ctrl && !shift) {
        FAllowMultiSelect = false;
        // A plain press inside a selection of several rows keeps them all, so a drag can start
        // with the group intact; only the clicked item changes.
        if (!item->IsSelected() || FMultiSelected.size() == 1)
            SetSelected(item);
        else
            FCurrentClickItem = item;
        FStartDrag = FIsDragAllowed;
        return;
    }
    FAllowMultiSelect = true;
    if (item->IsEditStatus())
        item->SetIsEditStatus(false);
    if (ctrl) {
        if (!CanAddToMultiSelection(item))
            return;
        if (item->IsSelected() && FMultiSelected.size() > 1)
            item->SetIsSelected(false);
        else
            SetSelected(item);
    } else {
        TVellTreeViewItem* anchor = FSelected ? FSelected : item;
        SelectRange(anchor, item);
        // FSelected stays on the anchor, so the next Shift press measures from the same row:
        // anchor 2 and a press on 5 give 2 to 5, then a press on 3 gives 2 to 3.
        FSelected = anchor;
        FCurrentClickItem = item;
    }
    UserSelectionChanged();
}

void TVellTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    FIsFullOperationMouseClick = true;
    if (IsDraggingItems()) {
        // A drag is no click: the release only drops.
        FStartDrag = false;
        FPressItem = nullptr;
        DropDraggedItemsAt(event->position().toPoint());
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    TVellTreeViewItem* item = ItemAtPoint(event->position().toPoint());
    QTreeWidget::mouseReleaseEvent(event);
    // A click needs press and release on the same row. A press on the expander left FPressItem
    // null, so it cannot count as one.
    const bool leftOnItem = event->button() == Qt::LeftButton && item && item == FPressItem;
    if (FIsUseRepeatClickRename)
        CheckSlowSecondClick(item, leftOnItem);
    else
        FOldMouseDownItem = nullptr;
    FStartDrag = false;
    FPressItem = nullptr;
    if (leftOnItem && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)))
        ItemClick(item);
}

void TVellTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    TVellTreeViewItem* item = ItemAtPoint(event->position().toPoint());
    const bool onExpander = item && event->position().x() < visualItemRect(item).left();
    if (event->button() == Qt::LeftButton && item && !onExpander) {
        // Qt sends the second press of a double click as this event instead of a mouse press.
        // FPressItem therefore stays null, and the release that follows raises no second
        // ItemClick.
        ItemDoubleClick(item);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TVellTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Qt's own rubber band and drag never start: the tree starts its drags.
    const QPoint point = event->position().toPoint();
    if (IsDraggingItems()) {
        FItemDrag->Move(point);
        DragItemsOver(point);
    } else if (event->buttons() & Qt::LeftButton) {
        TryStartDrag(point);
    }
    event->accept();
}

// A second click on the same item after a pause starts the rename timer; a
// third click while it runs cancels it.
void TVellTreeView::CheckSlowSecondClick(TVellTreeViewItem* item, bool isLeftReleaseOverItem)
{
    const qint64 now = Rtl::TScheduler::Instance().NowMs();
    // The first click stores its item and time. A second on the same item, between RenameDelayMs
    // and RenameWindowMs later, starts the timer and returns without storing a new time, so a
    // third click is measured from the first as well. A click that comes too soon, too late or on
    // another item counts as a new first click.
    if (isLeftReleaseOverItem && item == FOldMouseDownItem) {
        const qint64 elapsed = now - FClickOnTheIntervalTime;
        if (elapsed >= RenameDelayMs && elapsed <= RenameWindowMs) {
            if (IsRenamePending())
                StopRenameTimer();
            else
                FRenameTimer =
                    Rtl::TScheduler::Instance().CallLater(RenameDelayMs, [this] { RenameTimerFired(); }, &FLifeOwner);
            return;
        }
    }
    FOldMouseDownItem = item;
    FClickOnTheIntervalTime = now;
}

bool TVellTreeView::IsRenamePending() const
{
    return FRenameTimer != 0 && Rtl::TScheduler::Instance().IsPending(FRenameTimer);
}

void TVellTreeView::StopRenameTimer()
{
    if (FRenameTimer != 0)
        Rtl::TScheduler::Instance().Cancel(FRenameTimer);
    FRenameTimer = 0;
}

void TVellTreeView::RenameTimerFired()
{
    FRenameTimer = 0;
    TVellTreeViewItem* item = FOldMouseDownItem;
    FOldMouseDownItem = nullptr;
    // The rename goes ahead only if the row clicked twice is still the current one; a selection
    // moved by key or mouse in the meantime has cleared FOldMouseDownItem.
    if (item && item == FCurrentClickItem)
        item->SetIsEditStatus(FIsFullOperationMouseClick);
}

// ---- Keyboard.

void TVellTreeView::keyPressEvent(QKeyEvent* event)
{
    FPopupMenuHasShow = false;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        FAllowMultiSelect = true;
        FKeyMultiSelected = FMultiSelected.size() > 1;
    }
    if (HandleNavigationKey(event)) {
        UserSelectionChanged();
        event->accept();
        return;
    }
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter && FSelected && FSelected->ItemType() == TItemType::ItPage && FSelected != FOpenItem) {
        SetOpenItem(FSelected);
        setFocus();
        event->accept();
        return;
    }
    // Both keys are taken even when the row has no children, so Qt does not move its own current
    // item.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        if (FSelected && FSelected->childCount() > 0)
            FSelected->setExpanded(event->key() == Qt::Key_Right);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool TVellTreeView::HandleNavigationKey(QKeyEvent* event)
{
    const bool ctrl = HasCtrl(event->modifiers());
    const QList<TVellTreeViewItem*> items = ItemsInDisplayOrder();
    switch (event->key()) {
    case Qt::Key_End:
        FAllowMultiSelect = false;
        if (!items.isEmpty()) {
            // SetSelected opens the collapsed parents, and the step back is for a row that still
            // is not visible. Multi-selection is turned off first, so Shift+End also selects one
            // row.
            SetSelected(items.last());
            if (!items.last()->IsVisibleInTree())
                SelectPreviousVisible();
        }
        return true;
    case Qt::Key_Home:
        FAllowMultiSelect = false;
        if (!items.isEmpty()) {
            SetSelected(items.first());
            if (!items.first()->IsVisibleInTree())
                SelectNextVisible();
        }
        return true;
    case Qt::Key_Up:
        // Ctrl moves the nodes themselves instead of the selection. The key counts as handled even
        // when nothing could move.
        ctrl ? MoveNodeUp() : SelectPreviousVisible();
        return true;
    case Qt::Key_Down:
        ctrl ? MoveNodeDown() : SelectNextVisible();
        return true;
    default:
        return false;
    }
}

void TVellTreeView::keyReleaseEvent(QKeyEvent* event)
{
    FPopupMenuHasShow = false;
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta)
        FAllowMultiSelect = false;
    QTreeWidget::keyReleaseEvent(event);
}

void TVellTreeView::focusOutEvent(QFocusEvent* event)
{
    // A drag the tree no longer follows drops nothing.
    if (IsDraggingItems()) {
        EndItemDrag();
        FDragData = TDragData{};
        FDragList.clear();
        viewport()->update();
    }
    QTreeWidget::focusOutEvent(event);
}

void TVellTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // The rename editor follows its row.
    for (TVellTreeViewItem* item : FMultiSelected) {
        // Looking through the selected rows is enough, since ItemSelectionChanged closes the
        // editor of a row that is deselected. The base class has scrolled by now, so the editor
        // can take the row's new position.
        if (item->IsEditStatus())
            item->PlaceEditor();
    }
}
