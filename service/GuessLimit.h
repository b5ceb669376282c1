#pragma once
// Slows down guessing: a key (a share, an e-mail, a client address) may fail
// a few times freely; then it waits, 30 seconds at first and twice as long
// after each further failure, up to a ceiling. Failures are forgotten after
// a quiet while or on success. Kept in memory, bounded in size: a key whose
// wait is over is the first to go when the table is full.
#include <QHash>
#include <QString>

#include <mutex>

namespace PlvService {

class TGuessLimit {
public:
    struct TRule {
        int FreeFailures = 5;
        qint64 FirstWaitSeconds = 30;
        qint64 LongestWaitSeconds = 15 * 60;
        qint64 ForgetAfterSeconds = 24 * 3600;
    };

    explicit TGuessLimit(TRule rule, int maxKeys = 100000) : FRule(rule), FMaxKeys(maxKeys) {}

    // The seconds the key still has to wait before its next try; 0: it may try.
    qint64 WaitSeconds(const QString& key, qint64 now) const;
    void Failed(const QString& key, qint64 now);
    void Succeeded(const QString& key);
    // The wait and the failure in one step, for a try that is known to
    // fail: tries that come at once are each counted before the next one
    // is let through. 0: this try may go ahead (and is counted).
    qint64 Attempt(const QString& key, qint64 now);
    // Whether the key has failures it still remembers.
    bool HasFailed(const QString& key, qint64 now) const;

private:
    qint64 WaitLocked(const QString& key, qint64 now) const;
    void FailedLocked(const QString& key, qint64 now);
    struct TEntry {
        int Failures = 0;
        qint64 LastFailure = 0;
        qint64 WaitUntil = 0;
    };

    void MakeRoom(qint64 now);

    const TRule FRule;
    const int FMaxKeys;
    mutable std::mutex FLock;
    QHash<QString, TEntry> FEntries;
};

} // namespace PlvService
