/*
 * Routes the welcome view's two choices to the user manager's login and registration. Login closes
 * the view when done, while registration switches it to the start-use panel.
 */
#include "ui/accountviews/UWelcomePresenter.h"

#include "ui/accountviews/FormWelcome.h"
#include "ui/accounts/UUserManager.h"

// Before the view exists the value is only stored, and ViewCreated applies it later.
void TWelcomePresenter::SetWelcomeType(TWelcomeType value)
{
    FWelcomeType = value;
    if (IWelcomeView* view = WelcomeView())
        view->SwitchPanel(value);
}

OldMvp::IMVPView* TWelcomePresenter::NewView(QWidget* parent)
{
    return new TFormWelcome1(parent);
}

void TWelcomePresenter::ViewCreated()
{
    WelcomeView()->SwitchPanel(FWelcomeType);
}

void TWelcomePresenter::UserLogin()
{
    TUserManager& manager = GetUserManager();
    manager.ResetLoginModeSetting();
    manager.LoginSetting().IsCloseBeforeAlert = false;
    manager.Login([this] {
        if (IWelcomeView* view = WelcomeView())
            view->CloseView();
    }, nullptr);
}

void TWelcomePresenter::UserRegister()
{
    TUserManager& manager = GetUserManager();
    // Start from reset settings, then set this registration's own; a reset afterwards could undo
    // them.
    manager.ResetLoginModeSetting();
    manager.LoginSetting().IsCloseBeforeAlert = false;
    manager.LoginSetting().ShowRegisterPanel = true;
    manager.LoginSetting().RegisterCompleteAlert = false;
    manager.RegisterUsers([this] { SetWelcomeType(TWelcomeType::WtStartUse); }, nullptr);
}

bool TWelcomePresenter::GetCanClose()
{
    return GetUserManager().CheckLogin(false);
}
