#pragma once
// Told when another running instance logged a user in or out, so that this
// instance takes the account over.
class IUserInfoChange {
public:
    virtual ~IUserInfoChange() = default;
    virtual void ReloadUserInfo() = 0;
};
