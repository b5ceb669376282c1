/*
 * Keeps accounts and login tokens in SQLite, and holds passwords and tokens there only as digests.
 * Open must run first, as it makes the tables the other methods use. A login reads the stored
 * password, claims a try, derives the slow digest with no lock held, then records the result and
 * gives the try back. Failure counts and lock times live in the accounts table, while the tries
 * under way are counted in FTriesInFlight under FTryLock, so parallel guesses can't outrun the
 * recorded count.
 */
#include "AccountStore.h"
#include "SqliteSnapshot.h"

#include "PasswordHash.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>

namespace PlvService {

namespace {

// IF NOT EXISTS lets this run at each start, but it leaves an existing table as it is: a column
// added here does not reach databases already made.
const char* const KAccountSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    email TEXT NOT NULL,
    email_key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    team TEXT NOT NULL,
    experience TEXT NOT NULL,
    profession TEXT NOT NULL,
    medal INTEGER NOT NULL DEFAULT 0,
    abnormal INTEGER NOT NULL DEFAULT 0,
    pw_salt TEXT NOT NULL,
    pw_digest TEXT NOT NULL,
    pw_iterations INTEGER NOT NULL,
    failures INTEGER NOT NULL DEFAULT 0,
    locked_until INTEGER NOT NULL DEFAULT 0,
    created TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS account_tokens (
    token_digest TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    expires INTEGER NOT NULL
);
)SQL";

// ReadAccount reads these by position, so the two must change together.
const char* const KAccountColumns = "id, email, name, team, experience, profession, medal, abnormal";

QString EmailKey(const QString& email)
{
    return email.trimmed().toCaseFolded();
}

TAccountRecord ReadAccount(const TSqliteStatement& row)
{
    TAccountRecord account;
    account.ID = row.ColumnInt(0);
    account.Email = row.ColumnText(1);
    account.Name = row.ColumnText(2);
    account.Team = row.ColumnText(3);
    account.Experience = row.ColumnText(4);
    account.Profession = row.ColumnText(5);
    account.Medal = int(row.ColumnInt(6));
    account.Abnormal = row.ColumnInt(7) != 0;
    return account;
}

// The digest an unknown e-mail is checked against, so that a refusal takes
// as long whether or not the account exists.
const QByteArray& DummySalt()
{
    static const QByteArray salt = TPasswordHash::NewSalt();
    return salt;
}

} // namespace

TAccountStore::TAccountStore(TSqliteDatabase& db) : FDb(db)
{
}

void TAccountStore::Open()
{
    // One transaction, so that the tables are made together or not at all.
    TSqliteTransaction transaction(FDb);
    FDb.ExecuteScript(KAccountSchema);
    transaction.Commit();
}

qint64 TAccountStore::Now() const
{
    return QDateTime::currentSecsSinceEpoch();
}

std::optional<TAccountRecord> TAccountStore::Register(const TAccountRecord& account, const QString& password)
{
    // The slow digest is made outside the lock, so other requests go on meanwhile.
    const QByteArray salt = TPasswordHash::NewSalt();
    const QByteArray digest = TPasswordHash::Derive(password, salt);
    // The check and the insert share a transaction, so two registrations of one e-mail can't both
    // find it free; UNIQUE on email_key backs this up.
    TSqliteTransaction transaction(FDb);
    TSqliteStatement taken(FDb, "SELECT 1 FROM accounts WHERE email_key = ?1");
    if (taken.Bind(1, EmailKey(account.Email)).Step())
        return std::nullopt;
    TSqliteStatement insert(FDb,
                            "INSERT INTO accounts (email, email_key, name, team, experience, profession, pw_salt, "
                            "pw_digest, pw_iterations, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.Bind(1, account.Email.trimmed()).Bind(2, EmailKey(account.Email)).Bind(3, account.Name);
    insert.Bind(4, account.Team).Bind(5, account.Experience).Bind(6, account.Profession);
    insert.Bind(7, QString::fromLatin1(salt.toHex())).Bind(8, QString::fromLatin1(digest.toHex()));
    // The iteration count is stored with each digest, and Login derives with the stored one, so
    // raising the constant leaves older passwords usable.
    insert.Bind(9, int64_t(TPasswordHash::Iterations)).Bind(10, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    insert.Execute();
    const qint64 id = FDb.LastInsertId();
    transaction.Commit();
    // Read back from the table, so the result carries the id and the column defaults for medal and
    // abnormal.
    return Find(id);
}

std::optional<TAccountStore::TStoredPassword> TAccountStore::FindPassword(const QString& email)
{
    // The lock covers just this read and is released before the caller starts the slow digest.
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement row(FDb, "SELECT id, pw_salt, pw_digest, pw_iterations, failures, locked_until, abnormal "
                              "FROM accounts WHERE email_key = ?1");
    if (!row.Bind(1, EmailKey(email)).Step())
        return std::nullopt;
    TStoredPassword stored;
    stored.ID = row.ColumnInt(0);
    stored.Salt = QByteArray::fromHex(row.ColumnText(1).toLatin1());
    stored.Digest = QByteArray::fromHex(row.ColumnText(2).toLatin1());
    stored.Iterations = int(row.ColumnInt(3));
    stored.Failures = int(row.ColumnInt(4));
    stored.LockedUntil = row.ColumnInt(5);
    stored.Abnormal = row.ColumnInt(6) != 0;
    return stored;
}

TLoginOutcome TAccountStore::Login(const QString& email, const QString& password, TAccountRecord& account, qint64& retryAfter)
{
    const std::optional<TStoredPassword> stored = FindPassword(email);
    if (!stored) {
        // Unknown e-mails have no row to count failures in, so FUnknownEmails limits them under
        // the same key; they can be throttled like real accounts.
        if (const qint64 wait = FUnknownEmails.Attempt(EmailKey(email), Now())) {
            retryAfter = wait;
            return TLoginOutcome::Throttled;
        }
        // The result is dropped; the call is made only for the time it takes.
        TPasswordHash::Derive(password, DummySalt());
        return TLoginOutcome::WrongCredentials;
    }
    // From here on the claimed try must be given back, by EndTry once there is a verdict or by
    // ReleaseTry if the digest throws.
    if (const qint64 wait = ClaimTry(stored->ID)) {
        retryAfter = wait;
        return TLoginOutcome::Throttled;
    }
    bool right = false;
    try {
        right = TPasswordHash::SameDigest(TPasswordHash::Derive(password, stored->Salt, stored->Iterations), stored->Digest);
    } catch (...) {
        // No verdict was reached, so the try is returned without counting a failure.
        ReleaseTry(stored->ID);
        throw;
    }
    EndTry(stored->ID, right);
    if (!right)
        return TLoginOutcome::WrongCredentials;
    // Only someone who knows the password learns that the account is refused.
    if (stored->Abnormal)
        return TLoginOutcome::Abnormal;
    // The account may have gone since FindPassword; the record is then empty, with the outcome
    // still Ok.
    account = Find(stored->ID).value_or(TAccountRecord());
    return TLoginOutcome::Ok;
}

// Returns 0 once a try is claimed, otherwise the seconds to wait. With two failures left before
// the lock, two logins may derive at once and a third waits here for one of them to end.
qint64 TAccountStore::ClaimTry(qint64 id)
{
    // Set once, before the loop, so repeated wake-ups don't extend the wait; the steady clock
    // ignores changes to the system time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(LongestTryWaitSeconds);
    std::unique_lock<std::mutex> tries(FTryLock);
    for (;;) {
        qint64 lockedFor = 0;
        // Asked again after each wake-up, since the try that just ended may have locked the
        // account or cleared its failures.
        const int room = RoomForTries(id, lockedFor);
        if (lockedFor > 0)
            return lockedFor;
        if (FTriesInFlight.value(id) < room) {
            ++FTriesInFlight[id];
            return 0;
        }
        // Waiting releases FTryLock, which ReleaseTry needs. On timeout the caller is told to
        // retry in one second.
        if (FTryEnded.wait_until(tries, giveUp) == std::cv_status::timeout)
            return 1;
    }
}

int TAccountStore::RoomForTries(qint64 id, qint64& lockedFor)
{
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement current(FDb, "SELECT failures, locked_until FROM accounts WHERE id = ?1");
    // With no row there are no failures to read, so one try is let through.
    if (!current.Bind(1, int64_t(id)).Step())
        return 1;
    const qint64 now = Now();
    if (current.ColumnInt(1) > now) {
        lockedFor = current.ColumnInt(1) - now;
        return 0;
    }
    // Once its wait is over the account gets one try at a time: the next
    // failure locks it again for longer.
    return std::max(1, FreeFailures - int(current.ColumnInt(0)));
}

// The result is stored before the try is released. The other way round, a waiting login could
// claim a try against the old count.
void TAccountStore::EndTry(qint64 id, bool right)
{
    if (right)
        ClearFailures(id);
    else
        RecordFailure(id);
    ReleaseTry(id);
}

void TAccountStore::ReleaseTry(qint64 id)
{
    {
        const std::lock_guard<std::mutex> tries(FTryLock);
        // Entries are removed at zero, so the map holds only accounts with a login under way.
        if (--FTriesInFlight[id] <= 0)
            FTriesInFlight.remove(id);
    }
    // Waiters for all accounts share this one condition, so waking a single one could pick a login
    // for another account and leave the right one asleep.
    FTryEnded.notify_all();
}

void TAccountStore::RecordFailure(qint64 id)
{
    // Reading and writing the count in one transaction keeps parallel failures from overwriting
    // each other.
    TSqliteTransaction transaction(FDb);
    TSqliteStatement current(FDb, "SELECT failures FROM accounts WHERE id = ?1");
    if (!current.Bind(1, int64_t(id)).Step())
        return;
    const int failures = int(current.ColumnInt(0)) + 1;
    qint64 lockedUntil = 0;
    if (failures >= FreeFailures) {
        // The failure that reaches FreeFailures locks for FirstLockSeconds, the next for twice
        // that, the one after for four times. Stopping at 10 doublings bounds the shift, and
        // LongestLockSeconds caps the result.
        const int doublings = std::min(failures - FreeFailures, 10);
        lockedUntil = Now() + std::min(LongestLockSeconds, FirstLockSeconds << doublings);
    }
    TSqliteStatement update(FDb, "UPDATE accounts SET failures = ?1, locked_until = ?2 WHERE id = ?3");
    update.Bind(1, int64_t(failures)).Bind(2, int64_t(lockedUntil)).Bind(3, int64_t(id)).Execute();
    transaction.Commit();
}

// Stays true after a lock has run out, until a right password clears the count.
bool TAccountStore::HasFailures(const QString& email)
{
    const std::optional<TStoredPassword> stored = FindPassword(email);
    return stored ? stored->Failures > 0 : FUnknownEmails.HasFailed(EmailKey(email), Now());
}

void TAccountStore::ClearFailures(qint64 id)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement update(FDb, "UPDATE accounts SET failures = 0, locked_until = 0 WHERE id = ?1");
    update.Bind(1, int64_t(id)).Execute();
}

std::optional<TAccountRecord> TAccountStore::Find(qint64 id)
{
    const TSqliteSnapshot snapshot(FDb);
    const std::string sql = std::string("SELECT ") + KAccountColumns + " FROM accounts WHERE id = ?1";
    TSqliteStatement row(FDb, sql.c_str());
    if (!row.Bind(1, int64_t(id)).Step())
        return std::nullopt;
    return ReadAccount(row);
}

// The plain token exists only in the return value; the table gets its digest, so a lost token
// can't be read back.
QString TAccountStore::IssueToken(qint64 accountId)
{
    const QString token = TPasswordHash::NewToken();
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    // Old tokens are cleared on each issue. The test matches AccountOfToken, where a token is
    // valid only while expires is later than now.
    TSqliteStatement expired(FDb, "DELETE FROM account_tokens WHERE expires <= ?1");
    expired.Bind(1, int64_t(Now())).Execute();
    TSqliteStatement insert(FDb, "INSERT INTO account_tokens (token_digest, account_id, expires) VALUES (?1, ?2, ?3)");
    insert.Bind(1, TPasswordHash::TokenDigest(token)).Bind(2, int64_t(accountId)).Bind(3, int64_t(Now() + TokenLifeSeconds));
    insert.Execute();
    return token;
}

std::optional<TAccountRecord> TAccountStore::AccountOfToken(const QString& token)
{
    if (token.isEmpty())
        return std::nullopt;
    const TSqliteSnapshot snapshot(FDb);
    TSqliteStatement row(FDb, "SELECT account_id FROM account_tokens WHERE token_digest = ?1 AND expires > ?2");
    if (!row.Bind(1, TPasswordHash::TokenDigest(token)).Bind(2, int64_t(Now())).Step())
        return std::nullopt;
    // Find opens its own snapshot inside this one, so snapshots must be able to nest.
    std::optional<TAccountRecord> account = Find(row.ColumnInt(0));
    // MarkAbnormal deletes the tokens, but a login already past its check can still issue one
    // afterwards; this refuses it.
    if (!account || account->Abnormal)
        return std::nullopt;
    return account;
}

// An unknown token matches no row and is no error.
void TAccountStore::RevokeToken(const QString& token)
{
    std::lock_guard<TSqliteWriteLock> guard(FDb.Lock());
    TSqliteStatement remove(FDb, "DELETE FROM account_tokens WHERE token_digest = ?1");
    remove.Bind(1, TPasswordHash::TokenDigest(token)).Execute();
}

bool TAccountStore::MarkAbnormal(const QString& email)
{
    TSqliteTransaction transaction(FDb);
    TSqliteStatement update(FDb, "UPDATE accounts SET abnormal = 1 WHERE email_key = ?1");
    update.Bind(1, EmailKey(email)).Execute();
    // Must be read before the next statement changes the count. An account already marked still
    // matches, so false means only that the e-mail is unknown.
    if (FDb.Changes() == 0)
        return false;
    // In the same transaction as the mark, so the account is never suspended with its old tokens
    // left in the table.
    TSqliteStatement remove(FDb, "DELETE FROM account_tokens WHERE account_id IN "
                                 "(SELECT id FROM accounts WHERE email_key = ?1)");
    remove.Bind(1, EmailKey(email)).Execute();
    transaction.Commit();
    return true;
}

} // namespace PlvService
