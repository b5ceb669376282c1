#pragma once
// The project tree as the target of link drags: while a link is dragged
// over it, the item under the pointer is marked, and the tree scrolls while
// the pointer stays near its top or bottom edge; the items of link targets
// are found for the target indicators.
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellLinkDragIntf.h"
#include "ui/panels/UVellTreeView.h"

#include <QPointer>


class TVellProjectTreeLinkDrag : public ILinkDragPageTree {
public:
    // Band along the top and bottom edges that scrolls the tree, in pixels.
    static constexpr int SlideBand = 20;

    explicit TVellProjectTreeLinkDrag(TVellTreeView* tree) : FTree(tree) {}
    ~TVellProjectTreeLinkDrag() override;

    QWidget* TreeControl() const override;
    void BeginLinkDrag() override;
    void EndLinkDrag() override;
    TVellAbstractNode* MoveOverNodeAt(const QPoint& treePoint) override;
    bool VisiblePageItem(TVellAbstractNode* page, QRect& itemRect, TTargetInTreeViewMode& mode) override;

    // The item a collapsed module shows in place of the page's own item.
    static TVellTreeViewItem* VisibleItemOf(TVellTreeViewItem* item);
    bool IsSliding() const { return FSlideStep != 0; }

private:
    void SlideOnce();

    QPointer<TVellTreeView> FTree;
    bool FDragging = false;
    int FSlideStep = 0;
    Rtl::TScheduler::TCallId FSlideCall = 0;
};
