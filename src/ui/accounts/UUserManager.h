#pragma once
// The program's one account service: the current user, login, registration,
// logout, the refresh of the user's information and avatar, the restore of
// the last user at start (offline at once, then confirmed with the service),
// and the notifications when the user changes. It shows its views only
// through IUserDisplay. Main thread only.
#include "base/core/Types.h"
#include "ui/accounts/UUserInfo.h"
#include "ui/accounts/UUserTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class TUserProfile;
class TFileDownloader;

using TUserOptions = TEnumSet<TUserOption>;

class TUserManager : public Rtl::TFreeNotifier {
public:
    using TProc = std::function<void()>;
    using TUserProc = std::function<void(TUserInfo& user)>;
    using TMessageProc = std::function<void(const QString& message)>;
    using TLoginFailProc = std::function<void(const QString& message, TLoginHttpCode code)>;
    using TDisplayFactory = std::function<std::unique_ptr<IUserDisplay>()>;

    // The reply codes by which the service refuses credentials or a token:
    // the only replies that end a remembered session.
    static constexpr int CredentialsRefusedCode = 1010;
    static constexpr int TokenRefusedCode = 1011;
    static constexpr int OnlineLoginDelayMs = 100;

    // Records how the manager makes its display; the program registers the
    // desktop display before the manager is first made.
    static void RegisterDisplayClass(TDisplayFactory factory);
    static TLoginHttpCode HttpCodeToLoginCode(int code);

    TUserManager();
    ~TUserManager() override;

    TUserInfo* CurrentUser() const { return FCurrentUser.get(); }
    TUserInfo* LastUser() const;
    const std::vector<std::unique_ptr<TUserInfo>>& AllUsers() const;
    bool Enable = true;
    TLoginSetting& LoginSetting() { return FLoginSetting; }
    TUserOptions UserOptions{TUserOption::opUserInfo, TUserOption::opLogin, TUserOption::opWelcome};
    IObservable& Observable() { return *FObservable; }
    IUserDisplay& Display() { return *FDisplay; }

    std::function<void(TLoginStatus)> OnLoginStateChange;
    TProc OnAvatarChange;
    TProc OnQuit;
    std::function<void(TUserInfo*)> OnNewRegisterUser;
    std::function<void(bool& canLogout)> OnBeforeLogout;
    TProc OnAfterLogout;

    // Whether a user is logged in, after the welcome or login view when asked.
    bool CheckLogin(bool isAlert);
    void Login(TProc successProc, TProc failProc);
    void RegisterUsers(TProc successProc, TProc failProc);
    void Logout();
    // Start-up: the last user at once without the network, then confirmed.
    void AutoLoginUser();

    // The web calls; owner's death cancels them without a report.
    void LoginRequest(Rtl::TFreeNotifier* owner, TUserInfo& userInfo, TUserProc successProc, TLoginFailProc failProc);
    void RegisterRequest(Rtl::TFreeNotifier* owner, TUserInfo& userInfo, TUserProc successProc, TMessageProc failProc);
    void RefreshUserInfo(Rtl::TFreeNotifier* owner, TProc successProc, TMessageProc failProc);
    void RefreshUserAvatar();
    bool IsAvatarDownloading() const { return FAvatarDownloader != nullptr; }

    void ResetLoginModeSetting() { FLoginSetting.Reset(); }
    void ShowUserInfo();
    // The open user-information view, closed at logout.
    void SetUserInfoPresenter(OldMvp::TMVPPresenter* presenter);
    QImage GetDefaultAvatar();
    QImage GetDefaultAvatarGreySmall();

    void OpenForgotPasswordUrl();
    // The account page; the token never goes into an address a browser opens.
    void OpenPersonInfoUrl();
    void OpenPrivacyPolicyUrl();
    void OpenRegisterProtocolUrl();

private:
    enum class TNotifyKind { MtLogin, MtUserInfo };

    void ChangeCurrentUser(TUserInfo* user);
    void NotifyUserChanged(TNotifyKind kind, TLoginStatus status);
    void SetLoginOnOtherInstances(bool login);
    void DoLogin(TProc successProc, TProc failProc);
    void DoLogout();
    bool QueryLogout();
    bool IsLoggedIn(bool allowLogin, bool isAlert);
    bool CheckWelcome(bool isAlert);
    void RestoreLastUser();
    void OnlineLogin();
    void OnlineLoginRefused();
    void AvatarDownloadComplete(const QString& downloaded);
    void RevokeToken();

    std::shared_ptr<IObservable> FObservable;
    std::unique_ptr<IUserDisplay> FDisplay;
    std::unique_ptr<TUserProfile> FProfile;
    std::unique_ptr<TUserInfo> FCurrentUser;
    TLoginSetting FLoginSetting;
    TFileDownloader* FAvatarDownloader = nullptr;
    Rtl::TFreeNotifier::TNotifyId FAvatarNotifyId = 0;
    OldMvp::TMVPPresenter* FUserInfoPresenter = nullptr;
    Rtl::TFreeNotifier::TNotifyId FPresenterNotifyId = 0;
    Rtl::TScheduler::TCallId FOnlineLoginTimer = 0;
    QImage FDefaultAvatar;
    QImage FDefaultAvatarGreySmall;
};

// The single manager, made on first use.
TUserManager& GetUserManager();
// Ends the manager (saving the profile); the next GetUserManager makes a new one.
void FreeUserManager();
