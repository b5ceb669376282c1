// Dragging items out of the tree and dropping items or nodes on it.
#include "ui/panels/UVellTreeView.h"

#include "ui/panels/UVellTreeItemDrag.h"

#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegion>

const QString TVellTreeView::NodeMimeType = QStringLiteral("application/x-plotvane-node-id");

namespace {

constexpr int DragStartDistance = 4;

} // namespace

// Sorts a copy, so FMultiSelected keeps its own order.
void TVellTreeView::BuildDragList()
{
    FDragList = FMultiSelected;
    SortItemsByIndex(FDragList, true);
}

// A drag starts once the pointer has left the square of 4 around the press.
void TVellTreeView::TryStartDrag(const QPoint& viewportPoint)
{
    if (!FStartDrag || FMouseDownPoint.isNull() || !ItemAtPoint(viewportPoint))
        return;
    // With a press at (50, 50), a pointer at (54, 46) still waits and one at (55, 50) starts the
    // drag.
    const QPointF moved = QPointF(viewportPoint) - FMouseDownPoint;
    if (qAbs(moved.x()) <= DragStartDistance && qAbs(moved.y()) <= DragStartDistance)
        return;
    // Cleared before the checks below, so a refused drag is not tried again on further moves of
    // the same press.
    FStartDrag = false;
    // The base CanStartDrag counts the snapshot against MaxDragItems, so it must be taken before
    // the question is asked.
    SnapshotSelection();
    if (FInternalMultiSelected.isEmpty() || !CanStartDrag())
        return;
    QRect area;
    const QImage thumb = CreateDragImage(&area);
    if (thumb.isNull())
        return;
    BuildDragList();
    // Points at the member list itself, not at a copy, so FDragList must stay filled until the
    // drop is over.
    FDragData.DragSource = &FDragList;
    // The picture keeps the pointer where it grabbed the rows.
    FItemDrag->Begin(thumb, QPointF(area.topLeft()) - FMouseDownPoint, viewportPoint);
    DragItemsOver(viewportPoint);
}

bool TVellTreeView::IsDraggingItems() const
{
    return FItemDrag && FItemDrag->IsDragging();
}

// Works in two passes, because the picture's size is known only once the visible parts of all
// selected rows are united. Two rows of 20 with an unselected row of 20 between them give a
// picture 60 high whose middle band stays transparent.
QImage TVellTreeView::CreateDragImage(QRect* area) const
{
    QRect united;
    QList<QRect> rows;
    for (TVellTreeViewItem* item : FMultiSelected) {
        // Rows scrolled out or under a collapsed parent end up empty here; rows cut by the edge
        // keep just their visible part.
        const QRect row = visualItemRect(item).intersected(viewport()->rect());
        if (row.isEmpty())
            continue;
        rows.append(row);
        united |= row;
    }
    if (united.isEmpty())
        return {};
    QImage image(united.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rendering with DrawChildren alone leaves out the viewport's own background, which would
    // otherwise fill the transparent picture.
    QWidget* source = viewport();
    for (const QRect& row : rows)
        source->render(&image, row.topLeft() - united.topLeft(), QRegion(row), QWidget::DrawChildren);
    // Written on success only; with a null picture the caller's rectangle stays as it was.
    if (area)
        *area = united;
    return image;
}

// The drop place follows the pointer over the rows; beside them the prompt
// goes.
void TVellTreeView::DragItemsOver(const QPoint& viewportPoint)
{
    TVellTreeViewItem* item = viewport()->rect().contains(viewportPoint) ? ItemAtPoint(viewportPoint) : nullptr;
    FShowDragPropmtLine = item != nullptr;
    // Beside the rows the last target stays in FDragData; only the prompt is switched off.
    if (item)
        UpdateDropTarget(item, viewportPoint);
    viewport()->update();
}

// Ends a drag of the tree's own items. The target is worked out again for the release point, and a
// release beside the rows drops nothing.
void TVellTreeView::DropDraggedItemsAt(const QPoint& viewportPoint)
{
    TVellTreeViewItem* item = viewport()->rect().contains(viewportPoint) ? ItemAtPoint(viewportPoint) : nullptr;
    // Ended before the drop, so the prompt is already off while DropItems changes the tree.
    EndItemDrag();
    if (item && !FDragList.isEmpty()) {
        UpdateDropTarget(item, viewportPoint);
        DropSource(&FDragList);
    }
    // Also covers a release beside the rows, where DropSource does not run and so does not reset
    // the data.
    FDragData = TDragData{};
    FDragList.clear();
    viewport()->update();
}

void TVellTreeView::EndItemDrag()
{
    FItemDrag->End();
    FShowDragPropmtLine = false;
}

// Accepts the node MIME type alone and reads its bytes as a UTF-8 ID. The base NodeDragSource
// returns null, so a tree that does not override it refuses such drags.
const void* TVellTreeView::DragSourceOf(const QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime->hasFormat(NodeMimeType))
        return NodeDragSource(QString::fromUtf8(mime->data(NodeMimeType)));
    return nullptr;
}

void TVellTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (DragSourceOf(event)) {
        // This only permits the prompt; paintEvent still draws nothing while the drag data names
        // no target.
        FShowDragPropmtLine = true;
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TVellTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    const void* source = DragSourceOf(event);
    TVellTreeViewItem* item = ItemAtPoint(event->position().toPoint());
    if (!source || !item) {
        event->ignore();
        return;
    }
    // CanDropItems takes no argument, so the source has to be in the drag data before the repaint
    // asks it for the prompt's colour.
    FDragData.DragSource = source;
    UpdateDropTarget(item, event->position().toPoint());
    // Paired with accept(), since acceptProposedAction() would put the proposed action back in
    // place of the move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    viewport()->update();
}

void TVellTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    FShowDragPropmtLine = false;
    viewport()->update();
    QTreeWidget::dragLeaveEvent(event);
}

void TVellTreeView::dropEvent(QDropEvent* event)
{
    const void* source = DragSourceOf(event);
    FShowDragPropmtLine = false;
    // The target is the one the last dragMoveEvent left; the release point only has to lie on some
    // row.
    if (source && ItemAtPoint(event->position().toPoint()) && DropSource(source))
        event->acceptProposedAction();
    else
        event->ignore();
    FDragList.clear();
    viewport()->update();
}

bool TVellTreeView::DropSource(const void* source)
{
    FDragData.DragSource = source;
    FOldMouseDownItem = nullptr;
    // Asked afresh rather than taken from the prompt. Both outcomes run before the reset below, so
    // DropItems and DropRefused can still read the target.
    const bool dropped = CanDropItems();
    if (dropped)
        DropItems(source);
    else
        DropRefused();
    FDragData = TDragData{};
    return dropped;
}

// Counts the item itself: a root is 1, its child 2, null 0.
int TVellTreeView::ItemLevel(const QTreeWidgetItem* item)
{
    int level = 0;
    for (; item; item = item->parent())
        ++level;
    return level;
}

// The pointer's distance from the content's left edge, against the
// indentation of the item the drop refers to: further right than one step
// goes into it, within one step after it, further left after an ancestor.
void TVellTreeView::UpdateDropTarget(TVellTreeViewItem* item, const QPoint& viewportPoint)
{
    if (!item)
        return;
    const int d = indentation();
    const QRect row = visualItemRect(item);
    // Brings the pointer into content coordinates, so horizontal scrolling does not shift the
    // levels, and takes off the decoration column of the roots.
    const int x = viewportPoint.x() + horizontalOffset() - (rootIsDecorated() ? d : 0);
    TVellTreeViewItem* reference = item;
    // The upper half of a row refers to what stands before it: the previous sibling, or the parent
    // for a first child. Above the first root there is nothing, so the old target stays.
    if (viewportPoint.y() - row.top() < row.height() / 2) {
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
        if (index > 0)
            reference = static_cast<TVellTreeViewItem*>(parent ? parent->child(index - 1) : topLevelItem(index - 1));
        else if (parent)
            reference = item->ParentItem();
        else
            return;
    }
    // The previous sibling can be a hidden item; the old target is kept then.
    if (!reference->IsVisibleInTree())
        return;
    // With an indentation of 20 and a reference on level 2, c is 20: x = 41 enters the reference,
    // x = 21 to 40 lands after it, and smaller values are settled by level below.
    const int c = (ItemLevel(reference) - 1) * d;
    if (x > c + d) {
        FDragData.DragMarker = TDragMarker::DmEnter;
        FDragData.ParentItem = reference;
        FDragData.DestItem = reference;
        return;
    }
    TVellTreeViewItem* after = reference;
    if (x <= c) {
        // Continuing with 20: x = 20 gives level 2 and stays at the reference, x = 19 gives level
        // 1 and climbs to its root. A negative x counts as 0, which is the root level.
        const int level = qMax(0, x) / d + 1;
        while (after->ParentItem() && ItemLevel(after) > level)
            after = after->ParentItem();
    }
    FDragData.DragMarker = TDragMarker::DmAfter;
    FDragData.DestItem = after;
    // A root has no parent item, so it stands in as its own. With DmAfter, ParentItem equal to
    // DestItem therefore means a drop among the roots.
    FDragData.ParentItem = after->ParentItem() ? after->ParentItem() : after;
}

void TVellTreeView::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!FShowDragPropmtLine || !FDragData.DestItem || !FDragData.ParentItem)
        return;
    QPainter painter(viewport());
    DrawDropPrompt(painter);
}

// A line under the place the drop lands, with a small circle at its start;
// red when the drop would be refused.
void TVellTreeView::DrawDropPrompt(QPainter& painter)
{
    // Runs on every repaint of the prompt, so overrides of CanDropItems should be quick and change
    // nothing.
    const quint32 argb = CanDropItems() ? FDragFlagColor : FDisableDragPromptColor;
    painter.setPen(QPen(QColor::fromRgba(argb), 1));
    TVellTreeViewItem* under = FDragData.DestItem;
    // A new sibling lands below the whole open subtree of DestItem, so the line goes under its
    // last shown descendant, while its start keeps the indentation of DestItem.
    if (FDragData.DragMarker == TDragMarker::DmAfter) {
        while (under->isExpanded() && under->childCount() > 0)
            under = under->ChildItem(under->childCount() - 1);
    }
    const QRect row = visualItemRect(under);
    QPoint a(visualItemRect(FDragData.DestItem).left(), row.bottom());
    const QPoint b(viewport()->width() - 1, row.bottom());
    const bool isFirstRoot = FDragData.DestItem == RootItem(0);
    if (FDragData.DragMarker == TDragMarker::DmEnter || isFirstRoot)
        a.rx() += indentation() + 20;
    painter.drawEllipse(QRect(a.x() - 6, a.y() - 3, 6, 6));
    painter.drawLine(a, b);
}
