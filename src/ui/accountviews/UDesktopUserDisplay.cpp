/*
 * Opens the account dialogs over the main form, each with a presenter that lives only for that
 * call. The view is created before Show, and the caller's callback runs after the presenter is
 * destroyed.
 */
#include "ui/accountviews/UDesktopUserDisplay.h"

#include "ui/controls/UFormUtils.h"
#include "ui/accountviews/ULoginRegisterPresenter.h"
#include "ui/accountviews/UUserInfoPresenter.h"
#include "ui/accountviews/UWelcomePresenter.h"
#include "ui/accounts/UUserManager.h"

// Registers a factory, so the user manager can create displays without knowing this class.
void TDesktopUserDisplay::Register()
{
    TUserManager::RegisterDisplayClass([] { return std::make_unique<TDesktopUserDisplay>(); });
}

void TDesktopUserDisplay::ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>& beforeProc,
                                       const std::function<void()>& backProc)
{
    {
        // The inner block destroys the presenter before backProc runs, so the callback may open
        // another dialog.
        TUserInfoPresenter presenter;
        if (beforeProc)
            beforeProc(&presenter);
        presenter.CreateView(MainForm());
        presenter.Show();
    }
    if (backProc)
        backProc();
}

void TDesktopUserDisplay::ShowWelcome(TWelcomeType welcomeType, const std::function<void()>& backProc)
{
    {
        TWelcomePresenter presenter;
        presenter.CreateView(MainForm());
        // Set after CreateView, unlike the login's settings, which precede it.
        presenter.SetWelcomeType(welcomeType);
        presenter.Show();
    }
    if (backProc)
        backProc();
}

void TDesktopUserDisplay::ShowLogin(TLoginCallFrom callFrom, TLoginDialogType loginType, bool closeBeforeAlert,
                                    const std::function<void(bool isNewRegisterUser)>& backProc)
{
    bool isNewRegisterUser = false;
    {
        TLoginRegisterPresenter presenter;
        presenter.LoginCallFrom = callFrom;
        presenter.LoginType = loginType;
        presenter.IsCloseBeforeAlert = closeBeforeAlert;
        presenter.CreateView(MainForm());
        presenter.Show();
        // Copied out because the callback runs when the presenter no longer exists.
        isNewRegisterUser = presenter.IsNewRegisterUser;
    }
    if (backProc)
        backProc(isNewRegisterUser);
}
