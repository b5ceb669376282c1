#pragma once
// The HTTP server with a deadline per request: each request must arrive whole
// (line, headers and body) within the deadline, or it is answered 408 and its
// connection closed; an idle connection is closed after the keep-alive time. Every wait also ends soon after Stop, so
// the server stops promptly however many clients hang.
#include "platform/net/TAcceptQueue.h"
#include "platform/net/TDeadlineStream.h"

#include <httplib.h>

#include <atomic>
#include <chrono>

namespace Net {

class TDeadlineServer : public httplib::Server {
public:
    TDeadlineServer(std::chrono::milliseconds requestDeadline, std::chrono::milliseconds keepAlive);
    // With a rule, a request is held to its progress (see
    // TDeadlineStream::StartRequest) instead of one deadline for the whole.
    TDeadlineServer(TDeadlineStream::TProgressRule rule, std::chrono::milliseconds keepAlive);

    // After a bind: how many connections the kernel holds for the server
    // while every worker is busy. The library asks for five; a burst beyond
    // them is dropped, and under load the kernel resets connections their
    // clients already took for open, so those requests get no reply at all.
    // False when the server is not bound.
    bool SetListenQueue(int length);

    // Serves with this many workers on a TAcceptQueue, so that a new
    // connection's wait for a worker counts against its first-byte deadline
    // and a kept-alive connection gives its worker up while others wait.
    // At most maxWaiting connections wait for a worker (0: no bound); a new
    // one beyond them sheds the one that waited longest.
    void UseWorkers(size_t count, size_t maxWaiting = 0);
    // How long a new connection has, counted from its accept, to send the
    // head of its request (its line and headers), and a later request on a
    // kept-alive connection from its first byte; past it the connection is
    // closed (zero: a silent new connection has the keep-alive time, from
    // when a worker takes it up). Bytes that came meanwhile are served
    // however late the worker comes. While others wait for a worker, a head
    // has only a short patience.
    void SetFirstByteDeadline(std::chrono::milliseconds deadline) { FFirstByte = deadline; }

    // Whether the current thread's last request ran out of time; the error
    // handler tells such a client so.
    static bool RequestTimedOut();

private:
    // Waits for a request's first byte: the first one of a connection
    // under the first-byte deadline, the next ones for the keep-alive time.
    bool AwaitRequest(TDeadlineStream& stream, bool first) const;
    bool AwaitFirstRequest(TDeadlineStream& stream, TDeadlineStream::TTime accepted) const;
    // Starts the rules of a request whose first byte came.
    void StartRequest(TDeadlineStream& stream, TDeadlineStream::TTime headStart) const;
    bool OthersWaiting() const;

    // Replaces the library's connection loop (its time-outs are per read).
    bool process_and_close_socket(socket_t sock) override;
    bool Stopping() const { return svr_sock_ == INVALID_SOCKET; }

    std::chrono::milliseconds FRequestDeadline;
    std::chrono::milliseconds FKeepAlive;
    bool FByProgress = false;
    TDeadlineStream::TProgressRule FRule;
    std::chrono::milliseconds FFirstByte{0};
    // The queue of the running server (owned by the library's loop).
    std::atomic<TAcceptQueue*> FQueue{nullptr};
};

} // namespace Net
