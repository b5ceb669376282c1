// The HTML package of a 100-page project beside painting and encoding the
// component pictures of the same pages alone, in the same run: the package's
// own work (copying the archive, assembling the start page, zipping) should
// stay small beside the pictures.
#include "model/htmlexport/UHtmlExporter.h"
#include "model/htmlexport/UHtmlPageRenderer.h"
#include "model/document/UZipFileEx.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// Thread time: the export computes far more than it waits for the disk, and
// other programs on a busy machine then do not move the ratio.
using BenchRatios::Clock;

constexpr int PageCount = 100;
constexpr int ComponentsPerPage = 30;
const QSize PageSize(640, 160);

QString PageID(int index)
{
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(index, 12, 10, QLatin1Char('0'));
}

std::vector<QByteArray> Pages()
{
    std::vector<QByteArray> pages;
    RealisticPage::TLayout layout;
    layout.Count = ComponentsPerPage;
    for (int i = 0; i < PageCount; ++i)
        pages.push_back(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), PageSize,
                                               QStringLiteral("P%1C").arg(i)));
    return pages;
}

QString WriteProject(const QString& folder, const std::vector<QByteArray>& pages)
{
    QByteArray index = "<project version=\"2.9\" name=\"Bench\"><params><projectParam platform=\"MtWeb\" "
                       "pageSize=\"(640,160)\"/></params><pages>";
    for (int i = 0; i < PageCount; ++i)
        index += "<page name=\"Page " + QByteArray::number(i) + "\" ID=\"" + PageID(i).toUtf8() + "\"/>";
    index += "</pages></project>";
    const QString path = folder + QStringLiteral("/Bench.vd");
    TZipFileEx zip;
    zip.Open(path, TZipMode::zmWrite);
    zip.Add(index, QStringLiteral("Main.vdk"));
    for (int i = 0; i < PageCount; ++i)
        zip.Add(pages[size_t(i)], QStringLiteral("VBX/%1.vbx").arg(PageID(i)));
    zip.Close();
    return path;
}

void BM_HtmlExport(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::vector<QByteArray> pages = Pages();
    const QString project = WriteProject(folder.path(), pages);
    const THtmlPageRenderer renderer(PageSize, TVellPlatform::MtWeb);
    const THtmlExportOptions options{QStringLiteral("{}"), QString(), true};
    // Fonts, component models and the pages' texts load on first use: not
    // part of either side.
    for (int i = 0; i < PageCount; ++i)
        benchmark::DoNotOptimize(renderer.Render(pages[size_t(i)], PageID(i)).Files.data());
    double ours = 0;
    double plain = 0;
    // Whichever side runs second finds the caches and the heap warmed by
    // the first (the same pages were just painted): the sides take turns
    // going first, so that neither gains from its place.
    bool exportFirst = true;
    for (auto _ : state) {
        const auto exportPackage = [&] {
            const auto t0 = Clock::now();
            THtmlExporter exporter;
            QString error;
            if (!exporter.Export(project, QStringLiteral("Bench"), folder.path() + QStringLiteral("/out"), options,
                                 {}, &error))
                state.SkipWithError(error.toStdString().c_str());
            return BenchRatios::Ms(t0, Clock::now());
        };
        const auto paintPictures = [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < PageCount; ++i) {
                const THtmlPagePictures pictures = renderer.Render(pages[size_t(i)], PageID(i));
                benchmark::DoNotOptimize(pictures.Files.data());
            }
            return BenchRatios::Ms(t0, Clock::now());
        };
        double exported = 0;
        if (exportFirst) {
            exported = exportPackage();
            plain += paintPictures();
        } else {
            plain += paintPictures();
            exported = exportPackage();
        }
        exportFirst = !exportFirst;
        ours += exported;
        state.SetIterationTime(exported / 1000);
    }
    BenchRatios::Record("HTML package, 100 pages of 30 components", "painting their pictures alone", ours, plain,
                        double(state.iterations()));
}
BENCHMARK(BM_HtmlExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
