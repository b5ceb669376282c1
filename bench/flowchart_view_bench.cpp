// The flow chart's first paint of a 500-page project, all of it in view:
// from a warm picture cache beside plain QPainter drawing the same 500
// cached pictures scaled to the same places in a target of the same size, in
// the same run; and from a cold cache (reported alone).
#include "model/flowchart/UFlowChartImageCache.h"
#include "ui/flowchart/UFlowChartPictureSource.h"
#include "ui/flowchart/UFlowChartRouteRunner.h"
#include "ui/flowchart/UPageFlowContent.h"
#include "ui/flowchart/UPageFlowItem.h"
#include "ui/flowchart/UPageFlowScrollView.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QBuffer>
#include <QList>
#include <QRect>
#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using BenchRatios::WallClock;

constexpr int PageCount = 500;
const QSize PageSize(375, 667);
constexpr float Scale = 0.2f;

struct TProject {
    TProject()
    {
        TVellProjectParams params = Doc.ProjectParam().Params;
        params.FDefaultPageSize = PageSize;
        params.VellPlatform = TVellPlatform::MtMobile;
        Doc.ProjectParam().Params = params;
        RealisticPage::TLayout layout;
        layout.Count = 24;
        layout.Columns = 4;
        const QByteArray xml = RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize);
        for (int i = 0; i < PageCount; ++i) {
            TVellPage* page = Doc.AddPage(Doc.MainModule(), QStringLiteral("Page %1").arg(i + 1));
            QBuffer buffer;
            buffer.setData(xml);
            buffer.open(QIODevice::ReadOnly);
            page->PageDocument()->LoadFromStream(buffer);
            page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
            page->PageDocument()->SetPageSize(PageSize);
            Pages.append(page);
        }
    }
    TVellDocument Doc;
    QList<TVellPage*> Pages;
};

TProject& Project()
{
    static TProject project;
    return project;
}

// Fills the cache folder with one picture per page, as a first showing would.
void WarmCache(const QString& folder)
{
    TFlowChartImageCache cache(folder);
    cache.Load();
    QImage picture(PageSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0xFFF0F0F0);
    QPainter p(&picture);
    p.fillRect(QRect(20, 40, 300, 120), QColor(0x30, 0x60, 0xA0));
    p.end();
    for (TVellPage* page : Project().Pages)
        cache.Put(TFlowChartImageCache::QueryOf(*page), picture, {});
    cache.Save();
}

// A view hidden from the screen still needs showing: its viewport takes its
// size only then, and the chart loads the pictures of what the viewport holds.
void ShowOffScreen(QWidget& view)
{
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
}

// The chart's grid at the benchmark's width: how tall the whole chart is and
// where each page's picture lands. Taken once, outside the timings, so that
// both sides below draw all 500 pictures into a target of the same size.
struct TGrid {
    QSize Size;
    QList<QRect> PictureRects;
};

const TGrid& Grid()
{
    static const TGrid grid = [] {
        QTemporaryDir dir;
        TPageFlowScrollView view(nullptr, std::make_unique<TFlowChartPictureSource>(dir.path()),
                                 std::make_unique<TPoolRouteRunner>());
        view.resize(1400, 900);
        ShowOffScreen(view);
        TPageFlowChartContent& content = view.Content();
        content.Params().SetIsShowDeviceShell(false);
        content.Params().SetPageScale(Scale);
        content.LoadPages(&Project().Doc, Project().Pages);
        TGrid result;
        result.Size = QSize(1400, content.ContentSize().height());
        for (int i = 0; i < content.ItemCount(); ++i)
            result.PictureRects << content.Item(i).GetContentBoundRect();
        bool done = false;
        content.TerminateLoadPages([&]() { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return result;
    }();
    return grid;
}

// Loads the chart in a view tall enough to show all of it, waits for its
// lines and pictures, and paints it whole.
double FirstPaint(const QString& folder)
{
    const QSize size = Grid().Size;
    const auto t0 = WallClock::now();
    TPageFlowScrollView view(nullptr, std::make_unique<TFlowChartPictureSource>(folder),
                             std::make_unique<TPoolRouteRunner>());
    view.resize(size);
    ShowOffScreen(view);
    TPageFlowChartContent& content = view.Content();
    content.Params().SetIsShowDeviceShell(false);
    content.Params().SetPageScale(Scale);
    content.LoadPages(&Project().Doc, Project().Pages);
    bool done = false;
    content.WaitLoadingDone([&]() { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QImage shot(view.ClientSize(), QImage::Format_ARGB32_Premultiplied);
    content.PaintTo(shot, 1, -QPointF(view.ViewportPosition()));
    benchmark::DoNotOptimize(shot.constBits());
    const double ms = BenchRatios::Ms(t0, WallClock::now());
    int shown = 0;
    for (int i = 0; i < content.ItemCount(); ++i)
        shown += content.Item(i).HasPicture() ? 1 : 0;
    if (shown != PageCount)
        std::fprintf(stderr, "flow chart bench: %d of %d pictures shown\n", shown, PageCount);
    return ms;
}

// The floor: the same 500 cached pictures read and drawn scaled with
// QPainter, at the places the chart gives them, into a target of the
// chart's size.
double PlainPaint(const QString& folder)
{
    const TGrid& grid = Grid();
    const auto t0 = WallClock::now();
    TFlowChartImageCache cache(folder);
    cache.Load();
    QImage target(grid.Size, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int i = 0;
    for (TVellPage* page : Project().Pages) {
        const QImage picture = cache.QueryBitmap(TFlowChartImageCache::QueryOf(*page));
        p.drawImage(grid.PictureRects.value(i), picture);
        ++i;
    }
    p.end();
    benchmark::DoNotOptimize(target.constBits());
    return BenchRatios::Ms(t0, WallClock::now());
}

void BM_FirstPaintWarmCache(benchmark::State& state)
{
    QTemporaryDir dir;
    WarmCache(dir.path());
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const double figure = FirstPaint(dir.path());
        ours += figure;
        plain += PlainPaint(dir.path());
        state.SetIterationTime(figure / 1000);
    }
    BenchRatios::Record("flow chart first paint, 500 pages, warm cache", "QPainter drawing the 500 cached pictures scaled",
                        ours, plain, double(state.iterations()));
}
BENCHMARK(BM_FirstPaintWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPaintColdCache(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        state.SetIterationTime(FirstPaint(dir.path()) / 1000);
    }
}
BENCHMARK(BM_FirstPaintColdCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
