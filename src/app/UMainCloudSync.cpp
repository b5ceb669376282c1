#include "app/UMainCloudSync.h"

#include "app/FormMain.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "base/web/HttpHooks.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "ui/accounts/UUserManager.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QEventLoop>
#include <QFileInfo>

TMainCloudSync::TMainCloudSync(TFrm_Main& window, TCloudStateManager* record)
    : FWindow(window), FDisplay(&window),
      FManager(std::make_unique<TCloudProjectSyncManager>(static_cast<ICloudSyncHost&>(*this), FDisplay,
                                                          record ? *record : TCloudStateManager::I()))
{
    if (QAction* action = window.Action(QStringLiteral("Act_CloudProjectSync")))
        connect(action, &QAction::triggered, this, [this] { SyncNow(); });
    window.SetCloudSyncHook([this](bool opening) {
        if (opening)
            ProjectOpened();
        else
            ProjectClosing();
    });
}

TMainCloudSync::~TMainCloudSync()
{
    FWindow.SetCloudSyncHook(nullptr);
}

bool TMainCloudSync::IsLoggedIn() const
{
    return !UserToken().isEmpty();
}

void TMainCloudSync::SyncNow()
{
    if (!HasProject() || FManager->IsRuning())
        return;
    if (!IsLoggedIn() && !GetUserManager().CheckLogin(true))
        return;
    FManager->MarkProjectStateToChange();
    FManager->CheckSyncInfo(TSyncTrigger::stCustom, [this] { StampFile(); });
}

void TMainCloudSync::ProjectOpened()
{
    StampFile();
    // A project that has never been saved has nothing in any cloud.
    if (!IsLoggedIn() || !HasProject() || FileName().isEmpty())
        return;
    FManager->MarkProjectStateToCreateNew();
    FManager->CheckSyncInfo(TSyncTrigger::stOpen, [this] { StampFile(); });
}

void TMainCloudSync::ProjectClosing()
{
    // A team project is offered to its team, not to the personal cloud.
    if (!IsLoggedIn() || !HasProject() || FManager->IsRuning() || FWindow.ProjectManager()->IsTeamProject())
        return;
    const TVellAbstractDocument* document = FWindow.ProjectManager()->Document();
    if ((document && document->IsModified()) || FileChangedSinceStamp())
        FManager->MarkProjectStateToChange();
    bool done = false;
    QEventLoop loop;
    FManager->CheckSyncInfo(TSyncTrigger::stClose, [&] {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
}

void TMainCloudSync::StampFile()
{
    FStamp = HasProject() ? QFileInfo(FileName()).lastModified() : QDateTime();
}

bool TMainCloudSync::FileChangedSinceStamp() const
{
    return !FileName().isEmpty() && QFileInfo(FileName()).lastModified() != FStamp;
}

bool TMainCloudSync::HasProject() const
{
    const TProjectManager* project = FWindow.ProjectManager();
    return project && project->Document() && FWindow.PageWorker();
}

QString TMainCloudSync::FileName() const
{
    return FWindow.ProjectManager()->FileName();
}

QString TMainCloudSync::ProjectName() const
{
    return FWindow.ProjectManager()->Name();
}

QString TMainCloudSync::ProjectID() const
{
    return FWindow.ProjectManager()->ID();
}

bool TMainCloudSync::IsDemo() const
{
    TProjectManager* project = FWindow.ProjectManager();
    return IsDemoProject(project->Document(), project->FileName());
}

bool TMainCloudSync::SaveForSync(TSyncTrigger trigger)
{
    TProjectManager* project = FWindow.ProjectManager();
    FWindow.PageWorker()->Session().SavePageComsData(true);
    if (project->CanSaveAs()) {
        if (trigger == TSyncTrigger::stOpen)
            return false;
        if (TAlert::YesNo(MessageText(TVellMessageID::msgCloudSyncIsNewProjectAlert)) != mrYes || !project->SaveAs())
            return false;
    }
    return !project->CanSave() || project->Save();
}

bool TMainCloudSync::ReloadProject()
{
    return FWindow.ProjectManager()->ReloadProject();
}

bool TMainCloudSync::PromptSyncWithOpen() const
{
    return AppOption()->IsPromptySyncWithOpenProject;
}

bool TMainCloudSync::PromptSyncWithClose() const
{
    return AppOption()->IsPromptSyncWithClose;
}

void TMainCloudSync::SetPromptSyncWithClose(bool value)
{
    AppOption()->IsPromptSyncWithClose = value;
}

void TMainCloudSync::CredentialsRefused()
{
    GetUserManager().Logout();
}
