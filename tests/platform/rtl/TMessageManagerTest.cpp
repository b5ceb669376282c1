/*
 * Checks how a message manager picks the handlers for a message, in what order it calls them, and
 * what happens when handlers change the subscriptions or throw. The delivery tests each use a
 * manager of their own, so no subscription carries over, and record the calls in a log or counter
 * that the handlers capture by reference.
 */
#include <gtest/gtest.h>

#include "platform/rtl/TMessageManager.h"

#include <QString>

using Rtl::TMessage;
using Rtl::TMessageManager;

namespace {

class TNameMessage : public Rtl::TMessageValue<QString> {
public:
    using TMessageValue::TMessageValue;
};

// Derives from a subscribed kind but must not reach that kind's subscribers.
class TSpecialNameMessage : public TNameMessage {
public:
    using TNameMessage::TNameMessage;
};

class TOtherMessage : public TMessage {};

} // namespace

TEST(TMessageManager, DeliversToExactClassInSubscriptionOrderWithSender)
{
    TMessageManager manager;
    std::vector<QString> log;
    // Only the address of this variable matters: the manager hands it on as the sender, and the
    // typed handler compares it.
    const int sender = 0;
    manager.SubscribeToMessage<TNameMessage>([&](const TNameMessage& m, const void* from) {
        EXPECT_EQ(from, &sender);
        log.push_back("typed:" + m.Value());
    });
    // Takes the message as its base class. The cast down is sound because this subscription
    // receives exactly TNameMessage objects, which is also why "special:b" appears in the log
    // without a "typed:b".
    manager.SubscribeToMessage<TNameMessage>([&](const TMessage& m, const void*) {
        log.push_back("base:" + static_cast<const TNameMessage&>(m).Value());
    });
    manager.SubscribeToMessage<TSpecialNameMessage>([&](const TSpecialNameMessage& m) { log.push_back("special:" + m.Value()); });
    manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) { log.push_back("other"); });

    manager.SendMessage(&sender, std::make_unique<TNameMessage>("a"));
    manager.SendMessage(&sender, TSpecialNameMessage("b"));
    EXPECT_EQ(log, (std::vector<QString>{"typed:a", "base:a", "special:b"}));
}

TEST(TMessageManager, UnsubscribeDuringSendSkipsTheRemovedHandler)
{
    TMessageManager manager;
    std::vector<int> log;
    // Both ids are declared before the handlers because the first handler reads them by reference
    // during the send, after the subscribe calls have filled them in.
    TMessageManager::TSubscriptionId second = 0;
    TMessageManager::TSubscriptionId first = 0;
    first = manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) {
        log.push_back(1);
        manager.Unsubscribe(first);  // itself
        manager.Unsubscribe(second); // one not yet told
        manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) { log.push_back(3); });
    });
    second = manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) { log.push_back(2); });

    manager.SendMessage(nullptr, TOtherMessage());
    EXPECT_EQ(log, (std::vector<int>{1})); // a handler added meanwhile hears the next send
    manager.SendMessage(nullptr, TOtherMessage());
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    manager.Unsubscribe(12345); // unknown: ignored
}

TEST(TMessageManager, HandlerThatThrowsLeavesTheManagerUsable)
{
    TMessageManager manager;
    int told = 0;
    TMessageManager::TSubscriptionId id = 0;
    // Unsubscribes before throwing, so only the first send raises. That send ends before the
    // second handler is told, hence the count is 1 after the next send and 2 after the last.
    id = manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) {
        manager.Unsubscribe(id);
        throw std::runtime_error("handler failed");
    });
    manager.SubscribeToMessage<TOtherMessage>([&](const TOtherMessage&) { ++told; });
    EXPECT_THROW(manager.SendMessage(nullptr, TOtherMessage()), std::runtime_error);
    manager.SendMessage(nullptr, TOtherMessage());
    EXPECT_EQ(told, 1);
    EXPECT_NO_THROW(manager.SendMessage(nullptr, TOtherMessage())) << "the failing handler is gone";
    EXPECT_EQ(told, 2);
}

TEST(TMessageManager, DefaultManagerIsOneInstance)
{
    EXPECT_EQ(&TMessageManager::DefaultManager(), &TMessageManager::DefaultManager());
}
