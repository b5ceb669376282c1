/*
 * Keeps the publication state of projects, their preview options and the review notices in SQLite.
 * A publication row is created on demand by Publish or SetPassword; the other setters of that
 * table only update, so they change nothing for a project without a row. Reads run under a
 * snapshot, while writes take the database's write lock or a transaction. Open has to run first,
 * since each statement here needs the tables it creates.
 */
#include "PublishStore.h"
#include "SqliteSnapshot.h"

#include "PasswordHash.h"

#include <QRandomGenerator>

namespace PlvService {

namespace {

// share_id and access_code are UNIQUE but may be NULL: SQLite counts NULLs as distinct, so any
// number of unpublished rows can coexist. An empty string in their place would collide at the
// second row. The key of sync_contacts allows one row per account and address.
const char* const KPublishSchema = R"sql(
CREATE TABLE IF NOT EXISTS sync_publications (
    project_id INTEGER PRIMARY KEY,
    published INTEGER NOT NULL DEFAULT 0,
    share_id TEXT UNIQUE,
    access_code TEXT UNIQUE,
    password_salt BLOB,
    password_digest BLOB,
    password_iterations INTEGER NOT NULL DEFAULT 0,
    preview_folder TEXT NOT NULL DEFAULT '',
    preview_version INTEGER NOT NULL DEFAULT 0,
    preview_error TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS sync_review_notices (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL,
    project_id INTEGER NOT NULL,
    emails TEXT NOT NULL,
    content TEXT NOT NULL,
    time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sync_contacts (
    account_id INTEGER NOT NULL,
    email TEXT NOT NULL,
    time INTEGER NOT NULL,
    PRIMARY KEY (account_id, email));
CREATE TABLE IF NOT EXISTS publication_configs (
    project_id INTEGER PRIMARY KEY,
    config TEXT NOT NULL);
)sql";

// ReadPublication reads these columns by position, so both must change together. COALESCE turns
// the NULLs of an unpublished or password-free row into empty values, and the trailing space lets
// callers append their WHERE clause.
const char* const KPublishSelect = "SELECT project_id, published, COALESCE(share_id, ''), COALESCE(access_code, ''), "
                            "COALESCE(password_salt, x''), COALESCE(password_digest, x''), password_iterations, "
                            "preview_folder, preview_version, preview_error FROM sync_publications ";

QByteArray PublishBytes(const std::string& blob)
{
    return QByteArray(blob.data(), qsizetype(blob.size()));
}

TPublication ReadPublication(const TSqliteStatement& row)
{
    TPublication p;
    p.ProjectRow = row.ColumnInt(0);
    p.Published = row.ColumnInt(1) != 0;
    p.ShareID = row.ColumnText(2);
    p.AccessCode = row.ColumnText(3);
    p.PasswordSalt = PublishBytes(row.ColumnBlob(4));
    p.PasswordDigest = PublishBytes(row.ColumnBlob(5));
    p.PasswordIterations = int(row.ColumnInt(6));
    p.PreviewFolder = row.ColumnText(7);
    p.PreviewVersion = row.ColumnInt(8);
    p.PreviewError = row.ColumnText(9);
    return p;
}

std::string PublishBlob(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

TPublishStore::TPublishStore(TSqliteDatabase& db) : FDb(db)
{
}

void TPublishStore::Open()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    FDb.ExecuteScript(KPublishSchema);
}

// Gives a row whether or not it is published, for instance one that holds only a password, so
// callers have to look at Published themselves. None means that the project has no row.
std::optional<TPublication> TPublishStore::Of(qint64 projectRow)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, (std::string(KPublishSelect) + "WHERE project_id = ?1").c_str());
    if (!row.Bind(1, int64_t(projectRow)).Step())
        return std::nullopt;
    return ReadPublication(row);
}

// An empty preview_folder on a published row marks a first preview that was never stored.
// Publishing a live project again leaves its folder in place, so such a row is not touched here.
// The password stays for the next attempt.
void TPublishStore::UnpublishUnprepared()
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE sync_publications SET published = 0, share_id = NULL, access_code = NULL, "
                                 "preview_version = 0 WHERE published = 1 AND preview_folder = ''");
    update.Execute();
}

// Rows without a preview hold an empty folder name and are left out, so the set has no empty entry
// that could be mistaken for the previews folder itself.
QSet<QString> TPublishStore::PreviewFolders()
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement rows(FDb, "SELECT preview_folder FROM sync_publications WHERE preview_folder <> ''");
    QSet<QString> folders;
    while (rows.Step())
        folders.insert(rows.ColumnText(0));
    return folders;
}

// Unpublish sets the share id to NULL and Publish replaces it, so an earlier id finds nothing
// here.
std::optional<TPublication> TPublishStore::ByShareID(const QString& shareId)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, (std::string(KPublishSelect) + "WHERE share_id = ?1 AND published = 1").c_str());
    if (!row.Bind(1, shareId).Step())
        return std::nullopt;
    return ReadPublication(row);
}

// Runs inside Publish's transaction, before the row is updated. The project's own current code
// therefore still counts as taken, and publishing again with a code gives a different one.
QString TPublishStore::NewAccessCode()
{
    // A million codes: drawn until one is free among live publications
    // (unpublished rows hold none).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The draw lies in 0 to 999999 and is padded with zeros to six digits: 4217 becomes
        // "004217". It is kept as text because a number would lose those zeros.
        const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
        TSqliteStatement taken(FDb, "SELECT 1 FROM sync_publications WHERE access_code = ?1");
        if (!taken.Bind(1, code).Step())
            return code;
    }
    // Reached only when 1000 draws in a row hit taken codes. Even with 990000 codes in use the
    // chance is about 0.99 to the power of 1000, or 0.00004. The exception leaves Publish before
    // its Commit.
    throw std::runtime_error("no free access code");
}

// Makes sure that the row exists, then gives it a new share id on each call, so publishing again
// ends the previous share address. The password and preview columns are not named in the update
// and keep their values.
TPublication TPublishStore::Publish(qint64 projectRow, bool withAccessCode)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement ensure(FDb, "INSERT OR IGNORE INTO sync_publications (project_id) VALUES (?1)");
    ensure.Bind(1, int64_t(projectRow)).Execute();
    // 16 random bytes, written as 32 hex digits.
    const QString shareId = TPasswordHash::RandomBytes(16).toHex();
    TSqliteStatement update(FDb, "UPDATE sync_publications SET published = 1, share_id = ?1, access_code = ?2 WHERE project_id = ?3");
    update.Bind(1, shareId);
    // Without a code, parameter 2 stays unbound, which SQLite takes as NULL. That also removes a
    // code left by an earlier publish.
    if (withAccessCode)
        update.Bind(2, NewAccessCode());
    update.Bind(3, int64_t(projectRow)).Execute();
    transaction.Commit();
    // Reads back the committed row; the dereference relies on the insert above having made sure
    // that there is one.
    return *Of(projectRow);
}

// The row itself and its password columns stay, so a later Publish is protected by the same
// password. Clearing the folder also takes it out of PreviewFolders.
void TPublishStore::Unpublish(qint64 projectRow)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE sync_publications SET published = 0, share_id = NULL, access_code = NULL, "
                                 "preview_folder = '', preview_version = 0, preview_error = '' WHERE project_id = ?1");
    update.Bind(1, int64_t(projectRow)).Execute();
}

// The insert lets a password be set before the project was ever published; the new row then has
// published = 0.
void TPublishStore::SetPassword(qint64 projectRow, const QByteArray& salt, const QByteArray& digest, int iterations)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement ensure(FDb, "INSERT OR IGNORE INTO sync_publications (project_id) VALUES (?1)");
    ensure.Bind(1, int64_t(projectRow)).Execute();
    TSqliteStatement update(FDb, "UPDATE sync_publications SET password_salt = ?1, password_digest = ?2, "
                                 "password_iterations = ?3 WHERE project_id = ?4");
    // An empty digest removes the password: parameters 1 and 2 stay unbound and store NULL, which
    // KPublishSelect reads back as empty bytes, so HasPassword is false.
    if (digest.isEmpty())
        update.Bind(4, int64_t(projectRow)).Bind(3, int64_t(0));
    else
        update.BindBlob(1, PublishBlob(salt)).BindBlob(2, PublishBlob(digest)).Bind(3, int64_t(iterations)).Bind(4, int64_t(projectRow));
    update.Execute();
}

// Folder, version and the cleared error change in one statement, so a reader never sees a new
// folder with the old version or with the message of an earlier failure.
void TPublishStore::SetPreview(qint64 projectRow, const QString& folder, qint64 version)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE sync_publications SET preview_folder = ?1, preview_version = ?2, preview_error = '' "
                                 "WHERE project_id = ?3");
    update.Bind(1, folder).Bind(2, int64_t(version)).Bind(3, int64_t(projectRow)).Execute();
}

// Leaves folder and version alone, so a failed export keeps the previous preview in place beside
// the message.
void TPublishStore::SetPreviewError(qint64 projectRow, const QString& error)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE sync_publications SET preview_error = ?1 WHERE project_id = ?2");
    update.Bind(1, error).Bind(2, int64_t(projectRow)).Execute();
}

// sync_contacts is left out on purpose of its key: those rows belong to an account, not to a
// project, and outlive it.
void TPublishStore::DeleteRows(qint64 projectRow)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    for (const char* sql : {"DELETE FROM sync_publications WHERE project_id = ?1", "DELETE FROM sync_review_notices WHERE project_id = ?1",
                            "DELETE FROM publication_configs WHERE project_id = ?1"}) {
        TSqliteStatement statement(FDb, sql);
        statement.Bind(1, int64_t(projectRow)).Execute();
    }
}

// A project without a row and one with an empty config both give an empty string.
QString TPublishStore::Config(qint64 projectRow)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT config FROM publication_configs WHERE project_id = ?1");
    return row.Bind(1, int64_t(projectRow)).Step() ? row.ColumnText(0) : QString();
}

void TPublishStore::SetConfig(qint64 projectRow, const QString& config)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "INSERT OR REPLACE INTO publication_configs (project_id, config) VALUES (?1, ?2)");
    update.Bind(1, int64_t(projectRow)).Bind(2, config).Execute();
}

// The notice and its contacts are committed together, so neither is stored without the other.
// Replacing a contact renews its time, which moves a known address to the front of Contacts
// instead of listing it twice.
void TPublishStore::RecordReview(qint64 account, qint64 projectRow, const QStringList& emails, const QString& content, qint64 now)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement notice(FDb, "INSERT INTO sync_review_notices (account_id, project_id, emails, content, time) VALUES (?1, ?2, ?3, ?4, ?5)");
    notice.Bind(1, int64_t(account)).Bind(2, int64_t(projectRow)).Bind(3, emails.join(QLatin1Char(','))).Bind(4, content)
        .Bind(5, int64_t(now)).Execute();
    TSqliteStatement contact(FDb, "INSERT OR REPLACE INTO sync_contacts (account_id, email, time) VALUES (?1, ?2, ?3)");
    for (const QString& email : emails) {
        contact.Bind(1, int64_t(account)).Bind(2, email).Bind(3, int64_t(now)).Execute();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next address needs this.
        contact.Reset();
    }
    transaction.Commit();
}

// All addresses of one notice share the same time, so the email is the second sort key and keeps
// their order stable. SQLite reads a negative limit as no limit.
QStringList TPublishStore::Contacts(qint64 account, int limit)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT email FROM sync_contacts WHERE account_id = ?1 ORDER BY time DESC, email LIMIT ?2");
    row.Bind(1, int64_t(account)).Bind(2, int64_t(limit));
    QStringList emails;
    while (row.Step())
        emails << row.ColumnText(0);
    return emails;
}

// Counts notices, not addresses: one notice to three people counts once. The moment itself is
// included. COUNT gives a row even when nothing matches, so the result of Step needs no check.
qint64 TPublishStore::ReviewsSince(qint64 account, qint64 since)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT COUNT(*) FROM sync_review_notices WHERE account_id = ?1 AND time >= ?2");
    row.Bind(1, int64_t(account)).Bind(2, int64_t(since)).Step();
    return row.ColumnInt(0);
}

} // namespace PlvService
