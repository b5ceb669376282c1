#include "ui/panels/UVellTreeItemDrag.h"

#include "ui/panels/UVellTreeView.h"

#include <QImage>
#include <QScrollBar>

#include <utility>

TVellTreeItemDrag::TVellTreeItemDrag(TVellTreeView& tree, std::function<void(const QPoint&)> onSlid)
    : FTree(tree), FOnSlid(std::move(onSlid))
{
}

TVellTreeItemDrag::~TVellTreeItemDrag()
{
    Rtl::TScheduler::Instance().Cancel(FSlideCall);
}

void TVellTreeItemDrag::Begin(const QImage& thumb, const QPointF& thumbOffset, const QPoint& viewportPoint)
{
    FDragging = true;
    FPointer = viewportPoint;
    FThumb.Show(&FTree, thumb, thumbOffset, FTree.viewport()->mapToGlobal(viewportPoint));
    Rtl::TScheduler::Instance().Cancel(FSlideCall);
    FSlideCall = Rtl::TScheduler::Instance().CallLater(SlideIntervalMs, [this] { Slide(); }, &FLife);
}

void TVellTreeItemDrag::Move(const QPoint& viewportPoint)
{
    if (!FDragging)
        return;
    FPointer = viewportPoint;
    FThumb.MoveTo(FTree.viewport()->mapToGlobal(viewportPoint));
}

void TVellTreeItemDrag::End()
{
    FDragging = false;
    FThumb.Hide();
    Rtl::TScheduler::Instance().Cancel(FSlideCall);
    FSlideCall = 0;
}

int TVellTreeItemDrag::RowHeight() const
{
    const QTreeWidgetItem* first = FTree.topLevelItem(0);
    const int height = first ? FTree.visualItemRect(first).height() : 0;
    return height > 0 ? height : 24;
}

// Within one row of the top edge the tree scrolls up, within a row and a
// half of the bottom edge down; the bottom wins in a tree too low for both.
int TVellTreeItemDrag::SlideDirection() const
{
    const QRect area = FTree.viewport()->rect();
    if (!area.contains(FPointer))
        return 0;
    const qreal row = RowHeight();
    if (FPointer.y() > area.height() - 1.5 * row)
        return 1;
    return FPointer.y() < row ? -1 : 0;
}

void TVellTreeItemDrag::Slide()
{
    FSlideCall = 0;
    if (!FDragging)
        return;
    if (const int direction = SlideDirection()) {
        QScrollBar* bar = FTree.verticalScrollBar();
        const int before = bar->value();
        // A tree that scrolls by rows moves as many rows as the step covers.
        const int step = FTree.verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                             ? FTree.GetSlideStep()
                             : qMax(1, FTree.GetSlideStep() / RowHeight());
        bar->setValue(before + direction * step);
        if (bar->value() != before && FOnSlid)
            FOnSlid(FPointer);
    }
    FSlideCall = Rtl::TScheduler::Instance().CallLater(SlideIntervalMs, [this] { Slide(); }, &FLife);
}
