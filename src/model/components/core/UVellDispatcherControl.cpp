/*
 * Keeps listeners per message class and calls them when a message of that class is dispatched.
 * Registration and disabling create the shared tables on demand, while the reading paths treat
 * missing tables as no listener and nothing disabled. Dispatch has to reckon with listeners that
 * change the tables or free the control itself.
 */
#include "model/components/core/UVellDispatcherControl.h"

#include <algorithm>

TVellDispatcherControl::~TVellDispatcherControl()
{
    NotifyFreeing();
}

TVellDispatcherControl::TTables& TVellDispatcherControl::Tables()
{
    if (!FTables)
        FTables = std::make_unique<TTables>();
    return *FTables;
}

void TVellDispatcherControl::AddEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event)
{
    auto& list = Tables().Events[messageClass];
    if (std::find(list.begin(), list.end(), event) == list.end())
        list.push_back(event);
}

void TVellDispatcherControl::RemoveEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event)
{
    if (!FTables)
        return;
    auto entry = FTables->Events.find(messageClass);
    if (entry == FTables->Events.end())
        return;
    auto& list = entry->second;
    auto found = std::find(list.begin(), list.end(), event);
    if (found != list.end())
        list.erase(found);
    // An emptied list is taken out whole, because HasListeners goes by the presence of the key
    // alone.
    if (list.empty())
        FTables->Events.erase(entry);
}

bool TVellDispatcherControl::IsExecuteDisabled(std::type_index messageClass) const
{
    if (!FTables)
        return false;
    auto entry = FTables->Disabled.find(messageClass);
    return entry != FTables->Disabled.end() && entry->second;
}

void TVellDispatcherControl::DispatchEvent(std::unique_ptr<TVellCustomMessage> message, bool autoEnabledAfterExecute)
{
    // A control on its way out tells nobody.
    if (IsDestroying() || !message)
        return;
    message->SetSender(this);
    if (!FTables)
        return;
    // This is the run-time class of the message, so a listener registered for a base class does
    // not hear a derived message.
    const std::type_index key = typeid(*message);
    auto entry = FTables->Events.find(key);
    if (entry == FTables->Events.end())
        return;
    const std::weak_ptr<const void> life = LifeToken();
    // The token is tested first: once it has expired the control is gone, and Released() must not
    // be called on it.
    auto alive = [&] { return !life.expired() && !Released(); };
    if (!IsExecuteDisabled(key)) {
        // A copy, so that listeners may register and unregister while it runs.
        const std::vector<TVellCustomMessageEvent> listeners = entry->second;
        for (const auto& listener : listeners) {
            if (listener)
                listener(*message);
            if (!alive())
                return;
        }
    }
    // This also runs when the class was disabled, so by default a disabling skips one dispatch and
    // then ends. Without a listener entry the return above leaves the class disabled.
    if (autoEnabledAfterExecute && alive())
        FTables->Disabled[key] = false;
}

void TVellDispatcherControl::DisabledExecuteBy(std::type_index messageClass)
{
    Tables().Disabled[messageClass] = true;
}

void TVellDispatcherControl::EnabledExecuteBy(std::type_index messageClass)
{
    if (FTables)
        FTables->Disabled[messageClass] = false;
}
