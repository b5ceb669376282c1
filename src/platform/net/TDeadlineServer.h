#pragma once
// The HTTP server with a deadline per request: each request must arrive whole
// (line, headers and body) within the deadline, or it is answered 408 and its
// connection closed; an idle connection is closed after the keep-alive time. Every wait also ends soon after Stop, so
// the server stops promptly however many clients hang.
#include "platform/net/TDeadlineStream.h"

#include <httplib.h>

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

    // Whether the current thread's last request ran out of time; the error
    // handler tells such a client so.
    static bool RequestTimedOut();

private:
    // Replaces the library's connection loop (its time-outs are per read).
    bool process_and_close_socket(socket_t sock) override;
    bool Stopping() const { return svr_sock_ == INVALID_SOCKET; }

    std::chrono::milliseconds FRequestDeadline;
    std::chrono::milliseconds FKeepAlive;
    bool FByProgress = false;
    TDeadlineStream::TProgressRule FRule;
};

} // namespace Net
