#pragma once
// Backups of projects in the data root's folder "backup". A project's
// manager copies the open project there on a timer while it changes, and on
// demand before risky work; it lists the project's backups in the background
// and restores one of them. A manager without a project lists and restores
// the backups of all projects.
//
// A backup never touches the project's own file: it is built whole in
// memory, checked, and written beside its final name before it takes it.
// Only a restore, which the user asks for, replaces a project file, and that
// again through a checked temporary file.
#include "model/document/UBackupEntry.h"
#include "model/document/UProjectManager.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

using TBackupEntryList = std::vector<std::unique_ptr<TBackupEntry>>;

// A repeating timer on the scheduler's clock, so that tests move time by hand.
class TBackupTimer {
public:
    explicit TBackupTimer(std::function<void()> onTimer);
    ~TBackupTimer();
    TBackupTimer(const TBackupTimer&) = delete;
    TBackupTimer& operator=(const TBackupTimer&) = delete;

    bool Enabled() const { return FEnabled; }
    // Switching on starts a full interval; switching on again changes nothing.
    void SetEnabled(bool value);
    // A running timer starts its new interval now.
    void SetInterval(int ms);

private:
    void Schedule();
    void Fire();

    std::function<void()> FOnTimer;
    bool FEnabled = false;
    int FInterval = 600000;
    Rtl::TScheduler::TCallId FCall = 0;
    Rtl::TFreeNotifier FLifeOwner;
};

class TBackupManager : public IProjectBackupManager {
public:
    // The project written into the stream, or the stream's archive changed.
    using TBackupProc = std::function<void(QIODevice& stream)>;
    using TLoadCompleteProc = std::function<void()>;
    using TRestoreProc = std::function<void(const QString& projectPath)>;

    static constexpr int MaxBackupCount = 60;

    // manager: the project whose backups this is, or null for all projects.
    explicit TBackupManager(TProjectManager* manager);
    ~TBackupManager() override;
    TBackupManager(const TBackupManager&) = delete;
    TBackupManager& operator=(const TBackupManager&) = delete;

    void SetBackupCallback(TBackupProc proc) { FBackupCallback = std::move(proc); }
    void SetBackupAfterCallback(TBackupProc proc) { FBackupSuccessCallback = std::move(proc); }
    void SetLoadCompleteCallback(TLoadCompleteProc proc) { FLoadCompleteCallback = std::move(proc); }

    TBackupLoadMode LoadMode() const { return FLoadMode; }
    void SetLoadMode(TBackupLoadMode value) { FLoadMode = value; }
    bool BackupEnable() const;
    // On only while the project manager wants backups; without a project
    // there is no timer and nothing happens.
    void SetBackupEnable(bool value);
    // Milliseconds; 0 without a timer.
    // Minutes from 5 to 60; anything else means 10.
    void SetBackupInterval(int minutes);
    // Newest first, each project's backups together.
    QList<TBackupEntry*> BackupList() const;
    // Without a project: the backups grouped by project, in BackupList order.
    const QList<QList<TBackupEntry*>>& AllBackupList() const { return FAllBackupList; }
    bool IsLoading() const { return FIsLoading; }
    TProjectManager* Manager() const { return FManager; }

    // A backup now, changed or not; null when none was made (the reason is
    // logged, and shown when the disk or memory ran out).
    TBackupEntry* ForceBackup(TBackupMode mode);
    // A backup of a project file as it is on disk, kept before an upgrade
    // rewrites it; raises when it cannot be made.
    void ForceBackup(const QString& fileName) override;
    // Lists the backups on a worker thread; the lists change and the
    // load-complete procedure runs on the main thread when it is done.
    void LoadBackups() override;
    // Puts the backup in place of the open project's file and reopens the
    // project; failures are shown. The manager itself may be gone after the
    // call (the reopen makes a new one), and so may the entry.
    void RestoreProject(TBackupEntry* entry);
    // Writes the backup out as a project file at the entry's project path
    // and hands the path to proc; failures are shown.
    void RestoreProjectByGlobal(TBackupEntry* entry, const TRestoreProc& proc);
    // The bytes of the backup files in the backup folder (links not
    // followed); nothing is deleted.
    static qint64 GetBackupDiskSize();

    // ---- What the project manager asks of its backups.
    void SetTimerEnabled(bool enabled) override { SetBackupEnable(enabled); }
    // The safety backup before a reload.
    bool BackupNow() override;
    bool BackupBeforeAdjustment() override { return ForceBackup(TBackupMode::bmAdjustment) != nullptr; }
    // Restores the safety backup; false when there is none.
    bool RestoreProject() override;

    // ---- Seams for tests.
    // The wall clock that names backups (the scheduler's clock only measures).
    void SetNowFunction(std::function<QDateTime()> now) { FNow = std::move(now); }
    // The listing itself, as the worker thread does it: projectID empty for
    // all projects. Sorted newest first, each project's backups together.
    static TBackupEntryList ReadBackupFolder(const QString& folder, const QString& projectID, TBackupLoadMode mode,
                                             TBackupManager* owner);

private:
    void OnTimer();
    TBackupEntry* DoCreateBackupEntry(bool forced, TBackupMode mode);
    bool IsUnchangedOrBusy() const;
    QString MainModuleRandomCode() const;
    std::unique_ptr<TBackupEntry> NewEntry(const QString& id, const QString& name, TBackupMode mode);
    QByteArray BuildProjectBackup(TBackupEntry& entry);
    // contentEntries: the page and master entries the image must hold.
    void WriteBackupFile(const QString& path, const QByteArray& bytes, const QStringList& contentEntries = {});
    TBackupEntry* InsertEntry(std::unique_ptr<TBackupEntry> entry);
    void ReportBackupError(const std::exception_ptr& error);
    struct TRestoreRequest;
    void DoRestoreProject(const TRestoreRequest& request);
    void WriteRestoredProject(const TRestoreRequest& request, QByteArray bytes);
    static void ReportRestoreFailure(const std::exception_ptr& error, const TRestoreRequest& request);
    void FinishLoading(TBackupEntryList listed);
    void RebuildAllBackupList();
    QDateTime Now() const;

    TBackupProc FBackupCallback;
    TBackupProc FBackupSuccessCallback;
    TLoadCompleteProc FLoadCompleteCallback;
    TProjectManager* FManager;
    TBackupEntryList FBackupList;
    QList<QList<TBackupEntry*>> FAllBackupList;
    bool FIsLoading = false;
    std::unique_ptr<TBackupTimer> FBackupTimer;
    QString FLastBackupMainModuleRandomCode;
    TBackupLoadMode FLoadMode = TBackupLoadMode::BlNormal;
    // Backups made while the list is read; the finished list keeps them.
    QSet<QString> FMadeWhileLoading;
    // The file of the last safety backup.
    QString FSafetyBackupFile;
    std::function<QDateTime()> FNow;
    // Expires with the manager: a listing finishing later is dropped.
    std::shared_ptr<int> FLife = std::make_shared<int>(0);
};

class TBackupFactory {
public:
    // A backup manager of the project, with the procedures that write the
    // project into a backup and strip a team project's team data from it.
    static std::unique_ptr<TBackupManager> CreateBackupManager(TProjectManager& manager);
};
