#pragma once
// The on-canvas handle editor of the one selected connector: it lies over
// the visible part of the page and draws the start, end and (for a curved
// connector) control handle. Dragging a handle moves that point; every step
// is reported to the connector the adjuster was opened for, which records
// one undoable change when the drag ends. Presses that miss the handles go
// on to the connector, another component or the page, so the adjuster never
// blocks ordinary editing.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComEditorWorkerIntf.h"

#include <functional>
#include <memory>

class TVellPageWorker;
class TVellComponent;

enum class TDragType { DgNone, DgControlPoint, DgStartPoint, DgEndPoint };

class TCurvedLineAdujster : public Fmx::TControl, public IVellCurveAdjuster {
public:
    // A press that missed the handles and the connector; a handler may set
    // missed.
    using TMouseEventMissing = std::function<void(TCurvedLineAdujster* sender, Fmx::TMouseButton button,
                                                  Fmx::TShiftState shift, qreal x, qreal y, bool& missed)>;

    TCurvedLineAdujster();

    TVellPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVellPageWorker* worker) { FPageWorker = worker; }
    // Opens the adjuster for a connector (null: for none). The connector
    // must be a curve-adjustable kind.
    void SetArrow(TVellComponent* arrow);
    bool ControlPointVisible() const { return FIsControlPointVisible; }
    TMouseEventMissing NotSelfAreaMouseDown;
    void SetComPopupMenu(const TVellMenuModelPtr& menu) { FComPopupMenu = menu; }
    void SetPagePopupMenu(const TVellMenuModelPtr& menu) { FPagePopupMenu = menu; }
    // Asks the worker to show, at that point (adjuster coordinates), the
    // component menu on the connector, the page menu beside it.
    void ShowPopupMenu(const QPointF& local);
    // Asks the worker to show that menu at a screen position.
    void ShowComPopupMenu(const QPointF& screenPoint);
    void ShowPagePopupMenu(const QPointF& screenPoint);

    // Points in the adjuster's own coordinates.
    QPointF StartPoint() const { return FStartPoint; }
    QPointF EndPoint() const { return FEndPoint; }
    QPointF ControlPoint() const { return FControlPoint; }
    TDragType DragType() const { return FDragType; }
    bool IsStartPointHot() const { return FIsStartPointHot; }
    bool IsEndPointHot() const { return FIsEndPointHot; }
    bool IsControlPointHot() const { return FIsControlPointHot; }
    QRectF ArrowRect() const { return FArrowRect; }

    // Hides the adjuster and lets go of its connector: a closed adjuster
    // changes nothing until it is opened again.
    void CloseSelf();
    // The handle radius, 7 screen units at every zoom.
    float HandleRadius() const;
    // Whether a press at that absolute point would take one of the shown
    // handles.
    bool IsOverHandle(const QPointF& absolute) const;

    // IVellCurveAdjuster.
    Fmx::TControl& AdjusterControl() override { return *this; }
    TVellComponent* Arrow() const override;
    TVellMenuModelPtr ComPopupMenu() const override { return FComPopupMenu; }
    TVellMenuModelPtr PagePopupMenu() const override { return FPagePopupMenu; }
    IVellComEditorWorker* EditorWorker() const override;
    QPointF StartAbsolutePoint() const override { return LocalToAbsolute(FStartPoint); }
    QPointF EndAbsolutePoint() const override { return LocalToAbsolute(FEndPoint); }
    QPointF ControlAbsolutePoint() const override { return LocalToAbsolute(FControlPoint); }
    void SetStartAbsolutePoint(const QPointF& point) override;
    void SetEndAbsolutePoint(const QPointF& point) override;
    void SetControlAbsolutePoint(const QPointF& point) override;
    void SetArrowRect(const QRectF& rect) override { FArrowRect = rect; }
    void SetControlPointVisible(bool value) override;
    void SetOnChanging(TAdjusterEvent handler) override { FOnChanging = std::move(handler); }
    void SetOnChanged(TAdjusterEvent handler) override { FOnChanged = std::move(handler); }
    void ShowSelf() override;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void DblClick() override;
    bool PointInObjectLocal(qreal x, qreal y) const override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    float Scale() const;
    QRectF HitSquare(const QPointF& point) const;
    QRectF HoverSquare(const QPointF& point) const;
    bool IsOnArrow(const QPointF& local) const;
    bool ArrowIsStraight() const;
    void DragTo(const QPointF& mouse);
    void EndHandleDrag();
    void MissedPress(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& local);
    void HoverComponents(const QPointF& local);

    TAdjusterEvent FOnChanging;
    TAdjusterEvent FOnChanged;
    QPointF FControlPoint, FEndPoint, FStartPoint;
    TDragType FDragType = TDragType::DgNone;
    bool FIsControlPointHot = false;
    bool FIsStartPointHot = false;
    bool FIsEndPointHot = false;
    bool FIsControlPointVisible = true;
    QRectF FArrowRect;
    TVellPageWorker* FPageWorker = nullptr;
    TVellComponent* FArrow = nullptr;
    std::weak_ptr<const void> FArrowLife;
    QPointF FMousePoint;
    TVellMenuModelPtr FComPopupMenu;
    TVellMenuModelPtr FPagePopupMenu;
};
