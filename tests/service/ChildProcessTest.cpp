// The helper programs the service runs (exports, previews) must not inherit
// its sockets or database: a socket left open in a child keeps a client's
// connection alive until the child ends.
#include "ChildProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A descriptor of the service's own, placed at a number the test chooses.
class TOpenDescriptor {
public:
    explicit TOpenDescriptor(int number)
    {
        const int fd = ::open("/dev/null", O_RDONLY);
        FNumber = fd >= 0 ? ::dup2(fd, number) : -1;
        if (fd >= 0 && fd != FNumber)
            ::close(fd);
    }
    ~TOpenDescriptor()
    {
        if (FNumber >= 0)
            ::close(FNumber);
    }
    int Number() const { return FNumber; }

private:
    int FNumber = -1;
};

// The highest descriptor number this process may open, after raising its
// own limit as far as it is allowed: 1500 where possible, past the 1024 a
// busy service passes when a thousand clients are connected.
int HighDescriptorNumber()
{
    rlimit open{};
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
        return 1000;
    if (open.rlim_cur < open.rlim_max && open.rlim_cur < 2048) {
        open.rlim_cur = std::min<rlim_t>(open.rlim_max, 2048);
        ::setrlimit(RLIMIT_NOFILE, &open);
        ::getrlimit(RLIMIT_NOFILE, &open);
    }
    return int(std::min<rlim_t>(1500, open.rlim_cur - 1));
}

TEST(ChildProcess, TheChildInheritsNoneOfTheServicesDescriptorsHoweverHigh)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int highNumber = HighDescriptorNumber();
    const TOpenDescriptor low(40), high(highNumber);
    ASSERT_EQ(low.Number(), 40);
    ASSERT_EQ(high.Number(), highNumber);
    const QString output = dir.filePath(QStringLiteral("fds.txt"));
    const PlvService::TChildResult result =
        PlvService::TChildProcess::Run(QStringLiteral("/bin/ls"), {QStringLiteral("/proc/self/fd")}, 30000, 0, output);
    ASSERT_TRUE(result.Exited);
    ASSERT_EQ(result.ExitCode, 0);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> open = file.readAll().split('\n');
    EXPECT_TRUE(open.contains("1")) << "its output still goes to the file";
    EXPECT_FALSE(open.contains("40"));
    EXPECT_FALSE(open.contains(QByteArray::number(highNumber)));
}

// A killed child cannot clear its temporary files: the service names the
// folder they go to, and without one the child keeps the service's own.
TEST(ChildProcess, TheChildMakesItsTemporaryFilesWhereTheServiceSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString given = dir.filePath(QStringLiteral("work/tmp"));
    const QByteArray inherited = qgetenv("TMPDIR");
    const struct {
        QString Folder;
        QByteArray Seen;
    } cases[] = {{given, given.toLocal8Bit()}, {QString(), inherited}};
    for (const auto& item : cases) {
        const QString output = dir.filePath(QStringLiteral("env.txt"));
        const PlvService::TChildResult result = PlvService::TChildProcess::Run(
                QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s|%s' \"$TMPDIR\" \"$HOME\"")}, 30000, 0,
                output, nullptr, item.Folder);
        ASSERT_TRUE(result.Exited);
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), item.Seen + '|' + qgetenv("HOME")) << "the rest of the environment is kept";
    }
}

} // namespace
