#include "base/core/LogCrashGuard.h"

#include "base/core/PrintWriter.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

constexpr int KFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::array<std::atomic<const TQueuePrintWriter*>, 32> GWriters{};
// Crash handlers running now; a writer that leaves waits for them.
std::atomic<int> GHandling{0};
struct sigaction GPrevious[std::size(KFatalSignals)];

int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void WaitForWriters()
{
    ++GHandling;
    const int64_t deadline = MonotonicNs() + int64_t(TLogCrashGuard::WaitMs) * 1000000;
    for (const auto& slot : GWriters) {
        if (const TQueuePrintWriter* writer = slot.load())
            writer->WaitWrittenFromSignal(deadline);
    }
    --GHandling;
}

// Only calls that a signal handler may make: atomics, clock_gettime,
// nanosleep, sigaction and raise.
void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    size_t index = 0;
    while (index < std::size(KFatalSignals) && KFatalSignals[index] != signal)
        ++index;
    if (index == std::size(KFatalSignals))
        return;
    const struct sigaction& previous = GPrevious[index];
    // A second fault of this kind, in the wait or after it, goes where it went before.
    sigaction(signal, &previous, nullptr);
    WaitForWriters();
    errno = savedErrno;
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        // Blocked while this handler runs: the default action follows its return.
        raise(signal);
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
}

void InstallHandlers()
{
    for (size_t i = 0; i < std::size(KFatalSignals); ++i) {
        // The handler there now is read first, so that a signal arriving
        // while ours goes in finds it.
        if (sigaction(KFatalSignals[i], nullptr, &GPrevious[i]) != 0)
            continue;
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // The sanitizers' alternate stack, where there is one, survives a
        // stack overflow.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(KFatalSignals[i], &action, nullptr);
    }
}

} // namespace

void TLogCrashGuard::Register(const TQueuePrintWriter* writer)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (auto& slot : GWriters) {
        const TQueuePrintWriter* empty = nullptr;
        if (slot.compare_exchange_strong(empty, writer))
            return;
    }
}

void TLogCrashGuard::Unregister(const TQueuePrintWriter* writer)
{
    for (auto& slot : GWriters) {
        const TQueuePrintWriter* mine = writer;
        if (slot.compare_exchange_strong(mine, nullptr))
            break;
    }
    // A handler that found the writer before it left is done with it first;
    // one running means the program is ending anyway.
    while (GHandling.load() > 0)
        std::this_thread::yield();
}
