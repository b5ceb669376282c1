#pragma once
// The user-information view's logic: refresh from the service, logout, and
// the user manager's change notices, which it hears as an observer.
#include "ui/presenters/OldMvpFramework.h"
#include "base/core/Types.h"

class TUserInfo;

class IUserInfoView : public OldMvp::IMVPView {
public:
    virtual void RefreshSuccess() = 0;
    virtual void RefreshFailure(const QString& failureInfo) = 0;
    virtual void HideView() = 0;
};

class TUserInfoPresenter : public OldMvp::TMVPPresenter, public IObserver {
public:
    TUserInfoPresenter();
    ~TUserInfoPresenter() override;

    TUserInfo* UserInfo() const;
    void RefreshUserInfo();
    void LogoutUser();
    void DoObserverNotify(Rtl::TMessage& message) override;

protected:
    OldMvp::IMVPView* NewView(QWidget* parent) override;

private:
    IUserInfoView* InfoView() const { return dynamic_cast<IUserInfoView*>(View()); }
};
