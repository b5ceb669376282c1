// The update check against the local service with a filled release table:
// a signed request, its signed reply checked and parsed (figure), beside the
// same request layer fetching the service's smallest reply, unsigned
// (floor). Both on the wall clock: they wait for the service.
#include "base/update/UUpdateChecker.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequest.h"
#include "base/web/UURLHelper.h"

#include "SqliteDatabase.h"

#include "BenchService.h"
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

// Starts the local service, fills its release table and times update checks against it. Service()
// builds the one instance on first use and leaves the service's address in the global settings,
// which the checker depends on. The two timing functions start a request and wait in an event loop
// of their own until its callback has run, so each returns one complete round trip in
// milliseconds.
struct TService {
    // Declared before Process and so destroyed after it: the folder outlives the process object
    // that works in it.
    QTemporaryDir Data;
    QProcess Process;
    QString Address;

    TService()
    {
        // The service starts before the database is opened here, because the inserts below expect
        // the releases table to exist.
        Address = BenchService::Start(Process, Data.path());
        // Twenty releases above the running one, as after a long pause.
        PlvService::TSqliteDatabase db(Data.path() + QStringLiteral("/service.sqlite"));
        // The service only reads the table; whoever runs it fills it with SQL.
        const QString added = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // With i from 0 to 19 the releases run from 3.3.0 to 3.22.0, all above the 3.2.8 that
        // TimeCheck reports as running.
        for (int i = 0; i < 20; ++i)
            PlvService::TSqliteStatement(db, "INSERT INTO releases (major, minor, build, notes, importance, automatic, "
                                             "package_file, md5, size, add_time) VALUES (3, ?1, 0, ?2, 1, 0, ?3, ?4, 1, ?5)")
                .Bind(1, int64_t(3 + i))
                .Bind(2, QStringLiteral("Faster exports, sharper pictures and many small fixes."))
                .Bind(3, QStringLiteral("plotvane-3.%1.0.run").arg(3 + i))
                .Bind(4, QStringLiteral("0cc175b9c0f1b6a831c399e269772661"))
                .Bind(5, added)
                .Execute();
        // The base address comes first, as BuildURLs derives the request addresses from it.
        SetServiceBaseURL(Address);
        TURLHelper::BuildURLs();
    }
    ~TService()
    {
        Process.terminate();
        // Waits at most five seconds for the process to end; the QProcess destructor kills one
        // that is still running.
        Process.waitForFinished(5000);
    }
};

TService& Service()
{
    static TService service;
    return service;
}

double TimeCheck(TUpdateChecker& checker)
{
    std::optional<TUpdateChecker::TCheckResult> result;
    QEventLoop loop;
    const auto start = Clock::now();
    checker.Check(QStringLiteral("3.2.8"), [&](const TUpdateChecker::TCheckResult& r) {
        result = r;
        loop.quit();
    });
    // If the callback ran inside Check, its quit came before the loop had started, and exec would
    // then wait for ever.
    if (!result)
        loop.exec();
    const double ms = Ms(start, Clock::now());
    if (result->Outcome != TUpdateChecker::TOutcome::Newer)
        std::fprintf(stderr, "check failed: %s\n", qPrintable(result->Detail));
    return ms;
}

double TimePlainRequest()
{
    QEventLoop loop;
    auto* request = new THttpRequest(Service().Address + QStringLiteral("/v5/test/proxy"));
    bool done = false;
    request->SetOnLoadSuccess([&](const QString&) { done = true, loop.quit(); });
    // Failure ends the wait as success does, so a refused request cannot hang the run.
    request->SetOnLoadFailed([&](THttpError) { done = true, loop.quit(); });
    const auto start = Clock::now();
    request->Start();
    if (!done)
        loop.exec();
    return Ms(start, Clock::now());
}

void BM_UpdateCheck(benchmark::State& state)
{
    // TimeCheck does not call Service() itself; without this line the first check would run before
    // the address is set.
    Service();
    TUpdateChecker checker;
    std::vector<double> figures, floors;
    for (auto _ : state) {
        const double figure = TimeCheck(checker);
        floors.push_back(TimePlainRequest());
        figures.push_back(figure);
        state.SetIterationTime(figure / 1000);
    }
    BenchRatios::RecordMedians("update check, 20 newer releases (budget 200 ms)", "unsigned /test/proxy", figures,
                               floors);
}
BENCHMARK(BM_UpdateCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    // Both variables are set before the application object exists, so data and settings looked up
    // through them land in the temporary folder, not in the user's own.
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Printed after the run, since the medians are recorded only when the benchmark's loop has
    // ended.
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
