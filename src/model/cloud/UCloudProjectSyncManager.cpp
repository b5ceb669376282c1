/*
 * Runs one synchronisation of the open project at a time. CheckSyncInfo starts it, StartRun sends
 * the entry digests, and OnPreSync sorts the answer into push, pull, conflict or no difference.
 * Where there is something to transfer, the progress dialog opens, and DoPush or DoPull exchanges
 * a patch and records the new cloud version. FTransferOwner ties the running request's callbacks
 * to the run, so dropping it cancels them. The paths that end a run meet in DoDone, which calls
 * the caller's callback once. The check whether the cloud copy still exists runs beside this, on
 * its own retries.
 */
#include "model/cloud/UCloudProjectSyncManager.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "base/web/THTTP.h"
#include "base/web/UJsonNumbers.h"
#include "base/web/UVellLoggers.h"
#include "model/cloud/UCloudEntryIndex.h"
#include "model/cloud/UCloudRequest.h"
#include "model/cloud/UCloudStateManager.h"
#include "model/cloud/UCloudSyncError.h"
#include "platform/rtl/TScheduler.h"

#include <QFileInfo>

#include <climits>

namespace {

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

bool IsPresent(const TJsonReply& value)
{
    return !value.IsNull();
}

} // namespace

TCloudProjectSyncManager::TCloudProjectSyncManager(ICloudSyncHost& host, ICloudSyncDisplay& display, TCloudStateManager& record)
    : FHost(host), FDisplay(display), FRecord(record)
{
}

TCloudProjectSyncManager::~TCloudProjectSyncManager() = default;

bool TCloudProjectSyncManager::CheckSyncInfo(TSyncTrigger trigger, TCallBack callBack)
{
    // A run in progress keeps its own callback and state; the new request
    // starts nothing, and its caller goes on at once.
    if (FIsRuning) {
        // A publishing caller gets false and no callback, so it is not sent on as if this request
        // had uploaded its copy.
        if (callBack && trigger != TSyncTrigger::stPublish)
            callBack();
        return false;
    }
    FCallBack = std::move(callBack);
    FSyncTrigger = trigger;
    // Each run starts from nothing: a run that stops before the service
    // answers must not hand its caller the last project's cloud copy.
    FProjectInfo = TCloudProjectInfo();
    FCheckedState = TCloudCheckedState::csNone;
    FInStep = false;
    if (!FHost.HasProject()) {
        // Even a run that cannot start ends through DoDone, so the caller's callback is still
        // called.
        DoDone();
        return false;
    }
    try {
        StartRun(trigger);
    } catch (const std::exception& error) {
        // The wait display may already be up when building the index throws, so it is taken down
        // before any message. Runs started by opening or closing fail without one.
        FDisplay.ShowWait(false);
        if (trigger == TSyncTrigger::stCustom || trigger == TSyncTrigger::stPublish)
            FDisplay.ShowMessage(QString::fromUtf8(error.what()));
        DoDone();
        return false;
    }
    // StartRun may have ended the run itself without an exception, so the flag, not the arrival
    // here, tells whether one is under way.
    return FIsRuning;
}

void TCloudProjectSyncManager::StartRun(TSyncTrigger trigger)
{
    // Saving comes first because PrepareProjectInfo digests the file on disk, not the project in
    // memory.
    if (!ValidateLimit()) {
        DoDone();
        return;
    }
    if (trigger == TSyncTrigger::stClose && !ValidateNeedSyncBeforeClose()) {
        DoDone();
        return;
    }
    if (trigger == TSyncTrigger::stOpen) {
        // The check goes out even when the user has switched off synchronising on open, and the
        // run does not wait for its answer.
        DoCheckProjectExistCloud();
        if (!FHost.PromptSyncWithOpen()) {
            DoDone();
            return;
        }
    }
    if (trigger == TSyncTrigger::stCustom || trigger == TSyncTrigger::stPublish)
        FDisplay.ShowWait(true);
    // Everything that reads the archive happens before the run is marked as running.
    PrepareProjectInfo();
    SetRunning(true);
    // A sync start is routine: it goes to the log, never to an error report,
    // which would count against the user's report quota at every sync.
    TLogger::GetInstance()->Info(QStringLiteral("TCloudProjectSyncManager.Start GetSyncInfo"));
    // FProjectID is the local project's ID; the cloud copy's ID arrives with the reply and goes to
    // FProjectInfo.ID.
    TCloudRequest::TPreSync info{FProjectInfo.Name, FProjectInfo.IndexJson, FProjectID, FProjectInfo.Path,
                                 FRecord.VersionOf(FProjectID, FProjectInfo.Name)};
    TCloudRequest::GetSyncInfo(NewTransferOwner(), info, [this](const TJsonReply& reply) { OnPreSync(reply); },
                               [this](const QString& message, int code) { OnPreSyncFailed(message, code); });
}

bool TCloudProjectSyncManager::ValidateLimit()
{
    if (FHost.IsDemo())
        return false;
    return FHost.SaveForSync(FSyncTrigger);
}

// The user is asked only if the prompt is switched on, the project is marked as modified and the
// record sees a need to push.
bool TCloudProjectSyncManager::ValidateNeedSyncBeforeClose()
{
    if (!FHost.PromptSyncWithClose() || FProjectState != TCloudProjectState::cpsModify
        || !FRecord.IsNeedPushWhenClosing(FHost.ProjectID(), FHost.ProjectName()))
        return false;
    // The display may clear this through the pointer; the result is stored whether the answer was
    // yes or no.
    bool promptAgain = true;
    const bool yes = FDisplay.Ask(Text(TVellMessageID::msgEnterpriseProjectCloseSyncQuery), &promptAgain);
    FHost.SetPromptSyncWithClose(promptAgain);
    return yes;
}

void TCloudProjectSyncManager::PrepareProjectInfo()
{
    FProjectInfo = TCloudProjectInfo();
    FProjectInfo.Name = FHost.ProjectName();
    FProjectInfo.Path = FHost.FileName();
    FProjectInfo.Platform = FHost.Platform();
    FProjectID = FHost.ProjectID();
    // Reads and digests the whole archive. An unreadable one raises ECloudSyncError, which
    // CheckSyncInfo catches.
    FProjectInfo.IndexJson = TCloudDiff::IndexJson(TCloudEntryIndex::Build(FProjectInfo.Path));
}

void TCloudProjectSyncManager::OnPreSync(const TJsonReply& reply)
{
    FTransferOwner.reset();
    FDisplay.ShowWait(false);
    try {
        ParseSyncInfo(reply);
    } catch (const ECloudSyncError& error) {
        // No dialog is open yet, so this shows the message and the run ends right here.
        ShowSyncError(error.Message());
        DoDone();
        return;
    }
    SetProjectState(TCloudProjectState::cpsModify);
    const TCloudCheckedState state = FCheckedState;
    const bool none = state == TCloudCheckedState::csNone;
    if (none) {
        // Recorded even without a difference, so that the link and the version match what the
        // service has just said.
        FRecord.AddRecord(FProjectID, FProjectInfo.ID, FProjectInfo.Name, FProjectInfo.Version);
        FInStep = true;
        SetProjectState(TCloudProjectState::cpsFinish);
        if (FSyncTrigger == TSyncTrigger::stCustom)
            FDisplay.ShowMessage(Text(TVellMessageID::msgCloudProjectNoDiff));
        DoDone();
        return;
    }
    // Opening does not offer local changes for upload; closing does not download.
    if ((FSyncTrigger == TSyncTrigger::stOpen && state == TCloudCheckedState::csPush)
        || (FSyncTrigger == TSyncTrigger::stClose && state != TCloudCheckedState::csPush)) {
        // A conflict ends the run here on closing, while on opening it still goes on to the
        // dialog.
        DoDone();
        return;
    }
    // After the reply's handler has returned, so that the dialog's loop does not run inside it.
    Rtl::TScheduler::Instance().CallLater(10, [this] { ShowSyncProgressForm(); }, this);
}

void TCloudProjectSyncManager::OnPreSyncFailed(const QString& message, int code)
{
    // Open and close runs stay silent about a failure; a refused login is still passed to the host
    // for every trigger.
    FTransferOwner.reset();
    FDisplay.ShowWait(false);
    ServiceFailed(code);
    if (FSyncTrigger == TSyncTrigger::stCustom || FSyncTrigger == TSyncTrigger::stPublish)
        FDisplay.ShowMessage(message);
    DoDone();
}

void TCloudProjectSyncManager::ServiceFailed(int code)
{
    // Only the service's refusal of the login ends it; the network failing does not.
    if (code == TokenRefusedCode)
        FHost.CredentialsRefused();
}

// Reads the cloud side from the answers to the check, the push and the pull alike. All tests come
// before the first assignment, so a refused reply leaves FProjectInfo as it was.
void TCloudProjectSyncManager::ReadCloudState(const TJsonReply& reply)
{
    const QString id = reply.S(QStringLiteral("ID"));
    // An empty ID is accepted; only a text that is there but no GUID is refused.
    if (!id.isEmpty() && !IsGUIDText(id))
        throw ECloudSyncError(QStringLiteral("The service's reply names no valid cloud project."));
    // Each within what its field holds: a page count beyond an int would
    // wrap, a time beyond the last date would be no time.
    struct TRange {
        const char* Name;
        qint64 Highest;
    };
    for (const TRange& number : {TRange{"version", LLONG_MAX}, TRange{"latestVersionPageCount", INT_MAX},
                                 TRange{"latestVersionTime", 253402300799LL}}) {
        const TJsonReply value = reply.Member(QLatin1String(number.Name));
        // A missing number passes and is later read as 0. Negative ones are refused along with
        // those above the limit.
        if (!value.IsNull() && (!value.IsInteger() || !TJsonNumbers::In(value, 0, number.Highest)))
            throw ECloudSyncError(QStringLiteral("The service's reply cannot be read: \"%1\" is no number it may hold.").arg(QLatin1String(number.Name)));
    }
    FProjectInfo.ID = id;
    FProjectInfo.Version = reply.I(QStringLiteral("version"));
    FProjectInfo.PageCount = int(reply.I(QStringLiteral("latestVersionPageCount")));
    const qint64 time = reply.I(QStringLiteral("latestVersionTime"));
    // A time of 0 becomes an invalid one, which also empties the date text.
    FProjectInfo.SetLatestVersionTime(time > 0 ? QDateTime::fromSecsSinceEpoch(time).toLocalTime() : QDateTime());
}

void TCloudProjectSyncManager::ParseSyncInfo(const TJsonReply& reply)
{
    ReadCloudState(reply);
    // The previous comparison is dropped first, so a side missing from this reply cannot keep old
    // entries.
    FPushIndex = TCloudDiff();
    FPullIndex = TCloudDiff();
    bool push = false;
    bool pull = false;
    const TJsonReply pushSide = reply.Member(QStringLiteral("push"));
    if (IsPresent(pushSide)) {
        FPushIndex = TCloudDiff::Parse(pushSide);
        // A push side counts only if it names a change, but a pull side counts by being present.
        // An empty push beside a pull is therefore csPull, not a conflict.
        push = FPushIndex.HasAddedOrUpdated() || !FPushIndex.Removed.isEmpty();
    }
    const TJsonReply pullSide = reply.Member(QStringLiteral("pull"));
    if (IsPresent(pullSide)) {
        FPullIndex = TCloudDiff::Parse(pullSide);
        pull = true;
    }
    FCheckedState = push && pull ? TCloudCheckedState::csConflict
        : push                   ? TCloudCheckedState::csPush
        : pull                   ? TCloudCheckedState::csPull
                                 : TCloudCheckedState::csNone;
}

TLocalProjectInfo TCloudProjectSyncManager::LocalInfo() const
{
    TLocalProjectInfo local;
    local.Name = FProjectInfo.Name;
    // Both values are read from the file at the time of the call, so after a merge they describe
    // the merged project.
    local.PageCount = TCloudEntryIndex::PageCount(FProjectInfo.Path);
    local.LastUpdateTime = QFileInfo(FProjectInfo.Path).lastModified();
    return local;
}

void TCloudProjectSyncManager::ShowSyncProgressForm()
{
    // The lines below rely on this call returning only after the dialog has closed.
    FDisplay.ShowProgress(*this, FCheckedState);
    // Cleared before anything else, so that no later step or callback reaches a view that has
    // gone.
    FProgressView = nullptr;
    // Closing the dialog mid-transfer cancels it; the run ends here once.
    CancelTransfer();
    DoDone();
}

Rtl::TFreeNotifier* TCloudProjectSyncManager::NewTransferOwner()
{
    // Replacing the pointer frees the previous owner, so starting a transfer drops the one before
    // it.
    FTransferOwner = std::make_unique<Rtl::TFreeNotifier>();
    return FTransferOwner.get();
}

void TCloudProjectSyncManager::CancelTransfer()
{
    // The owner goes before the patch, so the request is let go before the file it uploads is
    // deleted.
    FTransferOwner.reset();
    FPatch.reset();
}

void TCloudProjectSyncManager::DoPush(const QString& comment)
{
    const QFileInfo file(FProjectInfo.Path);
    const int pages = TCloudEntryIndex::PageCount(FProjectInfo.Path);
    try {
        // Holds the added and updated entries; removed names have no content and travel in the
        // diff's JSON below.
        FPatch = TCloudEntryIndex::BuildPatch(FProjectInfo.Path, FPushIndex.ChangedNames());
    } catch (const ECloudSyncError& error) {
        TransferFailed(error.Message());
        return;
    }
    // Either limit is enough to ask, and a project exactly at a limit passes unasked. The size is
    // that of the whole project, not of the patch.
    if ((file.size() > LargeProjectBytes || pages > LargeProjectPages)
        && !FDisplay.Ask(Text(TVellMessageID::msgCloudProjectIsTooLarge), nullptr)) {
        FPatch.reset();
        // Declining shows no message, but the view must be told or it would go on waiting for the
        // transfer.
        if (FProgressView)
            FProgressView->Failed();
        return;
    }
    TCloudRequest::TPush push{FProjectInfo.Name, FPatch->fileName(), comment, FPushIndex.ToJson(), FProjectID, FProjectInfo.Version, pages};
    TCloudRequest::PushPatch(NewTransferOwner(), push, [this](const TJsonReply& reply) { OnPushed(reply); },
                             [this](const QString& message, int code) {
                                 ServiceFailed(code);
                                 // The service's own words where it gave any (a full storage, a changed cloud
                                 // copy), or that the link was too slow for the upload.
                                 const bool told = code > 0 || code == THTTP::RequestTooSlowCode;
                                 TransferFailed(told ? message : Text(TVellMessageID::msgCloudSyncErrorByDisconnect));
                             },
                             [this](int percent) {
                                 if (FProgressView)
                                     FProgressView->OnProgress(percent);
                             });
}

void TCloudProjectSyncManager::OnPushed(const TJsonReply& reply)
{
    FTransferOwner.reset();
    // The upload is over, so the temporary archive can be deleted before the reply is examined.
    FPatch.reset();
    try {
        ReadCloudState(reply);
    } catch (const ECloudSyncError& error) {
        TransferFailed(error.Message());
        return;
    }
    // Stores the version the upload produced; StartRun asks the record for it when it next
    // compares the two sides.
    FRecord.AddRecord(FProjectID, FProjectInfo.ID, FProjectInfo.Name, FProjectInfo.Version);
    FInStep = true;
    SetProjectState(TCloudProjectState::cpsFinish);
    if (!FProgressView)
        return;
    // Publishing goes on at once with the uploaded copy.
    if (FSyncTrigger == TSyncTrigger::stPublish)
        FProgressView->CloseView();
    else
        FProgressView->Complete();
}

void TCloudProjectSyncManager::DoPull()
{
    // Sends back the pull index and version from the check, the same index that MergePatch later
    // holds the patch against.
    TCloudRequest::PullPatch(NewTransferOwner(), FProjectInfo.Name, FProjectID, FPullIndex.ToJson(), FProjectInfo.Version,
                             [this](const TJsonReply& reply) { OnPulled(reply); },
                             [this](const QString& message, int code) {
                                 ServiceFailed(code);
                                 TransferFailed(message);
                             });
}

void TCloudProjectSyncManager::OnPulled(const TJsonReply& reply)
{
    try {
        ReadCloudState(reply);
    } catch (const ECloudSyncError& error) {
        TransferFailed(error.Message());
        return;
    }
    // The owner made in DoPull is kept for the download, so one cancel covers both stages.
    TCloudRequest::Download(
        FTransferOwner.get(), reply.S(QStringLiteral("URL")), [this](const QByteArray& patch) { OnDownloaded(patch); },
        [this](const QString&) { TransferFailed(Text(TVellMessageID::msgCloudProjectDownloadFailedHint)); },
        [this](int percent) {
            if (FProgressView)
                FProgressView->OnProgress(percent);
        });
}

void TCloudProjectSyncManager::OnDownloaded(const QByteArray& patch)
{
    try {
        // The merge comes before the record: if it fails, the stored version stays behind and the
        // changes are offered again.
        TCloudEntryIndex::MergePatch(FProjectInfo.Path, patch, FPullIndex);
    } catch (const ECloudSyncError& error) {
        TransferFailed(error.Message());
        return;
    }
    FTransferOwner.reset();
    FRecord.AddRecord(FProjectID, FProjectInfo.ID, FProjectInfo.Name, FProjectInfo.Version);
    FInStep = true;
    SetProjectState(TCloudProjectState::cpsFinish);
    // The file has been replaced beneath the open project, so the host must load it again.
    FHost.ReloadProject();
    if (FProgressView)
        FProgressView->Complete();
}

void TCloudProjectSyncManager::TransferFailed(const QString& message)
{
    TVellLogger::Submit(QStringLiteral("TCloudProjectSyncManager"), QStringLiteral("Transfer error ") + message);
    // Ends the transfer but not the run: DoDone follows when the dialog closes, in
    // ShowSyncProgressForm.
    CancelTransfer();
    ShowSyncError(message);
}

void TCloudProjectSyncManager::ShowSyncError(const QString& text)
{
    FDisplay.ShowMessage(text);
    if (FProgressView)
        FProgressView->Failed();
}

void TCloudProjectSyncManager::SetProjectState(TCloudProjectState state)
{
    // An unchanged state raises no notification, so repeated calls are harmless to listeners.
    if (state == FProjectState)
        return;
    FProjectState = state;
    StateChanged();
}

void TCloudProjectSyncManager::SetRunning(bool value)
{
    if (value == FIsRuning)
        return;
    FIsRuning = value;
    StateChanged();
}

void TCloudProjectSyncManager::StateChanged()
{
    if (OnStateChange)
        OnStateChange();
}

void TCloudProjectSyncManager::DoDone()
{
    // The run is marked as over before the callback, which may therefore start the next one.
    SetRunning(false);
    FTransferOwner.reset();
    FPatch.reset();
    // The member is emptied before the call, so a callback that starts a new run can store its
    // own, and a second DoDone calls nothing.
    if (TCallBack callBack = std::exchange(FCallBack, {}))
        callBack();
}

void TCloudProjectSyncManager::StopExistenceChecks()
{
    Rtl::TScheduler::Instance().Cancel(FRetryCall);
    FRetryCall = 0;
    // Resetting the count gives the next check its full number of tries.
    FCheckCount = 0;
}

void TCloudProjectSyncManager::DoCheckProjectExistCloud()
{
    // A waiting retry is dropped first, so a check started by hand and a scheduled one do not run
    // side by side.
    Rtl::TScheduler::Instance().Cancel(FRetryCall);
    FRetryCall = 0;
    if (!FHost.HasProject())
        return;
    // Captured by value: the user may have opened another project when the answer arrives, and the
    // record changed must be the one asked about.
    const QString id = FHost.ProjectID();
    const QString name = FHost.ProjectName();
    // Owned by this object and not by the transfer owner, so the end of a run does not cancel it.
    TCloudRequest::CheckProjectExist(
        this, name, id,
        [this, id, name](const TJsonReply& reply) {
            FCheckCount = 0;
            if (reply.B(QStringLiteral("exist")))
                FRecord.AddRecord(id, reply.S(QStringLiteral("ID")), name);
            else if (!FRecord.GetCloudIDBy(id, name).isEmpty()) {
                // The service says plainly that the copy is gone: the link goes, and the user is told.
                FRecord.RemoveRecord(id, name);
                FDisplay.ShowMessage(Text(TVellMessageID::msgCloudProjectGoneFromCloud));
            }
        },
        [this](const QString&, int code) {
            // Failed checks never remove the record: only the service's
            // answer does. The check is tried again a few times, apart.
            ++FCheckCount;
            // A refused login counts as a failed check as well and is passed to the host. The
            // failure that brings the count to the limit schedules no further try.
            ServiceFailed(code);
            if (FCheckCount < MaxFailedChecks)
                FRetryCall = Rtl::TScheduler::Instance().CallLater(CheckIntervalMs, [this] { DoCheckProjectExistCloud(); }, this);
        });
}
