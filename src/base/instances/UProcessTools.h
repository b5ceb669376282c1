#pragma once
// Whether a process recorded by another instance still runs. A process id
// alone can be reused by an unrelated program after a crash, so entries also
// carry the process's start time, and an id whose start time differs is dead.
#include <QtGlobal>

class TProcessTools {
public:
    static qint64 CurrentPid();
    // Clock ticks since boot at which the process started; 0 when unknown.
    static qint64 StartTime(qint64 pid);
    // A zombie (ended, not yet reaped) counts as dead. A start time of 0
    // skips the reuse check.
    static bool IsAlive(qint64 pid, qint64 startTime);
};
