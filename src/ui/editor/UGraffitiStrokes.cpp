/*
 * Turns pointer positions into a flat list of points in which type 1 starts a stroke and type 2
 * continues it. Press opens a stroke, MoveTo extends it or cuts and restarts it at the border with
 * the help of BorderCrossing, and Release ends it. Moves count only after a Press, until Release
 * or Erase.
 */
#include "ui/editor/UGraffitiStrokes.h"

#include <array>

bool TGraffitiStrokes::Holds(const QPointF& point) const
{
    return point.x() >= FArea.left() && point.x() <= FArea.right() && point.y() >= FArea.top() &&
           point.y() <= FArea.bottom();
}

// A drawing never holds more points than the component keeps.
void TGraffitiStrokes::Add(const QPointF& point, int type)
{
    if (FPoints.size() < TVellGraffiti::MaxPoints)
        FPoints << TGraffitiPoint{point, type};
}

void TGraffitiStrokes::Press(const QPointF& point)
{
    FIsOutside = false;
    FIsDraw = true;
    Add(point, 1);
}

void TGraffitiStrokes::MoveTo(const QPointF& point)
{
    if (!FIsDraw)
        return;
    if (Holds(point)) {
        // On the way back in, the new point is passed to BorderCrossing first, against the
        // direction of travel, because it wants the inside point first.
        if (!FIsOutside) {
            Add(point, 2);
        } else if (const auto entered = BorderCrossing(point, FOutsidePoint, FArea)) {
            Add(*entered, 1);
            Add(point, 2);
        } else {
            Add(point, 1);
        }
        FIsOutside = false;
        return;
    }
    if (!FIsOutside && !FPoints.isEmpty())
        if (const auto left = BorderCrossing(FPoints.last().Point, point, FArea))
            Add(*left, 2);
    // Updated on each outside move, so re-entry is measured from the latest position and not from
    // where the pointer left.
    FOutsidePoint = point;
    FIsOutside = true;
}

void TGraffitiStrokes::Erase()
{
    FPoints.clear();
    FIsDraw = false;
}

std::optional<QPointF> TGraffitiStrokes::BorderCrossing(const QPointF& a, const QPointF& b, const QRectF& area)
{
    const qreal l = area.left(), t = area.top(), r = area.right(), bottom = area.bottom();
    const auto onEdgeLine = [&](const QPointF& p) {
        return p.x() == l || p.x() == r || p.y() == t || p.y() == bottom;
    };
    if (onEdgeLine(a))
        return a;
    if (onEdgeLine(b))
        return b;
    // A vertical segment has no slope to work with, so it is settled before the general case.
    if (a.x() == b.x()) {
        if (b.y() <= t)
            return QPointF(a.x(), t);
        if (b.y() >= bottom)
            return QPointF(a.x(), bottom);
        return std::nullopt;
    }
    if (a.y() == b.y()) {
        if (b.x() <= l)
            return QPointF(l, a.y());
        if (b.x() >= r)
            return QPointF(r, a.y());
        return std::nullopt;
    }
    // The line through both points met with the edges on the outer point's
    // side; the first meeting within its edge is the crossing.
    const qreal slope = (b.y() - a.y()) / (b.x() - a.x());
    std::array<std::optional<QPointF>, 2> meetings;
    if (b.x() < l || b.x() > r) {
        const qreal x = b.x() < l ? l : r;
        meetings[0] = QPointF(x, a.y() + slope * (x - a.x()));
    }
    if (b.y() < t || b.y() > bottom) {
        const qreal y = b.y() < t ? t : bottom;
        meetings[1] = QPointF(a.x() + (y - a.y()) / slope, y);
    }
    // With an area of 100 by 100 from (0, 0), the segment (90, 50) to (120, 140) has slope 3: it
    // meets x = 100 at y = 80, within the edge, while y = 100 is met only at x = 106.7, past the
    // corner.
    for (const auto& meeting : meetings)
        if (meeting && meeting->x() >= l && meeting->x() <= r && meeting->y() >= t && meeting->y() <= bottom)
            return meeting;
    return std::nullopt;
}
