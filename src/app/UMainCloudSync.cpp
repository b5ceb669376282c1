/*
 * Keeps the open project and its personal cloud copy in step by starting the sync manager's checks
 * and answering its questions. A check starts from the sync command, after a project opens and
 * before it closes; the manager reaches the project through the ICloudSyncHost methods. FStamp
 * holds the project file's time from the last opening or finished check, and both the badge and
 * the closing check compare the file with it. FileName(), ProjectName() and ProjectID() use the
 * project manager unchecked, so HasProject() has to be asked first.
 */
#include "app/UMainCloudSync.h"

#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainProjectHost.h"
#include "app/UMainSyncBadge.h"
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
#include <QMetaEnum>
#include <QPointer>

#include <utility>

// The cast to ICloudSyncHost is made here because that base is private, so make_unique could not
// convert the object itself. FRecord and FDisplay are declared before FManager, so they exist when
// it is built and outlast it.
TMainCloudSync::TMainCloudSync(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                               IMainCommandHost& commands, IMainProjectHost& project, TCloudStateManager* record)
    : FDocument(document), FCanvas(canvas), FProject(project), FCommands(commands),
      FRecord(record ? *record : TCloudStateManager::I()), FDisplay(&window),
      FManager(std::make_unique<TCloudProjectSyncManager>(static_cast<ICloudSyncHost&>(*this), FDisplay, FRecord)),
      FBadge(std::make_unique<TMainSyncBadge>(window, commands))
{
    FManager->OnStateChange = [this] { RunStateChanged(); };
    // Running the project while it may be replaced under the run is refused;
    // each pass over the actions also renews the badge.
    commands.AddActionGuard(QStringLiteral("Act_Preview"), this, [this] {
        if (!FBadge || !FManager)
            return true;
        FBadge->SetState(BadgeState());
        return !FManager->IsRuning();
    });
    if (QAction* action = commands.Action(QStringLiteral("Act_CloudProjectSync")))
        connect(action, &QAction::triggered, this, [this] { SyncNow(); });
    project.SetCloudSyncHook([this](bool opening) {
        if (opening)
            ProjectOpened();
        else
            ProjectClosing();
    });
}

TMainCloudSync::~TMainCloudSync()
{
    // The hook and the callback capture a bare this and have no owner to end them, unlike the
    // action's connection, so they are cleared by hand.
    FProject.SetCloudSyncHook(nullptr);
    FManager->OnStateChange = nullptr;
    // A pass over the actions while the parts go finds them gone.
    FBadge.reset();
    // reset() stores null before it deletes the old object, so the guard's null test already holds
    // while the manager is being destroyed.
    FManager.reset();
}

void TMainCloudSync::RunStateChanged()
{
    // A run that ended with the cloud copy and the file alike: a later save is a change.
    if (!FManager->IsRuning() && FManager->IsInStep())
        StampFile();
    // Comes after the stamp because this pass runs the Act_Preview guard, which computes the badge
    // from it.
    FCommands.ActionListUpdate();
}

TSyncState TMainCloudSync::BadgeState() const
{
    if (!HasProject() || !IsLoggedIn())
        return TSyncState::SyNone;
    const TProjectManager* project = FDocument.ProjectManager();
    if (project->IsTeamProject())
        return FTeamNeedsSync ? TSyncState::SyChange : TSyncState::SyFinish;
    // A project without a file or without a recorded cloud copy gets no badge, even when it has
    // unsaved edits.
    if (FileName().isEmpty() || FRecord.GetCloudIDBy(ProjectID(), ProjectName()).isEmpty())
        return TSyncState::SyNone;
    const TVellAbstractDocument* document = project->Document();
    // The || binds before the ?:, so either an unsaved edit or a changed file time is enough for
    // SyChange.
    return (document && document->IsModified()) || FileChangedSinceStamp() ? TSyncState::SyChange : TSyncState::SyFinish;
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
    // Marked without looking at the document or the stamp, unlike at closing.
    FManager->MarkProjectStateToChange();
    FManager->CheckSyncInfo(TSyncTrigger::stCustom, [this] { StampFile(); });
}

void TMainCloudSync::ProjectOpened()
{
    // Stamped before the early return below, so a project opened while logged out has a starting
    // time too.
    StampFile();
    if (TProjectManager* project = FDocument.ProjectManager(); project && project->IsTeamProject()) {
        FTeamNeedsSync = true;
        // The project may outlive this glue.
        project->SetOnSyncStateChange([self = QPointer<TMainCloudSync>(this)](TEnterpriseProjectSyncState state) {
            if (!self)
                return;
            self->FTeamNeedsSync = state == TEnterpriseProjectSyncState::psNeedSync;
            self->FCommands.ActionListUpdate();
        });
    }
    // Emptied before the early return, so a link serves one opening at most and cannot pass to a
    // project opened later.
    const TPendingLink link = std::exchange(FPendingLink, TPendingLink());
    // A project that has never been saved has nothing in any cloud.
    if (!IsLoggedIn() || !HasProject() || FileName().isEmpty())
        return;
    if (!link.CloudID.isEmpty() && link.FileName == FileName() && !FDocument.ProjectManager()->IsTeamProject())
        FRecord.AddRecord(ProjectID(), link.CloudID, ProjectName(), link.Version);
    FManager->MarkProjectStateToCreateNew();
    // Stamps again at the end, because SaveForSync() may have written the file during the check.
    FManager->CheckSyncInfo(TSyncTrigger::stOpen, [this] { StampFile(); });
}

// Only one link is kept, and a second call replaces the first. The name is compared as plain text
// with FileName(), so the same file spelt with another letter case or other separators is not
// linked.
void TMainCloudSync::LinkNextOpen(const QString& fileName, const QString& cloudId, qint64 version)
{
    FPendingLink = {fileName, cloudId, version};
}

void TMainCloudSync::ProjectClosing()
{
    FManager->StopExistenceChecks();
    // A team project is offered to its team, not to the personal cloud.
    if (!IsLoggedIn() || !HasProject() || FManager->IsRuning() || FDocument.ProjectManager()->IsTeamProject())
        return;
    const TVellAbstractDocument* document = FDocument.ProjectManager()->Document();
    // A file stamped at 10:00 and saved at 10:05 has an unmodified document but a different time,
    // so it is still marked as changed.
    if ((document && document->IsModified()) || FileChangedSinceStamp())
        FManager->MarkProjectStateToChange();
    bool done = false;
    QEventLoop loop;
    FManager->CheckSyncInfo(TSyncTrigger::stClose, [&] {
        done = true;
        loop.quit();
    });
    // If the callback has already run, quit() had no loop to end and exec() would wait for ever;
    // done prevents that. The callback refers to these locals, so the method must not return
    // before it has run.
    if (!done)
        loop.exec();
}

void TMainCloudSync::StampFile()
{
    FStamp = HasProject() ? QFileInfo(FileName()).lastModified() : QDateTime();
}

bool TMainCloudSync::FileChangedSinceStamp() const
{
    // Any difference counts, so a file replaced by an older one is a change as well.
    return !FileName().isEmpty() && QFileInfo(FileName()).lastModified() != FStamp;
}

bool TMainCloudSync::HasProject() const
{
    const TProjectManager* project = FDocument.ProjectManager();
    // The page worker is part of the test because SaveForSync() uses it without a check.
    return project && project->Document() && FCanvas.PageWorker();
}

QString TMainCloudSync::FileName() const
{
    return FDocument.ProjectManager()->FileName();
}

QString TMainCloudSync::ProjectName() const
{
    return FDocument.ProjectManager()->Name();
}

QString TMainCloudSync::ProjectID() const
{
    return FDocument.ProjectManager()->ID();
}

QString TMainCloudSync::Platform() const
{
    const TVellPageWorker* worker = FCanvas.PageWorker();
    const TVellPlatform platform = worker ? worker->GetPageDocumentPlatform() : TVellPlatform::MtWeb;
    // Gives the enumerator's name as text, for instance "MtWeb", which is also the answer while
    // there is no page worker.
    return QString::fromLatin1(QMetaEnum::fromType<TVellPlatform>().valueToKey(int(platform)));
}

bool TMainCloudSync::IsDemo() const
{
    TProjectManager* project = FDocument.ProjectManager();
    return IsDemoProject(project->Document(), project->FileName());
}

bool TMainCloudSync::SaveForSync(TSyncTrigger trigger)
{
    TProjectManager* project = FDocument.ProjectManager();
    FCanvas.PageWorker()->Session().SavePageComsData(true);
    if (project->CanSaveAs()) {
        // At opening, a project that would need a new file name is turned down without a question;
        // for the other triggers the user is asked first.
        if (trigger == TSyncTrigger::stOpen)
            return false;
        if (TAlert::YesNo(MessageText(TVellMessageID::msgCloudSyncIsNewProjectAlert)) != mrYes || !project->SaveAs())
            return false;
    }
    // Nothing to save counts as success; otherwise the result is that of Save().
    return !project->CanSave() || project->Save();
}

bool TMainCloudSync::ReloadProject()
{
    return FDocument.ProjectManager()->ReloadProject();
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
