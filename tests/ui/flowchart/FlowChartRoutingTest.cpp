// Link lines of whole charts laid out as the canvas lays them out: random
// projects whose pages are one and a half or four times as wide as a cell,
// every line routed, and none may run over the picture of a page.
#include "ui/flowchart/UFlowChartLayout.h"
#include "ui/flowchart/UFlowChartRouting.h"

#include "ui/controls/TScriptedAlertService.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace {

using namespace FlowChartLayout;
using Mode = TFlowChartShowMode;

constexpr int PagesPerChart = 36;
// 36 pages with 6 links each put 216 links on a chart.
constexpr int LinksPerPage = 6;
// Counts the charts made for each kind, which comes to 5400 links per kind.
constexpr int ChartsPerRow = 25;

struct TChartKind {
    const char* Name;
    Mode ShowMode;
    // Page widths as multiples of the cell's; each page takes one at random.
    std::vector<double> Widths;
};

// A segment runs over a picture when it enters the rectangle's inside;
// running along or ending on its edge is not over it.
bool Crosses(QPoint a, QPoint b, const TPixRect& r)
{
    // All comparisons are strict, so touching an edge does not count. For a picture from 100 to
    // 200 across, a line ending at x = 100 gives max 100 and min 100, which is no overlap. Two
    // equal points also land in this branch and count as no crossing, wherever they lie.
    if (a.y() == b.y()) {
        const int x0 = std::min(a.x(), b.x());
        const int x1 = std::max(a.x(), b.x());
        return r.Top < a.y() && a.y() < r.Bottom && std::max(x0, r.Left) < std::min(x1, r.Right);
    }
    if (a.x() == b.x()) {
        const int y0 = std::min(a.y(), b.y());
        const int y1 = std::max(a.y(), b.y());
        return r.Left < a.x() && a.x() < r.Right && std::max(y0, r.Top) < std::min(y1, r.Bottom);
    }
    return true; // a slanted line is no routed line
}

class FlowChartRoutingTest : public ::testing::Test {
protected:
    FlowChartRoutingTest()
    {
        // The pages are made once and shared by all charts of the test. A chart uses their
        // identity, ID and title; sizes and links come from the random numbers.
        for (int i = 0; i < PagesPerChart; ++i)
            pages.append(doc.AddPage(doc.MainModule(), QStringLiteral("P%1").arg(i)));
    }

    // One chart as the canvas makes it: measures, grid, items, link areas.
    TRouteInput RandomChart(const TChartKind& kind, QRandomGenerator& random)
    {
        const QSize cell(180, 320);
        // The upper bound is exclusive, so widths run from 1100 to 2599, which varies the number
        // of columns in the auto-wrap kinds.
        const int layoutWidth = random.bounded(1100, 2600);
        const TGrid grid = Grid(kind.ShowMode, 6, layoutWidth, cell);
        QList<QSize> pictures;
        QList<QSize> measures;
        for (int i = 0; i < PagesPerChart; ++i) {
            const double factor = kind.Widths[size_t(random.bounded(int(kind.Widths.size())))];
            // With a cell of 180 the factors 1, 1.5, 2.2 and 4 give widths of 180, 270, 396 and
            // 720; heights run from 200 to 699.
            const QSize picture(int(cell.width() * factor), random.bounded(200, 700));
            pictures.append(picture);
            // Picture and framed size are the same because no shell is drawn. No factor is below
            // 1, so the minimum width leaves the pictures as they are.
            measures.append(ItemMeasure(picture, picture, cell.width(), false));
        }
        const TLayout layout = LayoutItems(grid, cell, measures);
        TRouteInput input;
        input.DefaultItemSize = cell;
        input.HorizontalInterval = grid.HorizontalInterval;
        input.VerticalInterval = grid.VerticalInterval;
        input.ContentSize = layout.ContentSize;
        input.Rows = layout.Rows;
        input.Columns = layout.Columns;
        // Pages, pictures, measures and placed items share one index, so the lists must stay in
        // step.
        for (int i = 0; i < PagesPerChart; ++i) {
            const TPlacedItem& placed = layout.Items[i];
            TRouteItem item;
            item.Page = pages[i];
            item.PageID = pages[i]->ID();
            item.Row = placed.Row;
            item.Column = placed.Column;
            item.BoundRect = ToPixRect(placed.Bounds);
            // Built from the picture's own size below the title, not from the placed bounds. Those
            // are stretched to the row's height, and a line may run through the blank space under
            // a short picture.
            const QRect display(placed.Bounds.topLeft() + QPoint(0, TitleBand), pictures[i]);
            item.DisplayRect = ToPixRect(display);
            item.Offset = display.topLeft();
            for (int k = 0; k < LinksPerPage; ++k) {
                // Positions are relative to the picture, and the area stays inside it: at the
                // smallest width of 180, x is at most 149 and the right edge 179.
                const int x = random.bounded(0, pictures[i].width() - 30);
                const int y = random.bounded(0, pictures[i].height() - 20);
                // The target is drawn from all the pages, so a page may link to itself or several
                // times to the same one.
                item.OriginalAreas.append({{x, y, x + 30, y + 20}, pages[random.bounded(PagesPerChart)]->ID()});
            }
            input.Items.append(item);
        }
        return input;
    }

    QxComsTest::TScriptedAlertService alerts;
    TMemoryDocument doc;
    QList<TVellPage*> pages;
};

TEST_F(FlowChartRoutingTest, NoLineRunsOverAPageOnChartsWithWidePages)
{
    const TChartKind kinds[] = {
        {"pages one and a half cells wide", Mode::smAutoLineWarp, {1, 1.5}},
        {"pages four cells wide", Mode::smAutoLineWarp, {1, 4}},
        {"mixed widths", Mode::smAutoLineWarp, {1, 1.5, 2.2, 4}},
        {"mixed widths, six cells a row", Mode::smFixedRowPageSize, {1, 1.5, 4}},
    };
    for (const TChartKind& kind : kinds) {
        // Each kind starts from the same seed, so a failing chart number can be reproduced and
        // does not depend on the kinds run before it.
        QRandomGenerator random(20261215);
        int lines = 0;
        int over = 0;
        QString first;
        for (int chart = 0; chart < ChartsPerRow; ++chart) {
            const TRouteInput input = RandomChart(kind, random);
            const TRouteOutput output = RouteChart(input);
            // Must stop the test here, since the loops below read the lines of this output.
            ASSERT_TRUE(output.Error.isEmpty()) << kind.Name << ": " << qPrintable(output.Error);
            for (int l = 0; l < output.Lines->Count(); ++l) {
                const TPageLinkLineList& list = output.Lines->List(l);
                for (int n = 0; n < list.Count(); ++n) {
                    const QList<TLinkPathPoint>& points = list.Item(n).Points();
                    ++lines;
                    bool crossed = false;
                    // The page a line starts from is skipped, because its link area lies inside
                    // its own picture. Both loops end at the first hit, so a line counts once
                    // however many pictures it runs over.
                    for (qsizetype s = 1; s < points.size() && !crossed; ++s)
                        for (const TRouteItem& item : input.Items)
                            if (item.Page != list.Page() && Crosses(points[s - 1].Point, points[s].Point, item.DisplayRect)) {
                                crossed = true;
                                // Only the first hit is described; the chart number and the two
                                // titles are enough to find it again with the same seed.
                                if (first.isEmpty())
                                    first = QStringLiteral("chart %1, from %2 over %3").arg(chart).arg(list.Page()->Title(),
                                                                                                      item.Page->Title());
                                break;
                            }
                    over += crossed;
                }
            }
        }
        // Guards against an empty pass: a router that returned few or no lines would also report
        // no crossing. More than 2700 of the 5400 links must have produced a line.
        EXPECT_GT(lines, ChartsPerRow * PagesPerChart * LinksPerPage / 2) << kind.Name;
        EXPECT_EQ(over, 0) << kind.Name << ": " << over << " of " << lines << " lines; first " << qPrintable(first);
    }
}

} // namespace
