// The component outline of a page of 1,000 components: filling it, and
// following one change of the page, each beside building the same number of
// plain tree items of the widget toolkit in the same run, with the ratio.
#include "../tests/components/GroupTestWorker.h"

#include "PCommon/Pages/TMemoryDocument.h"
#include "PCommon/Pages/UVellPage.h"
#include "editor/UVellPageWorker.h"

#include "components/UVellGroup.h"
#include "components/UVellRootGroup.h"
#include "panels/UVellOutlineView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QTreeWidget>

#include <chrono>

namespace {

constexpr int OutlineComCount = 1000;

using TBenchClock = std::chrono::steady_clock;

double ElapsedMs(TBenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TBenchClock::now() - start).count();
}

// The toolkit's own tree holding one item per component, as the baseline.
double BuildPlainTree()
{
    const auto start = TBenchClock::now();
    QTreeWidget tree;
    QList<QTreeWidgetItem*> items;
    items.reserve(OutlineComCount);
    for (int i = OutlineComCount - 1; i >= 0; --i)
        items.append(new QTreeWidgetItem(QStringList(QStringLiteral("Button %1").arg(i))));
    tree.addTopLevelItems(items);
    tree.resize(280, 400);
    tree.show();
    QCoreApplication::processEvents();
    return ElapsedMs(start);
}

TVellProjectParams OutlineBenchParams()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = QSize(800, 600);
    return params;
}

// A page of the editor's own worker with the components side by side.
struct TOutlineBenchPage {
    TOutlineBenchPage() : W(OutlineBenchParams())
    {
        QString body;
        for (int i = 0; i < OutlineComCount; ++i)
            body += GroupTest::Ctl("Button", QStringLiteral("C%1").arg(i), i % 400, i / 2, 50, 20, i);
        TVellPage* page = Doc.AddPage(Doc.MainModule(), "P");
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" +
                        GroupTest::Controls(body) + "</vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        W.LoadPage(page, false, false);
        View.resize(280, 400);
        View.show();
        View.SetPageWorker(&W);
        QCoreApplication::processEvents();
    }
    TMemoryDocument Doc;
    TVellPageWorker W;
    TOutlineTreeView View;
};

void Report(benchmark::State& state, double outlineMs, double plainMs, int runs)
{
    state.counters["outline_ms"] = outlineMs / runs;
    state.counters["plain_tree_ms"] = plainMs / runs;
    state.counters["ratio"] = plainMs > 0 ? outlineMs / plainMs : 0;
}

void BM_OutlineFill(benchmark::State& state)
{
    TOutlineBenchPage page;
    double outline = 0, plain = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = TBenchClock::now();
        page.View.Load(page.W.RootGroup());
        QCoreApplication::processEvents();
        page.View.repaint();
        const double ms = ElapsedMs(start);
        benchmark::DoNotOptimize(page.View.ShownRows().size());
        plain += BuildPlainTree();
        outline += ms;
        ++runs;
        state.SetIterationTime(ms / 1000);
    }
    Report(state, outline, plain, runs);
}
BENCHMARK(BM_OutlineFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// One component moved to the top of the stack and back: the rows re-sort and
// lay out again, none is rebuilt.
void BM_OutlineFollowsOneChange(benchmark::State& state)
{
    TOutlineBenchPage page;
    TVellRootGroup* root = page.W.RootGroup();
    TVellComponent* com = root->Items().first();
    double outline = 0, plain = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = TBenchClock::now();
        root->MoveComToZOrder(com, com->ZOrder() == 0 ? OutlineComCount - 1 : 0);
        page.View.repaint();
        const double ms = ElapsedMs(start);
        plain += BuildPlainTree();
        outline += ms;
        ++runs;
        state.SetIterationTime(ms / 1000);
    }
    Report(state, outline, plain, runs);
}
BENCHMARK(BM_OutlineFollowsOneChange)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
