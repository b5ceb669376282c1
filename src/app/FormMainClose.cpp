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
#include "app/UMainFlowChart.h"
#include "app/UMainPageMaps.h"
#include "app/UMainRunMode.h"
#include "app/UStandalonePlayer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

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
    TellWhereTheUpdateIs();
    AppOption()->Save();
    event->accept();
}

void TFrm_Main::OnUpdateInstallNotify(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        return;
    FAppInstallPath = filePath;
    close();
}

// A downloaded installer is never started by the program: the user is told
// where it is and installs it when they choose.
void TFrm_Main::TellWhereTheUpdateIs()
{
    if (FAppInstallPath.isEmpty() || !QFileInfo(FAppInstallPath).isFile())
        return;
    const QString where = QDir::toNativeSeparators(FAppInstallPath);
    TLogger::GetInstance()->Info(QStringLiteral("An update is waiting at %1.").arg(where));
    TAlert::Ok(MessageFormat(TVellMessageID::msgMainUpdateDownloaded, {where}));
    FAppInstallPath.clear();
}
