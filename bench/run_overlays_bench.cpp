// Run mode's remark note under the mouse: a sweep of the mouse over a page
// of 1,000 components, each with a remark, in a running prototype with the
// notes on, beside the same sweep over the same page in the editor, in the
// same run. The window paints what each move changed before the next.
#include "base/options/UOptionSectionsEditor.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/preview/URemarkLayer.h"
#include "ui/preview/UVellPreviewController.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>

namespace {

using BenchRatios::Clock;

constexpr int ComponentCount = 1000;
constexpr int MovesPerSweep = 200;
// 25 columns of 60 plus 20 make a width of 1520; 1000 / 25 = 40 rows of 40 plus 20 make a height
// of 1620.
const QSize PageSize(25 * 60 + 20, (ComponentCount / 25) * 40 + 20);

// The mouse crossing the visible part of the page diagonally and back.
void Sweep(QWidget* host, QPoint origin, QSize view)
{
    for (int i = 0; i < MovesPerSweep; ++i) {
        // The step climbs from 0 to 99, then falls from 100 to 1, so the way back starts in the
        // far corner and ends one step short of the start.
        const int step = i < MovesPerSweep / 2 ? i : MovesPerSweep - i;
        // Multiplying before the integer division keeps the steps even. With a view 1200 wide,
        // step 50 gives 50 * 1180 * 2 / 200 + 10 = 600 and step 100 gives 1190, so both ends stay
        // 10 pixels inside the edge.
        const QPoint at = origin + QPoint(step * (view.width() - 20) * 2 / MovesPerSweep + 10,
                                          step * (view.height() - 20) * 2 / MovesPerSweep + 10);
        QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        // sendEvent returns only after the handlers have run, so what is left for processEvents is
        // the repaint and other work they queued.
        QApplication::sendEvent(host, &move);
        // What the move changed is painted before the next one comes.
        QApplication::processEvents();
    }
}

void BM_RemarkNoteMouseSweep1000(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the document, worker and controller built
    // under it.
    Rtl::TManualClockScope clock;
    RegisterInteractions();
    RealisticPage::TLayout layout;
    layout.Count = ComponentCount;
    layout.Columns = 25;
    TVellDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Big"));
    QBuffer buffer;
    // The data has to be set before open(): QBuffer ignores setData on an open buffer.
    buffer.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize));
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page->PageDocument()->SetPageSize(PageSize);
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    params.FDefaultPageSize = PageSize;
    TVellPageWorker worker(params);
    worker.Session().LoadPage(page, false, false);
    // The component's ID goes into the text, so moving from one component to another changes the
    // words of the note. The save after the loop has to come once the remarks are set.
    for (TVellComponent* com : worker.RootGroup()->Items())
        com->SetRemarkText(QStringLiteral("What %1 is for, in a sentence or two that wrap in the note.").arg(com->ID()));
    worker.Session().SavePageComsData(true);
    TVellPageWorkContainer area;
    area.resize(1200, 800);
    area.SetWorker(&worker);
    area.show();
    QApplication::processEvents();
    QWidget* host = area.ScrollArea()->Host();
    // Without tracking, QApplication drops a mouse move that has no button pressed before it
    // reaches the widget, and the sweep would measure nothing.
    host->setMouseTracking(true);
    const QSize view = area.ScrollArea()->viewport()->size();
    // The view's top-left corner in the host's own coordinates: a host scrolled to (-40, -30)
    // gives an origin of (40, 30), so the sweep stays on the visible part.
    const QPoint origin = -host->pos();

    TPreviewData options;
    options.IsPreviewDisplayRemark = true;
    TVellPreviewController controller(options);
    controller.SetPageworkeContainer(&area);
    double editor = 0;
    double running = 0;
    double notesOff = 0;
    bool shown = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Sweep(host, origin, view);
        const auto t1 = Clock::now();
        // The pauses only keep the set-up out of the CPU time; the reported time is the one handed
        // to SetIterationTime.
        state.PauseTiming();
        options.IsPreviewDisplayRemark = true;
        controller.SetPageWorker(&worker);
        controller.SetDocument(&doc);
        controller.Start(0);
        clock.Advance(10);
        controller.ReadyContinue();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto t2 = Clock::now();
        Sweep(host, origin, view);
        const auto t3 = Clock::now();
        // Read while the notes are still on, and kept across iterations: one iteration that ends
        // with a note text is enough.
        shown = shown || !controller.Overlays().RemarkLayer().Text().isEmpty();
        // The same run with the notes off: what the run costs without them.
        options.IsPreviewDisplayRemark = false;
        const auto t4 = Clock::now();
        Sweep(host, origin, view);
        const auto t5 = Clock::now();
        notesOff += BenchRatios::Ms(t4, t5);
        state.PauseTiming();
        // The next iteration opens with the editor sweep, so the run has to be over, and its
        // queued work done, before the loop comes round.
        controller.Stop();
        clock.Advance(100);
        QApplication::processEvents();
        state.ResumeTiming();
        editor += BenchRatios::Ms(t0, t1);
        running += BenchRatios::Ms(t2, t3);
        // SetIterationTime takes seconds: a sweep of 250 ms is passed as 0.25. Only the sweep with
        // notes on counts here; the other two reach the report through the sums.
        state.SetIterationTime(BenchRatios::Ms(t2, t3) / 1000);
    }
    // A sweep in which no note appeared would look cheap, so it is reported as an error and not as
    // a good figure.
    if (!shown)
        state.SkipWithError("the remark note never showed");
    BenchRatios::Record("mouse sweep in a run with remark notes, 1,000 components",
                        "the same sweep in the editor", running, editor, double(state.iterations()));
    BenchRatios::Record("mouse sweep in a run without remark notes, 1,000 components",
                        "the same sweep in the editor", notesOff, editor, double(state.iterations()));
}
BENCHMARK(BM_RemarkNoteMouseSweep1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
