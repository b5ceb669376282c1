/*
 * Keeps listeners per message type and calls them in the order they were added, with a switch per
 * type that suppresses delivery. Lookup goes by the message's exact runtime type, so a listener
 * registered for a base class does not hear a derived message. Registering the same listener twice
 * has no further effect.
 */
#include "components/UVellDispatcherControl.h"

#include <algorithm>

TVellDispatcherControl::~TVellDispatcherControl()
{
    NotifyFreeing();
}

void TVellDispatcherControl::AddEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event)
{
    auto& list = FMessageEventDictionary[messageClass];
    if (std::find(list.begin(), list.end(), event) == list.end())
        list.push_back(event);
}

void TVellDispatcherControl::RemoveEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event)
{
    auto entry = FMessageEventDictionary.find(messageClass);
    if (entry == FMessageEventDictionary.end())
        return;
    auto& list = entry->second;
    auto found = std::find(list.begin(), list.end(), event);
    if (found != list.end())
        list.erase(found);
    if (list.empty())
        FMessageEventDictionary.erase(entry);
}

bool TVellDispatcherControl::IsExecuteDisabled(std::type_index messageClass) const
{
    // A type that was never switched has no entry and counts as enabled.
    auto entry = FMessageStateDictionary.find(messageClass);
    return entry != FMessageStateDictionary.end() && entry->second;
}

void TVellDispatcherControl::DispatchEvent(std::unique_ptr<TVellCustomMessage> message, bool autoEnabledAfterExecute)
{
    // A control on its way out tells nobody.
    if (IsDestroying() || !message)
        return;
    message->SetSender(this);
    const std::type_index key = typeid(*message);
    auto entry = FMessageEventDictionary.find(key);
    if (entry == FMessageEventDictionary.end())
        return;
    const std::weak_ptr<const void> life = LifeToken();
    // A listener may destroy this control. The token is tested first, because once it has expired
    // Released() would run on a dead object.
    auto alive = [&] { return !life.expired() && !Released(); };
    if (!IsExecuteDisabled(key)) {
        // A copy, so that listeners may register and unregister while it runs.
        const std::vector<TVellCustomMessageEvent> listeners = entry->second;
        // A listener removed by an earlier one still gets this message, since it is in the copy.
        for (const auto& listener : listeners) {
            if (listener)
                listener(*message);
            if (!alive())
                return;
        }
    }
    // Reached even when delivery was suppressed: after DisabledExecuteBy, one dispatch with this
    // flag set calls nobody and the next one is delivered. With no listeners registered the method
    // has already returned, and the type stays disabled.
    if (autoEnabledAfterExecute && alive())
        FMessageStateDictionary[key] = false;
}

void TVellDispatcherControl::DisabledExecuteBy(std::type_index messageClass)
{
    FMessageStateDictionary[messageClass] = true;
}

void TVellDispatcherControl::EnabledExecuteBy(std::type_index messageClass)
{
    FMessageStateDictionary[messageClass] = false;
}
