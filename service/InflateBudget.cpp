#include "InflateBudget.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace PlvService {

TInflateBudget::TInflateBudget(qint64 maxBytes, std::chrono::milliseconds wait) : FMaxBytes(std::max<qint64>(1, maxBytes)), FWait(wait)
{
}

TInflateBudget::TLease TInflateBudget::Take(qint64 unpacked)
{
    const qint64 share = std::clamp<qint64>(unpacked, 0, FMaxBytes / HeldPerUnpackedByte) * HeldPerUnpackedByte;
    if (share == 0)
        return TLease();
    std::unique_lock<std::mutex> hold(FLock);
    const auto me = FQueue.insert(FQueue.end(), share);
    // Only the first in line may take room: a large upload is not passed by
    // a stream of small ones forever.
    const bool fits = FChanged.wait_for(hold, FWait, [&] { return FQueue.begin() == me && FHeld + share <= FMaxBytes; });
    FQueue.erase(me);
    if (!fits) {
        // The next in line may fit where this one did not.
        FChanged.notify_all();
        throw EServiceRefusal(TReplyCode::ServiceBusy,
                              QStringLiteral("The service is busy unpacking other uploads. Please try again in a minute."));
    }
    FHeld += share;
    const qint64 held = FHeld;
    FChanged.notify_all();
    hold.unlock();
    if (FOnTaken)
        FOnTaken(held, FMaxBytes);
    return TLease(this, share);
}

void TInflateBudget::Give(qint64 bytes)
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FHeld -= bytes;
    }
    FChanged.notify_all();
}

TInflateBudget::TLease& TInflateBudget::TLease::operator=(TLease&& other) noexcept
{
    if (this != &other) {
        Release();
        FBudget = std::exchange(other.FBudget, nullptr);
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
        FBudget->Give(FBytes);
    FBudget = nullptr;
    FBytes = 0;
}

} // namespace PlvService
