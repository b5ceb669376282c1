#include "model/team/UTeamProjectSync.h"

#include "base/core/Error.h"
#include "base/core/WholeFile.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractNode.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellModules.h"
#include "model/team/UEnterpriseSync.h"
#include "model/team/UTeamArchive.h"
#include "model/team/UTeamManager.h"
#include "model/team/USyncManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

namespace {

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

QByteArray ReadFile(const QString& fileName)
{
    return ReadWholeFile(fileName, [](const QString&, const QString&) {
        throw EKarvexError(Text(TVellMessageID::msgEnterpriseProjectSyncFailedHint));
    });
}

// A new file of the temp folder holding bytes; the run deletes it.
QString WriteTempFile(const QByteArray& bytes, const QString& extension)
{
    QDir().mkpath(GetTempFolder());
    const QString path = GetTempFolder() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw EKarvexError(Text(TVellMessageID::msgEnterpriseProjectMergeFailedHint));
    return path;
}

QStringList Unique(const QStringList& ids)
{
    QStringList out;
    for (const QString& id : ids)
        if (!out.contains(id))
            out << id;
    return out;
}

void CollectVisible(const TVellAbstractNode* node, QStringList& ids)
{
    for (TVellAbstractNode* child : node->NodeItems()) {
        if (child->IsDeleted())
            continue;
        ids << child->ID();
        CollectVisible(child, ids);
    }
}

// A member removed from the project hears it once, from the window that
// watches every refusal: the synchronisation adds no second box of its own.
bool ToldElsewhere(int code)
{
    return code == TTeamManager::MembershipRefusedCode;
}

} // namespace

// One merge from its start to its end: the check's lists, the choice and the
// temporary files, and the pulled archive kept until the merge succeeded.
struct TTeamProjectSync::TRun {
    TSyncCheckInfo Info;
    TTeamMergeLists Lists;
    QString Choose;
    QString Comments;
    QString DiffFile;
    QString PatchFile;
    QByteArray Pulled;
    ~TRun()
    {
        for (const QString& file : {DiffFile, PatchFile})
            if (!file.isEmpty())
                QFile::remove(file);
    }
};

TTeamProjectSync::TTeamProjectSync(TProjectManager& manager, std::shared_ptr<ITeamSyncUI> ui)
    : FManager(manager), FUI(std::move(ui)), FOwner(std::make_unique<Rtl::TFreeNotifier>())
{
    FManagerDeath = manager.AddFreeNotify([this](Rtl::TFreeNotifier*) { ManagerGone(); });
}

TTeamProjectSync::~TTeamProjectSync()
{
    if (FManagerAlive)
        FManager.RemoveFreeNotify(FManagerDeath);
}

// The manager is dying (it is still whole): the requests that would reach
// into it go now, and nothing of the synchronisation touches it afterwards.
// A close that waits for a running synchronisation hears that it ended.
void TTeamProjectSync::ManagerGone()
{
    FManagerAlive = false;
    FClosed = true;
    FOwner.reset();
    if (FOperation != TEnterpriseProjectSyncOperation::psoSync)
        return;
    FOperation = TEnterpriseProjectSyncOperation::psoNone;
    FUI->HideProgress();
    if (OnFinished)
        OnFinished();
}

bool TTeamProjectSync::IsAnswerFor(quint64 serial) const
{
    return !FClosed && FManager.Document() && FManager.DocumentSerial() == serial;
}

QString TTeamProjectSync::SyncID() const
{
    return FManager.Document() ? FManager.Document()->EnterpriseParams().SyncID() : QString();
}

QString TTeamProjectSync::ProjectName() const
{
    return FManager.Name();
}

TEnterpriseProjectSyncState TTeamProjectSync::SyncState() const
{
    if (FManagerAlive && FManager.Document() && FManager.Document()->EnterpriseParams().IsModified())
        return TEnterpriseProjectSyncState::psNeedSync;
    return FSyncState;
}

void TTeamProjectSync::SetSyncState(TEnterpriseProjectSyncState state)
{
    FSyncState = state;
    if (FManager.OnSyncStateChange())
        FManager.OnSyncStateChange()(state);
}

void TTeamProjectSync::Finish()
{
    FOperation = TEnterpriseProjectSyncOperation::psoNone;
    FUI->HideProgress();
    FManager.SetBackupTimerEnabled(true);
    if (OnFinished)
        OnFinished();
}

void TTeamProjectSync::Guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ETeamArchiveError&) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        FUI->Alert(Text(TVellMessageID::msgTeamSyncReplyBadEntry));
    } catch (const EPlainError& e) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        FUI->Alert(e.Message());
    } catch (const std::exception&) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        FUI->Alert(Text(TVellMessageID::msgEnterpriseProjectSyncFailedHint));
    }
}

QStringList TTeamProjectSync::VisibleNodeIDs() const
{
    QStringList ids;
    if (FManager.Document())
        CollectVisible(FManager.Document()->MainModule(), ids);
    return ids;
}

QSet<QString> TTeamProjectSync::IndexNodeIDs() const
{
    QSet<QString> ids;
    const QByteArray index = TTeamArchive::UploadIndex(FManager.MemoryImage());
    for (const QString& name : TTeamArchive::DeclaredEntries(index)) {
        const QString base = name.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        if (TTeamArchive::IsNodeID(base))
            ids.insert(base);
    }
    return ids;
}

bool TTeamProjectSync::EnterpriseSync()
{
    if (FClosed)
        return false;
    if (!FManager.Document() || !FManager.IsTeamProject())
        return false;
    if (FOperation == TEnterpriseProjectSyncOperation::psoSync) {
        FUI->Toast(Text(TVellMessageID::msgTeamSyncAlreadyRunning));
        return false;
    }
    // A project never saved goes into the team folder first: the upload
    // sends the file.
    const bool neverSaved = FManager.FileName().isEmpty();
    if ((neverSaved || FManager.CanSave()) && !FManager.Save())
        return false;
    if (FManager.FileName().isEmpty())
        return false;
    FOperation = TEnterpriseProjectSyncOperation::psoSync;
    Guarded([this] {
        if (SyncID().isEmpty())
            Push();
        else
            Check();
    });
    return true;
}

void TTeamProjectSync::Push()
{
    QString comments;
    if (!FUI->AskPush(ProjectName(), comments)) {
        Finish();
        return;
    }
    if (!PrepareFirstPush()) {
        Finish();
        return;
    }
    FUI->ShowProgress(Text(TVellMessageID::msgEnterpriseProjectPushHint));
    TVellEnterpriseSync::Push(FOwner.get(), comments, FManager.FileName(),
                              [this](const QString& syncID, const QByteArray& index, const TEnterpriseCallBackInfo& info) {
                                  Guarded([&] { AfterPush(syncID, index, info); });
                              });
}

// The uploader owns the project on the service: a file first made or
// upgraded by someone else (a copy handed over) names the uploader as its
// author, and so do its pages, before it goes.
bool TTeamProjectSync::PrepareFirstPush()
{
    TVellAbstractDocument* document = FManager.Document();
    const int uploader = TVellNodeEnvironment::CurrentUser().ID.toInt();
    bool changed = false;
    if (document->EnterpriseParams().Author() != uploader) {
        document->EnterpriseParams().SetAuthor(uploader);
        changed = true;
    }
    for (const QString& id : VisibleNodeIDs())
        if (TVellAbstractNode* node = document->MainModule()->FindNodeByID(id); node && node->Author() != uploader) {
            node->SetAuthor(uploader);
            changed = true;
        }
    if (!changed)
        return true;
    // The new authors live in the index: the save must write it.
    document->NoteProjectChange();
    return FManager.Save();
}

void TTeamProjectSync::AfterPush(const QString& syncID, const QByteArray& index, const TEnterpriseCallBackInfo& info)
{
    FUI->HideProgress();
    if (info.Code != 0) {
        Finish();
        if (!ToldElsewhere(info.Code))
            FUI->Toast(info.ServerMessage);
        return;
    }
    ReplaceProjectFile(TTeamArchive::ApplyUpdate(ReadFile(FManager.FileName()), index, true, {}));
    // Known before the reload, so that the file takes the name that carries it.
    FManager.Document()->EnterpriseParams().SetSyncID(syncID);
    FManager.ReloadProjectThrowException(false);
    SetSyncState(TEnterpriseProjectSyncState::psNone);
    Finish();
    FUI->Toast(Text(TVellMessageID::msgEnterpriseProjectPushSucceedHint));
    // The uploader holds the whole project at first.
    const QString ids = VisibleNodeIDs().join(QLatin1Char(','));
    if (!ids.isEmpty() && SyncID() == syncID)
        EnterpriseLockPages(ids);
}

void TTeamProjectSync::Check()
{
    EnterpriseGetPagesLockInfo();
    FUI->ShowProgress(Text(TVellMessageID::msgEnterpriseProjectCheckHint));
    FManager.SetBackupTimerEnabled(false);
    const QByteArray index = TTeamArchive::UploadIndex(ReadFile(FManager.FileName()));
    if (index.isEmpty())
        throw EKarvexError(Text(TVellMessageID::msgEnterpriseProjectCheckSyncInfoFailedHint));
    const QString indexFile = WriteTempFile(index, QStringLiteral(".vdk"));
    TVellEnterpriseSync::Check(FOwner.get(), indexFile, SyncID(), [this, indexFile](const TJsonReply& payload, const TEnterpriseCallBackInfo& info) {
        QFile::remove(indexFile);
        Guarded([&] { AfterCheck(payload, info); });
    });
}

void TTeamProjectSync::AfterCheck(const TJsonReply& payload, const TEnterpriseCallBackInfo& info)
{
    FUI->HideProgress();
    if (info.Code == 2) {
        SetSyncState(TEnterpriseProjectSyncState::psNone);
        Finish();
        EnterpriseGetPagesLockInfo();
        FUI->Toast(Text(TVellMessageID::msgEnterpriseProjectSyncSucceedHint));
        if (FManager.CloseProc()) {
            FManager.Document()->EnterpriseParams().SetIsModified(false);
            FManager.CloseProc()();
        }
        return;
    }
    if (info.Code != 0) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        if (!ToldElsewhere(info.Code))
            FUI->Alert(info.ServerMessage);
        return;
    }
    QString error;
    const std::optional<TSyncCheckInfo> check = TTeamSyncLists::ReadCheck(payload, IndexNodeIDs(), error);
    if (!check) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        FUI->Alert(error);
        return;
    }
    if (!HasPageRemoteChanges(*check) && !HasPageConflict(*check) && !HasMasterConflict(*check)) {
        StartMerge(*check, true, QString());
        return;
    }
    bool keepMine = true;
    QString comments;
    // Cancelling leaves the project's modified state as it was: unsent edits
    // stay marked. A close that asked for this sync goes on: the edits are
    // saved in the file, to be sent another time.
    if (!FUI->AskSync(*check, ProjectName(), keepMine, comments)) {
        Finish();
        if (FManager.CloseProc())
            FManager.CloseProc()();
        return;
    }
    StartMerge(*check, keepMine, comments);
}

bool TTeamProjectSync::IsOverlarge() const
{
    return QFileInfo(FManager.FileName()).size() > OverlargeFileBytes
        || (FManager.Document() && FManager.Document()->GetAllPageCount() > OverlargePageCount);
}

void TTeamProjectSync::StartMerge(const TSyncCheckInfo& info, bool keepMine, const QString& comments)
{
    if (IsOverlarge() && !FUI->AskYesNo(Text(TVellMessageID::msgCloudProjectIsTooLarge))) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        return;
    }
    FUI->ShowProgress(Text(TVellMessageID::msgEnterpriseProjectSyncHint));
    if (!BackupBeforeMerge())
        return;
    FUI->OfferCancel([this] { CancelSync(); });
    FManager.SetBackupTimerEnabled(false);
    auto run = std::make_shared<TRun>();
    run->Info = info;
    run->Lists = TTeamSyncLists::Build(info, keepMine);
    run->Choose = keepMine ? QStringLiteral("mine") : QStringLiteral("theirs");
    run->Comments = comments;
    run->DiffFile = WriteTempFile(TTeamSyncLists::DiffJson(run->Lists), QStringLiteral(".json"));
    if (!HasLocalUpdates(info)) {
        SendMerge(run);
        return;
    }
    // The pulled pages are kept in memory: nothing is written before the merge succeeded.
    TVellEnterpriseSync::GetPages(FOwner.get(), SyncID(), comments, run->Choose, info.BaseVersion, run->DiffFile,
                                  [this, run](const QByteArray& data, bool, const TEnterpriseCallBackInfo& result) {
                                      Guarded([&] {
                                          if (result.Code != 0 || data.isEmpty()) {
                                              SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
                                              Finish();
                                              if (!ToldElsewhere(result.Code))
                                                  FUI->Toast(result.Code != 0 ? result.ServerMessage
                                                                          : Text(TVellMessageID::msgEnterpriseProjectDownloadFailedHint));
                                              return;
                                          }
                                          run->Pulled = data;
                                          SendMerge(run);
                                      });
                                  });
}

// The merge may put other members' pages over the user's ("theirs", or
// their changes taken in): the project as it stands goes into a backup
// first, the one a cloud pull makes before it replaces a personal project.
// Without that backup nothing is merged.
bool TTeamProjectSync::BackupBeforeMerge()
{
    IProjectBackupManager* backups = FManager.BackupManager();
    if (backups && backups->BackupNow())
        return true;
    SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
    Finish();
    FUI->Alert(Text(TVellMessageID::msgTeamSyncBackupFailed));
    return false;
}

void TTeamProjectSync::CancelSync()
{
    if (FOperation != TEnterpriseProjectSyncOperation::psoSync || FClosed)
        return;
    // A new owner: the old one takes every request of the run with it, so
    // no late reply reaches the project.
    FOwner = std::make_unique<Rtl::TFreeNotifier>();
    SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
    Finish();
    FUI->Toast(Text(TVellMessageID::msgTransferCancelled));
}

void TTeamProjectSync::SendMerge(const std::shared_ptr<TRun>& run)
{
    const QStringList pages = Unique(run->Lists.PageRemote.AddPages + run->Lists.PageRemote.UpdatePages);
    const QStringList masters = Unique(run->Lists.MasterRemote.AddPages + run->Lists.MasterRemote.UpdatePages);
    run->PatchFile = WriteTempFile(TTeamArchive::ExtractPages(ReadFile(FManager.FileName()), pages, masters), QStringLiteral(".zip"));
    TVellEnterpriseSync::Merge(FOwner.get(), SyncID(), run->Comments, run->Choose, run->Info.BaseVersion, run->DiffFile, run->PatchFile,
                               [this, run](const QByteArray& data, bool isIndex, const TEnterpriseCallBackInfo& info) {
                                   Guarded([&] { AfterMerge(run, data, isIndex, info); });
                               });
}

void TTeamProjectSync::AfterMerge(const std::shared_ptr<TRun>& run, const QByteArray& data, bool isIndex, const TEnterpriseCallBackInfo& info)
{
    FUI->HideProgress();
    if (info.Code != 0 || data.isEmpty()) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        Finish();
        if (!ToldElsewhere(info.Code))
            FUI->Toast(info.Code != 0 ? info.ServerMessage : Text(TVellMessageID::msgEnterpriseProjectMergeFailedHint));
        return;
    }
    // Removals of either side, masters as well as pages.
    const QStringList removed = Unique(run->Lists.PageLocal.RemovePages + run->Lists.PageRemote.RemovePages
                                       + run->Lists.MasterLocal.RemovePages + run->Lists.MasterRemote.RemovePages);
    QByteArray archive = ReadFile(FManager.FileName());
    // The pulled pages come without an index: pages new on the service are
    // known to this project only through the index the merge sends back.
    if (!run->Pulled.isEmpty())
        archive = TTeamArchive::ApplyUpdate(archive, run->Pulled, false, {}, TTeamArchive::IndexOfUpdate(data, isIndex));
    archive = TTeamArchive::ApplyUpdate(archive, data, isIndex, removed);
    ReplaceProjectFile(archive);
    if (FManager.CloseProc()) {
        FManager.Document()->EnterpriseParams().SetIsModified(false);
        Finish();
        FManager.CloseProc()();
        return;
    }
    FManager.ReloadProjectThrowException(false);
    if (OnMerged)
        OnMerged(Unique(run->Lists.PageLocal.AddPages + run->Lists.PageLocal.UpdatePages),
                 Unique(run->Lists.MasterLocal.AddPages + run->Lists.MasterLocal.UpdatePages));
    SetSyncState(TEnterpriseProjectSyncState::psNone);
    Finish();
    EnterpriseGetPagesLockInfo();
    FUI->Toast(Text(TVellMessageID::msgEnterpriseProjectSyncSucceedHint));
}

void TTeamProjectSync::ReplaceProjectFile(const QByteArray& archive)
{
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (!TProjectManager::ValidateFileFormat(&buffer))
        throw ETeamArchiveError(Text(TVellMessageID::msgTeamSyncReplyBadEntry));
    TProjectManager::WriteFileSafely(FManager.FileName(), archive);
}

void TTeamProjectSync::EnterpriseCheckProjectSyncState()
{
    if (FClosed)
        return;
    if (SyncID().isEmpty() || FManager.FileName().isEmpty()) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
        return;
    }
    try {
        const QString indexFile = WriteTempFile(TTeamArchive::UploadIndex(ReadFile(FManager.FileName())), QStringLiteral(".vdk"));
        const quint64 serial = FManager.DocumentSerial();
        TVellEnterpriseSync::Check(FOwner.get(), indexFile, SyncID(), [this, indexFile, serial](const TJsonReply&, const TEnterpriseCallBackInfo& info) {
            QFile::remove(indexFile);
            if (IsAnswerFor(serial))
                SetSyncState(info.Code == 2 ? TEnterpriseProjectSyncState::psNone : TEnterpriseProjectSyncState::psNeedSync);
        });
    } catch (const std::exception&) {
        SetSyncState(TEnterpriseProjectSyncState::psNeedSync);
    }
}

void TTeamProjectSync::RefreshMembers()
{
    const QString asked = FClosed ? QString() : SyncID();
    if (asked.isEmpty())
        return;
    const quint64 serial = FManager.DocumentSerial();
    TSyncManager::GetContributorsInfo(
        FOwner.get(), asked,
        [this, serial](const TTeamList<TEnterpriseMemberInfo>& members) {
            if (IsAnswerFor(serial) && FManager.VellDocument())
                FManager.VellDocument()->EnterpriseParams().MemberList() = members.Items;
        },
        {});
}

void TTeamProjectSync::EnterpriseCheckNewVersion(TNewVersionProc done)
{
    if (FClosed)
        return;
    const int version = FManager.Document() ? FManager.Document()->EnterpriseParams().SyncVersion() : 0;
    TVellEnterpriseSync::CheckNewVersion(FOwner.get(), SyncID(), version, std::move(done));
}

// ---- Locks.

void TTeamProjectSync::EnterpriseGetPagesLockInfo(TLocksProc done)
{
    if (FClosed)
        return;
    if (!FManager.Document())
        return;
    if (SyncID().isEmpty()) {
        MarkMine(VisibleNodeIDs().join(QLatin1Char(',')));
        return;
    }
    const quint64 serial = FManager.DocumentSerial();
    TVellEnterpriseSync::GetPagesLockInfo(FOwner.get(), SyncID(), [this, serial, done](const auto& locks, const TEnterpriseCallBackInfo& info) {
        if (done) {
            done(locks, info);
            return;
        }
        // An answer about a document closed, read again or replaced meanwhile
        // is dropped: the new one asks for its own.
        // Without a list (the service unreachable or refusing) the locks
        // stay as last known: a page the user holds stays theirs.
        if (!IsAnswerFor(serial) || info.Code != 0 || !locks)
            return;
        ApplyLocks(*locks);
    });
}

void TTeamProjectSync::RefreshLocks(std::function<void(bool ok)> done)
{
    const QString asked = FClosed ? QString() : SyncID();
    if (asked.isEmpty()) {
        done(false);
        return;
    }
    const quint64 serial = FManager.DocumentSerial();
    TVellEnterpriseSync::GetPagesLockInfo(FOwner.get(), asked, [this, serial, done](const auto& locks, const TEnterpriseCallBackInfo& info) {
        const bool ok = info.Code == 0 && locks && IsAnswerFor(serial);
        if (ok)
            ApplyLocks(*locks);
        done(ok);
    });
}

void TTeamProjectSync::ApplyLocks(const QList<TEnterprisePageLockInfo>& locks)
{
    // Only the records that change are written: an unchanged page (the one
    // being edited above all) sees no passing unlock, which would cancel
    // the gesture under way and flash the cover.
    TVellAbstractDocument* document = FManager.Document();
    QHash<QString, TEnterprisePageLockInfo> byPage;
    for (const TEnterprisePageLockInfo& lock : locks)
        byPage.insert(lock.PageID, lock);
    for (const QString& id : VisibleNodeIDs()) {
        TVellAbstractNode* node = document->MainModule()->FindNodeByID(id);
        if (!node)
            continue;
        const auto lock = byPage.constFind(id);
        const int holder = lock == byPage.cend() ? 0 : lock->UserID;
        if (node->LockEidtorInfo().UserID == holder && (holder == 0 || node->LockEidtorInfo().UserName == lock->UserName))
            continue;
        if (holder == 0)
            node->SetDefaultLockInfo(true);
        else
            node->SetLockEidtorInfo(*lock);
    }
}

void TTeamProjectSync::MarkMine(const QString& pageIDs)
{
    if (!FManager.Document())
        return;
    for (const QString& id : pageIDs.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (TVellAbstractNode* node = FManager.Document()->MainModule()->FindNodeByID(id))
            node->SetLockInfoIsMine();
}

void TTeamProjectSync::SetLockRequest(const QString& pageIDs, bool value)
{
    if (!FManager.Document())
        return;
    for (const QString& id : pageIDs.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (TVellAbstractNode* node = FManager.Document()->FindNodeByID(id))
            node->SetIsLockRequest(value);
}

void TTeamProjectSync::EnterpriseLockPages(const QString& pageIDs, std::function<void(const QString&, const TEnterpriseCallBackInfo&)> done)
{
    SendLock(pageIDs, std::move(done), false);
}

void TTeamProjectSync::LockPagesAsked(const QString& pageIDs)
{
    SendLock(pageIDs, {}, true);
}

void TTeamProjectSync::SendLock(const QString& pageIDs, std::function<void(const QString&, const TEnterpriseCallBackInfo&)> done, bool explain)
{
    if (FClosed)
        return;
    SetLockRequest(pageIDs, true);
    const QString asked = SyncID();
    ++FLocksInFlight;
    TVellEnterpriseSync::LockPage(&FLockOwner, asked, pageIDs, [this, asked, done, explain](const QString& ids, const TEnterpriseCallBackInfo& info) {
        --FLocksInFlight;
        if (FClosed) {
            ReleaseWhenIdle();
            return;
        }
        if (done) {
            done(ids, info);
            return;
        }
        SetLockRequest(ids, false);
        if (SyncID() != asked)
            return;
        if (info.Code != 0) {
            if (!ToldElsewhere(info.Code))
                FUI->Toast(info.ServerMessage);
            return;
        }
        MarkMine(ids);
        if (explain)
            FUI->ExplainHolding(true);
    });
}

void TTeamProjectSync::EnterpriseUnLockPages(const QString& pageIDs)
{
    if (FClosed)
        return;
    SetLockRequest(pageIDs, true);
    const QString asked = SyncID();
    ++FLocksInFlight;
    TVellEnterpriseSync::UnLockPage(&FLockOwner, asked, pageIDs, [this, asked](const QString& ids, const TEnterpriseCallBackInfo& info) {
        --FLocksInFlight;
        if (FClosed) {
            ReleaseWhenIdle();
            return;
        }
        SetLockRequest(ids, false);
        if (SyncID() != asked)
            return;
        if (info.Code != 0) {
            if (!ToldElsewhere(info.Code))
                FUI->Toast(info.ServerMessage);
            return;
        }
        for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (TVellAbstractNode* node = FManager.Document()->MainModule()->FindNodeByID(id))
                node->SetDefaultLockInfo(true);
        FUI->ExplainHolding(false);
    });
}

// ---- Closing.

void TTeamProjectSync::ReleaseOnClose(const QString& syncID, std::function<void()> released)
{
    // Nothing but the lock requests may still reach the closed project.
    FOwner.reset();
    FClosed = true;
    FReleaseAsked = true;
    FClosedSyncID = syncID;
    FOnReleased = std::move(released);
    ReleaseWhenIdle();
}

// A lock still on its way could land after a "free all" sent now: the
// service would keep it for hours. So every lock and unlock is answered
// first, and only then are the user's locks given back.
void TTeamProjectSync::ReleaseWhenIdle()
{
    if (!FReleaseAsked || FLocksInFlight > 0 || FReleaseSent)
        return;
    SendRelease();
}

void TTeamProjectSync::SendRelease()
{
    FReleaseSent = true;
    if (FClosedSyncID.isEmpty()) {
        EndRelease();
        return;
    }
    TVellEnterpriseSync::FreeUserAllLockPages(&FLockOwner, FClosedSyncID, [this](const TEnterpriseCallBackInfo&) { EndRelease(); });
}

void TTeamProjectSync::EndRelease()
{
    FReleased = true;
    if (FOnReleased)
        FOnReleased();
}

// Stopped requests may have reported an end without reaching the service:
// the locks are asked for again, which costs nothing when they are free.
void TTeamProjectSync::RetryRelease()
{
    if (!FReleaseAsked)
        return;
    FLocksInFlight = 0;
    FReleased = false;
    SendRelease();
}
