#pragma once
// The main window's team commands: "Sync" of the open team project, the lock
// marks refreshed when a team project is shown, and every lock of the user
// freed when the project closes. Kept apart from the window: it needs only
// the window's action and project manager.
#include "model/document/UProjectEvents.h"
#include "model/team/UTeamProjectSync.h"

#include <QObject>

#include <memory>

class TFrm_Main;

class TMainTeamSync : public QObject {
public:
    explicit TMainTeamSync(TFrm_Main& window);
    ~TMainTeamSync() override;

    // Makes the team synchronisation of a new project manager; the window
    // runs it for every manager (tests that set their own setup call it).
    void Attach(TProjectManager& manager);
    void Sync();
    // The synchronisation of the open project; null without a team project.
    TTeamProjectSync* ProjectSync() const;

    // The program's windows by default; tests answer in their place.
    std::shared_ptr<ITeamSyncUI> UI;

private:
    class TListener;
    void Detach();
    void WatchClose();
    // Gives every lock of the user in the closed project back.
    void ProjectClosing();

    TFrm_Main& FWindow;
    TProjectManager* FManager = nullptr;
    std::unique_ptr<TTeamProjectSync> FSync;
    std::unique_ptr<TListener> FListener;
    QString FClosingSyncID;
    QObject* FWatchedTree = nullptr;
};
