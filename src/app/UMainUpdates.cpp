#include "app/UMainUpdates.h"

#include "app/FormAbout.h"
#include "app/UMainDialogHost.h"
#include "app/UMainCommandHost.h"
#include "base/core/Logger.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateChecker.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "ui/helpviews/FormUpdate.h"
#include "ui/helpviews/FrameMinorVersionUpdate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

TMainUpdates::TMainUpdates(QWidget& window, IMainDialogHost& dialogs, IMainCommandHost& commands)
    : QObject(&window), FWindow(window), FDialogs(dialogs), FCommands(commands), FChecker(std::make_unique<TUpdateChecker>()), FFolder(GetUpdateFolder())
{
    connect(FCommands.Action(QStringLiteral("Act_CheckForUpdate")), &QAction::triggered, this, [this] { CheckUpdate(false); });
}

TMainUpdates::~TMainUpdates() = default;

void TMainUpdates::StartLaunchCheck()
{
    QTimer::singleShot(LaunchDelayMs, this, [this] { CheckUpdate(true); });
}

void TMainUpdates::CheckUpdate(bool isLaunchCheck)
{
    if (FChecking || (isLaunchCheck && !AppOption()->Update()->IsCheckUpdate))
        return;
    FChecking = true;
    // The checker is this object's: destroying it stops the request, so the
    // reply never reaches a window that is gone.
    FChecker->Check(TFrm_About::VersionText(), [this, isLaunchCheck](const TUpdateChecker::TCheckResult& result) {
        FChecking = false;
        Checked(isLaunchCheck, int(result.Outcome), result.ServiceMessage);
    });
}

// A quiet check tells nothing but a newer version.
void TMainUpdates::Checked(bool isLaunchCheck, int outcome, const QString& serviceMessage)
{
    switch (TUpdateChecker::TOutcome(outcome)) {
    case TUpdateChecker::TOutcome::Failed:
        if (!isLaunchCheck)
            TAlert::Ok(serviceMessage.isEmpty() ? MessageText(TVellMessageID::msgUserNetworkConnectionError)
                                                : serviceMessage);
        return;
    case TUpdateChecker::TOutcome::Unverified:
        if (!isLaunchCheck)
            TAlert::Ok(MessageText(TVellMessageID::msgUpdateReplyUnverified));
        return;
    case TUpdateChecker::TOutcome::BadReply:
        if (!isLaunchCheck)
            TAlert::Ok(MessageText(TVellMessageID::msgUpdateReplyInvalid));
        return;
    case TUpdateChecker::TOutcome::UpToDate:
        if (!isLaunchCheck)
            TAlert::Ok(MessageText(TVellMessageID::msgUpdateUpToDate));
        return;
    case TUpdateChecker::TOutcome::Newer:
        if (isLaunchCheck && FChecker->Entity().Version == AppOption()->Update()->NoneAlertVersion)
            return;
        if (isLaunchCheck && FChecker->Entity().IsAutoUpdate) {
            RunMinorFlow();
            return;
        }
        if (FBar)
            FBar->Close();
        RunMajorFlow();
        return;
    }
}

// The package is remembered before the question: a Yes whose close is then
// cancelled (the user kept the project open) leaves it to be offered again.
void TMainUpdates::RunMajorFlow()
{
    TLogger::GetInstance()->Debug(QStringLiteral("start major version update."));
    if (OfferStoredPackage())
        return;
    const QString package = ShowDialog();
    if (package.isEmpty())
        return;
    AppOption()->Update()->MajorAlreadyDownloadVersion = FChecker->Entity().Version;
    AppOption()->Update()->MajorAlreadyDownloadPath = package;
    AppOption()->Save();
    if (TAlert::YesNo(MessageText(TVellMessageID::msgUpdateInstallNowQuery)) == mrYes)
        Install(package);
}

bool TMainUpdates::OfferStoredPackage()
{
    const QString version = AppOption()->Update()->MajorAlreadyDownloadVersion;
    const QString package = AppOption()->Update()->MajorAlreadyDownloadPath;
    if (version.isEmpty() || version != FChecker->Entity().Version)
        return false;
    QString signedVersion;
    if (!QFileInfo(package).isFile() ||
        TUpdatePackage::VerifyRecorded(package, &signedVersion) != TUpdateSignature::TVerdict::Valid ||
        signedVersion != version) {
        // Gone or changed since: downloaded again through the dialog.
        TLogger::GetInstance()->Info(QStringLiteral("the update kept for later no longer verifies."));
        ForgetStoredPackage();
        return false;
    }
    // No leaves it kept: the next check offers it again rather than
    // downloading the same package once more.
    if (TAlert::YesNo(MessageFormat(TVellMessageID::msgUpdateInstallStoredQuery, {version})) == mrYes)
        Install(package);
    return true;
}

void TMainUpdates::ForgetStoredPackage()
{
    AppOption()->Update()->MajorAlreadyDownloadVersion.clear();
    AppOption()->Update()->MajorAlreadyDownloadPath.clear();
    AppOption()->Save();
}

QString TMainUpdates::ShowDialog()
{
    TFrm_Update dialog(*FChecker, FFolder, &FWindow);
    FDialogOpen = true;
    const int result = FDialogs.RunDialog(dialog);
    FDialogOpen = false;
    return result == mrOk ? dialog.SavePath() : QString();
}

void TMainUpdates::Install(const QString& package)
{
    if (OnInstallNotify)
        OnInstallNotify(package);
}

// Only one running instance fetches a minor update: several would write the
// same file of the update folder at once, and each would offer it.
bool TMainUpdates::OthersRun()
{
    TMultiInstanceManager* instances = MultiInstanceManager();
    return instances && instances->GetProcessCount() > 1;
}

// Nothing is shown until the package is there and checked; a failure only
// goes to the log.
void TMainUpdates::RunMinorFlow()
{
    if (FBar || FDialogOpen || FChecker->IsDownloading())
        return;
    if (OthersRun()) {
        TLogger::GetInstance()->Info(QStringLiteral("minor version update left to the only running instance."));
        return;
    }
    TLogger::GetInstance()->Info(QStringLiteral("start minor version update."));
    FChecker->Download(FFolder, {}, [this](bool ok, const QString& pathOrDetail) {
        if (!ok) {
            TLogger::GetInstance()->Error(QStringLiteral("download minor update version file error: %1").arg(pathOrDetail));
            return;
        }
        TLogger::GetInstance()->Info(QStringLiteral("download minor update version file success."));
        ShowMinorBar(pathOrDetail);
    });
}

void TMainUpdates::ShowMinorBar(const QString& file)
{
    if (FDialogOpen)
        return;
    FMinorFile = file;
    FBar = new TFrame_MinorVersionUpdate(&FWindow);
    FBar->SetUpdateEntity(*FChecker);
    FBar->OnImmediateUpdate = [this](TFrame_MinorVersionUpdate&) { InstallMinor(); };
    FBar->AniShow();
}

// A package gone meanwhile does nothing.
void TMainUpdates::InstallMinor()
{
    if (!QFileInfo::exists(FMinorFile))
        return;
    if (FBar)
        FBar->Close();
    Install(FMinorFile);
}
