#include "base/options/UAppStatus.h"

void TVellAppStatusManager::SetAppStatus(TVellAppStatus appStatus)
{
    if (appStatus == TVellAppStatus::asNormal || FIsAppStatusLocked)
        return;
    FAppStatus = appStatus;
    FIsAppStatusLocked = true;
    DoChange();
}

void TVellAppStatusManager::RestoreAppStatus(TVellAppStatus appStatus)
{
    if (appStatus != FAppStatus || appStatus == TVellAppStatus::asNormal)
        return;
    FAppStatus = TVellAppStatus::asNormal;
    FIsAppStatusLocked = false;
    DoChange();
    RunStatusProc();
}

void TVellAppStatusManager::SetStatusProc(TStatusProc proc, const Rtl::TFreeNotifier* owner)
{
    FStatusProc = std::move(proc);
    FHasProcOwner = owner != nullptr;
    FProcOwner = owner ? owner->LifeToken() : std::weak_ptr<const void>();
}

void TVellAppStatusManager::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

void TVellAppStatusManager::RunStatusProc()
{
    if (!FStatusProc)
        return;
    // Taken out before the call: the action may well leave a new one (open a
    // project, then do something once that is done), which must survive.
    TStatusProc proc = std::move(FStatusProc);
    FStatusProc = nullptr;
    const bool ownerDied = FHasProcOwner && FProcOwner.expired();
    FHasProcOwner = false;
    FProcOwner.reset();
    if (!ownerDied)
        proc(FFilePath);
}

TVellAppStatusManager* AppStatusManager()
{
    static TVellAppStatusManager instance;
    return &instance;
}
