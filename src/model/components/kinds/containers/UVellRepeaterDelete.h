#pragma once
// A deletion inside a repeater's cell. The same components go from every
// attached cell (from the cell alone when it is detached), and when the
// user deletes everything a cell holds the repeater itself goes: a cell is
// never left empty. Either way the change is one undo record.
#include <QList>

class TVellComponent;
class TVellGroup;
class TVellRepeater;
class TVellRepeaterItem;

class TRepeaterDelete {
public:
    // container is the cell or a group inside it; coms are its children.
    // May free the repeater.
    static void Run(TVellRepeater& repeater, TVellRepeaterItem& cell, TVellGroup& container,
                    const QList<TVellComponent*>& coms, bool isAddUndo);

private:
    static void DeleteRepeater(TVellRepeater& repeater, bool isAddUndo);
};
