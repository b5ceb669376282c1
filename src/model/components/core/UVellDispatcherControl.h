#pragma once
// A control that carries its own listeners, keyed by the exact class of a
// component message. The base of every component, group and root group.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellMethodEvent.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

using TVellCustomMessageEvent = TMethodEvent<TVellCustomMessage&>;

class TVellDispatcherControl : public Fmx::TControl {
public:
    TVellDispatcherControl() = default;
    ~TVellDispatcherControl() override;

    // Appends the listener unless an equal one is registered for the class.
    void AddEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event);
    // Removes the first equal listener; the class entry goes with its last one.
    void RemoveEventListener(std::type_index messageClass, const TVellCustomMessageEvent& event);
    template <class TMsg>
    void AddEventListener(const TVellCustomMessageEvent& event) { AddEventListener(typeid(TMsg), event); }
    template <class TMsg>
    void RemoveEventListener(const TVellCustomMessageEvent& event) { RemoveEventListener(typeid(TMsg), event); }

    // Delivers the message to the listeners of its exact class, in
    // registration order, unless the class is disabled. The message is freed
    // before the call returns, whatever happens (a listener's exception
    // travels on to the sender). Delivery stops as soon as a listener frees
    // or releases this control; with autoEnabledAfterExecute a surviving
    // control re-enables the class afterwards.
    void DispatchEvent(std::unique_ptr<TVellCustomMessage> message, bool autoEnabledAfterExecute = true);

    void DisabledExecuteBy(std::type_index messageClass);
    void EnabledExecuteBy(std::type_index messageClass);
    template <class TMsg>
    void DisabledExecuteBy() { DisabledExecuteBy(typeid(TMsg)); }
    template <class TMsg>
    void EnabledExecuteBy() { EnabledExecuteBy(typeid(TMsg)); }

    bool HasListeners(std::type_index messageClass) const
    {
        return FTables && FTables->Events.count(messageClass) > 0;
    }
    bool IsExecuteDisabled(std::type_index messageClass) const;

private:
    // Few controls ever get a listener or a disabled class: the tables are
    // made with the first, and the others carry one empty pointer.
    struct TTables {
        std::unordered_map<std::type_index, std::vector<TVellCustomMessageEvent>> Events;
        std::unordered_map<std::type_index, bool> Disabled;
    };
    TTables& Tables();
    std::unique_ptr<TTables> FTables;
};
