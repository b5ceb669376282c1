/*
 * Each call asks the stored function for the current synchronisation and hands the request to it.
 * When there is none, the call ends silently and a given done callback is not run, so a caller
 * must not wait for it.
 */
#include "app/UMainTeamTreeLocks.h"

#include "model/team/UTeamProjectSync.h"

TMainTeamTreeLocks::TMainTeamTreeLocks(std::function<TTeamProjectSync*()> sync) : FSync(std::move(sync))
{
}

bool TMainTeamTreeLocks::IsSyncRunning() const
{
    TTeamProjectSync* sync = FSync();
    return sync && sync->SyncOperationState() == TEnterpriseProjectSyncOperation::psoSync;
}

void TMainTeamTreeLocks::CheckNewVersion(TVersionProc done)
{
    if (TTeamProjectSync* sync = FSync())
        sync->EnterpriseCheckNewVersion([done](bool hasNewer, const TEnterpriseCallBackInfo& info) {
            // Code 0 goes over as an empty text, other codes as the server's message; hasNewer is
            // passed on in both cases.
            done(info.Code != 0 ? info.ServerMessage : QString(), hasNewer);
        });
}

void TMainTeamTreeLocks::RefreshLocks(TRefreshProc done)
{
    if (TTeamProjectSync* sync = FSync())
        sync->RefreshLocks(std::move(done));
}

void TMainTeamTreeLocks::LockPages(const QString& pageIDs)
{
    if (TTeamProjectSync* sync = FSync())
        sync->EnterpriseLockPages(pageIDs);
}

void TMainTeamTreeLocks::LockPagesAsked(const QString& pageIDs)
{
    if (TTeamProjectSync* sync = FSync())
        sync->LockPagesAsked(pageIDs);
}

void TMainTeamTreeLocks::UnLockPages(const QString& pageIDs)
{
    if (TTeamProjectSync* sync = FSync())
        sync->EnterpriseUnLockPages(pageIDs);
}
