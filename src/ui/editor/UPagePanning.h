#pragma once
// Hand panning: with the space bar held (or the middle button) the page is
// moved under the view by dragging, whatever lies under the pointer. While
// on, nothing on the page can be hit. Part of the drawn canvas; the worker
// owns it.
#include <QPointF>

class TVellPageWorker;

class TPagePanning {
public:
    explicit TPagePanning(TVellPageWorker& worker) : FW(worker) {}

    bool IsDragging() const { return FIsDragging; }
    void SetIsDragging(bool value);
    // A drag of the view from a point on the screen; the scroll area's
    // middle-button drag and the content's left-button drag both end here.
    void PanBegin(const QPointF& screenPos);
    void PanMoveTo(const QPointF& screenPos);
    void PanEnd(const QPointF& screenPos);
    bool IsPanPressed() const { return FPanPressed; }

private:
    bool CanStartPanning() const;
    void ApplyPanningHitTests(bool panning);
    TVellPageWorker& FW;
    bool FIsDragging = false;
    bool FPanPressed = false;
    QPointF FPanStartScreen;
    QPointF FPanStartScroll;
};
