// Page pictures of a 100-page project (phone pages with their device, 20
// components each): all painted cold into an empty picture cache, then all
// answered from the cache by a fresh manager reading its index, printed
// beside the floor of the warm run, decoding the same stored PNG files with
// Qt alone; "warm_over_decode" is the warm run over that floor.
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellCacheAdapter.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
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

// The components stand in four columns and five rows. The last one, i = 19, has x = 265 and y =
// 490 plus the page's shift of 0 to 6, so with its size of 75 by 100 it ends at 340 by 596 at the
// most, inside the 360 by 640 page. The shift repeats every seven pages, so pages 0 and 7 have the
// same content.
QByteArray PageXml(int pageIndex)
{
    QByteArray xml = "<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"360\" measureH=\"640\"><controls>";
    for (int i = 0; i < ComponentsPerPage; ++i) {
        const int x = 10 + (i % 4) * 85;
        const int y = 10 + (i / 4) * 120 + pageIndex % 7;
        xml += "<control controlID=\"C" + QByteArray::number(i) + "\" controlTypeID=\"Border\" x=\"" +
               QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
               "\" w=\"75\" h=\"100\" zOrder=\"" + QByteArray::number(i) + "\"><borderColor>" +
               QByteArray::number(0xFF0000FFu + quint32(i) * 0x1000) + "</borderColor><thickness>" +
               QByteArray::number(1 + i % 3) + "</thickness></control>";
    }
    return xml + "</controls></vellup>";
}

// The worker gets the same platform and page size that TProject sets on each page.
TVellProjectParams Params()
{
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = PageSize;
    return params;
}

// Pages lists just the pages added here, as plain pointers into Doc, so they can be used only
// while the project lives.
struct TProject {
    TProject()
    {
        for (int i = 0; i < PageCount; ++i) {
            TVellPage* page = Doc.AddPage(Doc.MainModule(), QStringLiteral("Page %1").arg(i));
            QBuffer buffer;
            buffer.setData(PageXml(i));
            buffer.open(QIODevice::ReadOnly);
            page->PageDocument()->LoadFromStream(buffer);
            page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
            page->PageDocument()->SetDefaultPageSize(PageSize);
            page->PageDocument()->SetPageSize(PageSize);
            Pages.append(page);
        }
    }
    // Both cache adapters look pages up through this. It is a linear search that returns null for
    // an unknown ID.
    TVellPage* Find(const QString& id) const
    {
        for (TVellPage* page : Pages)
            if (page->ID() == id)
                return page;
        return nullptr;
    }
    TVellDocument Doc;
    QList<TVellPage*> Pages;
};

// Asks the cache for every page's picture; the pictures are decoded.
void AskAll(TVellCacheManager& cache, const TProject& project)
{
    for (TVellPage* page : project.Pages) {
        TVellPageCacheQueryParameter query(*page);
        query.Scale = 1;
        std::unique_ptr<TVellPageCache> entry = cache.FindPageCache(query, true);
        // An entry may be null and then counts as width 0. Passing the width on keeps the compiler
        // from dropping the work.
        benchmark::DoNotOptimize(entry ? entry->Bitmap().width() : 0);
    }
}

// The three times per iteration, the floor (decoding the stored PNG files
// alone) and their ratios, from one run.
void ReportTimes(benchmark::State& state, double cold, double warm, double decode)
{
    // The totals are in seconds over all rounds, so they are divided by the round count and
    // multiplied by 1,000. The ratios need neither, as both of their sides cover the same rounds.
    const double n = double(state.iterations());
    state.counters["cold_ms"] = cold / n * 1e3;
    state.counters["cached_ms"] = warm / n * 1e3;
    state.counters["decode_png_only_ms"] = decode / n * 1e3;
    state.counters["warm_over_decode"] = warm / decode;
    state.counters["cold_over_warm"] = cold / warm;
}

void BM_SnapshotsOf100Pages(benchmark::State& state)
{
    TProject project;
    TVellPageWorker worker(Params());
    double cold = 0;
    double warm = 0;
    double decode = 0;
    for (auto _ : state) {
        // A new folder each round means the cold run starts with no stored pictures.
        QTemporaryDir folder;
        const QString cacheFolder = folder.path() + QStringLiteral("/Image");
        {
            // The block ends the first manager before the second one opens the same folder, so the
            // warm run has only the stored files to draw on.
            TVellCacheManager cache(cacheFolder, false);
            TVellCacheAdapter adapter(cache, worker, [&](const QString& id) { return project.Find(id); });
            cache.SetCacheAdapter(&adapter);
            const auto t0 = Clock::now();
            AskAll(cache, project);
            // Saving belongs to the cold time, and it has to happen before the warm run, which
            // reads what was stored.
            cache.Save();
            cold += Seconds(t0, Clock::now());
            // The adapter is declared after the cache and so is destroyed first. Detaching it
            // keeps the cache from holding a pointer to a dead adapter.
            cache.SetCacheAdapter(nullptr);
        }
        {
            // Here the clock starts before the manager is constructed, so that opening the stored
            // cache counts as warm time.
            const auto t0 = Clock::now();
            TVellCacheManager cache(cacheFolder, false);
            TVellCacheAdapter adapter(cache, worker, [&](const QString& id) { return project.Find(id); });
            cache.SetCacheAdapter(&adapter);
            AskAll(cache, project);
            const double seconds = Seconds(t0, Clock::now());
            warm += seconds;
            // The warm run alone is the benchmark's reported time; the cold and decoding times
            // appear as counters.
            state.SetIterationTime(seconds);
            cache.SetCacheAdapter(nullptr);
        }
        const auto t0 = Clock::now();
        for (TVellPage* page : project.Pages) {
            // The stored files are named by the bare page ID with no extension, so the format is
            // given explicitly.
            QImage image(cacheFolder + QLatin1Char('/') + page->ID(), "PNG");
            benchmark::DoNotOptimize(image.width());
        }
        decode += Seconds(t0, Clock::now());
    }
    ReportTimes(state, cold, warm, decode);
}
// Three rounds are fixed because each one paints all 100 pages cold, besides the warm run that is
// reported.
BENCHMARK(BM_SnapshotsOf100Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
