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
    // All three mark the pages as asked for until the service answers.
    // LockPages is the tree's own request for new pages; LockPagesAsked is
    // the user's, who is told what holding a page means once it is granted.
    virtual void LockPages(const QString& pageIDs) = 0;
    virtual void LockPagesAsked(const QString& pageIDs) = 0;
    virtual void UnLockPages(const QString& pageIDs) = 0;
};
