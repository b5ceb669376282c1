/*
 * Switches a repeater cell's detached state and replays the switch by repeater ID, row and column,
 * so no cell pointer is kept between steps. Apply must run first, since it takes the content that
 * undo may need and decides whether there is a step at all.
 */
#include "ui/editor/TRepeaterDetachCmd.h"

#include "base/core/Error.h"
#include "model/components/kinds/containers/UVellRepeater.h"

TRepeaterDetachCmd::TRepeaterDetachCmd(TVellRepeaterItem& cell, bool detach)
    : FRow(cell.RowIndex()), FCol(cell.ColIndex()), FDetach(detach)
{
    if (TVellRepeater* repeater = cell.Repeater())
        FRepeaterID = repeater->ID();
}

bool TRepeaterDetachCmd::Apply(TVellRepeaterItem& cell)
{
    if (cell.IsDetached() == FDetach || FRepeaterID.isEmpty())
        return false;
    // Taken before the switch, because putting the cell back overwrites its content.
    FOldContent = TVellRepeater::CellContentXml(cell);
    cell.SetIsDetached(FDetach);
    // Read back rather than assumed, since the cell may refuse.
    FApplied = cell.IsDetached() == FDetach;
    return FApplied;
}

TVellRepeaterItem& TRepeaterDetachCmd::RequireCell() const
{
    auto* repeater = dynamic_cast<TVellRepeater*>(FindComAnywhere(FRepeaterID));
    TVellRepeaterItem* cell = repeater ? repeater->CellAt(FRow, FCol) : nullptr;
    if (!cell)
        throw EPlainError(QStringLiteral("The repeater's cell is gone."));
    return *cell;
}

// Undo.
void TRepeaterDetachCmd::Execute()
{
    TVellRepeaterItem& cell = RequireCell();
    if (FDetach) {
        // The detached cell still held the source's content.
        cell.SetDetachedFlag(false);
        cell.Repaint();
        return;
    }
    cell.SetDetachedFlag(true);
    if (TVellRepeater* repeater = cell.Repeater())
        repeater->RestoreCellContent(cell, FOldContent);
    cell.Repaint();
}

// Redo.
void TRepeaterDetachCmd::UnExecute()
{
    TVellRepeaterItem& cell = RequireCell();
    // Goes through the full switch, so putting a cell back replaces its content again, as the
    // first time.
    cell.SetIsDetached(FDetach);
}
