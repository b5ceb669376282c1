#include "ui/editor/UPageComponentRelay.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/TPageEvents.h"

TPageComponentRelay::TPageComponentRelay(TPageEvents& events)
    : FEvents(events), FSelf(std::make_shared<TPageComponentRelay*>(this))
{
}

TPageComponentRelay* TPageComponentRelay::Live(const TLink& link)
{
    const std::shared_ptr<TPageComponentRelay*> relay = link.lock();
    return relay ? *relay : nullptr;
}

// Every group of the page reports, not only the root: groups read from a
// page and groups being edited delete their own children.
void TPageComponentRelay::BindGroup(TVellGroup& group)
{
    const TLink self = FSelf;
    group.OnComCreated = [self](TVellGroup*, TVellComponent* com, bool withChildren) {
        if (TPageComponentRelay* relay = Live(self)) {
            // Bound first, so that a listener finds it reporting already.
            relay->BindCom(com, withChildren);
            relay->FEvents.ComCreated.Raise(com, withChildren);
        }
    };
    group.OnBeforeDeleteCom = [self](TVellComponent* com, bool updateInteractions) {
        if (TPageComponentRelay* relay = Live(self))
            relay->FEvents.BeforeDeleteCom.Raise(com, updateInteractions);
    };
    group.OnBeforeDeleteSelComs = [self](const QList<TVellComponent*>& coms) {
        if (TPageComponentRelay* relay = Live(self))
            relay->FEvents.BeforeDeleteSelComs.Raise(coms);
    };
}

void TPageComponentRelay::BindCom(TVellComponent* com, bool withChildren)
{
    if (!com)
        return;
    const TLink self = FSelf;
    com->OnComLinkEnter = [self](TVellComponent* sender, const TTriggerRecord& trigger) {
        if (TPageComponentRelay* relay = Live(self))
            relay->FEvents.LinkHoverEnter.Raise(sender, trigger);
    };
    com->OnComLinkLeave = [self](TVellComponent* sender, const TTriggerRecord&) {
        if (TPageComponentRelay* relay = Live(self))
            relay->FEvents.LinkHoverLeave.Raise(sender);
    };
    com->OnInteractiveParamChanged = [self](TVellComponent* sender, const QString& cmdName, const QString& paramName,
                                            const QVariant& value) {
        if (TPageComponentRelay* relay = Live(self))
            relay->FEvents.InteractionParamChanged.Raise(sender, cmdName, paramName, value);
    };
    // Only a run's click fires it; the address opens through the program's
    // one opener, which lets web and mail addresses through and nothing else.
    com->OnTriggerExternalLinkEvent = [](TVellComponent* sender) { sender->OpenExternalURL(); };
    TVellGroup* group = AsVellGroup(com);
    if (!group)
        return;
    BindGroup(*group);
    if (withChildren)
        for (TVellComponent* child : group->Items())
            BindCom(child, true);
}
