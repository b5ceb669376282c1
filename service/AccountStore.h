#pragma once
// The accounts of the service: registration, password checks with a throttle
// on repeated failures, login tokens with an expiry, and the abnormal mark.
// Passwords are kept only as salted PBKDF2 digests and tokens only as their
// SHA-256, so the database file holds neither in clear.
#include "GuessLimit.h"
#include "SqliteDatabase.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace PlvService {

struct TAccountRecord {
    qint64 ID = 0;
    QString Email;
    QString Name;
    QString Team;
    QString Experience;
    QString Profession;
    int Medal = 0;
    bool Abnormal = false;
};

enum class TLoginOutcome { Ok, WrongCredentials, Throttled, Abnormal };

class TAccountStore {
public:
    // Consecutive failures that start the throttle, and its first wait.
    static constexpr int FreeFailures = 5;
    static constexpr qint64 FirstLockSeconds = 30;
    static constexpr qint64 LongestLockSeconds = 15 * 60;
    static constexpr qint64 TokenLifeSeconds = 30 * 24 * 3600;
    // The longest a try waits for the tries before it to be checked.
    static constexpr int LongestTryWaitSeconds = 30;

    explicit TAccountStore(TSqliteDatabase& db);
    void Open();

    // Nothing when the e-mail (in any letter case) is taken.
    std::optional<TAccountRecord> Register(const TAccountRecord& account, const QString& password);
    // On Throttled, retryAfter holds the seconds left to wait. Tries still
    // being checked count against the free failures as if they failed, so
    // that tries sent at once get no more digests between them than tries
    // sent one by one; a try beyond them waits for one of them to end
    // rather than being refused, and only a wrong password is a failure.
    TLoginOutcome Login(const QString& email, const QString& password, TAccountRecord& account, qint64& retryAfter);
    // A new token for the account; the caller hands it out once.
    QString IssueToken(qint64 accountId);
    // The account of a live token of a normal account.
    std::optional<TAccountRecord> AccountOfToken(const QString& token);
    void RevokeToken(const QString& token);
    // Whether the e-mail (an account's or not) has failed logins on record.
    bool HasFailures(const QString& email);
    // Marks the account abnormal and drops its tokens; false when there is none.
    bool MarkAbnormal(const QString& email);

    // Seconds since the epoch; tests move it.
    virtual qint64 Now() const;
    virtual ~TAccountStore() = default;

private:
    struct TStoredPassword {
        qint64 ID = 0;
        QByteArray Salt;
        QByteArray Digest;
        int Iterations = 0;
        int Failures = 0;
        qint64 LockedUntil = 0;
        bool Abnormal = false;
    };
    std::optional<TStoredPassword> FindPassword(const QString& email);
    std::optional<TAccountRecord> Find(qint64 id);
    // Lets a try of the account go ahead once the tries in flight leave it
    // room; the seconds it must wait instead when it is locked (nothing
    // claimed then).
    qint64 ClaimTry(qint64 id);
    // How many tries may be in flight for the account now; 0 while it is locked.
    int RoomForTries(qint64 id, qint64& lockedFor);
    // Ends a claimed try: a wrong password is counted (and may lock the
    // account), a right one clears the count.
    void EndTry(qint64 id, bool right);
    void ReleaseTry(qint64 id);
    void RecordFailure(qint64 id);
    void ClearFailures(qint64 id);

    TSqliteDatabase& FDb;
    // The tries of each account whose digest is being made.
    std::mutex FTryLock;
    std::condition_variable FTryEnded;
    QHash<qint64, int> FTriesInFlight;
    // An e-mail without an account is throttled as an account would be, so
    // that the answer after five failures does not tell which e-mails exist.
    TGuessLimit FUnknownEmails{TGuessLimit::TRule{FreeFailures, FirstLockSeconds, LongestLockSeconds, 24 * 3600}};
};

} // namespace PlvService
