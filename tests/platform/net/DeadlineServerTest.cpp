// The server's listening queue: a crowd of clients connecting at once.
#include "platform/net/TDeadlineServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Starts a non-blocking connect to the loopback port.
int StartConnect(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return sock;
}

// How many of the sockets have their connection made within waitMs.
int Connected(const std::vector<int>& sockets, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    std::vector<bool> done(sockets.size(), false);
    while (made < int(sockets.size()) && timer.elapsed() < waitMs) {
        for (size_t i = 0; i < sockets.size(); ++i) {
            pollfd entry{sockets[i], POLLOUT, 0};
            if (done[i] || ::poll(&entry, 1, 0) <= 0)
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(sockets[i], SOL_SOCKET, SO_ERROR, &error, &length);
            done[i] = error == 0;
            made += error == 0 ? 1 : 0;
        }
        pollfd none{-1, 0, 0};
        ::poll(&none, 1, 10);
    }
    return made;
}

} // namespace

// Nobody accepts yet, as when every worker is busy for a moment: the
// connections wait in the queue. With the library's queue of five, the
// rest had their first attempt dropped and tried again a second later.
TEST(DeadlineServer, ACrowdConnectingAtOnceWaitsInTheQueueInsteadOfTryingAgain)
{
    using namespace std::chrono_literals;
    Net::TDeadlineServer server(1s, 1s);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    ASSERT_TRUE(server.SetBacklog(64));
    std::vector<int> sockets;
    for (int i = 0; i < 40; ++i)
        sockets.push_back(StartConnect(port));
    // Well under the second after which a dropped attempt is made again.
    EXPECT_EQ(Connected(sockets, 500), 40);
    for (const int sock : sockets)
        ::close(sock);
}
