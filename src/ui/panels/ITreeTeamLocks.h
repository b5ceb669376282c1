#pragma once
// What the project tree's lock commands ask of the team service for the open
// project. The program answers through the project's team synchronisation;
// a tree without one keeps its lock commands off.
#include <QString>

#include <functional>

class ITreeTeamLocks {
public:
    using TVersionProc = std::function<void(const QString& failure, bool hasNewer)>;
    using TRefreshProc = std::function<void(bool ok)>;

    virtual ~ITreeTeamLocks() = default;
    // A synchronisation runs: no lock is asked for meanwhile.
    virtual bool IsSyncRunning() const = 0;
    // failure: the service's message, empty when the question was answered.
    virtual void CheckNewVersion(TVersionProc done) = 0;
    // Fetches the project's locks and writes them onto the nodes; on a
    // failure nothing is written.
    virtual void RefreshLocks(TRefreshProc done) = 0;
    // Both mark the pages as asked for until the service answers.
    virtual void LockPages(const QString& pageIDs) = 0;
    virtual void UnLockPages(const QString& pageIDs) = 0;
};
