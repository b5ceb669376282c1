// The template catalogue at a large size: reading an index of 1,000
// templates and showing the example browser's first screen, beside the floor
// of parsing the same file alone; merging a service list of 1,000 with 100
// changed entries, beside the floor of copying the list and indexing its ids.
#include "model/templates/UTemplateManager.h"
#include "ui/templates/FormProjectExamples.h"

#include "BenchRatios.h"
#include "CanvasBenchMain.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QTemporaryDir>

#include <pugixml.hpp>

namespace {

using BenchRatios::WallClock;

constexpr int TemplateCount = 1000;

QList<TAbstractTemplate> ServiceList(int changedSecond)
{
    QList<TAbstractTemplate> list;
    for (int i = 0; i < TemplateCount; ++i) {
        TAbstractTemplate t(i % 2 ? TVellTemplateType::ttSampleTemplate : TVellTemplateType::ttProjectTemplate);
        t.ID = QStringLiteral("t%1").arg(i);
        t.Title = QStringLiteral("Template number %1 of the catalogue").arg(i);
        t.TemplateWidth = 375;
        t.TemplateHeight = 667;
        t.CategoryID = i % 7;
        t.ProjectVersion = QStringLiteral("2.9");
        t.PageVersion = QStringLiteral("5.0");
        t.Description = QStringLiteral("A template for the benchmark, with a description of some length.");
        t.UpdateTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0, i < 100 ? changedSecond : 0), Qt::UTC);
        list.append(t);
    }
    return list;
}

void BM_IndexAndFirstScreen(benchmark::State& state)
{
    QTemporaryDir folder;
    {
        TTemplateFileManager files(folder.path());
        QList<TAbstractTemplate> all = ServiceList(0);
        files.SetTemplateList(TVellTemplateType::ttProjectTemplate, all);
        files.SetTemplateList(TVellTemplateType::ttSampleTemplate, all);
    }
    std::vector<double> ours, floors;
    for (auto _ : state) {
        const auto t0 = WallClock::now();
        TTemplateManager catalogue(folder.path());
        TFrm_ProjectExamples dialog(catalogue);
        benchmark::DoNotOptimize(dialog.Lst_Examples->count());
        const auto t1 = WallClock::now();
        QFile file(TTemplateIndex::FileName(folder.path()));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(doc.first_child());
        const auto t2 = WallClock::now();
        if (catalogue.TemplateList().size() != TemplateCount)
            state.SkipWithError("the index lost entries");
        ours.push_back(BenchRatios::Ms(t0, t1));
        floors.push_back(BenchRatios::Ms(t1, t2));
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("index of 1,000 templates + examples' first screen", "parse the index file", ours, floors);
}
BENCHMARK(BM_IndexAndFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Merge1000With100Changes(benchmark::State& state)
{
    QTemporaryDir folder;
    TTemplateFileManager files(folder.path());
    const QList<TAbstractTemplate> first = ServiceList(0);
    const QList<TAbstractTemplate> second = ServiceList(30);
    files.SetTemplateList(TVellTemplateType::ttProjectTemplate, first);
    std::vector<double> ours, floors;
    bool flip = false;
    for (auto _ : state) {
        const QList<TAbstractTemplate>& list = flip ? first : second;
        flip = !flip;
        const auto t0 = WallClock::now();
        files.SetTemplateList(TVellTemplateType::ttProjectTemplate, list);
        const auto t1 = WallClock::now();
        QList<TAbstractTemplate> copy = list;
        QHash<QString, qsizetype> ids;
        for (qsizetype i = 0; i < copy.size(); ++i)
            ids.insert(copy[i].ID, i);
        benchmark::DoNotOptimize(ids.size());
        const auto t2 = WallClock::now();
        ours.push_back(BenchRatios::Ms(t0, t1));
        floors.push_back(BenchRatios::Ms(t1, t2));
        state.SetIterationTime(BenchRatios::Ms(t0, t1) / 1000);
    }
    BenchRatios::RecordMedians("merge 1,000 templates, 100 changed (index saved)", "copy the list, index its ids", ours, floors);
}
BENCHMARK(BM_Merge1000With100Changes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCanvasBenchmarks(argc, argv);
}
