/*
 * Answers the calls that compare, sync, patch, download and create user libraries, and hands their
 * larger results back as links to zip archives. A sync merges the client's index with the stored
 * one over the version both started from, commits at once what needs no files and lists what the
 * client must still upload; a patch then brings those files and commits them. Uploaded archives
 * take one path: reserve unpacking room, read, check against the announced components, store the
 * files, then commit. Sync and Patch hold the library's mutex from reading its version until the
 * reply is built, while Download relies on a snapshot instead.
 */
#include "LibrarySyncHandler.h"

#include "LibraryPatch.h"
#include "SyncArchive.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace PlvService {

namespace {

// Turns a parse failure of an index the client sent into a BadIndex refusal carrying the parser's
// message. StoredIndex parses without this, so a failure in the service's own data is not reported
// as the client's mistake.
TLibraryIndex LibClientIndex(const QByteArray& xml)
{
    try {
        return TLibraryIndex::Parse(xml);
    } catch (const ELibraryIndexError& error) {
        throw TLibRefusal{LibCode::BadIndex, QString::fromUtf8(error.what())};
    }
}

rapidjson::Value LibTextArray(const QStringList& items, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value array(rapidjson::kArrayType);
    for (const QString& item : items)
        array.PushBack(JsonText(item, a), a);
    return array;
}

// An index also holds entries that are not live, and these have no files to deliver. Upload
// announces just this list to StoreFiles, so an archive that brings files for an entry that is not
// live is refused.
QStringList LibLiveComponents(const TLibraryIndex& index)
{
    QStringList ids;
    for (auto it = index.Components.cbegin(); it != index.Components.cend(); ++it)
        if (it->IsLive())
            ids << it.key();
    return ids;
}

// The components a patch brings: each live, each with its files (checked
// when they are stored); no index at all brings none.
TLibraryIndex LibPatchIndex(const std::optional<QByteArray>& text)
{
    if (!text)
        return TLibraryIndex();
    TLibraryIndex index;
    try {
        index = TLibraryIndex::Parse(*text);
    } catch (const ELibraryIndexError& error) {
        throw TLibRefusal{LibCode::BadPatch, QString::fromUtf8(error.what())};
    }
    // Patch inserts these entries over the stored ones, so an entry that is not live would replace
    // a live component. One such entry refuses the whole patch before any file is stored.
    for (auto it = index.Components.cbegin(); it != index.Components.cend(); ++it)
        if (!it->IsLive())
            throw TLibRefusal{LibCode::BadPatch, QStringLiteral("A patch cannot remove components; sync instead")};
    return index;
}

TLibRefusal LibFull()
{
    return TLibRefusal{TReplyCode::QuotaExceeded, QStringLiteral("The cloud storage of this account is full.")};
}

} // namespace

// The store and the inflate budget are held by reference and must outlive the handler. serviceBase
// is called anew for each link, not here, so the address need not be known at construction.
TLibrarySyncHandler::TLibrarySyncHandler(TLibraryStore& store, TAccountStore& accounts, std::function<QString()> serviceBase,
                                         qint64 quotaBytes, const TLinkPlace& links, TInflateBudget& inflate)
    : FStore(store), FAccess(store, accounts), FServiceBase(std::move(serviceBase)), FQuotaBytes(quotaBytes), FInflate(inflate),
      FLinks(links.Folder, std::chrono::seconds(LinkLifeSeconds), links.MaxBytes, links.MaxSyncLinks)
{
}

std::shared_ptr<std::mutex> TLibrarySyncHandler::LibraryLock(qint64 row)
{
    // FGuard covers just the map lookup and is released on return; the caller then locks the
    // library's own mutex. Waiting on one busy library therefore never holds up calls for another.
    // Entries stay in the map, so calls for the same row get the same mutex.
    std::lock_guard<std::mutex> guard(FGuard);
    std::shared_ptr<std::mutex>& lock = FLibraryLocks[row];
    if (!lock)
        lock = std::make_shared<std::mutex>();
    return lock;
}

TLibraryIndex TLibrarySyncHandler::StoredIndex(const TLibRecord& library, qint64 version)
{
    const QByteArray text = FStore.IndexAt(library.Row, version);
    // A version without index text counts as an empty index instead of reaching the parser.
    return text.isEmpty() ? TLibraryIndex() : TLibraryIndex::Parse(text);
}

QString TLibrarySyncHandler::Link(TLinkedFiles::TSlot slot, const std::function<void(TZipWriter& zip)>& write)
{
    return FServiceBase() + QStringLiteral("/lib/file/") + FLinks.Keep(std::move(slot), write) + QStringLiteral(".zip");
}

// A version's state never changes: its archive is named by the library and
// the version, and written to the link's file one stored file at a time.
// The state is kept with the link, so the archive can be written again
// while the link lives (stored files are named by their bytes and stay
// while the library does).
QString TLibrarySyncHandler::StateLink(const TLibCurrent& state)
{
    const QString content = QStringLiteral("lib-%1-v%2").arg(state.Library.CloudID).arg(state.Library.Version);
    // The lambda captures the state by value because Download's copy is gone once its call
    // returns, while the archive may be written later. It also captures this, so the links must
    // not outlive the handler.
    const QString key = FLinks.Keep(content, [this, state](TZipWriter& zip) {
        const TLibraryIndex index = TLibraryIndex::Parse(state.Index);
        zip.AddStored(QStringLiteral("index.xml"), state.Index.toStdString());
        for (const TLibFile& file : state.Files) {
            // Files of a component that this version's index lacks or no longer holds as live are
            // left out. Files of no component, such as the library's picture, go in whatever the
            // index says.
            if (!file.Component.isEmpty() && !(index.Components.contains(file.Component) && index.Components[file.Component].IsLive()))
                continue;
            const std::optional<std::string> bytes = FStore.BlobBytes(file.Blob);
            // A missing stored file fails the whole archive, so that the client doesn't take an
            // incomplete one for the full state.
            if (!bytes)
                throw std::runtime_error("a stored library file is missing");
            zip.AddStored(file.Path, *bytes);
        }
    });
    return FServiceBase() + QStringLiteral("/lib/file/") + key + QStringLiteral(".zip");
}

void TLibrarySyncHandler::DropLinks(const QString& cloudId)
{
    // This is the part of StateLink's names that comes before the version, so it covers the links
    // of all versions. The closing dash matters: "lib-ab-" begins "lib-ab-v3" but not
    // "lib-abc-v1".
    FLinks.Drop(QStringLiteral("lib-%1-").arg(cloudId));
}

std::shared_ptr<QFile> TLibrarySyncHandler::LinkedFile(const QString& key)
{
    return FLinks.Open(key);
}

std::optional<std::string> TLibrarySyncHandler::PublicPicture(const QString& cloudId)
{
    // No account is asked for here, so the public flag is the sole gate. An unknown, private or
    // removed library and one without a picture all give the same empty result.
    const std::optional<TLibRecord> library = FStore.Find(cloudId);
    if (!library || !library->IsPublic || library->Removed)
        return std::nullopt;
    for (const TLibFile& file : FStore.Files(library->Row))
        if (file.Path == QLatin1String("thumb.png"))
            return FStore.BlobBytes(file.Blob);
    return std::nullopt;
}

void TLibrarySyncHandler::CheckCommitted(TLibCommitOutcome outcome)
{
    // Returns quietly on Ok. Call it straight after a commit, before using the record that the
    // commit fills in.
    if (outcome == TLibCommitOutcome::Stale)
        throw TLibRefusal{LibCode::Stale, QStringLiteral("The library changed meanwhile. Please sync again.")};
    if (outcome == TLibCommitOutcome::OverQuota)
        throw LibFull();
}

qint64 TLibrarySyncHandler::Room(qint64 account)
{
    // Can be negative: a quota of 100 with 120 stored gives -20. Callers must allow for that, as
    // Unpack does by raising it to zero.
    return FQuotaBytes - FStore.StoredBytes(account);
}

bool TLibrarySyncHandler::NeedsPatch(const TLibRecord& library, const TLibMerge& merge, qint64 clientVersion)
{
    return !merge.ToDownload.isEmpty() || clientVersion < library.ThumbVersion;
}

// The slot of a patch's link is taken before the sync commits anything, so
// a sync refused for want of one leaves the library as it was.
TLinkedFiles::TSlot TLibrarySyncHandler::PatchSlot(qint64 account, const TLibRecord& library, const TLibMerge& merge, qint64 clientVersion)
{
    return NeedsPatch(library, merge, clientVersion) ? FLinks.TakeSlot(account) : TLinkedFiles::TSlot();
}

// The components the client lacks, the pictures they refer to and, when it
// changed since the client's version, the library's own picture.
QString TLibrarySyncHandler::PatchLink(const TLibRecord& library, const TLibMerge& merge, qint64 version, qint64 clientVersion,
                                       TLinkedFiles::TSlot slot, qint64 account)
{
    if (!NeedsPatch(library, merge, clientVersion))
        return QString();
    if (!slot.IsHeld())
        slot = FLinks.TakeSlot(account);
    const bool picture = clientVersion < library.ThumbVersion;
    // Only the files the archive may hold are kept with the link: those of
    // the components sent and those of no component (pictures).
    const QSet<QString> sent(merge.ToDownload.cbegin(), merge.ToDownload.cend());
    // Sync calls this under the library's lock, so these rows belong to the version written into
    // the archive's index. The lambda looks files up here and not in the store's rows, so a later
    // commit cannot change which files the archive names.
    QHash<QString, TLibFile> byPath;
    for (const TLibFile& file : FStore.Files(library.Row))
        if (file.Component.isEmpty() || sent.contains(file.Component))
            byPath.insert(file.Path, file);
    // Kept with the link by value: the archive may be written again later.
    return Link(std::move(slot), [this, byPath, merged = merge.Merged, toDownload = merge.ToDownload, version, picture](TZipWriter& zip) {
        zip.AddStored(QStringLiteral("index.xml"), merged.Write(version).toStdString());
        QSet<QString> added;
        // Returns the bytes it wrote, or an empty string when the path is not among the kept files
        // or is already in the archive. Two components that share a picture thus add it once. The
        // bytes are moved out only after the zip has taken them.
        const auto add = [&](const QString& path) {
            const auto found = byPath.constFind(path);
            if (found == byPath.cend() || added.contains(path))
                return std::string();
            std::optional<std::string> bytes = FStore.BlobBytes(found->Blob);
            if (!bytes)
                throw std::runtime_error("a stored library file is missing");
            added.insert(path);
            zip.AddStored(path, *bytes);
            return std::move(*bytes);
        };
        for (const QString& id : toDownload) {
            // The data file goes first because its text tells which pictures the component refers
            // to. A picture that belongs to a component not being sent is missing from byPath and
            // is skipped without an error.
            const std::string data = add(TLibraryPatch::DataPath(id));
            add(QStringLiteral("thumbs/") + id + QStringLiteral(".png"));
            for (const QString& image : TLibraryPatch::ImagesOf(data))
                add(image);
        }
        if (picture)
            add(QStringLiteral("thumb.png"));
    });
}

TServiceReply TLibrarySyncHandler::Check(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, false);
        const qint64 version = TLibraryAccess::Number(fields, "version").value_or(0);
        TServiceReply reply = TServiceReply::Success();
        // Any difference asks for a sync, including a client version above the stored one. A
        // request without a version counts as version 0.
        reply.Add("needSync", rapidjson::Value(version != call.Library.Version));
        reply.Add("version", rapidjson::Value(int64_t(call.Library.Version)));
        return reply;
    });
}

// Commits at once what needs no files (removals, renames of the library,
// components the service already holds as the client does), keeping the
// stored state of the components still to be uploaded: their patch commits
// them, so a patch that never arrives loses nothing.
TLibRecord TLibrarySyncHandler::CommitWithoutFiles(const TLibRecord& library, const TLibraryIndex& stored, const TLibMerge& merge)
{
    // Starts from the full merge and puts back the stored entry of each component awaiting upload.
    // If the client removed A, changed B and added C, the result lacks A, keeps the stored B and
    // leaves C out until the patch brings it.
    TLibraryIndex now = merge.Merged;
    for (const QString& id : merge.ToUpload) {
        if (stored.Components.contains(id))
            now.Components.insert(id, stored.Components.value(id));
        else
            now.Components.remove(id);
    }
    // With nothing left to change, no new version is made. A sync whose sole news is an added
    // component ends here, and the version moves when its patch is committed.
    if (now.Components == stored.Components && now.Name == stored.Name && now.Description == stored.Description)
        return library;
    TLibRecord committed;
    CheckCommitted(FStore.Commit(library.Row, library.Version, now, {}, false, committed, FQuotaBytes));
    return committed;
}

TServiceReply TLibrarySyncHandler::Sync(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, false);
        const qint64 clientVersion = TLibraryAccess::Number(fields, "version").value_or(0);
        const TLibraryIndex local = LibClientIndex(QByteArray::fromStdString(TLibraryAccess::File(fields, "file").Content));
        const std::shared_ptr<std::mutex> libraryLock = LibraryLock(call.Library.Row);
        std::lock_guard<std::mutex> serial(*libraryLock);
        // The version may have moved while this call waited for the lock.
        TLibRecord library = FStore.Find(call.Library.CloudID).value_or(call.Library);
        const TLibraryIndex stored = StoredIndex(library, library.Version);
        // Only a version the library has had can serve as the common base. With the library at
        // version 7, a client at 5 is merged over version 5, while one at 0 or 9 is merged over an
        // empty index.
        const bool known = clientVersion > 0 && clientVersion <= library.Version;
        const TLibraryIndex base = known ? StoredIndex(library, clientVersion) : TLibraryIndex();
        const TLibMerge merge = TLibraryMerger::Merge(local, base, stored, call.Access == TLibAccess::Owner);
        TLinkedFiles::TSlot slot = PatchSlot(call.Account.ID, library, merge, clientVersion);
        // An account that is not the owner gets the merge and a patch link, but nothing it sent is
        // committed.
        if (call.Access == TLibAccess::Owner)
            library = CommitWithoutFiles(library, stored, merge);
        const QString patch = PatchLink(library, merge, library.Version, clientVersion, std::move(slot), call.Account.ID);
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        reply.Add("toDelete", LibTextArray(merge.ToDelete, a));
        reply.Add("toUpload", LibTextArray(merge.ToUpload, a));
        // This is the full merge, including components the store still lacks until their patch
        // arrives. The version beside it is the one the store holds after the commit above, which
        // the patch can then name as its base.
        reply.AddText("newIndex", QString::fromUtf8(merge.Merged.Write(library.Version)));
        reply.Add("version", rapidjson::Value(int64_t(library.Version)));
        reply.AddText("patchPath", patch);
        return reply;
    });
}

// Read once, holding its share of the service's unpacking room in
// `unpacking` for as long as the caller keeps what it unpacked.
TLibPatchContent TLibrarySyncHandler::Unpack(qint64 account, const std::string& archive, qint64 room, TInflateBudget::TLease& unpacking)
{
    // The lease is taken before anything is unpacked, and the declared size is capped by the room
    // left. With room 100, an archive declaring 500 takes 101 and one declaring 40 takes 40. The
    // added one keeps the cap above zero when no room is left.
    unpacking = FInflate.Take(account, qMin(TSyncArchive::DeclaredSize(archive), qMax<qint64>(0, room) + 1));
    return TLibraryPatch::Read(archive, room);
}

// Checks an unpacked archive against the components it was announced for and
// stores its files; nothing of the library's index changes here.
std::vector<TLibFile> TLibrarySyncHandler::StoreFiles(const TLibPatchContent& content, qint64 room, const QStringList& announced,
                                                      bool& pictureChanged)
{
    // The match is checked both ways before any file is written: no file may belong to an
    // unannounced component, and each announced one must bring its data file. A component that
    // comes with just its thumbnail is refused as lacking. Files of no component pass without
    // being announced.
    const QSet<QString> expected(announced.cbegin(), announced.cend());
    QSet<QString> delivered;
    for (const TLibPatchEntry& entry : content.Files) {
        if (!entry.Component.isEmpty() && !expected.contains(entry.Component))
            throw TLibRefusal{LibCode::BadPatch, QStringLiteral("The archive holds %1, which was not asked for").arg(entry.Path)};
        if (entry.Path == TLibraryPatch::DataPath(entry.Component))
            delivered.insert(entry.Component);
    }
    for (const QString& id : announced)
        if (!delivered.contains(id))
            throw TLibRefusal{LibCode::BadPatch, QStringLiteral("The archive lacks the component %1").arg(id)};
    // An early check that spares the disk; the store checks the quota again inside the commit's
    // transaction, where uploads running at once are counted.
    if (content.Bytes > room)
        throw LibFull();
    std::vector<TLibraryStore::TBlobInput> inputs;
    inputs.reserve(content.Files.size());
    pictureChanged = false;
    for (const TLibPatchEntry& entry : content.Files) {
        pictureChanged = pictureChanged || entry.Path == QLatin1String("thumb.png");
        // The inputs point into content's bytes instead of copying them, so content must stay
        // alive and unchanged until StoreBlobs returns.
        inputs.push_back({entry.Component, entry.Path, &entry.Bytes});
    }
    // The returned files stay claimed in the store until the upload's commit ends, so the caller
    // must go on to Commit or Create with them.
    return FStore.StoreBlobs(inputs);
}

// A patch names its components in its own "index.xml" and carries their
// files; they replace the stored state of those components.
TServiceReply TLibrarySyncHandler::Patch(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, true);
        const std::optional<qint64> based = TLibraryAccess::Number(fields, "version");
        const std::string& archive = TLibraryAccess::File(fields, "file").Content;
        const std::shared_ptr<std::mutex> libraryLock = LibraryLock(call.Library.Row);
        std::lock_guard<std::mutex> serial(*libraryLock);
        TLibRecord library = FStore.Find(call.Library.CloudID).value_or(call.Library);
        // The version is optional: when given, it must equal the current one, read again under the
        // lock; without it the patch applies to whatever version is current.
        if (based && *based != library.Version)
            throw TLibRefusal{LibCode::Stale, QStringLiteral("The library changed meanwhile. Please sync again.")};
        // Storage is counted against the library's owner, while the unpacking room below is taken
        // for the calling account.
        const qint64 room = Room(library.Owner);
        // Declared before content, so it is destroyed after it: the unpacking room is given back
        // once the unpacked bytes are freed.
        TInflateBudget::TLease unpacking;
        const TLibPatchContent content = Unpack(call.Account.ID, archive, room, unpacking);
        const TLibraryIndex sent = LibPatchIndex(content.Index);
        TLibraryIndex merged = StoredIndex(library, library.Version);
        // Entries are added or replaced whole and the other components stay as stored. The
        // library's name and description in the patch's index are not taken over.
        for (auto it = sent.Components.cbegin(); it != sent.Components.cend(); ++it)
            merged.Components.insert(it.key(), *it);
        bool pictureChanged = false;
        const std::vector<TLibFile> files = StoreFiles(content, room, sent.Components.keys(), pictureChanged);
        // No files also means no components, since StoreFiles refuses an announced one without its
        // data, so there is nothing to commit and the reply repeats the current state. The commit
        // writes its result into library, which gives the reply below the new version.
        if (!files.empty())
            CheckCommitted(FStore.Commit(library.Row, library.Version, merged, files, pictureChanged, library, FQuotaBytes));
        TServiceReply reply = TServiceReply::Success();
        reply.AddText("newIndex", QString::fromUtf8(merged.Write(library.Version)));
        reply.Add("version", rapidjson::Value(int64_t(library.Version)));
        return reply;
    });
}

TServiceReply TLibrarySyncHandler::Download(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, false);
        const std::optional<TLibCurrent> state = FStore.CurrentState(call.Library.CloudID);
        if (!state)
            throw std::runtime_error("an opened library is missing");
        const TLibRecord& library = state->Library;
        const QString url = StateLink(*state);
        TServiceReply reply = TServiceReply::Success();
        reply.AddText("URL", url);
        // Taken from the snapshot and not from call.Library, which was read earlier: a commit in
        // between would make the reply's version differ from the archive's.
        reply.Add("version", rapidjson::Value(int64_t(library.Version)));
        return reply;
    });
}

TServiceReply TLibrarySyncHandler::Upload(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        TLibCall call;
        // The library does not exist yet, so there is only a login, no library to open and no
        // library lock to take.
        call.Account = FAccess.Login(fields);
        const std::string& archive = TLibraryAccess::File(fields, "file").Content;
        const qint64 room = Room(call.Account.ID);
        TInflateBudget::TLease unpacking;
        const TLibPatchContent content = Unpack(call.Account.ID, archive, room, unpacking);
        // A patch may come without an index, but here the index is what defines the new library,
        // so it is required.
        if (!content.Index)
            throw TLibRefusal{LibCode::BadIndex, QStringLiteral("The library archive holds no index.xml")};
        const TLibraryIndex index = LibClientIndex(*content.Index);
        bool picture = false;
        const std::vector<TLibFile> files = StoreFiles(content, room, LibLiveComponents(index), picture);
        // Gives nothing when the quota check inside the transaction fails, which can happen
        // although StoreFiles found room, if another upload was committed in between.
        const std::optional<TLibRecord> created = FStore.Create(call.Account.ID, index, files, FQuotaBytes);
        if (!created)
            throw LibFull();
        const TLibRecord& library = *created;
        TServiceReply reply = TServiceReply::Success();
        reply.AddText("id", library.CloudID);
        reply.Add("version", rapidjson::Value(int64_t(library.Version)));
        return reply;
    });
}

} // namespace PlvService
