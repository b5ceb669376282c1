#pragma once
// The flow chart's link-line router. Pages sit in a grid of cells; a network
// of "trunk" lines runs through the middle of the gaps between them, and each
// link line goes from its link area sideways to the nearest trunk, along the
// network and into the target page, by one of four fixed strategies (same
// page, same column, same row, across). A segment that would lie on one
// routed earlier in the layout is shifted sideways by a fixed pattern.
//
// The map of walls (page outlines) and trunks is answered from the page
// rectangles and the trunk lines themselves rather than kept as a byte per
// chart pixel: a chart of hundreds of pages is tens of millions of pixels,
// and the router's memory now grows with the number of pages instead. The
// cell values it reports are those the byte map would hold.
#include "model/flowchart/ULinkLineCache.h"
#include "model/flowchart/ULinkLinePath.h"
#include "model/flowchart/UPagePictureIndex.h"
#include "model/flowchart/UTrunkNetwork.h"

#include <QPoint>
#include <QSize>

#include <map>
#include <optional>
#include <memory>
#include <vector>

enum class TMapDirection { mdLeft, mdUp, mdRight, mdDown };

// Values of a map cell.
enum TMapCell : int { MapRoute = 0, MapWall = 1, MapTrunk = 2 };

struct TCoordItem {
    // The page item's outline: walls. Empty: the cell holds no page.
    TPixRect BoundRect;
    // The cell's nominal page rectangle: the trunk points come from it. All
    // cells of a column share Left and Right, all of a row Top and Bottom.
    TPixRect DefaultRect;
    // The page picture inside the item: lines leave beside it and end on it.
    TPixRect ActualRect;
};

class TPageCoordinateArray {
public:
    void SetSize(int rows, int columns);
    void Clear() { SetSize(0, 0); }
    int Row() const { return FRow; }
    int Column() const { return FColumn; }
    // The cell of row r and column c; out of range raises EAssertionFailed.
    TCoordItem& GetItem2(int r, int c);
    const TCoordItem& GetItem2(int r, int c) const;
    bool IsValid(int r, int c) const { return r >= 0 && r < FRow && c >= 0 && c < FColumn; }

private:
    std::vector<TCoordItem> FItems;
    int FRow = 0;
    int FColumn = 0;
};

// (columns + 1) x (rows + 1) points: trunk column x lies in the gap left of
// page column x, trunk row y in the gap above page row y.
class TTrunkPointArray {
public:
    void SetSize(int width, int height);
    void Clear() { SetSize(0, 0); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QPoint& GetItem(int x, int y);
    QPoint GetItem(int x, int y) const;

private:
    std::vector<QPoint> FPoints;
    int FWidth = 0;
    int FHeight = 0;
};

class TFlowChartMaps {
public:
    TPageCoordinateArray& Coords() { return FCoords; }
    const TTrunkPointArray& TrunkArray() const { return FTrunks; }
    int HorizontalInterval = 0;
    int VerticalInterval = 0;
    int Width = 0;
    int Height = 0;
    QSize DefaultPageSize;

    // Forgets the map and the trunk points (not the cells or the cache).
    void Clear();
    // Rebuilds walls, trunk points and trunk lines from the cells, the size
    // and the intervals, and empties the overlap cache. Raises when the grid
    // breaks what the layout promises (a zero interval, a page outline in a
    // corner margin, misaligned trunk points).
    void RefreshMapData();
    // Routes one link from startRect (chart coordinates, inside the start
    // cell) to the target cell and records its segments. A line the fixed
    // strategies would run over another page's picture (a page wider than its
    // cell blocks a trunk column), or could not route at all, goes round
    // through the trunk network instead. Never fails: a link that cannot be
    // routed (bad cells, no trunk in reach) gets a straight line to the
    // target's centre and a log entry, so one bad link does not cost the
    // chart its other lines.
    std::unique_ptr<TLinkLinePath> GetLinkLinePath(const TPixRect& startRect, int startRow, int startColumn,
                                                   int endRow, int endColumn);

    // The map cell as the byte map would hold it; out of range raises.
    int MapItem(int x, int y) const;
    // The first trunk cell from point on in the direction; raises when the
    // walk would leave the map.
    QPoint FindTrunk(QPoint point, TMapDirection direction) const;
    TLinkLineCaches& Caches() { return FCaches; }

private:
    struct TTrunkColumn {
        // Covered Y ranges, both ends included, top to bottom.
        std::vector<std::pair<int, int>> Ranges;
    };

    std::unique_ptr<TLinkLinePath> Route(const TPixRect& startRect, int sr, int sc, int er, int ec);
    void RouteSameCell(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& start);
    void RouteSameColumn(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int sr, int er);
    void RouteSameRow(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int row, int sc, int ec);
    void RouteAcross(TLinkLinePath& path, QPoint c, QPoint p, const TPixRect& end, int sr, int er);
    // The strategies' path; null when they cannot route it.
    std::unique_ptr<TLinkLinePath> RouteByStrategy(const TPixRect& startRect, int sr, int sc, int er, int ec);
    // The shortest way round through the trunk network; null when none.
    std::unique_ptr<TLinkLinePath> RouteAround(const TPixRect& startRect, int sr, int er, const TPixRect& end) const;
    void AdjustOverlaps(TLinkLinePath& path) const;
    QPoint Shift(QPoint s, QPoint e, QPoint orig, bool horizontally) const;

    void BuildTrunkPoints();
    void BuildTrunkLines();
    void CheckInMap(int x, int y) const;
    bool IsWall(int x, int y) const;
    bool IsRowY(int y) const;
    // Whether a wall not painted over by a trunk row lies on column x from y0 to y1.
    bool WallInColumn(int x, int y0, int y1) const;
    bool IsTrunk(int x, int y) const;
    // Whether trunk column x runs unbroken from trunk row y to y + 1.
    bool ColumnRunsFree(int x, int y) const;

    TPageCoordinateArray FCoords;
    TTrunkPointArray FTrunks;
    TLinkLineCaches FCaches;
    int FMapWidth = 0;
    int FMapHeight = 0;
    std::vector<TPixRect> FWalls;
    std::vector<int> FRowYs;
    std::map<int, TTrunkColumn> FColumns;
    TTrunkNetwork FNetwork;
    TPagePictureIndex FPictures;
};
