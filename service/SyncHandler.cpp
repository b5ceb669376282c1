/*
 * Answers the sync requests of a signed-in client, whose project is an index of entry names to MD5
 * digests with numbered versions. Serve checks the account, runs the endpoint's work and turns a
 * thrown TSyncBadInput into a reply. PreSync compares the client's state, the cloud's and their
 * common base; Push then commits a patch on top of the version the client names, while Pull and
 * Download go through Offer to a link. A link is only a random key to an index kept in FPatches
 * under FPatchLock, and PatchFile builds its archive when it is fetched. StateArchive builds the
 * archive of a whole version and keeps it in a cache.
 */
#include "SyncHandler.h"

#include "EndpointCheck.h"
#include "JsonInput.h"
#include "SafePath.h"
#include "StorageCost.h"
#include "SyncArchive.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <rapidjson/document.h>

namespace PlvService {

namespace {

// Thrown by the parsing helpers below and caught only in Serve, so they must be called from within
// the work given to it.
struct TSyncBadInput {
    TReplyCode Code;
    QString Message;
};

TServiceReply SyncRefuse(const TSyncBadInput& bad)
{
    return TServiceReply::Failure(bad.Code, bad.Message);
}

TServiceReply SyncNoProject()
{
    return TServiceReply::Failure(TReplyCode::NotFound, QStringLiteral("There is no such cloud project."));
}

TServiceReply SyncStale()
{
    return TServiceReply::Failure(TReplyCode::StaleVersion,
                                  QStringLiteral("The cloud project has changed since it was checked. Please sync again."));
}

bool SyncIsDigest(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{32}$"));
    return pattern.match(text).hasMatch();
}

// Upper case matters: SyncReadEntries brings the client's digests to upper case too, so the two
// compare as plain strings.
QString SyncMd5(const std::string& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                        QCryptographicHash::Md5).toHex().toUpper());
}

// A missing member, one that is no string and an object that is none all give a null string, so
// callers need no test of their own. The length is passed on, so a NUL inside the text does not
// cut it short.
QString SyncMember(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString())
        return QString();
    return QString::fromUtf8(object[name].GetString(), int(object[name].GetStringLength()));
}

// Applied to names from JSON and from the patch alike. The limit counts UTF-8 bytes, not letters:
// 200 letters of two bytes each just pass it, 201 do not.
void SyncCheckName(const QString& name)
{
    if (name.toUtf8().size() > 400 || !IsSafeRelativePath(name))
        throw TSyncBadInput{TReplyCode::BadPath, QStringLiteral("Bad entry name: %1").arg(name.left(80))};
}

// [{"name":…,"MD5":…}] into an index; with needDigest false only names count.
void SyncReadEntries(const rapidjson::Value& array, bool needDigest, TSyncIndex& into)
{
    // The limit holds for each array by itself, not for the sum of the arrays read into one index.
    if (!array.IsArray() || array.Size() > unsigned(TSyncHandler::MaxEntries))
        throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("An entry list is not an array or too long")};
    for (const rapidjson::Value& item : array.GetArray()) {
        const QString name = SyncMember(item, "name");
        const QString digest = SyncMember(item, "MD5").toUpper();
        SyncCheckName(name);
        if (needDigest && !SyncIsDigest(digest))
            throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("Bad digest of entry %1").arg(name.left(80))};
        // The index may already hold an earlier array, so a name listed under both "added" and
        // "updated" is refused here as well.
        if (into.contains(name))
            throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("Entry %1 is listed twice").arg(name.left(80))};
        into.insert(name, digest);
    }
}

TSyncIndex SyncParseIndex(const QString& text)
{
    rapidjson::Document doc;
    QString error;
    if (!TJsonInput::Parse(doc, text, error))
        throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("The index is no JSON array: ") + error};
    TSyncIndex index;
    SyncReadEntries(doc, true, index);
    return index;
}

// A "push" or "pull" object: {"index":{"added":[…],"updated":[…],"removed":[…]}}.
struct TSyncSyncDiff {
    TSyncIndex Changed; // added and updated
    // Only the names count; the digests in it were not checked.
    TSyncIndex Removed;
};

// The "index" object must be there, but each of its three lists may be missing, which means no
// entries of that kind.
TSyncSyncDiff SyncParseDiff(const QString& text)
{
    rapidjson::Document doc;
    QString error;
    if (!TJsonInput::Parse(doc, text, error))
        throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("The diff is no JSON: ") + error};
    if (!doc.IsObject() || !doc.HasMember("index") || !doc["index"].IsObject())
        throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("The diff is no object with an index")};
    const rapidjson::Value& index = doc["index"];
    TSyncSyncDiff diff;
    // Both lists go into one index, as a push or pull treats a new entry and a changed one alike.
    for (const char* part : {"added", "updated"}) {
        if (index.HasMember(part))
            SyncReadEntries(index[part], true, diff.Changed);
    }
    if (index.HasMember("removed"))
        SyncReadEntries(index["removed"], false, diff.Removed);
    return diff;
}

// The allocator must be that of the document the array ends up in, since rapidjson keeps the
// memory of its values there.
rapidjson::Value SyncEntryArray(const TSyncIndex& entries, bool withDigest, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value array(rapidjson::kArrayType);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("name", JsonText(it.key(), a), a);
        if (withDigest)
            item.AddMember("MD5", JsonText(it.value(), a), a);
        array.PushBack(item, a);
    }
    return array;
}

// What turns the state `from` into `to`, as the client reads it.
rapidjson::Value SyncDiffObject(const TSyncIndex& from, const TSyncIndex& to, rapidjson::Document::AllocatorType& a)
{
    // From {a:1, b:2} to {b:3, c:4}: c is missing in from and so added, b has another digest and
    // so updated, a is missing in to and so removed.
    TSyncIndex added, updated, removed;
    for (auto it = to.cbegin(); it != to.cend(); ++it) {
        if (!from.contains(it.key()))
            added.insert(it.key(), it.value());
        else if (from.value(it.key()) != it.value())
            updated.insert(it.key(), it.value());
    }
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        if (!to.contains(it.key()))
            removed.insert(it.key(), QString());
    }
    // AddMember moves its value and leaves the source null, so each value is added once, when it
    // is complete.
    rapidjson::Value index(rapidjson::kObjectType);
    index.AddMember("added", SyncEntryArray(added, true, a), a);
    index.AddMember("updated", SyncEntryArray(updated, true, a), a);
    index.AddMember("removed", SyncEntryArray(removed, false, a), a);
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember("index", index, a);
    return object;
}

// A side changed an entry when it differs from the base and from the other
// side; both sides making the same change is no change to exchange.
bool SyncSideChanged(const TSyncIndex& side, const TSyncIndex& base, const TSyncIndex& other)
{
    // Names from all three states are needed: an entry this side deleted shows up only in the
    // other two.
    QSet<QString> names;
    for (const TSyncIndex* index : {&side, &base, &other})
        for (auto it = index->cbegin(); it != index->cend(); ++it)
            names.insert(it.key());
    for (const QString& name : names) {
        // A missing entry reads as a null string, so deleting counts as a change like any other.
        // With base X and the other side X, a missing entry is a change; when the other side has
        // deleted it too, it is not.
        const QString mine = side.value(name);
        if (mine != base.value(name) && mine != other.value(name))
            return true;
    }
    return false;
}

// Without a project the reply carries an empty ID and version 0, the same 0 that Push expects as
// the base of a first push.
void SyncAddProjectState(TServiceReply& reply, const std::optional<TSyncProject>& project)
{
    reply.AddText("ID", project ? project->CloudID : QString());
    reply.Add("version", rapidjson::Value(int64_t(project ? project->Version : 0)));
    reply.Add("latestVersionPageCount", rapidjson::Value(int64_t(project ? project->PageCount : 0)));
    reply.Add("latestVersionTime", rapidjson::Value(int64_t(project ? project->Updated : 0)));
}

qint64 SyncVersionField(const TRequestFields& fields)
{
    bool ok = false;
    const qint64 version = fields.Value(QStringLiteral("version")).toLongLong(&ok);
    // This test must come before the one on ok, since an empty text fails to convert too. A
    // missing version means 0, never synced.
    if (fields.Value(QStringLiteral("version")).isEmpty())
        return 0;
    if (!ok || version < 0)
        throw TSyncBadInput{TReplyCode::BadBody, QStringLiteral("The version is no number")};
    return version;
}

} // namespace

// The base address is passed as a function and asked for only when a link is made, so it need not
// be known yet here.
TSyncHandler::TSyncHandler(TSyncStore& store, TAccountStore& accounts, std::function<QString()> serviceBase, qint64 quotaBytes,
                           TInflateBudget& inflate)
    : FStore(store), FAccounts(accounts), FServiceBase(std::move(serviceBase)), FQuotaBytes(quotaBytes), FInflate(inflate)
{
}

// The work runs before this returns, so endpoints may capture their arguments by reference. The
// account is read only when SignedIn gave no refusal. Only TSyncBadInput becomes a reply; other
// exceptions pass on to the caller.
TServiceReply TSyncHandler::Serve(const TRequestFields& fields, std::initializer_list<const char*> required,
                                  const std::function<TServiceReply(const TAccountRecord& account)>& work)
{
    std::optional<TAccountRecord> account;
    if (std::optional<TServiceReply> refusal = TEndpointCheck::SignedIn(FAccounts, fields, account, required))
        return std::move(*refusal);
    try {
        return work(*account);
    } catch (const TSyncBadInput& bad) {
        return SyncRefuse(bad);
    }
}

TServiceReply TSyncHandler::Exists(const TRequestFields& fields)
{
    return Serve(fields, {"id"}, [&](const TAccountRecord& account) {
        const std::optional<TSyncProject> project = FStore.FindByLocal(account.ID, fields.Value(QStringLiteral("id")));
        TServiceReply reply = TServiceReply::Success();
        reply.Add("exist", rapidjson::Value(project.has_value()));
        reply.AddText("ID", project ? project->CloudID : QString());
        return reply;
    });
}

// Changes nothing in the store's project: it tells the client what to push and pull, and the
// client sends those diffs back with its next request.
TServiceReply TSyncHandler::PreSync(const TRequestFields& fields)
{
    return Serve(fields, {"id"}, [&](const TAccountRecord& account) {
        const TSyncIndex local = SyncParseIndex(fields.Value(QStringLiteral("index")));
        const qint64 baseVersion = SyncVersionField(fields);
        const std::optional<TSyncProject> project = FStore.FindByLocal(account.ID, fields.Value(QStringLiteral("id")));
        // A project not yet in the cloud counts as an empty state, so all local entries come out
        // as added.
        const TSyncIndex cloud = project ? FStore.IndexAt(project->Row, project->Version) : TSyncIndex();
        const TSyncIndex base = BaseOf(project, baseVersion, local);
        TServiceReply reply = TServiceReply::Success();
        SyncAddProjectState(reply, project);
        auto& a = reply.Allocator();
        // Push turns the cloud's state into the local one and pull does the reverse; null means
        // that side has nothing new. With base a:1, local a:2 and cloud a:1, push lists a as
        // updated and pull is null. When both sides changed, both diffs are full and opposite, and
        // neither is a merge.
        reply.Add("push", SyncSideChanged(local, base, cloud) ? SyncDiffObject(cloud, local, a) : rapidjson::Value());
        reply.Add("pull", SyncSideChanged(cloud, base, local) ? SyncDiffObject(local, cloud, a) : rapidjson::Value());
        return reply;
    });
}

// Picks the state both sides started from, which decides whose change a difference is. A base
// version of 0, or one above the current version, falls through to the search by content.
TSyncIndex TSyncHandler::BaseOf(const std::optional<TSyncProject>& project, qint64 baseVersion, const TSyncIndex& local)
{
    if (!project)
        return TSyncIndex();
    // A base the service never had (a deleted and new cloud copy) is no base.
    if (baseVersion > 0 && baseVersion <= project->Version)
        return FStore.IndexAt(project->Row, baseVersion);
    // A client without a base (a copy never synced there) whose state is one
    // of the recent versions has that version as its base: its copy is only
    // behind, not changed.
    for (qint64 version = project->Version; version > 0 && version > project->Version - RecentVersions; --version) {
        // Goes from the newest version back, so the latest match wins. Were RecentVersions 5 and
        // the current version 12, it would look at 12 down to 8. Each round loads an index, which
        // is why the search is bounded.
        TSyncIndex index = FStore.IndexAt(project->Row, version);
        if (index == local)
            return index;
    }
    // With an empty base every entry that differs counts as changed by each side that has it, so
    // nothing is taken for merely outdated.
    return TSyncIndex();
}

// Checks run from cheap to costly: version, then unpacking within the quota, then each entry
// against the announced diff, then the quota of the resulting state. The store is written to only
// by the Commit at the end.
TServiceReply TSyncHandler::Push(const TRequestFields& fields)
{
    return Serve(fields, {"id"}, [&](const TAccountRecord& account) {
        const QString id = fields.Value(QStringLiteral("id"));
        const TUploadedFile* patchFile = nullptr;
        if (std::optional<TServiceReply> refusal = TEndpointCheck::Uploaded(fields, "patch", patchFile))
            return std::move(*refusal);
        const TSyncSyncDiff diff = SyncParseDiff(fields.Value(QStringLiteral("diff")));
        TSyncCommit commit;
        commit.Account = account.ID;
        commit.LocalID = id;
        commit.Title = fields.Value(QStringLiteral("title")).left(200);
        commit.BaseVersion = SyncVersionField(fields);
        // Text that is no number converts to 0 and a negative count is raised to 0, so a bad page
        // count does not fail the push.
        commit.PageCount = qMax(0LL, fields.Value(QStringLiteral("pageCount")).toLongLong());
        commit.Comment = fields.Value(QStringLiteral("message")).left(500);
        commit.Now = QDateTime::currentSecsSinceEpoch();
        const std::optional<TSyncProject> project = FStore.FindByLocal(account.ID, id);
        // A project not yet stored counts as version 0. This early test spares unpacking a patch
        // that is already outdated; Commit reports Stale for one that becomes so later.
        if ((project ? project->Version : 0) != commit.BaseVersion)
            return SyncStale();
        const qint64 used = FStore.StoredBytes(account.ID);
        // Negative when the account already holds more than its quota, which is why it is raised
        // to 0 wherever it serves as a limit.
        const qint64 room = FQuotaBytes - used;
        std::vector<TSyncArchiveEntry> entries;
        std::vector<std::optional<TSyncPacked>> packed;
        // Held until the reply: the unpacked entries live as long as this call.
        const TInflateBudget::TLease unpacking = FInflate.Take(account.ID, qMin(TSyncArchive::DeclaredSize(patchFile->Content), qMax(0LL, room) + 1));
        try {
            // The limit is one byte above the room left, and FitsQuota gives the exact answer
            // later. With room at -500 the limit is 0 + 1 = 1, so a patch without content, as for
            // a push that only removes entries, still gets through to that test.
            entries = TSyncArchive::Read(patchFile->Content, qMax(0LL, room) + 1, &packed);
        } catch (const ESyncArchiveError& error) {
            // Tells a full account from a damaged patch by the word "limit" in the message, so the
            // texts in SyncArchive.cpp are part of this contract.
            if (QString::fromLatin1(error.what()).contains(QLatin1String("limit")))
                return TServiceReply::Failure(TReplyCode::QuotaExceeded, QStringLiteral("The cloud storage of this account is full."));
            return TServiceReply::Failure(TReplyCode::BadPatch, QStringLiteral("The patch cannot be read: %1").arg(QLatin1String(error.what())));
        }
        QSet<QString> seen;
        for (size_t i = 0; i < entries.size(); ++i) {
            TSyncArchiveEntry& entry = entries[i];
            SyncCheckName(entry.Name);
            if (seen.contains(entry.Name))
                return TServiceReply::Failure(TReplyCode::BadPatch, QStringLiteral("The patch holds %1 twice").arg(entry.Name.left(80)));
            seen.insert(entry.Name);
            const QString digest = SyncMd5(entry.Bytes);
            // A name that was not announced gives a null string, which equals no digest, so extra
            // entries in the patch are refused here too.
            if (diff.Changed.value(entry.Name) != digest)
                return TServiceReply::Failure(TReplyCode::BadPatch,
                                              QStringLiteral("The patch entry %1 is not the one announced").arg(entry.Name.left(80)));
            // Two entries with the same bytes are kept once. The bytes are moved out, so nothing
            // after this may read them from the entry. The client's own deflate stream goes along
            // when Read handed it back, found at the same position i.
            if (!commit.Blobs.count(digest)) {
                commit.Blobs.emplace(digest, std::move(entry.Bytes));
                if (packed[i])
                    commit.Packed.emplace(digest, std::move(*packed[i]));
            }
        }
        // An announced entry may be left out of the patch when this project already stores its
        // digest, as after a rename or a return to older content. The test goes by name: the same
        // new bytes under two names must be in the patch twice.
        for (auto it = diff.Changed.cbegin(); it != diff.Changed.cend(); ++it) {
            if (!seen.contains(it.key()) && !(project && FStore.HasBlob(project->Row, it.value())))
                return TServiceReply::Failure(TReplyCode::BadPatch, QStringLiteral("The patch lacks the entry %1").arg(it.key().left(80)));
        }
        // The current version is the client's base, as tested above, so its diff can be applied to
        // this index directly.
        commit.NewIndex = project ? FStore.IndexAt(project->Row, project->Version) : TSyncIndex();
        // Removals come first, so a name listed as both removed and changed stays in the state.
        // Removing a name that is not there does nothing.
        for (auto it = diff.Removed.cbegin(); it != diff.Removed.cend(); ++it)
            commit.NewIndex.remove(it.key());
        for (auto it = diff.Changed.cbegin(); it != diff.Changed.cend(); ++it)
            commit.NewIndex.insert(it.key(), it.value());
        const auto full = [] { return TServiceReply::Failure(TReplyCode::QuotaExceeded, QStringLiteral("The cloud storage of this account is full.")); };
        // Refuses early, with the usage read at the start, before the commit is tried.
        if (!FitsQuota(account.ID, project, commit, used))
            return full();
        // Checked again where no other push can commit in between.
        commit.Fits = [&] { return FitsQuota(account.ID, project, commit, FStore.StoredBytes(account.ID)); };
        // The Fits function set above captures locals of this call by reference, so it must not be
        // kept or run after Push returns.
        TSyncProject stored;
        // Stale and OverQuota can come up here even though both were tested above, when another
        // push of the account got in first.
        switch (FStore.Commit(commit, stored)) {
        case TSyncCommitOutcome::Stale:
            return SyncStale();
        case TSyncCommitOutcome::OverQuota:
            return full();
        case TSyncCommitOutcome::Ok:
            break;
        }
        TServiceReply reply = TServiceReply::Success();
        SyncAddProjectState(reply, stored);
        // The hook is optional. It runs only after a successful commit, gets the project as stored
        // and may add to the reply.
        if (AfterPush)
            AfterPush(stored, reply);
        return reply;
    });
}

// Tests the state after the push, not the size of the patch: a large patch that replaces larger
// entries can fit, and a tiny one that names a stored file many times may not.
bool TSyncHandler::FitsQuota(qint64 account, const std::optional<TSyncProject>& project, const TSyncCommit& commit, qint64 used)
{
    std::map<QString, qint64> sizes = project ? FStore.BlobSizes(project->Row) : std::map<QString, qint64>();
    // Setting by digest means that a pushed file the project already has is not counted twice.
    for (const auto& [digest, bytes] : commit.Blobs)
        sizes[digest] = qint64(bytes.size());
    // With a quota of 100 and 90 used, a push ending at 100 passes and one at 101 fails. With 150
    // used, one ending at 140 passes since 140 <= 150, while 160 is refused.
    const qint64 after = FStore.StoredBytes(account, project ? project->Row : 0) + TStorageCost::Of(commit.NewIndex, sizes);
    // An account beyond a quota lowered since may still push what frees room.
    return after <= FQuotaBytes || after <= used;
}

// Takes the diff the client got from PreSync and offers an archive of its added and updated
// entries. The removed ones need no bytes and are not looked at.
TServiceReply TSyncHandler::Pull(const TRequestFields& fields)
{
    return Serve(fields, {"id"}, [&](const TAccountRecord& account) {
        const TSyncSyncDiff diff = SyncParseDiff(fields.Value(QStringLiteral("diff")));
        const std::optional<TSyncProject> project = FStore.FindByLocal(account.ID, fields.Value(QStringLiteral("id")));
        if (!project)
            return SyncNoProject();
        if (project->Version != SyncVersionField(fields))
            return SyncStale();
        const TSyncIndex cloud = FStore.IndexAt(project->Row, project->Version);
        // The version alone does not prove that the diff fits. An entry with another digest, or
        // one the cloud does not have, is answered as stale rather than with bytes the client does
        // not expect.
        for (auto it = diff.Changed.cbegin(); it != diff.Changed.cend(); ++it) {
            if (cloud.value(it.key()) != it.value())
                return SyncStale();
        }
        return Offer(*project, diff.Changed);
    });
}

// Finds the project by its cloud "ID", as Delete and Config do; the other endpoints go by the
// client's own "id".
TServiceReply TSyncHandler::Download(const TRequestFields& fields)
{
    return Serve(fields, {}, [&](const TAccountRecord& account) {
        const std::optional<TSyncProject> project = FStore.FindByCloud(account.ID, fields.Value(QStringLiteral("ID")));
        if (!project)
            return SyncNoProject();
        // Without "version" the current state; with it, that revision's.
        qint64 version = project->Version;
        if (fields.Has(QStringLiteral("version"))) {
            bool ok = false;
            version = fields.Value(QStringLiteral("version")).toLongLong(&ok);
            // A version that was sent must be a positive number of a kept revision; 0 or text is
            // refused and does not fall back to the current state.
            if (!ok || version <= 0 || !FStore.HasRevision(project->Row, version))
                return TServiceReply::Failure(TReplyCode::NoSuchRevision, QStringLiteral("The cloud project has no such revision."));
        }
        // The archive covers the whole index of the chosen revision, not a diff. The version, page
        // count and time in the reply remain those of the project's current state.
        TServiceReply reply = Offer(*project, FStore.IndexAt(project->Row, version));
        reply.AddText("localID", project->LocalID);
        reply.AddText("title", project->Title);
        return reply;
    });
}

// Looks for every stored entry before giving out a link, so a missing one is reported here and not
// only when the client fetches the archive. The member argument names the reply field that carries
// the link.
TServiceReply TSyncHandler::Offer(const TSyncProject& project, const TSyncIndex& index, const char* member)
{
    if (!FStore.HasBlobs(project.Row, index))
        return TServiceReply::Failure(TReplyCode::InternalError, QStringLiteral("A stored entry is missing"));
    const QString key = KeepPatch(project.Row, index);
    TServiceReply reply = TServiceReply::Success();
    SyncAddProjectState(reply, project);
    reply.AddText(member, QStringLiteral("%1/sync/patchfile/%2.zip").arg(FServiceBase(), key));
    return reply;
}

QString TSyncHandler::KeepPatch(qint64 projectRow, const TSyncIndex& index)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // PatchFile asks for nothing but this key, so it comes from the system's random generator:
    // four 32-bit numbers make 128 bits, written as 32 hex digits.
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QString key = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    const std::lock_guard<std::mutex> hold(FPatchLock);
    // There is no timer: expired links are dropped whenever a new one is made. This comes before
    // the count below, so dead links do not push out live ones.
    for (auto it = FPatches.begin(); it != FPatches.end();)
        it = it->Expires < now ? FPatches.erase(it) : std::next(it);
    // Only what the archive holds is kept, never its bytes; and only so
    // many links: the one that expires first goes.
    if (FPatches.size() >= MaxPendingPatches) {
        auto first = FPatches.begin();
        for (auto it = FPatches.begin(); it != FPatches.end(); ++it)
            if (it->Expires < first->Expires)
                first = it;
        FPatches.erase(first);
    }
    // Both the sweep and PatchFile compare with a strict <, so a link still works in the second it
    // expires.
    FPatches.insert(key, {projectRow, index, now + PatchLifeSeconds});
    return key;
}

std::optional<std::string> TSyncHandler::PatchFile(const QString& key)
{
    // Copied under the lock and used after it, so reading the store and building the archive hold
    // up no other link.
    TPendingPatch patch;
    {
        const std::lock_guard<std::mutex> hold(FPatchLock);
        const auto it = FPatches.constFind(key);
        // Tested here as well, since an expired link stays in the map until the next one is made.
        // A fetch does not remove the link, so it can be repeated until it expires.
        if (it == FPatches.cend() || it->Expires < QDateTime::currentSecsSinceEpoch())
            return std::nullopt;
        patch = *it;
    }
    // Put together from the store when fetched: entries are kept by digest
    // and never change, so the archive is the one offered.
    const std::optional<std::vector<TSyncPackedEntry>> entries = FStore.PackedEntries(patch.ProjectRow, patch.Index);
    // Entries that can no longer be read give the caller the same answer as an unknown or expired
    // key.
    if (!entries)
        return std::nullopt;
    return TSyncArchive::WritePacked(*entries);
}

TServiceReply TSyncHandler::Delete(const TRequestFields& fields)
{
    return Serve(fields, {}, [&](const TAccountRecord& account) {
        return FStore.Delete(account.ID, fields.Value(QStringLiteral("ID"))) ? TServiceReply::Success() : SyncNoProject();
    });
}

TServiceReply TSyncHandler::Config(const TRequestFields& fields)
{
    return Serve(fields, {}, [&](const TAccountRecord& account) {
        const QString config = fields.Value(QStringLiteral("config"));
        // Counts UTF-16 units rather than bytes; exactly 65536 still passes. The text is not
        // parsed here.
        if (config.size() > 65536)
            return TServiceReply::Failure(TReplyCode::PayloadTooLarge, QStringLiteral("The configuration is too long"));
        return FStore.SetConfig(account.ID, fields.Value(QStringLiteral("ID")), config) ? TServiceReply::Success() : SyncNoProject();
    });
}

// Returns null when the store cannot give the state of that version. The shared pointer keeps the
// archive alive for the caller whatever the cache does with its own copy of the pointer.
std::shared_ptr<const std::string> TSyncHandler::StateArchive(const TSyncProject& project, qint64 version)
{
    // A project without a cloud ID skips the cache both here and below, as all such projects would
    // share one key for the same version.
    const QString key = TArchiveCache::Key(project.CloudID, version);
    if (!project.CloudID.isEmpty()) {
        if (std::shared_ptr<const std::string> kept = FArchives.Find(key))
            return kept;
    }
    std::optional<std::vector<TSyncPackedEntry>> entries = FStore.PackedState(project.Row, version);
    if (!entries)
        return nullptr;
    // Stays 0, which leaves the entries undated, when no listed revision has this version.
    qint64 time = 0;
    for (const TSyncRevision& revision : FStore.Revisions(project.Row))
        if (revision.Version == version)
            time = revision.Time;
    auto archive = std::make_shared<const std::string>(TSyncArchive::WritePacked(*entries, time));
    if (!project.CloudID.isEmpty())
        FArchives.Keep(key, archive);
    return archive;
}

} // namespace PlvService
