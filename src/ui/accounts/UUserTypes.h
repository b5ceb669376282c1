#pragma once
// The vocabulary shared by the user manager and its views, and the display
// through which the manager shows them without knowing of widgets.
#include "platform/rtl/TMessage.h"

#include <QString>

#include <functional>

enum class TLoginStatus { LsAlreadyLoggedIn, LsLogout };
enum class TUserOption { opUserInfo, opLogin, opWelcome };
enum class TLoginDialogType { stLogin, stRegister };
enum class TLoginCallFrom { CfSingleRegist, CfRegistOneMinute };
enum class TWelcomeType { WtStartUse, WtWelcome };
enum class TLoginHttpCode { hcSuccess, hcLocalError, hcServerError, hcCode1001, hcCode1002, hcAbnormalAccount };

// How the next login view opens.
class TLoginSetting {
public:
    TLoginSetting() { Reset(); }
    void Reset()
    {
        ShowRegisterPanel = false;
        RegisterCompleteAlert = true;
        IsCloseBeforeAlert = true;
    }
    bool ShowRegisterPanel = false;
    bool RegisterCompleteAlert = true;
    bool IsCloseBeforeAlert = true;
};

// Sent to the user manager's observers when somebody logs in or out.
class TUserMessage : public Rtl::TMessage {
public:
    explicit TUserMessage(TLoginStatus status) : LoginStatus(status) {}
    TLoginStatus LoginStatus;
};

namespace OldMvp {
class TMVPPresenter;
}

// Shows the account views modally; each call returns when its view has closed.
class IUserDisplay {
public:
    virtual ~IUserDisplay() = default;
    virtual void ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>& beforeProc,
                              const std::function<void()>& backProc) = 0;
    virtual void ShowWelcome(TWelcomeType welcomeType, const std::function<void()>& backProc) = 0;
    virtual void ShowLogin(TLoginCallFrom callFrom, TLoginDialogType loginType, bool closeBeforeAlert,
                           const std::function<void(bool isNewRegisterUser)>& backProc) = 0;
};
