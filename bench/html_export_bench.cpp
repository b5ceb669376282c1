// The HTML package of a 100-page project beside painting and encoding the
// component pictures of the same pages alone, in the same run: the package's
// own work (copying the archive, assembling the start page, zipping) should
// stay small beside the pictures.
#include "export/html/UHtmlExporter.h"
#include "export/html/UHtmlPageRenderer.h"
#include "PCommon/Pages/UZipFileEx.h"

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
    // Fonts and component models load on first use: not part of either side.
    benchmark::DoNotOptimize(renderer.Render(pages[0], PageID(0)).Files.data());
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        THtmlExporter exporter;
        QString error;
        if (!exporter.Export(project, QStringLiteral("Bench"), folder.path() + QStringLiteral("/out"), options, {},
                             &error))
            state.SkipWithError(error.toStdString().c_str());
        const auto t1 = Clock::now();
        for (int i = 0; i < PageCount; ++i) {
            const THtmlPagePictures pictures = renderer.Render(pages[size_t(i)], PageID(i));
            benchmark::DoNotOptimize(pictures.Files.data());
        }
        const auto t2 = Clock::now();
        ours += BenchRatios::Ms(t0, t1);
        plain += BenchRatios::Ms(t1, t2);
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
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
