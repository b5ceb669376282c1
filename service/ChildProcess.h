#pragma once
// Runs a helper program as a child process without a shell: the arguments go
// to execv as they are, so no text of a request can become a command. The
// child gets a wall-clock limit and (where the build allows) an address
// space limit, and its output goes to a file for the caller to read.
#include <QString>
#include <QStringList>

namespace PlvService {

struct TChildResult {
    bool Started = false;
    bool TimedOut = false;
    bool Exited = false; // ended by exit, not by a signal
    int ExitCode = -1;
};

class TChildProcess {
public:
    // memoryBytes 0: no address-space limit. outputFile receives the
    // child's standard output and error.
    static TChildResult Run(const QString& program, const QStringList& arguments, int timeoutMs, qint64 memoryBytes,
                            const QString& outputFile);
    // False in builds whose runtime reserves more address space than any
    // sensible limit (the address sanitizer's shadow memory).
    static bool CanLimitMemory();
};

} // namespace PlvService
