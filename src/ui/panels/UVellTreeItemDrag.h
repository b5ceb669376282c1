#pragma once
// A drag of a tree's own rows, from the move that starts it to the release.
// The picture of the rows follows the pointer, and while the pointer rests
// near the tree's top or bottom edge the tree scrolls on by itself, telling
// the tree each time so the drop place follows the rows passing under the
// pointer. The tree keeps the mouse from the press on, so its own mouse
// events carry the drag wherever the pointer goes.
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"
#include "ui/controls/UDragThumb.h"

#include <QPoint>
#include <QPointF>

#include <functional>

class QImage;
class TVellTreeView;

class TVellTreeItemDrag {
public:
    static constexpr int SlideIntervalMs = 100;

    // onSlid: the tree scrolled under a pointer resting at a viewport point.
    TVellTreeItemDrag(TVellTreeView& tree, std::function<void(const QPoint&)> onSlid);
    ~TVellTreeItemDrag();

    // thumbOffset: where the picture's top-left corner lies from the pointer.
    void Begin(const QImage& thumb, const QPointF& thumbOffset, const QPoint& viewportPoint);
    void Move(const QPoint& viewportPoint);
    void End();
    bool IsDragging() const { return FDragging; }

private:
    void Slide();
    // -1 towards the top, 1 towards the bottom, 0 where the pointer is.
    int SlideDirection() const;
    int RowHeight() const;

    TVellTreeView& FTree;
    std::function<void(const QPoint&)> FOnSlid;
    TDragThumb FThumb;
    bool FDragging = false;
    QPoint FPointer;
    Rtl::TScheduler::TCallId FSlideCall = 0;
    Rtl::TFreeNotifier FLife;
};
