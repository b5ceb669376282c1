/*
 * Hands out shares of a fixed number of bytes to threads that wait in a queue. Take queues a
 * waiter and sleeps until NextInTurn picks it and Fits finds room, then books the share under its
 * account; the lease it returns books it back through Give. FLock guards the queue and the counts,
 * and a finished wait or a returned share wakes all waiters, since either can change whose turn it
 * is or what fits. A lease keeps a plain pointer, so the budget must outlive its leases.
 */
#include "InflateBudget.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <utility>

namespace PlvService {

TInflateBudget::TInflateBudget(qint64 maxBytes, std::chrono::milliseconds wait) : FMaxBytes(std::max<qint64>(1, maxBytes)), FWait(wait)
{
}

TInflateBudget::TLease TInflateBudget::Take(qint64 account, qint64 unpacked)
{
    // Clamping before multiplying keeps the product from overflowing: in a room of 100 bytes a
    // request for 50 is cut to 33 and holds 99.
    const qint64 share = std::clamp<qint64>(unpacked, 0, FMaxBytes / HeldPerUnpackedByte) * HeldPerUnpackedByte;
    if (share == 0)
        return TLease();
    std::unique_lock<std::mutex> hold(FLock);
    const auto me = FQueue.insert(FQueue.end(), TWaiter{account, share});
    // Only the one whose turn it is may take room: a large upload is not
    // passed by a stream of small ones forever.
    const bool fits = FChanged.wait_for(hold, FWait, [&] { return NextInTurn() == me && Fits(*me); });
    FQueue.erase(me);
    if (!fits) {
        // The next in line may fit where this one did not.
        FChanged.notify_all();
        throw EServiceRefusal(TReplyCode::ServiceBusy,
                              QStringLiteral("The service is busy unpacking other uploads. Please try again in a minute."));
    }
    FHeld += share;
    FHeldBy[account] += share;
    // Turns count from 1, so the 0 that NextInTurn reads for an account without an entry puts it
    // ahead of those served before.
    FLastTurn[account] = ++FTurns;
    ForgetIdleTurns();
    const qint64 held = FHeld;
    FChanged.notify_all();
    // The callback runs without the lock, on the sum copied while it was held.
    hold.unlock();
    if (FOnTaken)
        FOnTaken(held, FMaxBytes);
    return TLease(this, account, share);
}

TInflateBudget::TQueue::const_iterator TInflateBudget::NextInTurn() const
{
    // The first waiter of each account, in the order they came; of those,
    // the one whose account was served longest ago (or never).
    auto next = FQueue.cend();
    quint64 oldestTurn = 0;
    QSet<qint64> seen;
    for (auto it = FQueue.cbegin(); it != FQueue.cend(); ++it) {
        if (seen.contains(it->Account))
            continue;
        seen.insert(it->Account);
        const quint64 turn = FLastTurn.value(it->Account);
        if (next == FQueue.cend() || turn < oldestTurn) {
            next = it;
            oldestTurn = turn;
        }
    }
    return next;
}

void TInflateBudget::ForgetIdleTurns()
{
    constexpr qsizetype Remembered = 1024;
    if (FLastTurn.size() <= Remembered)
        return;
    QSet<qint64> busy(FHeldBy.keyBegin(), FHeldBy.keyEnd());
    for (const TWaiter& waiter : FQueue)
        busy.insert(waiter.Account);
    FLastTurn.removeIf([&](const auto& turn) { return !busy.contains(turn.key()); });
}

bool TInflateBudget::Fits(const TWaiter& waiter) const
{
    const qint64 own = FHeldBy.value(waiter.Account);
    // In a room of 90 an account that holds 30 can take 15 more, while one that holds nothing may
    // take all 90 if they are free.
    return FHeld + waiter.Share <= FMaxBytes && (own == 0 || own + waiter.Share <= AccountRoom());
}

void TInflateBudget::Give(qint64 account, qint64 bytes)
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FHeld -= bytes;
        if ((FHeldBy[account] -= bytes) <= 0)
            FHeldBy.remove(account);
    }
    FChanged.notify_all();
}

TInflateBudget::TLease& TInflateBudget::TLease::operator=(TLease&& other) noexcept
{
    if (this != &other) {
        // The share held so far goes back first, or its bytes would stay booked for good.
        Release();
        FBudget = std::exchange(other.FBudget, nullptr);
        FAccount = std::exchange(other.FAccount, 0);
        FBytes = std::exchange(other.FBytes, 0);
    }
    return *this;
}

TInflateBudget::TLease::~TLease()
{
    Release();
}

void TInflateBudget::TLease::Release()
{
    if (FBudget)
        FBudget->Give(FAccount, FBytes);
    FBudget = nullptr;
    FBytes = 0;
}

} // namespace PlvService
