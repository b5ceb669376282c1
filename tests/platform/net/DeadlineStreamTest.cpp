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
