#include "platform/net/TDeadlineServer.h"

#include "platform/net/TDeadlineStream.h"

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace Net {

namespace {

// The connection this worker thread serves: the error handler runs inside
// the library's request code and asks it whether the deadline passed.
thread_local const TDeadlineStream* GCurrentStream = nullptr;

// How often an idle kept-alive connection looks whether others wait.
constexpr std::chrono::milliseconds YieldCheck(100);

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

void TDeadlineServer::UseWorkers(size_t count)
{
    new_task_queue = [this, count] {
        auto* queue = new TAcceptQueue(count);
        FQueue = queue;
        return queue;
    };
}

bool TDeadlineServer::OthersWaiting() const
{
    const TAcceptQueue* queue = FQueue.load();
    return queue && queue->Waiting() > 0;
}

bool TDeadlineServer::AwaitRequest(TDeadlineStream& stream, bool first) const
{
    const TDeadlineStream::TTime accepted = TAcceptQueue::AcceptedAt();
    if (first && FFirstByte.count() > 0 && accepted != TDeadlineStream::TTime{}) {
        // A connection that waited past its deadline for a worker still
        // gets a glance: what it sent meanwhile is served.
        stream.SetReadDeadline(std::max(accepted + FFirstByte, stream.Now() + std::chrono::milliseconds(1)));
        return stream.WaitForRequest();
    }
    const TDeadlineStream::TTime until = stream.Now() + FKeepAlive;
    for (;;) {
        stream.SetReadDeadline(std::min(until, stream.Now() + YieldCheck));
        if (stream.WaitForRequest())
            return true;
        // An idle connection holds its worker only while nobody else needs one.
        if (!stream.DeadlinePassed() || stream.Now() >= until || (!first && OthersWaiting()))
            return false;
    }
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
        if (!AwaitRequest(stream, left == keep_alive_max_count_))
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
