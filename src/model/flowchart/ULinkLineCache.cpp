/*
 * Remembers the straight segments of finished link lines and answers whether a new one would meet
 * them. TLinkLineCaches splits a path into segments and sends each to the vertical or horizontal
 * list; a query takes the same branch, so it looks in the list where such a segment was recorded.
 */
#include "model/flowchart/ULinkLineCache.h"

#include "model/flowchart/ULinkLinePath.h"

#include <algorithm>

namespace {

// The two ends with the smaller one first.
std::pair<QPoint, QPoint> Ordered(QPoint start, QPoint end)
{
    // Enough for a vertical or horizontal segment, where one coordinate is equal and the other
    // alone decides.
    if (start.x() < end.x() || start.y() < end.y())
        return {start, end};
    return {end, start};
}

} // namespace

bool TLinkSortList::HasLine(QPoint start, QPoint end) const
{
    const auto [p, q] = Ordered(start, end);
    if (p.x() == q.x()) {
        const auto found = FRangesByX.find(p.x());
        if (found != FRangesByX.end()) {
            // With 10 to 50 recorded, a new 40 to 80 is caught by the second test, as 40 lies
            // within the range; a new 0 to 20 by the first.
            for (const auto& [top, bottom] : found->second)
                if ((p.y() <= top && top <= q.y()) || (top < p.y() && p.y() <= bottom))
                    return true;
        }
    }
    if (p.y() == q.y()) {
        const auto found = FMaxRightByY.find(p.y());
        // With 300 recorded, a new segment from 100 to 200 counts as met.
        if (found != FMaxRightByY.end() && found->second >= p.x())
            return true;
    }
    return false;
}

void TLinkSortList::Add(QPoint start, QPoint end)
{
    // A segment over a recorded one adds nothing the tests would not find.
    if (HasLine(start, end))
        return;
    const auto [p, q] = Ordered(start, end);
    if (p.x() == q.x())
        FRangesByX[p.x()].emplace_back(p.y(), q.y());
    if (p.y() == q.y()) {
        auto [it, added] = FMaxRightByY.emplace(p.y(), q.x());
        if (!added)
            it->second = std::max(it->second, q.x());
    }
    ++FCount;
}

void TLinkSortList::Clear()
{
    FRangesByX.clear();
    FMaxRightByY.clear();
    FCount = 0;
}

void TLinkLineCaches::AddLinkLine(const TLinkLinePath* path)
{
    if (!path)
        return;
    QPoint prev;
    for (const TLinkPathPoint& point : path->Points()) {
        if (point.Kind == TLinkPathPointKind::LineTo)
            AddLine(prev, point.Point);
        // Also updated on a MoveTo, which records nothing but sets where the next segment starts.
        prev = point.Point;
    }
}

void TLinkLineCaches::AddLine(QPoint start, QPoint end)
{
    if (start.x() == end.x())
        FVertical.Add(start, end);
    else if (start.y() == end.y())
        FHorizontal.Add(start, end);
}

bool TLinkLineCaches::HasLine(QPoint start, QPoint end) const
{
    if (start.x() == end.x())
        return FVertical.HasLine(start, end);
    if (start.y() == end.y())
        return FHorizontal.HasLine(start, end);
    return false;
}

void TLinkLineCaches::Clear()
{
    FVertical.Clear();
    FHorizontal.Clear();
}
