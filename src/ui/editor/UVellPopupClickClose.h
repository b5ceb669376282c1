#pragma once
// Closing shown pop-ups by a click in run mode. A pop-up closes by its close
// mode: a click outside its content, or a click anywhere over it, in which
// case the component under the click still gets its click once the button
// is released. A click on a component whose own click shows or hides the
// pop-up is left to that component; a click on a page link in the close
// area follows the link.
//
// Points are in the page worker's content coordinates. The widget that
// watches the mouse calls MouseDown and MouseUp; this class knows no widget.
#include "model/interactions/UVellInteractiveTypes.h"

#include <QPointF>
#include <QRectF>

class TVellComponent;
class TVellGroup;
class TVellPageWorker;
class TVellPopupPanelBase;

class TVellPopupClickClose {
public:
    explicit TVellPopupClickClose(TVellPageWorker& worker) : FWorker(worker) {}

    void MouseDown(const QPointF& contentPoint);
    void MouseUp();

    // The area a click must fall in to close the pop-up, in content
    // coordinates: empty for a pop-up that no click closes.
    QRectF CloseArea(const TVellPopupPanelBase& popup) const;
    // The component drawn topmost at the point, the pop-up's own dimming
    // background left out; null outside every component.
    TVellComponent* ComponentAt(const QPointF& contentPoint, const TVellPopupPanelBase& popup) const;

private:
    void MouseDownFor(TVellPopupPanelBase& popup, const QPointF& contentPoint);
    bool FollowLinkAt(TVellComponent& com, const QPointF& contentPoint);
    bool IsOverItsOpener(const TVellPopupPanelBase& popup, const QPointF& contentPoint) const;
    // The component's rectangle in content coordinates.
    QRectF AreaOf(const TVellComponent& com) const;
    QPointF ToLocal(const TVellComponent& com, const QPointF& contentPoint) const;

    TVellPageWorker& FWorker;
    // Remembered for the release of a click that closed a pop-up covering
    // the whole page.
    TComRef FDownCom;
    QPointF FDownPoint;
};
