// What the local service holds in memory, each figure beside its floor, read
// from /proc of the running service. Resident memory depends on the
// allocator and the build (the tests assert what the service itself counts):
// - six personal-cloud pushes sent at once, each of a few KiB that unpack
//   to 8 MiB, with the room for unpacking at 40 MiB: the peak resident
//   growth, beside one such push alone;
// - download links of a library of 8 MiB: the resident growth while five
//   links are made, beside one; and the peak while five are fetched, beside
//   fetching one;
// - the disk the archives behind download links take once six libraries of
//   8 MiB were each downloaded, with their room (--link-files) at three
//   archives, beside what one library's archive takes.
#include "AccountStore.h"
#include "LibraryIndex.h"
#include "SqliteDatabase.h"
#include "SyncArchive.h"

#include "BenchService.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 Unpacked = 8 * MiB;
constexpr int AtOnce = 6;
constexpr int Links = 5;
constexpr int Libraries = 6;
constexpr qint64 LinkRoom = 3 * Unpacked + MiB;

QString Register(const QString& data)
{
    PlvService::TSqliteDatabase db(data + QStringLiteral("/service.sqlite"));
    PlvService::TAccountStore accounts(db);
    accounts.Open();
    const auto record = BenchService::Register(accounts);
    return record ? accounts.IssueToken(record->ID) : QString();
}

class TService {
public:
    explicit TService(const QString& data)
        : FPort(BenchService::PortOf(BenchService::Start(
                  FProcess, data,
                  {QStringLiteral("--upload-quota"), QString::number(1024 * MiB), QStringLiteral("--inflate-memory"),
                   QString::number(40 * MiB), QStringLiteral("--inflate-wait"), QStringLiteral("120000"),
                   QStringLiteral("--link-files"), QString::number(LinkRoom)})))
    {
    }
    ~TService()
    {
        FProcess.terminate();
        FProcess.waitForFinished(10000);
    }
    int Port() const { return FPort; }
    qint64 Bytes(const char* field) const { return BenchService::StatusBytes(FProcess.processId(), field); }
    // The peak resident growth while work runs.
    template <class TWork>
    double PeakMiB(TWork work) const
    {
        BenchService::ResetPeak(FProcess.processId());
        const qint64 before = Bytes("VmRSS");
        work();
        return double(Bytes("VmHWM") - before) / double(MiB);
    }

private:
    QProcess FProcess;
    int FPort = 0;
};

std::string Zip(const QString& name, const std::string& bytes)
{
    return PlvService::TSyncArchive::WritePacked({{name, PlvService::TSyncArchive::Pack(bytes)}});
}

// A push of project i whose one entry unpacks to `size` bytes; true when stored.
bool Push(int port, const std::string& token, int i, qint64 size)
{
    const std::string bytes(size_t(size), 'x');
    const std::string md5 = QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toUpper().toStdString();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(300);
    const auto reply = client.Post("/v5/sync/push?Token=" + token,
                                   httplib::MultipartFormDataItems{{"id", "project-" + std::to_string(i), "", ""},
                                                                   {"version", "0", "", ""},
                                                                   {"diff", R"({"index":{"added":[{"name":"Main.vdk","MD5":")" + md5 + R"("}]}})", "", ""},
                                                                   {"patch", Zip(QStringLiteral("Main.vdk"), bytes), "p.zip", "application/zip"}});
    return reply && reply->body.find("\"code\":0") != std::string::npos;
}

bool PushAtOnce(int port, const std::string& token, int first, int count)
{
    std::atomic<int> stored{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] { stored += Push(port, token, first + i, Unpacked) ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    return stored == count;
}

// Library n, of one component of 8 MiB of noise; its id.
std::string UploadLibrary(httplib::Client& client, const std::string& token, int n)
{
    std::string noise(size_t(Unpacked), '\0');
    quint32 state = quint32(5 + n);
    for (char& c : noise)
        c = char((state = state * 1103515245u + 12345u) >> 24);
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("g%1").arg(n);
    index.Name = QStringLiteral("Library%1").arg(n);
    index.Components.insert(QStringLiteral("c1"), PlvService::TLibComponent{QStringLiteral("c1"), false, QString(), QString()});
    const std::string archive = PlvService::TSyncArchive::Write(
        {{QStringLiteral("index.xml"), index.Write(0).toStdString()}, {QStringLiteral("c1.xml"), noise}});
    client.Post("/v5/lib/upload?Token=" + token, httplib::MultipartFormDataItems{{"file", archive, "lib.zip", "application/zip"}});
    const auto list = client.Get("/v5/lib/list?Token=" + token);
    rapidjson::Document json;
    json.Parse(list ? list->body.c_str() : "{}");
    if (!json.IsObject() || !json.HasMember("libs") || !json["libs"].IsArray())
        return {};
    for (const rapidjson::Value& library : json["libs"].GetArray())
        if (library["name"].GetString() == index.Name.toStdString())
            return library["id"].GetString();
    return {};
}

// The bytes of the files in the service's folder of download archives.
qint64 LinkedBytes(const QString& data)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(data + QStringLiteral("/library-links")).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// The path of a new download link of the library.
std::string Link(httplib::Client& client, const std::string& token, const std::string& id)
{
    const auto reply = client.Get("/v5/lib/download?Token=" + token + "&id=" + id);
    rapidjson::Document json;
    json.Parse(reply ? reply->body.c_str() : "{}");
    if (!json.IsObject() || !json.HasMember("URL") || !json["URL"].IsString())
        return {};
    return QUrl(QString::fromUtf8(json["URL"].GetString())).path().toStdString();
}

bool Fetch(int port, const std::vector<std::string>& links)
{
    std::atomic<int> whole{0};
    std::vector<std::thread> threads;
    for (const std::string& link : links)
        threads.emplace_back([&, link] {
            httplib::Client client("127.0.0.1", port);
            const auto reply = client.Get(link);
            whole += reply && qint64(reply->body.size()) > Unpacked ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    return whole == int(links.size());
}

void Print(const char* measure, double figure, const char* floorName, double floor)
{
    std::printf("%-52s %8.1f MiB   floor (%s) %8.1f MiB   ratio %6.2f x\n", measure, figure, floorName, floor,
                floor > 0 ? figure / floor : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const std::string token = Register(folder.path()).toStdString();
    TService service(folder.path());
    const int port = service.Port();
    bool ok = !token.empty() && port > 0;

    // The first requests set up the service's workers.
    ok = ok && PushAtOnce(port, token, 0, AtOnce);
    double alone = 0, together = 0;
    alone = service.PeakMiB([&] { ok = ok && PushAtOnce(port, token, 100, 1); });
    together = service.PeakMiB([&] { ok = ok && PushAtOnce(port, token, 200, AtOnce); });
    Print("six pushes unpacking 8 MiB each at once, peak", together, "one alone", alone);

    httplib::Client client("127.0.0.1", port);
    const std::string id = UploadLibrary(client, token, 1);
    ok = ok && !id.empty() && Fetch(port, {Link(client, token, id)});
    std::vector<std::string> one, five;
    const double oneLink = service.PeakMiB([&] { one.push_back(Link(client, token, id)); });
    const double fiveLinks = service.PeakMiB([&] {
        for (int i = 0; i < Links; ++i)
            five.push_back(Link(client, token, id));
    });
    Print("five download links of an 8 MiB library, peak", fiveLinks, "one link", oneLink);
    const double fetchOne = service.PeakMiB([&] { ok = ok && Fetch(port, one); });
    const double fetchFive = service.PeakMiB([&] { ok = ok && Fetch(port, five); });
    Print("fetching five links at once, peak", fetchFive, "fetching one", fetchOne);

    const double oneArchive = double(LinkedBytes(folder.path())) / double(MiB);
    for (int n = 2; n <= Libraries; ++n) {
        const std::string other = UploadLibrary(client, token, n);
        ok = ok && !other.empty() && !Link(client, token, other).empty();
    }
    const double allArchives = double(LinkedBytes(folder.path())) / double(MiB);
    Print("six 8 MiB libraries downloaded, archives on disk", allArchives, "one library's", oneArchive);
    std::printf("(room for the archives: %.1f MiB)\n", double(LinkRoom) / double(MiB));
    std::fflush(stdout);
    return ok ? 0 : 1;
}
