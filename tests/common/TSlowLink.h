#pragma once
// A slow uplink between the program and a local server: it relays every
// connection to the server, passing what the program sends at a fixed rate
// and what the server sends back at once. When the server closes its side the
// link closes the program's side too, whatever the program was still
// sending - as a server far away does (its answer travels, what is unread
// is reset).
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class TSlowLink {
public:
    TSlowLink(int serverPort, int bytesPerSecond) : FServerPort(serverPort), FRate(bytesPerSecond)
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        // A small receive buffer on the accepted side, so the program's own
        // buffers fill as on a slow line instead of vanishing into ours.
        const int small = 16 * 1024;
        ::setsockopt(FListener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address = Loopback(0);
        ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(FListener, 8);
        socklen_t length = sizeof address;
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Run(); });
    }
    ~TSlowLink()
    {
        FStop = true;
        FThread.join();
        for (const TPair& pair : FPairs)
            CloseBoth(pair);
        ::close(FListener);
    }
    TSlowLink(const TSlowLink&) = delete;
    TSlowLink& operator=(const TSlowLink&) = delete;

    // "http://127.0.0.1:PORT"
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
    // Connections the server closed while the program was still sending.
    int CutWhileSending() const { return FCuts; }

private:
    struct TPair {
        int Program = -1;
        int Server = -1;
    };
    static constexpr auto Tick = std::chrono::milliseconds(20);

    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static void CloseBoth(const TPair& pair)
    {
        ::close(pair.Program);
        ::close(pair.Server);
    }

    // Polls in short ticks; each tick passes at most rate * tick bytes upward.
    void Run()
    {
        while (!FStop) {
            std::vector<pollfd> waits{{FListener, POLLIN, 0}};
            for (const TPair& pair : FPairs)
                waits.push_back({pair.Server, POLLIN, 0});
            ::poll(waits.data(), nfds_t(waits.size()), int(Tick.count()));
            if (waits[0].revents & POLLIN)
                Accept();
            const size_t budget = std::max<size_t>(1, size_t(FRate) * size_t(Tick.count()) / 1000);
            std::vector<TPair> alive;
            for (const TPair& pair : FPairs) {
                if (Pass(pair, budget))
                    alive.push_back(pair);
                else
                    CloseBoth(pair);
            }
            FPairs = std::move(alive);
        }
    }

    void Accept()
    {
        const int program = ::accept(FListener, nullptr, nullptr);
        if (program < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = Loopback(FServerPort);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            CloseBoth({program, server});
            return;
        }
        FPairs.push_back({program, server});
    }

    // One tick of one connection; false once it is over.
    bool Pass(const TPair& pair, size_t budget)
    {
        char buffer[64 * 1024];
        // Down: everything the server has said, at once.
        for (;;) {
            const ssize_t n = ::recv(pair.Server, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                pollfd unread{pair.Program, POLLIN, 0};
                if (::poll(&unread, 1, 0) > 0)
                    ++FCuts;
                return false;
            }
            if (n < 0)
                break;
            ::send(pair.Program, buffer, size_t(n), MSG_NOSIGNAL);
        }
        // Up: the program's bytes, no more than the rate allows.
        const ssize_t n = ::recv(pair.Program, buffer, std::min(budget, sizeof buffer), MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n > 0) {
            // The server may go between the two halves of a tick: what the
            // program sent cannot be passed on, so it was cut while sending.
            if (::send(pair.Server, buffer, size_t(n), MSG_NOSIGNAL) == n)
                return true;
            ++FCuts;
            return false;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }

    int FServerPort;
    int FRate;
    int FListener = -1;
    int FPort = 0;
    std::vector<TPair> FPairs;
    std::atomic<bool> FStop{false};
    std::atomic<int> FCuts{0};
    std::thread FThread;
};
