#pragma once
// Runs a helper program as a child process without a shell: the arguments go
// to execv as they are, so no text of a request can become a command. The
// child gets a wall-clock limit and an address space limit, and its output
// goes to a file for the caller to read.
#include <QString>
#include <QStringList>

#include <atomic>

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
    // child's standard output and error. The child is killed when stop
    // becomes true (the service is stopping), and it dies with the service.
    // tempFolder, when given, is the child's temporary folder (TMPDIR): a
    // killed child cannot clear its temporary files, so they belong in a
    // folder the service clears.
    static TChildResult Run(const QString& program, const QStringList& arguments, int timeoutMs, qint64 memoryBytes,
                            const QString& outputFile, const std::atomic<bool>* stop = nullptr,
                            const QString& tempFolder = QString());
    // The address-space limit for a helper built as this program was: 2 GiB,
    // or none in builds with the address sanitizer, whose shadow memory alone
    // reserves more address space than any sensible limit. A limit passed to
    // Run is applied whatever the build.
    static qint64 DefaultMemoryLimit();
};

} // namespace PlvService
