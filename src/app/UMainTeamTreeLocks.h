#pragma once
// The project tree's lock commands answered by the open team project's
// synchronisation, found anew at each call: the window makes a new one for
// each project, and a tree may outlive the one it first saw.
#include "ui/panels/ITreeTeamLocks.h"

class TTeamProjectSync;

class TMainTeamTreeLocks : public ITreeTeamLocks {
public:
    explicit TMainTeamTreeLocks(std::function<TTeamProjectSync*()> sync);

    bool IsSyncRunning() const override;
    void CheckNewVersion(TVersionProc done) override;
    void RefreshLocks(TRefreshProc done) override;
    void LockPages(const QString& pageIDs) override;
    void LockPagesAsked(const QString& pageIDs) override;
    void UnLockPages(const QString& pageIDs) override;

private:
    std::function<TTeamProjectSync*()> FSync;
};
