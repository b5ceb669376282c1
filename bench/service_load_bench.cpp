// The local service under the load of a small team, all at once: 20 clients
// syncing personal cloud projects, 5 members committing and locking pages of
// one team project, 50 library syncs, and one account asking for 100
// preview rebuilds. Every request's wall-clock time is kept; the figures are
// the slowest, the 99th percentile and how many took over 2 s (the aim is
// none), then the database's own integrity check after the service stopped.
// Then two slow-client attacks, 1,500 connections each: ones that send one
// byte or a request line and wait, and ones that send a head and trickle
// its body; how long an honest request waits meanwhile, beside the same
// request with no attack (the floor) and their ratio.
#include "AccountStore.h"
#include "LibraryIndex.h"
#include "SqliteDatabase.h"
#include "SyncArchive.h"
#include "TeamStore.h"

#include "BenchPaths.h"
#include "BenchRatios.h"
#include "common/LoopbackConnections.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>
#include <rapidjson/document.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = BenchRatios::WallClock;
using BenchRatios::Ms;

// With every round completed, the load is 20 * 5 * 2 = 200 cloud requests, 5 * 5 * 5 = 125 team
// requests, 10 * (1 + 5 * 2) = 110 library requests and 102 from the publisher: 537 in all.
constexpr int CloudClients = 20;
constexpr int CloudRounds = 5;
constexpr int TeamMembers = 5;
constexpr int TeamRounds = 5;
constexpr int LibraryClients = 10;
constexpr int LibrarySyncsEach = 5;
// Split evenly over ten connections by integer division, so keep it a multiple of 10: 105 would
// still send 100.
constexpr int Rebuilds = 100;
// Compared with a strict "greater than", both in Add and in the final count, so a request of
// exactly 2000 ms meets the aim.
constexpr double AimMs = 2000;

// One instance is shared by all the client threads. The vectors may be touched only under Lock
// while clients run; the two counters are atomic and need no lock.
struct TTimings {
    std::mutex Lock;
    // Holds unanswered requests too, with the time spent until the client gave up, so a timeout
    // also shows up as a slow request.
    std::vector<double> Ms;
    std::vector<std::pair<double, std::string>> Slow; // over the aim, with their paths
    std::vector<std::string> Unanswered;              // the paths of requests that got no reply
    std::atomic<int> Failed{0};   // no reply at all
    std::atomic<int> Refused{0};  // a reply with a code other than 0 (a stale base, a busy queue)

    void Add(double ms, const std::string& path)
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Ms.push_back(ms);
        // The query is cut off so that requests group by endpoint and the token stays out of the
        // printout: "/v5/lib/sync?Token=abc" is kept as "/v5/lib/sync". A path without a query is
        // kept whole.
        if (ms > AimMs)
            Slow.emplace_back(ms, path.substr(0, path.find('?')));
    }
};

// One request timed; the reply's JSON, or nothing when none came.
class TClient {
public:
    // The read timeout is far above the 2 s aim, so a late reply is measured as slow and not
    // counted as missing.
    TClient(int port, TTimings& timings) : FClient("127.0.0.1", port), FTimings(timings) { FClient.set_read_timeout(120); }

    std::optional<rapidjson::Document> Get(const std::string& path) { return Time(path, [&] { return FClient.Get(path); }); }
    std::optional<rapidjson::Document> Post(const std::string& path, const httplib::MultipartFormDataItems& items)
    {
        return Time(path, [&] { return FClient.Post(path, items); });
    }

private:
    // Both verbs pass through here, so they are timed and counted by the same rules. A refused
    // reply is still returned; callers must check for the members they need before reading them.
    template <typename Call>
    std::optional<rapidjson::Document> Time(const std::string& path, Call call)
    {
        const auto start = Clock::now();
        const httplib::Result result = call();
        // The time is taken before the reply is parsed, so it covers the exchange and not the JSON
        // work, and before the failure check, so an unanswered request is recorded as well.
        FTimings.Add(Ms(start, Clock::now()), path);
        if (!result) {
            ++FTimings.Failed;
            // Add has already released this lock by now; calling it while holding the lock would
            // deadlock, as std::mutex is not recursive.
            const std::lock_guard<std::mutex> hold(FTimings.Lock);
            FTimings.Unanswered.push_back(path.substr(0, path.find('?')) + " (" + httplib::to_string(result.error()) + ")");
            return std::nullopt;
        }
        rapidjson::Document json;
        json.Parse(result->body.c_str(), result->body.size());
        // IsObject has to be tested first, since HasMember may only be asked of an object. A reply
        // that is not JSON, or has no integer code, counts as refused just like a non-zero code.
        if (!json.IsObject() || !json.HasMember("code") || !json["code"].IsInt() || json["code"].GetInt() != 0)
            ++FTimings.Refused;
        return json;
    }

    httplib::Client FClient;
    // A reference, so the TTimings must outlive the client; main keeps its own until after the
    // threads are joined.
    TTimings& FTimings;
};

// The empty file name makes this a plain form field; File below gives one, which makes the part an
// upload. Its "f.zip" is also used for parts that are not archives, such as the merge's diff.
httplib::MultipartFormData Field(const std::string& name, const std::string& value) { return {name, value, "", ""}; }
httplib::MultipartFormData File(const std::string& name, const std::string& content) { return {name, content, "f.zip", "application/octet-stream"}; }

std::string Md5(const std::string& bytes)
{
    // The digest is sent as 32 upper-case hex digits; the index and the diff both use this one
    // function, so the two spellings of a file's digest match.
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toUpper().toStdString();
}

std::string Guid(int n)
{
    // The number is padded to 12 decimal digits: Guid(3) ends in 000000000003.
    return QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')).toStdString();
}

// A team index of ten top-level pages, page `changed` with stamp `code`.
std::string TeamIndex(int syncVersion, int changed, const std::string& code)
{
    // Page p carries Guid(p + 1), so changed = 2 with code "m2r1" stamps the page whose GUID ends
    // in 3 and leaves the other nine at "a". A changed of -1 matches no page and leaves all ten at
    // "a".
    std::string pages;
    for (int p = 0; p < 10; ++p)
        pages += "<page ID=\"" + Guid(p + 1) + "\" name=\"P" + std::to_string(p) + "\" code=\"" + (p == changed ? code : "a") + "\"/>";
    return "<project name=\"Team\"><enterprise syncid=\"\" syncversion=\"" + std::to_string(syncVersion) + "\"/><pages>" + pages +
           "</pages><masters/></project>";
}

std::string TeamArchive(int syncVersion, int changed, const std::string& code)
{
    // The index always lists ten pages, but the page files depend on changed: a negative value
    // packs all ten for the first upload, any other only the page that changed. TeamArchive(0, -1,
    // "a") has 11 entries, a member's merge has 2.
    std::vector<PlvService::TSyncArchiveEntry> entries{{QStringLiteral("Main.vdk"), TeamIndex(syncVersion, changed, code)}};
    for (int p = 0; p < 10; ++p)
        if (changed < 0 || p == changed)
            entries.push_back({QStringLiteral("VBX/%1.vbx").arg(QString::fromStdString(Guid(p + 1))), "page " + std::to_string(p) + code});
    return PlvService::TSyncArchive::Write(entries);
}

// Login tokens, one for each account, grouped by the kind of client that will use them.
struct TSetup {
    std::vector<std::string> Cloud, Team, Library;
    std::string Publisher;
};

// Writes the accounts straight into the service's database file, so main calls it before the
// service is started. The database object closes with this function.
TSetup MakeAccounts(const QString& data)
{
    PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(db);
    accounts.Open();
    TSetup setup;
    int n = 0;
    // The number is raised once for each account, in the address, and reused in the name. The
    // order of the loops gives load1 to load20 to the cloud clients, 21 to 25 to the team, 26 to
    // 35 to the libraries and 36 to the publisher.
    const auto make = [&] {
        PlvService::TAccountRecord account;
        account.Email = QStringLiteral("load%1@example.org").arg(++n);
        account.Name = QStringLiteral("load%1").arg(n);
        return accounts.IssueToken(accounts.Register(account, QStringLiteral("password"))->ID).toStdString();
    };
    for (int i = 0; i < CloudClients; ++i)
        setup.Cloud.push_back(make());
    for (int i = 0; i < TeamMembers; ++i)
        setup.Team.push_back(make());
    for (int i = 0; i < LibraryClients; ++i)
        setup.Library.push_back(make());
    setup.Publisher = make();
    return setup;
}

// Each round adds one file, sends the full index to preSync, then pushes just the files the reply
// lists as added. The version from each push is the base of the next round.
void CloudClient(int port, TTimings& timings, const std::string& token, int index)
{
    TClient client(port, timings);
    const std::string id = "LOAD-" + std::to_string(index);
    qint64 version = 0;
    std::map<std::string, std::string> entries{{"Main.vdk", "<project/>"}};
    for (int round = 0; round < CloudRounds; ++round) {
        // Length and letter both depend on the round, 2000 times 'a' in round 0 and 2004 times 'e'
        // in round 4, so no two pages of a project share a digest.
        entries["page" + std::to_string(round) + ".vbx"] = std::string(2000 + round, char('a' + round));
        // Hides the client number of the same name for the rest of the round; id was built from it
        // before the loop.
        std::string index = "[";
        // A size of 1 means only the opening bracket is there, so the first item gets no comma.
        // The same test builds the other lists below.
        for (const auto& [name, bytes] : entries)
            index += (index.size() > 1 ? "," : "") + std::string("{\"name\":\"") + name + "\",\"MD5\":\"" + Md5(bytes) + "\"}";
        index += "]";
        const auto check = client.Post("/v5/sync/preSync?Token=" + token,
                                       {Field("id", id), Field("title", "Load"), Field("index", index), Field("version", std::to_string(version))});
        // Without a list of files to push the round ends here. Its new page stays in entries, so
        // the next round's index offers it again.
        if (!check || !check->HasMember("push") || !(*check)["push"].IsObject())
            continue;
        std::string added = "[";
        std::vector<PlvService::TSyncArchiveEntry> patch;
        for (const auto& item : (*check)["push"]["index"]["added"].GetArray()) {
            const std::string name = item["name"].GetString();
            added += (added.size() > 1 ? "," : "") + std::string("{\"name\":\"") + name + "\",\"MD5\":\"" + Md5(entries[name]) + "\"}";
            patch.push_back({QString::fromStdString(name), entries[name]});
        }
        added += "]";
        // The lists of updated and removed files can stay empty because this client never changes
        // or drops a file once it is added.
        const auto pushed = client.Post("/v5/sync/push?Token=" + token,
                                        {Field("id", id), Field("title", "Load"), Field("version", std::to_string(version)),
                                         Field("diff", "{\"index\":{\"added\":" + added + ",\"updated\":[],\"removed\":[]}}"),
                                         File("patch", PlvService::TSyncArchive::Write(patch))});
        // A push that reports no version leaves the old one in place, and the next round goes out
        // with that base.
        if (pushed && pushed->HasMember("version") && (*pushed)["version"].IsInt64())
            version = (*pushed)["version"].GetInt64();
    }
}

// A round is lock, ask for the version, merge, list the locks, unlock. The replies to the lock and
// the merge are not looked at, so a refusal shows only in the counters and the round goes on.
void TeamMember(int port, TTimings& timings, const std::string& token, const std::string& project, int member)
{
    TClient client(port, timings);
    // The same page that TeamArchive packs for changed = member, so the lock, the diff and the
    // archive name one page. The five members work on five different pages and compete for the
    // project's version, not for a page.
    const std::string page = Guid(member + 1);
    for (int round = 0; round < TeamRounds; ++round) {
        client.Post("/v5/coprojectlock/lock?Token=" + token, {Field("id", project), Field("pageIDs", page)});
        const auto newer = client.Get("/v5/coprojectsync/hasnewerversion?id=" + project + "&version=0&Token=" + token);
        // Asked anew in each round, because the other members' merges move the version on. One of
        // them can still get in between this reply and the merge, which then carries a stale base.
        const int base = newer && newer->HasMember("payload") ? (*newer)["payload"]["version"].GetInt() : 1;
        // Differs for each member and round, such as "m2r1", so each merge brings a page stamp not
        // used before. It also serves as the merge message.
        const std::string code = "m" + std::to_string(member) + "r" + std::to_string(round);
        // Only the remote update list of the pages is filled. The quotes around the page ID belong
        // to the raw strings on either side of it.
        const std::string diff = R"({"page":{"local":{"add":[],"update":[],"remove":[]},"remote":{"add":[],"update":[")" + page +
                                 R"("],"remove":[]}},"master":{"local":{"add":[],"update":[],"remove":[]},"remote":{"add":[],"update":[],"remove":[]}}})";
        client.Post("/v5/coprojectsync/merge?Token=" + token,
                    {Field("id", project), Field("baseVersion", std::to_string(base)), Field("choose", "mine"), Field("message", code),
                     File("diff", diff), File("file", TeamArchive(base, member, code))});
        client.Get("/v5/coprojectlock/getlocks?id=" + project + "&Token=" + token);
        // Last in the round, so the member asks for the merge before giving up the page.
        client.Post("/v5/coprojectlock/freelock?Token=" + token, {Field("id", project), Field("pageIDs", page)});
    }
}

// Uploads an empty library, then adds one component in each round: sync sends the whole index as
// it now stands, patch sends an archive with only the new component.
void LibraryClient(int port, TTimings& timings, const std::string& token, int index)
{
    TClient client(port, timings);
    PlvService::TLibraryIndex library;
    library.LibGuid = QStringLiteral("g%1").arg(index);
    library.Name = QStringLiteral("Library %1").arg(index);
    const auto uploaded = client.Post("/v5/lib/upload?Token=" + token,
                                      {File("file", PlvService::TSyncArchive::Write({{QStringLiteral("index.xml"), library.Write(0).toStdString()}}))});
    // The later requests need the id, so a failed upload drops this client's ten remaining
    // requests from the load.
    if (!uploaded || !uploaded->HasMember("id"))
        return;
    const std::string id = (*uploaded)["id"].GetString();
    qint64 version = 1;
    for (int round = 0; round < LibrarySyncsEach; ++round) {
        const QString component = QStringLiteral("c%1").arg(round);
        library.Components.insert(component, PlvService::TLibComponent{component, false, QString(), QString()});
        const auto synced = client.Post("/v5/lib/sync?Token=" + token,
                                        {Field("id", id), Field("version", std::to_string(version)),
                                         File("file", library.Write(version).toStdString())});
        // A second index holding just this round's component, to go with its one data file in the
        // patch.
        PlvService::TLibraryIndex sent;
        sent.Components.insert(component, library.Components.value(component));
        const auto patched = client.Post("/v5/lib/patch?Token=" + token,
                                         {Field("id", id), File("file", PlvService::TSyncArchive::Write(
                                                                               {{QStringLiteral("index.xml"), sent.Write(0).toStdString()},
                                                                                {component + QStringLiteral(".xml"), "data"}}))});
        // The patch comes after the sync, so its version is preferred; the sync's is the fallback,
        // and with neither the version stays as it was.
        if (patched && patched->HasMember("version") && (*patched)["version"].IsInt64())
            version = (*patched)["version"].GetInt64();
        else if (synced && synced->HasMember("version") && (*synced)["version"].IsInt64())
            version = (*synced)["version"].GetInt64();
    }
}

// The publisher's project, published, then its preview asked for again and
// again from ten connections.
void Publisher(int port, TTimings& timings, const std::string& token)
{
    TClient client(port, timings);
    QFile file(QStringLiteral(PLV_SOURCE_DIR "/tests/fixtures/archives/python-zipfile.vd"));
    // Without the fixture the publisher sends nothing, and the other clients carry on with a
    // smaller total load.
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::string added = "[";
    std::vector<PlvService::TSyncArchiveEntry> patch = PlvService::TSyncArchive::Read(file.readAll().toStdString(), 1 << 26);
    for (const PlvService::TSyncArchiveEntry& entry : patch)
        added += (added.size() > 1 ? "," : "") + std::string("{\"name\":\"") + entry.Name.toStdString() + "\",\"MD5\":\"" + Md5(entry.Bytes) + "\"}";
    added += "]";
    const auto pushed = client.Post("/v5/sync/push?Token=" + token,
                                    {Field("id", "PUBLISHED"), Field("title", "Shop"), Field("version", "0"),
                                     Field("diff", "{\"index\":{\"added\":" + added + ",\"updated\":[],\"removed\":[]}}"),
                                     File("patch", PlvService::TSyncArchive::Write(patch))});
    if (!pushed || !pushed->HasMember("ID"))
        return;
    // The ID from the reply, not the "PUBLISHED" sent with the push, names the project in the
    // publish and config requests.
    const std::string cloud = (*pushed)["ID"].GetString();
    client.Get("/v5/sync/publish?ID=" + cloud + "&Token=" + token);
    // Started only after the publish request has returned. The askers capture cloud and token by
    // reference, so they must be joined before this function ends.
    std::vector<std::thread> askers;
    for (int t = 0; t < 10; ++t)
        askers.emplace_back([&, t] {
            TClient asker(port, timings);
            // Each request gets its own colour, so no config repeats an earlier one: asker 3, turn
            // 7 sends #100307. The largest is #100909, so the value keeps six digits.
            for (int i = 0; i < Rebuilds / 10; ++i)
                asker.Post("/v5/sync/config?Token=" + token,
                           {Field("ID", cloud), Field("config", "{\"background\":\"#" + std::to_string(100000 + t * 100 + i) + "\"}")});
        });
    for (std::thread& asker : askers)
        asker.join();
}

constexpr int AttackConnections = 1500;

// One honest request on a new connection, in ms; negative when unanswered.
double HonestRequestMs(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120);
    const auto start = Clock::now();
    const httplib::Result result = client.Get("/v5/test/proxy");
    const double ms = Ms(start, Clock::now());
    return result && result->status == 200 ? ms : -ms;
}

// Connections that each send the beginning of a request: a byte or a
// request line and then nothing, or (trickle) a whole head announcing a
// large body, of which a byte follows every 200 ms.
std::vector<int> OpenSlowRequests(int port, int count, bool trickle)
{
    // Without trickle, odd connections send a single letter and even ones a request line with no
    // blank line after it, 750 of each. With trickle the head is complete, but 100,000 bytes at
    // one per 200 ms would take 20,000 s, so the body does not finish during the measurement.
    return TestSupport::OpenLoopbackConnections(port, count, [trickle](int i) {
        return trickle ? std::string("POST /v5/test/proxy HTTP/1.1\r\nContent-Type: application/octet-stream\r\n"
                                     "Content-Length: 100000\r\n\r\n")
             : i % 2 ? std::string("G")
                     : std::string("GET /v5/test/proxy HTTP/1.1\r\n");
    });
}

// How long an honest request waits while the slow connections hang on.
double AttackedRequestMs(int port, bool trickle)
{
    const std::vector<int> slow = OpenSlowRequests(port, AttackConnections, trickle);
    std::atomic<bool> stop{false};
    // Started in both cases so that the join below needs no condition; without trickle the loop
    // ends at once.
    std::thread trickler([&] {
        while (trickle && !stop) {
            // MSG_NOSIGNAL keeps a connection closed by the service from killing the bench with
            // SIGPIPE, and MSG_DONTWAIT keeps one full socket from holding up the rest. Failed
            // sends are ignored for the same reason.
            for (const int sock : slow)
                ::send(sock, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the first of them hold their workers
    const double ms = HonestRequestMs(port);
    // The thread has to end before the sockets are closed, or it could write to a descriptor
    // number that has been reused. The join waits for at most about one 200 ms pause and the pass
    // under way.
    stop = true;
    trickler.join();
    for (const int sock : slow)
        ::close(sock);
    return ms;
}

// The honest request with no attack (the median of five), then under each
// attack; the lines to print.
std::string SlowClientAttack(int port)
{
    std::vector<double> floors;
    for (int i = 0; i < 5; ++i)
        floors.push_back(HonestRequestMs(port));
    std::sort(floors.begin(), floors.end());
    // The third of five after sorting. Unanswered requests are negative and sort first, so three
    // or more of them make the floor negative, and the ratio is then printed as 0.0.
    const double floor = floors[floors.size() / 2];
    std::string lines;
    for (const bool trickle : {false, true}) {
        const double attacked = AttackedRequestMs(port, trickle);
        char line[512];
        // abs() brings back the waiting time of an unanswered request, which the text marks
        // separately. A wait of 30 ms over a floor of 2 ms prints a ratio of 15.0.
        std::snprintf(line, sizeof line,
                      "slow-client attack: %d connections each %s\n"
                      "  an honest request waits %.1f ms%s; floor (no attack, same run) %.1f ms; ratio %.1f\n",
                      AttackConnections, trickle ? "send a head and a body byte every 200 ms" : "send a byte or a request line and wait",
                      std::abs(attacked), attacked < 0 ? " and gets no reply" : "", floor, floor > 0 ? std::abs(attacked) / floor : 0.0);
        lines += line;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the process, so the folder is removed only after the QProcess object is
    // gone.
    QTemporaryDir folder;
    const TSetup setup = MakeAccounts(folder.path());
    QProcess service;
    // The request log is not read, it would only fill a pipe; PLV_SERVICE_LOG
    // names a file to keep it in when a run needs looking into.
    service.setStandardErrorFile(qEnvironmentVariableIsSet("PLV_SERVICE_LOG") ? qEnvironmentVariable("PLV_SERVICE_LOG") : QProcess::nullDevice());
    // Port 0 lets the system pick a free port; the service's first line of output tells which one.
    service.start(QStringLiteral(PLV_SERVICE_BIN), {QStringLiteral("--data"), folder.path(), QStringLiteral("--port"), QStringLiteral("0")});
    service.waitForStarted(10000);
    const QDeadlineTimer deadline(20000);
    // Waits for a whole line and gives up when the service exits or 20 s have passed. With no line
    // to read, the port below becomes -1.
    while (!service.canReadLine() && service.state() == QProcess::Running && !deadline.hasExpired())
        service.waitForReadyRead(500);
    const int port = QUrl(QString::fromUtf8(service.readLine()).trimmed()).port();

    TTimings timings;
    // The team project: the first member uploads it, the others join.
    std::string project;
    {
        TClient owner(port, timings);
        // The -1 packs all ten pages, so each member's page exists before the first merge.
        const auto pushed = owner.Post("/v5/coprojectsync/push?Token=" + setup.Team[0], {File("file", TeamArchive(0, -1, "a")), Field("message", "first")});
        project = pushed && pushed->HasMember("payload") ? (*pushed)["payload"]["projectID"].GetString() : std::string();
        // A second connection to the database the service is already using; the block closes it
        // before the load begins.
        PlvService::TSqliteDatabase db(folder.path() + QStringLiteral("/service.sqlite"));
        PlvService::TTeamStore teams(db);
        PlvService::TAccountStore accounts(db);
        // Starts at 1 because member 0 uploaded the project and is its owner.
        for (int m = 1; m < TeamMembers; ++m)
            teams.AddMember(teams.Find(QString::fromStdString(project))->Row,
                            accounts.AccountOfToken(QString::fromStdString(setup.Team[m]))->ID, QStringLiteral("member"));
    }
    {
        const std::lock_guard<std::mutex> hold(timings.Lock);
        // Takes the set-up push out of the durations, so the request count and percentiles
        // describe the load alone.
        timings.Ms.clear();
    }

    const auto start = Clock::now();
    std::vector<std::thread> threads;
    // "--no-previews": the same load without the rebuilds, to compare with.
    const bool previews = !app.arguments().contains(QStringLiteral("--no-previews"));
    if (previews)
        threads.emplace_back([&] { Publisher(port, timings, setup.Publisher); });
    // The loop number is captured by value, since it changes while the threads start; the rest is
    // by reference and lives until the joins below.
    for (int i = 0; i < CloudClients; ++i)
        threads.emplace_back([&, i] { CloudClient(port, timings, setup.Cloud[i], i); });
    for (int m = 0; m < TeamMembers; ++m)
        threads.emplace_back([&, m] { TeamMember(port, timings, setup.Team[m], project, m); });
    for (int i = 0; i < LibraryClients; ++i)
        threads.emplace_back([&, i] { LibraryClient(port, timings, setup.Library[i], i); });
    for (std::thread& thread : threads)
        thread.join();
    const double wall = Ms(start, Clock::now());
    // Runs after the load has finished and its wall time is taken, so the two do not disturb each
    // other, but before the service is stopped.
    const std::string attack = SlowClientAttack(port);

    service.terminate();
    // The service gets up to 30 s to finish its work and close the database before the check opens
    // the same file.
    service.waitForFinished(30000);
    QString integrity;
    {
        PlvService::TSqliteDatabase db(folder.path() + QStringLiteral("/service.sqlite"));
        PlvService::TSqliteStatement check(db, "PRAGMA integrity_check");
        // SQLite answers with the single row "ok" or with one row for each problem; the rows are
        // joined, so anything but a lone "ok" fails the comparison at the end.
        while (check.Step())
            integrity += check.ColumnText(0);
    }
    std::vector<double> ms = timings.Ms;
    std::sort(ms.begin(), ms.end());
    const double slowest = ms.empty() ? 0 : ms.back();
    // The index is rounded down: for 537 requests 536 * 0.99 = 530.64 picks entry 530, with six
    // slower ones after it. An empty list gives 0 here and in the lines around it.
    const double p99 = ms.empty() ? 0 : ms[size_t(double(ms.size() - 1) * 0.99)];
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const long over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > AimMs; });
    // The first number counts the requests made; those in brackets are the planned sizes, such as
    // 10 * 5 = 50 library syncs.
    std::printf("service under load: %zu requests in %.0f ms (%d cloud clients, %d team members, %d library syncs, %d preview rebuilds)\n",
                ms.size(), wall, CloudClients, TeamMembers, LibraryClients * LibrarySyncsEach, previews ? Rebuilds : 0);
    std::printf("  median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms; over %.0f ms: %ld (aim 0); no reply: %d; refused: %d\n",
                median, p99, slowest, AimMs, over, timings.Failed.load(), timings.Refused.load());
    std::map<std::string, int> slowPaths;
    for (const auto& [slowMs, path] : timings.Slow)
        ++slowPaths[path];
    for (const auto& [path, count] : slowPaths)
        std::printf("  over the aim: %d x %s\n", count, path.c_str());
    std::map<std::string, int> unanswered;
    for (const std::string& path : timings.Unanswered)
        ++unanswered[path];
    for (const auto& [path, count] : unanswered)
        std::printf("  no reply: %d x %s\n", count, path.c_str());
    std::printf("  integrity_check: %s\n", qPrintable(integrity));
    std::printf("%s", attack.c_str());
    // Success needs no request over the aim, none without a reply and a database that checks out.
    // Refused requests and the slow-client figures are printed but do not change the exit code.
    return over == 0 && timings.Failed == 0 && integrity == QLatin1String("ok") ? 0 : 1;
}
