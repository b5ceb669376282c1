#pragma once
// The service's room for uploaded archives being unpacked. Each request's
// limit (the owner's room, a team archive's or a template's) bounds one
// upload; this bounds them all together, so that uploads sent at once cannot
// take the service's memory many times over. A request holds its share for
// as long as it keeps the unpacked bytes; one that finds no room waits its
// turn for a while and is then refused as busy. Turns go round the accounts
// that wait, the one served longest ago first, so that one account's stream
// of uploads never makes another's wait behind all of it.
#include "ServiceReply.h"

#include <QHash>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>

namespace PlvService {

class TInflateBudget {
public:
    // The room, in bytes, and how long a request waits for its share.
    TInflateBudget(qint64 maxBytes, std::chrono::milliseconds wait);
    TInflateBudget(const TInflateBudget&) = delete;
    TInflateBudget& operator=(const TInflateBudget&) = delete;

    // A share of the room, given back when it ends.
    class TLease {
    public:
        TLease() = default;
        TLease& operator=(TLease&& other) noexcept;
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        ~TLease();

    private:
        friend class TInflateBudget;
        TLease(TInflateBudget* budget, qint64 account, qint64 bytes) : FBudget(budget), FAccount(account), FBytes(bytes) {}
        void Release();

        TInflateBudget* FBudget = nullptr;
        qint64 FAccount = 0;
        qint64 FBytes = 0;
    };

    // What an upload holds for each byte it unpacks to while it is checked
    // and stored: the unpacked bytes, the row the database builds of them
    // whole, and the copies and caches on the way (a push of 8 MiB peaks at
    // some 23 MiB in a sanitized build).
    static constexpr qint64 HeldPerUnpackedByte = 3;

    // Holds the share of the account's upload that unpacks to `unpacked`
    // bytes (a request larger than the whole room holds all of it, and so
    // runs alone). Of the accounts waiting, the next share goes to the one
    // served longest ago, and an account's own requests get theirs in the
    // order they asked; an account that already holds some of the
    // room may not take more than half of it, so another account's upload
    // finds room beside it. A request that cannot have its share within the
    // wait raises EServiceRefusal with ServiceBusy.
    TLease Take(qint64 account, qint64 unpacked);

    // The most of the room an account holds by more than one upload.
    qint64 AccountRoom() const { return FMaxBytes / 2; }

    // Told each time a share is taken, with what the shares then held come
    // to and the room: the service's log shows how full its room is. Set
    // before the first request.
    using TOnTaken = std::function<void(qint64 held, qint64 room)>;
    void SetOnTaken(TOnTaken told) { FOnTaken = std::move(told); }

private:
    struct TWaiter {
        qint64 Account = 0;
        qint64 Share = 0;
    };
    using TQueue = std::list<TWaiter>;

    void Give(qint64 account, qint64 bytes);
    // The waiter whose turn it is; end() when none waits. Under FLock.
    TQueue::const_iterator NextInTurn() const;
    bool Fits(const TWaiter& waiter) const;
    // Forgets the turns of accounts that neither wait nor hold anything.
    void ForgetIdleTurns();

    const qint64 FMaxBytes;
    const std::chrono::milliseconds FWait;
    std::mutex FLock;
    std::condition_variable FChanged;
    qint64 FHeld = 0;
    QHash<qint64, qint64> FHeldBy; // account -> what its shares hold now
    QHash<qint64, quint64> FLastTurn; // account -> when it last took a share
    quint64 FTurns = 0;
    TQueue FQueue;                 // the shares still waiting, first come first
    TOnTaken FOnTaken;
};

} // namespace PlvService
