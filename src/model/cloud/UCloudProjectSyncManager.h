#pragma once
// Keeps the open personal project in step with its copy in the user's
// personal cloud. A run sends the project's entry index to the service,
// which answers what to push, what to pull, or both (a conflict); the user
// decides in the progress dialog, and the manager uploads a patch of the
// changed entries or downloads one and merges it into the project file.
//
// One run at a time: a second request while one runs starts nothing, and
// every way out of a run (reply, failure, cancel, exception) ends it.
// Cancelling stops the transfer; the project file is replaced only by a
// finished merge, so a cancelled run leaves it as it was. Main thread only.
#include "model/cloud/UCloudDiff.h"
#include "model/cloud/UCloudProjectInfo.h"
#include "model/cloud/UCloudSyncHost.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QTemporaryFile>

#include <functional>
#include <memory>

class TJsonReply;
class TCloudStateManager;

enum class TSyncTrigger : quint8 { stClose, stOpen, stPublish, stCustom };
enum class TCloudCheckedState : quint8 { csPull, csPush, csConflict, csNone };
enum class TCloudProjectState : quint8 { cpsFinish, cpsModify, cpsNone };

class TCloudProjectSyncManager : public Rtl::TFreeNotifier {
public:
    using TCallBack = std::function<void()>;

    // Pushes of larger projects ask first.
    static constexpr qint64 LargeProjectBytes = 52428800;
    static constexpr int LargeProjectPages = 200;
    static constexpr int MaxFailedChecks = 3;
    static constexpr int CheckIntervalMs = 300000;
    // The service's codes the manager acts on.
    static constexpr int TokenRefusedCode = 1011;
    static constexpr int StaleVersionCode = 1016;

    TCloudProjectSyncManager(ICloudSyncHost& host, ICloudSyncDisplay& display, TCloudStateManager& record);
    ~TCloudProjectSyncManager() override;

    // Starts a run; false when none starts (one runs already, nothing to sync).
    // The callback runs exactly once when the run ends, also when none starts.
    bool CheckSyncInfo(TSyncTrigger trigger, TCallBack callBack = {});
    void MarkProjectStateToChange() { SetProjectState(TCloudProjectState::cpsModify); }
    void MarkProjectStateToCreateNew() { SetProjectState(TCloudProjectState::cpsNone); }

    bool IsRuning() const { return FIsRuning; }
    TSyncTrigger SyncTrigger() const { return FSyncTrigger; }
    // True when the last run ended with the open project and its cloud copy
    // alike (nothing to do, or a finished upload or download). A run that
    // stopped early, failed or was cancelled leaves it false, and leaves
    // ProjectInfo() empty of any earlier project's cloud copy.
    bool IsInStep() const { return FInStep; }
    TCloudProjectState ProjectState() const { return FProjectState; }
    TCloudCheckedState CheckedState() const { return FCheckedState; }
    const TCloudProjectInfo& ProjectInfo() const { return FProjectInfo; }
    TLocalProjectInfo LocalInfo() const;
    int FailedChecks() const { return FCheckCount; }

    // The progress dialog's actions.
    void SetProgressView(ICloudProgressView* view) { FProgressView = view; }
    void DoPush(const QString& comment);
    void DoPull();
    // Stops the transfer in progress; nothing is committed locally.
    void CancelTransfer();
    bool IsTransferring() const { return FTransferOwner != nullptr; }

    // The existence check of the open project (at opening, and by the timer).
    // A failed check is tried again CheckIntervalMs later, up to
    // MaxFailedChecks failures in a row; an answer stops the retries.
    void DoCheckProjectExistCloud();
    // The project closed: no retry checks it any more.
    void StopExistenceChecks();
    // Told when IsRuning or ProjectState changed (the window's sync badge).
    std::function<void()> OnStateChange;

private:
    void StartRun(TSyncTrigger trigger);
    void PrepareProjectInfo();
    bool ValidateLimit();
    bool ValidateNeedSyncBeforeClose();
    void OnPreSync(const TJsonReply& reply);
    void OnPreSyncFailed(const QString& message, int code);
    void ParseSyncInfo(const TJsonReply& reply);
    void ShowSyncProgressForm();
    void OnPushed(const TJsonReply& reply);
    void OnPulled(const TJsonReply& reply);
    void OnDownloaded(const QByteArray& patch);
    void TransferFailed(const QString& message);
    void ShowSyncError(const QString& text);
    void ServiceFailed(int code);
    // Ends the run: clears the running state and calls the callback once.
    void DoDone();
    void DoFinish() { DoDone(); }
    void SetProjectState(TCloudProjectState state);
    void SetRunning(bool value);
    void StateChanged();
    void ReadCloudState(const TJsonReply& reply);
    Rtl::TFreeNotifier* NewTransferOwner();

    ICloudSyncHost& FHost;
    ICloudSyncDisplay& FDisplay;
    TCloudStateManager& FRecord;
    TCallBack FCallBack;
    TSyncTrigger FSyncTrigger = TSyncTrigger::stCustom;
    bool FIsRuning = false;
    TCloudProjectState FProjectState = TCloudProjectState::cpsNone;
    TCloudCheckedState FCheckedState = TCloudCheckedState::csNone;
    TCloudProjectInfo FProjectInfo;
    TCloudDiff FPushIndex;
    TCloudDiff FPullIndex;
    QString FProjectID;
    ICloudProgressView* FProgressView = nullptr;
    // The owner of the transfer's requests: dropping it cancels them.
    std::unique_ptr<Rtl::TFreeNotifier> FTransferOwner;
    std::unique_ptr<QTemporaryFile> FPatch;
    int FCheckCount = 0;
    bool FInStep = false;
    quint64 FRetryCall = 0;
};
