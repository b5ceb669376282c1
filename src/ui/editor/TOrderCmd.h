#pragma once
// Components moved to other places in their group's stacking order.
#include "model/history/TCommandBase.h"

#include <QList>

class TOrderCmd : public TCommandBase {
public:
    struct TOrderEntry {
        QString GroupPath;
        QString ControlID;
        int OldOrder = 0;
        int NewOrder = 0;
        // The same move in another cell of a repeater: made and taken back
        // with the component's own, never selected.
        bool IsCounterpart = false;
    };

    int Count() const override { return int(FContentList.size()); }
    // Equal orders add nothing. In a repeater's cell the component's
    // counterparts in the other attached cells move with it.
    void AddComponent(TVellComponent* com, int oldZOrder, int newZOrder);
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

private:
    // Raises when a component is gone: the moves made before it cannot
    // be left standing without the user knowing.
    void Apply(bool useOld);

    QList<TOrderEntry> FContentList;
};

// Records a move of the component from the old z-order to its current one.
void RecordZOrderChange(TVellComponent* com, int oldZOrder);
