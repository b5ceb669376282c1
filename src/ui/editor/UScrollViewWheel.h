#pragma once
// The editor's wheel over a scroll view whose content is being edited: the
// content scrolls inside the view instead of the page around it, and the
// view's bars and the selection follow. The scroll position is kept with
// the page but is no step of its history.
#include <QPointF>

class TVellPageWorker;

class TScrollViewWheel {
public:
    // absolute: the pointer in the canvas's absolute coordinates. True when
    // the wheel was taken (the page must then stay where it is).
    static bool Route(TVellPageWorker& worker, const QPointF& absolute, int wheelDelta, bool shift);
};
