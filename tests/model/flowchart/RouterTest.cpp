// The link-line router on a 2 x 2 grid of pages: trunk positions, the four
// strategies and the overlap shifts, and lines that cannot be routed.
#include "model/flowchart/UMapArray.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Points = std::vector<QPoint>;

Points PointsOf(const TLinkLinePath& path)
{
    Points result;
    for (const TLinkPathPoint& p : path.Points())
        result.push_back(p.Point);
    return result;
}

// Horizontal interval 100, vertical 200; the cells' three rectangles agree.
void FillTwoByTwoGrid(TFlowChartMaps& maps)
{
    maps.HorizontalInterval = 100;
    maps.VerticalInterval = 200;
    maps.Width = 701;
    maps.Height = 1100;
    maps.Coords().SetSize(2, 2);
    const TPixRect rects[2][2] = {{{100, 100, 300, 400}, {400, 100, 600, 400}}, {{100, 600, 300, 900}, {400, 600, 600, 900}}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            maps.Coords().GetItem2(r, c) = {rects[r][c], rects[r][c], rects[r][c]};
    maps.RefreshMapData();
}

struct TRouteCase {
    const char* Name;
    TPixRect Area;
    int StartRow, StartColumn, EndRow, EndColumn;
    Points Expected;
    bool Adjusted;
};

} // namespace

TEST(RouterTest, TrunkNetworkOfATwoByTwoGrid)
{
    TFlowChartMaps maps;
    FillTwoByTwoGrid(maps);
    const TTrunkPointArray& trunks = maps.TrunkArray();
    ASSERT_EQ(trunks.Width(), 3);
    ASSERT_EQ(trunks.Height(), 3);
    const int xs[] = {50, 350, 650}; // 650.5 rounds to the even pixel
    const int ys[] = {50, 500, 1000};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(trunks.GetItem(x, y), QPoint(xs[x], ys[y])) << x << "," << y;
    // Margin probes stay free; outlines are walls, interiors free, trunks cross walls.
    for (QPoint probe : {QPoint(98, 98), QPoint(602, 98), QPoint(602, 1001), QPoint(98, 1001)})
        EXPECT_NE(maps.MapItem(probe.x(), probe.y()), MapWall);
    EXPECT_EQ(maps.MapItem(100, 200), MapWall);
    EXPECT_EQ(maps.MapItem(200, 200), MapRoute);
    EXPECT_EQ(maps.MapItem(200, 500), MapTrunk);
    EXPECT_EQ(maps.MapItem(350, 700), MapTrunk);
    EXPECT_THROW(maps.MapItem(701, 0), EAssertionFailed);

    // A cell without a page adds no wall, but still places the trunk points.
    maps.Coords().GetItem2(0, 1).BoundRect = {};
    maps.RefreshMapData();
    EXPECT_EQ(maps.MapItem(400, 200), MapRoute);
    EXPECT_EQ(maps.TrunkArray().GetItem(2, 1), QPoint(650, 500));
}

TEST(RouterTest, StrategiesOnATwoByTwoGrid)
{
    const TRouteCase cases[] = {
        {"across to the lower right", {120, 300, 160, 320}, 0, 0, 1, 1,
         {{140, 310}, {50, 310}, {50, 500}, {500, 500}, {500, 600}}, true},
        {"down to the neighbour: straight", {120, 300, 160, 320}, 0, 0, 1, 0, {{140, 310}, {140, 600}}, false},
        {"down from the upper half: by the side trunk", {120, 120, 160, 140}, 0, 0, 1, 0,
         {{140, 130}, {50, 130}, {50, 750}, {100, 750}}, true},
        {"up from the upper half of the lower page", {220, 620, 260, 640}, 1, 0, 0, 0, {{240, 630}, {240, 400}}, false},
        {"same row neighbour: straight", {220, 200, 260, 220}, 0, 0, 0, 1, {{240, 210}, {400, 210}}, false},
        {"centred link area loops out to the right", {180, 240, 220, 260}, 0, 0, 0, 0,
         {{200, 250}, {350, 250}, {350, 175}, {300, 175}}, true},
        {"self loop from the upper left", {120, 120, 160, 140}, 0, 0, 0, 0,
         {{140, 130}, {50, 130}, {50, 265}, {100, 265}}, true},
    };
    for (const TRouteCase& c : cases) {
        TFlowChartMaps maps;
        FillTwoByTwoGrid(maps);
        const auto path = maps.GetLinkLinePath(c.Area, c.StartRow, c.StartColumn, c.EndRow, c.EndColumn);
        EXPECT_EQ(PointsOf(*path), c.Expected) << c.Name;
        EXPECT_EQ(path->IsAdjustLine(), c.Adjusted) << c.Name;
        EXPECT_EQ(path->GetItem(0).Kind, TLinkPathPointKind::MoveTo) << c.Name;
    }
}

TEST(RouterTest, SameRowGoesOverAPageBetweenAndStraightThroughEmptyCells)
{
    // One row of three cells; the middle one holds a page or not.
    for (bool middlePage : {true, false}) {
        TFlowChartMaps maps;
        maps.HorizontalInterval = 100;
        maps.VerticalInterval = 200;
        maps.Width = 1001;
        maps.Height = 600;
        maps.Coords().SetSize(1, 3);
        for (int c = 0; c < 3; ++c) {
            const TPixRect r{100 + 300 * c, 100, 300 + 300 * c, 400};
            maps.Coords().GetItem2(0, c) = {r, r, r};
        }
        if (!middlePage)
            maps.Coords().GetItem2(0, 1).BoundRect = {};
        maps.RefreshMapData();
        const auto path = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 0, 2);
        if (middlePage)
            EXPECT_EQ(PointsOf(*path), (Points{{140, 310}, {140, 500}, {800, 500}, {800, 400}}));
        else
            EXPECT_EQ(PointsOf(*path), (Points{{140, 310}, {700, 310}}));
    }
}

TEST(RouterTest, OverlappingLinesShiftByThePattern)
{
    // Four lines share the trunk column x = 50 over overlapping heights:
    // +20, -20, then -10 since +40 reaches the limit of 40 and is not tried.
    TFlowChartMaps maps;
    FillTwoByTwoGrid(maps);
    const int expectedX[] = {50, 70, 30, 40};
    for (int i = 0; i < 4; ++i) {
        const auto path = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 1, 1);
        EXPECT_EQ(path->GetItem(1).Point.x(), expectedX[i]) << "line " << i;
        EXPECT_EQ(path->GetItem(2).Point.x(), expectedX[i]) << "line " << i;
        // The first segment, out of the link area, always reaches the shifted line.
        EXPECT_EQ(path->GetItem(0).Point, QPoint(140, 310));
    }
}

TEST(RouterTest, SegmentWithEveryOffsetTakenStaysOnItsTrunk)
{
    TFlowChartMaps maps;
    FillTwoByTwoGrid(maps);
    // Occupy the trunk and every offset the pattern can try (within +-35).
    TLinkLineCaches& caches = maps.Caches();
    for (int dx = -40; dx <= 40; dx += 5)
        caches.AddLine({50 + dx, 0}, {50 + dx, 1099});
    const auto path = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 1, 1);
    EXPECT_EQ(path->GetItem(1).Point.x(), 50);
}

TEST(RouterTest, BrokenGridsFailTheRefreshAndBadLinksGetStraightLines)
{
    {
        TFlowChartMaps maps;
        maps.HorizontalInterval = 100;
        maps.VerticalInterval = 200;
        maps.Width = 500;
        maps.Height = 500;
        maps.Coords().SetSize(1, 1);
        const TPixRect page{98, 98, 400, 400}; // its corner on the probe (98, 98)
        maps.Coords().GetItem2(0, 0) = {page, page, page};
        try {
            maps.RefreshMapData();
            FAIL() << "a page in the margin must fail";
        } catch (const EPlainError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("流程图数据生成策略存在问题"));
        }
    }
    {
        TFlowChartMaps maps;
        maps.Coords().SetSize(1, 1);
        EXPECT_THROW(maps.RefreshMapData(), EAssertionFailed); // zero intervals
    }
    // One link names a cell outside the grid: it gets a straight line, and the
    // links after it still route.
    TFlowChartMaps maps;
    FillTwoByTwoGrid(maps);
    const auto bad = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 5, 7);
    EXPECT_EQ(bad->Count(), 2);
    EXPECT_FALSE(bad->IsAdjustLine());
    const auto good = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 1, 1);
    EXPECT_EQ(PointsOf(*good), (Points{{140, 310}, {50, 310}, {50, 500}, {500, 500}, {500, 600}}));
}

TEST(RouterTest, LinkWithNoTrunkOnItsSideGoesRoundByTheOtherSide)
{
    // A page wider than its cell blocks the left trunk column beside it, so
    // a link leaving left finds no trunk before the map's edge: it leaves
    // right instead and goes round, rather than a straight line over pages.
    TFlowChartMaps maps;
    FillTwoByTwoGrid(maps);
    maps.Coords().GetItem2(1, 0).BoundRect = {40, 600, 300, 900};
    maps.RefreshMapData();
    const auto path = maps.GetLinkLinePath({120, 700, 160, 720}, 1, 0, 0, 1);
    EXPECT_EQ(PointsOf(*path), (Points{{140, 710}, {350, 710}, {350, 500}, {500, 500}, {500, 400}}));
    EXPECT_TRUE(path->IsAdjustLine());
    const auto next = maps.GetLinkLinePath({220, 700, 260, 720}, 1, 0, 0, 1);
    EXPECT_TRUE(next->IsAdjustLine());
}

TEST(RouterTest, BlockedTrunkColumnIsPassedByTheNextFreeOne)
{
    // Three rows of two pages; the middle row's left page reaches over the
    // trunk column between the columns. A line from the top right page down
    // the middle trunk to the bottom left page would run over it: it goes by
    // the left margin's trunk instead, and a line that already had a free
    // way keeps the strategy's.
    TFlowChartMaps maps;
    maps.HorizontalInterval = 100;
    maps.VerticalInterval = 200;
    maps.Width = 701;
    maps.Height = 1600;
    maps.Coords().SetSize(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const TPixRect rect{100 + 300 * c, 100 + 500 * r, 300 + 300 * c, 400 + 500 * r};
            maps.Coords().GetItem2(r, c) = {rect, rect, rect};
        }
    const TPixRect wide{100, 600, 380, 900};
    maps.Coords().GetItem2(1, 0) = {wide, {100, 600, 300, 900}, wide};
    maps.Coords().GetItem2(1, 1) = {{}, {400, 600, 600, 900}, {}};
    maps.RefreshMapData();
    const auto around = maps.GetLinkLinePath({420, 300, 460, 320}, 0, 1, 2, 0);
    // Left to the middle trunk, along the row above the wide page to the left
    // margin's trunk, down it, and along the next row into the target's top.
    EXPECT_EQ(PointsOf(*around),
              (Points{{440, 310}, {350, 310}, {350, 500}, {50, 500}, {50, 1000}, {200, 1000}, {200, 1100}}));
    EXPECT_TRUE(around->IsAdjustLine());
    // The top left page straight down to the wide page: free, kept.
    const auto free = maps.GetLinkLinePath({120, 300, 160, 320}, 0, 0, 1, 0);
    EXPECT_EQ(PointsOf(*free), (Points{{140, 310}, {140, 600}}));
}
