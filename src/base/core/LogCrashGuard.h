#pragma once
// The lines a log writer still holds in its queue are the very lines that
// tell what led to a crash, and a crash would take them with it. On a fatal
// signal (a segmentation fault, a bus error, an arithmetic or illegal
// instruction, an abort, which failed assertions and escaped exceptions end
// in) the guard gives every live writer a moment to write its queue, then
// lets the signal take its course: to the handler installed before it (the
// sanitizers' report), or to the default action.
class TQueuePrintWriter;

class TLogCrashGuard {
public:
    // Every queue writer registers for its life; the first installs the
    // handlers. Past a few dozen writers the rest are still written at their
    // end, only not waited for by a crash.
    static void Register(const TQueuePrintWriter* writer);
    // Returns once no crash handler can reach the writer any more.
    static void Unregister(const TQueuePrintWriter* writer);

    // How long a crash waits for all the writers together.
    static constexpr int WaitMs = 2000;
};
