/*
 * Keeps libraries in step with the cloud service through asynchronous requests. Begin registers
 * work on a library in FOperations under a key; reply handlers carry that key instead of a
 * pointer, look the operation up with Find and end it through Finish, which calls the caller back.
 * A sync runs from SyncUserLib through Sync, OnSyncReply, FetchPatch if there are files to
 * receive, and UploadPatch to Commit. Received files wait in memory until Commit, so a sync that
 * fails earlier writes nothing into the library folder. Public subscriptions and sharing calls
 * register nothing themselves and share their callback between handlers.
 */
#include "model/userlibs/UVellUserLibSync.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TMemoryDownloader.h"
#include "base/web/THTTP.h"
#include "base/web/UJsonNumbers.h"
#include "base/web/UQuietRequest.h"
#include "base/web/UURLHelper.h"
#include "model/userlibs/UUserLibCloudPatch.h"
#include "model/userlibs/UUserLibFormat.h"
#include "model/userlibs/UUserLibPackage.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <climits>

// One library's sync in flight: what the service answered, and the files
// that arrived, kept until the whole sync succeeded.
struct TVellUserLibSync::TOperation {
    // The key in FOperations: the guid of a library here, or "cloud:" and the cloud id while a
    // download has no library of its own yet.
    QString Guid;
    TCallBack Done;
    QString LibID;
    // The index from the first sync reply. Commit takes it when nothing has to be uploaded; after
    // an upload the index of that second reply is used instead.
    QByteArray NewIndex;
    qint64 Version = 0;
    // Component ids the service asks for or wants gone. OnSyncReply checks both lists against the
    // local index before either is used.
    QStringList ToUpload;
    QStringList ToDelete;
    // The picture's modified mark as it was when the sync began. Alone it is enough to make
    // UploadPatch send an archive, even when ToUpload is empty.
    bool ThumbChanged = false;
    // File contents by path relative to the library folder; Commit joins each key to that folder
    // to get its target.
    QMap<QString, QByteArray> Files;
    // Holds "templib.zip" or "upload.zip"; removed with the operation,
    // whatever its outcome.
    std::unique_ptr<QTemporaryDir> Temp;
};

namespace {

QString LibSyncText(TVellMessageID id, const char* english)
{
    const QString text = MessageText(id);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

QString LibSyncFailed()
{
    return LibSyncText(TVellMessageID::msgUserLibSyncFailedHint, "Failed to sync.");
}

QString LibDownloadFailed()
{
    return LibSyncText(TVellMessageID::msgUserLibDownloadFailedHint, "Failed to download.");
}

QString SubscribeFailed()
{
    return LibSyncText(TVellMessageID::msgUserLibDownloadPublicLibFailedHint, "Failed to subscribe.");
}

// The user reads "Failed to sync."; the log says why.
QString LibSyncBadReply()
{
    qWarning("library sync: the service's reply cannot be read; nothing was changed");
    return LibSyncFailed();
}

QString LibSyncUnsafe()
{
    qWarning("library sync: the service named files or components that are not this library's; nothing was changed");
    return LibSyncFailed();
}

// A request that got no usable reply (no connection, no JSON) fails with
// the operation's own words, never the transport's "Unknown error"; the
// service's own refusals keep their code and text.
bool LibSyncIsTransport(int code)
{
    return code == 0 || code == THTTP::RequestFailedCode || code == THTTP::ReplyParseFailedCode;
}

// A callback reads code 0 as success, so a transport failure that carries 0 has to be turned into
// 1 here. A refusal by the service, say 1234, passes unchanged.
int LibSyncCode(int code)
{
    return LibSyncIsTransport(code) ? 1 : code;
}

QString LibSyncMessage(int code, const QString& message, const QString& fallback)
{
    // A refusal that comes without text gets the fallback too, so the user is not shown an empty
    // message.
    return LibSyncIsTransport(code) || message.isEmpty() ? fallback : message;
}

QStringList LibSyncTexts(const TJsonReply& array, bool& ok)
{
    // A null value counts as an empty list. Any other value that is not an array, or an item that
    // is not a string, clears ok and ends the loop: ["a", 7, "b"] stops at 7. Callers must test ok
    // before they use the items, because those gathered up to then are still returned.
    QStringList items;
    ok = array.IsNull() || array.IsArray();
    for (int i = 0; ok && i < array.Count(); ++i) {
        ok = array.At(i).IsString();
        items << array.At(i).AsString();
    }
    return items;
}

// Archive links must point at the service the program talks to.
bool LibSyncIsServiceLink(const QString& link)
{
    // Scheme, host and port must all be equal. QUrl::port() gives -1 when no port is written, so a
    // link with ":443" matches only a base address that spells it out as well. An empty link is
    // not a valid QUrl and is refused, which is why OnSyncReply asks for emptiness first.
    const QUrl url(link);
    const QUrl base(ServiceBaseURL());
    return url.isValid() && url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port();
}

} // namespace

TVellUserLibSync::TVellUserLibSync(TVellUserLibGroup& group) : FGroup(group)
{
}

TVellUserLibSync::~TVellUserLibSync()
{
    // Requests tied to this object are cancelled silently.
    NotifyFreeing();
}

// The pointer is borrowed and good only until Finish takes the operation out. Null means the
// operation has ended already, so a late handler has nobody left to report to.
TVellUserLibSync::TOperation* TVellUserLibSync::Find(const QString& libGuid)
{
    const auto found = FOperations.constFind(libGuid);
    return found == FOperations.cend() ? nullptr : found->get();
}

// Callers test IsSyncing first: a second insert under the same key would replace the running
// operation, and its callback would then not be called. The reference returned holds until Finish
// removes the entry.
TVellUserLibSync::TOperation& TVellUserLibSync::Begin(const QString& key, const QString& libId, TCallBack done)
{
    auto op = std::make_shared<TOperation>();
    op->Guid = key;
    op->Done = std::move(done);
    op->LibID = libId;
    FOperations.insert(key, op);
    return *op;
}

void TVellUserLibSync::SyncUserLib(const QString& libGuid, TCallBack done)
{
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    if (!lib) {
        done({libGuid, 1, LibSyncFailed()});
        return;
    }
    if (IsSyncing(libGuid)) {
        qWarning("library sync: this library is being synchronized already");
        done({libGuid, 1, LibSyncFailed()});
        return;
    }
    // This test comes before the choice between Publish and Sync. A library still to be downloaded
    // has a cloud id but only an empty index here, and a sync would offer that empty index to the
    // service as the library's state.
    if (lib->Info.IsNeedDownlaod)
        return DownloadInto(libGuid, std::move(done));
    TOperation& op = Begin(libGuid, lib->Info.LibID, std::move(done));
    op.ThumbChanged = lib->Info.IsThumbMotified;
    // Without a cloud id the service does not know the library yet, so it is sent whole; with one,
    // only the differences travel.
    if (op.LibID.isEmpty())
        Publish(op);
    else
        Sync(op);
}

void TVellUserLibSync::Publish(TOperation& op)
{
    TVellUserLib* lib = FGroup.FindLib(op.Guid);
    // The folder belongs to the operation, not to this method: the request is still reading the
    // archive after Publish has returned, and a local QTemporaryDir would have deleted it by then.
    op.Temp = std::make_unique<QTemporaryDir>();
    const QString archive = op.Temp->filePath(QStringLiteral("templib.zip"));
    if (!op.Temp->isValid() || !TUserLibPackage::Export(lib->GetPath(), archive)) {
        Finish(op.Guid, 1, LibSyncText(TVellMessageID::msgUserLibUploadFailedHint, "Failed to upload."));
        return;
    }
    // The handlers run after this method has returned, so they take a copy of the key and not the
    // reference to the operation.
    const QString guid = op.Guid;
    TQuietRequest::Send(
        this, TURLHelper::LibUploadURL, {MakeHeaderParam(QStringLiteral("file"), archive, TFormHeaderType::FhFile)}, true,
        [this, guid](const TJsonReply& reply) {
            const QString id = reply.S(QStringLiteral("id"));
            if (!TUserLibFormat::IsSafeId(id) || !reply[QStringLiteral("version")].IsInteger()) {
                Finish(guid, 1, LibSyncBadReply());
                return;
            }
            // Recording the id is what makes the next SyncUserLib choose Sync over Publish. If it
            // cannot be recorded the caller is told of a failure, although the upload itself went
            // through.
            const bool recorded = FGroup.RecordCloudState(guid, id, reply.I(QStringLiteral("version")));
            Finish(guid, recorded ? 0 : 1, recorded ? LibSyncText(TVellMessageID::msgUserLibSyncSucceedHint,
                                                                  "Libraries have been synchronized successfully.")
                                                    : LibSyncFailed());
        },
        [this, guid](const QString& message, int code) { Finish(guid, LibSyncCode(code), LibSyncMessage(code, message, LibSyncFailed())); });
}

void TVellUserLibSync::Sync(TOperation& op)
{
    TVellUserLib* lib = FGroup.FindLib(op.Guid);
    bool isNumber = false;
    // The version is kept as text. "12" is sent as 12; an empty or unreadable text is sent as 0.
    const qint64 version = lib->Info.Version.toLongLong(&isNumber);
    const THeaderParams params = {
        MakeHeaderParam(QStringLiteral("id"), op.LibID),
        MakeHeaderParam(QStringLiteral("version"), QString::number(isNumber ? version : 0)),
        MakeHeaderParam(QStringLiteral("file"), lib->GetIndexPath(), TFormHeaderType::FhFile),
    };
    const QString guid = op.Guid;
    TQuietRequest::Send(
        this, TURLHelper::LibSyncURL, params, true, [this, guid](const TJsonReply& reply) { OnSyncReply(guid, reply); },
        [this, guid](const QString& message, int code) {
            // This code does not stand for a failed sync but for a library the service no longer
            // has for this account, so the local entry is marked instead of only reporting an
            // error.
            if (code == CloudGoneCode)
                return MarkGoneLibrary(guid, message);
            Finish(guid, LibSyncCode(code), LibSyncMessage(code, message, LibSyncFailed()));
        });
}

void TVellUserLibSync::OnSyncReply(const QString& libGuid, const TJsonReply& reply)
{
    // Both are looked up afresh, since the library or the operation can be gone by the time the
    // reply arrives.
    TOperation* op = Find(libGuid);
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    if (!op || !lib)
        return Finish(libGuid, 1, LibSyncFailed());
    QFile indexFile(lib->GetIndexPath());
    const QSet<QString> localIds = TUserLibCloudPatch::AllIds(indexFile.open(QIODevice::ReadOnly) ? indexFile.readAll() : QByteArray());
    bool indexOk = false, deleteOk = false, uploadOk = false;
    op->NewIndex = reply.S(QStringLiteral("newIndex")).toUtf8();
    // Called here only for its verdict on the index text; FetchPatch and Commit ask for the ids
    // themselves when they need them.
    TUserLibCloudPatch::LiveIds(op->NewIndex, &indexOk);
    op->ToDelete = LibSyncTexts(reply[QStringLiteral("toDelete")], deleteOk);
    const QStringList& toDelete = op->ToDelete;
    op->ToUpload = LibSyncTexts(reply[QStringLiteral("toUpload")], uploadOk);
    if (!indexOk || !deleteOk || !uploadOk || !reply[QStringLiteral("version")].IsInteger())
        return Finish(libGuid, 1, LibSyncBadReply());
    op->Version = reply.I(QStringLiteral("version"));
    const QString link = reply.S(QStringLiteral("patchPath"));
    // The ids decide which components are packed for upload and which are removed from the folder,
    // so each must be known to the local index. With a and b here, a reply that deletes a and
    // uploads c is refused because of c, before a is touched.
    for (const QString& id : toDelete + op->ToUpload)
        if (!localIds.contains(id))
            return Finish(libGuid, 1, LibSyncUnsafe());
    if (!link.isEmpty() && !LibSyncIsServiceLink(link))
        return Finish(libGuid, 1, LibSyncUnsafe());
    // No link means the service has no files for this side, and the sync goes straight on to its
    // own upload.
    if (link.isEmpty())
        UploadPatch(libGuid);
    else
        FetchPatch(libGuid, link);
}

void TVellUserLibSync::FetchPatch(const QString& libGuid, const QString& url)
{
    auto* download = new TMemoryDownloader(this);
    download->Download(
        url,
        [this, libGuid](const QByteArray& data) {
            TOperation* op = Find(libGuid);
            if (!op)
                return;
            QString error;
            // The patch is read against the ids that are live in the new index. When it is
            // refused, whatever Files holds by then goes away with the operation.
            if (!TUserLibCloudPatch::Read(data, TUserLibCloudPatch::LiveIds(op->NewIndex), op->Files, error)) {
                qWarning("library patch refused: %s", qPrintable(error));
                return Finish(libGuid, 1, LibSyncUnsafe());
            }
            // Commit writes Files first and saves the index after them, with the local id and
            // version put in. An index left among the files would replace the old one too early
            // and without those changes.
            op->Files.remove(QStringLiteral("index.xml"));
            UploadPatch(libGuid);
        },
        [this, libGuid](const QString&) { Finish(libGuid, 1, LibSyncFailed()); });
}

void TVellUserLibSync::UploadPatch(const QString& libGuid)
{
    TOperation* op = Find(libGuid);
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    if (!op || !lib)
        return Finish(libGuid, 1, LibSyncFailed());
    // Nothing to send leaves two ways out. With "7" here, 7 in the reply, no files received and no
    // modified mark, the sync ends at once. With 8 in the reply Commit still runs, even without
    // files, so that index and entry take the new version.
    if (op->ToUpload.isEmpty() && !op->ThumbChanged) {
        // Same version, nothing sent or received: the library is in step
        // already, and rewriting and reloading it would only cost time.
        if (op->Files.isEmpty() && QString::number(op->Version) == lib->Info.Version && !lib->Info.IsMotified)
            return Finish(libGuid, 0, LibSyncText(TVellMessageID::msgUserLibSyncSucceedHint,
                                                  "Libraries have been synchronized successfully."));
        return Commit(libGuid, op->NewIndex, op->Version);
    }
    op->Temp = std::make_unique<QTemporaryDir>();
    const QString archive = op->Temp->filePath(QStringLiteral("upload.zip"));
    if (!op->Temp->isValid() || !TUserLibCloudPatch::Write(lib->GetPath(), op->ToUpload, op->ThumbChanged, archive))
        return Finish(libGuid, 1, LibSyncFailed());
    // The version sent is the one from the first reply, not the library's own older one, because
    // the upload builds on the state that reply described.
    const THeaderParams params = {
        MakeHeaderParam(QStringLiteral("id"), op->LibID),
        MakeHeaderParam(QStringLiteral("version"), QString::number(op->Version)),
        MakeHeaderParam(QStringLiteral("file"), archive, TFormHeaderType::FhFile),
    };
    TQuietRequest::Send(
        this, TURLHelper::LibPatchURL, params, true,
        [this, libGuid](const TJsonReply& reply) {
            // The upload produces a further index and version. These go to Commit in place of
            // op->NewIndex and op->Version, after the same checks as the first ones.
            const QByteArray index = reply.S(QStringLiteral("newIndex")).toUtf8();
            bool indexOk = false;
            TUserLibCloudPatch::LiveIds(index, &indexOk);
            if (!indexOk || !reply[QStringLiteral("version")].IsInteger())
                return Finish(libGuid, 1, LibSyncBadReply());
            Commit(libGuid, index, reply.I(QStringLiteral("version")));
        },
        [this, libGuid](const QString& message, int code) { Finish(libGuid, LibSyncCode(code), LibSyncMessage(code, message, LibSyncFailed())); });
}

// Everything arrived and was checked: the downloaded files are written, then
// the new index replaces the old one, then the group entry takes the version.
void TVellUserLibSync::Commit(const QString& libGuid, const QByteArray& newIndex, qint64 version)
{
    // The index text is parsed before the first file is written, so text that does not parse
    // leaves the folder as it was.
    TOperation* op = Find(libGuid);
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    pugi::xml_document index;
    if (!op || !lib || !TUserLibFormat::LoadXmlText(newIndex, index))
        return Finish(libGuid, 1, LibSyncFailed());
    const QDir dir(lib->GetPath());
    for (auto it = op->Files.cbegin(); it != op->Files.cend(); ++it) {
        // A key can name a file in a subfolder that does not exist here yet, so the parent folder
        // is made first. A write that fails ends the sync with the old index still in place.
        const QString target = dir.filePath(it.key());
        if (!QDir().mkpath(QFileInfo(target).path()) || !Rtl::WriteFileSafely(target, it.value()))
            return Finish(libGuid, 1, LibSyncFailed());
    }
    // The local library keeps its own id whatever the service's index says.
    TUserLibFormat::SetAttr(index.document_element(), "id", lib->Info.ID);
    // The index file and the group entry must carry the same version, so both get it from the one
    // argument.
    TUserLibFormat::SetAttr(index.document_element(), "version", QString::number(version));
    // The order matters: if the index cannot be saved, the entry is not touched and keeps its old
    // version and modified marks, and the next sync starts again from there.
    if (!TUserLibFormat::SaveXml(index, lib->GetIndexPath()) || !FGroup.RecordCloudState(libGuid, op->LibID, version))
        return Finish(libGuid, 1, LibSyncFailed());
    // Only now that the new index is saved: a failure before leaves every
    // component the old index names with its files.
    TUserLibCloudPatch::RemoveComponents(lib->GetPath(), op->ToDelete, TUserLibCloudPatch::LiveIds(newIndex));
    // The object in memory still shows the old components until it is read again; this has to
    // happen before Finish, whose callback may look at the library.
    lib->ReLoad();
    Finish(libGuid, 0, LibSyncText(TVellMessageID::msgUserLibSyncSucceedHint, "Libraries have been synchronized successfully."));
}

void TVellUserLibSync::GetAllCloudUserLibInfo(TOnList done)
{
    // Both handlers need the callback, and a moved one could go to only one of them, so it is held
    // in a shared pointer.
    auto shared = std::make_shared<TOnList>(std::move(done));
    TQuietRequest::Send(
        this, TURLHelper::LibListURL, {}, false,
        [shared](const TJsonReply& reply) {
            const TJsonReply libs = reply[QStringLiteral("libs")];
            QList<TCloudLib> list;
            bool ok = libs.IsArray();
            for (int i = 0; ok && i < libs.Count(); ++i) {
                const TJsonReply item = libs.At(i);
                TCloudLib lib;
                lib.ID = item.S(QStringLiteral("id"));
                lib.Name = URLDecodeSafe(item.S(QStringLiteral("name")));
                lib.Description = URLDecodeSafe(item.S(QStringLiteral("description")));
                lib.Version = qMax(qint64(0), item.I(QStringLiteral("version")));
                lib.OwnerEmail = item.S(QStringLiteral("ownerEmail"));
                // The count is bounded while it is still 64 bits wide, then narrowed: 5000000000
                // becomes 1073741824 and -3 becomes 0, where a plain cast could give any number.
                lib.SharedCount = int(qBound(qint64(0), item.I(QStringLiteral("SharedCount")), qint64(1) << 30));
                lib.IsPublic = item.B(QStringLiteral("isPublic"));
                // One unusable id spoils the whole list, and the caller gets false with no
                // entries. A shortened list taken for the full one would make the group's
                // MarkUnlisted mark libraries the service still has.
                ok = TUserLibFormat::IsSafeId(lib.ID);
                list << lib;
            }
            if (!ok)
                qWarning("library list: the service's reply cannot be read");
            (*shared)(ok, ok ? list : QList<TCloudLib>());
        },
        [shared](const QString&, int) { (*shared)(false, {}); });
}

void TVellUserLibSync::DownloadUserLib(const QString& libId, TCallBack done, const QString& ownerEmail)
{
    // The operation is keyed by the cloud id until the library exists.
    const QString key = QStringLiteral("cloud:") + libId;
    // The prefixed key keeps a second download of the same cloud id from starting while the first
    // one runs.
    if (!TUserLibFormat::IsSafeId(libId) || IsSyncing(key)) {
        done({QString(), 1, LibDownloadFailed()});
        return;
    }
    Begin(key, libId, std::move(done));
    Download(key, libId, ownerEmail);
}

void TVellUserLibSync::DownloadInto(const QString& libGuid, TCallBack done)
{
    // The operation is keyed by the library's guid, which later tells AdoptDownload to fill this
    // library and not to make a new one. The owner's e-mail is left empty because only a new
    // library needs it recorded.
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    if (!lib || !lib->Info.IsNeedDownlaod || !TUserLibFormat::IsSafeId(lib->Info.LibID) || IsSyncing(libGuid)) {
        done({libGuid, 1, LibDownloadFailed()});
        return;
    }
    Begin(libGuid, lib->Info.LibID, std::move(done));
    Download(libGuid, lib->Info.LibID, QString());
}

// The operation under key is in place; a key that names a library of the
// group fills that library, any other makes a new one.
void TVellUserLibSync::Download(const QString& key, const QString& libId, const QString& ownerEmail)
{
    // The download takes two steps: the service answers with a link and a version, then the
    // archive is fetched from that link. The version is carried along to the end, since it is
    // recorded for the library together with the content.
    TQuietRequest::Send(
        this, TURLHelper::LibDownloadURL, {MakeHeaderParam(QStringLiteral("id"), libId)}, false,
        [this, key, libId, ownerEmail](const TJsonReply& reply) {
            const QString link = reply.S(QStringLiteral("URL"));
            if (!LibSyncIsServiceLink(link) || !reply[QStringLiteral("version")].IsInteger())
                {
                qWarning("library download: the service's reply cannot be read");
                return Finish(key, 1, LibDownloadFailed());
            }
            const qint64 version = reply.I(QStringLiteral("version"));
            auto* download = new TMemoryDownloader(this);
            download->Download(
                link, [this, key, libId, version, ownerEmail](const QByteArray& data) { AdoptDownload(key, libId, version, data, ownerEmail); },
                [this, key](const QString&) { Finish(key, 1, LibDownloadFailed()); });
        },
        [this, key](const QString& message, int code) { Finish(key, LibSyncCode(code), LibSyncMessage(code, message, LibDownloadFailed())); });
}

void TVellUserLibSync::AdoptDownload(const QString& key, const QString& libId, qint64 version, const QByteArray& archive,
                                     const QString& ownerEmail)
{
    TOperation* op = Find(key);
    if (!op)
        return;
    // Unpack works on a file, so the bytes received are first written to the operation's own
    // temporary folder. The library is unpacked towards the group's folder, where it is then put
    // in place by a rename.
    op->Temp = std::make_unique<QTemporaryDir>();
    const QString file = op->Temp->filePath(QStringLiteral("download.vkl"));
    if (!op->Temp->isValid() || !Rtl::WriteFileSafely(file, archive))
        return Finish(key, 1, LibDownloadFailed());
    const TUserLibPackage::TUnpacked unpacked = TUserLibPackage::Unpack(file, FGroup.GetPath());
    if (!unpacked.Error.isEmpty()) {
        qWarning("library download refused: %s", qPrintable(unpacked.Error));
        return Finish(key, 1, LibDownloadFailed());
    }
    // A guid as key finds its library and fills it. A key such as "cloud:abc" finds none, and the
    // code below makes a new library.
    if (FGroup.FindLib(key)) {
        if (!FGroup.FillDownloadedLib(key, unpacked.Folder, unpacked.Name, unpacked.Description, version))
            return Finish(key, 1, LibDownloadFailed());
        return Finish(key, 0, LibSyncText(TVellMessageID::msgUserLibDownloadSucceedHint, "Download complete."));
    }
    TVellUserLib* lib = FGroup.AdoptLibFolder(unpacked.Folder, unpacked.Name, unpacked.Description);
    // The entry exists only after the adoption, so cloud id and owner are recorded second. Without
    // the cloud id the next SyncUserLib would publish the download as a new library.
    if (!lib || !FGroup.RecordCloudState(lib->Info.ID, libId, version) ||
        (!ownerEmail.isEmpty() && !FGroup.RecordOwner(lib->Info.ID, ownerEmail)))
        return Finish(key, 1, LibDownloadFailed());
    // Finish would hand the callback its key, here "cloud:" and the cloud id, as the library's
    // guid. The operation is therefore ended by hand, and the caller learns the guid of the
    // library just made.
    const std::shared_ptr<TOperation> done = FOperations.take(key);
    done->Temp.reset();
    if (done->Done)
        done->Done({lib->Info.ID, 0, LibSyncText(TVellMessageID::msgUserLibDownloadSucceedHint, "Download complete.")});
}

QString TVellUserLibSync::PublicThumbFolder() const
{
    return QDir(FGroup.GetPath()).filePath(QStringLiteral("publicthumb"));
}

TVellUserLib* TVellUserLibSync::FindByCloudId(const QString& libId) const
{
    // An empty id must match nothing: libraries that are only local have an empty LibID too, and
    // the first of them would be found. Entries marked deleted, here or in the cloud, are passed
    // over, so subscribing again does not fill one of those.
    for (const auto& lib : FGroup.UserLibList())
        if (!libId.isEmpty() && lib->Info.LibID == libId && !lib->Info.IsDeleted && !lib->Info.IsCloudDeleted)
            return lib.get();
    return nullptr;
}

void TVellUserLibSync::GetAllPublicLibInfo(TOnPublicList done)
{
    auto shared = std::make_shared<TOnPublicList>(std::move(done));
    TQuietRequest::Send(
        this, TURLHelper::LibPublicLibsURL, {}, false,
        [this, shared](const TJsonReply& reply) {
            const TJsonReply libs = reply[QStringLiteral("libs")];
            QList<TPublicLib> list;
            QList<QPair<QString, QString>> thumbs;
            bool ok = libs.IsArray();
            for (int i = 0; ok && i < libs.Count(); ++i) {
                const TJsonReply item = libs.At(i);
                TPublicLib lib;
                lib.ID = item.S(QStringLiteral("id"));
                // The service keeps name and description as the library's uploads
                // coded them.
                lib.Name = URLDecodeSafe(item.S(QStringLiteral("name")));
                lib.Description = URLDecodeSafe(item.S(QStringLiteral("description")));
                lib.ShareCount = int(qBound(qint64(0), item.I(QStringLiteral("SharedCount")), qint64(1) << 30));
                lib.OwnerName = item.S(QStringLiteral("userName"));
                lib.OwnerEmail = item.S(QStringLiteral("userEmail"));
                lib.IsAdded = item.B(QStringLiteral("isAdded"));
                lib.PreviewURL = item.S(QStringLiteral("previewURL"));
                ok = TUserLibFormat::IsSafeId(lib.ID);
                list << lib;
                const QString thumb = item.S(QStringLiteral("thumbURL"));
                // A library whose picture link is missing or leads elsewhere stays in the list and
                // is only not queued for a picture.
                if (ok && LibSyncIsServiceLink(thumb))
                    thumbs << qMakePair(lib.ID, thumb);
            }
            if (!ok) {
                qWarning("public libraries: the service's reply cannot be read");
                return (*shared)(1, LibSyncText(TVellMessageID::msgUserLibGetAllCloudLibsFailedHint, "Failed to get cloud libraries."), {});
            }
            FetchPublicThumbs(thumbs);
            // Reached only with a complete, readable list. DropUnlistedPublic takes absence from
            // this set as the sign that a library is no longer offered, so a partial list would
            // drop libraries without cause. It runs before the callback, which thus finds the
            // group already up to date.
            QSet<QString> offered;
            for (const TPublicLib& lib : list)
                offered.insert(lib.ID);
            FGroup.DropUnlistedPublic(offered);
            (*shared)(0, QString(), list);
        },
        [shared](const QString& message, int code) {
            (*shared)(LibSyncCode(code), LibSyncMessage(code, message, LibSyncText(TVellMessageID::msgUserLibGetAllCloudLibsFailedHint, "Failed to get cloud libraries.")), {});
        });
}

// Each picture is written whole under the library's cloud id (a checked
// safe name), so a reader never sees half a file.
void TVellUserLibSync::FetchPublicThumbs(const QList<QPair<QString, QString>>& links)
{
    const QString folder = PublicThumbFolder();
    if (links.isEmpty() || !QDir().mkpath(folder))
        return;
    for (const auto& [id, url] : links) {
        const QString target = QDir(folder).filePath(id + QStringLiteral(".png"));
        // Nothing waits for the pictures: the list is reported while they are still on their way,
        // and one that fails is passed over silently. Data that is no image is not written, so a
        // picture from an earlier run stays.
        auto* download = new TMemoryDownloader(this);
        download->Download(
            url, [target](const QByteArray& data) {
                if (!QImage::fromData(data).isNull())
                    Rtl::WriteFileSafely(target, data);
            },
            [](const QString&) {});
    }
}

void TVellUserLibSync::DownloadPublicLib(const TPublicLib& lib, TCallBack done)
{
    auto shared = std::make_shared<TCallBack>(std::move(done));
    const auto fail = [shared](const QString& message) {
        (*shared)({QString(), 1, message.isEmpty() ? SubscribeFailed() : message});
    };
    if (!TUserLibFormat::IsSafeId(lib.ID))
        return fail(QString());
    TQuietRequest::Send(
        this, TURLHelper::LibAddPublicLibURL, {MakeHeaderParam(QStringLiteral("id"), lib.ID)}, true,
        [this, shared, lib](const TJsonReply&) {
            // Wraps the caller's callback for everything that happens after the service accepted
            // the subscription: a failure from here on must first undo it there, while a success
            // is passed on as it is.
            const TCallBack filled = [this, shared, libId = lib.ID](const TUserLibSyncCallBackInfo& info) {
                if (info.Code != 0)
                    return WithdrawSubscription(libId, info, shared);
                (*shared)(info);
            };
            // Subscribed before, here or on another installation: the library
            // here is filled again.
            if (TVellUserLib* local = FindByCloudId(lib.ID)) {
                const QString guid = local->Info.ID;
                // For a library already listed the public details are recorded before the
                // download. For a new one this has to wait until the download has produced a guid,
                // as in the callback further down.
                if (!FGroup.RecordPublic(guid, lib.OwnerName, lib.PreviewURL))
                    return filled({guid, 1, QString()});
                if (local->Info.IsNeedDownlaod)
                    return DownloadInto(guid, filled);
                // The library is here with its content, so there is nothing to fetch and the
                // subscription is complete.
                return (*shared)({guid, 0, QString()});
            }
            DownloadUserLib(
                lib.ID,
                [this, filled, lib](const TUserLibSyncCallBackInfo& info) {
                    if (info.Code == 0 && !FGroup.RecordPublic(info.LibGuid, lib.OwnerName, lib.PreviewURL))
                        return filled({info.LibGuid, 1, QString()});
                    filled(info);
                },
                lib.OwnerEmail);
        },
        [fail](const QString& message, int code) { fail(LibSyncIsTransport(code) ? QString() : message); });
}

// The service took the subscription but the library did not arrive here: the
// subscription is withdrawn again, so that the service, the dialog and the
// next start all say "not subscribed" instead of naming a library that is
// missing, and the user reads why.
void TVellUserLibSync::WithdrawSubscription(const QString& libId, const TUserLibSyncCallBackInfo& failed,
                                            const std::shared_ptr<TCallBack>& done)
{
    // Joins both messages, for example "Failed to subscribe. Failed to download."; trimmed()
    // removes the space left over when the second is empty. The caller is told the same whether or
    // not the withdrawal succeeds, since the failed download is what matters to the user.
    const TUserLibSyncCallBackInfo told{failed.LibGuid, failed.Code,
                                        (SubscribeFailed() + QLatin1Char(' ') + failed.ServerMessage).trimmed()};
    TQuietRequest::Send(
        this, TURLHelper::LibRemovePublicLibURL, {MakeHeaderParam(QStringLiteral("id"), libId)}, true,
        [done, told](const TJsonReply&) { (*done)(told); }, [done, told](const QString&, int) { (*done)(told); });
}

void TVellUserLibSync::RemovePublicLib(const QString& libId, TCallBack done)
{
    auto shared = std::make_shared<TCallBack>(std::move(done));
    const QString failed = LibSyncText(TVellMessageID::msgUserLibRemovePublicLibFaildHint, "Failed to unsubscribe.");
    if (!TUserLibFormat::IsSafeId(libId))
        return (*shared)({QString(), 1, failed});
    TQuietRequest::Send(
        this, TURLHelper::LibRemovePublicLibURL, {MakeHeaderParam(QStringLiteral("id"), libId)}, true,
        [this, shared, libId, failed](const TJsonReply&) {
            // The service is asked first and the local side follows. A subscription that has no
            // library here is no error: the callback then gets code 0 and an empty guid.
            TVellUserLib* local = FindByCloudId(libId);
            const QString guid = local ? local->Info.ID : QString();
            if (local && !FGroup.RecordUnsubscribed(guid))
                return (*shared)({guid, 1, failed});
            (*shared)({guid, 0, QString()});
        },
        [shared, failed](const QString& message, int code) { (*shared)({QString(), LibSyncCode(code), LibSyncMessage(code, message, failed)}); });
}

void TVellUserLibSync::ShareCall(const QString& url, const THeaderParams& params, bool post, TOnShare done)
{
    auto shared = std::make_shared<TOnShare>(std::move(done));
    TQuietRequest::Send(
        this, url, params, post,
        [shared](const TJsonReply& reply) {
            QList<TShareUser> users;
            const TJsonReply list = reply.Has(QStringLiteral("users")) ? reply[QStringLiteral("users")] : TJsonReply();
            // An account number beyond 64 bits would read as account 0,
            // which a later withdrawal would then name.
            bool readable = TJsonNumbers::AbsentOrIn(reply[QStringLiteral("user")], QStringLiteral("id"), 0, LLONG_MAX);
            // Every number is checked before the first user is read, so one account number out of
            // range refuses the whole reply and the caller does not get a list with users missing.
            for (int i = 0; i < list.Count(); ++i)
                readable = readable && TJsonNumbers::AbsentOrIn(list.At(i), QStringLiteral("id"), 0, LLONG_MAX);
            if (!readable)
                return (*shared)(1, LibSyncBadReply(), {});
            for (int i = 0; i < list.Count(); ++i)
                users << TShareUser{QString::number(list.At(i).I(QStringLiteral("id"))), list.At(i).S(QStringLiteral("email"))};
            // A reply can name one user under "user" as well as a list under "users"; both end up
            // in the same list, the single one last.
            if (reply.Has(QStringLiteral("user")))
                users << TShareUser{QString::number(reply[QStringLiteral("user")].I(QStringLiteral("id"))),
                                    reply[QStringLiteral("user")].S(QStringLiteral("email"))};
            (*shared)(0, reply.S(QStringLiteral("message")), users);
        },
        [shared](const QString& message, int code) { (*shared)(LibSyncCode(code), LibSyncIsTransport(code) ? QString() : message, {}); });
}

void TVellUserLibSync::GetShareUserList(const QString& libId, TOnShare done)
{
    ShareCall(TURLHelper::LibSharedUsersURL, {MakeHeaderParam(QStringLiteral("id"), libId)}, false, std::move(done));
}

void TVellUserLibSync::ShareUser(const QString& libId, const QString& email, TOnShare done)
{
    ShareCall(TURLHelper::LibShareURL,
              {MakeHeaderParam(QStringLiteral("id"), libId), MakeHeaderParam(QStringLiteral("email"), email.trimmed())}, true,
              std::move(done));
}

void TVellUserLibSync::DeleteShareUser(const QString& libId, const QString& userId, TOnShare done)
{
    ShareCall(TURLHelper::LibUnshareURL, {MakeHeaderParam(QStringLiteral("id"), libId), MakeHeaderParam(QStringLiteral("userID"), userId)},
              true, std::move(done));
}

// The service says this library left the account: it stays where it is,
// marked, so that nothing the user had goes without the user's word.
void TVellUserLibSync::MarkGoneLibrary(const QString& libGuid, const QString& message)
{
    // A library that has left the group meanwhile needs no mark. The caller still gets
    // CloudGoneCode with the service's own text, which sets this case apart from a failed sync.
    if (FGroup.FindLib(libGuid) && !FGroup.MarkCloudDeleted(libGuid)) {
        qWarning("library sync: a library the service no longer has could not be marked");
        return Finish(libGuid, 1, LibSyncFailed());
    }
    Finish(libGuid, CloudGoneCode, message);
}

void TVellUserLibSync::RemoveUserLib(const QString& libGuid, TCallBack done)
{
    RemoveCall(libGuid, LibSyncText(TVellMessageID::msgUserLibRemoveFailedHint, "Failed to delete."),
               [this](const QString& guid) {
                   // The library is looked up again by its guid because this runs only after the
                   // service has answered; a pointer taken before the request might no longer be
                   // valid.
                   TVellUserLib* lib = FGroup.FindLib(guid);
                   return lib && FGroup.RemoveLib(lib);
               },
               std::move(done));
}

void TVellUserLibSync::RemovePublishUserLib(const QString& libGuid, TCallBack done)
{
    RemoveCall(libGuid, LibSyncText(TVellMessageID::msgUserLibRemovePublishFailedHint, "Failed to unpublish."),
               [this](const QString& guid) { return FGroup.RecordUnpublished(guid); }, std::move(done));
}

// "/lib/remove" for a library this account owns; apply changes the local
// side once the service agreed, or said the cloud copy was gone already.
void TVellUserLibSync::RemoveCall(const QString& libGuid, const QString& failed,
                                  const std::function<bool(const QString&)>& apply, TCallBack done)
{
    TVellUserLib* lib = FGroup.FindLib(libGuid);
    if (!lib)
        return;
    // A running operation still needs the library's folder and entry, so removal is refused until
    // it has ended.
    if (IsSyncing(libGuid) || !TUserLibFormat::IsSafeId(lib->Info.LibID)) {
        done({libGuid, 1, failed});
        return;
    }
    // The removal takes the library's place in FOperations while the service is asked, just as a
    // sync would.
    const TOperation& op = Begin(libGuid, lib->Info.LibID, std::move(done));
    // Shared by two outcomes, the service's consent and its word that the cloud copy is gone.
    // Finish needs only the key, so it works even when apply has just deleted the library.
    const auto applied = [this, libGuid, failed, apply] {
        if (!apply(libGuid))
            return Finish(libGuid, 1, failed);
        Finish(libGuid, 0, QString());
    };
    TQuietRequest::Send(
        this, TURLHelper::LibRemoveURL, {MakeHeaderParam(QStringLiteral("id"), op.LibID)}, true,
        [applied](const TJsonReply&) { applied(); },
        [this, libGuid, failed, applied](const QString& message, int code) {
            if (code == CloudGoneCode)
                return applied();
            Finish(libGuid, LibSyncCode(code), LibSyncMessage(code, message, failed));
        });
}

void TVellUserLibSync::Finish(const QString& libGuid, int code, const QString& message)
{
    // Taking the entry out first lets the callback start a new operation for the same library, and
    // makes a second Finish for this one do nothing. The local pointer keeps the operation alive
    // until the callback returns, which matters because libGuid can refer to the operation's own
    // Guid, as it does when Publish fails to export.
    const std::shared_ptr<TOperation> op = FOperations.take(libGuid);
    if (!op)
        return;
    // The temporary folder goes before the callback runs, so no archive is left while the caller
    // carries on.
    op->Temp.reset();
    if (op->Done)
        op->Done({libGuid, code, message});
}
