/*
 * Stores a link line's points and derives the rectangles that hit-test it. ContainPoint reads only
 * those rectangles, so BuildLinkArea must run after the start rectangle is set and again after
 * points change.
 */
#include "model/flowchart/ULinkLinePath.h"

#include <stdexcept>

const TLinkPathPoint& TLinkLinePath::GetItem(int index) const
{
    if (index < 0 || index >= FPoints.size())
        throw std::out_of_range("TLinkLinePath: point index out of range");
    return FPoints[index];
}

void TLinkLinePath::SetItem(int index, const TLinkPathPoint& value)
{
    if (index < 0 || index >= FPoints.size())
        throw std::out_of_range("TLinkLinePath: point index out of range");
    FPoints[index] = value;
}

QPoint TLinkLinePath::FirstPoint() const
{
    return FPoints.isEmpty() ? QPoint() : FPoints.first().Point;
}

void TLinkLinePath::BuildLinkArea()
{
    FLinkArea.clear();
    // A click on the component's own link area selects its line too.
    FLinkArea.append(FStartRect.Inflated(1, 1));
    for (int i = 1; i < FPoints.size(); ++i) {
        const QPoint a = FPoints[i - 1].Point;
        const QPoint b = FPoints[i].Point;
        const bool aFirst = a.x() < b.x() || a.y() < b.y();
        const QPoint lo = aFirst ? a : b;
        const QPoint hi = aFirst ? b : a;
        // Wider across a segment than along it, so that a near miss still hits.
        const int dx = a.x() == b.x() ? 2 : 1;
        // A vertical segment from (50,10) to (50,40) gets dx 2 and dy 1, giving 48, 9, 52, 41.
        // Without the inflation its rectangle would have no width and, with Right exclusive, could
        // contain no point.
        const int dy = a.y() == b.y() ? 2 : 1;
        FLinkArea.append(TPixRect{lo.x(), lo.y(), hi.x(), hi.y()}.Inflated(dx, dy));
    }
}

bool TLinkLinePath::ContainPoint(QPoint point) const
{
    for (const TPixRect& rect : FLinkArea)
        if (rect.Contains(point))
            return true;
    return false;
}
