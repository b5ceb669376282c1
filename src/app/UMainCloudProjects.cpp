#include "app/UMainCloudProjects.h"

#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainProjectHost.h"
#include "app/UMainCloudSync.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "model/cloud/UCloudProjectSyncManager.h"
#include "model/cloud/UCloudRevisionFile.h"
#include "model/cloud/UCloudSyncError.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/document/UProjectManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "ui/accounts/UUserManager.h"
#include "ui/cloud/FormCloudProjects.h"
#include "ui/cloud/UPublishManager.h"
#include "ui/controls/UToast.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

TMainCloudProjects::TMainCloudProjects(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                                       IMainCommandHost& commands, IMainProjectHost& project, TMainCloudSync& sync)
    : FWindow(window), FDocument(document), FCanvas(canvas), FProject(project), FSync(sync),
      FPublisher(std::make_unique<TPublishManager>(&window))
{
    const auto connectAction = [&](const char* name, void (TMainCloudProjects::*call)()) {
        if (QAction* action = commands.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, [this, call] { (this->*call)(); });
    };
    connectAction("Act_CloudProjectShare", &TMainCloudProjects::ShareProject);
    connectAction("Act_CloudProjectManage", &TMainCloudProjects::ShowCloudProjectList);
    connectAction("Act_CloudProjectVersion", &TMainCloudProjects::ShowRevisions);
}

TMainCloudProjects::~TMainCloudProjects() = default;

bool TMainCloudProjects::EnsureLogin()
{
    return !UserToken().isEmpty() || GetUserManager().CheckLogin(true);
}

void TMainCloudProjects::ShareProject()
{
    TProjectManager* project = FDocument.ProjectManager();
    if (!project || FSync.Manager().IsRuning())
        return;
    // What the phone showed is about to be replaced by the publication.
    FProject.StopPhonePreview();
    // The built-in demo is never synchronised and has no publication of its
    // own; a copy saved by the user publishes like any project.
    if (IsDemoProject(project)) {
        TAlert::Ok(MessageText(TVellMessageID::msgCloudDemoNotPublished));
        return;
    }
    if (!EnsureLogin())
        return;
    // What is published is the cloud copy: the project is synced first, and
    // a change waiting for upload goes up at once.
    FSync.Manager().MarkProjectStateToChange();
    FSync.Manager().CheckSyncInfo(TSyncTrigger::stPublish, [this] { PublishSynced(); });
}

void TMainCloudProjects::PublishSynced()
{
    // Only a run that brought this very project in step with its cloud copy
    // publishes: one stopped early (a new project not saved), failed or
    // cancelled publishes nothing.
    const TProjectManager* project = FDocument.ProjectManager();
    TCloudProjectInfo info = FSync.Manager().ProjectInfo();
    if (!project || !FSync.Manager().IsInStep() || info.ID.isEmpty() || info.Path != project->FileName())
        return;
    FPublisher->PublishProject(
            info, project,
            [this](const TCloudProjectInfo& published) {
                // Another project may have been opened while the service worked.
                TProjectManager* open = FDocument.ProjectManager();
                FPublisher->ShowPublishCompleteForm(published, open && open->FileName() == published.Path ? open : nullptr);
            },
            [](const QString& message) { TToast::ShowToast(message); });
}

void TMainCloudProjects::ShowCloudProjectList()
{
    if (!EnsureLogin())
        return;
    TFrm_CloudProjects dialog(&FWindow);
    dialog.OnCloudCopyRemoved = [this](const QString& cloudId) { FSync.Record().RemoveRecordsOfCloudCopy(cloudId); };
    if (FPublisher->RunDialog(dialog) != QDialog::Accepted || dialog.CurrentDownloadFile().isEmpty())
        return;
    if (!dialog.DownloadedCloudID().isEmpty())
        FSync.LinkNextOpen(dialog.CurrentDownloadFile(), dialog.DownloadedCloudID(), dialog.DownloadedVersion());
    OnOpenDownloadProject(dialog.CurrentDownloadFile());
}

void TMainCloudProjects::ShowRevisions()
{
    TProjectManager* project = FDocument.ProjectManager();
    if (!project || !EnsureLogin())
        return;
    if (project->FileName().isEmpty()) {
        TAlert::Ok(MessageText(TVellMessageID::msgCloudSyncIsNewProjectAlert));
        return;
    }
    // The link this project's own sync record holds; a project with none
    // shows the history empty ("No revision."). The demo, never synced,
    // shows one stand-in revision: a copy of the installed demo.
    const bool demo = IsDemoProject(project);
    TCloudProjectInfo info;
    info.ID = demo ? QString() : FSync.Record().GetCloudIDBy(project->ID(), project->Name());
    info.Name = project->Name();
    // A revision opens as a project of its own, not as the cloud project
    // (nor as the demo, whose copy is the user's to edit).
    FPublisher->ShowReversionForm(info, [this](const QString& file) {
        try {
            TCloudRevisionFile::MakeOwnProject(file);
        } catch (const ECloudSyncError& error) {
            TAlert::Ok(error.Message());
            return;
        }
        OnOpenDownloadProject(file);
    }, demo ? project->FileName() : QString());
}

void TMainCloudProjects::OnOpenDownloadProject(const QString& fileName)
{
    TProjectManager* project = FDocument.ProjectManager();
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
    };
    if (project && same(project->FileName(), fileName))
        project->ReloadProject();
    else
        FProject.OpenProjectFromFile(fileName, true);
}
