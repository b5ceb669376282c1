// Loading 1,000 cached notices into the notices manager and counting the
// unread ones (figure; budget 50 ms), beside reading the same cache file's
// bytes and counting its notice elements (floor). Both on the wall clock:
// they read the disk.
#include "base/notices/UNoticesManager.h"
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeCache.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

// The folder is made on the first call and, being static, lasts until the process exits, so the
// cache file stays in place for the whole benchmark.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// The file is written on the first call only; later calls find it and return its path. The
// benchmark calls this before its loop, so the writing is not timed.
QString CacheFile()
{
    const QString path = Folder().filePath(QStringLiteral("notices.xml"));
    if (!QFile::exists(path)) {
        TCustomNotices notices;
        for (int i = 0; i < 1000; ++i) {
            auto notice = std::make_shared<TCustomNotice>();
            // Each arg call fills the lowest-numbered marker left, wherever it occurs, so the
            // order of the four calls matters. Notice 4 gets the ID "N4", level 1 and "readed"
            // false. Over the whole loop 334 notices are marked true and 666 false.
            notice->ParseFromJSON(TJsonReply::Parse(
                    QStringLiteral(R"({"ID":"N%1","title":"Notice %1","content":"%2","abstract":"Short text %1",)"
                                   R"("image":"","thumb_image":"","url":"https://example.org/%1","level":%3,)"
                                   R"("readed":%4,"addTime":"2026-12-01T10:00:00Z"})")
                            .arg(i)
                            .arg(QString(400, QLatin1Char('x')))
                            .arg(1 + i % 4)
                            .arg(i % 3 == 0 ? "true" : "false")));
            notices.Add(notice);
        }
        SaveNoticeCache(notices, path);
    }
    return path;
}

void BM_LoadCachedNotices(benchmark::State& state)
{
    const QString path = CacheFile();
    std::vector<double> figures, floors;
    int counted = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // A new manager each round keeps nothing from the round before, and its construction is
        // part of the figure.
        TNoticesManager manager(path);
        manager.Start();
        manager.LoadCache();
        counted = manager.NotReadedCount();
        const double figure = Ms(start, Clock::now());
        start = Clock::now();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The floor searches the raw bytes for the opening tag and parses no XML.
        const int elements = int(file.readAll().count("<notice>"));
        floors.push_back(Ms(start, Clock::now()));
        figures.push_back(figure);
        state.SetIterationTime(figure / 1000);
        benchmark::DoNotOptimize(elements);
    }
    state.counters["unread"] = counted;
    // Medians keep a single slow disk access from shifting the result, which is why each round's
    // times are stored instead of summed.
    BenchRatios::RecordMedians("load 1,000 cached notices and count (budget 50 ms)", "read the file, count elements",
                               figures, floors);
}
BENCHMARK(BM_LoadCachedNotices)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Both variables are set before the application object exists, so that paths derived from them
    // lead into this temporary folder. Declared first, it is removed only after the application is
    // gone.
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
