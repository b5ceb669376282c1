/*
 * Turns mouse events on a scrolled viewport into calls on the outline, working in content
 * coordinates, which are viewport points shifted by the scroll bar values. A press records the row
 * and the part of it that was hit. Moving far enough with the button held starts a drag, and the
 * release either drops the row or hands a click to ClickRow. The outline's calls can change or
 * destroy rows on the way, so row pointers are cleared through ForgetRow or looked up again after
 * such a call.
 */
#include "ui/panels/UVellOutlineScrollBox.h"

#include "model/components/core/UVellComponent.h"
#include "ui/panels/UVellOutlineView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <cmath>

TOutlineTreeScrollBox::TOutlineTreeScrollBox(TOutlineTreeView& view, QWidget* parent)
    : QAbstractScrollArea(parent), FView(view)
{
    setObjectName(QStringLiteral("ContentScollBox"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    FLockOverlay = new QWidget(viewport());
    FLockOverlay->setObjectName(QStringLiteral("FLockLayer"));
    FLockOverlay->setAttribute(Qt::WA_StyledBackground);
    FLockOverlay->setStyleSheet(QStringLiteral("#FLockLayer { background: rgba(250, 250, 250, 140); }"));
    FLockOverlay->hide();
}

void TOutlineTreeScrollBox::UpdateScrollRanges()
{
    const int height = int(std::ceil(FView.ContentHeight()));
    const int width = int(std::ceil(FView.ContentWidth()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(FView.ItemHeight());
    // Content 500 high in a viewport of 300 gives a range of 0 to 200; content that fits leaves
    // nothing to scroll.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    // No layout manages the overlay, so its size is set by hand here and in SetLocked.
    FLockOverlay->setGeometry(viewport()->rect());
}

void TOutlineTreeScrollBox::SetLocked(bool value)
{
    FLockOverlay->setGeometry(viewport()->rect());
    FLockOverlay->setVisible(value);
    if (value)
        FLockOverlay->raise();
}

void TOutlineTreeScrollBox::ForgetRow(const TOutlineTreeItem* row)
{
    // Both members are plain pointers, so a row must be reported here before it is destroyed; if
    // it was being dragged, the drag ends without a drop.
    if (FPressedRow == row)
        FPressedRow = nullptr;
    if (FDragRow == row)
        CancelDrag();
}

void TOutlineTreeScrollBox::CancelDrag()
{
    FDragRow = nullptr;
    FDragThumb.Hide();
    FView.SetDropMarker(QPointF());
}

QPointF TOutlineTreeScrollBox::ToContent(const QPointF& viewportPoint) const
{
    return viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF TOutlineTreeScrollBox::ToViewport(const QPointF& content) const
{
    return content - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TOutlineTreeScrollBox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Rows are painted in content coordinates: scrolled down by 40, a row at y 100 lands at y 60.
    painter.translate(-offset);
    FView.PaintRows(painter, QRectF(offset, viewport()->size()));
}

void TOutlineTreeScrollBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    FView.LayoutChanged();
}

// ---------------------------------------------------------------- mouse

void TOutlineTreeScrollBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF content = ToContent(event->position());
    TOutlineTreeItem* row = FView.ItemByPoint(content);
    FPressedRow = row;
    FPressPos = content;
    if (!row) {
        FView.BackgroundPressed();
        return;
    }
    if (!row->ComData())
        return;
    // The part hit is fixed at the press, so ClickRow acts on it even if the pointer has slid off
    // the icon since.
    FPressOnVisible = FView.ShowVisibleIcon() && FView.VisibleRectOf(*row).contains(content);
    FPressOnArrow = !row->IsLeafItem() && FView.ExpandRectOf(*row).contains(content);
    FPressOnLock = row->ShowLockButton() && FView.LockRectOf(*row).contains(content);
    // Two quick presses on the arrow or the visible icon must not count as a double click on the
    // row.
    FCanDblClick = !FPressOnArrow && !FPressOnVisible;
    FCanDrag = FView.CanDragItem(row) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

void TOutlineTreeScrollBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF content = ToContent(event->position());
    if ((event->buttons() & Qt::LeftButton) && FPressedRow)
        MoveDrag(content, event->modifiers());
    else
        Hover(content);
}

void TOutlineTreeScrollBox::MoveDrag(const QPointF& content, Qt::KeyboardModifiers modifiers)
{
    if (!FDragRow) {
        // The distance is the sum of both axes: with a start distance of 10, a move of 4 across
        // and 7 down counts 11 and starts the drag.
        if (!FCanDrag || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) ||
            (content - FPressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        // A press on one of several selected rows drags that row alone.
        FView.SelectOnly(FPressedRow);
        // SelectOnly may lead to rows being dropped, in which case ForgetRow has cleared
        // FPressedRow, so it is tested again.
        if (!FPressedRow || FView.SelCount() != 1)
            return;
        FDragRow = FPressedRow;
        ShowDragThumb(content);
    }
    FDragThumb.MoveTo(viewport()->mapToGlobal(ToViewport(content).toPoint()));
    TOutlineTreeItem* target = FView.DropTargetAt(FDragRow, content);
    if (!target || !FView.CanDropOn(FDragRow, target)) {
        FView.SetDropMarker(QPointF());
        return;
    }
    // The marker sits on the edge the drop will take: the top of the row for
    // its upper half, its bottom for the lower half.
    const QRectF title = target->TitleRect();
    QPointF marker = title.topLeft();
    if (content.y() > title.center().y())
        marker.ry() += title.height();
    // At level 0 the indent is already 20, so the marker does not coincide with the null point
    // that is passed when there is no drop.
    marker.rx() += target->Leave() * 20 + 20;
    FView.SetDropMarker(marker);
}

// The row's title line as it looks unselected follows the pointer, held
// where the press grabbed it.
void TOutlineTreeScrollBox::ShowDragThumb(const QPointF& content)
{
    // ToViewport of the origin is minus the scroll offset, which moves the title from content to
    // viewport coordinates.
    const QRectF title = FDragRow->TitleRect().translated(ToViewport(QPointF()));
    const QRect area = title.toAlignedRect().intersected(viewport()->rect());
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // render paints before it returns, so the flag can be put back right after it.
    FDragRow->SetSelected(false);
    viewport()->render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
    FDragRow->SetSelected(true);
    // A press at (50, 65) on a title whose visible part starts at (0, 60) gives a grab of (50, 5);
    // the image is shown that far up and left of the pointer.
    const QPointF grab = ToViewport(FPressPos) - QPointF(area.topLeft());
    FDragThumb.Show(this, image, -grab, viewport()->mapToGlobal(ToViewport(content).toPoint()));
}

void TOutlineTreeScrollBox::Hover(const QPointF& content)
{
    TOutlineTreeItem* row = FView.ItemByPoint(content);
    // Moves come in large numbers, so only a change of row repaints.
    if (row != FView.HoverdItem()) {
        FView.SetHoverdItem(row);
        viewport()->update();
    }
    const bool hand = row && !row->IsLocked() && FView.ShowVisibleIcon() && FView.VisibleRectOf(*row).contains(content);
    const bool lock = row && row->ShowLockButton() && FView.LockRectOf(*row).contains(content);
    viewport()->setCursor(hand || lock ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TOutlineTreeScrollBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF content = ToContent(event->position());
    TOutlineTreeItem* pressed = FPressedRow;
    FPressedRow = nullptr;
    if (FDragRow) {
        TOutlineTreeItem* dragged = FDragRow;
        // Cleared before DropItem, which may reorder or destroy rows.
        FDragRow = nullptr;
        FDragThumb.Hide();
        TOutlineTreeItem* target = FView.DropTargetAt(dragged, content);
        // The middle line belongs to the upper half, as it does for the marker in MoveDrag: on a
        // title from 48 to 72, y 60 still passes true.
        if (target)
            FView.DropItem(dragged, target, content.y() <= target->TitleRect().center().y());
        FView.SetDropMarker(QPointF());
        return;
    }
    TOutlineTreeItem* row = FView.ItemByPoint(content);
    // Qt delivers the second press as a double click event, so this release has no press of its
    // own to match.
    if (FReleaseEndsDoubleClick) {
        FReleaseEndsDoubleClick = false;
        if (row)
            row->SetClickState(0, 0);
        return;
    }
    if (row && row == pressed && row->ComData())
        ClickRow(row, content, event->button(), event->modifiers());
}

void TOutlineTreeScrollBox::ClickRow(TOutlineTreeItem* row, const QPointF& content, Qt::MouseButton button,
                                     Qt::KeyboardModifiers modifiers)
{
    // Uses up the flag left by a double click on the parent; the timer in OnGroupEditChanged
    // clears it if no click comes.
    if (TOutlineTreeItem* parent = row->ParentNode(); parent && parent->IsDoubleClicking) {
        parent->IsDoubleClicking = false;
        return;
    }
    // A locked row answers only to its padlock, and only if the press began there.
    if (row->IsLocked()) {
        if (FPressOnLock && button == Qt::LeftButton)
            FView.UnlockItem(row);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The click that first selects a row must not count towards the slow double click, so the
    // count starts over.
    if (!row->IsSelected())
        row->SetClickState(0, 0);
    const bool onText = FView.HighlightRectOf(*row).contains(content);
    TVellComponent* com = row->ComData();
    // The token is taken before the action, so that afterwards the component's address is looked
    // up only if the component still lives.
    const std::weak_ptr<const void> life = com->LifeToken();
    if (FPressOnVisible)
        FView.ToggleVisible(row);
    else if (FPressOnArrow)
        FView.DoExpandedChanged(row);
    else
        FView.SelectItem(row, modifiers);
    // What the click did may have changed the rows: find the row again.
    row = life.expired() ? nullptr : FView.RowOf(com);
    if (!row)
        return;
    FView.CountLongDblClick(row, onText && !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)));
}

void TOutlineTreeScrollBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF content = ToContent(event->position());
    TOutlineTreeItem* row = FView.ItemByPoint(content);
    if (!row) {
        FView.BackgroundDoubleClicked();
        return;
    }
    // Set ahead of the tests below, so that the release after a double click on a locked row is
    // swallowed too.
    FReleaseEndsDoubleClick = true;
    if (!row->ComData() || row->IsLocked() || !FCanDblClick)
        return;
    row->IsDoubleClicking = true;
    FView.ItemDblClick(row);
}

void TOutlineTreeScrollBox::contextMenuEvent(QContextMenuEvent* event)
{
    const QPointF content = ToContent(event->pos());
    TOutlineTreeItem* row = FView.ItemByPoint(content);
    if (!row || (FView.ShowVisibleIcon() && FView.VisibleRectOf(*row).contains(content)))
        return;
    FView.PopupMenuFor(row, event->globalPos());
}

void TOutlineTreeScrollBox::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    FView.SetHoverdItem(nullptr);
    // During a drag the marker stays, since MoveDrag and the release look after it.
    if (!FDragRow)
        FView.SetDropMarker(QPointF());
    viewport()->update();
}
