#include "shell/UUserInfoReload.h"

#include "PCommon/Access/UUserManager.h"
#include "PCommon/Instances/UMultiInstanceManager.h"

void TUserInfoReload::ReloadUserInfo()
{
    // A logout elsewhere cannot happen while this instance runs: the user
    // manager refuses to log out while other instances run.
    if (FInstances.LastRecord().HasLogin && !GetUserManager().CurrentUser())
        GetUserManager().AutoLoginUser();
}
