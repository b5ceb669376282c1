/*
 * Keeps the libraries: records, versions, shares and file lists in SQLite, and file contents in a
 * folder under their SHA-256 names, so equal bytes are stored once. An upload first calls
 * StoreBlobs, which puts the bytes on disk and claims them, then Create or Commit, which names
 * them in one transaction and gives the claims back. Remove deletes the contents that no other
 * library names and no upload claims. Readers take a snapshot, so the parts they return belong
 * together. Open must run before the rest, and it clears what broken-off uploads left.
 */
#include "LibraryStore.h"
#include "SqliteSnapshot.h"

#include "platform/rtl/TSafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <stdexcept>
#include <string>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace PlvService {

namespace {

// lib_versions keeps the index of each version, while lib_index and lib_files describe the current
// state alone. The blob column holds the name of a content file, which rows of several libraries
// may share. Tables that exist are left as they are, so a column added here does not reach an
// existing database.
const char* const KLibSchema = R"sql(
CREATE TABLE IF NOT EXISTS lib_libraries (
    id INTEGER PRIMARY KEY,
    cloud_id TEXT NOT NULL UNIQUE,
    owner INTEGER NOT NULL,
    name TEXT NOT NULL,
    description TEXT NOT NULL,
    version INTEGER NOT NULL,
    thumb_version INTEGER NOT NULL DEFAULT 0,
    is_public INTEGER NOT NULL DEFAULT 0,
    removed INTEGER NOT NULL DEFAULT 0,
    preview_url TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS lib_versions (
    library INTEGER NOT NULL,
    version INTEGER NOT NULL,
    index_xml BLOB NOT NULL,
    PRIMARY KEY (library, version));
CREATE TABLE IF NOT EXISTS lib_index (
    library INTEGER NOT NULL,
    component TEXT NOT NULL,
    name TEXT NOT NULL,
    deleted INTEGER NOT NULL,
    PRIMARY KEY (library, component));
CREATE TABLE IF NOT EXISTS lib_files (
    library INTEGER NOT NULL,
    component TEXT NOT NULL,
    path TEXT NOT NULL,
    blob TEXT NOT NULL,
    size INTEGER NOT NULL,
    PRIMARY KEY (library, path));
CREATE TABLE IF NOT EXISTS lib_shares (
    library INTEGER NOT NULL,
    account INTEGER NOT NULL,
    active INTEGER NOT NULL,
    PRIMARY KEY (library, account));
CREATE TABLE IF NOT EXISTS lib_public_adds (
    library INTEGER NOT NULL,
    account INTEGER NOT NULL,
    PRIMARY KEY (library, account));
)sql";

// LibReadLib reads these columns by position, and Commit reads positions 2, 5 and 8 directly, so a
// new column belongs at the end.
const char* const LibKSelectLib =
    "SELECT id, cloud_id, owner, name, description, version, thumb_version, is_public, removed, preview_url FROM lib_libraries ";

TLibRecord LibReadLib(const TSqliteStatement& row)
{
    TLibRecord r;
    r.Row = row.ColumnInt(0);
    r.CloudID = row.ColumnText(1);
    r.Owner = row.ColumnInt(2);
    r.Name = row.ColumnText(3);
    r.Description = row.ColumnText(4);
    r.Version = row.ColumnInt(5);
    r.ThumbVersion = row.ColumnInt(6);
    r.IsPublic = row.ColumnInt(7) != 0;
    r.Removed = row.ColumnInt(8) != 0;
    r.PreviewURL = row.ColumnText(9);
    return r;
}

// Four random 32-bit numbers, each padded to 8 hex digits (0x1f becomes "0000001f"), give 32
// lower-case digits. The thumbnail route accepts exactly that form, so without the padding some
// ids would not match it.
QString LibNewCloudId()
{
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

TLibAccount LibReadAccount(const TSqliteStatement& row)
{
    return TLibAccount{row.ColumnInt(0), row.ColumnText(1), row.ColumnText(2)};
}

} // namespace

TLibraryStore::TLibraryStore(TSqliteDatabase& db, QString folder) : FDb(db), FFolder(std::move(folder))
{
}

void TLibraryStore::Open()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    FDb.ExecuteScript(KLibSchema);
    if (!QDir().mkpath(FFolder))
        throw std::runtime_error("cannot create the libraries folder");
    // Files a write cut short by a crash left behind; nothing names them.
    QDir folder(FFolder);
    for (const QString& name : folder.entryList({QStringLiteral(".part-*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
    RemoveUnnamedFiles();
}

// Gathers the names still in use from lib_files and deletes the content files that are not among
// them. This catches contents whose upload never reached its commit and those a removal left
// because they were claimed.
void TLibraryStore::RemoveUnnamedFiles()
{
    // At start only, while no upload runs: an upload writes its files before
    // it names them, and a file it found stored must not go meanwhile.
    TSqliteStatement(FDb, "DELETE FROM lib_files WHERE library IN (SELECT id FROM lib_libraries WHERE removed = 1)").Execute();
    // Read after the rows of removed libraries are deleted, since those rows would otherwise keep
    // their contents named.
    QSet<QString> named;
    TSqliteStatement blobs(FDb, "SELECT DISTINCT blob FROM lib_files");
    while (blobs.Step())
        named.insert(blobs.ColumnText(0));
    // Only names of 64 hex digits are candidates for deletion, so a foreign file in the folder
    // stays.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    QDir folder(FFolder);
    for (const QString& name : folder.entryList(QDir::Files))
        if (digest.match(name).hasMatch() && !named.contains(name))
            folder.remove(name);
}

// Returns removed libraries too, with Removed set, so that a caller can tell a library that is
// gone from one that never was. Callers must test the flag themselves.
std::optional<TLibRecord> TLibraryStore::Find(const QString& cloudId)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, (std::string(LibKSelectLib) + "WHERE cloud_id = ?1").c_str());
    select.Bind(1, cloudId);
    if (!select.Step())
        return std::nullopt;
    return LibReadLib(select);
}

// Gone means the account once had the library and should be told it left; None means it has
// nothing to do with it. An ended share gives Gone, but if the library is public and the account
// added it, Reader wins. A removed library turns Owner and Reader into Gone, while None stays
// None.
TLibAccess TLibraryStore::AccessOf(const TLibRecord& library, qint64 account)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TLibAccess access = TLibAccess::None;
    if (library.Owner == account) {
        access = TLibAccess::Owner;
    } else {
        TSqliteStatement share(FDb, "SELECT active FROM lib_shares WHERE library = ?1 AND account = ?2");
        share.Bind(1, library.Row).Bind(2, account);
        if (share.Step())
            access = share.ColumnInt(0) ? TLibAccess::Reader : TLibAccess::Gone;
        // Both tests are needed: the added row outlives the library's time as a public one and
        // gives no access after it.
        if (access != TLibAccess::Reader && library.IsPublic && IsPublicAdded(library.Row, account))
            access = TLibAccess::Reader;
    }
    if (library.Removed && access != TLibAccess::None)
        return TLibAccess::Gone;
    return access;
}

// The condition is pasted into the SQL, so it must be fixed text from this file and not user
// input. Account 0 means the condition has no ?1 to bind.
std::vector<TLibRecord> TLibraryStore::Select(const char* where, qint64 account)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement select(FDb, (std::string(LibKSelectLib) + where).c_str());
    if (account)
        select.Bind(1, account);
    std::vector<TLibRecord> list;
    while (select.Step())
        list.push_back(LibReadLib(select));
    return list;
}

// One query with OR, so a library that is both shared with the account and added by it appears
// once.
std::vector<TLibRecord> TLibraryStore::List(qint64 account)
{
    return Select("WHERE removed = 0 AND (owner = ?1"
                  " OR id IN (SELECT library FROM lib_shares WHERE account = ?1 AND active = 1)"
                  " OR (is_public = 1 AND id IN (SELECT library FROM lib_public_adds WHERE account = ?1)))"
                  " ORDER BY id",
                  account);
}

std::vector<TLibRecord> TLibraryStore::PublicLibs()
{
    return Select("WHERE removed = 0 AND is_public = 1 ORDER BY id", 0);
}

// A version that is not stored gives an empty array, which callers have to tell from a real index.
QByteArray TLibraryStore::IndexAt(qint64 row, qint64 version)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, "SELECT index_xml FROM lib_versions WHERE library = ?1 AND version = ?2");
    select.Bind(1, row).Bind(2, version);
    return select.Step() ? QByteArray::fromStdString(select.ColumnBlob(0)) : QByteArray();
}

// The outer snapshot holds over all three reads. Without it a commit in between could pair the
// index of version 5 with the files of version 6. Find, IndexAt and Files open their own snapshot
// inside it, so snapshots must be able to nest.
std::optional<TLibCurrent> TLibraryStore::CurrentState(const QString& cloudId)
{
    const TSqliteSnapshot snapshot(FDb);
    std::optional<TLibRecord> library = Find(cloudId);
    if (!library)
        return std::nullopt;
    return TLibCurrent{*library, IndexAt(library->Row, library->Version), Files(library->Row)};
}

std::vector<TLibFile> TLibraryStore::Files(qint64 row)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, "SELECT component, path, blob, size FROM lib_files WHERE library = ?1 ORDER BY path");
    select.Bind(1, row);
    std::vector<TLibFile> files;
    while (select.Step())
        files.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2), select.ColumnInt(3)});
    return files;
}

// A file that is missing, unreadable or shorter than its size at opening gives no value, so
// partial bytes are not returned.
std::optional<std::string> TLibraryStore::BlobBytes(const QString& blob)
{
    QFile file(FFolder + QLatin1Char('/') + blob);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read straight into the result: a large file is held once, not twice.
    std::string bytes(size_t(file.size()), '\0');
    if (file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return std::nullopt;
    return bytes;
}

namespace {

// Flushes each new file. Not the whole file system at once (syncfs): that
// waits for every other program's unwritten data too, and on a busy disk a
// small library patch then took seconds.
bool LibFlushAll(const QStringList& files)
{
    for (const QString& name : files) {
        // The file was closed after writing, so it is opened again for the flush; fsync works on
        // the file's data whichever descriptor wrote it, so read-only is enough.
        const int file = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        const bool ok = file >= 0 && ::fsync(file) == 0;
        if (file >= 0)
            ::close(file);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Hashes each input, claims its name, writes what is not yet stored under a temporary name,
// flushes, renames and flushes the folder. The result has one entry and one claim for each input,
// duplicates included: two paths with equal bytes give two entries, two claims and one written
// file. The caller owns the claims and must end them once, through Create, Commit or ReleaseBlobs.
// On the failures handled here they are given back before the throw.
std::vector<TLibFile> TLibraryStore::StoreBlobs(const std::vector<TBlobInput>& inputs)
{
    std::vector<TLibFile> files;
    files.reserve(inputs.size());
    QMap<QString, QString> pending; // target -> temporary name
    // Undoes an upload that failed part way. Temporary names already renamed no longer exist, so
    // removing them does nothing; the renamed contents stay until they are used again or the next
    // start clears them.
    const auto dropPending = [&] {
        for (const QString& temp : std::as_const(pending))
            QFile::remove(temp);
        ReleaseBlobs(files);
    };
    for (const TBlobInput& input : inputs) {
        // Refers to the caller's bytes without copying them, so they must stay alive and unchanged
        // until the write is done.
        const QByteArray data = QByteArray::fromRawData(input.Bytes->data(), qsizetype(input.Bytes->size()));
        const QString blob = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        const QString target = FFolder + QLatin1Char('/') + blob;
        files.push_back(TLibFile{input.Component, input.Path, blob, qint64(input.Bytes->size())});
        bool stored = false;
        {
            // Claimed as it is found: a removal either took it before (and
            // it is written again here) or leaves it.
            const std::lock_guard<std::mutex> claims(FClaimLock);
            // Claim and check share one lock with the deletion in Remove. If the check came first,
            // a removal could delete the file between the two, and this upload would skip writing
            // bytes that are no longer there.
            ++FClaimedBlobs[blob];
            stored = QFile::exists(target);
        }
        // Skips contents already on disk and those an earlier input of this call has written but
        // not yet renamed, which the check on disk cannot see.
        if (pending.contains(target) || stored)
            continue;
        // The random end keeps two uploads of the same bytes from writing into one file. The
        // ".part-" start is what Open looks for when it clears leftovers.
        const QString temp = FFolder + QStringLiteral("/.part-") + blob + QLatin1Char('-') +
                             QString::number(QRandomGenerator::global()->generate64(), 16);
        QFile file(temp);
        // Noted before the file is opened, so a write that fails half way is removed as well.
        pending.insert(target, temp);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() || !file.flush()) {
            dropPending();
            throw std::runtime_error("cannot write a library file");
        }
    }
    if (pending.isEmpty())
        return files;
    // The contents must be on disk before they get their final name. After a crash a digest name
    // could otherwise stand for incomplete bytes, and later uploads would take it as stored, since
    // they check only that it exists.
    if (!LibFlushAll(pending.values())) {
        dropPending();
        throw std::runtime_error("cannot flush the library files");
    }
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // rename replaces an existing target in one step. If another upload has put the file there
        // meanwhile, its name is the digest of the same bytes, so the replacement changes nothing
        // for readers.
        if (std::rename(QFile::encodeName(it.value()).constData(), QFile::encodeName(it.key()).constData()) != 0) {
            dropPending();
            throw std::runtime_error("cannot name a library file");
        }
    }
    // Makes the new names themselves durable before the caller lets the database refer to them.
    if (!Rtl::SyncFolder(FFolder)) {
        ReleaseBlobs(files);
        throw std::runtime_error("cannot flush the library folder");
    }
    return files;
}

// Lowers the count once for each entry, so a list with the same blob twice ends two claims. It
// deletes no file: contents that nothing names in the end wait for the next start.
void TLibraryStore::ReleaseBlobs(const std::vector<TLibFile>& files)
{
    const std::lock_guard<std::mutex> claims(FClaimLock);
    for (const TLibFile& file : files) {
        const auto found = FClaimedBlobs.find(file.Blob);
        if (found != FClaimedBlobs.end() && --*found <= 0)
            FClaimedBlobs.erase(found);
    }
}

// Two libraries of one owner that both name a 5 MB file cost 10 MB. The owner pays, so libraries
// shared with the account are not counted, and an account without files gives 0.
qint64 TLibraryStore::StoredBytes(qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    // Each file a library names costs its size, however many others name
    // the same bytes: every download of a library unpacks each of its files.
    TSqliteStatement select(FDb, "SELECT COALESCE(SUM(f.size), 0) FROM lib_files f"
                                 " JOIN lib_libraries l ON l.id = f.library WHERE l.owner = ?1 AND l.removed = 0");
    select.Bind(1, account);
    return select.Step() ? select.ColumnInt(0) : 0;
}

// Replaces rows by path and leaves the other paths alone, so a patch needs to bring only the files
// that changed. It opens no transaction and relies on that of Create or Commit.
void TLibraryStore::WriteFiles(qint64 row, const std::vector<TLibFile>& files)
{
    TSqliteStatement insert(FDb, "INSERT OR REPLACE INTO lib_files (library, component, path, blob, size) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const TLibFile& file : files) {
        insert.Reset();
        insert.Bind(1, row).Bind(2, file.Component).Bind(3, file.Path).Bind(4, file.Blob).Bind(5, file.Size);
        insert.Execute();
    }
}

// Stores the index as a new version and rebuilds lib_index from it. It must follow WriteFiles in
// the same transaction: the files of a component marked deleted are dropped here, including any
// the upload has just brought, and in the other order those would stay. Each version number may be
// written once for a library, as the primary key demands.
void TLibraryStore::WriteVersion(qint64 row, qint64 version, const TLibraryIndex& index)
{
    TSqliteStatement insert(FDb, "INSERT INTO lib_versions (library, version, index_xml) VALUES (?1, ?2, ?3)");
    insert.Bind(1, row).Bind(2, version).BindBlob(3, index.Write(version).toStdString());
    insert.Execute();
    TSqliteStatement clear(FDb, "DELETE FROM lib_index WHERE library = ?1");
    clear.Bind(1, row);
    clear.Execute();
    TSqliteStatement entry(FDb, "INSERT INTO lib_index (library, component, name, deleted) VALUES (?1, ?2, ?3, ?4)");
    TSqliteStatement dropFiles(FDb, "DELETE FROM lib_files WHERE library = ?1 AND component = ?2");
    for (auto it = index.Components.cbegin(); it != index.Components.cend(); ++it) {
        entry.Reset();
        entry.Bind(1, row).Bind(2, it.key()).Bind(3, it->Name).Bind(4, int64_t(it->Deleted ? 1 : 0));
        entry.Execute();
        if (it->Deleted) {
            // A deleted component's files no longer count against the quota.
            dropFiles.Reset();
            dropFiles.Bind(1, row).Bind(2, it.key());
            dropFiles.Execute();
        }
    }
    TSqliteStatement update(FDb, "UPDATE lib_libraries SET version = ?2, name = ?3, description = ?4 WHERE id = ?1");
    update.Bind(1, row).Bind(2, version).Bind(3, index.Name).Bind(4, index.Description);
    update.Execute();
}

// Lets an account already above its quota save changes that do not grow it. With quota 100 and 120
// before, 110 or 120 after is accepted and 130 is not; with 90 before, 105 is refused.
bool TLibraryStore::StillFits(qint64 owner, qint64 before, qint64 quota)
{
    const qint64 after = StoredBytes(owner);
    return after <= quota || after <= before;
}

// Writes version 1 of a new library from files that StoreBlobs has claimed. No value means it
// would not fit the quota; the function then returns without committing, so no library appears.
std::optional<TLibRecord> TLibraryStore::Create(qint64 owner, const TLibraryIndex& index, const std::vector<TLibFile>& files, qint64 quota)
{
    // Declared before the transaction and so run after it has ended, on every way out. The claims
    // thus cover the contents until the rows naming them are committed or given up.
    const auto release = qScopeGuard([&] { ReleaseBlobs(files); });
    TSqliteTransaction transaction(FDb);
    const qint64 before = StoredBytes(owner);
    TSqliteStatement insert(FDb, "INSERT INTO lib_libraries (cloud_id, owner, name, description, version, thumb_version)"
                                 " VALUES (?1, ?2, ?3, ?4, 1, 1)");
    insert.Bind(1, LibNewCloudId()).Bind(2, owner).Bind(3, index.Name).Bind(4, index.Description);
    insert.Execute();
    const qint64 row = FDb.LastInsertId();
    WriteFiles(row, files);
    WriteVersion(row, 1, index);
    // Measured after the writes, inside the transaction, so replaced and dropped files are already
    // accounted for.
    if (!StillFits(owner, before, quota))
        return std::nullopt;
    transaction.Commit();
    TSqliteStatement select(FDb, (std::string(LibKSelectLib) + "WHERE id = ?1").c_str());
    select.Bind(1, row);
    select.Step();
    return LibReadLib(select);
}

// Moves a library from version base to base + 1, provided nobody else did so first. If two clients
// both merged against version 4, the first makes version 5; the second finds 5 instead of 4, gets
// Stale and has to merge again. The claims on files end on every outcome, so a retry needs new
// ones from StoreBlobs. The stored record is filled in for Ok alone.
TLibCommitOutcome TLibraryStore::Commit(qint64 row, qint64 base, const TLibraryIndex& merged, const std::vector<TLibFile>& files,
                                        bool pictureChanged, TLibRecord& stored, qint64 quota)
{
    const auto release = qScopeGuard([&] { ReleaseBlobs(files); });
    TSqliteTransaction transaction(FDb);
    TSqliteStatement current(FDb, (std::string(LibKSelectLib) + "WHERE id = ?1").c_str());
    current.Bind(1, row);
    // Checked inside the transaction, so the version cannot move between this test and the writes.
    // A library that is missing or removed counts as Stale too.
    if (!current.Step() || current.ColumnInt(5) != base || current.ColumnInt(8) != 0)
        return TLibCommitOutcome::Stale;
    const qint64 owner = current.ColumnInt(2);
    const qint64 before = StoredBytes(owner);
    WriteFiles(row, files);
    // Runs with the new files written and the version not yet, inside the open transaction.
    if (MidCommitHook)
        MidCommitHook();
    WriteVersion(row, base + 1, merged);
    // thumb_version records the version in which the picture last changed: a commit on base 4 sets
    // it to 5, and later commits without a new picture leave it at 5.
    if (pictureChanged) {
        TSqliteStatement picture(FDb, "UPDATE lib_libraries SET thumb_version = ?2 WHERE id = ?1");
        picture.Bind(1, row).Bind(2, base + 1);
        picture.Execute();
    }
    if (!StillFits(owner, before, quota))
        return TLibCommitOutcome::OverQuota;
    transaction.Commit();
    // Read again because WriteVersion has changed the version, name and description since the
    // first read.
    current.Reset();
    current.Bind(1, row);
    current.Step();
    stored = LibReadLib(current);
    return TLibCommitOutcome::Ok;
}

// Marks the library and deletes its file rows and contents, but keeps its record and shares, so
// AccessOf can still answer Gone to those who had it.
void TLibraryStore::Remove(qint64 row)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement update(FDb, "UPDATE lib_libraries SET removed = 1 WHERE id = ?1");
    update.Bind(1, row);
    update.Execute();
    // The contents no other library names. They must be collected before the rows are deleted,
    // because the query finds them through those rows.
    QStringList only;
    TSqliteStatement blobs(FDb, "SELECT DISTINCT blob FROM lib_files WHERE library = ?1 "
                                "AND blob NOT IN (SELECT blob FROM lib_files WHERE library <> ?1)");
    blobs.Bind(1, row);
    while (blobs.Step())
        only << blobs.ColumnText(0);
    TSqliteStatement rows(FDb, "DELETE FROM lib_files WHERE library = ?1");
    rows.Bind(1, row);
    rows.Execute();
    {
        // Inside the transaction: no commit can name one of them meanwhile.
        const std::lock_guard<std::mutex> claims(FClaimLock);
        // A claimed content stays although no row names it: an upload has found it on disk and
        // skipped writing it, and its commit would otherwise name a missing file.
        for (const QString& blob : std::as_const(only))
            if (!FClaimedBlobs.contains(blob))
                QFile::remove(FFolder + QLatin1Char('/') + blob);
    }
    transaction.Commit();
}

std::optional<TLibAccount> TLibraryStore::AccountByEmail(const QString& email)
{
    const TSqliteSnapshot snapshot(FDb);
    // The accounts table keys e-mails trimmed and case-folded.
    TSqliteStatement select(FDb, "SELECT id, email, name FROM accounts WHERE email_key = ?1");
    select.Bind(1, email.trimmed().toCaseFolded());
    if (!select.Step())
        return std::nullopt;
    return LibReadAccount(select);
}

// Looks in the accounts table of the same database, which this store reads but does not create.
std::optional<TLibAccount> TLibraryStore::AccountById(qint64 id)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, "SELECT id, email, name FROM accounts WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step())
        return std::nullopt;
    return LibReadAccount(select);
}

// Replacing the row also revives a share that was ended, and sharing twice leaves a single active
// row.
void TLibraryStore::Share(qint64 row, qint64 account)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement upsert(FDb, "INSERT OR REPLACE INTO lib_shares (library, account, active) VALUES (?1, ?2, 1)");
    upsert.Bind(1, row).Bind(2, account);
    upsert.Execute();
}

bool TLibraryStore::Unshare(qint64 row, qint64 account)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    // The row stays, inactive, so the account is told the library left it.
    TSqliteStatement update(FDb, "UPDATE lib_shares SET active = 0 WHERE library = ?1 AND account = ?2 AND active = 1");
    update.Bind(1, row).Bind(2, account);
    update.Execute();
    // The change count belongs to the last write on the connection, so it is read while the lock
    // is still held. The test for active = 1 in the update makes a second call change nothing and
    // return false.
    return FDb.Changes() > 0;
}

// The join leaves out shares whose account no longer exists, so the number of users returned can
// be smaller than the number of active rows.
std::vector<TLibAccount> TLibraryStore::SharedUsers(qint64 row)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, "SELECT a.id, a.email, a.name FROM lib_shares s JOIN accounts a ON a.id = s.account"
                                 " WHERE s.library = ?1 AND s.active = 1 ORDER BY a.id");
    select.Bind(1, row);
    std::vector<TLibAccount> users;
    while (select.Step())
        users.push_back(LibReadAccount(select));
    return users;
}

// Both directions can be repeated without error. Whether the library is public is for the caller
// to check.
void TLibraryStore::SetPublicAdded(qint64 row, qint64 account, bool added)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement statement(FDb, added ? "INSERT OR IGNORE INTO lib_public_adds (library, account) VALUES (?1, ?2)"
                                          : "DELETE FROM lib_public_adds WHERE library = ?1 AND account = ?2");
    statement.Bind(1, row).Bind(2, account);
    statement.Execute();
}

// Tells only that the account added the library, not that it is still public; AccessOf tests that
// separately.
bool TLibraryStore::IsPublicAdded(qint64 row, qint64 account)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement select(FDb, "SELECT 1 FROM lib_public_adds WHERE library = ?1 AND account = ?2");
    select.Bind(1, row).Bind(2, account);
    return select.Step();
}

} // namespace PlvService
