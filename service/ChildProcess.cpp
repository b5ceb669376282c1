#include "ChildProcess.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace PlvService {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool KChildSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool KChildSanitized = true;
#else
constexpr bool KChildSanitized = false;
#endif
#else
constexpr bool KChildSanitized = false;
#endif

// Between fork and exec only async-signal-safe calls: the service has many
// threads, and any lock one of them held is frozen in the child.
[[noreturn]] void ChildBecome(const char* program, char* const* argv, char* const* envp, int output, qint64 memoryBytes,
                              pid_t parent)
{
    // An export left running after the service was killed would hold a
    // core and its memory for nothing; the check closes the gap in which
    // the service died before the request took effect.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(126);
    ::setpgid(0, 0);
    // An export takes a core for seconds: the requests come first.
    ::setpriority(PRIO_PROCESS, 0, 10);
    if (memoryBytes > 0) {
        const rlimit limit{rlim_t(memoryBytes), rlim_t(memoryBytes)};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0)
        ::dup2(devNull, STDIN_FILENO);
    // The service's sockets and database stay with the service, however
    // many connections are open (descriptors past 1024 too).
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        rlimit open{};
        const int last = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY ? int(open.rlim_cur) : 65536;
        for (int fd = 3; fd < last; ++fd)
            ::close(fd);
    }
    ::execve(program, argv, envp);
    ::_exit(127);
}

// The service's environment, with TMPDIR set to tempFolder when one is given;
// made before the fork, where building it is still allowed.
std::vector<QByteArray> ChildEnvironment(const QString& tempFolder)
{
    std::vector<QByteArray> texts;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (tempFolder.isEmpty() || !text.startsWith("TMPDIR="))
            texts.push_back(text);
    }
    if (!tempFolder.isEmpty())
        texts.push_back("TMPDIR=" + tempFolder.toLocal8Bit());
    return texts;
}

std::vector<char*> Pointers(std::vector<QByteArray>& texts)
{
    std::vector<char*> pointers;
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

TChildResult ChildWait(pid_t pid, int timeoutMs, const std::atomic<bool>* stop)
{
    TChildResult result;
    result.Started = true;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return result;
        if (clock.elapsed() > timeoutMs || (stop && *stop)) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.TimedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.Exited = WIFEXITED(status);
    result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

qint64 TChildProcess::DefaultMemoryLimit()
{
    return KChildSanitized ? 0 : 2048ll * 1024 * 1024;
}

TChildResult TChildProcess::Run(const QString& program, const QStringList& arguments, int timeoutMs, qint64 memoryBytes,
                                const QString& outputFile, const std::atomic<bool>* stop, const QString& tempFolder)
{
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> texts{path};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv = Pointers(texts);
    std::vector<QByteArray> environment = ChildEnvironment(tempFolder);
    std::vector<char*> envp = Pointers(environment);
    const int output = ::open(outputFile.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        return {};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        ChildBecome(path.constData(), argv.data(), envp.data(), output, memoryBytes, parent);
    ::close(output);
    if (pid < 0)
        return {};
    return ChildWait(pid, timeoutMs, stop);
}

} // namespace PlvService
