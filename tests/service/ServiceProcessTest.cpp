// The program itself: its first line, where it listens, how it stops, and
// that its data outlives it.
#include "ServiceClient.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

struct TListenEntry {
    QString LocalAddress; // hex, as the kernel writes it
    int Port = 0;
};

// The listening TCP sockets of the machine, IPv4 and IPv6; nothing when the
// kernel's tables cannot be read.
std::optional<std::vector<TListenEntry>> ListeningSockets()
{
    std::vector<TListenEntry> entries;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        file.readLine(); // header
        while (!file.atEnd()) {
            const QStringList columns = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (columns.size() < 4 || columns.at(3) != QLatin1String("0A"))
                continue;
            const QString local = columns.at(1);
            entries.push_back({local.section(QLatin1Char(':'), 0, 0), local.section(QLatin1Char(':'), 1, 1).toInt(nullptr, 16)});
        }
    }
    return entries;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A connection begun without waiting for the handshake; -1 when it failed at once.
int StartConnect(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_in address = Loopback(port);
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// The connections that complete their handshake within the time.
std::vector<int> Connected(const std::vector<int>& socks, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<pollfd> pending;
    for (const int sock : socks)
        pending.push_back({sock, POLLOUT, 0});
    std::vector<int> connected;
    while (!pending.empty() && clock.elapsed() < waitMs) {
        if (::poll(pending.data(), pending.size(), int(waitMs - clock.elapsed())) <= 0)
            continue;
        for (auto it = pending.begin(); it != pending.end();) {
            int error = -1;
            socklen_t length = sizeof error;
            const bool done = it->revents != 0;
            if (done && ::getsockopt(it->fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                connected.push_back(it->fd);
            it = done ? pending.erase(it) : it + 1;
        }
    }
    return connected;
}

// The whole reply to a request sent with "Connection: close"; waits long,
// since the machine may be loaded.
std::string ReadToEnd(int sock)
{
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) & ~O_NONBLOCK);
    const timeval wait{120, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string reply;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(sock, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, size_t(n));
    return reply;
}

int RunToEnd(const QStringList& arguments, QString& errorText)
{
    QProcess process;
    process.start(QStringLiteral(PLV_SERVICE_BIN), arguments);
    process.waitForFinished(10000);
    errorText = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

} // namespace

TEST(ServiceProcess, PrintsItsLoopbackAddressFirstAndListensOnlyThere)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+$")).match(service.Address()).hasMatch())
        << service.Address().toStdString();

    EXPECT_EQ(TServiceClient(service).Get("/test/proxy").Code(), 0);

    const auto sockets = ListeningSockets();
    if (!sockets)
        GTEST_SKIP() << "the kernel's socket tables cannot be read here";
    int found = 0;
    for (const TListenEntry& entry : *sockets) {
        if (entry.Port != service.Port())
            continue;
        ++found;
        EXPECT_EQ(entry.LocalAddress, QStringLiteral("0100007F")) << "listening beyond 127.0.0.1";
    }
    EXPECT_EQ(found, 1);
}

TEST(ServiceProcess, StopsCleanlyOnTerminate)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    EXPECT_EQ(service.Stop(), 0);
}

// Clients that connect and send half a request hold workers only until their
// deadline, and none of them keeps the service from stopping: it stops well
// before their ten-second deadline would end them.
TEST(ServiceProcess, StopsWithoutWaitingForClientsThatHang)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    std::vector<int> clients;
    for (int i = 0; i < 20; ++i) {
        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(service.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        const char partial[] = "GET /v5/test/proxy HTTP/1.1\r\nHost: x\r\n";
        ASSERT_GT(::send(sock, partial, sizeof partial - 1, MSG_NOSIGNAL), 0);
        clients.push_back(sock);
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(service.Stop(), 0);
    EXPECT_LT(timer.elapsed(), 5000);
    for (const int sock : clients)
        ::close(sock);
}

// A burst of connections that comes while the service is behind (here held
// still, so that it accepts none) waits for it in the kernel's queue instead
// of being dropped, and every request of the burst gets its answer.
TEST(ServiceProcess, AnswersEveryConnectionOfABurstThatComesWhileItIsBusy)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    constexpr int Burst = 64;
    const pid_t pid = pid_t(service.Pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    struct TResume {
        pid_t Pid;
        ~TResume() { ::kill(Pid, SIGCONT); }
    } resume{pid};
    std::vector<int> clients;
    for (int i = 0; i < Burst; ++i)
        clients.push_back(StartConnect(service.Port()));
    ASSERT_EQ(std::count(clients.begin(), clients.end(), -1), 0);
    const std::vector<int> connected = Connected(clients, 10000);
    EXPECT_EQ(connected.size(), size_t(Burst)) << "connections were dropped while the service accepted none";
    const std::string request = "GET /v5/test/proxy HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    for (const int sock : connected)
        ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    ::kill(pid, SIGCONT);
    int answered = 0;
    for (const int sock : connected) {
        const std::string reply = ReadToEnd(sock);
        answered += reply.rfind("HTTP/1.1 200", 0) == 0 && reply.find("\"code\":0") != std::string::npos;
    }
    for (const int sock : clients)
        ::close(sock);
    EXPECT_EQ(answered, Burst);
}

// A long queue does not hold up a stop: connections still waiting in it when
// the service is told to stop are refused, not served first.
TEST(ServiceProcess, StopsPromptlyWithABurstStillQueued)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    const pid_t pid = pid_t(service.Pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::vector<int> clients;
    for (int i = 0; i < 400; ++i)
        clients.push_back(StartConnect(service.Port()));
    const std::vector<int> connected = Connected(clients, 10000);
    const char partial[] = "GET /v5/test/proxy HTTP/1.1\r\nHost: x\r\n";
    for (const int sock : connected)
        ::send(sock, partial, sizeof partial - 1, MSG_NOSIGNAL);
    QElapsedTimer timer;
    timer.start();
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(service.Stop(), 0);
    EXPECT_LT(timer.elapsed(), 5000);
    for (const int sock : clients)
        ::close(sock);
}

TEST(ServiceProcess, RefusesABadCommandLine)
{
    const QString data = TestSupport::NewTempFolder();
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("--port"), QStringLiteral("0")},
        {QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("70000")},
        {QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("x")},
        {QStringLiteral("--data"), data, QStringLiteral("--bogus"), QStringLiteral("1")},
        {QStringLiteral("--data")},
    };
    for (const QStringList& arguments : cases) {
        QString errorText;
        EXPECT_EQ(RunToEnd(arguments, errorText), 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(errorText.contains(QStringLiteral("usage:"))) << errorText.toStdString();
    }
}

TEST(ServiceProcess, KeepsNoticesAndReadMarksAcrossRestarts)
{
    const QString data = TestSupport::NewTempFolder();
    std::string id;
    {
        TServiceProcess service(data);
        TServiceClient client(service);
        const TRawReply all = client.Get("/message/all?Token=alice");
        ASSERT_EQ(all.Code(), 0) << all.Body;
        ASSERT_EQ(all.Json["payload"].Size(), 1u);
        id = all.Json["payload"][0]["ID"].GetString();
        ASSERT_EQ(client.Post("/message/setreaded?Token=alice", {TServiceClient::Field("messageID", id)}).Code(), 0);
    }
    TServiceProcess again(data);
    const TRawReply all = TServiceClient(again).Get("/message/all?Token=alice");
    ASSERT_EQ(all.Json["payload"].Size(), 1u) << "the welcome notice is seeded only once";
    EXPECT_EQ(std::string(all.Json["payload"][0]["ID"].GetString()), id);
    EXPECT_TRUE(all.Json["payload"][0]["readed"].GetBool());
}

TEST(ServiceProcess, NeverLogsTokensOrSignatures)
{
    TServiceProcess service;
    TServiceClient client(service);
    client.Get("/message/all?Token=secret-token-123&sign=ABCDEF0123&nonceStr=n1");
    client.Post("/message/setreaded?Token=secret-token-123", {TServiceClient::Field("messageID", "x"),
                                                               TServiceClient::Field("sign", "FEDCBA9876")});
    service.Stop();
    const QString log = service.ErrorOutput();
    EXPECT_TRUE(log.contains(QStringLiteral("/v5/message/all"))) << log.toStdString();
    for (const char* secret : {"secret-token-123", "ABCDEF0123", "FEDCBA9876"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
}

// Files sent as bytes never reached the request log (avatars, the personal
// cloud's and the team's archives, library archives and pictures, update
// packages), whatever their outcome. Each is logged once now, as every
// request routed to an endpoint is; the files of a published preview stay
// out of it.
TEST(ServiceProcess, LogsEveryRequestForAFileOnce)
{
    TServiceProcess service;
    TServiceClient client(service);
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::vector<std::pair<std::string, int>> files{{"/v5/user/avatar/7.png", 200},
                                                         {"/v5/sync/patchfile/" + key + ".zip", 404},
                                                         {"/v5/sync/revision/" + key + ".vd", 404},
                                                         {"/v5/coprojectsync/fetch/" + key + ".zip", 404},
                                                         {"/v5/coprojectsync/revision/" + key + ".zip", 404},
                                                         {"/v5/lib/file/" + key + ".zip", 404},
                                                         {"/v5/lib/thumb/" + key + ".png", 404},
                                                         {"/v5/software/package/plotvane-9.9.9.tar.gz", 404}};
    for (const auto& [path, status] : files)
        EXPECT_EQ(client.Send("GET", path).Status, status) << path;
    client.Get("/message/all");
    client.Send("GET", "/v5/share/" + key + "/index.html");
    service.Stop();
    const QString log = service.ErrorOutput();
    for (const auto& [path, status] : files) {
        const QString line = QStringLiteral("GET %1 -> %2 code %3\n").arg(QString::fromStdString(path)).arg(status).arg(status == 200 ? 0 : 1004);
        EXPECT_EQ(log.count(line), 1) << line.toStdString() << log.toStdString();
    }
    EXPECT_EQ(log.count(QStringLiteral("GET /v5/message/all -> ")), 1) << "a routed request, once";
    EXPECT_FALSE(log.contains(QStringLiteral("/v5/share/")));
}
