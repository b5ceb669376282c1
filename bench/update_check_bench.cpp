// The update check against the local service with a filled release table:
// a signed request, its signed reply checked and parsed (figure), beside the
// same request layer fetching the service's smallest reply, unsigned
// (floor). Both on the wall clock: they wait for the service.
#include "base/update/UUpdateChecker.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequest.h"
#include "base/web/UURLHelper.h"

#include "ReleaseStore.h"

#include "BenchPaths.h"
#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

struct TService {
    QTemporaryDir Data;
    QProcess Process;
    QString Address;

    TService()
    {
        Process.start(QStringLiteral(PLV_SERVICE_BIN),
                      {QStringLiteral("--data"), Data.path(), QStringLiteral("--port"), QStringLiteral("0")});
        Process.waitForStarted(10000);
        const QDeadlineTimer deadline(20000);
        while (!Process.canReadLine() && Process.state() == QProcess::Running && !deadline.hasExpired())
            Process.waitForReadyRead(int(deadline.remainingTime()));
        Address = QString::fromUtf8(Process.readLine()).trimmed();
        // Twenty releases above the running one, as after a long pause.
        PlvService::TSqliteDatabase db(Data.path() + QStringLiteral("/service.sqlite"));
        PlvService::TReleaseStore store(db);
        for (int i = 0; i < 20; ++i) {
            PlvService::TReleaseRecord r;
            r.Major = 3;
            r.Minor = 3 + i;
            r.Notes = QStringLiteral("Faster exports, sharper pictures and many small fixes.");
            r.PackageFile = QStringLiteral("plotvane-3.%1.0.run").arg(3 + i);
            r.MD5 = QStringLiteral("0cc175b9c0f1b6a831c399e269772661");
            r.Size = 1;
            store.Add(r);
        }
        SetServiceBaseURL(Address);
        TURLHelper::BuildURLs();
    }
    ~TService()
    {
        Process.terminate();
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
    request->SetOnLoadFailed([&](THttpError) { done = true, loop.quit(); });
    const auto start = Clock::now();
    request->Start();
    if (!done)
        loop.exec();
    return Ms(start, Clock::now());
}

void BM_UpdateCheck(benchmark::State& state)
{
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
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    return 0;
}
