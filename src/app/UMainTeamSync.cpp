#include "app/UMainTeamSync.h"

#include "app/FormMain.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/team/UEnterpriseSync.h"
#include "ui/team/UTeamSyncWindowUI.h"

#include <QAction>

// Follows the open project: its first page shown (and each reload) brings
// the lock marks up to date; closing it gives every lock of the user back.
class TMainTeamSync::TListener : public IProjectEvents {
public:
    explicit TListener(TMainTeamSync& owner) : FOwner(owner) {}

    void DoProjectPageChangeEvent(TVellAbstractPage*, TPageChangeMode) override
    {
        if (FRefreshed)
            return;
        FRefreshed = true;
        Refresh();
    }
    void DoProjectReloadEvent(TProjectReloadEvent) override { Refresh(); }
    void DoProjectCloseEvent() override
    {
        TProjectManager* manager = FOwner.FManager;
        if (manager && manager->IsTeamProject() && manager->Document()) {
            const QString syncID = manager->Document()->EnterpriseParams().SyncID();
            // Owned by nobody: the project manager goes away with the project.
            if (!syncID.isEmpty())
                TVellEnterpriseSync::FreeUserAllLockPages(nullptr, syncID, {});
        }
        FOwner.Detach();
    }
    bool DoProjectBeforeSaveAs(const QString&) override { return true; }
    void DoProjectAfterSaveAs(const QString&) override {}
    void DoProjectMasterMouseEvent(QObject*, TMasterMouseEvent) override {}
    void DoProjectCreateMasterEvent(TVellMasterPage*) override {}
    void DoProjectPageEvent(TVellAbstractNode*, TVellPageEvent) override {}
    void DoProjectSaveEvent(TProjectSaveEvent, TProjectSaveStorageType) override {}
    void DoProjectBuildPageThumbEvent() override {}
    void DoProjectModifiedChangeEvent() override {}
    void DoProjectClearCurrentPageEvent() override {}
    void DoProjectCreateImagePageEvent(TVellAbstractPage*, const QString&) override {}
    void DoPageSelectedChange(const TVellNodeList&) override {}

private:
    void Refresh()
    {
        if (TTeamProjectSync* sync = FOwner.ProjectSync()) {
            sync->EnterpriseGetPagesLockInfo();
            sync->EnterpriseCheckProjectSyncState();
        }
    }

    TMainTeamSync& FOwner;
    bool FRefreshed = false;
};

TMainTeamSync::TMainTeamSync(TFrm_Main& window) : FWindow(window), UI(std::make_shared<TTeamSyncWindowUI>(&window))
{
    window.SetManagerSetup([this](TProjectManager& manager) { Attach(manager); });
    if (QAction* action = window.Action(QStringLiteral("Act_EnterpriseSync")))
        connect(action, &QAction::triggered, this, [this] { Sync(); });
}

TMainTeamSync::~TMainTeamSync()
{
    if (FManager && FManager == FWindow.ProjectManager() && FListener)
        FManager->Events()->RemoveEvents(FListener.get());
}

void TMainTeamSync::Attach(TProjectManager& manager)
{
    if (FManager && FManager == FWindow.ProjectManager() && FListener && FManager != &manager)
        FManager->Events()->RemoveEvents(FListener.get());
    FSync = std::make_unique<TTeamProjectSync>(manager, UI);
    FListener = std::make_unique<TListener>(*this);
    FManager = &manager;
    manager.Events()->AddEvents(FListener.get());
}

void TMainTeamSync::Detach()
{
    // The listener stays registered with the closing manager until it is
    // freed; only the synchronisation (and its requests) goes now.
    FSync.reset();
}

TTeamProjectSync* TMainTeamSync::ProjectSync() const
{
    TProjectManager* manager = FWindow.ProjectManager();
    if (!FSync || manager != FManager || !manager->Document() || !manager->IsTeamProject())
        return nullptr;
    return FSync.get();
}

void TMainTeamSync::Sync()
{
    if (TTeamProjectSync* sync = ProjectSync())
        sync->EnterpriseSync();
}
