// Clients that trickle their requests: they get their 408 and lose their
// connection, and meanwhile the service keeps answering everyone else.
#include "ServiceClient.h"
#include "common/LoopbackConnections.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connections that send a request's head and then one byte of its body
// every 200 ms, from one thread, until the test ends or the service closes
// them.
class TSlowClients {
public:
    TSlowClients(int port, int count)
        : FSockets(TestSupport::OpenLoopbackConnections(port, count, [](int) {
              return std::string("POST /v5/test/proxy HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-Length: 100000\r\n\r\n");
          }))
    {
        FTrickle = std::thread([this] {
            while (!FStop) {
                for (const int sock : FSockets)
                    ::send(sock, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~TSlowClients()
    {
        FStop = true;
        FTrickle.join();
        for (const int sock : FSockets)
            ::close(sock);
    }
    size_t Count() const { return FSockets.size(); }
    int Socket(size_t i) const { return FSockets[i]; }

private:
    std::vector<int> FSockets;
    std::atomic<bool> FStop{false};
    std::thread FTrickle;
};

// What the service sends on one connection until it closes it (or the wait
// ends), and when the 408 and the close came, in ms of the timer given.
struct TSlowEnd {
    std::string Received;
    qint64 RefusedAt = -1;
    qint64 ClosedAt = -1;
};

TSlowEnd ReadUntilClosed(int sock, const QElapsedTimer& timer, qint64 untilMs)
{
    TSlowEnd end;
    while (timer.elapsed() < untilMs) {
        pollfd entry{sock, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) {
            end.ClosedAt = timer.elapsed();
            return end;
        }
        end.Received.append(buffer, size_t(n));
        if (end.RefusedAt < 0 && end.Received.find("\r\n\r\n") != std::string::npos)
            end.RefusedAt = timer.elapsed();
    }
    return end;
}

} // namespace

TEST(SlowClients, GetTheir408AndLoseTheConnection)
{
    constexpr qint64 deadlineMs = 6000;
    TServiceProcess service(TestSupport::NewTempFolder(),
                            {QStringLiteral("--request-deadline"), QString::number(deadlineMs)});
    ASSERT_TRUE(service.IsRunning());
    QElapsedTimer timer;
    timer.start();
    TSlowClients slow(service.Port(), 2);
    ASSERT_EQ(slow.Count(), 2u);
    // Closed with the 408 at the deadline; the old loop took what came after
    // the 408 for a new request and waited a second deadline for it. The gap
    // between the 408 and the close tells the two apart however busy the
    // machine is.
    for (size_t i = 0; i < slow.Count(); ++i) {
        const TSlowEnd end = ReadUntilClosed(slow.Socket(i), timer, 4 * deadlineMs);
        EXPECT_EQ(end.Received.rfind("HTTP/1.1 408", 0), 0u) << end.Received;
        ASSERT_GE(end.RefusedAt, 0) << end.Received;
        ASSERT_GE(end.ClosedAt, 0) << end.Received << " never closed";
        EXPECT_GE(end.RefusedAt, deadlineMs - 500) << "not before the deadline";
        EXPECT_LT(end.ClosedAt - end.RefusedAt, deadlineMs / 2) << end.Received;
    }
}

// A bounded number of local connections: 16 slow ones and one normal client.
TEST(SlowClients, SixteenOfThemDoNotHoldUpANormalRequest)
{
    constexpr qint64 deadlineMs = 30000;
    TServiceProcess service(TestSupport::NewTempFolder(),
                            {QStringLiteral("--request-deadline"), QString::number(deadlineMs)});
    ASSERT_TRUE(service.IsRunning());
    TSlowClients slow(service.Port(), 16);
    ASSERT_EQ(slow.Count(), 16u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // every slow one holds its worker
    TServiceClient client(service);
    QElapsedTimer timer;
    timer.start();
    const TRawReply reply = client.Get("/test/proxy");
    const qint64 answerMs = timer.elapsed();
    std::cout << "[ figure   ] normal request answered in " << answerMs << " ms while " << slow.Count()
              << " slow clients hang on (bound " << deadlineMs / 2 << " ms)" << std::endl;
    EXPECT_EQ(reply.Status, 200);
    // Before, it waited for the slow clients' deadlines.
    EXPECT_LT(answerMs, deadlineMs / 2);
}

// Eighty slow clients, each allowed a minute: they used to take every
// worker, and a normal request waited for their deadline.
TEST(SlowClients, EightyOfThemLeaveWorkersForANormalRequest)
{
    TServiceProcess service(TestSupport::NewTempFolder(), {QStringLiteral("--request-deadline"), QStringLiteral("60000")});
    ASSERT_TRUE(service.IsRunning());
    TSlowClients slow(service.Port(), 80);
    ASSERT_EQ(slow.Count(), 80u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // every slow one holds its worker
    TServiceClient client(service, 50);
    const TRawReply reply = client.Get("/test/proxy");
    EXPECT_EQ(reply.Status, 200) << "no answer while the slow clients hang on";
}

namespace {

// Connections that each send the start of a request (one byte, or a whole
// request line) and then nothing more, as long as the test holds them.
class THalfRequests {
public:
    THalfRequests(int port, int count)
        : FSockets(TestSupport::OpenLoopbackConnections(
              port, count, [](int i) { return std::string(i % 2 ? "G" : "GET /v5/test/proxy HTTP/1.1\r\n"); }))
    {
    }
    ~THalfRequests()
    {
        for (const int sock : FSockets)
            ::close(sock);
    }
    size_t Count() const { return FSockets.size(); }

private:
    std::vector<int> FSockets;
};

} // namespace

// More slow connections than workers: each sends a byte or a request line
// and waits, or sends its head and trickles its body. They used to hold
// every worker for the whole request deadline, and a normal request waited
// behind them for it.
TEST(SlowClients, HundredsMoreThanTheWorkersLeaveANormalRequestAnsweredSoon)
{
    constexpr qint64 deadlineMs = 30000;
    struct TRow {
        const char* Name;
        std::function<std::shared_ptr<void>(int port)> Open;
    };
    const TRow rows[] = {
        {"a byte or a request line, then nothing", [](int port) { return std::make_shared<THalfRequests>(port, 400); }},
        {"a head, then a body byte every 200 ms", [](int port) { return std::make_shared<TSlowClients>(port, 400); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TServiceProcess service(TestSupport::NewTempFolder(),
                                {QStringLiteral("--request-deadline"), QString::number(deadlineMs)});
        ASSERT_TRUE(service.IsRunning());
        const std::shared_ptr<void> slow = row.Open(service.Port());
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the first of them hold their workers
        TServiceClient client(service, 60);
        QElapsedTimer timer;
        timer.start();
        const TRawReply reply = client.Get("/test/proxy");
        const qint64 answerMs = timer.elapsed();
        EXPECT_EQ(reply.Status, 200);
        EXPECT_LT(answerMs, deadlineMs / 4) << "answered after " << answerMs << " ms";
    }
}

TEST(SlowClients, LogLinesOfConcurrentRequestsStayWhole)
{
    TServiceProcess service;
    ASSERT_TRUE(service.IsRunning());
    std::vector<std::thread> clients;
    for (int i = 0; i < 12; ++i)
        clients.emplace_back([&service, i] {
            TServiceClient client(service);
            for (int n = 0; n < 8; ++n)
                client.Get("/test/proxy?n=" + std::to_string(i) + "-" + std::to_string(n));
        });
    for (std::thread& client : clients)
        client.join();
    service.Stop();
    const QStringList lines = service.ErrorOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 12 * 8);
    const QRegularExpression whole(QStringLiteral("^GET /v5/test/proxy -> 200 code -?\\d+$"));
    for (const QString& line : lines)
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}
