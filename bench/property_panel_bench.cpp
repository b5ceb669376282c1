// The property area on a selection change: filling the generated editors
// for 1 and for 100 selected components, beside making the same editors
// empty. At the end the run prints each fill's time as a multiple of the
// empty build (the aim is at most two). The installed font families are
// listed, and the editors built once, before anything is timed: the
// system's font scan and a process's first widgets are no part of either
// figure (the font editor fills its list only when first opened). Posted
// events are delivered between rounds, as the program's event loop does.
#include "../tests/PCommon/Pages/TMemoryDocument.h"
#include "../tests/components/GroupTestWorker.h"

#include "PCommon/Language/UVellLanguage.h"
#include "PCommon/Pages/UProjectDesktopManagerFactory.h"
#include "components/UVellComponent.h"
#include "PCommon/Pages/UVellPage.h"
#include "components/UVellRootGroup.h"
#include "editor/UVellPageWorker.h"
#include "panels/props/UVellPropPanelBase.h"
#include "panels/props/UVellPropPanelContainer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// A page of an in-memory project on the editor's own page worker.
struct TBenchPage {
    TBenchPage() : Worker(Params()) { Page = Doc.AddPage(Doc.MainModule(), "P"); }
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }
    QList<TVellComponent*> LoadButtons(int count)
    {
        QString body;
        for (int i = 0; i < count; ++i)
            body += GroupTest::Ctl("Button", QStringLiteral("B%1").arg(i), (i % 10) * 60, (i / 10) * 30, 50, 20, i);
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" + GroupTest::Controls(body) + "</vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        Page->PageDocument()->LoadFromStream(buffer);
        Worker.LoadPage(Page, false, false);
        QList<TVellComponent*> coms;
        for (int i = 0; i < count; ++i)
            coms << Worker.RootGroup()->GetComByID(QStringLiteral("B%1").arg(i), true);
        return coms;
    }
    TMemoryDocument Doc;
    TVellPageWorker Worker;
    TVellPage* Page = nullptr;
};

// The five panels of the property area with their rows and editors, as the
// area makes them once.
void BuildEditorsEmpty(QWidget& host)
{
    for (auto make : {&TVellPropPanelBase::CreatePositionPanel, &TVellPropPanelBase::CreateSizePanel,
                      &TVellPropPanelBase::CreateTextPanel, &TVellPropPanelBase::CreateTextPanel2,
                      &TVellPropPanelBase::CreateCommonPanel})
        make(&host)->Initia();
    benchmark::DoNotOptimize(host.children().size());
}

// No event loop runs here: the events widgets post would pile up and make
// every later widget's destruction walk them. They are handed out between
// the timed parts, as a running program's loop would.
void DeliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the making is timed; the host is made and torn down outside.
void BM_BuildEditorsEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        DeliverPostedEvents();
        state.ResumeTiming();
        BuildEditorsEmpty(*host);
        state.PauseTiming();
        host.reset();
        DeliverPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildEditorsEmpty)->Unit(benchmark::kMillisecond);

void BM_SelectionToFilledPanel(benchmark::State& state)
{
    TBenchPage bench;
    const QList<TVellComponent*> coms = bench.LoadButtons(int(state.range(0)));
    TVellPropPanelContainer container(nullptr);
    container.SetPageWorker(&bench.Worker);
    bool toggle = false;
    for (auto _ : state) {
        // Alternate between the page and the selection so every round is a real change.
        state.PauseTiming();
        container.LoadPageProperties(bench.Page);
        DeliverPostedEvents();
        state.ResumeTiming();
        container.LoadComProperties(bench.Page, coms);
        toggle = !toggle;
    }
    benchmark::DoNotOptimize(toggle);
}
BENCHMARK(BM_SelectionToFilledPanel)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the closing ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                Times[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("HOME", sandbox.path().toUtf8());
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LanguageManager().LoadDefaultLanguage();
    benchmark::DoNotOptimize(GetTextFontList().size());
    // What the first editors of a process pay once (style and platform
    // plugins, the pictures of the colour editors) is no part of the floor.
    {
        QWidget warmUp;
        BuildEditorsEmpty(warmUp);
    }
    DeliverPostedEvents();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto empty = reporter.Times.find("BM_BuildEditorsEmpty");
    if (empty != reporter.Times.end() && empty->second > 0)
        for (const char* name : {"BM_SelectionToFilledPanel/1", "BM_SelectionToFilledPanel/100"}) {
            const auto filled = reporter.Times.find(name);
            if (filled != reporter.Times.end())
                std::printf("%s / empty build = %.4f\n", name, filled->second / empty->second);
        }
    benchmark::Shutdown();
    return 0;
}
