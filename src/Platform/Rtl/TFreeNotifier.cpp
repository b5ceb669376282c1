#include "Platform/Rtl/TFreeNotifier.h"

namespace Rtl {

TFreeNotifier::TFreeNotifier() : FLife(std::make_shared<int>(0)) {}

TFreeNotifier::~TFreeNotifier()
{
    NotifyFreeing();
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
