#pragma once
// The main window's team commands: "Sync" of the open team project, the lock
// marks refreshed when a team project is shown, the project tree's lock
// commands, the offer to synchronise when the project closes, and every lock of the user freed when the project closes, at the
// latest when this object goes at the program's end. Kept apart from the
// window: it needs only the window's action, its project manager and the
// moment a new manager is made.
#include "model/document/UProjectEvents.h"
#include "model/team/UTeamProjectSync.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;
class IMainCommandHost;
class IMainDocumentHost;
class IMainProjectHost;
class TMainMergedPreviews;
class TMainTeamClose;
class TMainTeamTreeLocks;

class TMainTeamSync : public QObject {
public:
    // window: the parent of what the synchronisation shows.
    TMainTeamSync(QWidget& window, IMainDocumentHost& document, IMainCommandHost& commands, IMainProjectHost& project);
    ~TMainTeamSync() override;

    // Makes the team synchronisation of a new project manager; the window
    // runs it for every manager (tests that set their own setup call it).
    void Attach(TProjectManager& manager);
    void Sync();
    // The synchronisation of the open project; null without a team project.
    TTeamProjectSync* ProjectSync() const;

    // The program's windows by default; tests answer in their place.
    std::shared_ptr<ITeamSyncUI> UI;
    // Turns the open personal project into a team project stored at the
    // given file, without asking (a team project made from a template).
    std::function<void(const QString& fileName)> ConvertToTeamFile;
    // Closed projects whose locks are still being given back.
    bool IsReleasingLocks() const { return !FReleasing.empty(); }

    // The page pictures put right after a merge (tests wait on it).
    TMainMergedPreviews& MergedPreviews() const { return *FPreviews; }

    // How long the program's end waits for the locks to be given back.
    static constexpr int ReleaseAtEndMs = 3000;
    // How often the lock marks follow what the other members take and give
    // back while a team project is open; tests shorten it.
    void SetLockRefreshInterval(int ms);

private:
    class TListener;
    void Detach();
    void WatchClose();
    // Gives every lock of the user in the closed project back.
    void ProjectClosing();
    void TreeGone();
    void OfferTreeLocks(QObject* tree);
    void ReleaseAtEnd();
    void RefreshLocksNow();

    IMainDocumentHost& FDocument;
    TProjectManager* FManager = nullptr;
    std::unique_ptr<TTeamProjectSync> FSync;
    std::unique_ptr<TListener> FListener;
    // Set once the destructor has taken the listener off the manager: a
    // join still waiting for its turn must not put it back.
    bool FEnding = false;
    std::unique_ptr<TMainTeamTreeLocks> FTreeLocks;
    std::unique_ptr<TMainTeamClose> FClose;
    TMainMergedPreviews* FPreviews; // a child
    std::vector<std::unique_ptr<TTeamProjectSync>> FReleasing;
    QString FClosingSyncID;
    // Followed with a guard, never by its address: the tree a reload makes
    // may take the freed one's place in memory, and would then be taken for
    // the one already watched (neither its close heard nor its lock marks
    // served).
    QPointer<QObject> FWatchedTree;
    QTimer* FLockRefresh; // a child
};
