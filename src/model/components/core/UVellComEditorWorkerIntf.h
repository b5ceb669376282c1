#pragma once
// What a component asks of the page worker when it is pressed in the editor
// and nothing of its own takes the press: the selection frame, the rubber
// band's top layer, the curve adjuster of connectors and context menus.
// Implemented by the page editor canvas; a component finds it by asking its
// layer's page worker for this interface, and without it a press only
// selects.
#include "platform/fmx/TControlTypes.h"
#include "model/components/core/UVellMenuModel.h"

#include <QPointF>
#include <QRectF>

#include <functional>

namespace Fmx {
class TControl;
}
class TVellComponent;

class IVellComEditorWorker {
public:
    virtual ~IVellComEditorWorker() = default;

    // The selection frame; null while the worker has none.
    virtual Fmx::TControl* SelectFrame() = 0;
    // Whether the frame takes a press of this shift state as its gesture.
    virtual bool SelectFrameHitAvailable(Fmx::TShiftState shift) const = 0;
    // Hands a press to the frame, at a point in the frame's coordinates,
    // marked as forwarded by a component so that the frame's next move
    // disarms the gesture.
    virtual void SelectFrameMouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift,
                                             const QPointF& framePoint) = 0;

    // The transparent layer that runs the rubber band; null while the worker
    // has none. Showing may re-parent it, so map points after showing.
    virtual Fmx::TControl* TopLayer() = 0;
    virtual void ShowTopLayer() = 0;

    // A press on a component that missed everything, offered to the curve
    // adjuster's handler for presses outside it (the point in the
    // component's coordinates); true when the handler took the press.
    virtual bool CurveAdjusterNotSelfAreaMouseDown(TVellComponent* com, Fmx::TMouseButton button,
                                                   Fmx::TShiftState shift, const QPointF& localPoint) = 0;

    // Turns a menu model into a real menu at a screen position.
    virtual void ShowPopupMenu(const TVellMenuModelPtr& menu, const QPointF& screenPoint) = 0;
};

// The on-canvas handle editor of one connector, as components see it.
// Implemented by the page editor canvas.
class IVellCurveAdjuster {
public:
    virtual ~IVellCurveAdjuster() = default;

    virtual Fmx::TControl& AdjusterControl() = 0;
    // The connector being edited; may be null.
    virtual TVellComponent* Arrow() const = 0;
    // The worker's component and page menus, as the worker last set them.
    virtual TVellMenuModelPtr ComPopupMenu() const = 0;
    virtual TVellMenuModelPtr PagePopupMenu() const = 0;
    // Null while the adjuster is attached to no worker.
    virtual IVellComEditorWorker* EditorWorker() const = 0;

    // At a point in the adjuster's coordinates: the component menu when the
    // point lies on the connector's selection shape, else the page menu.
    // Nothing without a worker or without that menu.
    void ShowPopupMenu(const QPointF& pos);

    // What the connector it edits reads and writes. The three handles in
    // absolute coordinates.
    virtual QPointF StartAbsolutePoint() const = 0;
    virtual QPointF EndAbsolutePoint() const = 0;
    virtual QPointF ControlAbsolutePoint() const = 0;
    virtual void SetStartAbsolutePoint(const QPointF& point) = 0;
    virtual void SetEndAbsolutePoint(const QPointF& point) = 0;
    virtual void SetControlAbsolutePoint(const QPointF& point) = 0;
    // The connector's bounds in its parent's coordinates.
    virtual void SetArrowRect(const QRectF& rect) = 0;
    virtual void SetControlPointVisible(bool value) = 0;
    // Told on each step of a handle drag, and once when it ends.
    using TAdjusterEvent = std::function<void(IVellCurveAdjuster* sender)>;
    virtual void SetOnChanging(TAdjusterEvent handler) = 0;
    virtual void SetOnChanged(TAdjusterEvent handler) = 0;
    // Lays itself over the visible page again (nothing in run mode).
    virtual void ShowSelf() = 0;
};

// Connector kinds, which may carry a curve adjuster while they are the one
// selected component.
class IVellCurveAdjustable {
public:
    virtual ~IVellCurveAdjustable() = default;
    // Null while no adjuster is attached.
    virtual IVellCurveAdjuster* CurveAdjuster() const = 0;
    // Attaches the adjuster: it takes the connector's points and reports
    // its drags to it. Null detaches.
    virtual void SetCurveAdjuster(IVellCurveAdjuster* adjuster) = 0;
    // True for a straight connector, whose control point stays at the
    // middle of its ends.
    virtual bool IsCurved() const = 0;
};
