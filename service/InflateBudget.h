#pragma once
// The service's room for uploaded archives being unpacked. Each request's
// limit (the owner's room, a team archive's or a template's) bounds one
// upload; this bounds them all together, so that uploads sent at once cannot
// take the service's memory many times over. A request holds its share for
// as long as it keeps the unpacked bytes; one that finds no room waits its
// turn for a while and is then refused as busy.
#include "ServiceReply.h"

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
        TLease(TInflateBudget* budget, qint64 bytes) : FBudget(budget), FBytes(bytes) {}
        void Release();

        TInflateBudget* FBudget = nullptr;
        qint64 FBytes = 0;
    };

    // What an upload holds for each byte it unpacks to while it is checked
    // and stored: the unpacked bytes, the row the database builds of them
    // whole, and the copies and caches on the way (a push of 8 MiB peaks at
    // some 23 MiB in a sanitized build).
    static constexpr qint64 HeldPerUnpackedByte = 3;

    // Holds the share of an upload that unpacks to `unpacked` bytes (a
    // request larger than the whole room holds all of it, and so runs
    // alone). Requests get their share in the order they asked; one that
    // cannot have it within the wait raises EServiceRefusal with ServiceBusy.
    TLease Take(qint64 unpacked);

    // Told each time a share is taken, with what the shares then held come
    // to and the room: the service's log shows how full its room is. Set
    // before the first request.
    using TOnTaken = std::function<void(qint64 held, qint64 room)>;
    void SetOnTaken(TOnTaken told) { FOnTaken = std::move(told); }

private:
    void Give(qint64 bytes);

    const qint64 FMaxBytes;
    const std::chrono::milliseconds FWait;
    std::mutex FLock;
    std::condition_variable FChanged;
    qint64 FHeld = 0;
    std::list<qint64> FQueue; // the shares still waiting, first come first
    TOnTaken FOnTaken;
};

} // namespace PlvService
