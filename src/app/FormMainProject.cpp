// The main window's project commands: opening, closing and saving, each
// guarded against the busy states of the application and against a file
// that another running instance holds.
#include "app/FormMain.h"

#include "base/core/Logger.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/instances/UMultiInstanceManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "app/UMainManager.h"
#include "app/UStandalonePlayer.h"
#include "app/UMainWindowRules.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

namespace {

const QString ProjectLetters = QStringLiteral("vd");
const QString TemplateLetters = QStringLiteral("vdt");

// The letters alone are compared, so "projectvd" passes as the program
// always accepted it.
bool HasProjectExtension(const QString& fileName)
{
    return fileName.endsWith(ProjectLetters, Qt::CaseInsensitive) ||
           fileName.endsWith(TemplateLetters, Qt::CaseInsensitive);
}

// Holds a busy status for one command and gives it back however the command
// ends; a status already held by an enclosing command is left to it.
class TStatusScope {
public:
    explicit TStatusScope(TVellAppStatus status) : FStatus(status) { AppStatusManager()->SetAppStatus(status); }
    ~TStatusScope() { AppStatusManager()->RestoreAppStatus(FStatus); }
    TStatusScope(const TStatusScope&) = delete;
    TStatusScope& operator=(const TStatusScope&) = delete;

private:
    TVellAppStatus FStatus;
};

// Restores an action's enabled state however the command ends.
class TActionDisabler {
public:
    explicit TActionDisabler(QAction* action) : FAction(action) { FAction->setEnabled(false); }
    ~TActionDisabler() { FAction->setEnabled(true); }
    TActionDisabler(const TActionDisabler&) = delete;
    TActionDisabler& operator=(const TActionDisabler&) = delete;

private:
    QAction* FAction;
};

// Another window (a dialog, a drop-down) has the user's attention: an open
// arriving now, from the other instance or a timer, would pull the project
// away under it.
bool IsOtherFormBusy(const QWidget* mainWindow)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return (modal && modal != mainWindow) || QApplication::activePopupWidget();
}

} // namespace

void TFrm_Main::OpenProjectFromFile(const QString& fileName, bool alert)
{
    if (QFileInfo(fileName).isFile())
        DoOpenProjectFromFile(fileName, true);
    else if (alert)
        TAlert::Ok(QString(MessageText(TVellMessageID::msgProjectFileNotFound)).replace("%s", QFileInfo(fileName).fileName()));
}

void TFrm_Main::OpenProjectFromExample(const QString& fileName, bool alert)
{
    if (!QFileInfo(fileName).isFile()) {
        OpenProjectFromFile(fileName, alert);
        return;
    }
    DoOpenProjectFromFile(fileName, false);
    // The sample itself is never written: the project becomes a new one with
    // an ID of its own that asks for a name at its first save, and the sample
    // is free for this and every other instance at once.
    if (!FProjectManager || FProjectManager->FileName() != fileName)
        return;
    ReleaseClaim(fileName);
    FClaimedFile.clear();
    FProjectManager->BecomeNewProject();
    StoreOpenProjectFilename(QString());
    UpdateCaption();
}

// While a project opens or closes, the last file asked for waits and opens
// as soon as the application is free again.
bool TFrm_Main::DeferWhileBusy(const QString& fileName)
{
    TVellAppStatusManager* status = AppStatusManager();
    if (status->AppStatus() != TVellAppStatus::asOpeningProject &&
        status->AppStatus() != TVellAppStatus::asClosingProject)
        return false;
    status->SetFilePath(fileName);
    status->SetStatusProc([this](const QString& path) { DoOpenProjectFromFile(path, true); }, &FLifeToken);
    return true;
}

void TFrm_Main::DoOpenProjectFromFile(const QString& fileName, bool addToRecent)
{
    if (!HasProjectExtension(fileName)) {
        TAlert::Ok(QString(MessageText(TVellMessageID::msgProjectExtensionError)).replace("%s", ProjectLetters));
        return;
    }
    const TVellAppStatus status = AppStatusManager()->AppStatus();
    if (status == TVellAppStatus::asPreview || status == TVellAppStatus::asQuitApp || IsOtherFormBusy(this))
        return;
    if (status == TVellAppStatus::asExporting) {
        TAlert::YesNo(MessageText(TVellMessageID::msgMainIsExportingStatus));
        return;
    }
    if (DeferWhileBusy(fileName))
        return;
    if (FProjectManager && FProjectManager->FileName() == fileName)
        return;
    // The file is ours from here on: no other instance can open it between
    // this check and the open.
    TMultiInstanceManager* instances = MultiInstanceManager();
    if (instances && !instances->ClaimProject(fileName)) {
        TAlert::Ok(QString(MessageText(TVellMessageID::msgProjectIsOpenedError))
                       .replace("%s", MainWindowRules::ProjectFileTitle(fileName)));
        return;
    }
    TStatusScope busy(TVellAppStatus::asOpeningProject);
    if (!CloseProject(true)) {
        // The user kept the open project: the new file was never opened,
        // unless it is the open one under another name.
        if (TMultiInstanceManager::NormalPath(fileName) != TMultiInstanceManager::NormalPath(FClaimedFile))
            ReleaseClaim(fileName);
        return;
    }
    CreateProjectTree();
    // The manager has told the user why the open failed.
    if (!FProjectManager->OpenProject(Lay_Tree, Pnl_Master, fileName, addToRecent && !IsStandalonePlayer())) {
        ReleaseProjectManager();
        ReleaseClaim(fileName);
        AttachPageActionsToTree();
        UpdateCaption();
        return;
    }
    // Closing the last project released its file, which may be this one
    // under another name.
    if (instances)
        instances->ClaimProject(fileName);
    StartProjectCanvas();
    AttachPageActionsToTree();
    UpdateCaption();
    FClaimedFile = fileName;
    StoreOpenProjectFilename(fileName);
    if (CloudSyncHook)
        CloudSyncHook(true);
}

bool TFrm_Main::CloseProject(bool ask)
{
    if (!FProjectManager)
        return true;
    TStatusScope busy(TVellAppStatus::asClosingProject);
    const QString fileName = FProjectManager->FileName();
    if (ask && !IsStandalonePlayer()) {
        // The user decides about unsaved work first: nothing may save it
        // before the question, and No leaves the file as it was.
        const TProjectCloseStatus status = FProjectManager->CloseProject();
        if (!status.Contains(TProjectCloseFlag::pcsCloseOK))
            return false;
        // Unsaved work is offered to no cloud: the user declined to keep it.
        if (status.Contains(TProjectCloseFlag::pcsCloseSave) && !OfferSavedProjectAtClose())
            return false;
        // The project may have gone while the close waited for a synchronisation.
        if (!FProjectManager)
            return true;
    }
    // A save may have given the project its first name.
    DoNormalCloseProject(FProjectManager->FileName().isEmpty() ? fileName : FProjectManager->FileName());
    return true;
}

// The close-time synchronisation of a saved project (or one with nothing to
// save): the personal cloud's offer, then the team's; false keeps it open.
bool TFrm_Main::OfferSavedProjectAtClose()
{
    if (CloudSyncHook)
        CloudSyncHook(false);
    if (!FProjectManager)
        return true;
    return !TeamCloseHook || TeamCloseHook();
}

void TFrm_Main::DoNormalCloseProject(const QString& fileName)
{
    // The stopped workers of the last run still point into the project's pages.
    GetInteractiveManager().ClearTrashPool();
    ReleaseProjectManager();
    AfterCloseProject();
    ReleaseClaim(fileName);
    ReleaseClaim(FClaimedFile);
    FClaimedFile.clear();
    FSaveAsClaim.clear();
    StoreOpenProjectFilename(QString());
}

void TFrm_Main::ReleaseClaim(const QString& fileName)
{
    if (TMultiInstanceManager* instances = MultiInstanceManager(); instances && !fileName.isEmpty())
        instances->SetCloseProject(fileName);
}

// Remembered until the project closes properly, so that the next start can
// tell that it did not.
void TFrm_Main::StoreOpenProjectFilename(const QString& fileName)
{
    if (AppOption()->OpenProjectFilename == fileName)
        return;
    AppOption()->OpenProjectFilename = fileName;
    AppOption()->Save();
}

void TFrm_Main::SaveProject()
{
    if (!FProjectManager || AppStatusManager()->AppStatus() != TVellAppStatus::asNormal)
        return;
    TActionDisabler busy(Act_ProjectSave);
    const auto status = FMainManager->SavingStatus();
    FProjectManager->Save();
    UpdateCaption();
}

void TFrm_Main::SaveProjectAs()
{
    if (!FProjectManager || AppStatusManager()->AppStatus() != TVellAppStatus::asNormal)
        return;
    // A team project's file belongs in the team folder: "Save As" makes a
    // personal copy where the user chooses, and says where it went.
    if (FProjectManager->IsTeamProject()) {
        if (QAction* copy = Action(QStringLiteral("Act_EnterpriseExportVD")); copy && copy->isEnabled())
            copy->trigger();
        return;
    }
    TActionDisabler busy(Act_ProjectSaveAs);
    FProjectManager->SaveAs();
    // A name claimed for a save that did not happen is free again.
    if (!FSaveAsClaim.isEmpty() && FSaveAsClaim != FClaimedFile)
        ReleaseClaim(FSaveAsClaim);
    FSaveAsClaim.clear();
    UpdateCaption();
    FMainManager->UpdatePageStatusText(false, false);
}

void TFrm_Main::ReloadProject()
{
    if (!FProjectManager || AppStatusManager()->AppStatus() != TVellAppStatus::asNormal)
        return;
    FProjectManager->ReloadProject();
    UpdateCaption();
}
