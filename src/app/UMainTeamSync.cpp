#include "app/UMainTeamSync.h"

#include "app/FormMain.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/team/UEnterpriseSync.h"
#include "ui/team/UTeamSyncWindowUI.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

// Follows the open project: once it is shown (and after each reload) the
// lock marks are brought up to date; closing it gives every lock of the user
// back.
class TMainTeamSync::TListener : public IProjectEvents {
public:
    explicit TListener(TMainTeamSync& owner) : FOwner(owner) {}

    void ProjectShown() { Refresh(); }
    void DoProjectPageChangeEvent(TVellAbstractPage*, TPageChangeMode) override {}
    void DoProjectReloadEvent(TProjectReloadEvent) override { Refresh(); }
    // Another project replaces this one in the same manager.
    void DoProjectCloseEvent() override { FOwner.ProjectClosing(); }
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
        FOwner.WatchClose();
        if (TTeamProjectSync* sync = FOwner.ProjectSync()) {
            sync->EnterpriseGetPagesLockInfo();
            sync->EnterpriseCheckProjectSyncState();
        }
    }

    TMainTeamSync& FOwner;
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
    // The window makes itself the manager's first listener right after this
    // setup, which drops the others: this one joins once the project is open.
    QTimer::singleShot(0, this, [this, managerSeen = &manager] {
        if (FManager != managerSeen || FWindow.ProjectManager() != managerSeen)
            return;
        managerSeen->Events()->AddEvents(FListener.get());
        FListener->ProjectShown();
    });
}

void TMainTeamSync::Detach()
{
    // The listener stays registered with the closing manager until it is
    // freed; only the synchronisation (and its requests) goes now.
    FSync.reset();
}

// The project tree goes with its project: when it is gone and no other tree
// of the same manager took its place (a reload), the project was closed.
void TMainTeamSync::WatchClose()
{
    TProjectManager* manager = FWindow.ProjectManager();
    if (!manager || manager != FManager || !manager->IsTeamProject() || !manager->Document() || !manager->Display())
        return;
    FClosingSyncID = manager->Document()->EnterpriseParams().SyncID();
    QObject* tree = manager->Display()->GetControl();
    if (!tree || tree == FWatchedTree)
        return;
    FWatchedTree = tree;
    connect(tree, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (FWindow.ProjectManager() && FWindow.ProjectManager() == FManager && FWindow.ProjectManager()->Display()) {
                WatchClose();
                return;
            }
            ProjectClosing();
        });
    });
}

void TMainTeamSync::ProjectClosing()
{
    // Owned by nobody: the project manager may already be gone.
    if (!FClosingSyncID.isEmpty())
        TVellEnterpriseSync::FreeUserAllLockPages(nullptr, FClosingSyncID, {});
    FClosingSyncID.clear();
    FWatchedTree = nullptr;
    Detach();
    if (FManager && FWindow.ProjectManager() == FManager)
        FSync = std::make_unique<TTeamProjectSync>(*FManager, UI); // the manager goes on with another project
    else
        FManager = nullptr;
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
