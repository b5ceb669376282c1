#pragma once
// The accounts of the service: registration, password checks with a throttle
// on repeated failures, login tokens with an expiry, and the abnormal mark.
// Passwords are kept only as salted PBKDF2 digests and tokens only as their
// SHA-256, so the database file holds neither in clear.
#include "GuessLimit.h"
#include "SqliteDatabase.h"

#include <QString>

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

    explicit TAccountStore(TSqliteDatabase& db);
    void Open();

    // Nothing when the e-mail (in any letter case) is taken.
    std::optional<TAccountRecord> Register(const TAccountRecord& account, const QString& password);
    // On Throttled, retryAfter holds the seconds left to wait. Each try is
    // counted as a failure before its password is checked (a success
    // clears the count), so that tries sent at once cannot all pass the
    // check before any of them is counted.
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
    // Counts a try against the account; the seconds it must wait instead
    // when it is locked (nothing counted then).
    qint64 ClaimTry(qint64 id);
    void ClearFailures(qint64 id);

    TSqliteDatabase& FDb;
    // An e-mail without an account is throttled as an account would be, so
    // that the answer after five failures does not tell which e-mails exist.
    TGuessLimit FUnknownEmails{TGuessLimit::TRule{FreeFailures, FirstLockSeconds, LongestLockSeconds, 24 * 3600}};
};

} // namespace PlvService
