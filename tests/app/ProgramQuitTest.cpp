// Quitting the program, again and again: each run starts the program's own
// entry in a process of its own, lets its window show, rests the mouse on a
// hinted button and closes the window. A quit that hangs (static objects
// freed in an order where one waits on another already gone) shows as a
// process that does not end.
#include "ChildSandbox.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Far above a normal quit even in a sanitised debug build on a busy machine;
// a hang never ends, so the bound only has to end the wait.
constexpr int QuitBoundMs = 20000;
constexpr int StartBoundMs = 60000;

// Milliseconds from the child's "closing" to its end; negative when it did
// not get that far or did not end within the bound.
qint64 QuitOnce(const QProcessEnvironment& env, QString& failure)
{
    QProcess child;
    child.setProcessEnvironment(env);
    // What it says on its error output names the cause of a failed run.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(PLV_QUIT_CHILD), {});
    QByteArray said;
    QElapsedTimer started;
    started.start();
    while (!said.contains("closing\n") && started.elapsed() < StartBoundMs &&
           child.state() != QProcess::NotRunning)
        if (child.waitForReadyRead(1000))
            said += child.readAllStandardOutput();
    if (!said.contains("closing\n")) {
        failure = QStringLiteral("the window never closed; said: ") + QString::fromUtf8(said);
        child.kill();
        child.waitForFinished();
        return -1;
    }
    QElapsedTimer quitting;
    quitting.start();
    if (!child.waitForFinished(QuitBoundMs)) {
        failure = QStringLiteral("still running %1 ms after its window closed").arg(QuitBoundMs);
        child.kill();
        child.waitForFinished();
        return -1;
    }
    const qint64 ms = quitting.elapsed();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        failure = QStringLiteral("ended with status %1: %2")
                      .arg(child.exitCode())
                      .arg(QString::fromUtf8(child.readAllStandardError().right(3000)));
        return -1;
    }
    return ms;
}

// Fifty quits, in twenty-five runs of two with a profile each, so that the
// runs can go to CTest entries of their own and each stays short.
constexpr int QuitRuns = 25;
constexpr int QuitsPerRun = 2;

class ProgramQuitTest : public testing::TestWithParam<int> {};

TEST_P(ProgramQuitTest, QuitsInARowEachEnd)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    const QProcessEnvironment env = SandboxEnvironment(sandbox.path());
    // A user is logged in, as on most quits: no sign-in dialog stands open.
    QProcess prepare;
    prepare.setProcessEnvironment(env);
    prepare.start(QStringLiteral(PLV_QUIT_CHILD), {QStringLiteral("--prepare-profile")});
    ASSERT_TRUE(prepare.waitForFinished(StartBoundMs));
    ASSERT_EQ(prepare.exitCode(), 0);
    qint64 longest = 0;
    for (int quit = 1; quit <= QuitsPerRun; ++quit) {
        const int run = GetParam() * QuitsPerRun + quit;
        QString failure;
        const qint64 ms = QuitOnce(env, failure);
        std::printf("quit %2d: %lld ms\n", run, static_cast<long long>(ms));
        ASSERT_GE(ms, 0) << "quit " << run << ": " << failure.toStdString();
        longest = std::max(longest, ms);
    }
    std::printf("longest quit: %lld ms (bound %d ms)\n", static_cast<long long>(longest), QuitBoundMs);
}

INSTANTIATE_TEST_SUITE_P(Fifty, ProgramQuitTest, testing::Range(0, QuitRuns));

} // namespace
