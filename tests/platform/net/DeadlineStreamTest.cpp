// The HTTP server's connection with a deadline per whole request; no real
// time passes in the reading test.
#include "platform/net/TDeadlineStream.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <unistd.h>

using Net::TDeadlineStream;

// The deadline is checked on every read, so a client that keeps sending a
// byte now and then cannot stretch one request.
TEST(DeadlineStream, ReadsUntilTheDeadlineAndNoLonger)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TDeadlineStream::TTime now{};
    TDeadlineStream stream(pair[0], std::chrono::seconds(1), [] { return false; }, [&now] { return now; });
    stream.SetReadDeadline(now + std::chrono::seconds(10));
    ASSERT_EQ(::write(pair[1], "GET", 3), 3);
    char buffer[8] = {};
    EXPECT_TRUE(stream.WaitForRequest());
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 3);
    EXPECT_FALSE(stream.DeadlinePassed());

    now += std::chrono::seconds(10);
    ASSERT_EQ(::write(pair[1], " / ", 3), 3);
    EXPECT_EQ(stream.read(buffer, sizeof buffer), -1);
    EXPECT_TRUE(stream.DeadlinePassed());

    // A new request gets a new deadline.
    stream.SetReadDeadline(now + std::chrono::seconds(10));
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 3);
    EXPECT_EQ(stream.write("OK", 2), 2);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(DeadlineStream, AStoppingServerEndsEveryWait)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    bool stopping = false;
    TDeadlineStream stream(pair[0], std::chrono::seconds(1), [&stopping] { return stopping; });
    stream.SetReadDeadline(stream.Now() + std::chrono::hours(1));
    stopping = true;
    char buffer[4];
    EXPECT_FALSE(stream.WaitForRequest());
    EXPECT_EQ(stream.read(buffer, sizeof buffer), -1);
    EXPECT_FALSE(stream.DeadlinePassed());
    ::close(pair[0]);
    ::close(pair[1]);
}

// A client that stops reading a large body: the writes give up when the
// server stops instead of blocking in the kernel's send.
TEST(DeadlineStream, AStoppingServerEndsAWriteNobodyReads)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    int stops = 0;
    TDeadlineStream stream(pair[0], std::chrono::hours(1), [&stops] { return ++stops > 3; });
    const std::string body(16 << 20, 'x'); // far more than a socket buffers
    size_t written = 0;
    while (written < body.size()) {
        const ssize_t n = stream.write(body.data() + written, body.size() - written);
        if (n < 0)
            break;
        written += size_t(n);
    }
    EXPECT_LT(written, body.size());
    ::close(pair[0]);
    ::close(pair[1]);
}

// Under a progress rule a request lives as long as it keeps coming: a large
// upload on a slow link goes on past the first deadline, a trickle or a
// pause is cut off.
TEST(DeadlineStream, AProgressRuleKeepsAStreamingRequestAndCutsATrickleOrAPause)
{
    using namespace std::chrono_literals;
    const TDeadlineStream::TProgressRule rule{10s, 10s, 1000};
    struct TRow {
        const char* Name;
        std::chrono::seconds Step; // between chunks
        int ChunkBytes;
        int Chunks;
        bool Whole;
    };
    const TRow rows[] = {
        {"2000 bytes a second for a minute", 1s, 2000, 60, true},
        {"a byte every 4 seconds", 4s, 1, 10, false},
        {"fast, then silent for 11 seconds", 11s, 50000, 3, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        TDeadlineStream::TTime now{};
        TDeadlineStream stream(pair[0], std::chrono::seconds(1), [] { return false; }, [&now] { return now; });
        stream.StartRequest(rule);
        bool whole = true;
        std::string chunk(size_t(row.ChunkBytes), 'x');
        std::string buffer(size_t(row.ChunkBytes), '\0');
        for (int i = 0; i < row.Chunks && whole; ++i) {
            now += row.Step;
            ASSERT_EQ(::write(pair[1], chunk.data(), chunk.size()), ssize_t(chunk.size()));
            for (size_t got = 0; got < chunk.size() && whole;) {
                const ssize_t n = stream.read(buffer.data(), buffer.size() - got);
                whole = n > 0;
                got += n > 0 ? size_t(n) : 0;
            }
        }
        EXPECT_EQ(whole, row.Whole);
        EXPECT_EQ(stream.DeadlinePassed(), !row.Whole);
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

// The line and headers of a request have a deadline of their own from the
// first byte, shorter while others wait for a worker; once they are whole
// the body has its progress rule. A read that is still allowed ends here by
// the stop flag, so a wait shows whether the deadline passed.
TEST(DeadlineStream, AHeadHasItsOwnDeadlineShortWhileOthersWait)
{
    using namespace std::chrono_literals;
    const TDeadlineStream::TProgressRule rule{10s, 10s, 1000};
    struct TRow {
        const char* Name;
        const char* Sent;
        std::chrono::milliseconds Pause;
        bool Crowded;
        bool Cut;
    };
    const TRow rows[] = {
        {"a byte, then 3 s", "G", 3s, false, true},
        {"a request line, then 3 s", "GET / HTTP/1.1\r\n", 3s, false, true},
        {"a request line, then 1 s", "GET / HTTP/1.1\r\n", 1s, false, false},
        {"a request line, then 1 s while others wait", "GET / HTTP/1.1\r\n", 1s, true, true},
        {"a request line, then 0.3 s while others wait", "GET / HTTP/1.1\r\n", 300ms, true, false},
        {"a whole head, then 5 s of its body's grace", "POST / HTTP/1.1\r\nA: b\r\n\r\n", 5s, false, false},
        {"a head ended by bare line feeds, then 5 s", "POST / HTTP/1.1\nA: b\n\n", 5s, false, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        TDeadlineStream::TTime now{};
        int asks = 0;
        TDeadlineStream stream(pair[0], std::chrono::seconds(1), [&asks] { return ++asks > 3; },
                               [&now] { return now; });
        stream.SetCrowding([&row] { return row.Crowded; }, 500ms);
        stream.StartRequest(rule);
        stream.StartHead(now, 2s);
        const std::string sent = row.Sent;
        ASSERT_EQ(::write(pair[1], sent.data(), sent.size()), ssize_t(sent.size()));
        std::string buffer(sent.size(), '\0');
        for (size_t got = 0; got < sent.size();) {
            const ssize_t n = stream.read(buffer.data() + got, sent.size() - got);
            ASSERT_GT(n, 0);
            got += size_t(n);
        }
        now += row.Pause;
        asks = 0;
        char more[4];
        EXPECT_EQ(stream.read(more, sizeof more), -1);
        EXPECT_EQ(stream.DeadlinePassed(), row.Cut);
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

// What had arrived when a head's time ran out (a connection that waited for
// a worker) is still read; nothing more is waited for.
TEST(DeadlineStream, AHeadPastItsDeadlineIsReadAsFarAsItArrived)
{
    using namespace std::chrono_literals;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TDeadlineStream::TTime now{};
    TDeadlineStream stream(pair[0], std::chrono::seconds(1), [] { return false; }, [&now] { return now; });
    stream.StartRequest({10s, 10s, 1000});
    stream.StartHead(now, 2s);
    ASSERT_EQ(::write(pair[1], "GET", 3), 3);
    now += 5s;
    char buffer[8];
    EXPECT_EQ(stream.read(buffer, sizeof buffer), 3);
    EXPECT_EQ(stream.read(buffer, sizeof buffer), -1);
    EXPECT_TRUE(stream.DeadlinePassed());
    ::close(pair[0]);
    ::close(pair[1]);
}
