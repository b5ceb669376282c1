#include "platform/rtl/TFreeNotifier.h"

#include <mutex>

namespace Rtl {

namespace {

// Guards the making of tokens: asks from two threads at once must make one.
// Taken only on an object's first ask, so one lock for all objects is enough.
std::mutex& LifeLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

TFreeNotifier::~TFreeNotifier()
{
    NotifyFreeing();
}

std::weak_ptr<const void> TFreeNotifier::LifeToken() const
{
    // Dying (or dead to the handlers being told): no token may outlive that.
    if (FDestroying)
        return {};
    if (!FLifeMade.load(std::memory_order_acquire))
        MakeLife();
    return FLife;
}

void TFreeNotifier::MakeLife() const
{
    const std::lock_guard<std::mutex> guard(LifeLock());
    if (FLifeMade.load(std::memory_order_relaxed))
        return;
    FLife = std::make_shared<char>(0);
    FLifeMade.store(true, std::memory_order_release);
}

TFreeNotifier::TNotifyId TFreeNotifier::AddFreeNotify(TFreeHandler handler)
{
    // Handlers removed earlier were only blanked; outside the walk they can
    // go, so an object that is watched and let go of many times (a component
    // that runs animation after animation) keeps a short list.
    if (!FDestroying)
        std::erase_if(FHandlers, [](const auto& entry) { return !entry.second; });
    const TNotifyId id = FNextId++;
    FHandlers.emplace_back(id, std::move(handler));
    return id;
}

void TFreeNotifier::RemoveFreeNotify(TNotifyId id)
{
    for (auto it = FHandlers.begin(); it != FHandlers.end(); ++it) {
        if (it->first == id) {
            // Blank rather than erase: a handler may remove itself while the
            // list is being walked.
            it->second = nullptr;
            return;
        }
    }
}

void TFreeNotifier::NotifyFreeing()
{
    if (FDestroying)
        return;
    FDestroying = true;
    // The object dies on the thread that frees it, so no ask can be under
    // way now: only the tokens already given out are left to expire.
    FLife.reset();
    // Handlers may add or remove others; walk by index over a growing list.
    for (size_t i = 0; i < FHandlers.size(); ++i) {
        auto handler = std::move(FHandlers[i].second);
        if (handler)
            handler(this);
    }
    FHandlers.clear();
}

} // namespace Rtl
