// The flow chart's grid as arithmetic: widths, columns, gaps, the default
// scale, item sizes and where items land, from worked examples.
#include "ui/flowchart/UFlowChartLayout.h"
#include "ui/flowchart/UFlowChartExportPlan.h"

#include <gtest/gtest.h>

namespace {

using namespace FlowChartLayout;
using Mode = TFlowChartShowMode;

QList<QSize> Sizes(int count, QSize size)
{
    return QList<QSize>(count, size);
}

} // namespace

// The expected numbers follow from cells and gaps. Six cells of 200 with seven gaps of 100 make
// 1900, and the grid is 1 wider. Two items of 300 in 1000 leave 400 for three gaps, so 133 each.
// In the narrow case 502 is one item of 300 between two gaps of 101.
TEST(FlowChartLayoutTest, GridWidthsColumnsAndGaps)
{
    struct TCase {
        const char* Name;
        Mode ShowMode;
        int LayoutWidth;
        int DefaultWidth;
        int Width;
        int Interval;
        int Columns;
    };
    const TCase cases[] = {
        {"fixed six per row", Mode::smFixedRowPageSize, 700, 200, 1901, 100, 6},
        {"auto-wrap 1000 with 300 wide items", Mode::smAutoLineWarp, 1000, 300, 1000, 133, 2},
        {"auto-wrap no wider than an item and 200", Mode::smAutoLineWarp, 500, 300, 502, 101, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QSize d(c.DefaultWidth, 400);
        // The second argument is the count per row for the fixed mode; the auto-wrap cases get 6
        // as well and still end up with 2 and 1 columns.
        const TGrid grid = Grid(c.ShowMode, 6, c.LayoutWidth, d);
        EXPECT_EQ(grid.Width, c.Width);
        EXPECT_EQ(grid.HorizontalInterval, c.Interval);
        EXPECT_EQ(grid.VerticalInterval, 200);
        EXPECT_EQ(ColumnCount(grid.Width, d), c.Columns);
    }
}

TEST(FlowChartLayoutTest, LayoutSizeTreatsSmallViewsAsFiveHundredSquare)
{
    EXPECT_EQ(LayoutSize(Mode::smAutoLineWarp, {400, 400}, {420, 400}), QSize(500, 500));
    // One side under 500 is not enough to replace the size: 400 x 900 is kept as it is.
    EXPECT_EQ(LayoutSize(Mode::smAutoLineWarp, {400, 900}, {420, 900}), QSize(400, 900));
    // The fixed mode answers with the second size, even though that one is small too.
    EXPECT_EQ(LayoutSize(Mode::smFixedRowPageSize, {400, 400}, {420, 400}), QSize(420, 400));
}

TEST(FlowChartLayoutTest, DefaultScaleIsTheMeanOfTheStepsAroundSixToSevenPages)
{
    // 1000 wide, page 260: MinW 29, MaxW 50; 0.2 is the first step of at
    // least 29 (52), 0.1 the first one down of at most 50 (0.2 counted down
    // is just below 0.2 and gives 51).
    EXPECT_FLOAT_EQ(DefaultPageScale(1000, [](float s) { return int(260 * s); }), 0.15f);
    // A wide view: some step fits between the bounds, and the largest is taken.
    const float wide = DefaultPageScale(3000, [](float s) { return int(400 * s); });
    // The bounds here are 383 above and 315 below. In steps of 0.1 the widths near them are about
    // 320 at 0.8 and 360 at 0.9, so there are two candidates and the larger one wins.
    EXPECT_LE(int(400 * wide), (3000 - 100) / 6 - 100);
    EXPECT_GE(int(400 * wide), (3000 - 100) / 7 - 100 + 1);
}

TEST(FlowChartLayoutTest, ItemsFillRowsCellByCell)
{
    // Fixed six per row, items of the default size: cells every 300 from 100.
    const QSize d(200, 300);
    // The layout width is 0 because the fixed mode takes its width from the six cells.
    const TGrid grid = Grid(Mode::smFixedRowPageSize, 6, 0, d);
    // Seven items for six columns, so exactly one wraps. The height 348 is the default 300 and the
    // title's 48.
    const TLayout layout = LayoutItems(grid, d, Sizes(7, QSize(200, 348)));
    ASSERT_EQ(layout.Items.size(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layout.Items[i].Bounds.topLeft(), QPoint(100 + i * 300, 100)) << i;
        EXPECT_EQ(layout.Items[i].Column, i);
    }
    // The first row starts one horizontal gap down, at 100; the second follows its height of 348
    // and the vertical gap of 200, at 648.
    EXPECT_EQ(layout.Items[6].Bounds.topLeft(), QPoint(100, 100 + 348 + 200));
    EXPECT_EQ(layout.Items[6].Row, 1);
    EXPECT_EQ(layout.Rows, 2);
    EXPECT_EQ(layout.Columns, 6);
    // The height ends with another vertical gap below the last row: 648 + 348 + 200 = 1196.
    EXPECT_EQ(layout.ContentSize, QSize(1901, 648 + 348 + 200));
}

TEST(FlowChartLayoutTest, WideNarrowAndTallItems)
{
    const QSize d(300, 400);
    const TGrid grid = Grid(Mode::smAutoLineWarp, 6, 1500, d); // 3 columns, gap 150
    ASSERT_EQ(grid.HorizontalInterval, 150);
    // A page 1.5 times as wide takes two cells; the next page is two columns on.
    // A narrow one takes a cell; a taller one makes its whole row taller.
    const TLayout layout = LayoutItems(grid, d, {QSize(450, 448), QSize(300, 600), QSize(300, 448)});
    // One cell is 300 wide, so 450 needs a second one; with the gap between them two cells offer
    // 750.
    EXPECT_EQ(layout.Items[0].Span, 2);
    EXPECT_EQ(layout.Items[1].Column, 2);
    // A column step is the item width and one gap, 300 + 150, so column 2 starts at 1050.
    EXPECT_EQ(layout.Items[1].Bounds.left(), 150 + 2 * 450);
    // Columns 0 to 2 are used up by a span of two and a single cell, which sends the third item to
    // the next row.
    EXPECT_EQ(layout.Items[2].Row, 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(layout.Items[i].Bounds.height(), 600) << "the row's height";
    // The next row starts below the tallest item of the first, at 950, not below the 448 of the
    // wide one.
    EXPECT_EQ(layout.Items[2].Bounds.top(), 150 + 600 + 200);
}

TEST(FlowChartLayoutTest, ItemWiderThanTheRowTakesARowOfItsOwnWithoutAnEmptyRow)
{
    const QSize d(300, 400);
    const TGrid grid = Grid(Mode::smAutoLineWarp, 6, 1000, d);
    // A wide item at the start would show an empty row before it, and one after a narrow item
    // would show a row skipped twice.
    const TLayout layout = LayoutItems(grid, d, {QSize(2000, 448), QSize(300, 448), QSize(2000, 448)});
    EXPECT_EQ(layout.Items[0].Row, 0);
    EXPECT_EQ(layout.Items[0].Bounds.topLeft(), QPoint(grid.HorizontalInterval, grid.HorizontalInterval));
    EXPECT_EQ(layout.Items[1].Row, 1);
    EXPECT_EQ(layout.Items[1].Column, 0);
    EXPECT_EQ(layout.Items[2].Row, 2);
    EXPECT_EQ(layout.Rows, 3);
    // The chart reaches past the wide pages.
    EXPECT_GE(layout.ContentSize.width(), layout.Items[0].Bounds.right() + 1);
}

TEST(FlowChartLayoutTest, EmptyProjectAndItemMeasures)
{
    const QSize d(300, 400);
    const TGrid grid = Grid(Mode::smAutoLineWarp, 6, 1000, d);
    const TLayout empty = LayoutItems(grid, d, {});
    EXPECT_TRUE(empty.Items.isEmpty());
    // Without rows the height is just the two gaps, 133 above and 200 below.
    EXPECT_EQ(empty.ContentSize, QSize(1000, grid.HorizontalInterval + 200));

    // A page narrower than the project's is widened to it; titles add 48 (60).
    EXPECT_EQ(ItemMeasure({100, 200}, {100, 200}, 150, false), QSize(150, 248));
    // The frame's extra width is kept when the page is widened: 150 + (130 - 100) = 180. The
    // height is the framed 260 with 60 for the title.
    EXPECT_EQ(ItemMeasure({100, 200}, {130, 260}, 150, true), QSize(180, 320));
    EXPECT_EQ(ItemMeasure({200, 200}, {200, 200}, 150, false), QSize(200, 248));
}

TEST(FlowChartExportPlanTest, StripsAndTiles)
{
    using FlowChartExport::Plan;
    {
        SCOPED_TRACE("5000 x 5000: one strip of 2 x 2 tiles, written to the chosen file");
        const auto strips = Plan({5000, 5000}, "/out/chart.png");
        ASSERT_EQ(strips.size(), 1);
        EXPECT_EQ(strips[0].FileName, "/out/chart.png");
        EXPECT_EQ(strips[0].Rect, QRect(0, 0, 5000, 5000));
        // The comparison depends on order: tiles run down a column before moving right, and those
        // at the right and bottom edges take the remaining 2000.
        const QList<QRect> tiles{{0, 0, 3000, 3000}, {0, 3000, 3000, 2000}, {3000, 0, 2000, 3000},
                                 {3000, 3000, 2000, 2000}};
        EXPECT_EQ(strips[0].Tiles, tiles);
    }
    {
        SCOPED_TRACE("2000 x 30000: two strips numbered from 1 beside the chosen name");
        const auto strips = Plan({2000, 30000}, "/out/chart.png");
        ASSERT_EQ(strips.size(), 2);
        EXPECT_EQ(strips[0].Rect, QRect(0, 0, 2000, 15000));
        EXPECT_EQ(strips[1].Rect, QRect(0, 15000, 2000, 15000));
        EXPECT_EQ(strips[0].FileName, "/out/chart_1.png");
        EXPECT_EQ(strips[1].FileName, "/out/chart_2.png");
        ASSERT_EQ(strips[1].Tiles.size(), 5);
        // Tiles are given in chart coordinates, not relative to their strip, so the second strip's
        // first tile starts at 15000.
        EXPECT_EQ(strips[1].Tiles[0], QRect(0, 15000, 2000, 3000));
        EXPECT_EQ(strips[1].Tiles[4], QRect(0, 27000, 2000, 3000));
    }
    {
        SCOPED_TRACE("the last strip takes the rest of the height");
        const auto strips = Plan({10, 101}, "/out/c.png", 500, 7);
        ASSERT_EQ(strips.size(), 3);
        // 101 over three strips gives 33 each; the last starts at 66 and takes 35, so no pixel row
        // is lost to the division.
        EXPECT_EQ(strips[2].Rect, QRect(0, 66, 10, 35));
        for (const auto& strip : strips)
            for (const QRect& tile : strip.Tiles) {
                EXPECT_TRUE(strip.Rect.contains(tile));
                EXPECT_LE(tile.width(), 7);
            }
    }
    // A chart with no width yields no strips at all, so there is no file to write.
    EXPECT_TRUE(Plan({0, 500}, "/out/c.png").isEmpty());
}
