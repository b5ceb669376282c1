// Loading both icon libraries, as the program does at start, beside reading
// the same package files (each whole, plus its index) with the zip container
// alone: the difference is what parsing the indexes and building the icons
// costs.
#include "model/icons/UIconManager.h"
#include "BenchPaths.h"

#include "model/document/UZipFileEx.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString IconsFolder = QStringLiteral(PLV_ICONS_FOLDER);

void BM_LoadBothIconLibraries(benchmark::State& state)
{
    QTemporaryDir config;
    qint64 icons = 0;
    for (auto _ : state) {
        TIconManager manager(IconsFolder, config.path());
        manager.LoadLibrary(QStringLiteral("English"));
        icons = manager.SvgLibrary()->GetAllAssets().size() + manager.IconLibrary()->GetAllAssets().size();
        benchmark::DoNotOptimize(icons);
    }
    state.counters["icons"] = double(icons);
}
BENCHMARK(BM_LoadBothIconLibraries)->Unit(benchmark::kMillisecond);

void BM_ReadPackagesWithZipAlone(benchmark::State& state)
{
    QStringList files;
    for (const QString sub : {"svg", "wireframe"})
        for (const QFileInfo& f : QDir(IconsFolder + "/" + sub).entryInfoList({"*.vki2"}, QDir::Files))
            files << f.filePath();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& path : files) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QBuffer buffer;
            buffer.setData(file.readAll());
            buffer.open(QIODevice::ReadOnly);
            TZipFileEx zip;
            zip.Open(&buffer, TZipMode::zmRead);
            bytes += zip.Read(QStringLiteral("index.xml")).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadPackagesWithZipAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
