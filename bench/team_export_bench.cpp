// Exporting a 500-page team project to a personal project file, as "Export
// to a personal file" does it (read, convert and check in memory, write
// through a temporary file), beside copying the same archive file in the
// same run. Budget: within 1.5 times the copy. The export forces its file to
// the disk before the rename, which the plain copy does not: a second line
// sets it beside the copy flushed to the disk as well.
#include "model/document/UPersonalArchive.h"
#include "model/document/UProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/components/core/UVellComModels.h"
#include "base/texts/UVellLanguage.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include "BenchRatios.h"
#include "RealisticPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

constexpr int Pages = 500;

// A team project of realistic pages, in folders of 20, written as the program writes it.
void WriteTeamProject(const QString& path)
{
    TVellDocument doc;
    doc.ProjectParam().Params.FDefaultPageSize = QSize(375, 667);
    doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    doc.EnterpriseParams().SetSyncID(QStringLiteral("0E3A1B7C-1111-4C4C-8A8A-000000000001"));
    doc.EnterpriseParams().SetSyncVersion(3);
    RealisticPage::TLayout layout;
    layout.Count = 20;
    layout.Columns = 4;
    layout.CellW = 90;
    layout.CellH = 60;
    layout.ComW = 80;
    TVellModule* folder = nullptr;
    for (int i = 0; i < Pages; ++i) {
        if (i % 20 == 0)
            folder = doc.AddModule(doc.MainModule(), QStringLiteral("Section %1").arg(i / 20));
        TVellPage* page = doc.AddPage(folder, QStringLiteral("Page %1").arg(i));
        QBuffer in;
        in.setData(RealisticPage::PageXml(layout, RealisticPage::MixedKinds(), QSize(375, 667), QStringLiteral("P%1C").arg(i)));
        in.open(QIODevice::ReadOnly);
        page->AbstractPageDocument()->LoadFromStream(in);
    }
    QByteArray archive;
    QBuffer out(&archive);
    out.open(QIODevice::ReadWrite);
    doc.Write(out, true, true);
    TProjectManager::WriteFileSafely(path, archive);
}

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString TeamFile()
{
    static const QString path = [] {
        const QString file = Folder().filePath(QStringLiteral("Shop_G1_.vdt"));
        WriteTeamProject(file);
        return file;
    }();
    return path;
}

void BM_ExportTeamProjectToPersonalFile(benchmark::State& state)
{
    const QString source = TeamFile();
    const QString personal = Folder().filePath(QStringLiteral("Shop.vd"));
    const QString copy = Folder().filePath(QStringLiteral("copy.vdt"));
    std::vector<double> figures, floors, durableFloors;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool written = TPersonalArchive::WritePersonalFile(source, personal);
        const double figure = Ms(start, Clock::now());
        if (!written)
            state.SkipWithError("the export failed");
        start = Clock::now();
        QFile::remove(copy);
        const bool copied = QFile::copy(source, copy);
        floors.push_back(Ms(start, Clock::now()));
        QFile flushed(copy);
        if (flushed.open(QIODevice::ReadWrite))
            ::fsync(flushed.handle());
        durableFloors.push_back(Ms(start, Clock::now()));
        figures.push_back(figure);
        state.SetIterationTime(figure / 1000);
        state.counters["MB"] = double(QFile(source).size()) / (1024 * 1024);
        benchmark::DoNotOptimize(copied);
    }
    BenchRatios::RecordMedians("export of a 500-page team project to a personal file (budget 1.5 x the copy)", "copy the archive file",
                               figures, floors);
    BenchRatios::RecordMedians("export of a 500-page team project to a personal file", "copy the archive file, then fsync it",
                               figures, durableFloors);
}
BENCHMARK(BM_ExportTeamProjectToPersonalFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
    LanguageManager().LoadDefaultLanguage();
    ComModelManager().Init(TVellComponentSkinType::McWireframe);
    ComModelManager().Load();
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
