#pragma once
// A repeater's cell taken out of the mirroring or put back. Putting a cell
// back replaces its content by the source's, so the record keeps the
// content the cell had to give it back on undo.
#include "model/history/TCommandBase.h"

#include <QString>

class TVellRepeater;
class TVellRepeaterItem;

class TRepeaterDetachCmd : public TCommandBase {
public:
    // Records nothing when the cell refuses the change.
    TRepeaterDetachCmd(TVellRepeaterItem& cell, bool detach);

    // Makes the change; false when the cell refused it.
    bool Apply(TVellRepeaterItem& cell);
    bool HasChange() const override { return FApplied; }
    int Count() const override { return FApplied ? 1 : 0; }
    void Execute() override;
    void UnExecute() override;

private:
    // Raises when the repeater or the cell is gone.
    TVellRepeaterItem& RequireCell() const;

    QString FRepeaterID;
    int FRow = 0;
    int FCol = 0;
    bool FDetach = false;
    QString FOldContent;
    bool FApplied = false;
};
