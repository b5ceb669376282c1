#pragma once
// Shows the account views as modal dialogs over the main window.
#include "ui/accounts/UUserTypes.h"

class TDesktopUserDisplay : public IUserDisplay {
public:
    void ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>& beforeProc, const std::function<void()>& backProc) override;
    void ShowWelcome(TWelcomeType welcomeType, const std::function<void()>& backProc) override;
    void ShowLogin(TLoginCallFrom callFrom, TLoginDialogType loginType, bool closeBeforeAlert,
                   const std::function<void(bool isNewRegisterUser)>& backProc) override;

    // Makes the user manager show its views through this display.
    static void Register();
};
