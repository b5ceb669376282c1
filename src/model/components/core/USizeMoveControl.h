#pragma once
// The common base of the on-canvas frames that are resized by their grips
// (page sizer, selection frame, gap handle between repeater items). It keeps
// the state of one grip drag and turns a mouse point into a new size and
// position, honouring a minimum size, an optional restriction rectangle and
// optional proportional sizing. Which grip is under the mouse, hot-tracking
// and the grip size on screen are for the subclasses, as is mouse handling:
//   mouse-down: FMouseDownPos = FOldMouseDownPos = local point,
//               FIsMouseDown = HitTestGrips();
//   mouse-move: without a button UpdateHotGrips(point); with the left button
//               and FIsMouseDown DragGrips(point, relative);
//   mouse-up:   when FIsMouseDown or CanSizeAny(): FIsMouseDown = false,
//               DisableAllGrips(); then FSizing = false.
#include "platform/fmx/TControl.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class TSizeMoveControl : public Fmx::TControl {
public:
    TSizeMoveControl();

    QSizeF MinSize() const { return FMinSize; }
    void SetMinSize(const QSizeF& value) { FMinSize = value; }
    bool Sizing() const { return FSizing; }
    void SetSizing(bool value) { FSizing = value; }
    bool RestrictSize() const { return FRestrictSize; }
    void SetRestrictSize(bool value) { FRestrictSize = value; }
    bool RestrictSizeWithParentControl() const { return FRestrictSizeWithParentControl; }
    void SetRestrictSizeWithParentControl(bool value) { FRestrictSizeWithParentControl = value; }
    QRectF RestrictSizeRect() const { return FRestrictSizeRect; }
    void SetRestrictSizeRect(const QRectF& value) { FRestrictSizeRect = value; }
    float GripSize2() const { return GetGripSize2(); }

    // Grows a grip's hit rectangle on every side by
    // min(width, height) - 6 * GripSize2, kept within 0..3, so that grips of
    // a small frame do not swallow each other.
    void UpdateGripSize(QRectF& gripRect) const;
    // One drag step for every grip being dragged, in the order
    // LT, LB, RT, RB, L, R, T, B.
    void DragGrips(const QPointF& point, bool relative);
    bool CanSizeAny() const;
    void DisableAllGrips();

protected:
    virtual void SetControlSize(const QPointF& size);
    // The grip size in the frame's own coordinates.
    virtual float GetGripSize2() const = 0;
    // Flags the grip under FMouseDownPos; true when one was hit.
    virtual bool HitTestGrips() = 0;
    virtual void UpdateHotGrips(const QPointF& point) = 0;
    // Whether a corner drag keeps FRatio.
    virtual bool IsProportional() const { return false; }

    bool FRestrictSize = true;
    bool FRestrictSizeWithParentControl = true;
    QSizeF FMinSize{4, 4};
    bool FCanSize = true;
    bool FCanMove = false;
    bool FIsMouseDown = false;
    bool FSizing = false;
    float FGripSize = 3;
    bool FIsProportionSizing = false;
    QPointF FOldMouseDownPos;
    QPointF FMouseDownPos;
    float FRatio = 0;
    bool FCanSize_LT = false;
    bool FCanSize_LB = false;
    bool FCanSize_RT = false;
    bool FCanSize_RB = false;
    bool FCanSize_L = false;
    bool FCanSize_B = false;
    bool FCanSize_R = false;
    bool FCanSize_T = false;
    bool FHot_LT = false;
    bool FHot_LB = false;
    bool FHot_RT = false;
    bool FHot_RB = false;
    bool FHot_L = false;
    bool FHot_B = false;
    bool FHot_R = false;
    bool FHot_T = false;
    QRectF FRestrictSizeRect;

private:
    // One edge's outcome: the new extent along its axis and the new origin.
    struct TEdge {
        qreal Extent;
        qreal Origin;
    };
    TEdge LeftEdge(const QPointF& p, bool relative) const;
    TEdge TopEdge(const QPointF& p, bool relative) const;
    TEdge RightEdge(const QPointF& p, bool relative) const;
    TEdge BottomEdge(const QPointF& p, bool relative) const;
    void SideStep(const QPointF& p, const QSizeF& size, const QPointF& pos);
    void CornerStep(const QPointF& p, const TEdge& horz, const TEdge& vert, bool leftCorner, bool topCorner);
    QSizeF FitToRatio(const QSizeF& size) const;
    QRectF GetRestrictRect() const;
    void ApplySizeAndPos(const QPointF& pos, const QSizeF& size);
};
