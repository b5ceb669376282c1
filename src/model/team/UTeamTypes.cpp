#include "model/team/UTeamTypes.h"

bool HasLocalUpdates(const TSyncCheckInfo& info)
{
    return !info.PageLocalInfo.AddPages.isEmpty() || !info.PageLocalInfo.UpdatePages.isEmpty()
        || !info.MasterLocalInfo.AddPages.isEmpty() || !info.MasterLocalInfo.UpdatePages.isEmpty();
}

bool HasPageRemoteChanges(const TSyncCheckInfo& info)
{
    return !info.PageRemoteInfo.IsEmpty();
}

bool HasPageConflict(const TSyncCheckInfo& info)
{
    return !info.PageConflictInfo.ServerMessage.isEmpty();
}

bool HasMasterConflict(const TSyncCheckInfo& info)
{
    return !info.MasterConflictInfo.ServerMessage.isEmpty();
}
