#include <gtest/gtest.h>

#include "platform/rtl/TFreeNotifier.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using Rtl::TFreeNotifier;

TEST(TFreeNotifier, HandlersRunOnceBeforeDeathAndTokenExpires)
{
    auto object = std::make_unique<TFreeNotifier>();
    auto token = object->LifeToken();
    TFreeNotifier* raw = object.get();
    int told = 0;
    int removedTold = 0;
    object->AddFreeNotify([&](TFreeNotifier* who) {
        EXPECT_EQ(who, raw);
        EXPECT_TRUE(token.expired());
        ++told;
    });
    const auto removed = object->AddFreeNotify([&](TFreeNotifier*) { ++removedTold; });
    object->RemoveFreeNotify(removed);
    EXPECT_FALSE(token.expired());
    object.reset();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(removedTold, 0);
    EXPECT_TRUE(token.expired());
}

TEST(TFreeNotifier, HandlerMayRemoveAnotherWhileBeingTold)
{
    auto object = std::make_unique<TFreeNotifier>();
    int secondTold = 0;
    TFreeNotifier::TNotifyId second = 0;
    object->AddFreeNotify([&](TFreeNotifier* who) { who->RemoveFreeNotify(second); });
    second = object->AddFreeNotify([&](TFreeNotifier*) { ++secondTold; });
    object.reset();
    EXPECT_EQ(secondTold, 0);
}

// An object watched and let go of many times keeps telling exactly the
// handlers still registered, whichever order they came and went in.
TEST(TFreeNotifier, ManyHandlersLetGoLeaveTheOthersRegistered)
{
    auto object = std::make_unique<TFreeNotifier>();
    int kept = 0;
    int dropped = 0;
    object->AddFreeNotify([&](TFreeNotifier*) { ++kept; });
    const auto late = object->AddFreeNotify([&](TFreeNotifier*) { ++dropped; });
    for (int i = 0; i < 1000; ++i)
        object->RemoveFreeNotify(object->AddFreeNotify([&](TFreeNotifier*) { ++dropped; }));
    object->AddFreeNotify([&](TFreeNotifier*) { ++kept; });
    object->RemoveFreeNotify(late);
    object.reset();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 0);
}

// The token is made on the first ask. One never asked for before the object
// starts dying must not come out alive from a handler told of that death.
TEST(TFreeNotifier, TokenFirstAskedWhileDyingIsAlreadyExpired)
{
    auto object = std::make_unique<TFreeNotifier>();
    bool expired = false;
    object->AddFreeNotify([&](TFreeNotifier* who) { expired = who->LifeToken().expired(); });
    object.reset();
    EXPECT_TRUE(expired);
}

// Threads asking at once for the first token of a live object all get the
// same one, and every copy expires with the object.
TEST(TFreeNotifier, FirstAsksFromManyThreadsShareOneToken)
{
    constexpr int Threads = 8;
    for (int round = 0; round < 20; ++round) {
        auto object = std::make_unique<TFreeNotifier>();
        std::vector<std::weak_ptr<const void>> tokens(Threads);
        std::atomic<int> ready{0};
        std::vector<std::thread> askers;
        for (int i = 0; i < Threads; ++i)
            askers.emplace_back([&, i] {
                ++ready;
                while (ready.load() < Threads)
                    std::this_thread::yield();
                tokens[size_t(i)] = object->LifeToken();
            });
        for (std::thread& asker : askers)
            asker.join();
        for (const auto& token : tokens) {
            ASSERT_FALSE(token.expired());
            EXPECT_FALSE(token.owner_before(tokens[0]) || tokens[0].owner_before(token));
        }
        object.reset();
        for (const auto& token : tokens)
            EXPECT_TRUE(token.expired());
    }
}
