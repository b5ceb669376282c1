// The program itself: its first line, where it listens, how it stops, and
// that its data outlives it.
#include "ServiceClient.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
