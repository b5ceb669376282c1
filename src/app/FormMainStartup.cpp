// The main window's start: the record of running instances, the first show
// with the project to open and the login check, and the account's events.
#include "app/FormMain.h"
#include "app/UMainRunMode.h"

#include "base/core/Logger.h"
#include "ui/accounts/UUserManager.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TScheduler.h"
#include "app/UStandalonePlayer.h"
#include "app/UUserInfoReload.h"
#include "app/UMainNotices.h"
#include "app/UMainTemplateCommands.h"
#include "app/UMainUpdates.h"

#include <QEvent>
#include <QFileInfo>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

// Calls once the window's first exposure has been handled, which paints it:
// work put off from the start must not hold up the first picture. (On a
// real display the exposure comes from the window system some time after
// show(), later than calls already due.)
class TStartupFirstExposeWatch : public QObject {
public:
    static void Watch(QWidget& window, std::function<void()> call)
    {
        QWindow* handle = window.windowHandle();
        if (!handle || handle->isExposed()) {
            call();
            return;
        }
        handle->installEventFilter(new TStartupFirstExposeWatch(*handle, std::move(call)));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && FCall) {
            std::exchange(FCall, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    TStartupFirstExposeWatch(QWindow& window, std::function<void()> call) : QObject(&window), FCall(std::move(call)) {}

    std::function<void()> FCall;
};

} // namespace

void TFrm_Main::AttachInstanceService()
{
    TMultiInstanceManager* instances = MultiInstanceManager();
    if (!instances)
        return;
    instances->CheckService();
    instances->IncrementProcessCount();
    // Another instance started with a file: the window comes forward and
    // opens it, or just comes forward when the file is already open here.
    instances->OnOpenRequest = [this](const QString& path) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        const bool isOpenHere = FProjectManager && !FProjectManager->FileName().isEmpty() &&
                                TMultiInstanceManager::NormalPath(FProjectManager->FileName()) == path;
        if (!isOpenHere)
            OpenProjectFromFile(path, false);
    };
}

// Other instances' changes (a login among them) are taken over whenever the
// user comes back to this window.
void TFrm_Main::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (AppStatusManager()->AppStatus() == TVellAppStatus::asQuitApp)
        return;
    if (TMultiInstanceManager* instances = MultiInstanceManager())
        instances->CheckService();
}

void TFrm_Main::StartUp(const QString& commandLineFile)
{
    show();
    TMultiInstanceManager* instances = MultiInstanceManager();
    const bool alone = !instances || instances->GetProcessCount() <= 1;
    TAppOption* options = AppOption();
    if (!IsStandalonePlayer() && alone && options->IsPromptProjectExceptionSave &&
        !options->OpenProjectFilename.isEmpty()) {
        TAlert::Ok(MessageText(TVellMessageID::msgMainProjectLastTimeSaveFailed));
        options->OpenProjectFilename.clear();
        options->IsPromptProjectExceptionSave = false;
        options->Save();
    }
    if (IsStandalonePlayer()) {
        // The player has no editor to show: its project runs at once. It is
        // opened where it stands in the player, under a name no file takes.
        DoOpenProjectFromFile(AppRestoreParams().ProjectPath, false);
        EnterPlayerRunMode();
    }
    else if (!commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile())
        OpenProjectFromFile(commandLineFile, true);
    // The icon packages are read once the window shows (an open project has
    // read them already); the login view opens over that window.
    TStartupFirstExposeWatch::Watch(*this, [this] {
        Rtl::TScheduler::Instance().CallLater(0, [this] { CreateIconPanel(); }, &FLifeToken);
    });
    Rtl::TScheduler::Instance().CallLater(0, [this] { DoRuningAdditionTaskWhenFormShow(); }, &FLifeToken);
    // A backup folder grown past the user's limit is mentioned once, after
    // the start has settled.
    if (!IsStandalonePlayer())
        Rtl::TScheduler::Instance().CallLater(2000, [this] { CheckBackupDiskSize(); }, &FLifeToken);
}

void TFrm_Main::DoRuningAdditionTaskWhenFormShow()
{
    if (IsStandalonePlayer())
        return;
    TMultiInstanceManager* instances = MultiInstanceManager();
    TUserManager& users = GetUserManager();
    if (!users.CheckLogin(false)) {
        // Only the first instance asks for a login; the others would ask at
        // the same time over one another.
        if (instances && instances->GetProcessCount() != 1) {
            TAlert::Ok(MessageText(TVellMessageID::msgMainLoginPlotvaneAlert));
            close();
            return;
        }
        if (!users.CheckLogin(true)) {
            TLogger::GetInstance()->Info(QStringLiteral("Nobody logged in at start; Plotvane ends."));
            close();
            return;
        }
    }
    if (instances) {
        FUserInfoReload = std::make_unique<TUserInfoReload>(*instances);
        instances->RegisterUserNotification(FUserInfoReload.get());
    }
    if (auto* updates = findChild<TMainUpdates*>())
        updates->StartLaunchCheck();
}

void TFrm_Main::ConnectUserManager()
{
    TUserManager& users = GetUserManager();
    FUserManagerConnected = true;
    users.Enable = !IsStandalonePlayer();
    // The account's views may ask to quit from inside their own dialog: the
    // window closes once that dialog has returned.
    users.OnQuit = [this] { Rtl::TScheduler::Instance().CallLater(0, [this] { close(); }, &FLifeToken); };
    users.OnLoginStateChange = [this](TLoginStatus status) { DoLoginStateChange(status); };
    users.OnBeforeLogout = [this](bool& canLogout) { DoBeforeLogout(canLogout); };
    users.OnAvatarChange = [this] { UpdateUserAvatar(); };
}

void TFrm_Main::DisconnectUserManager()
{
    if (!FUserManagerConnected)
        return;
    FUserManagerConnected = false;
    if (TMultiInstanceManager* instances = MultiInstanceManager())
        instances->RegisterUserNotification(nullptr);
    TUserManager& users = GetUserManager();
    users.OnQuit = nullptr;
    users.OnLoginStateChange = nullptr;
    users.OnBeforeLogout = nullptr;
    users.OnAvatarChange = nullptr;
}

void TFrm_Main::DoLoginStateChange(TLoginStatus status)
{
    TLogger::GetInstance()->Info(status == TLoginStatus::LsLogout ? QStringLiteral("The user logged out.")
                                                                   : QStringLiteral("A user logged in."));
    UpdateUserAvatar();
    UpdateCaption();
    if (auto* notices = findChild<TMainNotices*>())
        notices->LoginStateChanged(status == TLoginStatus::LsAlreadyLoggedIn);
    TMainTemplateCommands(*this, *this, *this).LoginStateChanged();
}

// Logging out ends the session of every instance, so it waits until this is
// the only one; the open project closes first, with the usual question.
void TFrm_Main::DoBeforeLogout(bool& canLogout)
{
    TMultiInstanceManager* instances = MultiInstanceManager();
    if (instances && instances->GetProcessCount() >= 2) {
        TAlert::Ok(MessageText(TVellMessageID::msgUserLogoutErrorByMultiProcess));
        canLogout = false;
        return;
    }
    if (AppStatusManager()->AppStatus() != TVellAppStatus::asNormal || !CloseProject(true))
        canLogout = false;
}
