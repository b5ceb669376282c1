/*
 * Keeps a failure count and an end of wait per key, worked out from the times that callers pass
 * in. The public methods take FLock and the private ones expect it held, because one thread cannot
 * lock this mutex twice. A failure goes through FailedLocked, which may first push other keys out;
 * a success removes the key's entry whole.
 */
#include "GuessLimit.h"

#include <algorithm>

namespace PlvService {

qint64 TGuessLimit::WaitSeconds(const QString& key, qint64 now) const
{
    const std::lock_guard<std::mutex> hold(FLock);
    return WaitLocked(key, now);
}

qint64 TGuessLimit::WaitLocked(const QString& key, qint64 now) const
{
    const auto it = FEntries.constFind(key);
    return it == FEntries.cend() ? 0 : std::max<qint64>(0, it->WaitUntil - now);
}

void TGuessLimit::Failed(const QString& key, qint64 now)
{
    const std::lock_guard<std::mutex> hold(FLock);
    FailedLocked(key, now);
}

qint64 TGuessLimit::Attempt(const QString& key, qint64 now)
{
    const std::lock_guard<std::mutex> hold(FLock);
    if (const qint64 wait = WaitLocked(key, now))
        return wait;
    FailedLocked(key, now);
    return 0;
}

bool TGuessLimit::HasFailed(const QString& key, qint64 now) const
{
    const std::lock_guard<std::mutex> hold(FLock);
    const auto it = FEntries.constFind(key);
    return it != FEntries.cend() && it->Failures > 0 && now - it->LastFailure <= FRule.ForgetAfterSeconds;
}

void TGuessLimit::FailedLocked(const QString& key, qint64 now)
{
    // Room is made before the entry is added, as MakeRoom would drop a new entry that does not
    // wait yet.
    if (!FEntries.contains(key) && FEntries.size() >= FMaxKeys)
        MakeRoom(now);
    TEntry& entry = FEntries[key];
    if (entry.Failures > 0 && now - entry.LastFailure > FRule.ForgetAfterSeconds)
        entry = TEntry();
    ++entry.Failures;
    entry.LastFailure = now;
    if (entry.Failures >= FRule.FreeFailures) {
        // With the default rule the fifth failure waits 30 seconds, the sixth 60, the ninth 480,
        // and the tenth 900 instead of 960 because of the ceiling. Capping the doublings keeps the
        // shift from overflowing.
        const int doublings = std::min(entry.Failures - FRule.FreeFailures, 20);
        entry.WaitUntil = now + std::min(FRule.LongestWaitSeconds, FRule.FirstWaitSeconds << doublings);
    }
}

void TGuessLimit::Succeeded(const QString& key)
{
    const std::lock_guard<std::mutex> hold(FLock);
    FEntries.remove(key);
}

void TGuessLimit::MakeRoom(qint64 now)
{
    // A key still within its free failures has a WaitUntil of 0, so it goes here too and its count
    // starts over.
    for (auto it = FEntries.begin(); it != FEntries.end();)
        it = it->WaitUntil <= now ? FEntries.erase(it) : std::next(it);
    // Every key waits: the oldest waits go first.
    while (FEntries.size() >= FMaxKeys) {
        auto oldest = FEntries.begin();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if (it->WaitUntil < oldest->WaitUntil)
                oldest = it;
        FEntries.erase(oldest);
    }
}

} // namespace PlvService
