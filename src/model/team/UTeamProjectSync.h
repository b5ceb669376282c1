#pragma once
// The synchronisation of the open team project with the team service: the
// first upload, the check, the user's choice on conflicts, the merge, and the
// page locks of the project tree. One object per project manager; it keeps
// whether a synchronisation runs and whether the project needs one.
//
// The project file is replaced only when everything the service sent has been
// merged into a new archive and that archive reads back as a project: a
// failure anywhere leaves the file and the open project as they were. Every
// way out of a synchronisation, exceptions included, ends the running state.
//
// An answer about the open document (its locks, members and sync state) that
// arrives after the project was closed, read again or replaced is dropped;
// when the project manager dies, every request of the synchronisation goes
// with it and nothing of it touches the project any more.
#include "model/document/UProjectManager.h"
#include "model/team/UTeamSyncLists.h"
#include "model/team/UTeamTypes.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct TEnterprisePageLockInfo;

// What the synchronisation asks of the user: the dialogs, the overlay and
// the messages. The program shows its windows; tests answer directly.
class ITeamSyncUI {
public:
    virtual ~ITeamSyncUI() = default;
    // The dialog before a first upload; false when cancelled.
    virtual bool AskPush(const QString& projectName, QString& comments) = 0;
    // The dialog after a check that found changes to send or conflicts.
    virtual bool AskSync(const TSyncCheckInfo& info, const QString& projectName, bool& keepMine, QString& comments) = 0;
    // A question answered Yes or No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    virtual void ShowProgress(const QString& text) = 0;
    // While the progress shows: what the user's cancel runs.
    virtual void OfferCancel(std::function<void()> cancel) { (void)cancel; }
    virtual void HideProgress() = 0;
    virtual void Toast(const QString& text) = 0;
    virtual void Alert(const QString& text) = 0;
    // Told once the service granted pages the user asked for (held) or took
    // them back: what holding a page means for the others.
    virtual void ExplainHolding(bool held) { (void)held; }
};

class TTeamProjectSync {
public:
    // A project beyond either size asks before its merge: the upload takes
    // long and may be interrupted.
    static constexpr qint64 OverlargeFileBytes = 52428800;
    static constexpr int OverlargePageCount = 500;

    using TLocksProc = std::function<void(const std::optional<QList<TEnterprisePageLockInfo>>&, const TEnterpriseCallBackInfo&)>;
    using TNewVersionProc = std::function<void(bool, const TEnterpriseCallBackInfo&)>;

    TTeamProjectSync(TProjectManager& manager, std::shared_ptr<ITeamSyncUI> ui);
    ~TTeamProjectSync();

    // Starts a synchronisation; false when none started (no team project,
    // one already runs, the save failed).
    bool EnterpriseSync();
    // The user stopped the running merge: its requests are dropped and the
    // project file stays as it was (it is replaced only at the very end).
    void CancelSync();
    void EnterpriseCheckProjectSyncState();
    // The document's member list taken from the service, without a word:
    // the tree names a page's last editor from it.
    void RefreshMembers();
    void EnterpriseCheckNewVersion(TNewVersionProc done);

    // Locks: without a callback the tree's lock marks are refreshed.
    void EnterpriseGetPagesLockInfo(TLocksProc done = {});
    // The lock marks refreshed, then done(false) on a failure, which leaves
    // the marks as they were.
    void RefreshLocks(std::function<void(bool ok)> done);
    void EnterpriseLockPages(const QString& pageIDs, std::function<void(const QString&, const TEnterpriseCallBackInfo&)> done = {});
    // A lock the user asked for from the tree or the canvas; unlike the
    // program's own locks (after an upload, for new pages) a granted one is
    // explained. Unlocks are always the user's.
    void LockPagesAsked(const QString& pageIDs);
    void EnterpriseUnLockPages(const QString& pageIDs);

    // The project closed: no reply touches it any more; once every lock
    // request has been answered the user's locks in the project (syncID)
    // are given back, then released runs. The object must live until then.
    void ReleaseOnClose(const QString& syncID, std::function<void()> released);
    // True once the project closed or its manager died: nothing starts then.
    bool IsClosed() const { return FClosed; }
    bool IsReleased() const { return FReleased; }
    // The locks asked back again now, whatever is still on its way: the
    // program ends, and its requests may have been stopped.
    void RetryRelease();

    TEnterpriseProjectSyncOperation SyncOperationState() const { return FOperation; }
    TEnterpriseProjectSyncState SyncState() const;
    // Runs after each synchronisation ends, whatever the outcome (tests wait on it).
    std::function<void()> OnFinished;
    // After a merge has reloaded the project: the pages and masters whose
    // content came from the service (added or changed by other members).
    std::function<void(const QStringList& pageIDs, const QStringList& masterIDs)> OnMerged;

private:
    struct TRun;
    QString SyncID() const;
    QString ProjectName() const;
    QStringList VisibleNodeIDs() const;
    QSet<QString> IndexNodeIDs() const;
    void SetSyncState(TEnterpriseProjectSyncState state);
    void Finish();
    void Push();
    // The uploader becomes the author of the project and its pages; false
    // when the project could not be saved with them.
    bool PrepareFirstPush();
    void AfterPush(const QString& syncID, const QByteArray& index, const TEnterpriseCallBackInfo& info);
    void Check();
    void AfterCheck(const TJsonReply& payload, const TEnterpriseCallBackInfo& info);
    bool IsOverlarge() const;
    void StartMerge(const TSyncCheckInfo& info, bool keepMine, const QString& comments);
    bool BackupBeforeMerge();
    void SendMerge(const std::shared_ptr<TRun>& run);
    void AfterMerge(const std::shared_ptr<TRun>& run, const QByteArray& data, bool isIndex, const TEnterpriseCallBackInfo& info);
    // The project file replaced by the merged archive, checked first.
    void ReplaceProjectFile(const QByteArray& archive);
    void ApplyLocks(const QList<TEnterprisePageLockInfo>& locks);
    void MarkMine(const QString& pageIDs);
    void SendLock(const QString& pageIDs, std::function<void(const QString&, const TEnterpriseCallBackInfo&)> done, bool explain);
    void SetLockRequest(const QString& pageIDs, bool value);
    // Runs step, ending the synchronisation with a message if it throws.
    void Guarded(const std::function<void()>& step);
    // Whether an answer asked for while the document of that serial was
    // open may still be applied to the open document.
    bool IsAnswerFor(quint64 serial) const;
    void ManagerGone();
    void ReleaseWhenIdle();
    void SendRelease();
    void EndRelease();

    TProjectManager& FManager;
    std::shared_ptr<ITeamSyncUI> FUI;
    TEnterpriseProjectSyncOperation FOperation = TEnterpriseProjectSyncOperation::psoNone;
    TEnterpriseProjectSyncState FSyncState = TEnterpriseProjectSyncState::psNone;
    // Owners of the requests: they are cancelled with their owner. The
    // synchronisation's go when the project closes or its manager dies; the
    // locks' answer first.
    std::unique_ptr<Rtl::TFreeNotifier> FOwner;
    Rtl::TFreeNotifier FLockOwner;
    Rtl::TFreeNotifier::TNotifyId FManagerDeath = 0;
    int FLocksInFlight = 0;
    bool FClosed = false;
    bool FManagerAlive = true;
    bool FReleaseAsked = false;
    bool FReleaseSent = false;
    bool FReleased = false;
    QString FClosedSyncID;
    std::function<void()> FOnReleased;
};
