#pragma once
// Raw connections to a server on this machine, for tests that play clients
// no HTTP library would be: each connects and sends the start of a request,
// then does whatever its test wants with the socket.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// Opens `count` connections to the loopback port and sends `start(i)` on the
// i-th; the sockets that connected (a refused one is left out). The caller
// closes them.
inline std::vector<int> OpenLoopbackConnections(int port, int count, const std::function<std::string(int i)>& start)
{
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(sock);
            continue;
        }
        const std::string bytes = start(i);
        ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        sockets.push_back(sock);
    }
    return sockets;
}

} // namespace TestSupport
