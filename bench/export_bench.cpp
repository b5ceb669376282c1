// Exporting a 100-page project as pictures (phone pages, 20 components each,
// into an empty picture cache and an empty folder), beside its floor timed in
// the same run: painting the same pages on the same page worker and writing
// each picture as a PNG file with Qt alone. "export_over_paint" is the
// export's overhead (aim: at most 1.2).
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "PCommon/Pages/UVellPageDocument.h"
#include "editor/UExportBitmapUtil.h"
#include "editor/UVellCacheAdapter.h"
#include "editor/UVellPageSnapshotCache.h"
#include "editor/UVellPageWorker.h"
#include "export/UExportUtils.h"

#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int PageCount = 100;
constexpr int ComponentsPerPage = 20;
const QSize PageSize(360, 640);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

QByteArray PageXml(int pageIndex)
{
    QByteArray xml = "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"360\" measureH=\"640\"><controls>";
    for (int i = 0; i < ComponentsPerPage; ++i) {
        const int x = 10 + (i % 4) * 85;
        const int y = 10 + (i / 4) * 120 + pageIndex % 7;
        xml += "<control controlID=\"C" + QByteArray::number(i) + "\" controlTypeID=\"Border\" x=\"" +
               QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) + "\" w=\"75\" h=\"100\" zOrder=\"" +
               QByteArray::number(i) + "\"><borderColor>" + QByteArray::number(0xFF0000FFu + quint32(i) * 0x1000) +
               "</borderColor><thickness>" + QByteArray::number(1 + i % 3) + "</thickness></control>";
    }
    return xml + "</controls></vellup>";
}

TVellProjectParams Params()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = PageSize;
    return params;
}

void BM_ExportPicturesOf100Pages(benchmark::State& state)
{
    TVellDocument doc;
    QList<TVellPage*> pages;
    for (int i = 0; i < PageCount; ++i) {
        TVellPage* page = doc.AddPage(doc.MainModule(), QStringLiteral("Page %1").arg(i));
        QBuffer buffer;
        buffer.setData(PageXml(i));
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
        page->PageDocument()->SetDefaultPageSize(PageSize);
        page->PageDocument()->SetPageSize(PageSize);
        pages << page;
    }
    TVellPageWorker worker(Params());
    const TVellNodeList list(pages.begin(), pages.end());
    double exported = 0;
    double floor = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        {
            TVellCacheManager cache(folder.path() + QStringLiteral("/cache"), false);
            TVellCacheAdapter adapter(cache, worker, [&doc](const QString& id) { return doc.FindPageByID(id); });
            cache.SetCacheAdapter(&adapter);
            TExportPicture exporter(&worker, &list);
            exporter.SetCacheManager(&cache);
            exporter.Setting.FilePath = folder.path() + QStringLiteral("/out");
            const auto t0 = Clock::now();
            exporter.Start();
            const double seconds = Seconds(t0, Clock::now());
            exported += seconds;
            state.SetIterationTime(seconds);
            cache.SetCacheAdapter(nullptr);
        }
        const auto t0 = Clock::now();
        TExportOptions options;
        options.IsIncludeDeviceShell = false;
        options.IsExportValidRect = false;
        for (TVellPage* page : pages) {
            worker.LoadPage(page, false, false);
            const QImage image = TExportBitmapUtil::SnapBitmapWithImg(worker, options);
            image.save(folder.path() + QStringLiteral("/floor_") + page->ID() + QStringLiteral(".png"), "PNG");
        }
        floor += Seconds(t0, Clock::now());
    }
    const double n = double(state.iterations());
    state.counters["export_ms"] = exported / n * 1e3;
    state.counters["paint_and_png_ms"] = floor / n * 1e3;
    state.counters["export_over_paint"] = exported / floor;
}
BENCHMARK(BM_ExportPicturesOf100Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
