// The component outline of a page of 1,000 components: filling it, and
// following one change of the page, each beside the widget toolkit's own
// tree doing the same in the same run: a tree kept shown, as the outline is,
// refilled with one item per component, or with one item moved to the other
// end and back.
#include "../tests/model/components/GroupTestWorker.h"

#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/panels/UVellOutlineView.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QTreeWidget>


namespace {

constexpr int OutlineComCount = 1000;

using BenchRatios::Clock;
using BenchRatios::Ms;

// The toolkit's own tree, shown once and kept, as the floor.
struct TPlainTree {
    TPlainTree()
    {
        Tree.resize(280, 400);
        Tree.show();
        QCoreApplication::processEvents();
    }
    void Fill()
    {
        Tree.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(OutlineComCount);
        for (int i = OutlineComCount - 1; i >= 0; --i)
            items.append(new QTreeWidgetItem(QStringList(QStringLiteral("Button %1").arg(i))));
        Tree.addTopLevelItems(items);
        QCoreApplication::processEvents();
        Tree.repaint();
    }
    // The first item to the end, or the last back to the start.
    void MoveOne()
    {
        if (FMoved)
            Tree.insertTopLevelItem(0, Tree.takeTopLevelItem(Tree.topLevelItemCount() - 1));
        else
            Tree.addTopLevelItem(Tree.takeTopLevelItem(0));
        FMoved = !FMoved;
        Tree.repaint();
    }
    QTreeWidget Tree;

private:
    bool FMoved = false;
};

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
        W.Session().LoadPage(page, false, false);
        View.resize(280, 400);
        View.show();
        View.SetPageWorker(&W);
        QCoreApplication::processEvents();
    }
    TMemoryDocument Doc;
    TVellPageWorker W;
    TOutlineTreeView View;
};

void BM_OutlineFill(benchmark::State& state)
{
    TOutlineBenchPage page;
    TPlainTree plain;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        page.View.Load(page.W.RootGroup());
        QCoreApplication::processEvents();
        page.View.repaint();
        benchmark::DoNotOptimize(page.View.ShownRows().size());
        const auto t1 = Clock::now();
        plain.Fill();
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("outline fill, 1,000 components", "plain tree refilled", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_OutlineFill)->UseManualTime()->Unit(benchmark::kMillisecond);

// One component moved to the top of the stack and back: the rows re-sort and
// lay out again, none is rebuilt.
void BM_OutlineFollowsOneChange(benchmark::State& state)
{
    TOutlineBenchPage page;
    TVellRootGroup* root = page.W.RootGroup();
    TVellComponent* com = root->Items().first();
    TPlainTree plain;
    plain.Fill();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        root->MoveComToZOrder(com, com->ZOrder() == 0 ? OutlineComCount - 1 : 0);
        page.View.repaint();
        const auto t1 = Clock::now();
        plain.MoveOne();
        const auto t2 = Clock::now();
        ours += Ms(t0, t1);
        floor += Ms(t1, t2);
        state.SetIterationTime(Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("outline follows one change", "plain tree, one item moved", ours, floor,
                        double(state.iterations()));
}
BENCHMARK(BM_OutlineFollowsOneChange)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
