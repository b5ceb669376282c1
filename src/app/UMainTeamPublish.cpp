#include "app/UMainTeamPublish.h"

#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainTeamSync.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/team/UTeamProjectInfo.h"
#include "model/team/UTeamProjectSync.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UToast.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/team/UTeamPublishManager.h"

#include <QAction>
#include <QPointer>

#include <memory>

TMainTeamPublish::TMainTeamPublish(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                                   IMainCommandHost& commands, TMainTeamSync& sync)
    : QObject(&window), FDocument(document), FCanvas(canvas), FSync(sync), FPublisher(std::make_unique<TTeamPublishManager>(&window)),
      FWindow(window)
{
    Toast = [](const QString& text) { TToast::ShowToast(text); };
    ShowPublished = [this](const TProjectInfo& project) { FPublisher->ShowPublished(project, OpenProject(project.ID)); };
    if (QAction* action = commands.Action(QStringLiteral("Act_EnterpriseShare")))
        connect(action, &QAction::triggered, this, [this] { PublishAndSync(); });
}

TMainTeamPublish::~TMainTeamPublish() = default;

TProjectManager* TMainTeamPublish::OpenProject(const QString& syncID) const
{
    // Another project may have been opened while the service worked.
    TProjectManager* manager = FDocument.ProjectManager();
    const bool open = manager && manager->Document() && manager->Document()->EnterpriseParams().SyncID() == syncID;
    return open ? manager : nullptr;
}

void TMainTeamPublish::ShowOverlay(bool shown)
{
    if (!shown) {
        FOverlay.reset();
        return;
    }
    FOverlay = std::make_unique<TFullScreenAlertWindow>(&FWindow);
    FOverlay->SetPrompt(MessageText(TVellMessageID::msgEnterpriseProjectPublishHint), QString());
    FOverlay->setVisible(true);
}

void TMainTeamPublish::PublishAndSync()
{
    TTeamProjectSync* sync = FSync.ProjectSync();
    if (!sync)
        return;
    // A project never uploaded has nothing to publish yet: it is uploaded
    // first, like one with changes to send.
    const TProjectManager* manager = FDocument.ProjectManager();
    const bool uploaded = manager && manager->Document() && !manager->Document()->EnterpriseParams().SyncID().isEmpty();
    if (uploaded && sync->SyncState() != TEnterpriseProjectSyncState::psNeedSync) {
        Publish();
        return;
    }
    // Publish once this synchronisation has ended well; whoever waited on
    // its end before is still told. The closure stays in place (replacing
    // it from inside would destroy it while it runs) and acts only once.
    std::function<void()> before = sync->OnFinished;
    QPointer<TMainTeamPublish> self(this);
    auto pending = std::make_shared<bool>(true);
    sync->OnFinished = [self, sync, before, pending] {
        if (before)
            before();
        if (!*pending)
            return;
        *pending = false;
        if (self && sync->SyncState() != TEnterpriseProjectSyncState::psNeedSync)
            self->Publish();
    };
    if (!sync->EnterpriseSync())
        sync->OnFinished = before;
}

void TMainTeamPublish::Publish()
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || !manager->VellDocument() || !manager->IsTeamProject())
        return;
    TVellDocument& document = *manager->VellDocument();
    TProjectInfo project;
    project.ID = document.EnterpriseParams().SyncID();
    project.Title = document.ProjectParam().Title;
    project.IsPublished = false;
    const TVellPageWorker* worker = FCanvas.PageWorker();
    project.Platform = int(worker ? worker->GetPageDocumentPlatform() : TVellPlatform::MtWeb);
    if (project.ID.isEmpty())
        return;
    // The window waits for the service under the overlay, until the
    // publication dialog or the failure shows.
    ShowOverlay(true);
    QPointer<TMainTeamPublish> self(this);
    FPublisher->TogglePublished(
        project, manager,
        [self](const TProjectInfo& published) {
            if (!self)
                return;
            self->ShowOverlay(false);
            if (self->ShowPublished)
                self->ShowPublished(published);
        },
        [self](const QString& message) {
            if (!self)
                return;
            self->ShowOverlay(false);
            if (self->Toast)
                self->Toast(message);
        });
}
