#pragma once
// The client of the service's library endpoints for one library at a time:
// a library without a cloud id is uploaded whole, any other is synchronised
// (its index sent, the components the service lacks uploaded, the ones it
// holds newer downloaded). Each library has its own operation: syncing one
// never blocks, cancels or reports for another. Nothing on disk changes
// until every download and upload of the sync succeeded and was checked;
// then the files are written, the new index saved and the group entry takes
// the new version. A reply that cannot be read is a failure, never "synced".
#include "base/web/THeaderParam.h"
#include "model/userlibs/UUserLibInfo.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QMap>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <memory>

class TVellUserLib;
class TVellUserLibGroup;
class TJsonReply;

struct TUserLibSyncCallBackInfo {
    QString LibGuid;
    int Code = 0; // 0: success
    QString ServerMessage;
};

class TVellUserLibSync : public Rtl::TFreeNotifier {
public:
    using TCallBack = std::function<void(const TUserLibSyncCallBackInfo& info)>;

    explicit TVellUserLibSync(TVellUserLibGroup& group);
    ~TVellUserLibSync() override;

    // A library marked to be downloaded is downloaded instead: its empty
    // folder must never reach the service as the library's state.
    void SyncUserLib(const QString& libGuid, TCallBack done);
    // Makes a local library of a cloud library the account may read; the
    // callback's LibGuid names the new library. The archive is checked
    // whole before anything joins the group.
    void DownloadUserLib(const QString& libId, TCallBack done, const QString& ownerEmail = {});
    // Fills a library marked to be downloaded from its cloud copy; the entry
    // keeps its id, place and display choice.
    void DownloadInto(const QString& libGuid, TCallBack done);

    // Sharing, for the library's owner. Addresses never reach the log.
    struct TShareUser {
        QString UserID;
        QString UserEmail;
    };
    using TOnShare = std::function<void(int code, const QString& message, const QList<TShareUser>& users)>;
    void GetShareUserList(const QString& libId, TOnShare done);
    void ShareUser(const QString& libId, const QString& email, TOnShare done);
    void DeleteShareUser(const QString& libId, const QString& userId, TOnShare done);
    // The cloud ids of the libraries the account may read; a reply that
    // cannot be read is a failure (ok false), never an empty list.
    using TCloudLib = TUserLibCloudEntry;
    using TOnList = std::function<void(bool ok, const QList<TCloudLib>& libs)>;
    void GetAllCloudUserLibInfo(TOnList done);

    // The libraries the service publishes for everybody. Their pictures
    // arrive afterwards in PublicThumbFolder() as "<cloud id>.png".
    struct TPublicLib {
        QString ID;
        QString Name;
        QString Description;
        int ShareCount = 0;
        QString OwnerName;
        QString OwnerEmail;
        bool IsAdded = false;
        QString PreviewURL;
    };
    using TOnPublicList = std::function<void(int code, const QString& message, const QList<TPublicLib>& libs)>;
    void GetAllPublicLibInfo(TOnPublicList done);
    QString PublicThumbFolder() const;
    // Subscribing adds the public library for this account and downloads it
    // as a read-only library (a download that fails withdraws the
    // subscription again, and the callback says why); unsubscribing tells the service first and only
    // then empties the local copy (LibGuid names it; empty when there is
    // none), which stays listed, hidden and to be downloaded, until a new
    // subscription fills it again. A public list that was read drops such a
    // library once the service no longer offers it.
    void DownloadPublicLib(const TPublicLib& lib, TCallBack done);
    void RemovePublicLib(const QString& libId, TCallBack done);
    // The local library made of that cloud library; null when there is none
    // (a copy marked cloud-deleted does not count; an unsubscribed public
    // library does).
    TVellUserLib* FindByCloudId(const QString& libId) const;
    // The owner removes the library from the service: RemoveUserLib deletes
    // the local copy too once the service agreed, RemovePublishUserLib keeps
    // it as a library of this installation only. Either way no other
    // installation or account finds it on the service any more, so a later
    // sync cannot bring it back.
    void RemoveUserLib(const QString& libGuid, TCallBack done);
    void RemovePublishUserLib(const QString& libGuid, TCallBack done);
    // The code of a reply saying the cloud copy is gone: removed by its owner
    // or no longer shared with this account. The local library is then kept,
    // marked cloud-deleted and hidden from the side panel, until the user
    // deletes it.
    static constexpr int CloudGoneCode = 404;
    bool IsSyncing(const QString& libGuid) const { return FOperations.contains(libGuid); }

private:
    struct TOperation;

    void Publish(TOperation& op);
    void Sync(TOperation& op);
    void OnSyncReply(const QString& libGuid, const TJsonReply& reply);
    void FetchPatch(const QString& libGuid, const QString& url);
    void UploadPatch(const QString& libGuid);
    void Commit(const QString& libGuid, const QByteArray& newIndex, qint64 version);
    void Finish(const QString& libGuid, int code, const QString& message);
    void MarkGoneLibrary(const QString& libGuid, const QString& message);
    void RemoveCall(const QString& libGuid, const QString& failed, const std::function<bool(const QString&)>& apply, TCallBack done);
    void Download(const QString& key, const QString& libId, const QString& ownerEmail);
    void WithdrawSubscription(const QString& libId, const TUserLibSyncCallBackInfo& failed, const std::shared_ptr<TCallBack>& done);
    void AdoptDownload(const QString& key, const QString& libId, qint64 version, const QByteArray& archive, const QString& ownerEmail);
    void FetchPublicThumbs(const QList<QPair<QString, QString>>& links);
    void ShareCall(const QString& url, const THeaderParams& params, bool post, TOnShare done);
    TOperation* Find(const QString& libGuid);
    // The operation under key (a library id, or a cloud id being
    // downloaded as a new library) is in flight from now on.
    TOperation& Begin(const QString& key, const QString& libId, TCallBack done);

    TVellUserLibGroup& FGroup;
    QMap<QString, std::shared_ptr<TOperation>> FOperations;
};
