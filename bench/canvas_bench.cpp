// What the user waits for while arranging a page of 1,000 components: one
// frame of dragging the selection (the move, its snap search and the
// repaint of what changed), beside repainting the whole view; and the snap
// search that runs on every mouse move, with 50 guide lines.
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UProjectManagerFactory.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"

#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <memory>

namespace {

// 40 columns spaced 50 apart and 25 rows spaced 40 apart fill the 2000 x 1000 page exactly.
constexpr int Columns = 40;
constexpr int Rows = 25;

QByteArray GridPage()
{
    QByteArray xml = R"(<vellup version="5.0" minAllowVersion="5.0" measureW="2000" measureH="1000" )"
                     R"(defaultW="2000" defaultH="1000"><controls>)";
    // The index serves as id and zOrder and gives the cell: i = 205 is column 5, row 5, so x = 255
    // and y = 205. At 40 x 30 each, neighbours stay 10 apart both ways.
    for (int i = 0; i < Columns * Rows; ++i)
        xml += QStringLiteral(R"(<control controlID="C%1" controlTypeID="Button" x="%2" y="%3" w="40" h="30" )"
                              R"(zOrder="%1"/>)")
                   .arg(i)
                   .arg((i % Columns) * 50 + 5)
                   .arg((i / Columns) * 40 + 5)
                   .toUtf8();
    return xml + "</controls></vellup>";
}

// A page of 1,000 components on the canvas, shown in the work area.
struct TCanvas {
    TCanvas() : Worker(Params())
    {
        Page = Doc.AddPage(Doc.MainModule(), QStringLiteral("Grid"));
        QBuffer buffer;
        buffer.setData(GridPage());
        buffer.open(QIODevice::ReadOnly);
        // The page's document is filled from the open buffer before the session puts the page on
        // the canvas.
        Page->PageDocument()->LoadFromStream(buffer);
        Worker.Session().LoadPage(Page, false, false);
        // Guide positions run from 3 to 1816 in steps of 37, out of step with the grid's 50 and
        // 40; the first flag alternates, giving 25 guides each value.
        for (int i = 0; i < 50; ++i)
            Guides.append(TGuideLineValue{i % 2 == 0, false, float(37 * i + 3)});
        Worker.Snapping().SetGuideLineList(&Guides);
    }
    // Static, because the constructor calls it to initialise Worker. The page size matches the one
    // written by GridPage.
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(2000, 1000);
        return params;
    }

    TVellDocument Doc;
    TVellPage* Page = nullptr;
    TVellPageWorker Worker;
    QList<TGuideLineValue> Guides;
};

struct TShownCanvas : TCanvas {
    TShownCanvas()
    {
        Area.resize(1200, 800);
        Area.SetWorker(&Worker);
        Area.show();
        // Handles the events queued by showing the area before any position is taken from the
        // canvas.
        QApplication::processEvents();
        TVellComponent* com = Worker.RootGroup()->Items().at(Columns * 5 + 5);
        Worker.RootGroup()->SelOneItem(com);
        Start = Worker.Content()->LocalToAbsolute(com->BoundsRect().center());
        const Fmx::TShiftState held(Fmx::TShiftStateFlag::Left);
        // A move without a button comes first, then the press at the same point. The button stays
        // down until the destructor, so every move a benchmark sends belongs to one drag.
        Area.Host()->HandleMouseMove({}, Start);
        Area.Host()->HandleMouseDown(Fmx::TMouseButton::Left, held, Start);
        QApplication::processEvents();
    }
    ~TShownCanvas()
    {
        // The release ends the constructor's press while the worker is still attached. The worker
        // is then detached, because Area, a member of the derived struct, is destroyed before the
        // base's Worker.
        Area.Host()->HandleMouseUp(Fmx::TMouseButton::Left, {}, Start);
        Area.SetWorker(nullptr);
    }
    // The pointer steps back and forth across a few components.
    QPointF Step(int i) const { return Start + QPointF((i % 40) * 3 + 1, (i % 40) * 2 + 1); }

    TVellPageWorkScrollArea Area;
    QPointF Start;
};

void BM_DragFrameStep(benchmark::State& state)
{
    TShownCanvas canvas;
    const Fmx::TShiftState held(Fmx::TShiftStateFlag::Left);
    int i = 0;
    for (auto _ : state) {
        // Offsets from the press point grow from (1, 1) to (118, 79) over 40 steps, then jump back
        // to (1, 1), so no two successive moves share a position.
        canvas.Area.Host()->HandleMouseMove(held, canvas.Step(i++));
        // Delivers the paint events the move queued, so the iteration's time includes the repaint.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DragFrameStep)->Unit(benchmark::kMicrosecond);

// The same step, repainting the whole visible view: what a frame would cost
// without repainting only what changed.
void BM_DragFrameStepFullRepaint(benchmark::State& state)
{
    TShownCanvas canvas;
    const Fmx::TShiftState held(Fmx::TShiftStateFlag::Left);
    int i = 0;
    for (auto _ : state) {
        canvas.Area.Host()->HandleMouseMove(held, canvas.Step(i++));
        // Widget repaint() paints at once, so no event processing is needed here. Subtracting the
        // host's position turns the viewport's rectangle into host coordinates: with the host at
        // (-300, -100), the visible part starts at (300, 100).
        canvas.Area.Host()->repaint(canvas.Area.viewport()->rect().translated(
            -canvas.Area.Host()->pos()));
    }
}
BENCHMARK(BM_DragFrameStepFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_MoveSnapSearch(benchmark::State& state)
{
    TCanvas canvas;
    int i = 0;
    for (auto _ : state) {
        // The rectangle, the size of one component, slides from (300, 200) to (499, 299.5) and
        // starts again, so the search meets varied distances to the grid and guides.
        const qreal d = i++ % 200;
        canvas.Worker.Snapping().FindMoveSnapCandidates(QRectF(300 + d, 200 + d / 2, 40, 30));
        benchmark::DoNotOptimize(canvas.Worker.Snapping().SnapAlignList().data());
    }
}
BENCHMARK(BM_MoveSnapSearch)->Unit(benchmark::kMicrosecond);

void BM_SizeSnapSearch(benchmark::State& state)
{
    TCanvas canvas;
    TSnapSizing corner;
    corner.Right = corner.Bottom = true;
    int i = 0;
    for (auto _ : state) {
        const qreal d = i++ % 200;
        // The top left corner stays at (300, 200) while the right and bottom edges move. The last
        // two arguments are those edges: d = 10 gives a 50 x 40 rectangle with edges at 350 and
        // 240.
        canvas.Worker.Snapping().FindSizeSnapCandidates(QRectF(300, 200, 40 + d, 30 + d), corner, 340 + d, 230 + d);
        benchmark::DoNotOptimize(canvas.Worker.Snapping().SnapAlignList().data());
    }
}
BENCHMARK(BM_SizeSnapSearch)->Unit(benchmark::kMicrosecond);

} // namespace

// The shared runner creates the QApplication before any benchmark body runs, which the widgets in
// TShownCanvas need. Nothing here records a ratio, so only the library's own table is printed.
int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
