// Interactions name their targets by component ID, so a change of a target,
// or its removal, has to be carried to every component of the page that
// aims at it.
#include "ui/editor/UPageComponentEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <QSet>

namespace {

QList<TVellComponent*> InteractivePageComs(TVellRootGroup* root)
{
    QList<TVellComponent*> coms;
    if (root)
        root->GetAllChildComs(coms);
    return coms;
}

// Entries not made yet hold no targets: looking at them makes none, for
// every component of the page.
TInteractiveEntries* InteractiveEntriesOfCom(TVellComponent& com)
{
    return com.HasLinks() ? dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries()) : nullptr;
}

} // namespace

void TPageComponentEdits::UpdateComInteractiveCmdParam(TVellComponent* targetCom, const QString& cmdName,
                                                   const QString& paramName, const QVariant& value)
{
    if (!targetCom)
        return;
    const QString targetID = targetCom->ID();
    for (TVellComponent* com : InteractivePageComs(FW.FRootGroup)) {
        TInteractiveEntries* entries = InteractiveEntriesOfCom(*com);
        for (int i = 0; entries && i < entries->Count(); ++i) {
            const TInteractiveEntry* entry = entries->Entry(i);
            if (!entry || !entry->Data)
                continue;
            for (const auto& event : entry->Data->EventItems.Items) {
                // Only the first behaviour runs; later ones are kept for
                // the user to switch to and keep their own values.
                if (event->BehaviourItems.IsEmpty())
                    continue;
                for (const auto& target : event->BehaviourItems.At(0)->TargetItems.Items)
                    if (target->TargetID == targetID)
                        target->CommandItems.SetCmdParamValue(cmdName, paramName, value);
            }
        }
    }
}

void TPageComponentEdits::RemoveComInteractive(TVellComponent* com)
{
    if (!com)
        return;
    QSet<QString> goneIDs{com->ID()};
    if (auto* group = AsVellGroup(com)) {
        QList<TVellComponent*> inner;
        group->GetAllChildComs(inner);
        for (const TVellComponent* child : inner)
            goneIDs.insert(child->ID());
    }
    for (TVellComponent* source : InteractivePageComs(FW.FRootGroup))
        for (const QString& id : goneIDs)
            source->RemoveInteractiveTargetByID(id);
}
