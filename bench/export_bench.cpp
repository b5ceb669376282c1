// Exporting a 100-page project as pictures (phone pages, 20 components each,
// into an empty picture cache and an empty folder), beside its floor timed in
// the same run: painting the same pages on the same page worker and writing
// each picture as a PNG file with Qt alone. The export's overhead (aim: at
// most 1.2) is measured twice: in the time the thread ran, which other
// programs on a busy machine do not move, and on the wall clock, which adds
// what both wait for the disk (the export forces each picture to it).
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellCacheAdapter.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/export/UExportUtils.h"

#include "BenchRatios.h"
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

using BenchRatios::Ms;

// Milliseconds of the thread and of the wall clock.
struct TTimes {
    double Cpu = 0;
    double Wall = 0;
    TTimes& operator+=(const TTimes& other)
    {
        Cpu += other.Cpu;
        Wall += other.Wall;
        return *this;
    }
};

template <class TWork>
TTimes Time(TWork work)
{
    const auto cpu = BenchRatios::Clock::now();
    const auto wall = BenchRatios::WallClock::now();
    work();
    return {Ms(cpu, BenchRatios::Clock::now()), Ms(wall, BenchRatios::WallClock::now())};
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

// The export into an empty picture cache and the folder.
TTimes Export(TVellDocument& doc, TVellPageWorker& worker, const TVellNodeList& list, const QString& folder)
{
    TVellCacheManager cache(folder + QStringLiteral("/cache"), false);
    TVellCacheAdapter adapter(cache, worker, [&doc](const QString& id) { return doc.FindPageByID(id); });
    cache.SetCacheAdapter(&adapter);
    TExportPicture exporter(&worker, &list);
    exporter.SetCacheManager(&cache);
    exporter.Setting.FilePath = folder + QStringLiteral("/out");
    const TTimes times = Time([&] { exporter.Start(); });
    cache.SetCacheAdapter(nullptr);
    return times;
}

// The floor: each page painted on the same worker and written as a PNG
// file by Qt alone.
TTimes Floor(TVellPageWorker& worker, const QList<TVellPage*>& pages, const QString& prefix)
{
    return Time([&] {
        TExportOptions options;
        options.IsIncludeDeviceShell = false;
        options.IsExportValidRect = false;
        for (TVellPage* page : pages) {
            worker.Session().LoadPage(page, false, false);
            const QImage image = TExportBitmapUtil::SnapBitmapWithImg(worker, options);
            image.save(prefix + page->ID() + QStringLiteral(".png"), "PNG");
        }
    });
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
    // The first pass over the pages loads what painting needs once (fonts,
    // component models): untimed, so that the side timed first does not
    // pay it alone.
    {
        QTemporaryDir folder;
        Export(doc, worker, list, folder.path());
        Floor(worker, pages, folder.path() + QStringLiteral("/floor_"));
    }
    TTimes exported, floor;
    for (auto _ : state) {
        QTemporaryDir folder;
        const TTimes times = Export(doc, worker, list, folder.path());
        exported += times;
        state.SetIterationTime(times.Wall / 1000);
        floor += Floor(worker, pages, folder.path() + QStringLiteral("/floor_"));
    }
    const double n = double(state.iterations());
    state.counters["export_over_paint"] = exported.Cpu / floor.Cpu;
    BenchRatios::Record("export 100 pages as pictures", "paint and write PNGs", exported.Cpu, floor.Cpu, n);
    BenchRatios::Record("export 100 pages as pictures (wall clock)", "the same, wall clock", exported.Wall,
                        floor.Wall, n);
}
BENCHMARK(BM_ExportPicturesOf100Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
