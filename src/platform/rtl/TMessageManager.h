#pragma once
// A type-keyed message bus: a message goes to the subscribers of its exact
// dynamic class, in the order they subscribed. Main thread only.
#include "platform/rtl/TMessage.h"

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Rtl {

class TMessageManager {
public:
    using TSubscriptionId = int;
    // The sender is whatever object the caller names; it is handed on untouched.
    using THandler = std::function<void(const TMessage&, const void* sender)>;

    TMessageManager() = default;
    TMessageManager(const TMessageManager&) = delete;
    TMessageManager& operator=(const TMessageManager&) = delete;

    // The application-wide manager.
    static TMessageManager& DefaultManager();

    // handler(const TMsg&, sender), handler(TMsg&, sender), handler(const TMessage&, sender)
    // or handler(const TMsg&). Returns the id for Unsubscribe.
    template <class TMsg, class F>
    TSubscriptionId SubscribeToMessage(F handler)
    {
        static_assert(std::derived_from<TMsg, TMessage>);
        return Subscribe(typeid(TMsg), Wrap<TMsg>(std::move(handler)));
    }

    // Safe from inside a handler, also for a subscription of the message being
    // sent: the removed handler is not called again. Unknown ids are ignored.
    void Unsubscribe(TSubscriptionId id);

    // Delivers and then frees the message.
    void SendMessage(const void* sender, std::unique_ptr<TMessage> message);
    void SendMessage(const void* sender, const TMessage& message);

private:
    struct TEntry {
        TSubscriptionId Id;
        THandler Handler;
    };

    template <class TMsg, class F>
    static THandler Wrap(F handler)
    {
        if constexpr (std::invocable<F&, const TMsg&, const void*>) {
            return [h = std::move(handler)](const TMessage& m, const void* s) mutable {
                h(static_cast<const TMsg&>(m), s);
            };
        } else if constexpr (std::invocable<F&, TMsg&, const void*>) {
            // Messages are the sender's to change only; a handler that wants a
            // mutable one gets it because delivery is strictly sequential.
            return [h = std::move(handler)](const TMessage& m, const void* s) mutable {
                h(const_cast<TMsg&>(static_cast<const TMsg&>(m)), s);
            };
        } else if constexpr (std::invocable<F&, const TMsg&>) {
            return [h = std::move(handler)](const TMessage& m, const void*) mutable {
                h(static_cast<const TMsg&>(m));
            };
        } else {
            static_assert(std::invocable<F&, const TMessage&, const void*>, "unsupported handler signature");
            return THandler(std::move(handler));
        }
    }

    TSubscriptionId Subscribe(std::type_index type, THandler handler);
    void Compact();

    std::unordered_map<std::type_index, std::vector<TEntry>> FLists;
    std::unordered_map<TSubscriptionId, std::type_index> FTypeOf;
    TSubscriptionId FNextId = 1;
    int FSending = 0;
    bool FNeedsCompact = false;
};

} // namespace Rtl
