/*
 * Checks what a TFreeNotifier tells its handlers as it is destroyed. Each test registers counting
 * handlers, removes some by the id that registration returned, destroys the object and compares
 * the counts. The handlers capture locals by reference, so those locals are declared before the
 * object is reset.
 */
#include <gtest/gtest.h>

#include "Platform/Rtl/TFreeNotifier.h"

using Rtl::TFreeNotifier;

TEST(TFreeNotifier, HandlersRunOnceBeforeDeathAndTokenExpires)
{
    auto object = std::make_unique<TFreeNotifier>();
    auto token = object->LifeToken();
    // Kept apart because reset() empties the unique_ptr before destroying the object, so
    // object.get() would be null inside the handler.
    TFreeNotifier* raw = object.get();
    int told = 0;
    int removedTold = 0;
    object->AddFreeNotify([&](TFreeNotifier* who) {
        EXPECT_EQ(who, raw);
        // Whoever checks the token during the notification must already see the object as gone.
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
    // Captures second by reference, since its id is only assigned on the next line. The expected
    // count of 0 also relies on this handler being told first.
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
    // Each round removes the handler it has just added, while one added earlier still waits to be
    // removed after the loop.
    for (int i = 0; i < 1000; ++i)
        object->RemoveFreeNotify(object->AddFreeNotify([&](TFreeNotifier*) { ++dropped; }));
    object->AddFreeNotify([&](TFreeNotifier*) { ++kept; });
    object->RemoveFreeNotify(late);
    object.reset();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 0);
}
