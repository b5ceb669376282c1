// The team project dialogs with many entries, each figure beside its floor
// from the same run (wall clock: the work waits for a reply and the disk).
// A small server in this process answers the service's two list requests
// with canned replies, so that only the program's own work is measured:
// - the team project list of 200 projects (100 team files on this computer,
//   100 from the service) until every row is shown (budget 500 ms), beside
//   fetching the same reply and listing the team folder;
// - the members dialog of a project with 100 members until every row is
//   shown (budget 200 ms), beside fetching the same reply.
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "model/team/UTeamManager.h"
#include "ui/team/FormEnterpriseContributorsDlg.h"
#include "ui/team/FormTeamProjectList.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <thread>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

// Each source gives 100 entries: the project list waits for local files plus service projects, 2 *
// 100 = 200 rows, while the members dialog waits for 100.
constexpr int Entries = 100;

// The first arg() pads the index to 12 decimal digits, so project 7 gets an ID ending in
// 000000000007. The second fills both %2 marks, title and version. A comma precedes every item but
// the first, which keeps the array valid JSON.
std::string ProjectsReply()
{
    std::string items;
    for (int i = 0; i < Entries; ++i)
        items += (i ? "," : "") + QStringLiteral(R"({"ID":"0E3A1B7C-1111-4C4C-8A8A-%1","Title":"Project %2","Version":%2,)"
                                                 R"("UpdateTime":"2026-12-15T10:00:00Z","IsMine":true})")
                                      .arg(i, 12, 10, QLatin1Char('0'))
                                      .arg(i)
                                      .toStdString();
    return R"({"code":0,"message":"OK","payload":[)" + items + "]}";
}

// IDs and addresses run from 1 to 100, and only the first member is the owner.
std::string MembersReply()
{
    std::string items;
    for (int i = 0; i < Entries; ++i)
        items += (i ? "," : "") + QStringLiteral(R"({"id":%1,"email":"member%1@example.org","name":"Member %1","role":"%2"})")
                                      .arg(i + 1)
                                      .arg(i == 0 ? QStringLiteral("owner") : QStringLiteral("member"))
                                      .toStdString();
    return R"({"code":0,"message":"OK","payload":[)" + items + "]}";
}

struct TServer {
    httplib::Server Server;
    std::thread Thread;
    int Port = 0;
    TServer()
    {
        // Handlers match on the path without its query string, and build the reply anew for each
        // request, so that cost falls on the measured side and on the floor alike.
        Server.Get("/v5/coproject/list", [](const httplib::Request&, httplib::Response& r) { r.set_content(ProjectsReply(), "application/json"); });
        Server.Get("/v5/coprojectsync/contributors",
                   [](const httplib::Request&, httplib::Response& r) { r.set_content(MembersReply(), "application/json"); });
        // Binding before the thread starts makes the port, picked by the system, known to the
        // constructor.
        Port = Server.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Server.listen_after_bind(); });
        // Returning only once the server runs keeps its start-up out of the first request.
        while (!Server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TServer()
    {
        // stop() makes the listening call return; without it join() would wait forever, and a
        // thread destroyed unjoined ends the process.
        Server.stop();
        Thread.join();
    }
    // A new client per call means that each floor also pays for opening a connection.
    std::string Fetch(const char* path) const { return httplib::Client("127.0.0.1", Port).Get(path)->body; }
};

// Started on the first call, which main makes before any benchmark runs, and kept until the
// process exits.
TServer& Service()
{
    static TServer server;
    return server;
}

// The files are written once, on the first call, which comes before the timed loop. Names look
// like "Local 7_G7_.vdt", each with one byte of content.
QTemporaryDir& TeamFolder()
{
    static QTemporaryDir folder;
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (int i = 0; i < Entries; ++i) {
            QFile file(folder.filePath(QStringLiteral("Local %1_G%1_.vdt").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
    }
    return folder;
}

void BM_TeamProjectList(benchmark::State& state)
{
    TTeamManager::Instance().SetTeamFolder(TeamFolder().path());
    std::vector<double> figures, floors;
    for (auto _ : state) {
        auto start = Clock::now();
        // Building the dialog counts towards the figure; its destruction at the end of the round
        // does not.
        TFormTeamProjectList list;
        list.Toast = [](const QString& text) { std::fprintf(stderr, "list: %s\n", qPrintable(text)); };
        list.LoadProjects();
        // Runs the event loop until all rows are there. After 10 seconds it gives up and the round
        // still counts, with the rows counter showing the shortfall.
        const bool shown = QTest::qWaitFor([&] { return list.Projects().size() == 2 * Entries; }, 10000);
        const double figure = Ms(start, Clock::now());
        start = Clock::now();
        const std::string reply = Service().Fetch("/v5/coproject/list");
        const qsizetype files = QDir(TeamFolder().path()).entryList(QDir::Files).size();
        floors.push_back(Ms(start, Clock::now()));
        figures.push_back(figure);
        // The library takes seconds, the figures are milliseconds.
        state.SetIterationTime(figure / 1000);
        state.counters["rows"] = double(list.Projects().size());
        benchmark::DoNotOptimize(reply.size() + files + shown);
    }
    BenchRatios::RecordMedians("team project list of 200 projects shown (budget 500 ms)", "fetch the reply, list the team folder",
                               figures, floors);
}
// Manual time reports only the dialog's figure, leaving the floor out; ten fixed iterations give
// each median ten samples.
BENCHMARK(BM_TeamProjectList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MembersDialog(benchmark::State& state)
{
    TProjectInfo project;
    project.ID = QStringLiteral("0E3A1B7C-1111-4C4C-8A8A-000000000001");
    project.Title = QStringLiteral("Big team");
    project.IsMine = true;
    std::vector<double> figures, floors;
    for (auto _ : state) {
        auto start = Clock::now();
        TFrm_EnterpriseContributorsDlg dialog;
        dialog.SetProjectInfo(project);
        dialog.LoadMembers();
        // Counts the rows in the list widget itself, so the time includes filling it.
        const bool shown = QTest::qWaitFor([&] { return dialog.MemberList()->count() == Entries; }, 10000);
        const double figure = Ms(start, Clock::now());
        start = Clock::now();
        const std::string reply = Service().Fetch("/v5/coprojectsync/contributors?id=x");
        floors.push_back(Ms(start, Clock::now()));
        figures.push_back(figure);
        state.SetIterationTime(figure / 1000);
        benchmark::DoNotOptimize(reply.size() + shown);
    }
    BenchRatios::RecordMedians("members dialog of 100 members shown (budget 200 ms)", "fetch the reply", figures, floors);
}
BENCHMARK(BM_MembersDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The data and home paths must be redirected before the application and its managers first
    // look them up, so that the run stays out of the user's own folders.
    QTemporaryDir sandbox;
    qputenv("XDG_DATA_HOME", sandbox.path().toUtf8());
    qputenv("HOME", sandbox.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Service() starts the server here, since the address needs its port.
    SetServiceBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(Service().Port));
    TURLHelper::BuildURLs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchRatios::Print();
    benchmark::Shutdown();
    // Detaches the manager from the temporary folder, which is deleted when statics are destroyed
    // at exit.
    TTeamManager::Instance().SetTeamFolder(QString());
    return 0;
}
