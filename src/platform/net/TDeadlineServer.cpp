#include "platform/net/TDeadlineServer.h"

#include "platform/net/TDeadlineStream.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Net {

namespace {

// The connection this worker thread serves: the error handler runs inside
// the library's request code and asks it whether the deadline passed.
thread_local const TDeadlineStream* GCurrentStream = nullptr;

} // namespace

TDeadlineServer::TDeadlineServer(std::chrono::milliseconds requestDeadline, std::chrono::milliseconds keepAlive)
    : FRequestDeadline(requestDeadline), FKeepAlive(keepAlive)
{
}

TDeadlineServer::TDeadlineServer(TDeadlineStream::TProgressRule rule, std::chrono::milliseconds keepAlive)
    : FRequestDeadline(rule.Grace), FKeepAlive(keepAlive), FByProgress(true), FRule(rule)
{
}

bool TDeadlineServer::SetListenQueue(int length)
{
    // listen() on a listening socket only changes the length of its queue.
    const socket_t sock = svr_sock_;
    return sock != INVALID_SOCKET && ::listen(sock, length) == 0;
}

bool TDeadlineServer::RequestTimedOut()
{
    return GCurrentStream && GCurrentStream->DeadlinePassed();
}

bool TDeadlineServer::process_and_close_socket(socket_t sock)
{
    const auto writeTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
    TDeadlineStream stream(sock, writeTimeout, [this] { return Stopping(); });
    GCurrentStream = &stream;
    bool ok = true;
    for (size_t left = keep_alive_max_count_; left > 0 && !Stopping(); --left) {
        stream.SetReadDeadline(stream.Now() + FKeepAlive);
        if (!stream.WaitForRequest())
            break;
        if (FByProgress)
            stream.StartRequest(FRule);
        else
            stream.SetReadDeadline(stream.Now() + FRequestDeadline);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, {});
        // A request that ran out of time got its 408; what the client sends
        // after it is the rest of that request, not a new one, so waiting for
        // it would only hold a worker for another deadline.
        if (!ok || closed || stream.DeadlinePassed())
            break;
    }
    GCurrentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace Net
