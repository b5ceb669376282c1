// "My cloud projects" from the local service: the list of 200 published and
// unpublished cloud projects (the figure, aimed at 300 ms) beside a request
// the service answers without any work (the floor), over one connection, as
// medians of 15 rounds (wall clock).
#include "AccountStore.h"
#include "SqliteDatabase.h"
#include "SyncStore.h"

#include "BenchService.h"
#include "BenchRatios.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>

#include <cstdio>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

constexpr int Projects = 200;
constexpr int Rounds = 15;

// An account with 200 cloud projects, each a phone project's index and a page.
QString Fill(const QString& data)
{
    PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(db);
    accounts.Open();
    const auto record = BenchService::Register(accounts);
    PlvService::TSyncStore sync(db);
    sync.Open();
    for (int i = 0; i < Projects; ++i) {
        PlvService::TSyncCommit commit;
        commit.Account = record->ID;
        commit.LocalID = QStringLiteral("LOCAL-%1").arg(i);
        commit.Title = QStringLiteral("Project %1").arg(i);
        commit.Now = 1700000000 + i;
        const std::string index = "<project><params><projectParam platform=\"MtMobile\"/></params></project>" + std::to_string(i);
        commit.NewIndex.insert(QStringLiteral("Main.vdk"), QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper());
        commit.Blobs.emplace(QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper(), index);
        PlvService::TSyncProject stored;
        sync.Commit(commit, stored);
    }
    return accounts.IssueToken(record->ID);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString token = Fill(folder.path());
    QProcess service;
    httplib::Client client("127.0.0.1", BenchService::PortOf(BenchService::Start(service, folder.path())));
    const std::string list = "/v5/sync/list?Token=" + token.toStdString();
    std::vector<double> figures, floors;
    size_t bytes = 0;
    for (int round = 0; round < Rounds; ++round) {
        auto start = Clock::now();
        auto reply = client.Get(list);
        figures.push_back(Ms(start, Clock::now()));
        bytes = reply ? reply->body.size() : 0;
        start = Clock::now();
        client.Get("/v5/foo/bar");
        floors.push_back(Ms(start, Clock::now()));
    }
    const double figure = BenchRatios::Median(figures);
    const double floor = BenchRatios::Median(floors);
    std::printf("cloud project list, %d projects (%zu bytes): %.2f ms (aim 300 ms); floor, an empty request: %.2f ms; ratio %.1f\n",
                Projects, bytes, figure, floor, floor > 0 ? figure / floor : 0.0);
    service.terminate();
    service.waitForFinished(10000);
    return bytes > 0 ? 0 : 1;
}
