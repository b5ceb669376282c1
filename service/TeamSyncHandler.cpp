/*
 * Answers the team project requests of a client: comparing its index with the stored one, asking
 * for a newer version, taking nodes, sending changes and storing a new project. Each request runs
 * through Serve, which checks access and reads the inputs the request needs before its work
 * starts, so the work deals only with its own rules. Pull and Merge are bound to the version the
 * project is at, while Push needs no project yet. The lasting state sits in the team store. The
 * replies carry links rather than bytes, and File builds the content when a link is fetched.
 */
#include "TeamSyncHandler.h"

#include "EndpointCheck.h"
#include "JsonInput.h"
#include "StorageCost.h"
#include "TeamAccess.h"
#include "ZipArchiveCheck.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>

#include <rapidjson/document.h>

namespace PlvService {

namespace {

// The reply code the program reads as "nothing to synchronise".
constexpr TReplyCode KNothingToSync = static_cast<TReplyCode>(2);

// The name under which bytes are stored: 32 lower-case hex digits. Equal bytes give an equal
// digest, so an image two nodes share takes one blob. The view passes the string's memory without
// copying it.
QString Digest(const std::string& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                        QCryptographicHash::Md5).toHex());
}

TServiceReply Refuse(TReplyCode code, const QString& message)
{
    return TServiceReply::Failure(code, message);
}

// An archive the quota cut short is refused as the quota's, not as a bad one.
TServiceReply ArchiveRefusal(const ESyncArchiveError& e, TReplyCode code, const QString& what)
{
    // The two cases are told apart by the word "limit" in the exception's text alone, so whoever
    // rewords the archive reader's messages has to keep that word for the quota case and out of
    // the others.
    if (QString::fromLatin1(e.what()).contains(QLatin1String("limit")))
        return Refuse(TReplyCode::QuotaExceeded, QStringLiteral("The team storage of the project's owner is full."));
    // The caller's text must hold %1, where the reader's reason goes.
    return Refuse(code, what.arg(QString::fromUtf8(e.what())));
}

// Reads a whole number from 0 up. " 12 " gives 12; an empty text, "12a", "-1" and a number too big
// for 64 bits give nothing, so the callers refuse them instead of going on with 0.
std::optional<qint64> ReadNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// Appends the IDs of one list to ids. A list that is absent counts as empty, while one that is no
// array, or holds anything but node IDs, fails. IDs appended before the failure stay in ids, so a
// caller must drop the whole result on false.
bool ReadIDs(const rapidjson::Value& lists, const char* name, QStringList& ids)
{
    if (!lists.IsObject() || !lists.HasMember(name))
        return true;
    const rapidjson::Value& array = lists[name];
    if (!array.IsArray())
        return false;
    for (const rapidjson::Value& id : array.GetArray()) {
        if (!id.IsString() || !TTeamIndex::IsNodeID(QString::fromUtf8(id.GetString())))
            return false;
        ids << QString::fromUtf8(id.GetString());
    }
    return true;
}

// Reads the three lists of one direction, "local" or "remote". A direction that is missing reads
// as three empty lists.
bool ReadLists(const rapidjson::Value& side, const char* name, TTeamSyncLists& lists)
{
    // A rapidjson value cannot be copied, so the reference below needs a lasting empty object to
    // bind to when the member is absent.
    static const rapidjson::Value none(rapidjson::kObjectType);
    const rapidjson::Value& value = side.IsObject() && side.HasMember(name) ? side[name] : none;
    return ReadIDs(value, "add", lists.Add) && ReadIDs(value, "update", lists.Update) && ReadIDs(value, "remove", lists.Remove);
}

// Entry names a node brings with it: data, thumbnail, images.
QStringList EntriesOfNode(const TTeamNode& node)
{
    // These are the names a node may have, not proof that they exist: a node can lack a thumbnail,
    // for instance. Callers compare them with the stored entries or the patch.
    QStringList names{TTeamIndex::DataEntry(node), TTeamIndex::ThumbEntry(node.ID)};
    for (const QString& key : node.ImageKeys)
        names << TTeamIndex::ImageEntry(key);
    return names;
}

// Adding a page to a folder, taking one away or moving one changes the
// folder too: the member who holds a folder is the only one who may change
// what it holds, as the program's tree allows. The folders of a page before
// and after the commit count as touched with it.
QStringList FoldersChangedWith(const QString& id, const TTeamIndex& client, const TTeamIndex& current)
{
    // Either may be null: before for a page the client adds, after for one its index no longer
    // lists.
    const TTeamNode* before = current.Find(id);
    const TTeamNode* after = client.Find(id);
    const bool existed = before && before->Exists();
    const bool exists = after && after->Exists();
    // A page edited in place leaves its folder alone. With a page moved from folder A to B the
    // result is A and B; with one added to B it is B only.
    if (existed && exists && before->Parent == after->Parent)
        return {};
    QStringList folders;
    // Nodes that are no pages and pages without a parent add no folder, and a folder found on both
    // sides is listed once.
    for (const TTeamNode* node : {before, after})
        if (node && node->Kind == TTeamNodeKind::Page && !node->Parent.isEmpty() && !folders.contains(node->Parent))
            folders << node->Parent;
    return folders;
}

// Looks through every node of the index for each name asked, deleted nodes included if the index
// still lists them.
bool IsDeclaredBy(const QString& name, const TTeamIndex& index)
{
    for (const TTeamNode& node : index.Nodes())
        if (EntriesOfNode(node).contains(name))
            return true;
    return false;
}

} // namespace

// Gives a refusal, or nothing when base is set and equals the version the access check read. This
// only spares needless work: another member can still commit afterwards, which is why the store
// compares the base again inside its transaction.
std::optional<TServiceReply> TTeamSyncHandler::ReadBaseVersion(const TRequestFields& fields, const TTeamProject& project, qint64& base)
{
    const std::optional<qint64> value = ReadNumber(fields.Value(QStringLiteral("baseVersion")));
    if (!value)
        return Refuse(TReplyCode::TeamBadIndex, QStringLiteral("The base version is no number"));
    base = *value;
    if (base != project.Version)
        return Refuse(TReplyCode::TeamStaleBase, QStringLiteral("The project was changed meanwhile; please sync again"));
    return std::nullopt;
}

// Fills diff from the uploaded JSON. A missing "page" or "master" means no changes of that kind,
// but one ill-formed ID refuses the diff as a whole, so later steps can rely on the form of the
// IDs.
std::optional<TServiceReply> TTeamSyncHandler::ReadDiff(const TRequestFields& fields, TClientDiff& diff)
{
    const TUploadedFile* file = nullptr;
    if (std::optional<TServiceReply> refusal = TEndpointCheck::Uploaded(fields, "diff", file))
        return refusal;
    rapidjson::Document json;
    QString error;
    if (!TJsonInput::Parse(json, file->Content, error))
        return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The diff is no JSON: ") + error);
    if (!json.IsObject())
        return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The diff is no JSON object"));
    static const rapidjson::Value none(rapidjson::kObjectType);
    const rapidjson::Value& page = json.HasMember("page") ? json["page"] : none;
    const rapidjson::Value& master = json.HasMember("master") ? json["master"] : none;
    if (!ReadLists(page, "local", diff.PageLocal) || !ReadLists(page, "remote", diff.PageRemote)
        || !ReadLists(master, "local", diff.MasterLocal) || !ReadLists(master, "remote", diff.MasterRemote))
        return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The diff names a node whose ID is no GUID"));
    return std::nullopt;
}

// Turns node IDs into the entry names the given version really stores. IDs the index does not know
// are passed over without an error, so a caller for whom that is a mistake has to check first, as
// Pull does.
QStringList TTeamSyncHandler::NamesOf(const TTeamProject& project, qint64 version, const TTeamIndex& index, const QStringList& ids)
{
    const TTeamEntries entries = FTeams.EntriesAt(project.Row, version);
    QStringList out;
    QSet<QString> names;
    for (const QString& id : ids) {
        const TTeamNode* node = index.Find(id);
        if (!node)
            continue;
        // Two nodes can share an image; the set keeps its name from entering the archive twice.
        for (const QString& name : EntriesOfNode(*node))
            if (entries.contains(name) && !names.contains(name)) {
                names.insert(name);
                out << name;
            }
    }
    return out;
}

qint64 TTeamSyncHandler::InflateLimit(qint64 owner)
{
    // The room left to the owner, plus one byte, kept between 1 and MaxInflatedBytes. With a quota
    // of 100 and 70 in use it is 31; with 120 in use the difference is negative and the limit
    // becomes 1.
    return qBound(qint64(1), FQuotaBytes - FTeams.OwnedBytes(owner) + 1, MaxInflatedBytes);
}

// Held until the reply: the unpacked entries live as long as the call.
TInflateBudget::TLease TTeamSyncHandler::Unpacking(const std::string& archive, qint64 uploader, qint64 owner)
{
    // The budget is charged to the uploader, while the limit follows the owner's quota: in a merge
    // these can be two people. Taking the smaller value reserves no more than the reader is later
    // allowed to unpack.
    return FInflate.Take(uploader, qMin(TSyncArchive::DeclaredSize(archive), InflateLimit(owner)));
}

// Whether the owner has room once the commit is in. Project 0 stands for one that is not stored
// yet. It runs twice for each commit, before the transaction and, as commit.Fits, inside it.
bool TTeamSyncHandler::FitsQuota(qint64 owner, qint64 project, const TTeamCommit& commit)
{
    // The new entry list mixes files already stored with files the commit brings, so the sizes of
    // both are needed to work out its cost.
    std::map<QString, qint64> sizes = FTeams.BlobSizes(project);
    for (const auto& [digest, bytes] : commit.Blobs)
        sizes[digest] = qint64(bytes.size());
    // The project's present state is left out and its new state added instead; otherwise files
    // that stay would count twice.
    const qint64 others = FTeams.OwnedBytes(owner, project);
    const qint64 after = others + TStorageCost::Of(commit.Entries, sizes);
    if (after <= FQuotaBytes)
        return true;
    // An owner beyond a quota lowered since may still commit what frees room.
    return project != 0 && after <= FTeams.OwnedBytes(owner);
}

// Every call stores a new link, so call it only for a reply that is really sent. The ending is the
// same for a raw index, which is no archive.
QString TTeamSyncHandler::LinkURL(const TTeamFetchLink& link)
{
    return FServiceBase() + QStringLiteral("/coprojectsync/fetch/") + FTeams.AddFetchLink(link) + QStringLiteral(".zip");
}

// Put together from the stored state, so a link costs no copy of what it
// sends, and a member removed from the project can fetch nothing more.
std::optional<std::string> TTeamSyncHandler::File(const QString& key)
{
    const std::optional<TTeamFetchLink> link = FTeams.FetchLink(key);
    if (!link)
        return std::nullopt;
    // The link names its version, so commits made after the reply do not change what it delivers.
    std::optional<std::string> index = FTeams.IndexAt(link->Project, link->Version);
    if (link->RawIndex)
        return index;
    const TTeamEntries entries = FTeams.EntriesAt(link->Project, link->Version);
    std::vector<TSyncArchiveEntry> out;
    for (const QString& name : link->Names) {
        // The index is taken from the version itself, the other names through their digest in that
        // version's entry list.
        std::optional<std::string> bytes
            = name == QLatin1String(TTeamIndex::IndexEntryName()) ? index : FTeams.Blob(link->Project, entries.value(name));
        if (!bytes)
            return std::nullopt; // a damaged store never yields a partial archive
        out.push_back({name, std::move(*bytes)});
    }
    return TSyncArchive::Write(out);
}

// The common way into a request: access first, then base version and diff, then the uploaded file,
// and work last. The first refusal ends it, so work may use the parts its scope and fileField
// promise without testing them. It runs before this returns, which lets the callers' lambdas
// capture by reference.
TServiceReply TTeamSyncHandler::Serve(const TRequestFields& fields, TScope scope, const char* fileField,
                                      const std::function<TServiceReply(const TCall& call)>& work)
{
    TCall call;
    // Only the account scope does without a project; in that scope call.Access.Project must not be
    // used.
    call.Access = TTeamAccess::Check(FTeams, FAccounts, fields, scope != TScope::Account);
    if (call.Access.Refusal)
        return std::move(*call.Access.Refusal);
    if (scope == TScope::ProjectAtBase) {
        if (std::optional<TServiceReply> refusal = ReadBaseVersion(fields, call.Access.Project, call.BaseVersion))
            return std::move(*refusal);
        if (std::optional<TServiceReply> refusal = ReadDiff(fields, call.Diff))
            return std::move(*refusal);
    }
    if (fileField)
        if (std::optional<TServiceReply> refusal = TEndpointCheck::Uploaded(fields, fileField, call.File))
            return std::move(*refusal);
    return work(call);
}

// Compares three states: the version the client last synchronised with, the project's present
// version and the client's own index. With a client at 3 and the project at 5, the stored index 3
// is what tells the client's changes from those of other members. Nothing is written.
TServiceReply TTeamSyncHandler::Check(const TRequestFields& fields)
{
    return Serve(fields, TScope::Project, "file", [&](const TCall& call) {
        QString error;
        const std::optional<TTeamIndex> client = TTeamIndex::Parse(call.File->Content, error);
        if (!client)
            return Refuse(TReplyCode::TeamBadIndex, error);
        const TTeamProject& project = call.Access.Project;
        if (client->SyncVersion() > project.Version)
            return Refuse(TReplyCode::TeamBadIndex, QStringLiteral("The index claims a version the project does not have"));
        // Stays empty for a client that never synchronised (version 0) or when that version has no
        // readable index; the comparison then runs without a base.
        std::optional<TTeamIndex> base;
        if (client->SyncVersion() > 0)
            if (const std::optional<std::string> text = FTeams.IndexAt(project.Row, client->SyncVersion()))
                base = TTeamIndex::Parse(*text, error);
        const std::optional<std::string> currentText = FTeams.IndexAt(project.Row, project.Version);
        const std::optional<TTeamIndex> current = currentText ? TTeamIndex::Parse(*currentText, error) : std::nullopt;
        if (!current)
            return Refuse(TReplyCode::InternalError, QStringLiteral("The project's index cannot be read"));
        const TTeamDiff diff = TTeamDiff::Compute(base ? &*base : nullptr, *current, *client);
        // Both conditions are needed: a client whose content matches but whose version is older
        // still gets a reply, and learns the present version from it.
        if (diff.IsEmpty() && client->SyncVersion() == project.Version)
            return TServiceReply::Failure(KNothingToSync, QStringLiteral("Nothing to synchronise"));
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value payload = diff.ToJson(a);
        // The project's version, not the client's: it is the number a following pull or merge has
        // to send as baseVersion.
        payload.AddMember("base_version", int64_t(project.Version), a);
        payload.AddMember("ShareURL", JsonText(QString(), a), a);
        reply.Add("payload", std::move(payload));
        return reply;
    });
}

TServiceReply TTeamSyncHandler::HasNewerVersion(const TRequestFields& fields)
{
    return Serve(fields, TScope::Project, nullptr, [&](const TCall& call) {
        const std::optional<qint64> version = ReadNumber(fields.Value(QStringLiteral("version")));
        if (!version)
            return Refuse(TReplyCode::TeamBadIndex, QStringLiteral("The version is no number"));
        TServiceReply reply = TServiceReply::Success();
        rapidjson::Value payload(rapidjson::kObjectType);
        // Strictly greater: with the project at 5, a client at 4 gets true, one at 5 or 7 gets
        // false. A number beyond the project's is not refused here, unlike in Check.
        payload.AddMember("hasNewerVersion", call.Access.Project.Version > *version, reply.Allocator());
        payload.AddMember("version", int64_t(call.Access.Project.Version), reply.Allocator());
        reply.Add("payload", std::move(payload));
        return reply;
    });
}

// Hands out nodes of the present version without making a new one; the only thing stored is the
// link.
TServiceReply TTeamSyncHandler::Pull(const TRequestFields& fields)
{
    return Serve(fields, TScope::ProjectAtBase, nullptr, [&](const TCall& call) {
        const TTeamProject& project = call.Access.Project;
        const qint64 base = call.BaseVersion;
        const TClientDiff& diff = call.Diff;
        QString error;
        // Serve has made sure that base is the project's present version, so this is the current
        // index.
        const std::optional<TTeamIndex> current = TTeamIndex::Parse(FTeams.IndexAt(project.Row, base).value_or(std::string()), error);
        if (!current)
            return Refuse(TReplyCode::InternalError, QStringLiteral("The project's index cannot be read"));
        // The local lists name what changes on the client's side, hence what it has to fetch.
        // Removals need no data.
        const QStringList wanted = diff.PageLocal.Add + diff.PageLocal.Update + diff.MasterLocal.Add + diff.MasterLocal.Update;
        // NamesOf would skip such an ID, and the client would get an archive lacking a node it
        // counts on.
        for (const QString& id : wanted)
            if (!current->Find(id) || !current->Find(id)->Exists())
                return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The diff asks for a node the project does not hold"));
        TServiceReply reply = TServiceReply::Success();
        rapidjson::Value payload(rapidjson::kObjectType);
        const QString patch = LinkURL({project.Row, call.Access.Account.ID, base, false, NamesOf(project, base, *current, wanted)});
        payload.AddMember("patch", JsonText(patch, reply.Allocator()), reply.Allocator());
        payload.AddMember("index", JsonText(QString(), reply.Allocator()), reply.Allocator());
        reply.Add("payload", std::move(payload));
        return reply;
    });
}

// Takes the client's changes into a new version and answers with the nodes the client still needs.
// All checks of the patch come before the store is touched, and the store then decides alone on
// base version, locks and quota, so a refusal leaves the project as it was.
TServiceReply TTeamSyncHandler::Merge(const TRequestFields& fields)
{
    return Serve(fields, TScope::ProjectAtBase, "file", [&](const TCall& call) {
        const TTeamProject& project = call.Access.Project;
        const qint64 base = call.BaseVersion;
        const TClientDiff& diff = call.Diff;
        std::vector<TSyncArchiveEntry> patch;
        // Taken before unpacking starts, and named so that it lasts to the end of the lambda; an
        // unnamed result would give the budget back at once.
        const TInflateBudget::TLease unpacking = Unpacking(call.File->Content, call.Access.Account.ID, project.Owner);
        try {
            patch = TSyncArchive::Read(call.File->Content, InflateLimit(project.Owner));
        } catch (const ESyncArchiveError& e) {
            return ArchiveRefusal(e, TReplyCode::TeamBadPatch, QStringLiteral("The patch cannot be read: %1"));
        }
        // Points into patch, which must not change or go away while the map is in use. If a name
        // occurs twice, the later entry counts.
        QMap<QString, const std::string*> patchEntries;
        for (const TSyncArchiveEntry& entry : patch)
            patchEntries.insert(entry.Name, &entry.Bytes);
        QString error;
        const std::optional<TTeamIndex> client = patchEntries.contains(QLatin1String(TTeamIndex::IndexEntryName()))
            ? TTeamIndex::Parse(*patchEntries.value(QLatin1String(TTeamIndex::IndexEntryName())), error)
            : std::nullopt;
        if (!client)
            return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The patch holds no readable index"));
        const std::optional<TTeamIndex> current = TTeamIndex::Parse(FTeams.IndexAt(project.Row, base).value_or(std::string()), error);
        if (!current)
            return Refuse(TReplyCode::InternalError, QStringLiteral("The project's index cannot be read"));
        // Every entry must belong to a node one of the two indexes declares.
        for (const TSyncArchiveEntry& entry : patch)
            if (entry.Name != QLatin1String(TTeamIndex::IndexEntryName())
                && (!TZipArchiveCheck::IsSafeEntryName(entry.Name) || (!IsDeclaredBy(entry.Name, *client) && !IsDeclaredBy(entry.Name, *current))))
                return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The patch holds an entry its index does not declare: %1").arg(entry.Name.left(200)));
        // The remote lists name what changes on the service's side: these are the nodes the patch
        // has to bring.
        const QStringList changed = diff.PageRemote.Add + diff.PageRemote.Update + diff.MasterRemote.Add + diff.MasterRemote.Update;
        QStringList removed;
        // An ID the project does not hold has nothing to remove and is dropped. The loop over
        // removed further down relies on this when it uses Find without a test.
        for (const QString& id : diff.PageRemote.Remove + diff.MasterRemote.Remove)
            if (current->Find(id))
                removed << id;
        TTeamCommit commit;
        commit.Account = call.Access.Account.ID;
        commit.Comment = fields.Value(QStringLiteral("message")).left(1000);
        commit.BaseVersion = base;
        // Starting from the base's full list keeps every file the patch does not mention; the
        // loops below only replace, add or take out single names.
        commit.Entries = FTeams.EntriesAt(project.Row, base);
        for (const QString& id : changed) {
            const TTeamNode* node = client->Find(id);
            // The data entry is a must for each node sent. Thumbnail and images may be absent, and
            // a name the base already lists then keeps its stored digest.
            if (!node || !node->Exists() || !patchEntries.contains(TTeamIndex::DataEntry(*node)))
                return Refuse(TReplyCode::TeamBadPatch, QStringLiteral("The patch lacks the data of a node it sends"));
            for (const QString& name : EntriesOfNode(*node)) {
                if (!patchEntries.contains(name))
                    continue;
                const std::string& bytes = *patchEntries.value(name);
                const QString digest = Digest(bytes);
                commit.Entries.insert(name, digest);
                commit.Blobs.emplace(digest, bytes);
            }
            // Other kinds of node add nothing here, so page locks do not hold up a change to them.
            if (node->Kind == TTeamNodeKind::Page)
                commit.TouchedPages << id << FoldersChangedWith(id, *client, *current);
        }
        for (const QString& id : removed) {
            commit.Entries.remove(TTeamIndex::DataEntry(*current->Find(id)));
            commit.Entries.remove(TTeamIndex::ThumbEntry(id));
            if (current->Find(id)->Kind == TTeamNodeKind::Page)
                commit.TouchedPages << id << FoldersChangedWith(id, *client, *current);
        }
        // Stays at base when there is nothing to commit: no revision is made, and the reply still
        // gives the client the nodes it asked for.
        qint64 version = base;
        if (!changed.isEmpty() || !removed.isEmpty()) {
            // The present index with the changed and removed nodes applied, numbered base + 1:
            // from base 5 comes index 6.
            const TTeamIndex next = current->Committed(*client, changed, removed, project.SyncID, base + 1);
            // The index is stored like any other entry and counts against the quota, so it has to
            // be in the commit before FitsQuota looks at it.
            commit.IndexText = next.Text();
            const QString indexDigest = Digest(commit.IndexText);
            commit.Entries.insert(QLatin1String(TTeamIndex::IndexEntryName()), indexDigest);
            commit.Blobs.emplace(indexDigest, commit.IndexText);
            const auto full = [] { return Refuse(TReplyCode::QuotaExceeded, QStringLiteral("The team storage of the project's owner is full.")); };
            if (!FitsQuota(project.Owner, project.Row, commit))
                return full();
            // Checked again where no other commit can come in between.
            commit.Fits = [&] { return FitsQuota(project.Owner, project.Row, commit); };
            // commit.Fits refers to the very object it is stored in, so it may be called only
            // while commit lives, as it does during the call below.
            QString lockedPage;
            switch (FTeams.Commit(project.Row, commit, version, lockedPage)) {
            case TTeamCommitOutcome::Stale:
                return Refuse(TReplyCode::TeamStaleBase, QStringLiteral("The project was changed meanwhile; please sync again"));
            case TTeamCommitOutcome::Locked: {
                // The locked page may be known to one of the two indexes only; failing both, the
                // message shows its ID.
                const TTeamNode* node = client->Find(lockedPage) ? client->Find(lockedPage) : current->Find(lockedPage);
                return Refuse(TReplyCode::TeamPageLocked,
                              QStringLiteral("The page \"%1\" is being edited by another member").arg(node ? node->Title : lockedPage));
            }
            case TTeamCommitOutcome::OverQuota:
                return full();
            case TTeamCommitOutcome::Ok:
                break;
            }
        }
        // The new index and the nodes the client takes from the service.
        const std::string indexText = FTeams.IndexAt(project.Row, version).value_or(std::string());
        const std::optional<TTeamIndex> merged = TTeamIndex::Parse(indexText, error);
        const QStringList wanted = diff.PageLocal.Add + diff.PageLocal.Update + diff.MasterLocal.Add + diff.MasterLocal.Update;
        // Looked up in the version just reached, so the names match the link's version. If its
        // index cannot be parsed, the archive holds the index alone.
        QStringList answer = merged ? NamesOf(project, version, *merged, wanted) : QStringList();
        answer << QLatin1String(TTeamIndex::IndexEntryName());
        const qint64 member = call.Access.Account.ID;
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value payload(rapidjson::kObjectType);
        // Two separate links: an archive with the nodes and the index, and the bare index text.
        payload.AddMember("patch", JsonText(LinkURL({project.Row, member, version, false, answer}), a), a);
        payload.AddMember("index", JsonText(LinkURL({project.Row, member, version, true, {}}), a), a);
        payload.AddMember("version", int64_t(version), a);
        reply.Add("payload", std::move(payload));
        // Runs only after a real commit and with the payload already in the reply, which the
        // callback may still alter. It gets a copy with the new version, since project still
        // carries the one read before the commit.
        if (version != base && AfterMerge) {
            TTeamProject merged = project;
            merged.Version = version;
            AfterMerge(merged, reply);
        }
        return reply;
    });
}

// Stores an uploaded project file as a new project at version 1, with the uploader as its owner.
TServiceReply TTeamSyncHandler::Push(const TRequestFields& fields)
{
    return Serve(fields, TScope::Account, "file", [&](const TCall& call) {
        const qint64 owner = call.Access.Account.ID;
        std::vector<TSyncArchiveEntry> archive;
        const TInflateBudget::TLease unpacking = Unpacking(call.File->Content, owner, owner);
        try {
            archive = TSyncArchive::Read(call.File->Content, InflateLimit(owner));
        } catch (const ESyncArchiveError& e) {
            return ArchiveRefusal(e, TReplyCode::TeamBadPatch, QStringLiteral("The project file cannot be read: %1"));
        }
        const auto indexEntry = std::find_if(archive.begin(), archive.end(), [](const TSyncArchiveEntry& e) {
            return e.Name == QLatin1String(TTeamIndex::IndexEntryName());
        });
        // Preset for an archive without an index, where Parse is not called and could give no
        // reason.
        QString error = QStringLiteral("The project file holds no index");
        const std::optional<TTeamIndex> index = indexEntry != archive.end() ? TTeamIndex::Parse(indexEntry->Bytes, error) : std::nullopt;
        if (!index)
            return Refuse(TReplyCode::TeamBadIndex, error);
        // A fresh ID each time: pushing the same file twice makes two projects.
        const QString syncID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // The index is committed onto itself with all its nodes as changed and none removed, which
        // gives it the new ID and version 1.
        const TTeamIndex first = index->Committed(*index, index->Nodes().keys(), {}, syncID, 1);
        TTeamCommit commit;
        commit.Account = call.Access.Account.ID;
        commit.Comment = fields.Value(QStringLiteral("message")).left(1000);
        commit.IndexText = first.Text();
        for (TSyncArchiveEntry& entry : archive) {
            // The uploaded index gives way to the committed one, so the stored entry and
            // commit.IndexText are the same bytes.
            if (entry.Name == QLatin1String(TTeamIndex::IndexEntryName()))
                entry.Bytes = commit.IndexText;
            else if (!TZipArchiveCheck::IsSafeEntryName(entry.Name))
                return Refuse(TReplyCode::BadPath, QStringLiteral("The project file holds an entry outside its folder"));
            const QString digest = Digest(entry.Bytes);
            commit.Entries.insert(entry.Name, digest);
            // The bytes are moved out to avoid a second copy of the project in memory; archive
            // must not be read for content after this loop.
            commit.Blobs.emplace(digest, std::move(entry.Bytes));
        }
        const auto full = [] { return Refuse(TReplyCode::QuotaExceeded, QStringLiteral("The team storage of this account is full.")); };
        // With project 0 there is no leniency for an owner already beyond the quota: the new state
        // has to fit.
        if (!FitsQuota(owner, 0, commit))
            return full();
        // Checked again where no other upload can be stored in between.
        commit.Fits = [&] { return FitsQuota(owner, 0, commit); };
        // A title of blanks only counts as none; longer ones are cut to 200 characters.
        const QString title = index->Title().trimmed().isEmpty() ? QStringLiteral("Untitled") : index->Title().trimmed().left(200);
        const std::optional<TTeamProject> created = FTeams.Create(syncID, title, owner, commit);
        // Create gives nothing when commit.Fits refuses, that is when the room went to another
        // upload since the check above.
        if (!created)
            return full();
        const TTeamProject& project = *created;
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value payload(rapidjson::kObjectType);
        payload.AddMember("projectID", JsonText(syncID, a), a);
        // Can be made only now, as the link needs the row the project got when it was stored.
        payload.AddMember("indexURL", JsonText(LinkURL({project.Row, owner, project.Version, true, {}}), a), a);
        payload.AddMember("version", int64_t(1), a);
        reply.Add("payload", std::move(payload));
        return reply;
    });
}

} // namespace PlvService
