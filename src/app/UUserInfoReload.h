#pragma once
// Takes over a login made in another running instance: when the shared
// record says a user logged in and nobody is logged in here, the last user is
// restored from the profile that the instances share.
#include "base/utils/UUserInfoChange.h"

class TMultiInstanceManager;

class TUserInfoReload : public IUserInfoChange {
public:
    explicit TUserInfoReload(TMultiInstanceManager& instances) : FInstances(instances) {}
    void ReloadUserInfo() override;

private:
    TMultiInstanceManager& FInstances;
};
