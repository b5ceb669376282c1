#include "app/UUserInfoReload.h"

#include "ui/accounts/UUserManager.h"
#include "base/instances/UMultiInstanceManager.h"

void TUserInfoReload::ReloadUserInfo()
{
    // A logout elsewhere cannot happen while this instance runs: the user
    // manager refuses to log out while other instances run.
    if (FInstances.LastRecord().HasLogin && !GetUserManager().CurrentUser())
        GetUserManager().AutoLoginUser();
}
