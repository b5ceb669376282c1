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

// What a connection that has sent no whole head yet may hold its worker
// while others wait for one. An honest client sends its head at once; a
// crowd of clients that each send a byte and wait then costs each worker
// this much per connection, not a deadline.
constexpr std::chrono::milliseconds CrowdedPatience(500);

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

void TDeadlineServer::UseWorkers(size_t count, size_t maxWaiting)
{
    new_task_queue = [this, count, maxWaiting] {
        auto* queue = new TAcceptQueue(count, maxWaiting);
        FQueue = queue;
        return queue;
    };
}

bool TDeadlineServer::OthersWaiting() const
{
    const TAcceptQueue* queue = FQueue.load();
    return queue && queue->Waiting() > 0;
}

bool TDeadlineServer::AwaitFirstRequest(TDeadlineStream& stream, TDeadlineStream::TTime accepted) const
{
    for (;;) {
        const auto limit = OthersWaiting() ? std::min(FFirstByte, CrowdedPatience) : FFirstByte;
        const TDeadlineStream::TTime until = accepted + limit;
        stream.SetReadDeadline(std::min(until, stream.Now() + YieldCheck));
        if (stream.WaitForRequest())
            return true;
        if (!stream.DeadlinePassed())
            return false;
        // A connection that waited past its deadline for a worker still
        // gets a glance: what it sent meanwhile is served.
        if (stream.Now() >= until)
            return stream.Glance();
    }
}

bool TDeadlineServer::AwaitRequest(TDeadlineStream& stream, bool first) const
{
    const TDeadlineStream::TTime accepted = TAcceptQueue::AcceptedAt();
    if (first && FFirstByte.count() > 0 && accepted != TDeadlineStream::TTime{})
        return AwaitFirstRequest(stream, accepted);
    const TDeadlineStream::TTime until = stream.Now() + FKeepAlive;
    for (;;) {
        stream.SetReadDeadline(std::min(until, stream.Now() + YieldCheck));
        if (stream.WaitForRequest())
            return true;
        if (!stream.DeadlinePassed())
            return false;
        // An idle connection holds its worker only while nobody else needs
        // one; a request that began meanwhile is served, not cut off with
        // its connection.
        if (stream.Now() >= until || (!first && OthersWaiting()))
            return stream.Glance();
    }
}

void TDeadlineServer::StartRequest(TDeadlineStream& stream, TDeadlineStream::TTime headStart) const
{
    if (FByProgress)
        stream.StartRequest(FRule);
    else
        stream.SetReadDeadline(stream.Now() + FRequestDeadline);
    if (FFirstByte.count() > 0)
        stream.StartHead(headStart, FFirstByte);
}

bool TDeadlineServer::RequestTimedOut()
{
    return GCurrentStream && GCurrentStream->DeadlinePassed();
}

bool TDeadlineServer::process_and_close_socket(socket_t sock)
{
    const auto writeTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
    if (TAcceptQueue::Shedding()) {
        ::close(sock);
        return false;
    }
    TDeadlineStream stream(sock, writeTimeout, [this] { return Stopping(); });
    stream.SetCrowding([this] { return OthersWaiting(); }, CrowdedPatience);
    GCurrentStream = &stream;
    bool ok = true;
    for (size_t left = keep_alive_max_count_; left > 0 && !Stopping(); --left) {
        const bool first = left == keep_alive_max_count_;
        if (!AwaitRequest(stream, first))
            break;
        const TDeadlineStream::TTime accepted = TAcceptQueue::AcceptedAt();
        StartRequest(stream, first && accepted != TDeadlineStream::TTime{} ? accepted : stream.Now());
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
