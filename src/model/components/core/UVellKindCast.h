#pragma once
// A cast of a component to a class or an interface that only a few kinds
// have (groups, included pages), as loading asks it of every component.
// Whether a class is one is found once per class: the cast across a kind's
// many bases costs more than reading most of its values, and its answer
// depends on nothing but the object's class.
#include <typeinfo>
#include <unordered_map>

template <class TTarget, class TSource>
TTarget* KindCast(TSource* object)
{
    if (!object)
        return nullptr;
    // Keyed by the class's type_info object: the same object always means
    // the same class (a class seen through two objects only takes two keys).
    // Per thread, as components are also made on other threads.
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const auto [found, isNew] = known.try_emplace(&typeid(*object), false);
    if (isNew)
        found->second = dynamic_cast<TTarget*>(object) != nullptr;
    return found->second ? dynamic_cast<TTarget*>(object) : nullptr;
}
