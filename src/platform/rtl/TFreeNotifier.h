#pragma once
// An object whose death can be observed: free notifications run before the
// object dies, and a life token lets deferred work test whether it still lives
// without holding a raw pointer to it.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Rtl {

class TFreeNotifier {
public:
    using TNotifyId = int;
    using TFreeHandler = std::function<void(TFreeNotifier*)>;

    TFreeNotifier() = default;
    TFreeNotifier(const TFreeNotifier&) = delete;
    TFreeNotifier& operator=(const TFreeNotifier&) = delete;
    virtual ~TFreeNotifier();

    // Registers a handler told once, before this object dies. Returns an id for
    // RemoveFreeNotify.
    TNotifyId AddFreeNotify(TFreeHandler handler);
    void RemoveFreeNotify(TNotifyId id);

    // Expires when the object starts dying; already expired when asked for
    // after that. Made on the first ask, which any thread may make while the
    // object lives: most objects are never watched, and a token for each of
    // them was a heap block made and freed for nothing.
    std::weak_ptr<const void> LifeToken() const;

    bool IsDestroying() const { return FDestroying; }

protected:
    // Tells the handlers now; derived destructors call it first so handlers
    // still see the derived object whole. Runs at most once.
    void NotifyFreeing();

private:
    void MakeLife() const;

    mutable std::shared_ptr<const void> FLife;
    std::vector<std::pair<TNotifyId, TFreeHandler>> FHandlers;
    TNotifyId FNextId = 1;
    // Set once FLife is made; until then only MakeLife, under its lock, touches it.
    mutable std::atomic<bool> FLifeMade{false};
    bool FDestroying = false;
};

} // namespace Rtl
