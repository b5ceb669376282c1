#pragma once
// A paste into a repeater's cell (or a group inside one). Every attached
// cell gets the components, or none does: a cell that fails takes back
// what the others got and the page stays as it was. The additions in all
// cells are one undo record. A detached cell gets them alone.
#include <QList>
#include <QString>

#include <functional>

class TVellComponent;
class TVellGroup;
class TVellRepeaterItem;

class TRepeaterPaste {
public:
    // Pastes sheet (ids and repeat ids already fresh) into container, which
    // lies in cell; pasted receives what went into container itself.
    // Raises EPlainError with FailureText when a cell fails.
    static void Run(TVellRepeaterItem& cell, TVellGroup& container, const QString& sheet,
                    QList<TVellComponent*>& pasted);
    static QString FailureText();
    // A sheet holding a kind a cell cannot take.
    static QString RefusedText();

    // Called before each cell is filled; a test may make a cell fail here.
    static std::function<void(TVellRepeaterItem& cell)> BeforeCellFilled;
};
