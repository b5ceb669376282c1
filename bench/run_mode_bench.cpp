// Run mode: one animation frame of 200 running float animations, beside
// setting the same 200 properties directly in the same run (the work a
// frame cannot avoid); and entering run mode on a page of 1,000 components,
// beside loading that page in the editor in the same run; the controller's
// start on such a page beside painting it once; and following a page link
// between two such pages beside loading the target in the editor.
#include "../tests/model/components/GroupTestWorker.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellFloatAni.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "base/options/UOptionSectionsEditor.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/preview/UVellPreviewController.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <vector>

namespace {

using BenchRatios::Clock;

constexpr int AnimationCount = 200;
constexpr int ComponentCount = 1000;
// With these constants the page is 1520 x 1620: 25 columns of 60 plus 20, and 1000 / 25 = 40 rows
// of 40 plus 20. The division drops a remainder, so a count that 25 does not divide would lose its
// last, partial row. The 25 is repeated in each layout's Columns; change them together.
const QSize PageSize(25 * 60 + 20, (ComponentCount / 25) * 40 + 20);

// Both sides write the same X of the same 200 components, in turns: the animations through one
// step of the manual clock, then the direct loop. The next frame writes over what the loop set.
void BM_AnimationFrame200(benchmark::State& state)
{
    // Declared before the animations, so that they start on the manual clock and are gone before
    // it is.
    Rtl::TManualClockScope clock;
    GroupTest::TFakeGroupWorker worker;
    std::vector<TVellComponent*> coms;
    // Declared after the worker and so destroyed first: the animations hold plain pointers to its
    // components.
    TVellFloatAniList anis;
    for (int i = 0; i < AnimationCount; ++i) {
        TVellComponent* com = worker.Root->CreateNewCom(QStringLiteral("Shape"), QPointF(i, i), false, QString());
        coms.push_back(com);
        auto ani = std::make_unique<TVellFloatAni>(com, QStringLiteral("X"));
        ani->SetDuration(100000); // runs through every frame measured
        ani->SetStartValue(0);
        ani->SetStopValue(1000);
        ani->Start();
        anis.push_back(std::move(ani));
    }
    clock.Advance(Fmx::TAnimation::FrameMs); // the first frame only takes the start
    double ours = 0;
    double plain = 0;
    float value = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        clock.Advance(Fmx::TAnimation::FrameMs);
        const auto t1 = Clock::now();
        // Half a unit more each round (0.5, 1, 1.5), so the direct loop never repeats the value it
        // set the round before.
        value += 0.5f;
        for (TVellComponent* com : coms)
            com->SetX(value);
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        // The library wants seconds, so 2 ms is passed as 0.002. Only the animation side is
        // reported here; the direct sets reach the result through the totals given to Record.
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::Record("animation frame, 200 float animations", "200 direct sets", ours, plain,
                        double(state.iterations()));
}
// Without UseManualTime the library would ignore the times set in the loop and report the whole
// body, direct sets included.
BENCHMARK(BM_AnimationFrame200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Document, page and worker are made anew in each iteration, so every entry into run mode starts
// from a freshly loaded page. Only the XML is shared.
void BM_EnterRunMode1000(benchmark::State& state)
{
    RealisticPage::TLayout layout;
    layout.Count = ComponentCount;
    layout.Columns = 25;
    const QByteArray xml = RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize);
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = PageSize;
    double ours = 0;
    double load = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TVellDocument doc;
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Big"));
        QBuffer buffer;
        // The data must be set before the buffer is opened; QBuffer ignores setData while it is
        // open.
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        // Platform and size are set after the stream is read, so that nothing read from it can
        // replace them.
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
        page->PageDocument()->SetPageSize(PageSize);
        // Declared after the document, so the worker is destroyed before the page it has loaded.
        TVellPageWorker worker(params);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        worker.Session().LoadPage(page, false, false);
        const auto t1 = Clock::now();
        // Needs the page loaded just above, which fixes the order of the two measurements; t1 ends
        // one and starts the other.
        worker.RunModeState().SetIsPreview(true);
        const auto t2 = Clock::now();
        load += BenchRatios::Ms(t0, t1);
        ours += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t1, t2) / 1000);
        state.PauseTiming();
        // Undone in reverse order, run mode first and then the page, while the document still
        // exists.
        worker.RunModeState().SetIsPreview(false);
        worker.Session().Clear(false, false);
        state.ResumeTiming();
    }
    BenchRatios::Record("entering run mode, 1,000 components", "loading the page in the editor", ours, load,
                        double(state.iterations()));
}
BENCHMARK(BM_EnterRunMode1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A document of two pages of 1,000 mixed components; the second page is the
// first one's target.
struct TTwoBigPages {
    TVellDocument Doc;
    TVellPage* First = nullptr;
    TVellPage* Second = nullptr;
    TTwoBigPages()
    {
        RealisticPage::TLayout layout;
        layout.Count = ComponentCount;
        layout.Columns = 25;
        // Both pages come from the same XML, so they cost the same to load and either can stand
        // for the other in a comparison.
        const QByteArray xml = RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize);
        First = Add(xml, "First");
        Second = Add(xml, "Second");
    }
    TVellPage* Add(const QByteArray& xml, const char* title)
    {
        TVellPage* page = Doc.AddPage(Doc.MainModule(), QLatin1String(title));
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
        page->PageDocument()->SetPageSize(PageSize);
        return page;
    }
    // The same platform and size as Add gives the pages; keep the two in step.
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = PageSize;
        return params;
    }
};

void BM_ControllerStart1000(benchmark::State& state)
{
    Rtl::TManualClockScope clock;
    TTwoBigPages pages;
    TPreviewData options;
    double ours = 0;
    double paint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TVellPageWorker worker(TTwoBigPages::Params());
        worker.Session().LoadPage(pages.First, false, false);
        // Sized from the root group, so it can only be made once the page is loaded.
        QImage image(worker.RootGroup()->Size().toSize(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        worker.RootGroup()->PaintTo(image);
        const auto t1 = Clock::now();
        // Building the controller and handing it the worker and document count as part of the
        // start. It is declared after the worker, so it goes first.
        TVellPreviewController controller(options);
        controller.SetPageWorker(&worker);
        controller.SetDocument(&pages.Doc);
        controller.Start(0);
        // The time stays where it is, but work already due gets its turn inside the measured span.
        clock.Advance(0);
        const auto t2 = Clock::now();
        paint += BenchRatios::Ms(t0, t1);
        ours += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t1, t2) / 1000);
        state.PauseTiming();
        controller.Stop();
        // Moves on while controller and worker still exist, so that what falls due within 100 of
        // the stop runs now and not in the next iteration's figures.
        clock.Advance(100);
        state.ResumeTiming();
    }
    BenchRatios::Record("starting a run, 1,000 components", "painting the page once", ours, paint,
                        double(state.iterations()));
}
BENCHMARK(BM_ControllerStart1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FollowLink1000(benchmark::State& state)
{
    Rtl::TManualClockScope clock;
    TTwoBigPages pages;
    TPreviewData options;
    // Single measurements scatter with the load of the machine: both sides
    // are compared by their medians.
    std::vector<double> ours;
    std::vector<double> load;
    for (auto _ : state) {
        state.PauseTiming();
        TVellPageWorker worker(TTwoBigPages::Params());
        // The second page is opened first, so that the timed load replaces an open page of equal
        // size, as following the link does.
        worker.Session().LoadPage(pages.Second, false, false);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        worker.Session().LoadPage(pages.First, false, false);
        const auto t1 = Clock::now();
        state.PauseTiming();
        TVellPreviewController controller(options);
        controller.SetPageWorker(&worker);
        controller.SetDocument(&pages.Doc);
        // Unlike in the benchmark above, the start is finished before t2 and stays out of the
        // figure.
        controller.Start(0);
        clock.Advance(0);
        state.ResumeTiming();
        const auto t2 = Clock::now();
        // The link leads to the second page while the timed load opened the first; the two hold
        // the same components, so the figures compare.
        controller.SkipPage(pages.Second);
        clock.Advance(0);
        const auto t3 = Clock::now();
        load.push_back(BenchRatios::Ms(t0, t1));
        ours.push_back(BenchRatios::Ms(t2, t3));
        state.SetIterationTime(BenchRatios::Ms(t2, t3) / 1000);
        state.PauseTiming();
        controller.Stop();
        clock.Advance(100);
        state.ResumeTiming();
    }
    BenchRatios::RecordMedians("following a link, 1,000 components", "loading the target in the editor", ours, load);
}
// A fixed count, giving each side 15 samples for its median.
BENCHMARK(BM_FollowLink1000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the next call, inside which the benchmarks run.
    RegisterInteractions();
    return RunCanvasBenchmarks(argc, argv);
}
