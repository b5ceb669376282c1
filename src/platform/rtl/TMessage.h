#pragma once
#include <utility>
// The base of every message that travels through the message manager and the
// observer lists. Messages are plain polymorphic objects; the receiver finds
// the concrete kind with dynamic_cast.

namespace Rtl {

class TMessage {
public:
    TMessage() = default;
    TMessage(const TMessage&) = delete;
    TMessage& operator=(const TMessage&) = delete;
    virtual ~TMessage() = default;
};

// A message that carries one value.
template <class T>
class TMessageValue : public TMessage {
public:
    explicit TMessageValue(T value) : FValue(std::move(value)) {}
    const T& Value() const { return FValue; }

private:
    T FValue;
};

} // namespace Rtl
