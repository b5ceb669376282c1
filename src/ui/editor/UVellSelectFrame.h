#pragma once
// The frame over the selected components of the group being edited. It
// shows them with a border and round sizing grips that keep their screen
// size at every zoom, and turns the mouse into the gestures on them: a
// press picks, arms a move, starts a sizing by a grip or an Alt-drag copy;
// moves place the frame with snapping; the release applies the change to
// the components as one undo step. Escape, or a selection change under
// the gesture, drops it: the components never moved, nothing is recorded.
#include "model/components/core/USizeMoveControl.h"
#include "ui/editor/TPropertyCmd.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class TTableEditor;
class TVellRepeaterAids;
class TVellComponent;
class TVellGroup;
class TVellPageWorker;

// The size a component takes when the block around it is scaled by (sx, sy):
// along the sides it may be sized in, never below its least size, in its
// proportion where it keeps one, and unchanged while its size is locked.
QSizeF ScaledComSize(const TVellComponent& com, const QSizeF& size, qreal sx, qreal sy);

class TVellSelectFrame : public TSizeMoveControl {
public:
    // Half a grip's side, in screen pixels at every zoom.
    static constexpr qreal GripScreenSize = 3;
    // The grips in the order their hot areas are tested.
    enum class TGrip { L, T, R, B, LT, RT, RB, LB };

    TVellSelectFrame();

    // The worker whose active group's selection the frame follows; the
    // frame is hidden without one.
    void SetWorker(TVellPageWorker* worker) { FWorker = worker; }
    // Places the frame around the current selection, hidden when empty.
    // A selection changed under a gesture drops the gesture.
    void Refresh();
    // Drops a gesture under way without recording it.
    void Reset();
    // Drops a gesture under way and puts the frame back where it was;
    // false when no gesture ran.
    bool CancelGesture();
    bool IsDragging() const { return FIsMouseDown || FCloning || FSizing || CanSizeAny(); }
    bool IsMouseDown() const { return FIsMouseDown; }
    bool Cloning() const { return FCloning; }
    bool AllComsIsFixedSize() const { return FAllComsIsFixedSize; }
    // Half a grip's side in the frame's coordinates.
    qreal GripSize() const { return GetGripSize2(); }
    // The squares of the grips that exist for the selection.
    QList<QRectF> GripRects() const;
    bool GripExists(TGrip grip) const;
    QRectF GripRect(TGrip grip) const;
    // Whether a press with this shift state is a frame gesture.
    bool HitAvailable(Fmx::TShiftState shift) const;
    // Recomputes whether no selected component can be sized and the least
    // size the frame may take.
    void ConfirmSizeModeAndMinSize();

    // The frame position for the mouse (dx, dy) away from its press point,
    // snapped; free of snapping and rounding when isFree.
    QPointF CalcMovePosition(bool isFree, qreal w, qreal h, qreal dx, qreal dy);
    // The point (frame coordinates) the dragged grip is to reach.
    QPointF CalcSizingPoint(qreal x, qreal y);
    QPointF CombineSnaps(const QPointF& free, const QPointF& snapped, const QPointF& grid, bool found) const;

    // A press a component hands on after selecting itself: the next move
    // disarms the drag it armed.
    void MouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    // On the one selected component: its text editor or its group.
    void DblClick() override;

    // With Ctrl held, the pointer over a link flag of the one selected
    // component: a Ctrl- or Shift-press there follows the link to its page.
    bool IsHoveredLinkFlag() const { return FIsHoveredLinkFlag; }
    const QString& HoveredLinkTargetPageID() const { return FHoveredLinkTargetPageID; }

    // The grips reach outside the frame and take presses there too.
    bool PointInObjectLocal(qreal x, qreal y) const override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override { return GripSize() + 4 / ScreenUnit() + 1; }
    float GetGripSize2() const override;
    bool HitTestGrips() override;
    void UpdateHotGrips(const QPointF& point) override;
    bool IsProportional() const override { return CanSizeProportionally(); }
    void DoMouseLeave() override;

private:
    struct TStart {
        TVellComponent* Com;
        QRectF Rect;
        TSizeBoundValues SizeBound;
    };
    QList<TVellComponent*> Selection() const;
    TVellGroup* ActiveGroup() const;
    TVellComponent* Single() const;
    // Screen pixels per frame unit.
    qreal ScreenUnit() const;
    bool IsPlural() const;
    bool CanSizeProportionally() const;
    bool AnyHot() const;
    bool& HotFlag(TGrip grip);
    bool HotFlagOf(TGrip grip) const;
    bool& SizeFlag(TGrip grip);
    QPointF GripCentre(TGrip grip) const;
    QRectF HotArea(TGrip grip) const;
    void SetMouseDownState(bool value);
    void BeginGesture();
    void EndGesture();
    void PickPress(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolute);
    void TogglePress(const QPointF& absolute);
    void DragStep(Fmx::TShiftState shift, qreal x, qreal y);
    void UpdateCursor(const QPointF& point);
    // Applies the frame's new bounds to the components after a move or a
    // sizing, as one undo step.
    void CommitGesture(bool moved, bool sized);
    QRectF FittedRect(const TStart& start, const QRectF& from, const QRectF& to) const;
    void FinishClone(Fmx::TShiftState shift);
    QRectF FrameRectInGroup() const;
    void PaintSizeLabel(QPainter& painter, const QRectF& device);

    TVellPageWorker* FWorker = nullptr;
    bool FAllComsIsFixedSize = false;
    bool FHot_LT_Old = false;
    bool FHot_LB_Old = false;
    bool FHot_RT_Old = false;
    bool FHot_RB_Old = false;
    bool FCloning = false;
    bool FIsMoving = false;
    bool FOriginIsMouseDown = false;
    bool FIsMouseDownDispatchedFromCom = false;
    bool FGestureActive = false;
    QPointF FMousePos;
    QPointF FAbsoluteMouseDownPos;
    QPointF FOldPositionPoint;
    QRectF FOldBounds;
    QList<TStart> FStarts;

    // Link flags under the pointer (UVellSelectFrameLinks.cpp).
    void UpdateLinkFlagHover(const QPointF& local);
    void ClearLinkFlagHover();
    bool FIsHoveredLinkFlag = false;
    QString FHoveredLinkTargetPageID;

    // The overlay over a selected table, beside the frame, made when first
    // needed.
    void FollowTable(TVellComponent* single);
    TTableEditor* FTableEditor = nullptr;

public:
    TTableEditor* TableEditor() const { return FTableEditor; }

    // The aids of a single selected repeater, made when first needed.
    TVellRepeaterAids* RepeaterAids() const { return FRepeaterAids.get(); }
    ~TVellSelectFrame() override;

private:
    void FollowRepeater(TVellComponent* single);
    std::unique_ptr<TVellRepeaterAids> FRepeaterAids;
};
