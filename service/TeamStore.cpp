/*
 * Keeps team projects in SQLite: their members, numbered revisions, page locks and temporary
 * download links. Create and Commit both write a revision through WriteRevision, as a full list of
 * entry names with digests, while the contents lie apart and are shared between the revisions of a
 * project. Changes run in a transaction or under the write lock, and the public reads take a
 * snapshot. Open has to run before the other methods, as it makes the tables. Find turns a sync ID
 * into the row number that the other calls expect, and lifetimes are reckoned in seconds from Now.
 */
#include "TeamStore.h"
#include "SqliteSnapshot.h"

#include "StorageCost.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace PlvService {

namespace {

// Entries point to blobs by digest within one project, so a file unchanged over ten revisions
// takes ten small rows and one blob. The key of team_locks allows one lock per page. No foreign
// keys tie the tables together, so deleting a project means clearing each table. The script runs
// at each Open: existing tables stay as they are, so a column added here does not reach an older
// database, and nothing may be kept in team_files, which is dropped.
const char* const KTeamSchema = R"sql(
CREATE TABLE IF NOT EXISTS team_projects (
    id INTEGER PRIMARY KEY,
    sync_id TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    owner INTEGER NOT NULL,
    version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS team_members (
    project_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL,
    role TEXT NOT NULL,
    PRIMARY KEY (project_id, account_id));
CREATE TABLE IF NOT EXISTS team_revisions (
    project_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    author INTEGER NOT NULL,
    comment TEXT NOT NULL,
    time INTEGER NOT NULL,
    index_xml BLOB NOT NULL,
    PRIMARY KEY (project_id, version));
CREATE TABLE IF NOT EXISTS team_entries (
    project_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    name TEXT NOT NULL,
    digest TEXT NOT NULL,
    PRIMARY KEY (project_id, version, name));
CREATE TABLE IF NOT EXISTS team_blobs (
    project_id INTEGER NOT NULL,
    digest TEXT NOT NULL,
    bytes BLOB NOT NULL,
    PRIMARY KEY (project_id, digest));
CREATE TABLE IF NOT EXISTS team_locks (
    project_id INTEGER NOT NULL,
    page_id TEXT NOT NULL,
    account_id INTEGER NOT NULL,
    locked_at INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    PRIMARY KEY (project_id, page_id));
CREATE TABLE IF NOT EXISTS team_fetch_links (
    link_key TEXT PRIMARY KEY,
    project_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL,
    version INTEGER NOT NULL,
    raw_index INTEGER NOT NULL,
    names TEXT NOT NULL,
    created INTEGER NOT NULL);
DROP TABLE IF EXISTS team_files;
)sql";

} // namespace

TTeamStore::TTeamStore(TSqliteDatabase& db) : FDb(db)
{
}

void TTeamStore::Open()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    FDb.ExecuteScript(KTeamSchema);
}

// Whole seconds of the system clock. Locks and links are compared with it, so setting the clock
// back makes them last longer.
qint64 TTeamStore::Now() const
{
    return QDateTime::currentSecsSinceEpoch();
}

// The sync ID is unique in the table, so at most one row can match.
std::optional<TTeamProject> TTeamStore::Find(const QString& syncID)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT id, sync_id, title, owner, version FROM team_projects WHERE sync_id = ?1");
    if (!row.Bind(1, syncID).Step())
        return std::nullopt;
    return TTeamProject{row.ColumnInt(0), row.ColumnText(1), row.ColumnText(2), row.ColumnInt(3), row.ColumnInt(4)};
}

// Any role counts: the owner passes because Create adds him as a member too.
bool TTeamStore::IsMember(qint64 project, qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT 1 FROM team_members WHERE project_id = ?1 AND account_id = ?2");
    return row.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Step();
}

// Adding an existing member replaces the row, and with it the role, instead of failing.
void TTeamStore::AddMember(qint64 project, qint64 account, const QString& role)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement insert(FDb, "INSERT OR REPLACE INTO team_members (project_id, account_id, role) VALUES (?1, ?2, ?3)");
    insert.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Bind(3, role).Execute();
}

// Writes project, owner membership and revision 1 in one transaction, so no project is left
// without an owner or a first revision. An empty result means that the quota check refused; a sync
// ID already in use breaks the UNIQUE rule of the table instead.
std::optional<TTeamProject> TTeamStore::Create(const QString& syncID, const QString& title, qint64 owner, const TTeamCommit& commit)
{
    TSqliteTransaction transaction(FDb);
    // Asked inside the transaction, before the first write, so a refusal leaves nothing to undo. A
    // commit without the callback has no limit.
    if (commit.Fits && !commit.Fits())
        return std::nullopt;
    TSqliteStatement insert(FDb, "INSERT INTO team_projects (sync_id, title, owner, version) VALUES (?1, ?2, ?3, 1)");
    insert.Bind(1, syncID).Bind(2, title).Bind(3, int64_t(owner)).Execute();
    // Has to be read before AddMember, whose own insert would change the last inserted ID.
    const qint64 row = FDb.LastInsertId();
    AddMember(row, owner, QStringLiteral("owner"));
    WriteRevision(row, 1, commit);
    transaction.Commit();
    return TTeamProject{row, syncID, title, owner, 1};
}

// Tests version, page locks and quota in that order, all before the first write. newVersion is set
// only once these tests have passed, and lockedPage only for Locked. Locks are tested but not
// released here.
TTeamCommitOutcome TTeamStore::Commit(qint64 project, const TTeamCommit& commit, qint64& newVersion, QString& lockedPage)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement current(FDb, "SELECT version FROM team_projects WHERE id = ?1");
    // With the project at version 5, a commit based on 4 is stale and has to be merged again,
    // while one based on 5 becomes version 6. A project that no longer exists is reported as stale
    // too.
    if (!current.Bind(1, int64_t(project)).Step() || current.ColumnInt(0) != commit.BaseVersion)
        return TTeamCommitOutcome::Stale;
    for (const QString& page : commit.TouchedPages) {
        const std::optional<TTeamLock> lock = LiveLock(project, page);
        // The member's own lock does not stand in the way, and a page nobody has locked may be
        // committed as well.
        if (lock && lock->Account != commit.Account) {
            lockedPage = page;
            return TTeamCommitOutcome::Locked;
        }
    }
    if (commit.Fits && !commit.Fits())
        return TTeamCommitOutcome::OverQuota;
    newVersion = commit.BaseVersion + 1;
    WriteRevision(project, newVersion, commit);
    TSqliteStatement raise(FDb, "UPDATE team_projects SET version = ?2 WHERE id = ?1");
    raise.Bind(1, int64_t(project)).Bind(2, int64_t(newVersion)).Execute();
    transaction.Commit();
    return TTeamCommitOutcome::Ok;
}

// Takes no lock and opens no transaction: the caller's transaction keeps blobs, entries and
// revision together.
void TTeamStore::WriteRevision(qint64 project, qint64 version, const TTeamCommit& commit)
{
    // A digest the project already has is skipped, so a commit may bring contents that are stored
    // without writing them twice.
    TSqliteStatement blob(FDb, "INSERT OR IGNORE INTO team_blobs (project_id, digest, bytes) VALUES (?1, ?2, ?3)");
    for (const auto& [digest, bytes] : commit.Blobs) {
        blob.Reset();
        blob.Bind(1, int64_t(project)).Bind(2, digest).BindLargeBlob(3, bytes).Execute();
    }
    // Entries has to list the whole revision, unchanged files included, because EntriesAt looks at
    // the rows of one version only and takes nothing over from earlier ones.
    TSqliteStatement entry(FDb, "INSERT INTO team_entries (project_id, version, name, digest) VALUES (?1, ?2, ?3, ?4)");
    for (auto it = commit.Entries.cbegin(); it != commit.Entries.cend(); ++it) {
        // The statement is reused for each entry, and SQLite accepts new values only after a
        // reset.
        entry.Reset();
        entry.Bind(1, int64_t(project)).Bind(2, int64_t(version)).Bind(3, it.key()).Bind(4, it.value()).Execute();
    }
    TSqliteStatement revision(FDb, "INSERT INTO team_revisions (project_id, version, author, comment, time, index_xml) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    revision.Bind(1, int64_t(project)).Bind(2, int64_t(version)).Bind(3, int64_t(commit.Account)).Bind(4, commit.Comment);
    revision.Bind(5, int64_t(Now())).BindBlob(6, commit.IndexText).Execute();
}

// An empty result means there is no such revision, which differs from a revision whose index is an
// empty string.
std::optional<std::string> TTeamStore::IndexAt(qint64 project, qint64 version)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT index_xml FROM team_revisions WHERE project_id = ?1 AND version = ?2");
    if (!row.Bind(1, int64_t(project)).Bind(2, int64_t(version)).Step())
        return std::nullopt;
    return row.ColumnBlob(0);
}

// An unknown revision and one without entries both give an empty map; IndexAt can tell them apart.
TTeamEntries TTeamStore::EntriesAt(qint64 project, qint64 version)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT name, digest FROM team_entries WHERE project_id = ?1 AND version = ?2");
    row.Bind(1, int64_t(project)).Bind(2, int64_t(version));
    TTeamEntries entries;
    while (row.Step())
        entries.insert(row.ColumnText(0), row.ColumnText(1));
    return entries;
}

// Looked up within the project: the same content in two projects is stored twice, and a digest of
// another project finds nothing.
std::optional<std::string> TTeamStore::Blob(qint64 project, const QString& digest)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT bytes FROM team_blobs WHERE project_id = ?1 AND digest = ?2");
    if (!row.Bind(1, int64_t(project)).Bind(2, digest).Step())
        return std::nullopt;
    return row.ColumnBlob(0);
}

// Oldest revision first. The index text is left out, so a long history can be listed without
// loading it.
std::vector<TTeamRevision> TTeamStore::Revisions(qint64 project)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT version, author, comment, time FROM team_revisions WHERE project_id = ?1 ORDER BY version");
    row.Bind(1, int64_t(project));
    std::vector<TTeamRevision> revisions;
    while (row.Step())
        revisions.push_back({row.ColumnInt(0), row.ColumnInt(1), row.ColumnText(2), row.ColumnInt(3)});
    return revisions;
}

// Sums up the projects the account owns, not those it is merely a member of. "leaving" is the row
// of a project to leave out, for instance one whose new size is counted separately; a number that
// no project has leaves out none.
qint64 TTeamStore::OwnedBytes(qint64 owner, qint64 leaving)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT id, version FROM team_projects WHERE owner = ?1 AND id != ?2");
    row.Bind(1, int64_t(owner)).Bind(2, int64_t(leaving));
    qint64 total = 0;
    // Only the entries of the current version are passed on: a project at version 5 is counted by
    // the list of version 5.
    while (row.Step())
        total += TStorageCost::Of(EntriesAt(row.ColumnInt(0), row.ColumnInt(1)), BlobSizes(row.ColumnInt(0)));
    return total;
}

// Sizes are in bytes, as LENGTH counts them for a BLOB, and the contents themselves are not handed
// over. Blobs that only old revisions use are included.
std::map<QString, qint64> TTeamStore::BlobSizes(qint64 project)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT digest, LENGTH(bytes) FROM team_blobs WHERE project_id = ?1");
    row.Bind(1, int64_t(project));
    std::map<QString, qint64> sizes;
    while (row.Step())
        sizes.emplace(row.ColumnText(0), row.ColumnInt(1));
    return sizes;
}

// Takes no snapshot of its own; Commit and Lock call it within their transaction, so the answer
// still holds when they write. A lock is over in the very second it expires: with expires at 1000
// it is live at 999 and gone at 1000. Name and e-mail stay empty here, as only Locks fills them.
std::optional<TTeamLock> TTeamStore::LiveLock(qint64 project, const QString& pageID)
{
    TSqliteStatement row(FDb, "SELECT account_id, locked_at, expires FROM team_locks WHERE project_id = ?1 AND page_id = ?2 AND expires > ?3");
    if (!row.Bind(1, int64_t(project)).Bind(2, pageID).Bind(3, int64_t(Now())).Step())
        return std::nullopt;
    return TTeamLock{pageID, row.ColumnInt(0), row.ColumnInt(1), row.ColumnInt(2), {}, {}};
}

// Takes all pages or none: if one of three is held by another member, the other two are not locked
// either and heldPage names the first one found. An empty list takes nothing but still renews the
// locks the account has.
TTeamLockOutcome TTeamStore::Lock(qint64 project, qint64 account, const QStringList& pageIDs, QString& heldPage)
{
    TSqliteTransaction transaction(FDb);
    for (const QString& page : pageIDs) {
        const std::optional<TTeamLock> lock = LiveLock(project, page);
        if (lock && lock->Account != account) {
            heldPage = page;
            return TTeamLockOutcome::HeldByOther;
        }
    }
    // Read once, so the pages of one call share the same start and end.
    const qint64 now = Now();
    // The conflict branch takes over an expired row of anyone, or the account's own. No live lock
    // of another member can be met here, because the loop above has returned in that case. Locking
    // an own page again also sets locked_at anew.
    TSqliteStatement take(FDb, "INSERT INTO team_locks (project_id, page_id, account_id, locked_at, expires) VALUES (?1, ?2, ?3, ?4, ?5) "
                               "ON CONFLICT (project_id, page_id) DO UPDATE SET account_id = ?3, locked_at = ?4, expires = ?5");
    for (const QString& page : pageIDs) {
        take.Reset();
        take.Bind(1, int64_t(project)).Bind(2, page).Bind(3, int64_t(account)).Bind(4, int64_t(now));
        take.Bind(5, int64_t(now + LockLifeSeconds)).Execute();
    }
    // Also extends the account's other live locks in this project, leaving their locked_at alone.
    // Expired ones are not revived, since somebody else may have changed the page meanwhile.
    TSqliteStatement renew(FDb, "UPDATE team_locks SET expires = ?3 WHERE project_id = ?1 AND account_id = ?2 AND expires > ?4");
    renew.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Bind(3, int64_t(now + LockLifeSeconds)).Bind(4, int64_t(now)).Execute();
    transaction.Commit();
    return TTeamLockOutcome::Ok;
}

// The account is part of the condition, so a member can free only his own locks; pages he does not
// hold are passed over quietly.
void TTeamStore::Free(qint64 project, qint64 account, const QStringList& pageIDs)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement free(FDb, "DELETE FROM team_locks WHERE project_id = ?1 AND account_id = ?2 AND page_id = ?3");
    for (const QString& page : pageIDs) {
        free.Reset();
        free.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Bind(3, page).Execute();
    }
    transaction.Commit();
}

// Removes expired rows of the account too. One statement is enough, so the write lock serves
// without a transaction.
void TTeamStore::FreeAll(qint64 project, qint64 account)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement free(FDb, "DELETE FROM team_locks WHERE project_id = ?1 AND account_id = ?2");
    free.Bind(1, int64_t(project)).Bind(2, int64_t(account)).Execute();
}

// Expired rows stay in the table until they are overwritten or freed, so they are filtered out
// here. The left join keeps a lock in the list even when its account is gone. Ordering by page
// after time keeps pages locked in one call in a steady order.
std::vector<TTeamLock> TTeamStore::Locks(qint64 project)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT l.page_id, l.account_id, l.locked_at, l.expires, a.name, a.email FROM team_locks l "
                              "LEFT JOIN accounts a ON a.id = l.account_id "
                              "WHERE l.project_id = ?1 AND l.expires > ?2 ORDER BY l.locked_at, l.page_id");
    row.Bind(1, int64_t(project)).Bind(2, int64_t(Now()));
    std::vector<TTeamLock> locks;
    while (row.Step())
        locks.push_back({row.ColumnText(0), row.ColumnInt(1), row.ColumnInt(2), row.ColumnInt(3), row.ColumnText(4), row.ColumnText(5)});
    return locks;
}

// Stores the link and returns the key that opens it, 32 hex digits from the system's random
// source.
QString TTeamStore::AddFetchLink(const TTeamFetchLink& link)
{
    QString key;
    // Each 32-bit number is padded to eight digits, so 0x1f gives "0000001f" and the key length
    // never varies.
    for (int i = 0; i < 4; ++i)
        key += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    // Expired links are cleared whenever a new one is made. The bound matches FetchLink: a link
    // aged exactly FileLifeSeconds still opens and is still kept.
    TSqliteStatement old(FDb, "DELETE FROM team_fetch_links WHERE created < ?1");
    old.Bind(1, int64_t(Now() - FileLifeSeconds)).Execute();
    TSqliteStatement insert(FDb, "INSERT INTO team_fetch_links (link_key, project_id, account_id, version, raw_index, names, created) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, key).Bind(2, int64_t(link.Project)).Bind(3, int64_t(link.Account)).Bind(4, int64_t(link.Version));
    // The names are joined by line breaks, so a name must not contain one, or it would come back
    // as two.
    insert.Bind(5, int64_t(link.RawIndex ? 1 : 0)).Bind(6, link.Names.join(QLatin1Char('\n'))).Bind(7, int64_t(Now())).Execute();
    return key;
}

// An unknown key, an expired link and a member who has left give the same empty result. The link
// is not used up and opens again until it expires.
std::optional<TTeamFetchLink> TTeamStore::FetchLink(const QString& key)
{
    const TSqliteSnapshot snapshot(FDb);
    // A link opens only while the member it was made for still is one.
    TSqliteStatement row(FDb, "SELECT l.project_id, l.account_id, l.version, l.raw_index, l.names FROM team_fetch_links l "
                              "JOIN team_members m ON m.project_id = l.project_id AND m.account_id = l.account_id "
                              "WHERE l.link_key = ?1 AND l.created >= ?2");
    if (!row.Bind(1, key).Bind(2, int64_t(Now() - FileLifeSeconds)).Step())
        return std::nullopt;
    TTeamFetchLink link;
    link.Project = row.ColumnInt(0);
    link.Account = row.ColumnInt(1);
    link.Version = row.ColumnInt(2);
    link.RawIndex = row.ColumnInt(3) != 0;
    const QString names = row.ColumnText(4);
    // Splitting an empty text would give a list with one empty name, while an empty list was
    // stored.
    if (!names.isEmpty())
        link.Names = names.split(QLatin1Char('\n'));
    return link;
}

} // namespace PlvService
