/*
 * Keeps synced projects in SQLite as numbered versions, where a version is a list of entry names
 * and content digests and the contents are stored once per digest within a project. Commit moves a
 * project from version n to n + 1 in one transaction and leaves the index rows of earlier versions
 * in place, so IndexAt and PackedState can still read them. Beside the raw bytes lies a packed
 * form of each blob, written at commit or made by PackStoredBlob when an archive first asks for
 * it. Reads open a snapshot, while calls that write, or may have to, take the database's write
 * lock or a transaction. Open must run first, as it creates the tables.
 */
#include "SyncStore.h"
#include "SqliteSnapshot.h"

#include "StorageCost.h"

#include <QUuid>

#include <algorithm>

namespace PlvService {

namespace {

// Tables are created only if absent, so a column added here does not reach a database that already
// has the table. Blobs and packed forms are keyed by project and digest: two entries or two
// versions with the same content share one row, but two projects never do.
const char* const KSchema = R"sql(
CREATE TABLE IF NOT EXISTS sync_projects (
    id INTEGER PRIMARY KEY,
    cloud_id TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL,
    local_id TEXT NOT NULL,
    title TEXT NOT NULL,
    version INTEGER NOT NULL,
    page_count INTEGER NOT NULL DEFAULT 0,
    updated INTEGER NOT NULL DEFAULT 0,
    config TEXT NOT NULL DEFAULT '',
    UNIQUE (account_id, local_id));
CREATE TABLE IF NOT EXISTS sync_index (
    project_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    name TEXT NOT NULL,
    digest TEXT NOT NULL,
    PRIMARY KEY (project_id, version, name));
CREATE TABLE IF NOT EXISTS sync_blobs (
    project_id INTEGER NOT NULL,
    digest TEXT NOT NULL,
    bytes BLOB NOT NULL,
    PRIMARY KEY (project_id, digest));
CREATE TABLE IF NOT EXISTS sync_packed (
    project_id INTEGER NOT NULL,
    digest TEXT NOT NULL,
    method INTEGER NOT NULL,
    crc INTEGER NOT NULL,
    size INTEGER NOT NULL,
    bytes BLOB NOT NULL,
    PRIMARY KEY (project_id, digest));
CREATE TABLE IF NOT EXISTS sync_revisions (
    project_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    time INTEGER NOT NULL,
    comment TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (project_id, version));
)sql";

// The column order is the one ReadProject reads by number, so change both together. The trailing
// space lets callers append their WHERE clause directly.
const char* const KSelectProject = "SELECT id, cloud_id, account_id, local_id, title, version, page_count, updated, config FROM sync_projects ";

TSyncProject ReadProject(const TSqliteStatement& row)
{
    TSyncProject p;
    p.Row = row.ColumnInt(0);
    p.CloudID = row.ColumnText(1);
    p.Account = row.ColumnInt(2);
    p.LocalID = row.ColumnText(3);
    p.Title = row.ColumnText(4);
    p.Version = row.ColumnInt(5);
    p.PageCount = row.ColumnInt(6);
    p.Updated = row.ColumnInt(7);
    p.Config = row.ColumnText(8);
    return p;
}

// An existing row for the digest wins, so offering the same packed form again is harmless.
const char* const KInsertPacked = "INSERT OR IGNORE INTO sync_packed (project_id, digest, method, crc, size, bytes) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// Takes a prepared KInsertPacked and resets it after the row, so a loop can use one statement for
// many blobs.
void InsertPacked(TSqliteStatement& insert, qint64 projectRow, const QString& digest, const TSyncPacked& packed)
{
    insert.Bind(1, int64_t(projectRow)).Bind(2, digest).Bind(3, int64_t(packed.Method)).Bind(4, int64_t(packed.Crc))
        .Bind(5, int64_t(packed.Size)).BindBlob(6, packed.Data).Execute();
    insert.Reset();
}

// Expects method, crc, size and bytes as the first four columns, in that order; PackedState
// appends its own columns after them.
TSyncPacked ReadPacked(const TSqliteStatement& row)
{
    TSyncPacked packed;
    packed.Method = int(row.ColumnInt(0));
    // SQLite integers are signed 64-bit, so a CRC such as 4294967295 is stored whole and comes
    // back unchanged through this cast.
    packed.Crc = uint32_t(row.ColumnInt(1));
    packed.Size = uint32_t(row.ColumnInt(2));
    packed.Data = row.ColumnBlob(3);
    return packed;
}

// The commit's blobs packed: the client's own deflated forms where it sent
// them, the others deflated here, outside the transaction.
std::map<QString, TSyncPacked> PackCommitBlobs(const TSyncCommit& commit)
{
    std::map<QString, TSyncPacked> packed;
    for (const auto& [digest, bytes] : commit.Blobs) {
        const auto sent = commit.Packed.find(digest);
        // Only digests present in commit.Blobs are looked up, so a packed form sent without its
        // raw bytes is dropped.
        packed.emplace(digest, sent != commit.Packed.end() ? sent->second : TSyncArchive::Pack(bytes));
    }
    return packed;
}

} // namespace

TSyncStore::TSyncStore(TSqliteDatabase& db) : FDb(db)
{
}

void TSyncStore::Open()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    FDb.ExecuteScript(KSchema);
}

// The clause is pasted into the SQL text, so pass literals only, with ?1 for the account and ?2
// for the key. Filtering on the account makes another account's project look the same as a missing
// one.
std::optional<TSyncProject> TSyncStore::FindWhere(const char* where, qint64 account, const QString& key)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, (std::string(KSelectProject) + where).c_str());
    if (!row.Bind(1, int64_t(account)).Bind(2, key).Step())
        return std::nullopt;
    return ReadProject(row);
}

std::optional<TSyncProject> TSyncStore::FindByLocal(qint64 account, const QString& localId)
{
    return FindWhere("WHERE account_id = ?1 AND local_id = ?2", account, localId);
}

std::optional<TSyncProject> TSyncStore::FindByCloud(qint64 account, const QString& cloudId)
{
    return FindWhere("WHERE account_id = ?1 AND cloud_id = ?2", account, cloudId);
}

std::vector<TSyncProject> TSyncStore::List(qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    // Latest change first; the id settles ties, so projects updated in the same second keep a
    // fixed order.
    TSqliteStatement row(FDb, (std::string(KSelectProject) + "WHERE account_id = ?1 ORDER BY updated DESC, id").c_str());
    row.Bind(1, int64_t(account));
    std::vector<TSyncProject> list;
    while (row.Step())
        list.push_back(ReadProject(row));
    return list;
}

// An unknown version gives an empty index, the same as a version that holds no entries;
// HasRevision tells the two apart when the version was recorded.
TSyncIndex TSyncStore::IndexAt(qint64 projectRow, qint64 version)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT name, digest FROM sync_index WHERE project_id = ?1 AND version = ?2");
    row.Bind(1, int64_t(projectRow)).Bind(2, int64_t(version));
    TSyncIndex index;
    while (row.Step())
        index.insert(row.ColumnText(0), row.ColumnText(1));
    return index;
}

// Nothing means no such row; a stored blob of zero length comes back as an empty string.
std::optional<std::string> TSyncStore::Blob(qint64 projectRow, const QString& digest)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT bytes FROM sync_blobs WHERE project_id = ?1 AND digest = ?2");
    if (!row.Bind(1, int64_t(projectRow)).Bind(2, digest).Step())
        return std::nullopt;
    return row.ColumnBlob(0);
}

bool TSyncStore::HasBlob(qint64 projectRow, const QString& digest)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT 1 FROM sync_blobs WHERE project_id = ?1 AND digest = ?2");
    return row.Bind(1, int64_t(projectRow)).Bind(2, digest).Step();
}

// True only if each digest in the index is stored for this project, and so also true for an empty
// index. Stops at the first one missing.
bool TSyncStore::HasBlobs(qint64 projectRow, const TSyncIndex& index)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT 1 FROM sync_blobs WHERE project_id = ?1 AND digest = ?2");
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        const bool found = row.Bind(1, int64_t(projectRow)).Bind(2, it.value()).Step();
        // The statement is reset before the early return test, so the next round can bind it
        // again.
        row.Reset();
        if (!found)
            return false;
    }
    return true;
}

// Packed forms in the index's order, for an index that need not be a stored version. One digest
// with neither a packed nor a raw row voids the whole result. It reads under the write lock
// because PackStoredBlob may insert.
std::optional<std::vector<TSyncPackedEntry>> TSyncStore::PackedEntries(qint64 projectRow, const TSyncIndex& index)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement row(FDb, "SELECT method, crc, size, bytes FROM sync_packed WHERE project_id = ?1 AND digest = ?2");
    std::vector<TSyncPackedEntry> entries;
    entries.reserve(size_t(index.size()));
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        const bool found = row.Bind(1, int64_t(projectRow)).Bind(2, it.value()).Step();
        std::optional<TSyncPacked> packed = found ? std::optional<TSyncPacked>(ReadPacked(row)) : std::nullopt;
        // ReadPacked has taken the row's values out by now; the reset ends this read before
        // PackStoredBlob writes to the same table.
        row.Reset();
        if (!packed)
            packed = PackStoredBlob(projectRow, it.value());
        if (!packed)
            return std::nullopt;
        entries.push_back({it.key(), std::move(*packed)});
    }
    return entries;
}

// Does for one stored version what PackedEntries does for a given index, but with a single join
// instead of a query per entry. A version without index rows gives an empty list, not nothing.
std::optional<std::vector<TSyncPackedEntry>> TSyncStore::PackedState(qint64 projectRow, qint64 version)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    // The left join keeps entries that have no packed row and marks them with method -1. Without
    // COALESCE the method would be NULL and could not be told from a real 0.
    TSqliteStatement row(FDb, "SELECT COALESCE(p.method, -1), p.crc, p.size, p.bytes, i.name, i.digest FROM sync_index i "
                              "LEFT JOIN sync_packed p ON p.project_id = i.project_id AND p.digest = i.digest "
                              "WHERE i.project_id = ?1 AND i.version = ?2");
    row.Bind(1, int64_t(projectRow)).Bind(2, int64_t(version));
    std::vector<TSyncPackedEntry> entries;
    // Positions rather than pointers, since entries may move in memory as the list grows.
    std::vector<std::pair<size_t, QString>> unpacked; // entry, digest
    while (row.Step()) {
        entries.push_back({row.ColumnText(4), ReadPacked(row)});
        if (entries.back().Packed.Method < 0)
            unpacked.emplace_back(entries.size() - 1, row.ColumnText(5));
    }
    // Packing waits until the join has been read to its end, so no row is inserted into
    // sync_packed while the query is still walking it.
    row.Reset();
    for (const auto& [entry, digest] : unpacked) {
        std::optional<TSyncPacked> packed = PackStoredBlob(projectRow, digest);
        if (!packed)
            return std::nullopt;
        // Must come before the sort, which would make the remembered positions point at other
        // entries.
        entries[entry].Packed = std::move(*packed);
    }
    // In the index's order, as every other archive of a state.
    std::sort(entries.begin(), entries.end(), [](const TSyncPackedEntry& a, const TSyncPackedEntry& b) { return a.Name < b.Name; });
    return entries;
}

// Deflates the raw bytes and saves the result, so the next request finds it ready. Both callers
// already hold the write lock. Nothing is returned only when the raw blob is absent.
std::optional<TSyncPacked> TSyncStore::PackStoredBlob(qint64 projectRow, const QString& digest)
{
    const std::optional<std::string> bytes = Blob(projectRow, digest);
    if (!bytes)
        return std::nullopt;
    TSyncPacked packed = TSyncArchive::Pack(*bytes);
    try {
        TSqliteStatement insert(FDb, KInsertPacked);
        InsertPacked(insert, projectRow, digest, packed);
    } catch (const ESqliteError&) {
        // Only a copy kept to save work next time: the download goes on without it.
    }
    return packed;
}

// Sums the account's projects, each costed from its current index and its blob sizes. The project
// whose row equals leaving is left out, so a caller can add that one in another state.
qint64 TSyncStore::StoredBytes(qint64 account, qint64 leaving)
{
    const TSqliteSnapshot snapshot(FDb);
    qint64 total = 0;
    for (const TSyncProject& project : List(account))
        if (project.Row != leaving)
            total += TStorageCost::Of(IndexAt(project.Row, project.Version), BlobSizes(project.Row));
    return total;
}

// Sizes of the raw bytes, not the packed forms, and for every blob of the project, including those
// only older versions use.
std::map<QString, qint64> TSyncStore::BlobSizes(qint64 projectRow)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT digest, LENGTH(bytes) FROM sync_blobs WHERE project_id = ?1");
    row.Bind(1, int64_t(projectRow));
    std::map<QString, qint64> sizes;
    while (row.Step())
        sizes.emplace(row.ColumnText(0), row.ColumnInt(1));
    return sizes;
}

// Runs inside Commit's transaction. The row starts at version 0 and Commit raises it to 1 before
// the transaction ends; Commit also fills in the title on the returned project.
TSyncProject TSyncStore::CreateProject(const TSyncCommit& commit)
{
    TSqliteStatement insert(FDb, "INSERT INTO sync_projects (cloud_id, account_id, local_id, title, version) VALUES (?1, ?2, ?3, ?4, 0)");
    const QString cloudId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    insert.Bind(1, cloudId).Bind(2, int64_t(commit.Account)).Bind(3, commit.LocalID).Bind(4, commit.Title).Execute();
    TSyncProject project;
    project.Row = FDb.LastInsertId();
    project.CloudID = cloudId;
    project.Account = commit.Account;
    project.LocalID = commit.LocalID;
    return project;
}

// Optimistic check: with version 4 stored, a commit based on 4 becomes 5 and one based on 3 is
// Stale. A first push must carry base 0, as an absent project counts as version 0. On Stale and
// OverQuota nothing has been written and the caller's project is untouched.
TSyncCommitOutcome TSyncStore::Commit(const TSyncCommit& commit, TSyncProject& project)
{
    const std::map<QString, TSyncPacked> packed = PackCommitBlobs(commit);
    TSqliteTransaction transaction(FDb);
    std::optional<TSyncProject> found = FindByLocal(commit.Account, commit.LocalID);
    if ((found ? found->Version : 0) != commit.BaseVersion)
        return TSyncCommitOutcome::Stale;
    // Asked before the first write, so any totals it reads do not yet include this push.
    if (commit.Fits && !commit.Fits())
        return TSyncCommitOutcome::OverQuota;
    project = found ? *found : CreateProject(commit);
    TSqliteStatement blob(FDb, "INSERT OR IGNORE INTO sync_blobs (project_id, digest, bytes) VALUES (?1, ?2, ?3)");
    for (const auto& [digest, bytes] : commit.Blobs) {
        blob.Bind(1, int64_t(project.Row)).Bind(2, digest).BindLargeBlob(3, bytes).Execute();
        blob.Reset();
    }
    TSqliteStatement insertPacked(FDb, KInsertPacked);
    for (const auto& [digest, form] : packed)
        InsertPacked(insertPacked, project.Row, digest, form);
    // Blobs and packed forms are in place here, but the new index and version number are not.
    if (MidCommitHook)
        MidCommitHook();
    project.Version += 1;
    TSqliteStatement entry(FDb, "INSERT INTO sync_index (project_id, version, name, digest) VALUES (?1, ?2, ?3, ?4)");
    // The full index is written, unchanged entries too, so a version can be read without its
    // predecessors. Each digest must be in commit.Blobs or already stored for the project, else
    // PackedState yields nothing for this version.
    for (auto it = commit.NewIndex.cbegin(); it != commit.NewIndex.cend(); ++it) {
        entry.Bind(1, int64_t(project.Row)).Bind(2, int64_t(project.Version)).Bind(3, it.key()).Bind(4, it.value()).Execute();
        entry.Reset();
    }
    TSqliteStatement revision(FDb, "INSERT OR REPLACE INTO sync_revisions (project_id, version, time, comment) VALUES (?1, ?2, ?3, ?4)");
    revision.Bind(1, int64_t(project.Row)).Bind(2, int64_t(project.Version)).Bind(3, int64_t(commit.Now)).Bind(4, commit.Comment).Execute();
    project.Title = commit.Title;
    project.PageCount = commit.PageCount;
    project.Updated = commit.Now;
    TSqliteStatement update(FDb, "UPDATE sync_projects SET version = ?1, title = ?2, page_count = ?3, updated = ?4 WHERE id = ?5");
    update.Bind(1, int64_t(project.Version)).Bind(2, project.Title).Bind(3, int64_t(project.PageCount))
        .Bind(4, int64_t(project.Updated)).Bind(5, int64_t(project.Row)).Execute();
    transaction.Commit();
    return TSyncCommitOutcome::Ok;
}

bool TSyncStore::Delete(qint64 account, const QString& cloudId)
{
    TSqliteTransaction transaction(FDb);
    const std::optional<TSyncProject> found = FindByCloud(account, cloudId);
    if (!found)
        return false;
    // Runs in the same transaction while the project's rows still exist, so the hook can still
    // look them up.
    if (DeleteAlsoHook)
        DeleteAlsoHook(found->Row);
    // The schema has no foreign keys, so each table is cleared by hand. SQLite may give a deleted
    // row id to a new project, which would then inherit any rows left behind.
    for (const char* sql : {"DELETE FROM sync_index WHERE project_id = ?1", "DELETE FROM sync_blobs WHERE project_id = ?1",
                            "DELETE FROM sync_packed WHERE project_id = ?1",
                            "DELETE FROM sync_revisions WHERE project_id = ?1", "DELETE FROM sync_projects WHERE id = ?1"}) {
        TSqliteStatement statement(FDb, sql);
        statement.Bind(1, int64_t(found->Row)).Execute();
    }
    transaction.Commit();
    return true;
}

// Leaves the version and update time alone, so a config change does not make a client's base
// stale.
bool TSyncStore::SetConfig(qint64 account, const QString& cloudId, const QString& config)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE sync_projects SET config = ?1 WHERE account_id = ?2 AND cloud_id = ?3");
    update.Bind(1, config).Bind(2, int64_t(account)).Bind(3, cloudId).Execute();
    // Read under the same lock as the update. SQLite counts matched rows, so saving an identical
    // config still returns true, and false means the account has no such project.
    return FDb.Changes() > 0;
}

std::vector<TSyncRevision> TSyncStore::Revisions(qint64 projectRow)
{
    const TSqliteSnapshot snapshot(FDb);
    // Versions committed before revisions were recorded still have their
    // index: they are listed with no time and no note.
    TSqliteStatement row(FDb, "SELECT i.version, COALESCE(r.time, 0), COALESCE(r.comment, '') FROM "
                              "(SELECT version FROM sync_index WHERE project_id = ?1 UNION SELECT version FROM sync_revisions WHERE project_id = ?1) i "
                              "LEFT JOIN sync_revisions r ON r.project_id = ?1 AND r.version = i.version "
                              "ORDER BY i.version DESC");
    // The UNION also removes duplicates: three index rows of version 2 plus its revision row list
    // it once. A version with an empty index is still found through its revision row.
    row.Bind(1, int64_t(projectRow));
    std::vector<TSyncRevision> list;
    while (row.Step())
        list.push_back({row.ColumnInt(0), row.ColumnInt(1), row.ColumnText(2)});
    return list;
}

// Looks in both tables for the same reason as Revisions, so whatever that lists is accepted here.
bool TSyncStore::HasRevision(qint64 projectRow, qint64 version)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT 1 FROM sync_revisions WHERE project_id = ?1 AND version = ?2 "
                              "UNION SELECT 1 FROM sync_index WHERE project_id = ?1 AND version = ?2");
    return row.Bind(1, int64_t(projectRow)).Bind(2, int64_t(version)).Step();
}

// The one project lookup here without an account filter; the owner is in the result's Account for
// callers that need to check it.
std::optional<TSyncProject> TSyncStore::FindAnyByCloud(const QString& cloudId)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, (std::string(KSelectProject) + "WHERE cloud_id = ?1").c_str());
    if (!row.Bind(1, cloudId).Step())
        return std::nullopt;
    return ReadProject(row);
}

} // namespace PlvService
