#pragma once
// One client connection as the HTTP library reads and writes it, with a
// deadline for reading a whole request (its line, headers and body) rather
// than a time-out per read: a client that sends one byte a second would
// otherwise hold a worker for hours. Waits are cut into short slices that
// also end when the server stops.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

namespace Net {

class TDeadlineStream : public httplib::Stream {
public:
    using TTime = std::chrono::steady_clock::time_point;
    using TClock = std::function<TTime()>;

    // stopping is asked during every wait; clock defaults to the steady clock.
    TDeadlineStream(socket_t sock, std::chrono::milliseconds writeTimeout, std::function<bool()> stopping,
                    TClock clock = {});

    // What keeps a long request alive: bytes arriving at least this fast on
    // average (after the grace time) and never a longer silence than idle.
    struct TProgressRule {
        std::chrono::milliseconds Grace{0};
        std::chrono::milliseconds Idle{0};
        double MinBytesPerSecond = 0;
    };

    // Reads fail once the clock reaches the deadline.
    void SetReadDeadline(TTime deadline);
    // From now on reads fail once the request falls below the rule: a large
    // upload on a slow link may take as long as it keeps coming, a client
    // that trickles a byte now and then is cut off as with a fixed deadline.
    void StartRequest(const TProgressRule& rule);
    // From start, the head of the request (its line and headers) has limit
    // to arrive whole, whatever the rule for its body: a client that sends a
    // byte or a request line and then waits holds its worker no longer.
    void StartHead(TTime start, std::chrono::milliseconds limit);
    // While crowded() says that other connections wait for a worker, a head
    // has only patience from its start, and a body under a progress rule
    // only patience of grace: what a slow client holds is then short, what
    // an honest one sends at once is read.
    void SetCrowding(std::function<bool()> crowded, std::chrono::milliseconds patience);
    TTime Now() const { return FClock(); }
    // Waits until the next request's first byte arrives; false when the
    // deadline passed, the client left or the server stops.
    bool WaitForRequest();
    // Without waiting: whether bytes of a request wait to be read.
    bool Glance() const;
    // Whether a read failed because the deadline passed.
    bool DeadlinePassed() const { return FDeadlinePassed; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return FSocket; }

private:
    bool Wait(short events, TTime deadline) const;
    // Waits to read under ReadDeadline, asked again on every slice since
    // crowding comes and goes; a head whose time is up still gets what
    // already arrived.
    bool WaitToRead() const;
    bool Crowded() const { return FCrowded && FCrowded(); }
    bool FillBuffer();
    void TrackHead(const char* bytes, size_t size);

    socket_t FSocket;
    std::chrono::milliseconds FWriteTimeout;
    std::function<bool()> FStopping;
    TClock FClock;
    TTime ReadDeadline() const;

    TTime FReadDeadline;
    // The request under a progress rule: its start, its bytes so far and
    // when the last came.
    bool FProgress = false;
    TProgressRule FRule;
    TTime FStart;
    TTime FLastByte;
    double FBytes = 0;
    // The head being read: its deadline, and the length of its current line
    // (an empty line ends it).
    bool FHeadActive = false;
    TTime FHeadStart;
    std::chrono::milliseconds FHeadLimit{0};
    size_t FHeadLineLength = 0;
    std::function<bool()> FCrowded;
    std::chrono::milliseconds FPatience{0};
    mutable bool FDeadlinePassed = false;
    std::string FBuffer;
    size_t FBufferPos = 0;
};

} // namespace Net
