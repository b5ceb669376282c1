#pragma once
// An object whose death can be observed: free notifications run before the
// object dies, and a life token lets deferred work test whether it still lives
// without holding a raw pointer to it.
#include <functional>
#include <memory>
#include <vector>

namespace Rtl {

class TFreeNotifier {
public:
    using TNotifyId = int;
    using TFreeHandler = std::function<void(TFreeNotifier*)>;

    TFreeNotifier();
    TFreeNotifier(const TFreeNotifier&) = delete;
    TFreeNotifier& operator=(const TFreeNotifier&) = delete;
    virtual ~TFreeNotifier();

    // Registers a handler told once, before this object dies. Returns an id for
    // RemoveFreeNotify.
    TNotifyId AddFreeNotify(TFreeHandler handler);
    void RemoveFreeNotify(TNotifyId id);

    // Expires when the object starts dying.
    std::weak_ptr<const void> LifeToken() const { return FLife; }

    bool IsDestroying() const { return FDestroying; }

protected:
    // Tells the handlers now; derived destructors call it first so handlers
    // still see the derived object whole. Runs at most once.
    void NotifyFreeing();

private:
    std::shared_ptr<const void> FLife;
    std::vector<std::pair<TNotifyId, TFreeHandler>> FHandlers;
    TNotifyId FNextId = 1;
    bool FDestroying = false;
};

} // namespace Rtl
