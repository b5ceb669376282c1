#pragma once
// The interfaced base, the observer pair with the standard observer list, the
// memento base and the container names the whole program uses.
#include "platform/rtl/TMessage.h"

#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A base for objects handed out through interfaces that their owner frees
// explicitly: an interface pointer never keeps one alive.
class TCommonInterfaced {
public:
    TCommonInterfaced() = default;
    TCommonInterfaced(const TCommonInterfaced&) = delete;
    TCommonInterfaced& operator=(const TCommonInterfaced&) = delete;
    virtual ~TCommonInterfaced() = default;

    // The interface I of this object, or nullptr.
    template <class I>
    I* QueryInterface()
    {
        return dynamic_cast<I*>(this);
    }
};

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void DoObserverNotify(Rtl::TMessage& message) = 0;
};

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void RegObserver(IObserver* observer) = 0;
    virtual void UnRegObserver(IObserver* observer) = 0;
    // Tells every observer in registration order. With dispose the message is
    // freed afterwards, also when an observer throws. A null message tells
    // nobody.
    virtual void NotifyObservers(Rtl::TMessage* message, bool dispose) = 0;
    virtual int GetObserverCount() const = 0;

    void NotifyObservers(std::unique_ptr<Rtl::TMessage> message) { NotifyObservers(message.release(), true); }
    void NotifyObservers(Rtl::TMessage& message) { NotifyObservers(&message, false); }
};

// The standard observer list. It does not own its observers: an observer
// unregisters itself before it dies. Observers may register and unregister
// while a notification runs: one removed before its turn is not told, one
// added is told from the next notification on, and nobody is told twice.
class TKarvexObservable : public IObservable {
public:
    void RegObserver(IObserver* observer) override;
    void UnRegObserver(IObserver* observer) override;
    using IObservable::NotifyObservers;
    void NotifyObservers(Rtl::TMessage* message, bool dispose) override;
    int GetObserverCount() const override;

private:
    std::vector<IObserver*> FObservers;
};

std::shared_ptr<IObservable> CreateObservable();

// The empty base of the program's memento objects.
class TAbstractMemento {
public:
    virtual ~TAbstractMemento() = default;
};

template <class K, class V>
using THashMap = QHash<K, V>;

// A dictionary that owns its values.
template <class K, class V>
using TObjectHashMap = std::unordered_map<K, std::unique_ptr<V>>;

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class THashSet {
public:
    explicit THashSet(Hash hash = Hash(), Equal equal = Equal()) : FItems(0, std::move(hash), std::move(equal)) {}

    // True only when the item was not there yet.
    bool Add(const T& item) { return FItems.insert(item).second; }
    // True when the item was there.
    bool Remove(const T& item) { return FItems.erase(item) > 0; }
    bool Contian(const T& item) const { return FItems.count(item) > 0; }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::unordered_set<T, Hash, Equal> FItems;
};

// A set of the values of an enumeration whose values are 0..63, one bit per
// value, the form the sets of the stored enumerations take.
template <class E>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> items)
    {
        for (E item : items)
            Include(item);
    }
    static constexpr TEnumSet FromBits(quint64 bits)
    {
        TEnumSet set;
        set.FBits = bits;
        return set;
    }

    constexpr bool Contains(E item) const { return (FBits & Bit(item)) != 0; }
    constexpr void Include(E item) { FBits |= Bit(item); }
    constexpr void Exclude(E item) { FBits &= ~Bit(item); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr quint64 Bits() const { return FBits; }

    friend constexpr bool operator==(const TEnumSet&, const TEnumSet&) = default;

private:
    static constexpr quint64 Bit(E item) { return quint64(1) << static_cast<unsigned>(item); }
    quint64 FBits = 0;
};
