/*
 * Run chooses between two outcomes. When a cell's whole content is to go, DeleteRepeater takes the
 * repeater out of its parent group; otherwise the components are removed cell by cell, matched
 * through their repeat IDs. The second way gathers its deletions into one array command and
 * updates the repeater's seed XML before handing that command to the page worker. After the first
 * way the repeater may be freed, so Run returns at once without touching it again.
 */
#include "model/components/kinds/containers/UVellRepeaterDelete.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include <QStringList>

namespace {

using TKind = TGroupUndoCommand::TKind;

} // namespace

void TRepeaterDelete::Run(TVellRepeater& repeater, TVellRepeaterItem& cell, TVellGroup& container,
                          const QList<TVellComponent*>& coms, bool isAddUndo)
{
    if (coms.isEmpty())
        return;
    if (&container == &cell && coms.size() >= cell.Items().size()) {
        DeleteRepeater(repeater, isAddUndo);
        return;
    }
    QStringList repeatIDs;
    for (TVellComponent* com : coms)
        repeatIDs << com->RepeatID();
    QList<TVellRepeaterItem*> targets;
    if (cell.IsDetached())
        targets << &cell;
    else
        for (TVellRepeaterItem* other : repeater.Cells())
            if (!other->IsDetached())
                targets << other;
    IVellGroupPageWorker* worker = repeater.GroupWorker();
    TGroupUndoCommand array;
    array.Kind = TKind::Array;
    container.SelNone(false);
    for (TVellRepeaterItem* target : targets) {
        TVellGroup* group = TRepeaterMirror::CounterpartIn(*target, cell, container);
        if (!group)
            continue;
        QList<TVellComponent*> doomed;
        // The edited container takes the given list as it stands, so a component without a repeat
        // ID goes there too. In the other cells only a non-empty, matching ID selects a component.
        if (group == &container)
            doomed = coms;
        else
            for (TVellComponent* com : group->Items())
                if (!com->RepeatID().isEmpty() && repeatIDs.contains(com->RepeatID()))
                    doomed << com;
        TGroupUndoCommand deletion;
        deletion.Kind = TKind::Delete;
        deletion.GroupPath = group->ChildGroupPath();
        for (qsizetype i = doomed.size() - 1; i >= 0; --i) {
            // ID and text are read while the component is still in its group; after DeleteCom2 the
            // pointer must not be used.
            deletion.Coms.append({doomed.at(i)->ID(), TVellGroup::ElementText(doomed.at(i))});
            group->DeleteCom2(doomed.at(i), false, false, false);
        }
        if (!deletion.Coms.isEmpty())
            array.Commands.push_back(std::move(deletion));
    }
    container.SelNone(true);
    repeater.UpdateSeedXML();
    if (isAddUndo && worker && !array.Commands.empty())
        worker->AddUndoCommand(array);
}

void TRepeaterDelete::DeleteRepeater(TVellRepeater& repeater, bool isAddUndo)
{
    auto* parent = dynamic_cast<TVellGroup*>(repeater.ParentGroup());
    if (!parent)
        return;
    // Editing ends while the repeater still exists, because the worker is handed a pointer to it.
    if (IVellGroupPageWorker* worker = repeater.GroupWorker())
        worker->EndEditGroup(&repeater, false, false);
    parent->DeleteCom2(&repeater, isAddUndo, false, false);
    parent->SelNone(true);
}
