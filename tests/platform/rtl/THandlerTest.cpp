#include "platform/rtl/THandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using THandler = Rtl::THandler<int(int)>;

// Set and unset as a std::function would be: an empty function or null
// pointer leaves the handler unset, and calling an unset one raises.
TEST(THandlerTest, SetAndUnsetAsAFunction)
{
    THandler handler;
    EXPECT_FALSE(handler);
    EXPECT_THROW(handler(1), std::bad_function_call);

    handler = [](int value) { return value * 2; };
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler(21), 42);

    handler = std::function<int(int)>();
    EXPECT_FALSE(handler);
    int (*none)(int) = nullptr;
    handler = none;
    EXPECT_FALSE(handler);

    handler = [](int value) { return value; };
    handler = nullptr;
    EXPECT_FALSE(handler);
}

// A copy (as a caller takes before calling, in case the handler is replaced
// meanwhile) keeps its own state and outlives a change of the original.
TEST(THandlerTest, CopyIsIndependent)
{
    int calls = 0;
    THandler original = [&calls, count = 0](int value) mutable {
        ++calls;
        return value + ++count;
    };
    const THandler copy = original;
    EXPECT_EQ(original(10), 11);
    EXPECT_EQ(copy(10), 11);
    original = nullptr;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy(10), 12);
    EXPECT_EQ(calls, 3);

    THandler moved = THandler(copy);
    EXPECT_EQ(moved(0), 3);
}

} // namespace
