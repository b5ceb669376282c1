/*
 * Replays stacking-order moves from stored group paths, IDs and order numbers, finding each
 * component afresh on every undo or redo. RecordZOrderChange builds a one-move command through
 * AddComponent and passes it to the page's undo worker; Apply later sets one side of each entry
 * and reselects the moved components.
 */
#include "ui/editor/TOrderCmd.h"

#include "base/core/Error.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "model/history/TUndoManager.h"
#include "model/history/UUndoWorkerIntf.h"

#include <QStringList>

void TOrderCmd::AddComponent(TVellComponent* com, int oldZOrder, int newZOrder)
{
    if (!com || oldZOrder == newZOrder)
        return;
    FContentList.append({com->GetGroupPathToRootGroup(), com->ID(), oldZOrder, newZOrder});
    for (TVellComponent* twin : TRepeaterStructure::Counterparts(*com))
        FContentList.append({twin->GetGroupPathToRootGroup(), twin->ID(), oldZOrder, newZOrder, true});
}

void TOrderCmd::Apply(bool useOld)
{
    QStringList ids;
    QString path;
    for (const TOrderEntry& entry : FContentList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            throw EPlainError(QStringLiteral("The component \"%1\" to restack is missing.").arg(entry.ControlID));
        com->DoChangeZOrder(useOld ? entry.OldOrder : entry.NewOrder, false);
        if (entry.IsCounterpart)
            continue;
        ids << entry.ControlID;
        // The path of the last moved component wins, so the selection is made in one group even if
        // entries name several.
        path = entry.GroupPath;
    }
    if (!ids.isEmpty())
        SelectInGroup(path, ids);
}

// Call this after the move, since the new order is read from the component. With oldZOrder 2 and a
// current order of 5, undo sets 2 and redo sets 5.
void RecordZOrderChange(TVellComponent* com, int oldZOrder)
{
    auto* worker = com ? dynamic_cast<IUndoPageWorker*>(com->PageLayer()) : nullptr;
    if (!worker)
        return;
    try {
        auto command = std::make_unique<TOrderCmd>();
        command->AddComponent(com, oldZOrder, com->ZOrder());
        worker->RecordEdit(std::move(command), std::nullopt);
    } catch (...) {
        worker->NoteUnrecordedChange();
    }
}
