/*
 * Turns the pointer positions of a link drag into a marked item and a repeating scroll, and finds
 * the row that stands for a page. MoveOverNodeAt sets the slide direction, SlideOnce scrolls one
 * step and schedules itself again while that direction is not zero, and EndLinkDrag clears both. A
 * direction is kept only between BeginLinkDrag and EndLinkDrag; outside a drag the item is marked
 * but nothing scrolls.
 */
#include "ui/panels/UVellProjectTreeLinkDrag.h"

#include "ui/panels/UVellTreeView.h"

#include <QScrollBar>

namespace {
constexpr int LinkDragSlideMs = 50;
}

TVellProjectTreeLinkDrag::~TVellProjectTreeLinkDrag()
{
    // The scheduled call captures this, so it must not outlive the object.
    Rtl::TScheduler::Instance().Cancel(FSlideCall);
}

QWidget* TVellProjectTreeLinkDrag::TreeControl() const
{
    return FTree.data();
}

void TVellProjectTreeLinkDrag::BeginLinkDrag()
{
    FDragging = true;
    FSlideStep = 0;
}

void TVellProjectTreeLinkDrag::EndLinkDrag()
{
    FDragging = false;
    FSlideStep = 0;
    Rtl::TScheduler::Instance().Cancel(FSlideCall);
    FSlideCall = 0;
    if (FTree) {
        FTree->SetMoveOverItem(nullptr);
        FTree->viewport()->update();
    }
}

TVellAbstractNode* TVellProjectTreeLinkDrag::MoveOverNodeAt(const QPoint& treePoint)
{
    if (!FTree)
        return nullptr;
    // The point arrives in the tree's coordinates, while the item lookup and the edge bands use
    // the viewport's.
    const QPoint viewportPoint = FTree->viewport()->mapFrom(FTree.data(), treePoint);
    TVellTreeViewItem* item = FTree->ItemAtPoint(viewportPoint);
    if (item != FTree->MoveOverItem()) {
        FTree->SetMoveOverItem(item);
        FTree->viewport()->update();
    }
    // Near the top or bottom edge the tree scrolls on by itself until the
    // pointer leaves the band or the drag ends.
    const int height = FTree->viewport()->height();
    // With a viewport 300 high and a band of 20, y = 19 gives -1, y = 280 gives 0 and y = 281
    // gives 1.
    const int step = viewportPoint.y() < SlideBand ? -1 : (viewportPoint.y() > height - SlideBand ? 1 : 0);
    const bool wasSliding = FSlideStep != 0;
    FSlideStep = FDragging ? step : 0;
    // Moves inside the band leave the running chain alone; starting one at each move would stack
    // chains and speed up the scrolling.
    if (FSlideStep != 0 && !wasSliding)
        SlideOnce();
    return item ? item->DataSource() : nullptr;
}

void TVellProjectTreeLinkDrag::SlideOnce()
{
    if (!FTree || FSlideStep == 0)
        return;
    QScrollBar* bar = FTree->verticalScrollBar();
    bar->setValue(bar->value() + FSlideStep * bar->singleStep());
    FSlideCall = Rtl::TScheduler::Instance().CallLater(LinkDragSlideMs, [this] { SlideOnce(); });
}

TVellTreeViewItem* TVellProjectTreeLinkDrag::VisibleItemOf(TVellTreeViewItem* item)
{
    // Walk up while the parent is collapsed; the topmost collapsed module's
    // item is the one the user sees.
    TVellTreeViewItem* visible = item;
    for (QTreeWidgetItem* owner = item ? item->parent() : nullptr; owner; owner = owner->parent())
        if (!owner->isExpanded())
            visible = static_cast<TVellTreeViewItem*>(owner);
    return visible;
}

bool TVellProjectTreeLinkDrag::VisiblePageItem(TVellAbstractNode* page, QRect& itemRect, TTargetInTreeViewMode& mode)
{
    TVellTreeViewItem* item = FTree && page ? FTree->FindTreeViewItem(page) : nullptr;
    TVellTreeViewItem* visible = VisibleItemOf(item);
    if (!visible)
        return false;
    switch (FTree->IsItemInVisualAreaDetail(visible)) {
    case TItemInVisualAreaMode::amContain:
        mode = TTargetInTreeViewMode::amContain;
        break;
    case TItemInVisualAreaMode::amUpOver:
        mode = TTargetInTreeViewMode::amUpOver;
        break;
    case TItemInVisualAreaMode::amDownOver:
        mode = TTargetInTreeViewMode::amDownOver;
        break;
    }
    const QRect rect = FTree->visualItemRect(visible);
    itemRect = QRect(FTree->viewport()->mapTo(FTree.data(), rect.topLeft()), rect.size());
    return true;
}
