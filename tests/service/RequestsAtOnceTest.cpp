// Requests that come at once: uploads racing for the last room of a quota,
// crowds of connections that never send anything, and logins sent together
// or by one client for many. Each against the real service process.
#include "TTeamServiceFixture.h"
#include "TUploadKinds.h"

#include "LibraryIndex.h"
#include "RequestSignature.h"
#include "base/web/ServiceSettings.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace TeamFixture;

constexpr qint64 UploadBytes = 1024 * 1024;

// Bytes no compressor shrinks, different for every seed.
std::string Noise(quint32 seed)
{
    return UploadKinds::Noise(seed, UploadBytes);
}

} // namespace

// Eight uploads of 1 MiB sent together against a quota of 2.5 MiB: each
// used to see the room that was left before any of them was stored, and
// all eight were stored. Now two fit and the others are refused with 1009.
TEST(RequestsAtOnce, UploadsSentTogetherStayWithinTheQuota)
{
    constexpr int Uploads = 8;
    for (const UploadKinds::TKind& kind : UploadKinds::Kinds()) {
        SCOPED_TRACE(kind.Name);
        TTeamService s({QStringLiteral("--upload-quota"), QString::number(UploadBytes * 5 / 2)});
        ASSERT_TRUE(s.IsRunning());
        const std::vector<int> codes = UploadKinds::AtOnce(
            Uploads, [&](TServiceClient& client, int i) { return kind.Upload(client, s.Anna().Token, i, {Noise(quint32(100 + i))}); },
            s.Process());
        const auto stored = std::count(codes.begin(), codes.end(), 0);
        EXPECT_GE(stored, 1);
        EXPECT_LE(stored, 2) << stored << " uploads of 1 MiB stored against 2.5 MiB";
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 1009), Uploads - stored);
        // A later upload sees the same full account.
        EXPECT_EQ(kind.Upload(s.Client(), s.Anna().Token, Uploads, {Noise(quint32(100 + Uploads))}), 1009);
    }
}

namespace {

// A connection begun without waiting for its handshake; -1 when it failed at once.
int SilentConnection(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// The soft limit of open files of a process; -1 when unknown.
qint64 OpenFilesLimit(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : limits.readAll().split('\n'))
        if (line.startsWith("Max open files"))
            return line.mid(14).simplified().split(' ').first().toLongLong();
    return -1;
}

// The service started under the soft limit of open files a login shell
// usually gives.
class TServiceUnderLowLimit {
public:
    TServiceUnderLowLimit()
    {
        rlimit saved{};
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit low = saved;
        low.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &low);
        Service = std::make_unique<TServiceProcess>();
        ::setrlimit(RLIMIT_NOFILE, &saved);
        HardLimit = qint64(saved.rlim_max);
    }
    std::unique_ptr<TServiceProcess> Service;
    qint64 HardLimit = 0;
};

} // namespace

// 1500 connections that send nothing: each used to hold a worker for the
// keep-alive time in turn, so another client's request waited some 25 s,
// and past 1024 descriptors the service could not accept at all.
TEST(RequestsAtOnce, ConnectionsThatSendNothingDoNotHoldUpOthers)
{
    TServiceUnderLowLimit started;
    TServiceProcess& service = *started.Service;
    ASSERT_TRUE(service.IsRunning());
    if (started.HardLimit > 1024)
        EXPECT_EQ(OpenFilesLimit(service.Pid()), started.HardLimit) << "the service raises its limit of open files at start";
    std::vector<int> silent;
    for (int i = 0; i < 1500; ++i)
        if (const int sock = SilentConnection(service.Port()); sock >= 0)
            silent.push_back(sock);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    TServiceClient client(service, 60);
    QElapsedTimer timer;
    timer.start();
    const TRawReply reply = client.Get("/test/proxy");
    const qint64 answerMs = timer.elapsed();
    EXPECT_EQ(reply.Code(), 0) << reply.Status << " " << reply.Body;
    EXPECT_LT(answerMs, 8000) << "a request waited behind " << silent.size() << " silent connections";

    // The silent ones are closed once their first-byte deadline passed.
    int closed = 0;
    const QElapsedTimer since = timer;
    for (const int sock : silent) {
        pollfd entry{sock, POLLIN, 0};
        const int left = int(std::max<qint64>(0, 10000 - since.elapsed()));
        char byte = 0;
        if (::poll(&entry, 1, left) > 0 && ::recv(sock, &byte, 1, 0) <= 0)
            ++closed;
    }
    EXPECT_EQ(closed, int(silent.size()));
    for (const int sock : silent)
        ::close(sock);
}

namespace {

// A login as the program sends it: signed with the shared secret.
int Login(TServiceClient& client, const QString& email, const QString& password)
{
    const PlvService::TFieldPairs pairs = {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    const PlvService::TRequestSignature signer(SignSecret());
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : pairs)
        items.push_back(TServiceClient::Field(name.toStdString(), value.toStdString()));
    items.push_back(TServiceClient::Field("sign", signer.Sign(PlvService::TRequestSignature::UriSource(pairs)).toStdString()));
    return client.Post("/user/login", items).Code();
}

} // namespace

// Thirty wrong passwords sent together: each read the account's failures
// before its slow digest and wrote "what it read + 1" after it, so all were
// tried and the account never locked.
TEST(RequestsAtOnce, WrongLoginsSentTogetherLockTheAccountAfterFive)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::vector<int> codes = UploadKinds::AtOnce(
        30, [](TServiceClient& client, int) { return Login(client, QStringLiteral("anna@example.org"), QStringLiteral("wrong-one")); },
        s.Process());
    EXPECT_LE(std::count(codes.begin(), codes.end(), 1010), PlvService::TAccountStore::FreeFailures) << "tried in full";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1010) + std::count(codes.begin(), codes.end(), 1012), 30);
    EXPECT_EQ(Login(s.Client(), QStringLiteral("anna@example.org"), QStringLiteral("password-1")), 1012) << "the account waits";
}

// Twelve right logins of one account sent together: each was counted as a
// failed try until its digest was checked, so the sixth on locked the
// account and seven of them were refused with 1012.
TEST(RequestsAtOnce, RightLoginsSentTogetherAllSucceed)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const std::vector<int> codes = UploadKinds::AtOnce(
        12, [](TServiceClient& client, int) { return Login(client, QStringLiteral("anna@example.org"), QStringLiteral("password-1")); },
        s.Process());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 12);
    EXPECT_EQ(Login(s.Client(), QStringLiteral("anna@example.org"), QStringLiteral("password-1")), 0) << "not locked afterwards";
}

// Every client of the service is 127.0.0.1: one that failed 25 logins used
// to make every user's login wait, the right password included.
TEST(RequestsAtOnce, OneClientsFailedLoginsDoNotLockOtherUsersOut)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    for (int n = 0; n < 25; ++n)
        ASSERT_EQ(Login(s.Client(), QStringLiteral("guess%1@example.org").arg(n), QStringLiteral("wrong-one")), 1010) << n;
    EXPECT_EQ(Login(s.Client(), QStringLiteral("ben@example.org"), QStringLiteral("password-1")), 0);
    EXPECT_EQ(Login(s.Client(), QStringLiteral("guess0@example.org"), QStringLiteral("wrong-one")), 1012)
        << "an e-mail that failed waits while its client does";
}

// The same library uploaded again and again: its files were charged once
// for all the copies, while every download unpacks each copy's files.
TEST(RequestsAtOnce, EveryCopyOfALibrarysFilesCountsAgainstTheQuota)
{
    TTeamService s({QStringLiteral("--upload-quota"), QString::number(UploadBytes * 5 / 2)});
    ASSERT_TRUE(s.IsRunning());
    const auto upload = [&] {
        const QString component = QStringLiteral("c1");
        PlvService::TLibraryIndex index;
        index.LibGuid = QStringLiteral("g");
        index.Name = QStringLiteral("Icons");
        index.Components.insert(component, PlvService::TLibComponent{component, false, QString(), QString()});
        const std::string archive = PlvService::TSyncArchive::Write({{QStringLiteral("index.xml"), index.Write(0).toStdString()},
                                                                     {component + QStringLiteral(".xml"), Noise(7)}});
        return s.Client().Post("/lib/upload?Token=" + s.Anna().Token, {TServiceClient::File("file", archive, "lib.zip")}).Code();
    };
    EXPECT_EQ(upload(), 0);
    EXPECT_EQ(upload(), 0);
    EXPECT_EQ(upload(), 1009) << "a third copy of 1 MiB against 2.5 MiB";
}

// A library downloaded while its owner commits new versions: the version
// and the index were read before the files, so a commit in between gave an
// archive that mixed two versions. Each version's component says which
// version it belongs to; every download must hold the one its reply names.
TEST(RequestsAtOnce, ALibraryDownloadedWhileItIsCommittedHoldsOneVersion)
{
    TTeamService s;
    ASSERT_TRUE(s.IsRunning());
    const QString component = QStringLiteral("c1");
    PlvService::TLibraryIndex index;
    index.LibGuid = QStringLiteral("g");
    index.Name = QStringLiteral("Racing");
    index.Components.insert(component, PlvService::TLibComponent{component, false, QString(), QString()});
    const auto content = [](qint64 version) { return "component of version " + std::to_string(version); };
    const TRawReply uploaded = s.Client().Post(
        "/lib/upload?Token=" + s.Anna().Token,
        {TServiceClient::File("file", PlvService::TSyncArchive::Write({{QStringLiteral("index.xml"), index.Write(0).toStdString()},
                                                                       {component + QStringLiteral(".xml"), content(1)}}),
                              "lib.zip")});
    ASSERT_EQ(uploaded.Code(), 0) << uploaded.Body;
    const std::string id = uploaded.Json["id"].GetString();

    std::atomic<bool> done{false};
    std::thread owner([&] {
        TServiceClient client(s.Process());
        PlvService::TLibraryIndex sent;
        sent.Components = index.Components;
        for (qint64 version = 2; version <= 60; ++version) {
            const std::string patch = PlvService::TSyncArchive::Write(
                {{QStringLiteral("index.xml"), sent.Write(0).toStdString()}, {component + QStringLiteral(".xml"), content(version)}});
            if (client.Post("/lib/patch?Token=" + s.Anna().Token,
                            {TServiceClient::Field("id", id), TServiceClient::File("file", patch, "upload.zip")})
                    .Code() != 0)
                break;
        }
        done = true;
    });
    int mixed = 0, downloads = 0;
    TServiceClient reader(s.Process());
    while (!done) {
        const TRawReply link = reader.Get("/lib/download?Token=" + s.Anna().Token + "&id=" + id);
        ASSERT_EQ(link.Code(), 0) << link.Body;
        const QString url = QString::fromUtf8(link.Json["URL"].GetString());
        const TRawReply file = reader.Send("GET", url.mid(s.Process().Address().size()).toStdString());
        for (const PlvService::TSyncArchiveEntry& entry : PlvService::TSyncArchive::Read(file.Body, 1 << 20))
            if (entry.Name == component + QStringLiteral(".xml"))
                mixed += entry.Bytes != content(link.Json["version"].GetInt64());
        ++downloads;
    }
    owner.join();
    EXPECT_GT(downloads, 0);
    EXPECT_EQ(mixed, 0) << mixed << " of " << downloads << " downloads mixed two versions";
}
