// Opening the mind map of a large project: the node tree built from the
// document, every title measured and every node laid out, beside the floor
// of measuring the same titles with the font alone and placing plain
// rectangles in rows.
#include "model/mindmap/UMindMapModel.h"
#include "model/mindmap/UPageTreePainter.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QRectF>

#include <functional>
#include <vector>

namespace {

using BenchRatios::Clock;

constexpr int NodeCount = 5000;

// 100 folders of 49 pages with titles of mixed lengths: 5,000 nodes with the
// folders and the main module.
struct TLargeProject {
    TVellDocument Document;
    QStringList Titles;
    TLargeProject()
    {
        for (int f = 0; f < 100; ++f) {
            TVellAbstractNode* folder = Document.AddModule(Document.MainModule(), QString("Area %1").arg(f));
            for (int p = 0; p < 49; ++p) {
                Document.AddPage(folder, QString("Screen %1 of the %2 flow").arg(p).arg(f % 3 ? "checkout" : "sign-up"));
            }
        }
        // Every title the map shows, a new project's own first page too.
        std::function<void(const TVellAbstractNode&)> collect = [&](const TVellAbstractNode& node) {
            Titles << node.Title();
            for (const TVellAbstractNode* child : node.NodeItems()) {
                collect(*child);
            }
        };
        collect(*Document.MainModule());
    }
};

void BM_MindMap5000Nodes(benchmark::State& state)
{
    TLargeProject project;
    const UMindMapTypes::TNodeStyle style;
    const QFont font = UPageTreePainter::NodeFont(style.FontName, style.FontSize);
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        UMindMapContent::TMindMapModel model(UPageTreePainter::TitleMeasure(font));
        model.BuildFromProject(project.Document, true);
        benchmark::DoNotOptimize(model.Extent());
        const auto t1 = Clock::now();
        const QFontMetricsF metrics(font);
        std::vector<QRectF> rects;
        rects.reserve(size_t(project.Titles.size()));
        double y = 0;
        for (const QString& title : project.Titles) {
            rects.emplace_back(0, y, metrics.horizontalAdvance(title) + 40, 24);
            y += 36;
        }
        benchmark::DoNotOptimize(rects.data());
        const auto t2 = Clock::now();
        int nodes = 0;
        if (model.RootNode())
            model.RootNode()->ForEach([&](auto&) { ++nodes; });
        if (nodes != project.Titles.size() || nodes < NodeCount) {
            state.SkipWithError("unexpected node count");
        }
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("mind map of 5,000 nodes: build, measure, lay out", "measure 5,000 titles, place rectangles",
                        ours, plain, double(state.iterations()));
}
BENCHMARK(BM_MindMap5000Nodes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
