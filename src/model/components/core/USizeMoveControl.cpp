/*
 * Turns a mouse point into a new size and position for a frame dragged by its grips. DragGrips
 * asks an edge function for the new extent and origin along each axis, and SideStep or CornerStep
 * applies them. The edge functions apply the minimum size and the restriction; corners may then be
 * fitted to a ratio. The grip flags and FMouseDownPos must be set before a drag step, since the
 * results depend on both.
 */
#include "model/components/core/USizeMoveControl.h"

#include <algorithm>

TSizeMoveControl::TSizeMoveControl() = default;

void TSizeMoveControl::UpdateGripSize(QRectF& gripRect) const
{
    // With a grip size of 3, a frame 20 by 40 gives 20 - 18 = 2, one 15 wide gives 0, and one 30
    // by 40 is capped at 3.
    const qreal d = std::clamp(std::min(Width(), Height()) - 6 * qreal(GetGripSize2()), qreal(0), qreal(3));
    gripRect.adjust(-d, -d, d, d);
}

void TSizeMoveControl::DragGrips(const QPointF& point, bool relative)
{
    // The edges are computed when called, not here, so each grip's step starts from the size and
    // position the step before it left.
    const auto left = [&] { return LeftEdge(point, relative); };
    const auto top = [&] { return TopEdge(point, relative); };
    const auto right = [&] { return RightEdge(point, relative); };
    const auto bottom = [&] { return BottomEdge(point, relative); };
    if (FCanSize_LT)
        CornerStep(point, left(), top(), true, true);
    if (FCanSize_LB)
        CornerStep(point, left(), bottom(), true, false);
    if (FCanSize_RT)
        CornerStep(point, right(), top(), false, true);
    if (FCanSize_RB)
        CornerStep(point, right(), bottom(), false, false);
    if (FCanSize_L) {
        const TEdge e = left();
        SideStep(point, QSizeF(e.Extent, Height()), QPointF(e.Origin, Position().y()));
    }
    if (FCanSize_R) {
        const TEdge e = right();
        SideStep(point, QSizeF(e.Extent, Height()), Position());
    }
    if (FCanSize_T) {
        const TEdge e = top();
        SideStep(point, QSizeF(Width(), e.Extent), QPointF(Position().x(), e.Origin));
    }
    if (FCanSize_B) {
        const TEdge e = bottom();
        SideStep(point, QSizeF(Width(), e.Extent), Position());
    }
}

bool TSizeMoveControl::CanSizeAny() const
{
    return FCanSize_LT || FCanSize_LB || FCanSize_RT || FCanSize_RB || FCanSize_L || FCanSize_B || FCanSize_R
        || FCanSize_T;
}

void TSizeMoveControl::DisableAllGrips()
{
    FCanSize_LT = FCanSize_LB = FCanSize_RT = FCanSize_RB = false;
    FCanSize_L = FCanSize_B = FCanSize_R = FCanSize_T = false;
}

void TSizeMoveControl::SetControlSize(const QPointF& size)
{
    SetWidth(size.x());
    SetHeight(size.y());
}

TSizeMoveControl::TEdge TSizeMoveControl::LeftEdge(const QPointF& p, bool relative) const
{
    const qreal x = Position().x();
    const qreal w = Width();
    // Extent and origin change by opposite amounts, so the right edge stays put. At x 100 and
    // width 50, pressed at 2 and dragged to 12, the relative result is width 40 at 110, still
    // ending at 150.
    TEdge e = relative ? TEdge{w + (FMouseDownPos.x() - p.x()), x + (p.x() - FMouseDownPos.x())}
                       : TEdge{w - p.x(), x + p.x()};
    const QRectF r = GetRestrictRect();
    if (FRestrictSize && r.left() > e.Origin) {
        // Past the limit the origin stops there and the width grows only by the room that was
        // left: from x 10 and width 50 with the limit at 0, the result is width 60 at 0.
        e.Origin = r.left();
        e.Extent = x > e.Origin ? w + (x - e.Origin) : w;
    } else {
        // Origin and extent are limited together. At x 100, width 50 and minimum 4, the origin
        // goes no further than 146, so the frame shrinks against its right edge instead of being
        // pushed along.
        e.Origin = std::min(e.Origin, x + w - FMinSize.width());
        e.Extent = std::max(e.Extent, FMinSize.width());
    }
    return e;
}

TSizeMoveControl::TEdge TSizeMoveControl::TopEdge(const QPointF& p, bool relative) const
{
    const qreal y = Position().y();
    const qreal h = Height();
    TEdge e = relative ? TEdge{h + (FMouseDownPos.y() - p.y()), y + (p.y() - FMouseDownPos.y())}
                       : TEdge{h - p.y(), y + p.y()};
    const QRectF r = GetRestrictRect();
    // The same rule as in LeftEdge, with the bottom edge as the fixed one.
    if (FRestrictSize && r.top() > e.Origin) {
        e.Origin = r.top();
        e.Extent = y > e.Origin ? h + (y - e.Origin) : h;
    } else {
        e.Origin = std::min(e.Origin, y + h - FMinSize.height());
        e.Extent = std::max(e.Extent, FMinSize.height());
    }
    return e;
}

// The restriction of the far edges only holds for relative drags: an
// absolute drag point is already where the user's pointer is.
TSizeMoveControl::TEdge TSizeMoveControl::RightEdge(const QPointF& p, bool relative) const
{
    const qreal x = Position().x();
    // The point is measured from the frame's own left edge, so its x is directly the new width.
    // The origin never changes here.
    if (p.x() < FMinSize.width())
        return {FMinSize.width(), x};
    qreal w = p.x();
    const QRectF r = GetRestrictRect();
    // In a parent 200 wide, a frame at x 150 dragged to 80 gets width 50 and ends at the parent's
    // right edge.
    if (relative && FRestrictSize && p.x() > r.right() - x)
        w = r.right() - x;
    return {w, x};
}

TSizeMoveControl::TEdge TSizeMoveControl::BottomEdge(const QPointF& p, bool relative) const
{
    const qreal y = Position().y();
    if (p.y() < FMinSize.height())
        return {FMinSize.height(), y};
    qreal h = p.y();
    const QRectF r = GetRestrictRect();
    if (relative && FRestrictSize && p.y() > r.bottom() - y)
        h = r.bottom() - y;
    return {h, y};
}

void TSizeMoveControl::SideStep(const QPointF& p, const QSizeF& size, const QPointF& pos)
{
    ApplySizeAndPos(pos, size);
    FOldMouseDownPos = p;
}

void TSizeMoveControl::CornerStep(const QPointF& p, const TEdge& horz, const TEdge& vert, bool leftCorner,
                                  bool topCorner)
{
    QSizeF size(horz.Extent, vert.Extent);
    QPointF pos(horz.Origin, vert.Origin);
    if (IsProportional()) {
        const QSizeF fitted = FitToRatio(size);
        // Fitting changes the size after the origin was computed, so a left or top corner must
        // shift by the difference to keep the opposite corner still. With ratio 2, 100 by 80
        // becomes 160 by 80 and x moves by -60.
        if (leftCorner)
            pos.rx() += size.width() - fitted.width();
        if (topCorner)
            pos.ry() += size.height() - fitted.height();
        size = fitted;
    }
    ApplySizeAndPos(pos, size);
    FOldMouseDownPos = p;
}

QSizeF TSizeMoveControl::FitToRatio(const QSizeF& size) const
{
    // A ratio of 0, the default, means none is set; the height test avoids a division by zero.
    if (FRatio <= 0 || size.height() <= 0)
        return size;
    // The fit enlarges one side and never shrinks the other: with ratio 2, 300 by 100 becomes 300
    // by 150.
    if (size.width() / size.height() > FRatio)
        return QSizeF(size.width(), size.width() / FRatio);
    return QSizeF(size.height() * FRatio, size.height());
}

QRectF TSizeMoveControl::GetRestrictRect() const
{
    if (!FRestrictSizeWithParentControl)
        return FRestrictSizeRect;
    const Fmx::TControl* parent = Parent();
    // The frame's position is relative to its parent, so the parent's area starts at 0, 0 here.
    return parent ? QRectF(0, 0, parent->Width(), parent->Height()) : QRectF();
}

void TSizeMoveControl::ApplySizeAndPos(const QPointF& pos, const QSizeF& size)
{
    // Set before the size changes, so that code run by the resize already sees a drag in progress.
    // It stays set after the step; the mouse-up handling clears it.
    FSizing = true;
    SetControlSize(QPointF(size.width(), size.height()));
    SetPosition(pos);
}
