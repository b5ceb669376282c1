// The flow chart's engine: routing the link lines of a large project, and
// building page pictures off-screen, each beside its floor in the same run.
#include "model/flowchart/UFlowChartPageRender.h"
#include "model/flowchart/UMapArray.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QBuffer>

#include <climits>
#include <cstdlib>
#include <queue>
#include <vector>

namespace {

using BenchRatios::Clock;

// ------------------------------------------------------------- routing

constexpr int PageColumns = 25;
// 25 columns by 20 rows give the 500 pages, and LinksPerPage links from each give 5,000. The
// figures stand in the recorded name as text, so a change here needs the same change there.
constexpr int PageRows = 20; // 500 pages
constexpr int LinksPerPage = 10; // 5,000 links
constexpr int PageW = 180;
constexpr int PageH = 320;
constexpr int HGap = 100;
constexpr int VGap = 200;

// Area is the linked spot in chart coordinates. The start row and column name the cell of the page
// holding it, and the end ones name only a cell, so a line leaves from a spot but ends at a page.
struct TLink {
    TPixRect Area;
    int StartRow, StartColumn, EndRow, EndColumn;
};

// Cells repeat every PageW + HGap = 280 across and PageH + VGap = 520 down, after a margin of a
// full gap at the left and half a gap at the top. Row 1, column 2 gives left 100 + 2 * 280 = 660
// and top 100 + 520 = 620, so right 840 and bottom 940.
TPixRect PageRect(int r, int c)
{
    const int left = HGap + c * (PageW + HGap);
    const int top = VGap / 2 + r * (PageH + VGap);
    return {left, top, left + PageW, top + PageH};
}

void FillGrid(TFlowChartMaps& maps)
{
    maps.HorizontalInterval = HGap;
    maps.VerticalInterval = VGap;
    maps.Width = HGap + PageColumns * (PageW + HGap);
    maps.Height = VGap + PageRows * (PageH + VGap);
    maps.Coords().SetSize(PageRows, PageColumns);
    for (int r = 0; r < PageRows; ++r)
        for (int c = 0; c < PageColumns; ++c) {
            const TPixRect rect = PageRect(r, c);
            // Each page is exactly as large as its cell, so the three rectangles are equal.
            // FillMixedGrid is where they differ.
            maps.Coords().GetItem2(r, c) = {rect, rect, rect};
        }
}

// Targets are drawn over the whole grid with no check, so a link may point at its own page and two
// links may share a target.
std::vector<TLink> Links()
{
    std::vector<TLink> links;
    // The fixed seed yields the same links on every run, which keeps the ratios of different runs
    // comparable.
    quint32 seed = 12345;
    const auto next = [&seed](int below) {
        // Unsigned arithmetic is needed here: the product wraps modulo 2^32, where a signed
        // overflow would be undefined.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out
        // before the remainder is taken. The result lies in 0 to below - 1, and below must be
        // positive.
        return int((seed >> 8) % quint32(below));
    };
    for (int r = 0; r < PageRows; ++r)
        for (int c = 0; c < PageColumns; ++c)
            for (int i = 0; i < LinksPerPage; ++i) {
                const TPixRect page = PageRect(r, c);
                // The bounds keep the 40 x 20 area inside the page: x is at most Left + 10 + 119,
                // so the area ends at Left + 169 of 180, and y is at most Top + 10 + 279, so it
                // ends at Top + 309 of 320.
                const int x = page.Left + 10 + next(PageW - 60);
                const int y = page.Top + 10 + next(PageH - 40);
                links.push_back({{x, y, x + 40, y + 20}, r, c, next(PageRows), next(PageColumns)});
            }
    return links;
}

// The floor: a plain A* over the same grid's gaps, from the trunk crossing
// nearest the link to the one nearest the target, with no overlap handling.
struct TGapGraph {
    // 25 cells have a gap on both sides, hence 26 trunk columns, and likewise 21 trunk rows. A
    // crossing is numbered y * W + x, so x = 2, y = 1 is node 28.
    int W = PageColumns + 1;
    int H = PageRows + 1;
    int Steps(int from, int to) const
    {
        std::vector<int> best(size_t(W * H), INT_MAX);
        using TNode = std::pair<int, int>; // estimate, node
        std::priority_queue<TNode, std::vector<TNode>, std::greater<>> open;
        // Each step moves to a neighbouring crossing, so this distance never exceeds the steps
        // left. That is why the first time the target comes off the queue its count is already the
        // shortest.
        const auto guess = [&](int n) { return std::abs(n % W - to % W) + std::abs(n / W - to / W); };
        best[size_t(from)] = 0;
        open.push({guess(from), from});
        while (!open.empty()) {
            const auto [estimate, node] = open.top();
            open.pop();
            if (node == to)
                return best[size_t(node)];
            const int x = node % W;
            const int y = node / W;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[0] >= W || n[1] < 0 || n[1] >= H)
                    continue;
                const int id = n[1] * W + n[0];
                // A node is queued only after its best is set, so adding 1 never overflows
                // INT_MAX. The strict comparison keeps equally long ways from being queued again,
                // and an outdated queue entry does no harm, as it improves no neighbour.
                if (best[size_t(node)] + 1 < best[size_t(id)]) {
                    best[size_t(id)] = best[size_t(node)] + 1;
                    open.push({best[size_t(id)] + guess(id), id});
                }
            }
        }
        return -1;
    }
};

void BM_Route5000Links(benchmark::State& state)
{
    const std::vector<TLink> links = Links();
    TFlowChartMaps maps;
    FillGrid(maps);
    const TGapGraph graph;
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Called before the first path of each pass and inside the timed part, so its cost is
        // shared by the 5,000 links.
        maps.RefreshMapData();
        for (const TLink& link : links)
            benchmark::DoNotOptimize(maps.GetLinkLinePath(link.Area, link.StartRow, link.StartColumn, link.EndRow,
                                                          link.EndColumn));
        const auto t1 = Clock::now();
        int total = 0;
        // The page's row and column are used directly as a crossing, the one at the cell's upper
        // left. The row is multiplied by W (26), not by the 25 page columns, or Steps would decode
        // another crossing.
        for (const TLink& link : links)
            total += graph.Steps(link.StartRow * graph.W + link.StartColumn, link.EndRow * graph.W + link.EndColumn);
        // Using the sum keeps the compiler from dropping the searches as work without a result.
        benchmark::DoNotOptimize(total);
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        // The benchmark library expects seconds. Only the router's time is reported to it; the
        // floor's time reaches the ratio through Record alone.
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("route 5,000 links over 500 pages", "plain A* over the gaps", ours, plain,
                        double(state.iterations()));
}
BENCHMARK(BM_Route5000Links)->UseManualTime()->Unit(benchmark::kMillisecond);

// ------------------------------------------- pages of mixed widths

// 500 pages, one in five one and a half cells wide and one in twenty four
// cells wide, laid out row by row as the chart lays them: a wide page takes
// the cells it reaches into, and a trunk column it reaches over is blocked
// in its row, so lines must go round it.
constexpr int MixedPages = 500;
constexpr int MixedColumns = 25;

struct TMixedChart {
    std::vector<TLink> Links;
    // Per page row, the trunk columns a page reaches over.
    std::vector<std::vector<bool>> Blocked;
    int Rows = 0;
};

// Index 7 meets both tests, as 7 % 5 is 2, so the wider case must be tested first. Of every 20
// pages one is 720 wide, three (2, 12 and 17) are 270, and sixteen are 180.
int MixedWidth(int index)
{
    if (index % 20 == 7)
        return PageW * 4;
    if (index % 5 == 2)
        return PageW * 3 / 2;
    return PageW;
}

TMixedChart FillMixedGrid(TFlowChartMaps& maps)
{
    TMixedChart chart;
    std::vector<std::pair<QPoint, TPixRect>> placed; // (row, column), rect
    int row = 0;
    int column = 0;
    for (int i = 0; i < MixedPages; ++i) {
        const int w = MixedWidth(i);
        // The page and the gap it needs, rounded up to whole cells of 280: a width of 270 gives
        // (370 + 279) / 280 = 2 cells, and 720 gives (820 + 279) / 280 = 3.
        const int span = w <= PageW ? 1 : (HGap + w + PageW + HGap - 1) / (PageW + HGap);
        // A page that would cross the right edge starts the next row, leaving the cells at the end
        // of this one empty. The test for column > 0 keeps a page from being moved on from a row
        // that is still empty.
        if (column > 0 && column + span > MixedColumns) {
            ++row;
            column = 0;
        }
        const TPixRect cell = PageRect(row, column);
        placed.push_back({QPoint(row, column), {cell.Left, cell.Top, cell.Left + w, cell.Bottom}});
        column += span;
    }
    chart.Rows = row + 1;
    maps.HorizontalInterval = HGap;
    maps.VerticalInterval = VGap;
    maps.Width = HGap + MixedColumns * (PageW + HGap);
    maps.Height = VGap + chart.Rows * (PageH + VGap);
    maps.Coords().SetSize(chart.Rows, MixedColumns);
    chart.Blocked.assign(size_t(chart.Rows), std::vector<bool>(MixedColumns + 1, false));
    // Every cell first gets its own rectangle and no page. The loop after this one overwrites the
    // cells where a page starts, so cells a wide page merely covers stay without one.
    for (int r = 0; r < chart.Rows; ++r)
        for (int c = 0; c < MixedColumns; ++c)
            maps.Coords().GetItem2(r, c) = {{}, PageRect(r, c), {}};
    // A 720 wide page in column 0 ends at 820. Trunk columns 1 and 2 run at 330 and 610 and are
    // blocked in its row, while column 3 at 890 stays free. A 180 wide page ends at 280 and blocks
    // none.
    for (const auto& [at, rect] : placed) {
        maps.Coords().GetItem2(at.x(), at.y()) = {rect, PageRect(at.x(), at.y()), rect};
        // Trunk column k runs in the middle of the gap left of cell k.
        for (int k = at.y() + 1; k <= MixedColumns; ++k)
            if (rect.Right > HGap + k * (PageW + HGap) - HGap / 2)
                chart.Blocked[size_t(at.x())][size_t(k)] = true;
    }
    quint32 seed = 777;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(below));
    };
    for (const auto& [at, rect] : placed)
        for (int i = 0; i < LinksPerPage; ++i) {
            const int x = rect.Left + 10 + next(rect.Right - rect.Left - 60);
            const int y = rect.Top + 10 + next(PageH - 40);
            // Picking from the placed pages makes each target a cell where a page starts, never an
            // empty or covered one.
            const QPoint target = placed[size_t(next(MixedPages))].first;
            chart.Links.push_back({{x, y, x + 40, y + 20}, at.x(), at.y(), target.x(), target.y()});
        }
    return chart;
}

// The floor: a plain A* over the trunk crossings of the same grid, with the
// blocked pieces of the trunk columns left out, from the crossing above
// the link's page to the one above its target.
int GridSteps(const TMixedChart& chart, int from, int to)
{
    const int w = MixedColumns + 1;
    const int h = chart.Rows + 1;
    std::vector<int> best(size_t(w * h), INT_MAX);
    using TNode = std::pair<int, int>;
    std::priority_queue<TNode, std::vector<TNode>, std::greater<>> open;
    const auto guess = [&](int n) { return std::abs(n % w - to % w) + std::abs(n / w - to / w); };
    best[size_t(from)] = 0;
    open.push({guess(from), from});
    while (!open.empty()) {
        const int node = open.top().second;
        open.pop();
        if (node == to)
            return best[size_t(node)];
        const int x = node % w;
        const int y = node / w;
        const auto step = [&](int nx, int ny) {
            const int id = ny * w + nx;
            if (best[size_t(node)] + 1 < best[size_t(id)]) {
                best[size_t(id)] = best[size_t(node)] + 1;
                open.push({best[size_t(id)] + guess(id), id});
            }
        };
        if (x > 0)
            step(x - 1, y);
        if (x + 1 < w)
            step(x + 1, y);
        // The piece between crossings y - 1 and y runs beside page row y - 1, so going up looks
        // there and going down looks at row y. The bounds test must come first, because y - 1
        // would turn into a huge index at y = 0.
        if (y > 0 && !chart.Blocked[size_t(y - 1)][size_t(x)])
            step(x, y - 1);
        if (y + 1 < h && !chart.Blocked[size_t(y)][size_t(x)])
            step(x, y + 1);
    }
    // Trunk column 0 is never blocked, since blocking starts one column right of a page, and the
    // trunk rows are all open. Any two crossings on the grid are therefore connected, and this is
    // only the formal end.
    return -1;
}

void BM_Route5000LinksMixedWidths(benchmark::State& state)
{
    TFlowChartMaps maps;
    const TMixedChart chart = FillMixedGrid(maps);
    const int w = MixedColumns + 1;
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        maps.RefreshMapData();
        for (const TLink& link : chart.Links)
            benchmark::DoNotOptimize(maps.GetLinkLinePath(link.Area, link.StartRow, link.StartColumn, link.EndRow,
                                                          link.EndColumn));
        const auto t1 = Clock::now();
        int total = 0;
        for (const TLink& link : chart.Links)
            total += GridSteps(chart, link.StartRow * w + link.StartColumn, link.EndRow * w + link.EndColumn);
        benchmark::DoNotOptimize(total);
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("route 5,000 links over 500 pages of mixed widths", "plain A* over the same grid", ours, plain,
                        double(state.iterations()));
}
BENCHMARK(BM_Route5000LinksMixedWidths)->UseManualTime()->Unit(benchmark::kMillisecond);

// ------------------------------------------------------- page pictures

constexpr int PictureCount = 8;
constexpr int ComponentsPerPage = 120;
// 12 columns and 120 / 12 = 10 rows give 740 x 420. The division drops a remainder, so the
// component count should stay a multiple of 12.
const QSize PictureSize(12 * 60 + 20, (ComponentsPerPage / 12) * 40 + 20);

QByteArray PicturePageXml(int index)
{
    RealisticPage::TLayout layout;
    layout.Count = ComponentsPerPage;
    layout.Columns = 12;
    return RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PictureSize, QStringLiteral("P%1C").arg(index));
}

// Off-screen pictures, beside loading each page on the editing canvas and
// taking its picture there, the way export and the page cache do.
void BM_PagePictures(benchmark::State& state)
{
    TVellDocument doc;
    std::vector<TVellPage*> pages;
    for (int i = 0; i < PictureCount; ++i) {
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Page %1").arg(i));
        QBuffer buffer;
        buffer.setData(PicturePageXml(i));
        // The data is set before opening because QBuffer ignores setData while it is open.
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtCustom);
        page->PageDocument()->SetPageSize(PictureSize);
        pages.push_back(page);
    }
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtCustom;
    params.FDefaultPageSize = PictureSize;
    TVellPageWorker worker(params);
    TExportOptions options;
    options.SetIsTransparentBackground(false);
    Rtl::TManualClockScope clock;
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (TVellPage* page : pages) {
            TFlowChartPageRender render;
            bool done = false;
            render.Start(*page, [&](const TPageRenderResult& result) {
                benchmark::DoNotOptimize(result.Picture.constBits());
                done = true;
            });
            // The callback sets done, and advancing the manual clock by zero lets the pending work
            // run without waiting for real time. The loop has no other exit, so a render that
            // never reports would hang here.
            while (!done)
                clock.Advance(0);
        }
        // Work still pending after the last picture runs before t1 is taken, so it counts on the
        // off-screen side and not in the canvas time.
        clock.Advance(0);
        const auto t1 = Clock::now();
        for (TVellPage* page : pages) {
            worker.Session().LoadPage(page, false, false);
            const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(worker, options);
            benchmark::DoNotOptimize(shot.constBits());
        }
        const auto t2 = Clock::now();
        // The recorded figures are per page, whereas the iteration time below covers the whole
        // pass of 8 pages.
        ours += BenchRatios::Ms(t0, t1) / PictureCount;
        plain += BenchRatios::Ms(t1, t2) / PictureCount;
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("off-screen page picture, 120 components (per page)", "canvas load and snapshot", ours, plain,
                        double(state.iterations()));
}
BENCHMARK(BM_PagePictures)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
