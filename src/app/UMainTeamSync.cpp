#include "app/UMainTeamSync.h"

#include "app/UMainCommandHost.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainMergedPreviews.h"
#include "app/UMainProjectHost.h"
#include "app/UMainTeamClose.h"
#include "app/UMainTeamTreeLocks.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/team/UEnterpriseSync.h"
#include "model/team/UTeamFileService.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/team/UTeamSyncWindowUI.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

// Follows the open project: once it is shown (and after each reload) the
// lock marks, the sync state and the member list are brought up to date; closing it gives every lock of the user
// back.
class TMainTeamSync::TListener : public IProjectEvents {
public:
    explicit TListener(TMainTeamSync& owner) : FOwner(owner) {}

    void ProjectShown() { Refresh(); }
    void DoProjectPageChangeEvent(TVellAbstractPage*, TPageChangeMode) override {}
    // Once the document is read again: what was asked before is dropped.
    void DoProjectReloadEvent(TProjectReloadEvent event) override
    {
        if (event == TProjectReloadEvent::evtAfterReload)
            Refresh();
    }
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
            sync->RefreshMembers();
        }
    }

    TMainTeamSync& FOwner;
};

TMainTeamSync::TMainTeamSync(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands,
                             IMainProjectHost& project)
    : FDocument(document), UI(std::make_shared<TTeamSyncWindowUI>(&window)),
      FTreeLocks(std::make_unique<TMainTeamTreeLocks>([this] { return ProjectSync(); })),
      FClose(std::make_unique<TMainTeamClose>(project, document, [this] { return ProjectSync(); })),
      FPreviews(new TMainMergedPreviews(this, [this]() -> TVellAbstractDocument* {
          return FDocument.ProjectManager() ? FDocument.ProjectManager()->Document() : nullptr;
      })),
      FLockRefresh(new QTimer(this))
{
    FLockRefresh->setInterval(30000);
    connect(FLockRefresh, &QTimer::timeout, this, [this] { RefreshLocksNow(); });
    FLockRefresh->start();
    project.SetManagerSetup([this, &commands](TProjectManager& manager) {
        Attach(manager);
        // Run mode waits until the synchronisation has ended.
        FSync->OnFinished = [&commands] { commands.ActionListUpdate(); };
    });
    if (QAction* action = commands.Action(QStringLiteral("Act_EnterpriseSync")))
        connect(action, &QAction::triggered, this, [this, &commands] {
            Sync();
            commands.ActionListUpdate();
        });
    commands.AddActionGuard(QStringLiteral("Act_Preview"), this, [this] {
        const TTeamProjectSync* sync = ProjectSync();
        return !sync || sync->SyncOperationState() != TEnterpriseProjectSyncOperation::psoSync;
    });
}

TMainTeamSync::~TMainTeamSync()
{
    FClose.reset();
    // Giving the locks back below turns the event loop, where the join that
    // Attach left for the next turn could register the listener again; it
    // would then be called, from the tree or the window's close, after it
    // is freed with this object.
    FEnding = true;
    if (FManager && FManager == FDocument.ProjectManager() && FListener)
        FManager->Events()->RemoveEvents(FListener.get());
    ReleaseAtEnd();
}

// The program ends: a close whose tree went without the deferred check
// having run is handled now, and the locks still being given back (their
// requests may have been stopped with every other) are asked for again and
// waited for, briefly.
void TMainTeamSync::ReleaseAtEnd()
{
    if (!FClosingSyncID.isEmpty() && (!FDocument.ProjectManager() || FDocument.ProjectManager() != FManager))
        ProjectClosing();
    if (FReleasing.empty())
        return;
    for (const auto& closing : FReleasing)
        closing->RetryRelease();
    QElapsedTimer waited;
    waited.start();
    const auto released = [this] {
        for (const auto& closing : FReleasing)
            if (!closing->IsReleased())
                return false;
        return true;
    };
    while (!released() && waited.elapsed() < ReleaseAtEndMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    FReleasing.clear();
}

void TMainTeamSync::Attach(TProjectManager& manager)
{
    if (FManager && FManager == FDocument.ProjectManager() && FListener && FManager != &manager)
        FManager->Events()->RemoveEvents(FListener.get());
    FSync = std::make_unique<TTeamProjectSync>(manager, UI);
    // A new team project is saved into the team folder under its title and
    // IDs, not through a file dialog.
    manager.SetTeamService(std::make_shared<TTeamFileService>([this](const QString& fileName) {
        if (ConvertToTeamFile)
            ConvertToTeamFile(fileName);
    }));
    FPreviews->Cancel();
    FSync->OnMerged = [this](const QStringList& pages, const QStringList& masters) { FPreviews->PagesMerged(pages, masters); };
    FListener = std::make_unique<TListener>(*this);
    FManager = &manager;
    // The window makes itself the manager's first listener right after this
    // setup, which drops the others: this one joins once the project is open.
    // A manager freed meanwhile may leave its address to the next one.
    QTimer::singleShot(0, this, [this, managerSeen = &manager, life = manager.LifeToken()] {
        if (FEnding || life.expired() || FManager != managerSeen || FDocument.ProjectManager() != managerSeen)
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
    FPreviews->Cancel();
}

// The project tree goes with its project: when it is gone and no other tree
// of the same manager took its place (a reload), the project was closed.
void TMainTeamSync::WatchClose()
{
    TProjectManager* manager = FDocument.ProjectManager();
    if (!manager || manager != FManager || !manager->IsTeamProject() || !manager->Document() || !manager->Display())
        return;
    FClosingSyncID = manager->Document()->EnterpriseParams().SyncID();
    QObject* tree = manager->Display()->GetControl();
    if (!tree || tree == FWatchedTree)
        return;
    FWatchedTree = tree;
    OfferTreeLocks(tree);
    connect(tree, &QObject::destroyed, this, [this] { TreeGone(); });
}

void TMainTeamSync::OfferTreeLocks(QObject* tree)
{
    auto* projectTree = dynamic_cast<TVellProjectTree*>(tree);
    if (!projectTree)
        return;
    projectTree->SetTeamLocks([owner = QPointer<TMainTeamSync>(this)]() -> ITreeTeamLocks* {
        return owner && owner->ProjectSync() ? owner->FTreeLocks.get() : nullptr;
    });
}

// The window drops its manager before the manager frees the tree, so a tree
// going while the window has no manager (or another one) is a close, handled
// at once: at the program's end no later turn of the event loop may come.
// With the same manager it may be a reload, which makes a new tree first.
void TMainTeamSync::TreeGone()
{
    if (!FDocument.ProjectManager() || FDocument.ProjectManager() != FManager) {
        ProjectClosing();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (FDocument.ProjectManager() && FDocument.ProjectManager() == FManager && FDocument.ProjectManager()->Display()) {
            WatchClose();
            return;
        }
        ProjectClosing();
    });
}

void TMainTeamSync::ProjectClosing()
{
    if (FClose)
        FClose->ProjectGone();
    // The closed project's synchronisation lives on until its locks are
    // given back; nothing of it touches the project any more.
    FPreviews->Cancel();
    if (FSync && !FClosingSyncID.isEmpty()) {
        TTeamProjectSync* closing = FSync.get();
        FReleasing.push_back(std::move(FSync));
        closing->ReleaseOnClose(FClosingSyncID, [this, closing] {
            QTimer::singleShot(0, this, [this, closing] {
                std::erase_if(FReleasing, [closing](const auto& sync) { return sync.get() == closing; });
            });
        });
    } else if (!FClosingSyncID.isEmpty()) {
        TVellEnterpriseSync::FreeUserAllLockPages(nullptr, FClosingSyncID, {});
    }
    FClosingSyncID.clear();
    FWatchedTree = nullptr;
    Detach();
    if (FManager && FDocument.ProjectManager() == FManager)
        FSync = std::make_unique<TTeamProjectSync>(*FManager, UI); // the manager goes on with another project
    else
        FManager = nullptr;
}

void TMainTeamSync::SetLockRefreshInterval(int ms)
{
    FLockRefresh->start(ms);
}

// Other members take and give back pages without telling: the marks, the
// cover and the tree's hints would otherwise show only what the last sync
// or click found. Not while a sync runs: it brings the locks itself.
void TMainTeamSync::RefreshLocksNow()
{
    TTeamProjectSync* sync = ProjectSync();
    if (sync && sync->SyncOperationState() == TEnterpriseProjectSyncOperation::psoNone && FDocument.ProjectManager()
        && !FDocument.ProjectManager()->Document()->EnterpriseParams().SyncID().isEmpty())
        sync->EnterpriseGetPagesLockInfo();
}

TTeamProjectSync* TMainTeamSync::ProjectSync() const
{
    TProjectManager* manager = FDocument.ProjectManager();
    // A synchronisation whose manager died is closed: nothing may start from it.
    if (!FSync || FSync->IsClosed() || manager != FManager || !manager->Document() || !manager->IsTeamProject())
        return nullptr;
    return FSync.get();
}

void TMainTeamSync::Sync()
{
    if (TTeamProjectSync* sync = ProjectSync())
        sync->EnterpriseSync();
}
