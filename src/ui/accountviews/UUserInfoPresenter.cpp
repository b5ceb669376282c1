/*
 * Links the user-information view to the user manager. A finished refresh does not touch the view
 * directly: it goes on to fetch the avatar, and the view is redrawn when the manager notifies its
 * observers. Failures go straight to the view.
 */
#include "ui/accountviews/UUserInfoPresenter.h"

#include "ui/accountviews/FormUserInfo.h"
#include "ui/accounts/UUserManager.h"

TUserInfoPresenter::TUserInfoPresenter()
{
    GetUserManager().Observable().RegObserver(this);
}

TUserInfoPresenter::~TUserInfoPresenter()
{
    // Frees dependants first, then leaves the observer list, so no notice reaches a destroyed
    // presenter.
    NotifyFreeing();
    GetUserManager().Observable().UnRegObserver(this);
}

TUserInfo* TUserInfoPresenter::UserInfo() const
{
    return GetUserManager().CurrentUser();
}

OldMvp::IMVPView* TUserInfoPresenter::NewView(QWidget* parent)
{
    return new TFormUserInfo1(parent);
}

void TUserInfoPresenter::RefreshUserInfo()
{
    GetUserManager().RefreshUserInfo(
        this, [] { GetUserManager().RefreshUserAvatar(); },
        [this](const QString& message) {
            if (IUserInfoView* view = InfoView())
                view->RefreshFailure(message);
        });
}

void TUserInfoPresenter::LogoutUser()
{
    GetUserManager().Logout();
}

void TUserInfoPresenter::DoObserverNotify(Rtl::TMessage&)
{
    if (IUserInfoView* view = InfoView())
        view->RefreshSuccess();
}
