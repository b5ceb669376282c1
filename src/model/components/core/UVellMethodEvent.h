#pragma once
// A method pointer that can be compared: two events are equal when they call
// the same method of the same object, so that registering a listener twice
// can be recognised and a listener can be removed by naming it again.
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

template <class... TArgs>
class TMethodEvent {
public:
    TMethodEvent() = default;

    template <class T>
    TMethodEvent(T* object, void (T::*method)(TArgs...))
        : FObject(object), FMethodKey(KeyOf(method)),
          FCall([object, method](TArgs... args) { (object->*method)(std::forward<TArgs>(args)...); })
    {
    }

    // A free function object; it is equal to copies of itself only.
    explicit TMethodEvent(std::function<void(TArgs...)> call)
        : FObject(nullptr), FMethodKey("fn#" + std::to_string(++NextFunctionId())), FCall(std::move(call))
    {
    }

    explicit operator bool() const { return bool(FCall); }
    void operator()(TArgs... args) const { FCall(std::forward<TArgs>(args)...); }
    const void* Object() const { return FObject; }

    friend bool operator==(const TMethodEvent& a, const TMethodEvent& b)
    {
        return a.FObject == b.FObject && a.FMethodKey == b.FMethodKey;
    }

private:
    template <class M>
    static std::string KeyOf(M method)
    {
        std::string key(typeid(M).name());
        key.push_back('#');
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        key.append(bytes, sizeof(M));
        return key;
    }
    static unsigned long long& NextFunctionId()
    {
        static unsigned long long id = 0;
        return id;
    }

    const void* FObject = nullptr;
    std::string FMethodKey;
    std::function<void(TArgs...)> FCall;
};
