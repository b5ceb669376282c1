#pragma once
// A handler a control may be given. A design component carries two dozen of
// them and most components never get one: each takes one pointer until it
// is set, where a std::function took four, and all of them were made, moved
// through the cache and destroyed with every component.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Rtl {

template <class TSignature>
class THandler;

template <class TResult, class... TArgs>
class THandler<TResult(TArgs...)> {
public:
    using TFunction = std::function<TResult(TArgs...)>;

    THandler() = default;
    THandler(std::nullptr_t) {}
    THandler(const THandler& other) : FCall(other.FCall ? std::make_unique<TFunction>(*other.FCall) : nullptr)
    {
    }
    THandler(THandler&&) noexcept = default;
    template <class TCall, class = std::enable_if_t<!std::is_same_v<std::decay_t<TCall>, THandler> &&
                                                    std::is_constructible_v<TFunction, TCall&&>>>
    THandler(TCall&& call)
    {
        Set(TFunction(std::forward<TCall>(call)));
    }

    THandler& operator=(const THandler& other)
    {
        if (this != &other)
            FCall = other.FCall ? std::make_unique<TFunction>(*other.FCall) : nullptr;
        return *this;
    }
    THandler& operator=(THandler&&) noexcept = default;
    THandler& operator=(std::nullptr_t)
    {
        FCall.reset();
        return *this;
    }
    template <class TCall, class = std::enable_if_t<!std::is_same_v<std::decay_t<TCall>, THandler> &&
                                                    std::is_constructible_v<TFunction, TCall&&>>>
    THandler& operator=(TCall&& call)
    {
        Set(TFunction(std::forward<TCall>(call)));
        return *this;
    }

    explicit operator bool() const { return FCall != nullptr; }
    // Raises std::bad_function_call when no handler is set, as calling an
    // empty std::function does.
    TResult operator()(TArgs... args) const
    {
        if (!FCall)
            throw std::bad_function_call();
        return (*FCall)(std::forward<TArgs>(args)...);
    }

private:
    // An empty function (a null function pointer, an empty std::function)
    // leaves the handler unset, as it would leave a std::function empty.
    void Set(TFunction call) { FCall = call ? std::make_unique<TFunction>(std::move(call)) : nullptr; }

    std::unique_ptr<TFunction> FCall;
};

} // namespace Rtl
