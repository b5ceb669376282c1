/*
 * Reads and writes a socket through short polls, so that a wait notices a deadline, a stop or a
 * change in crowding. Reads go through a 4096-byte buffer that outlives a request, so bytes that
 * came early are there for the next one. ReadDeadline combines the fixed deadline or progress rule
 * with the head's limit, and WaitToRead applies the result. SetReadDeadline and StartRequest
 * replace each other's rule, while StartHead adds its own on top until TrackHead sees the empty
 * line.
 */
#include "platform/net/TDeadlineStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Net {

namespace {

// How long one wait lasts at most before the stop flag is asked again.
constexpr std::chrono::milliseconds WaitSlice(50);

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

} // namespace

// The read deadline starts as the present moment, so one must be set before the first wait. FClock
// is declared ahead of FReadDeadline, which its initializer needs.
TDeadlineStream::TDeadlineStream(socket_t sock, std::chrono::milliseconds writeTimeout,
                                 std::function<bool()> stopping, TClock clock)
    : FSocket(sock),
      FWriteTimeout(writeTimeout),
      FStopping(std::move(stopping)),
      FClock(clock ? std::move(clock) : TClock([] { return std::chrono::steady_clock::now(); })),
      FReadDeadline(FClock())
{
}

void TDeadlineStream::SetReadDeadline(TTime deadline)
{
    FReadDeadline = deadline;
    FDeadlinePassed = false;
    FProgress = false;
}

void TDeadlineStream::StartRequest(const TProgressRule& rule)
{
    FRule = rule;
    FStart = FLastByte = FClock();
    FBytes = 0;
    FProgress = true;
    FDeadlinePassed = false;
}

void TDeadlineStream::StartHead(TTime start, std::chrono::milliseconds limit)
{
    FHeadActive = true;
    FHeadStart = start;
    FHeadLimit = limit;
    FHeadLineLength = 0;
}

void TDeadlineStream::SetCrowding(std::function<bool()> crowded, std::chrono::milliseconds patience)
{
    FCrowded = std::move(crowded);
    FPatience = patience;
}

// With a grace of 10 s, 1000 bytes per second and 5000 bytes received, the average allows 10 + 5 =
// 15 s from the start. If the last byte came at 8 s and Idle is 3 s, the deadline is 11 s. A
// crowded patience of 500 ms cuts the grace, giving 5.5 s. A zero rate earns no time beyond the
// grace.
TDeadlineStream::TTime TDeadlineStream::ReadDeadline() const
{
    const bool crowded = (FHeadActive || FProgress) && Crowded();
    TTime deadline = FReadDeadline;
    if (FProgress) {
        const auto earned = std::chrono::duration_cast<TTime::duration>(
            std::chrono::duration<double>(FRule.MinBytesPerSecond > 0 ? FBytes / FRule.MinBytesPerSecond : 0));
        const auto grace = crowded ? std::min(FRule.Grace, FPatience) : FRule.Grace;
        deadline = std::min(FLastByte + FRule.Idle, FStart + grace + earned);
    }
    if (FHeadActive)
        deadline = std::min(deadline, FHeadStart + (crowded ? std::min(FHeadLimit, FPatience) : FHeadLimit));
    return deadline;
}

// For "GET / HTTP/1.1" and an empty line, the first newline finds a length of 14 and the head goes
// on; the second finds 0 and ends it. The length is a field because a line may be spread over
// several reads.
void TDeadlineStream::TrackHead(const char* bytes, size_t size)
{
    for (size_t i = 0; i < size && FHeadActive; ++i) {
        if (bytes[i] == '\n') {
            FHeadActive = FHeadLineLength > 0;
            FHeadLineLength = 0;
        } else if (bytes[i] != '\r') {
            ++FHeadLineLength;
        }
    }
}

// False has two meanings, told apart by FDeadlinePassed: set when the time ran out, left as it was
// on a stop or a failed poll.
bool TDeadlineStream::Wait(short events, TTime deadline) const
{
    for (;;) {
        const TTime now = FClock();
        if (now >= deadline) {
            FDeadlinePassed = true;
            return false;
        }
        if (FStopping && FStopping())
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd entry{FSocket, events, 0};
        // The cast rounds down, so the added millisecond keeps a remainder below 1 ms from polling
        // with zero in a busy loop.
        const int ready = ::poll(&entry, 1, int(std::min(left, WaitSlice).count()) + 1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool TDeadlineStream::WaitToRead() const
{
    for (;;) {
        const TTime now = FClock();
        const TTime deadline = ReadDeadline();
        if (now >= deadline) {
            if (FHeadActive && Glance())
                return true;
            FDeadlinePassed = true;
            return false;
        }
        if (Wait(POLLIN, std::min(deadline, now + WaitSlice)))
            return true;
        // Wait sets the flag at the end of a mere slice too. Unset means a stop or a failed poll;
        // set, it is cleared and the real deadline is worked out again.
        if (!FDeadlinePassed)
            return false;
        FDeadlinePassed = false;
    }
}

bool TDeadlineStream::WaitForRequest()
{
    return FBufferPos < FBuffer.size() || WaitToRead();
}

bool TDeadlineStream::Glance() const
{
    if (FBufferPos < FBuffer.size())
        return true;
    pollfd entry{FSocket, POLLIN, 0};
    // A connection closed by the client also counts as ready; the recv that follows then reports
    // the end.
    return ::poll(&entry, 1, 0) > 0;
}

bool TDeadlineStream::is_readable() const
{
    return FBufferPos < FBuffer.size() || WaitToRead();
}

bool TDeadlineStream::is_writable() const
{
    // The time-out is counted afresh for each wait, so it limits a stall and not the whole reply.
    return Wait(POLLOUT, FClock() + FWriteTimeout);
}

bool TDeadlineStream::FillBuffer()
{
    // A deadline that has passed ends the request even while bytes keep
    // coming (a head only once what had arrived is read: it is short).
    if (!WaitToRead())
        return false;
    FBuffer.resize(4096);
    ssize_t n = -1;
    do {
        n = ::recv(FSocket, FBuffer.data(), FBuffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // After a close or an error the buffer is left empty, so the resized bytes are never handed
    // out as data.
    FBuffer.resize(n > 0 ? size_t(n) : 0);
    FBufferPos = 0;
    if (n > 0) {
        FBytes += double(n);
        FLastByte = FClock();
    }
    return n > 0;
}

ssize_t TDeadlineStream::read(char* ptr, size_t size)
{
    // Bytes already buffered are handed out without asking the clock.
    if (FBufferPos >= FBuffer.size() && !FillBuffer())
        return -1;
    const size_t n = std::min(size, FBuffer.size() - FBufferPos);
    std::memcpy(ptr, FBuffer.data() + FBufferPos, n);
    FBufferPos += n;
    // The head is followed as bytes are handed out, not as they arrive, so bytes left in the
    // buffer for a later request don't count towards this one.
    TrackHead(ptr, n);
    return ssize_t(n);
}

ssize_t TDeadlineStream::write(const char* ptr, size_t size)
{
    // Never a blocking send: a large body to a client that stops reading
    // would hold the worker past the time-out and past a stop. The library
    // writes the rest of a partial send again.
    for (;;) {
        if (!is_writable())
            return -1;
        const ssize_t n = ::send(FSocket, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return n;
    }
}

void TDeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(FSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

void TDeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

} // namespace Net
