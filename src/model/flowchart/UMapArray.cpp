/*
 * Turns the page grid into a map of walls and trunk lines and routes link lines over it.
 * RefreshMapData must run first: it collects page outlines, places trunk points halfway between
 * neighbouring cells, and joins them into rows and columns. GetLinkLinePath then tries a strategy
 * chosen by the relative position of the two cells, goes round through the trunk network if that
 * fails or crosses a page, and shifts segments off earlier lines. Routed lines are remembered in
 * FCaches, so the order in which links are routed affects the result.
 */
#include "model/flowchart/UMapArray.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "platform/rtl/TRounding.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <vector>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition)
        throw EAssertionFailed(QString::fromLatin1(what));
}

[[noreturn]] void RaiseUnknown()
{
    throw EPlainError(QStringLiteral("UnKnown Error."));
}

// Halfway between two edges, halves to the even pixel.
int Middle(int from, int to)
{
    // Middle(0, 45) is 22.5 and gives 22, while Middle(0, 47) is 23.5 and gives 24.
    return RoundEven(from + (to - from) / 2.0);
}

} // namespace

// ---------------------------------------------------------------- the grids

void TPageCoordinateArray::SetSize(int rows, int columns)
{
    // Checked before the casts below, which would turn a negative count into a huge size_t.
    Require(rows >= 0 && columns >= 0, "TPageCoordinateArray: negative size");
    FItems.assign(size_t(rows) * size_t(columns), TCoordItem());
    FRow = rows;
    FColumn = columns;
}

TCoordItem& TPageCoordinateArray::GetItem2(int r, int c)
{
    Require(IsValid(r, c), "TPageCoordinateArray: cell out of range");
    // Row by row: with 4 columns, cell (2, 1) is item 9. The reference must not be kept across
    // SetSize, which refills the vector.
    return FItems[size_t(r) * size_t(FColumn) + size_t(c)];
}

const TCoordItem& TPageCoordinateArray::GetItem2(int r, int c) const
{
    // Casting const away is harmless here, since the other overload only computes an index and
    // writes nothing.
    return const_cast<TPageCoordinateArray*>(this)->GetItem2(r, c);
}

void TTrunkPointArray::SetSize(int width, int height)
{
    Require(width >= 0 && height >= 0, "TTrunkPointArray: negative size");
    FPoints.assign(size_t(width) * size_t(height), QPoint());
    FWidth = width;
    FHeight = height;
}

// Takes the column first, the reverse of GetItem2(r, c) on the page grid; swapped arguments go
// unnoticed wherever both happen to be in range.
QPoint& TTrunkPointArray::GetItem(int x, int y)
{
    Require(x >= 0 && x < FWidth && y >= 0 && y < FHeight, "TTrunkPointArray: point out of range");
    return FPoints[size_t(x) + size_t(y) * size_t(FWidth)];
}

QPoint TTrunkPointArray::GetItem(int x, int y) const
{
    return const_cast<TTrunkPointArray*>(this)->GetItem(x, y);
}

// ----------------------------------------------------------------- the map

void TFlowChartMaps::Clear()
{
    // Drops only what is derived from the layout. The page grid, the intervals and the segment
    // cache are left alone, which is why RefreshMapData clears the cache itself.
    FTrunks.Clear();
    FWalls.clear();
    FRowYs.clear();
    FColumns.clear();
    FNetwork.Clear();
    FPictures.Clear();
    FMapWidth = 0;
    FMapHeight = 0;
}

void TFlowChartMaps::CheckInMap(int x, int y) const
{
    Require(x >= 0 && x < FMapWidth && y >= 0 && y < FMapHeight, "TFlowChartMaps: map index out of range");
}

bool TFlowChartMaps::IsRowY(int y) const
{
    // Needs FRowYs sorted, which BuildTrunkLines sees to; while it is still empty, no y is a row.
    return std::binary_search(FRowYs.begin(), FRowYs.end(), y);
}

bool TFlowChartMaps::IsWall(int x, int y) const
{
    // Only the outline counts, with Right and Bottom included; a point inside a page is not a
    // wall.
    for (const TPixRect& r : FWalls) {
        if ((y == r.Top || y == r.Bottom) && r.Left <= x && x <= r.Right)
            return true;
        if ((x == r.Left || x == r.Right) && r.Top <= y && y <= r.Bottom)
            return true;
    }
    return false;
}

bool TFlowChartMaps::IsTrunk(int x, int y) const
{
    if (IsRowY(y))
        return true;
    const auto column = FColumns.find(x);
    if (column == FColumns.end())
        return false;
    for (const auto& [top, bottom] : column->second.Ranges)
        if (top <= y && y <= bottom)
            return true;
    return false;
}

int TFlowChartMaps::MapItem(int x, int y) const
{
    CheckInMap(x, y);
    // Trunks are tested first, so a point where a trunk row crosses a page outline reads as trunk,
    // not wall.
    if (IsTrunk(x, y))
        return MapTrunk;
    return IsWall(x, y) ? MapWall : MapRoute;
}

bool TFlowChartMaps::WallInColumn(int x, int y0, int y1) const
{
    // Trunk rows were drawn over the walls before the columns.
    const auto rowsIn = [this](int a, int b) {
        // Counts the rows from a to b inclusive: for rows 50, 100 and 150, the span 50 to 100
        // gives 2. The list must be sorted and free of duplicates, or a pixel would count twice.
        return int(std::upper_bound(FRowYs.begin(), FRowYs.end(), b) - std::lower_bound(FRowYs.begin(), FRowYs.end(), a));
    };
    for (const TPixRect& r : FWalls) {
        if (x == r.Left || x == r.Right) {
            const int a = std::max(y0, r.Top);
            const int b = std::min(y1, r.Bottom);
            // The column runs along a page's side here. A shared stretch of 100 to 104 is 5
            // pixels; with one trunk row in it, 4 wall pixels remain and the column is blocked. It
            // is free only if rows cover every shared pixel.
            if (a <= b && (b - a + 1) > rowsIn(a, b))
                return true;
        } else if (r.Left < x && x < r.Right) {
            for (int edge : {r.Top, r.Bottom})
                if (y0 <= edge && edge <= y1 && !IsRowY(edge))
                    return true;
        }
    }
    return false;
}

void TFlowChartMaps::RefreshMapData()
{
    // Remembered segments belong to the previous layout and would push new lines off places that
    // are now empty.
    FCaches.Clear();
    Clear();
    FMapWidth = std::max(0, Width);
    FMapHeight = std::max(0, Height);
    for (int r = 0; r < FCoords.Row(); ++r)
        for (int c = 0; c < FCoords.Column(); ++c)
            if (const TPixRect& bound = FCoords.GetItem2(r, c).BoundRect; !bound.IsEmpty())
                FWalls.push_back(bound);
    // The order matters: the corner probes need the walls, the trunk lines need walls and points,
    // and the network asks ColumnRunsFree, which reads the finished columns.
    BuildTrunkPoints();
    BuildTrunkLines();
    FNetwork.Build(FTrunks, [this](int x, int y) { return ColumnRunsFree(x, y); });
    FPictures.Build(FCoords);
}

// Tells whether the trunk column is open between trunk rows y and y + 1, which holds when a single
// recorded piece covers that whole stretch. The last row has no successor, so passing it as y
// fails the range check in GetItem.
bool TFlowChartMaps::ColumnRunsFree(int x, int y) const
{
    const auto column = FColumns.find(FTrunks.GetItem(x, 0).x());
    if (column == FColumns.end())
        return false;
    const int top = FTrunks.GetItem(x, y).y();
    const int bottom = FTrunks.GetItem(x, y + 1).y();
    return std::any_of(column->second.Ranges.begin(), column->second.Ranges.end(),
                       [top, bottom](const auto& range) { return range.first <= top && bottom <= range.second; });
}

void TFlowChartMaps::BuildTrunkPoints()
{
    Require(HorizontalInterval != 0 && VerticalInterval != 0, "TFlowChartMaps: zero interval");
    Require(FCoords.Row() > 0 && FCoords.Column() > 0, "TFlowChartMaps: no cells");
    // The layout leaves a margin of one interval round the chart: a page in
    // a corner probe means the grid and the map do not fit together.
    const int h = HorizontalInterval;
    // With an interval of 60 and a map 500 wide, the probes stand at x 58 and 441. No trunk rows
    // or columns exist yet at this stage, so MapItem cannot report a trunk in place of a wall. A
    // probe off the map throws as well, through CheckInMap.
    const QPoint probes[] = {{h - 2, h - 2}, {FMapWidth - h + 1, h - 2}, {FMapWidth - h + 1, FMapHeight - h + 1},
                             {h - 2, FMapHeight - h + 1}};
    for (QPoint probe : probes)
        if (MapItem(probe.x(), probe.y()) == MapWall)
            throw EPlainError(QStringLiteral("流程图数据生成策略存在问题"));

    const int rows = FCoords.Row();
    const int columns = FCoords.Column();
    // One more point than cells each way, because the gaps before the first and after the last
    // cell get trunks too.
    FTrunks.SetSize(columns + 1, rows + 1);
    int prevRight = 0;
    for (int c = 0; c < columns; ++c) {
        int prevBottom = 0;
        for (int r = 0; r < rows; ++r) {
            const TPixRect& d = FCoords.GetItem2(r, c).DefaultRect;
            // Halfway between the previous cell's far edge and this cell's near edge, with 0
            // standing for the map's own edge. For default rectangles spanning 60 to 160 and 220
            // to 320, the x values are 30 and 190.
            FTrunks.GetItem(c, r) = {Middle(prevRight, d.Left), Middle(prevBottom, d.Top)};
            prevBottom = d.Bottom;
        }
        const TPixRect& last = FCoords.GetItem2(rows - 1, c).DefaultRect;
        FTrunks.GetItem(c, rows) = {Middle(prevRight, last.Left), Middle(prevBottom, Height)};
        // Taken from the bottom row for the whole column, so the cells of a column are expected to
        // share the right side of their default rectangles.
        prevRight = last.Right;
    }
    int prevBottom = 0;
    for (int r = 0; r < rows; ++r) {
        const TPixRect& d = FCoords.GetItem2(r, columns - 1).DefaultRect;
        // The outermost column of points has no cell to its right and uses the map width as the
        // far edge.
        FTrunks.GetItem(columns, r) = {Middle(prevRight, Width), Middle(prevBottom, d.Top)};
        prevBottom = d.Bottom;
    }
    FTrunks.GetItem(columns, rows) = {Middle(prevRight, Width), Middle(prevBottom, Height)};

    // The points must form a straight grid: the top row has to share one y and the left column one
    // x, otherwise the build stops with an exception.
    const QPoint origin = FTrunks.GetItem(0, 0);
    for (int x = 0; x < FTrunks.Width(); ++x)
        if (FTrunks.GetItem(x, 0).y() != origin.y())
            RaiseUnknown();
    for (int y = 0; y < FTrunks.Height(); ++y)
        if (FTrunks.GetItem(0, y).x() != origin.x())
            RaiseUnknown();
}

void TFlowChartMaps::BuildTrunkLines()
{
    if (FTrunks.Width() < 2 || FTrunks.Height() < 2)
        return;
    // Rows run across the whole map, over the walls.
    for (int y = 0; y < FTrunks.Height(); ++y) {
        const int rowY = FTrunks.GetItem(0, y).y();
        if (rowY >= 0 && rowY < FMapHeight)
            FRowYs.push_back(rowY);
    }
    std::sort(FRowYs.begin(), FRowYs.end());
    // Duplicates have to go, because WallInColumn compares the number of rows with a number of
    // pixels.
    FRowYs.erase(std::unique(FRowYs.begin(), FRowYs.end()), FRowYs.end());
    // Columns run top to bottom in pieces between the trunk rows; a piece
    // blocked by a page reaching into the gap is left out.
    for (int x = 0; x < FTrunks.Width(); ++x) {
        const int columnX = FTrunks.GetItem(x, 0).x();
        if (columnX < 0 || columnX >= FMapWidth)
            continue;
        // The entry is created even if every piece turns out blocked; lookups then find a column
        // without ranges, which covers nothing.
        TTrunkColumn& column = FColumns[columnX];
        int prevY = 0;
        // The first and last trunk rows do not split a column. For rows at 30, 190 and 350 on a
        // map 380 high, the pieces are 0 to 190 and 190 to 378.
        for (int y = 1; y <= FTrunks.Height() - 2; ++y) {
            const int curY = FTrunks.GetItem(x, y).y();
            // Tested only to curY - 1, as curY itself lies on a trunk row, where walls do not
            // count.
            if (!WallInColumn(columnX, prevY, curY - 1))
                column.Ranges.emplace_back(prevY, curY);
            prevY = curY;
        }
        if (!WallInColumn(columnX, prevY, FMapHeight - 2))
            column.Ranges.emplace_back(prevY, FMapHeight - 2);
    }
}

// Walks from a point inside the map to the nearest trunk in one direction and returns where it
// meets it. A point already on a trunk is returned unchanged. Page walls on the way are not
// considered, and finding no trunk throws rather than returning a marker value.
QPoint TFlowChartMaps::FindTrunk(QPoint point, TMapDirection direction) const
{
    CheckInMap(point.x(), point.y());
    if (IsTrunk(point.x(), point.y()))
        return point;
    const int x = point.x();
    const int y = point.y();
    const auto covers = [](const TTrunkColumn& column, int at) {
        return std::any_of(column.Ranges.begin(), column.Ranges.end(),
                           [at](const auto& range) { return range.first <= at && at <= range.second; });
    };
    std::optional<int> found;
    switch (direction) {
    case TMapDirection::mdLeft:
        // Starts at the greatest column x below the point's own and moves left, which relies on
        // FColumns being ordered by x. Columns whose open pieces do not reach this y are passed
        // over.
        for (auto it = std::make_reverse_iterator(FColumns.lower_bound(x)); it != FColumns.rend(); ++it)
            if (covers(it->second, y)) {
                found = it->first;
                // Leaves only the for loop; the test after it decides whether the switch ends in a
                // result.
                break;
            }
        if (found)
            return {*found, y};
        break;
    case TMapDirection::mdRight:
        for (auto it = FColumns.upper_bound(x); it != FColumns.end(); ++it)
            if (covers(it->second, y)) {
                found = it->first;
                break;
            }
        if (found)
            return {*found, y};
        break;
    case TMapDirection::mdUp: {
        auto row = std::lower_bound(FRowYs.begin(), FRowYs.end(), y);
        if (row != FRowYs.begin())
            found = *std::prev(row);
        // The point's own column may have a piece that ends above it, nearer than the closest row.
        // On a map 380 high with a row at 350, a point at y 379 meets the piece ending at 378
        // first.
        if (const auto column = FColumns.find(x); column != FColumns.end())
            for (const auto& [top, bottom] : column->second.Ranges)
                if (top < y && (!found || std::min(bottom, y - 1) > *found))
                    found = std::min(bottom, y - 1);
        if (found)
            return {x, *found};
        break;
    }
    case TMapDirection::mdDown: {
        auto row = std::upper_bound(FRowYs.begin(), FRowYs.end(), y);
        if (row != FRowYs.end())
            found = *row;
        // The mirror of the upward search: a piece of the same column that starts below the point
        // wins if it begins before the next row.
        if (const auto column = FColumns.find(x); column != FColumns.end())
            for (const auto& [top, bottom] : column->second.Ranges)
                if (bottom > y && (!found || std::max(top, y + 1) < *found))
                    found = std::max(top, y + 1);
        if (found)
            return {x, *found};
        break;
    }
    default:
        RaiseUnknown();
    }
    // The walk would leave the map before meeting a trunk.
    throw EAssertionFailed(QStringLiteral("TFlowChartMaps: no trunk before the map's edge"));
}

// ----------------------------------------------------------------- routing

std::unique_ptr<TLinkLinePath> TFlowChartMaps::GetLinkLinePath(const TPixRect& startRect, int startRow,
                                                               int startColumn, int endRow, int endColumn)
{
    // Keeps one unroutable link from stopping the chart: a std::exception from routing is logged
    // and a straight line takes its place, so the caller gets a path either way.
    try {
        return Route(startRect, startRow, startColumn, endRow, endColumn);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Flow chart: a link line from (%1,%2) to (%3,%4) cannot be routed: %5")
                                          .arg(startRow)
                                          .arg(startColumn)
                                          .arg(endRow)
                                          .arg(endColumn)
                                          .arg(QString::fromUtf8(error.what())));
    }
    auto path = std::make_unique<TLinkLinePath>();
    path->SetStartRect(startRect);
    const QPoint c = startRect.Centre();
    path->MoveTo(c);
    // An invalid target cell has no rectangle to aim at, so the line shrinks to a point on the
    // link area, which can still be clicked. This fallback line is not added to FCaches, so later
    // lines do not avoid it.
    path->LineTo(FCoords.IsValid(endRow, endColumn) ? FCoords.GetItem2(endRow, endColumn).ActualRect.Centre() : c);
    path->BuildLinkArea();
    return path;
}

std::unique_ptr<TLinkLinePath> TFlowChartMaps::Route(const TPixRect& startRect, int sr, int sc, int er, int ec)
{
    const TPixRect end = FCoords.GetItem2(er, ec).ActualRect;
    Require(FTrunks.Width() > 0, "TFlowChartMaps: the map was not built");
    std::exception_ptr failure;
    std::unique_ptr<TLinkLinePath> path;
    try {
        path = RouteByStrategy(startRect, sr, sc, er, ec);
    } catch (...) {
        // Held back, since going round may still find a way; it is rethrown below only if no path
        // exists at all.
        failure = std::current_exception();
    }
    // A page's own loop stays beside the page; any other line goes round
    // where the strategy's would run over a page or found no trunk.
    const bool sameCell = sr == er && sc == ec;
    if (!sameCell && (!path || FPictures.Crosses(*path, sr, sc))) {
        // A null result leaves the strategy's path in place, so a line that crosses a page is
        // still kept when there is no way round.
        if (auto around = RouteAround(startRect, sr, er, end))
            path = std::move(around);
    }
    if (!path)
        std::rethrow_exception(failure);
    // Shifting moves points, so the hit areas are built afterwards. The path enters the cache
    // last, or its own segments would count as occupied while it is being adjusted.
    AdjustOverlaps(*path);
    path->BuildLinkArea();
    FCaches.AddLinkLine(path.get());
    return path;
}

std::unique_ptr<TLinkLinePath> TFlowChartMaps::RouteByStrategy(const TPixRect& startRect, int sr, int sc, int er,
                                                               int ec)
{
    const TPixRect start = FCoords.GetItem2(sr, sc).ActualRect;
    const TPixRect end = FCoords.GetItem2(er, ec).ActualRect;
    const QPoint c = startRect.Centre();
    const QPoint p = start.Centre();
    auto path = std::make_unique<TLinkLinePath>();
    path->SetStartRect(startRect);
    path->MoveTo(c);
    // Tested before the column and row cases, which would otherwise take a link to the page's own
    // cell as well.
    if (sc == ec && sr == er)
        RouteSameCell(*path, c, p, start);
    else if (sc == ec)
        RouteSameColumn(*path, c, p, end, sr, er);
    else if (sr == er)
        RouteSameRow(*path, c, p, end, sr, sc, ec);
    else
        RouteAcross(*path, c, p, end, sr, er);
    return path;
}

std::unique_ptr<TLinkLinePath> TFlowChartMaps::RouteAround(const TPixRect& startRect, int sr, int er,
                                                           const TPixRect& end) const
{
    const QPoint c = startRect.Centre();
    const QPoint topEntry(end.Centre().x(), end.Top);
    const QPoint bottomEntry(end.Centre().x(), end.Bottom);
    std::vector<QPoint> best;
    int bestLength = INT_MAX;
    // Out sideways to the first free trunk column on either side, then the
    // shortest way through the network.
    for (TMapDirection side : {TMapDirection::mdLeft, TMapDirection::mdRight}) {
        QPoint trunk;
        try {
            trunk = FindTrunk(c, side);
        } catch (const std::exception&) {
            // No trunk on this side is no failure yet; the other side may still have one.
            continue;
        }
        std::vector<QPoint> way = FNetwork.Route(trunk, FNetwork.ColumnAt(trunk.x()), sr, topEntry, bottomEntry, er);
        if (way.empty())
            continue;
        way.insert(way.begin(), trunk);
        // Measured from the link area's centre, so the stretch out to the trunk counts too. On a
        // tie the left side stays, as only a shorter way replaces it.
        const int length = FNetwork.Length(c, way);
        if (length < bestLength) {
            bestLength = length;
            best = std::move(way);
        }
    }
    if (best.empty())
        return nullptr;
    auto path = std::make_unique<TLinkLinePath>();
    path->SetStartRect(startRect);
    path->MoveTo(c);
    QPoint last = c;
    for (size_t i = 0; i < best.size(); ++i) {
        const QPoint point = best[i];
        // Drops repeated points and points in the middle of a straight run: from (10,50) by way of
        // (10,80) to (10,120), the middle one goes. AdjustOverlaps depends on this, because it
        // shifts each segment once and expects the next one to turn.
        const bool straightOn = i + 1 < best.size() && ((last.x() == point.x() && point.x() == best[i + 1].x()) ||
                                                        (last.y() == point.y() && point.y() == best[i + 1].y()));
        if (point == last || straightOn)
            continue;
        path->LineTo(point);
        last = point;
    }
    path->SetIsAdjustLine(true);
    return path;
}

void TFlowChartMaps::RouteSameCell(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& start)
{
    const TMapDirection side = c.x() < p.x() ? TMapDirection::mdLeft : TMapDirection::mdRight;
    // Back into the same side, halfway between the link area and the far edge.
    const QPoint entry(side == TMapDirection::mdLeft ? start.Left : start.Right,
                       c.y() < p.y() ? (c.y() + start.Bottom) / 2 : (c.y() + start.Top) / 2);
    // Both searches go to the same side. When they meet the same column, the loop runs out, along
    // that column and back in.
    path.LineTo(FindTrunk(c, side));
    path.LineTo(FindTrunk(entry, side));
    path.LineTo(entry);
    path.SetIsAdjustLine(true);
}

void TFlowChartMaps::RouteSameColumn(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int sr, int er)
{
    const bool below = sr < er;
    // A direct line is possible only from the half of the page that faces the target; from the
    // other half it would run over the page's own middle.
    const bool facesTarget = below ? c.y() > p.y() : c.y() <= p.y();
    if (std::abs(sr - er) == 1 && facesTarget) {
        const QPoint target(c.x(), below ? end.Top : end.Bottom);
        // Checks that the link's x falls within the target's width. The one-pixel inflation is
        // needed because Contains excludes Bottom, so a target on the lower edge would otherwise
        // fail.
        if (end.Inflated(1, 1).Contains(target)) {
            path.LineTo(target);
            return;
        }
    }
    // Leaves by the side nearer to the link area, follows the trunk column to the height of the
    // target's centre and enters the target from that same side.
    const bool left = c.x() < p.x();
    const QPoint trunk = FindTrunk(c, left ? TMapDirection::mdLeft : TMapDirection::mdRight);
    const int centreY = end.Centre().y();
    path.LineTo(trunk);
    path.LineTo({trunk.x(), centreY});
    path.LineTo({left ? end.Left : end.Right, centreY});
    path.SetIsAdjustLine(true);
}

void TFlowChartMaps::RouteSameRow(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int row, int sc,
                                  int ec)
{
    bool clear = true;
    // Looks only at cells strictly between the two; neighbouring pages leave the loop without a
    // pass and count as clear.
    for (int col = std::min(sc, ec) + 1; col < std::max(sc, ec); ++col)
        if (!FCoords.GetItem2(row, col).BoundRect.IsEmpty())
            clear = false;
    if (clear) {
        const QPoint target(sc < ec ? end.Left : end.Right, c.y());
        if (end.Inflated(1, 1).Contains(target)) {
            path.LineTo(target);
            return;
        }
    }
    // Leaves through the nearer of top and bottom, runs along the trunk row and enters the target
    // through that same edge at its centre.
    const bool up = c.y() < p.y();
    const QPoint trunk = FindTrunk(c, up ? TMapDirection::mdUp : TMapDirection::mdDown);
    const int centreX = end.Centre().x();
    path.LineTo(trunk);
    path.LineTo({centreX, trunk.y()});
    path.LineTo({centreX, up ? end.Top : end.Bottom});
    path.SetIsAdjustLine(true);
}

void TFlowChartMaps::RouteAcross(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int sr, int er)
{
    const QPoint w1 = FindTrunk(c, c.x() < p.x() ? TMapDirection::mdLeft : TMapDirection::mdRight);
    const bool below = sr < er;
    const QPoint entry(end.Centre().x(), below ? end.Top : end.Bottom);
    // Searches backwards from the target's edge to the trunk row before it. For c (100,150), w1
    // (30,150), entry (300,400) and w2 (300,350), the line goes through (30,150), (30,350) and
    // (300,350) to (300,400).
    const QPoint w2 = FindTrunk(entry, below ? TMapDirection::mdUp : TMapDirection::mdDown);
    path.LineTo(w1);
    path.LineTo({w1.x(), w2.y()});
    path.LineTo(w2);
    path.LineTo(entry);
    path.SetIsAdjustLine(true);
}

void TFlowChartMaps::AdjustOverlaps(TLinkLinePath& path) const
{
    if (!path.IsAdjustLine() || path.Count() <= 2)
        return;
    // The first segment, out of the link area, stays where it is. Each later
    // one is judged on the points as routed and moved as a whole, so that its
    // neighbours stretch or shrink with it.
    TLinkPathPoint orig = path.GetItem(1);
    // Two copies are carried along: orig keeps the routed point for judging direction, cur the
    // point as already shifted.
    TLinkPathPoint cur = orig;
    for (int i = 2; i < path.Count(); ++i) {
        const TLinkPathPoint next = path.GetItem(i);
        QPoint s = cur.Point;
        QPoint e = next.Point;
        if (orig.Point.x() == next.Point.x()) {
            const QPoint shifted = Shift(s, e, orig.Point, true);
            e.setX(shifted.x());
            s.setX(shifted.x());
        } else if (orig.Point.y() == next.Point.y()) {
            const QPoint shifted = Shift(s, e, orig.Point, false);
            e.setY(shifted.y());
            s.setY(shifted.y());
        }
        // Point i - 1 is final only now, after the segments on both sides have moved it. If
        // (30,150) to (30,350) shifts by 20 and the next segment to (300,350) shifts by 20 as
        // well, the corner ends at (50,370).
        path.SetItem(i - 1, {cur.Kind, s});
        orig = next;
        cur = {next.Kind, e};
    }
    path.SetItem(path.Count() - 1, cur);
}

// The first free offset of the pattern +step, -step, +2 step, ... within
// half the gap less 10 pixels, halving the step each time the limit is
// reached; the routed place when none is free. Returns the new position on
// the axis of the shift (x horizontally, y vertically) in both coordinates.
QPoint TFlowChartMaps::Shift(QPoint s, QPoint e, QPoint orig, bool horizontally) const
{
    const int base = horizontally ? orig.x() : orig.y();
    // Holds as long as segments alternate between vertical and horizontal, since the previous
    // shift then moved only the other coordinate.
    Require((horizontally ? s.x() : s.y()) == base && (horizontally ? e.x() : e.y()) == base,
            "TFlowChartMaps: segment is not on its routed line");
    // An interval of 100 gives 40. With 20 or less the limit is zero or negative, every offset is
    // refused and the segment keeps its routed place.
    const int limit = horizontally ? int(HorizontalInterval / 2.0 - 10) : VerticalInterval / 2 - 10;
    const auto moved = [horizontally](QPoint point, int at) {
        horizontally ? point.setX(at) : point.setY(at);
        return point;
    };
    QPoint a = s;
    QPoint b = e;
    int step = 20;
    int k = 1;
    bool positive = true;
    while (FCaches.HasLine(a, b)) {
        int at;
        if (positive) {
            at = base + step * k;
        } else {
            at = base - step * k;
            ++k;
        }
        // The sign is not reset between rounds. With a limit of 40 the offsets tried are +20 and
        // -20, then -10, +20, -20, +30 and -30, and so on with step 5.
        positive = !positive;
        a = moved(a, at);
        b = moved(b, at);
        // An offset equal to the limit is refused too. The segment goes back to its routed place,
        // which the loop condition finds occupied again, and so the next round starts.
        if (std::abs(at - base) >= limit) {
            step /= 2;
            k = 1;
            a = s;
            b = e;
        }
        // The step goes 20, 10, 5 and then 2 by integer division, so the search ends after three
        // rounds at most.
        if (step < 5) {
            a = s;
            b = e;
            break;
        }
    }
    const int chosen = horizontally ? a.x() : a.y();
    return {chosen, chosen};
}
