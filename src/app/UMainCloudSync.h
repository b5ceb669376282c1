#pragma once
// The main window's personal-cloud synchronisation: the sync command, the
// check at opening and the offer to upload at closing. Kept apart from the
// window: it needs only the window's project, page worker, sync action and
// the moments a project opens and closes.
#include "model/cloud/UCloudProjectSyncManager.h"
#include "model/components/core/UVellTypes.h"
#include "ui/cloud/UCloudSyncDisplay.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class TCloudStateManager;
class TMainSyncBadge;
class IMainCanvasHost;
class IMainCommandHost;
class IMainDocumentHost;
class IMainProjectHost;

class TMainCloudSync : public QObject, private ICloudSyncHost {
public:
    // record: the sync record of this data folder (the program's by default).
    // window: the parent of what the sync shows.
    TMainCloudSync(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands,
                   IMainProjectHost& project, TCloudStateManager* record = nullptr);
    ~TMainCloudSync() override;

    TCloudProjectSyncManager& Manager() { return *FManager; }
    TCloudSyncDisplay& Display() { return FDisplay; }
    // The sync record that links local projects to their cloud copies.
    TCloudStateManager& Record() { return FRecord; }
    TMainSyncBadge& Badge() { return *FBadge; }

    // The sync command (Ctrl+F5).
    void SyncNow();
    // Called by the window once a project is open.
    void ProjectOpened();
    // The file about to be opened is the cloud project cloudId as it was at
    // version: once open, it is linked to it, so that the check at opening
    // compares it with that version (a copy upgraded on opening is then a
    // plain upload, not a conflict with a copy of unknown origin).
    void LinkNextOpen(const QString& fileName, const QString& cloudId, qint64 version);
    // Called by the window before it closes the project; returns when the
    // close-time synchronisation (if any) is over.
    void ProjectClosing();

private:
    bool HasProject() const override;
    QString FileName() const override;
    QString ProjectName() const override;
    QString ProjectID() const override;
    QString Platform() const override;
    bool IsDemo() const override;
    bool SaveForSync(TSyncTrigger trigger) override;
    bool ReloadProject() override;
    bool PromptSyncWithOpen() const override;
    bool PromptSyncWithClose() const override;
    void SetPromptSyncWithClose(bool value) override;
    void CredentialsRefused() override;
    bool IsLoggedIn() const;
    // The project file's time when the cloud and it were last in step (after
    // the check at opening and after each run): a save since then is a
    // change to offer at closing, though the document no longer looks
    // modified.
    void StampFile();
    bool FileChangedSinceStamp() const;
    // What the badge shows for the open project now.
    TSyncState BadgeState() const;
    void RunStateChanged();

    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainProjectHost& FProject;
    IMainCommandHost& FCommands;
    TCloudStateManager& FRecord;
    TCloudSyncDisplay FDisplay;
    std::unique_ptr<TCloudProjectSyncManager> FManager;
    QDateTime FStamp;
    std::unique_ptr<TMainSyncBadge> FBadge;
    // The open team project's last known state, as its synchronisation tells it.
    bool FTeamNeedsSync = true;
    struct TPendingLink {
        QString FileName;
        QString CloudID;
        qint64 Version = 0;
    } FPendingLink;
};
