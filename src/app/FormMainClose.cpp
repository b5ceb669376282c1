// Closing the main window: the open project is closed with the usual
// question first, and only then does the program stop its requests and quit.
#include "app/FormMain.h"

#include "base/web/TNetworkServiceGroup.h"
#include "base/core/Logger.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateInstaller.h"
#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"
#include "app/UMainFlowChart.h"
#include "app/UMainPageMaps.h"
#include "app/UMainRunMode.h"
#include "app/UStandalonePlayer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include <utility>

void TFrm_Main::closeEvent(QCloseEvent* event)
{
    TVellAppStatusManager* status = AppStatusManager();
    if (IsStandalonePlayer()) {
        // The player's project is never left open for the next start to warn of.
        StoreOpenProjectFilename(QString());
        const TVellAppStatus current = status->AppStatus();
        if (current != TVellAppStatus::asQuitApp) {
            status->RestoreAppStatus(current);
            status->SetAppStatus(TVellAppStatus::asQuitApp);
            FQuitStatusTaken = status->AppStatus() == TVellAppStatus::asQuitApp;
        }
        event->accept();
        return;
    }
    if (status->AppStatus() == TVellAppStatus::asQuitApp && FQuitStatusTaken) {
        event->accept();
        return;
    }
    // A page map over the window closes first, as its own close button
    // closes it; the window stays only while the map does.
    if (auto* flowChart = dynamic_cast<TMainFlowChart*>(findChild<QObject*>(QStringLiteral("MainFlowChart"))))
        flowChart->Close();
    if (FPageMaps && !FPageMaps->CloseMindMap()) {
        event->ignore();
        return;
    }
    // Closing in run mode leaves run mode, as Esc does: the window stays, and
    // a second close closes it from the editor with the usual question.
    if (status->AppStatus() == TVellAppStatus::asPreview) {
        if (FRunMode)
            FRunMode->StopPreview();
        event->ignore();
        return;
    }
    // Opening, closing, exporting: the window stays until it ends.
    if (status->AppStatus() != TVellAppStatus::asNormal || !CloseProject(true)) {
        event->ignore();
        return;
    }
    NetworkServiceGroup().AbortAllRequest();
    status->SetAppStatus(TVellAppStatus::asQuitApp);
    FQuitStatusTaken = true;
    AppOption()->Save();
    StartTheUpdate();
    event->accept();
}

// The package is checked before anything is closed for it: a package that
// no longer verifies is deleted and the project stays open.
void TFrm_Main::OnUpdateInstallNotify(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        return;
    if (TUpdatePackage::VerifyRecorded(filePath) != TUpdateSignature::TVerdict::Valid) {
        TUpdatePackage::Remove(filePath);
        TAlert::Ok(MessageText(TVellMessageID::msgUpdatePackageUnsigned));
        return;
    }
    FAppInstallPath = filePath;
    if (!close())
        FAppInstallPath.clear();
}

// Once the project is closed and the options saved; the installer waits
// for this process to end. One that cannot start is left where it is, and
// the user is told where.
void TFrm_Main::StartTheUpdate()
{
    const QString package = std::exchange(FAppInstallPath, QString());
    if (package.isEmpty())
        return;
    const QString where = QDir::toNativeSeparators(package);
    if (TUpdateInstaller::Start(package)) {
        TLogger::GetInstance()->Info(QStringLiteral("Update %1 started.").arg(where));
        return;
    }
    TLogger::GetInstance()->Error(QStringLiteral("Update %1 could not be started.").arg(where));
    TAlert::Ok(MessageFormat(TVellMessageID::msgUpdateInstallerNotStarted, {where}));
}
