#pragma once
// An event that any number of parties listen to. Each listener holds its
// subscription; when the subscription goes, the listener is never called
// again, so a panel that dies before the canvas cannot be called into. A
// handler may subscribe others or end subscriptions while the event runs:
// those who were listening when it was raised are called, unless they left.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class TEvent {
    struct TSlot {
        std::function<void(Args...)> Handler;
        bool Live = true;
    };

public:
    class TSubscription {
    public:
        TSubscription() = default;
        TSubscription(TSubscription&& other) noexcept : FSlot(std::exchange(other.FSlot, {})) {}
        TSubscription& operator=(TSubscription&& other) noexcept
        {
            if (this != &other) {
                Reset();
                FSlot = std::exchange(other.FSlot, {});
            }
            return *this;
        }
        TSubscription(const TSubscription&) = delete;
        TSubscription& operator=(const TSubscription&) = delete;
        ~TSubscription() { Reset(); }

        void Reset()
        {
            if (const std::shared_ptr<TSlot> slot = FSlot.lock())
                slot->Live = false;
            FSlot.reset();
        }
        bool Active() const { return !FSlot.expired(); }

    private:
        friend class TEvent;
        explicit TSubscription(std::weak_ptr<TSlot> slot) : FSlot(std::move(slot)) {}
        std::weak_ptr<TSlot> FSlot;
    };

    TEvent() = default;
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    [[nodiscard]] TSubscription Subscribe(std::function<void(Args...)> handler)
    {
        Prune();
        auto slot = std::make_shared<TSlot>();
        slot->Handler = std::move(handler);
        FSlots.push_back(slot);
        return TSubscription(slot);
    }

    void Raise(Args... args) const
    {
        // A copy: handlers may change who listens.
        const std::vector<std::shared_ptr<TSlot>> slots = FSlots;
        for (const std::shared_ptr<TSlot>& slot : slots)
            if (slot->Live && slot->Handler)
                slot->Handler(args...);
    }

    bool HasListeners() const
    {
        return std::any_of(FSlots.begin(), FSlots.end(), [](const auto& slot) { return slot->Live; });
    }

private:
    void Prune()
    {
        FSlots.erase(std::remove_if(FSlots.begin(), FSlots.end(), [](const auto& slot) { return !slot->Live; }),
                     FSlots.end());
    }

    std::vector<std::shared_ptr<TSlot>> FSlots;
};
