/*
 * Holds the signed-in user and runs login, registration, token checks, logout and the avatar
 * download. Nearly every change of the session goes through ChangeCurrentUser, which keeps the
 * current record, the profile, the token for web calls, the node environment and the listeners in
 * step. At start-up AutoLoginUser restores the last user from the profile as OfflineLogin, and
 * OnlineLogin then confirms the token with the service. The web calls answer later through
 * callbacks, so the records they point to must still be there when a reply arrives.
 */
#include "ui/accounts/UUserManager.h"

#include "model/document/UVellNodeDocument.h"

#include "base/core/FileUtils.h"
#include "ui/presenters/OldMvpFramework.h"
#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THTTP.h"
#include "base/web/TFileDownloader.h"
#include "base/web/UURLHelper.h"
#include "base/core/Logger.h"
#include "base/core/ShellUtils.h"
#include "base/utils/UPlatform.h"
#include "base/utils/USysUtils.h"
#include "ui/accounts/UUserProfile.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageID.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// A static inside a function is built at its first use, so a display can be registered before the
// manager exists.
TUserManager::TDisplayFactory& DisplayFactory()
{
    static TUserManager::TDisplayFactory factory;
    return factory;
}

// Used only when the program forgot to register its display: nothing is shown.
class TSilentDisplay : public IUserDisplay {
public:
    void ShowUserInfo(const std::function<void(OldMvp::TMVPPresenter*)>&, const std::function<void()>& back) override
    {
        if (back)
            back();
    }
    void ShowWelcome(TWelcomeType, const std::function<void()>& back) override
    {
        if (back)
            back();
    }
    // Answers at once with false, so the callback in DoLogin still runs and a caller waiting for
    // failProc hears of the failure.
    void ShowLogin(TLoginCallFrom, TLoginDialogType, bool, const std::function<void(bool)>& back) override
    {
        if (back)
            back(false);
    }
};

// Ended by FreeUserManager, never by the exit of the process: by then the
// install key and the logger it saves the profile with may be gone already.
// The profile is saved at every change of the user anyway.
TUserManager*& Instance()
{
    static TUserManager* instance = nullptr;
    return instance;
}

// The token every later web call carries.
void SetUserToken(const QString& token)
{
    // The lambda holds its own copy of the token. A later change of the user's SID has no effect
    // on web calls until this is called again.
    SetUserTokenProvider([token] { return token; });
}

THeaderParam Text(const char* key, const QString& value)
{
    return MakeHeaderParam(QLatin1String(key), value);
}

} // namespace

TUserManager& GetUserManager()
{
    // Made on first use, also after FreeUserManager, so a late call would build a fresh manager
    // and load the profile again.
    if (!Instance())
        Instance() = new TUserManager();
    return *Instance();
}

void FreeUserManager()
{
    // The pointer is null before the destructor runs, and a second call deletes null, which does
    // nothing.
    delete std::exchange(Instance(), nullptr);
}

void TUserManager::RegisterDisplayClass(TDisplayFactory factory)
{
    // Has to happen before the first GetUserManager, because the constructor asks the factory once
    // and keeps the display it gets.
    Q_ASSERT(factory);
    DisplayFactory() = std::move(factory);
}

TLoginHttpCode TUserManager::HttpCodeToLoginCode(int code)
{
    // Codes not listed count as server errors: 1003 gives hcAbnormalAccount, while 500 gives
    // hcServerError. LoginRequest handles failed transports and unreadable replies itself before
    // it comes here.
    switch (code) {
    case 0:
        return TLoginHttpCode::hcSuccess;
    case -1:
        return TLoginHttpCode::hcLocalError;
    case 1001:
        return TLoginHttpCode::hcCode1001;
    case 1002:
        return TLoginHttpCode::hcCode1002;
    case 1003:
        return TLoginHttpCode::hcAbnormalAccount;
    default:
        return TLoginHttpCode::hcServerError;
    }
}

TUserManager::TUserManager() : FObservable(CreateObservable())
{
    if (DisplayFactory())
        FDisplay = DisplayFactory()();
    if (!FDisplay) {
        TLogger::GetInstance()->Error(QStringLiteral("UserManager: no display registered; account views stay hidden"));
        FDisplay = std::make_unique<TSilentDisplay>();
    }
    FProfile = TAppOptionBase::Create<TUserProfile>();
    ResetLoginModeSetting();
}

TUserManager::~TUserManager()
{
    // A download cancelled now is freed later, when this manager is gone.
    if (FAvatarDownloader)
        FAvatarDownloader->RemoveFreeNotify(FAvatarNotifyId);
    FAvatarDownloader = nullptr;
    SetUserInfoPresenter(nullptr);
    NotifyFreeing(); // cancels the requests this manager owns
    // The pending call would run OnlineLoginRefused on a manager that is gone.
    if (FOnlineLoginTimer)
        Rtl::TScheduler::Instance().Cancel(FOnlineLoginTimer);
    // The profile takes the user over while the record still exists; the save comes last so that
    // it includes this.
    FProfile->SetLastUser(FCurrentUser.get());
    FCurrentUser.reset();
    FProfile->Save();
}

TUserInfo* TUserManager::LastUser() const
{
    return FProfile->LastUser();
}

const std::vector<std::unique_ptr<TUserInfo>>& TUserManager::AllUsers() const
{
    return FProfile->UserList();
}

// Makes user the current one, or ends the session when it is null. user may be the current record
// itself, as after a refresh: then no logout is announced, but the profile, the token and the
// listeners are still brought up to date.
void TUserManager::ChangeCurrentUser(TUserInfo* user)
{
    if (user) {
        // When another user takes over, the old one is first handed to the profile and listeners
        // get LsLogout, so they see a logout followed by a login.
        if (FCurrentUser && FCurrentUser.get() != user) {
            FProfile->SetLastUser(FCurrentUser.get());
            NotifyUserChanged(TNotifyKind::MtLogin, TLoginStatus::LsLogout);
        }
        if (!FCurrentUser)
            FCurrentUser = std::make_unique<TUserInfo>();
        // Copies into the existing record instead of replacing it, so its address stays the same
        // until a logout. UserStatus is copied too, which is how OfflineLogin from RestoreLastUser
        // gets here.
        FCurrentUser->Assign(*user);
        // A password is needed for one request only; the session goes on by its token.
        FCurrentUser->Password.clear();
        // The project's nodes compare their author and team page locks with
        // the user signed in.
        TVellNodeEnvironment::CurrentUser() = {FCurrentUser->ID, FCurrentUser->NickName, FCurrentUser->Email()};
        FProfile->SetLastUser(FCurrentUser.get());
        FProfile->Save();
        // The token is in place before anybody hears of the change and calls the service.
        SetUserToken(FCurrentUser->SID);
        // An empty path counts as missing too. ParseWebSource empties it when the avatar URL
        // changes, so a new picture is fetched here as well as one whose file has gone.
        if (!QFile::exists(FCurrentUser->AvatarLocalPath()))
            RefreshUserAvatar();
        NotifyUserChanged(TNotifyKind::MtLogin, TLoginStatus::LsAlreadyLoggedIn);
        SetLoginOnOtherInstances(true);
        return;
    }
    if (FCurrentUser) {
        // The profile stores the record as it is now. Callers that end a session for good must
        // therefore run ClearKeepEmail first, or the token would be kept for the next start.
        FProfile->SetLastUser(FCurrentUser.get());
        FCurrentUser.reset();
        TVellNodeEnvironment::CurrentUser() = {};
        SetUserToken(QString());
        NotifyUserChanged(TNotifyKind::MtLogin, TLoginStatus::LsLogout);
        SetLoginOnOtherInstances(false);
    }
    FProfile->Save();
    // Also reached with nobody signed in, so a failed login leaves no token behind.
    SetUserToken(QString());
}

void TUserManager::NotifyUserChanged(TNotifyKind kind, TLoginStatus status)
{
    // An exception from a listener is logged and stops here, so it cannot break off the change of
    // user halfway. Listeners after the one that threw are not told this time.
    try {
        if (kind == TNotifyKind::MtLogin) {
            if (OnLoginStateChange)
                OnLoginStateChange(status);
            FObservable->NotifyObservers(new TUserMessage(status), true);
        } else {
            // An avatar change carries no status; the one passed in is used only for MtLogin.
            if (OnAvatarChange)
                OnAvatarChange();
            FObservable->NotifyObservers(new Rtl::TMessage(), true);
        }
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("UserManager.NotifyUserChanged.%1 error: %2")
                                          .arg(kind == TNotifyKind::MtLogin ? QStringLiteral("MtLogin") : QStringLiteral("MtUserInfo"),
                                               QString::fromUtf8(e.what())));
    }
}

void TUserManager::SetLoginOnOtherInstances(bool login)
{
    if (IMultiInstanceService* service = TVellServices::Support<IMultiInstanceService>())
        service->SetUserLogin(login);
}

// ---- Web calls ----

void TUserManager::LoginRequest(Rtl::TFreeNotifier* owner, TUserInfo& userInfo, TUserProc successProc, TLoginFailProc failProc)
{
    // The count of failed transports goes along halved in whole numbers: 0 or 1 failure sends 0, 2
    // or 3 send 1. It grows in the error handler below and returns to 0 after a successful login.
    const THeaderParams params{Text("email", userInfo.Email()), Text("password", userInfo.Password),
                               Text("mac", CurrentPlatform().GetMacAddress()), Text("platform", PlatformIdentifier()),
                               Text("rand", QString::number(userInfo.RandCount / 2))};
    auto* call = new THTTP(owner, UserURL.Login(), params);
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->SetShowIndicator(false);
    // The reply is written through this pointer, so userInfo must live until the call has ended;
    // owner should not outlive it.
    TUserInfo* user = &userInfo;
    call->SetOnSuccess([this, user, successProc, failProc](const TJsonReply& reply) {
        try {
            TUserInfo::ParseWebSource(reply, *user);
            user->RandCount = 0;
            user->UserStatus = TUserLoginStatus::OnlineLogin;
            ChangeCurrentUser(user);
        } catch (const std::exception& e) {
            TLogger::GetInstance()->Error(QStringLiteral("UserManager.LoginRequest: %1").arg(QString::fromUtf8(e.what())));
            // The reply may have been read in part, so no session is kept, not even one that was
            // there before this login.
            ChangeCurrentUser(nullptr);
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserDataParserError), TLoginHttpCode::hcLocalError);
            return;
        }
        if (successProc)
            successProc(*user);
    });
    call->SetOnErrorCode([user, failProc](const QString& message, int code) {
        // Three outcomes are told apart. A failed transport raises RandCount and an unreadable
        // reply does not; both report hcLocalError with a text of the program. Anything else
        // passes on the service's own message with the mapped code.
        if (code == THTTP::RequestFailedCode) {
            ++user->RandCount;
            TLogger::GetInstance()->Warn(QStringLiteral("UserManager.LoginRequest: %1").arg(message));
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserNetworkConnectionError), TLoginHttpCode::hcLocalError);
        } else if (code == THTTP::ReplyParseFailedCode) {
            TLogger::GetInstance()->Warn(QStringLiteral("UserManager.LoginRequest: unreadable reply: %1").arg(message));
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserDataParserError), TLoginHttpCode::hcLocalError);
        } else if (failProc) {
            failProc(message, HttpCodeToLoginCode(code));
        }
    });
    call->Post();
}

// Works like LoginRequest, and a successful registration signs the user in at once. A failure here
// leaves the current user alone, and RandCount is neither sent nor changed. userInfo must again
// live until the reply.
void TUserManager::RegisterRequest(Rtl::TFreeNotifier* owner, TUserInfo& userInfo, TUserProc successProc, TMessageProc failProc)
{
    const THeaderParams params{Text("email", userInfo.Email()),          Text("password", userInfo.Password),
                               Text("team", userInfo.TeamName),          Text("experience", userInfo.WorkExperience),
                               Text("profession", userInfo.WorkPost),    Text("mac", CurrentPlatform().GetMacAddress()),
                               Text("platform", PlatformIdentifier())};
    auto* call = new THTTP(owner, UserURL.RegisterNew(), params);
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->SetShowIndicator(false);
    TUserInfo* user = &userInfo;
    call->SetOnSuccess([this, user, successProc, failProc](const TJsonReply& reply) {
        try {
            TUserInfo::ParseWebSource(reply, *user);
            user->UserStatus = TUserLoginStatus::OnlineLogin;
            ChangeCurrentUser(user);
        } catch (const std::exception& e) {
            TLogger::GetInstance()->Error(QStringLiteral("UserManager.RegisterRequest: %1").arg(QString::fromUtf8(e.what())));
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserLoginFailed));
            return;
        }
        if (successProc)
            successProc(*user);
    });
    call->SetOnErrorCode([failProc](const QString& message, int code) {
        if (!failProc)
            return;
        if (code == THTTP::RequestFailedCode)
            failProc(MessageText(TVellMessageID::msgUserNetworkUnreachable));
        else
            failProc(message);
    });
    call->Post();
}

void TUserManager::RefreshUserInfo(Rtl::TFreeNotifier* owner, TProc successProc, TMessageProc failProc)
{
    if (!FCurrentUser) {
        if (failProc)
            failProc(MessageText(TVellMessageID::msgUserRefreshFailed));
        return;
    }
    auto* call = new THTTP(owner, UserURL.Refresh());
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->SetShowIndicator(false);
    // Remembered for comparison: after a logout FCurrentUser is null, so the late reply is
    // reported as failed and the pointer is not used.
    TUserInfo* user = FCurrentUser.get();
    call->SetOnSuccess([this, user, successProc, failProc](const TJsonReply& reply) {
        // The user may have logged out while the call ran.
        if (FCurrentUser.get() != user) {
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserRefreshFailed));
            return;
        }
        try {
            TUserInfo::ParseWebSource(reply, *user);
            user->UserStatus = TUserLoginStatus::OnlineLogin;
            ChangeCurrentUser(user);
        } catch (const std::exception&) {
            if (failProc)
                failProc(MessageText(TVellMessageID::msgUserRefreshFailed));
            return;
        }
        if (successProc)
            successProc();
    });
    call->SetOnErrorCode([failProc](const QString& message, int code) {
        if (!failProc)
            return;
        failProc(code == THTTP::RequestFailedCode ? MessageText(TVellMessageID::msgUserNetworkConnectionError) : message);
    });
    call->Get();
}

// Must run while the token provider still returns the session's token, so before
// ChangeCurrentUser(nullptr). The call has no owner and no callbacks, as nothing here waits for
// its result.
void TUserManager::RevokeToken()
{
    // Best effort: the service forgets the token; the call carries it as every call does.
    auto* call = new THTTP(nullptr, TURLHelper::ServiceURL + QStringLiteral("/user/logout"));
    call->SetShowIndicator(false);
    call->Post();
}

// ---- Avatar ----

void TUserManager::RefreshUserAvatar()
{
    // One download runs at a time; a further request is dropped while FAvatarDownloader is set.
    if (!FCurrentUser || FCurrentUser->AvatarURL.isEmpty() || FAvatarDownloader)
        return;
    const QString target = GetTempFolder() + QLatin1Char('/') + StringMD5(FCurrentUser->Email()) + QStringLiteral(".png");
    auto* downloader = new TFileDownloader(FCurrentUser->AvatarURL);
    downloader->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    downloader->SetSavePath(target);
    downloader->AddFreeNotifySelf(this);
    FAvatarDownloader = downloader;
    // Clears the pointer when the downloader is freed, which lets the next download start. The id
    // is kept so that the destructor can take this notification back.
    FAvatarNotifyId = downloader->AddFreeNotify([this](Rtl::TFreeNotifier*) { FAvatarDownloader = nullptr; });
    downloader->SetOnCompleteProc([this, downloader] { AvatarDownloadComplete(downloader->SavePath()); });
    downloader->SetOnFailedProc([] { TLogger::GetInstance()->Warn(QStringLiteral("UserManager: the avatar could not be downloaded")); });
    downloader->Start();
}

void TUserManager::AvatarDownloadComplete(const QString& downloaded)
{
    if (!FCurrentUser || !QFile::exists(downloaded))
        return;
    try {
        // The picture moves from the temporary folder to the user folder under the MD5 of the
        // e-mail, so each address has one file and a newer picture replaces the older. The suffix
        // comes from the download, here png.
        const QString suffix = QFileInfo(downloaded).suffix();
        const QString copy = GetUserFolder() + QLatin1Char('/') + StringMD5(FCurrentUser->Email()) +
                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        CopyFileOverwrite(downloaded, copy);
        FCurrentUser->SetAvatarLocalPath(copy);
        FProfile->SetLastUser(FCurrentUser.get());
        FProfile->Save();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Warn(QStringLiteral("UserManager: the avatar cannot be kept: %1").arg(QString::fromUtf8(e.what())));
        // With the path empty, the next ChangeCurrentUser tries the download again. Listeners are
        // told in both cases.
        FCurrentUser->SetAvatarLocalPath(QString());
    }
    NotifyUserChanged(TNotifyKind::MtUserInfo, TLoginStatus::LsAlreadyLoggedIn);
}

QImage TUserManager::GetDefaultAvatar()
{
    if (FDefaultAvatar.isNull())
        FDefaultAvatar = TUserInfo::DefaultAvatar();
    return FDefaultAvatar;
}

QImage TUserManager::GetDefaultAvatarGreySmall()
{
    if (FDefaultAvatarGreySmall.isNull())
        FDefaultAvatarGreySmall = LoadBitmapFromResourceKey(QStringLiteral("images/defaultAvatar_grey_s.svg"));
    // Without the grey picture the default one is scaled to fit 24 by 24, so the 64 by 64 drawn
    // face becomes 24 by 24. The result is kept, so this happens once.
    if (FDefaultAvatarGreySmall.isNull())
        FDefaultAvatarGreySmall = GetDefaultAvatar().scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return FDefaultAvatarGreySmall;
}

// ---- Login, logout and the checks ----

void TUserManager::Login(TProc successProc, TProc failProc)
{
    // While Enable is false nothing happens and neither callback runs. RegisterUsers has no such
    // condition.
    if (Enable)
        DoLogin(std::move(successProc), std::move(failProc));
}

void TUserManager::RegisterUsers(TProc successProc, TProc failProc)
{
    DoLogin(std::move(successProc), std::move(failProc));
}

void TUserManager::DoLogin(TProc successProc, TProc failProc)
{
    // FLoginSetting decides which panel opens, so it has to be set before the call.
    const bool registration = FLoginSetting.ShowRegisterPanel;
    const TLoginCallFrom callFrom = registration ? TLoginCallFrom::CfRegistOneMinute : TLoginCallFrom::CfSingleRegist;
    const TLoginDialogType loginType = registration ? TLoginDialogType::stRegister : TLoginDialogType::stLogin;
    FDisplay->ShowLogin(callFrom, loginType, FLoginSetting.IsCloseBeforeAlert, [this, successProc, failProc](bool isNewRegisterUser) {
        // The session itself decides, not the way the dialog was closed. Passing false keeps
        // CheckLogin from opening another dialog out of this callback.
        if (!CheckLogin(false)) {
            if (failProc)
                failProc();
            return;
        }
        if (successProc)
            successProc();
        if (isNewRegisterUser && FLoginSetting.RegisterCompleteAlert)
            FDisplay->ShowWelcome(TWelcomeType::WtStartUse, nullptr);
        if (OnNewRegisterUser)
            OnNewRegisterUser(FCurrentUser.get());
    });
}

void TUserManager::Logout()
{
    // Also guarantees DoLogout a current user, which it uses without a check.
    if (CheckLogin(false))
        DoLogout();
}

bool TUserManager::QueryLogout()
{
    // Logging out is allowed unless a handler sets the flag to false.
    bool canLogout = true;
    if (OnBeforeLogout)
        OnBeforeLogout(canLogout);
    return canLogout;
}

void TUserManager::DoLogout()
{
    if (!QueryLogout())
        return;
    if (OnLoginStateChange)
        OnLoginStateChange(TLoginStatus::LsLogout);
    RevokeToken();
    // The profile keeps the e-mail (offered at the next login) but no token, so
    // the next start does not log in by itself.
    FCurrentUser->ClearKeepEmail();
    // Comes after ClearKeepEmail, because this call hands the record to the profile. It also
    // replaces the token that RevokeToken has just sent.
    ChangeCurrentUser(nullptr);
    if (OldMvp::TMVPPresenter* presenter = FUserInfoPresenter)
        presenter->CloseView();
    if (OnAfterLogout)
        OnAfterLogout();
}

bool TUserManager::IsLoggedIn(bool allowLogin, bool isAlert)
{
    bool result = FCurrentUser && !FCurrentUser->Email().isEmpty();
    // The login view opens only when both flags are set. The second look passes allowLogin as
    // false, so a cancelled login gives false instead of opening the view again.
    if (!result && allowLogin && isAlert) {
        ResetLoginModeSetting();
        Login(nullptr, nullptr);
        result = IsLoggedIn(false, true);
    }
    // Only OfflineLogin starts the check. OnlineLogin moves the status to OnlineLoging at once, so
    // asking again sends no second request, and after a failure OfflineLoginError is not retried
    // from here.
    if (result && FCurrentUser->UserStatus == TUserLoginStatus::OfflineLogin)
        OnlineLogin();
    return result;
}

bool TUserManager::CheckWelcome(bool isAlert)
{
    // Any last user in the profile counts, signed in or not. The welcome view is thus for a
    // profile without one, and after it the answer depends on a real login.
    bool result = LastUser() != nullptr;
    if (!result && isAlert && UserOptions.Contains(TUserOption::opWelcome)) {
        FDisplay->ShowWelcome(TWelcomeType::WtWelcome, nullptr);
        result = IsLoggedIn(false, false);
    }
    return result;
}

bool TUserManager::CheckLogin(bool isAlert)
{
    if (UserOptions.Contains(TUserOption::opWelcome))
        return CheckWelcome(isAlert) && IsLoggedIn(true, isAlert);
    return IsLoggedIn(true, isAlert);
}

// ---- Start-up ----

void TUserManager::RestoreLastUser()
{
    // A session already under way is not replaced by the stored one.
    if (FCurrentUser && FCurrentUser->UserStatus != TUserLoginStatus::None)
        return;
    TUserInfo* last = LastUser();
    if (!last || !last->HasCredentials())
        return;
    TUserInfo restored;
    // The status is set on a copy, so the profile's own record is not altered here. After a logout
    // the stored token is empty, HasCredentials is false and this point is not reached.
    restored.Assign(*last);
    restored.UserStatus = TUserLoginStatus::OfflineLogin;
    ChangeCurrentUser(&restored);
    NotifyUserChanged(TNotifyKind::MtLogin, TLoginStatus::LsAlreadyLoggedIn);
}

void TUserManager::AutoLoginUser()
{
    if (!Enable)
        return;
    RestoreLastUser();
    if (FCurrentUser)
        OnlineLogin();
}

// The remembered session is confirmed by its token: no password is kept to
// log in again with.
void TUserManager::OnlineLogin()
{
    if (!FCurrentUser)
        return;
    FCurrentUser->UserStatus = TUserLoginStatus::OnlineLoging;
    // Owned by this manager, so NotifyFreeing in the destructor cancels it before the captured
    // pointers go stale.
    auto* call = new THTTP(this, UserURL.Refresh());
    call->SetSignatureMode(TSignatureMode::smSignParameterAndContent);
    call->SetShowIndicator(false);
    TUserInfo* user = FCurrentUser.get();
    call->SetOnSuccess([this, user](const TJsonReply& reply) {
        if (FCurrentUser.get() != user)
            return;
        try {
            TUserInfo::ParseWebSource(reply, *user);
            user->UserStatus = TUserLoginStatus::OnlineLogin;
            user->RandCount = 0;
            ChangeCurrentUser(user);
        } catch (const std::exception& e) {
            user->UserStatus = TUserLoginStatus::OfflineLoginError;
            TLogger::GetInstance()->Warn(QStringLiteral("UserManager.OnlineLogin: %1").arg(QString::fromUtf8(e.what())));
        }
    });
    call->SetOnErrorCode([this, user](const QString& message, int code) {
        if (FCurrentUser.get() != user)
            return;
        // The user stays signed in with this status for now. Only a refused token or refused
        // credentials lead to a logout, and that through the timer below.
        user->UserStatus = TUserLoginStatus::OfflineLoginError;
        if (code == TokenRefusedCode || code == CredentialsRefusedCode) {
            TLogger::GetInstance()->Info(QStringLiteral("UserManager.OnlineLogin: the service refused the session: %1").arg(message));
            // A timer that is still waiting is not doubled. The login view then opens from the
            // scheduler and not from inside this reply.
            if (!FOnlineLoginTimer)
                FOnlineLoginTimer = Rtl::TScheduler::Instance().CallLater(OnlineLoginDelayMs, [this] { OnlineLoginRefused(); }, this);
            return;
        }
        // Unreachable or unreadable: the user goes on offline and is told so.
        TLogger::GetInstance()->Warn(QStringLiteral("UserManager.OnlineLogin: the session could not be confirmed (%1, code %2)")
                                         .arg(message)
                                         .arg(code));
        ShowToast(MessageText(TVellMessageID::msgUserWorkingOffline));
    });
    call->Get();
}

void TUserManager::OnlineLoginRefused()
{
    // Zero means no call is waiting, so a later refusal can schedule one again.
    FOnlineLoginTimer = 0;
    // The refused token is of no use any more, also not at the next start.
    if (FCurrentUser)
        FCurrentUser->ClearKeepEmail();
    ChangeCurrentUser(nullptr);
    ResetLoginModeSetting();
    // A user who does not sign in again makes the program quit through OnQuit.
    Login(nullptr, [this] {
        if (OnQuit)
            OnQuit();
    });
}

// ---- Views and pages ----

void TUserManager::SetUserInfoPresenter(OldMvp::TMVPPresenter* presenter)
{
    // The old presenter must lose its notification first, or its end would clear the pointer to
    // the new one.
    if (FUserInfoPresenter)
        FUserInfoPresenter->RemoveFreeNotify(FPresenterNotifyId);
    FUserInfoPresenter = presenter;
    FPresenterNotifyId = 0;
    if (presenter)
        FPresenterNotifyId = presenter->AddFreeNotify([this](Rtl::TFreeNotifier*) { FUserInfoPresenter = nullptr; });
}

void TUserManager::ShowUserInfo()
{
    // The presenter is known only while the view is up, which lets DoLogout close it. Once the
    // view returns, the session is checked: a user who logged out there is offered the login, and
    // declining it ends in OnQuit.
    FDisplay->ShowUserInfo([this](OldMvp::TMVPPresenter* presenter) { SetUserInfoPresenter(presenter); }, nullptr);
    SetUserInfoPresenter(nullptr);
    if (!CheckLogin(true) && OnQuit)
        OnQuit();
}

void TUserManager::OpenForgotPasswordUrl()
{
    // Works on a copy, because replace changes the string it is called on and the shared URL must
    // keep its placeholder.
    ShellOpenWindow(QString(TURLHelper::ForgetPasswordURL).replace(QStringLiteral("%s"), PlatformIdentifier()), false);
}

void TUserManager::OpenPersonInfoUrl()
{
    // Drops the query part: "page?a=1" opens as "page", and a URL without a question mark stays
    // whole.
    ShellOpenWindow(TURLHelper::AccountURL.section(QLatin1Char('?'), 0, 0), false);
}

void TUserManager::OpenPrivacyPolicyUrl()
{
    ShellOpenWindow(TURLHelper::PrivacyURL, false);
}

void TUserManager::OpenRegisterProtocolUrl()
{
    ShellOpenWindow(TURLHelper::PolicyURL, false);
}
