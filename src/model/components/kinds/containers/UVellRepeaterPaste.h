#pragma once
// A paste into a repeater's cell (or a group inside one). Every attached
// cell gets the components, or none does: a cell that fails takes back
// what the others got and the page stays as it was. The additions in all
// cells are one undo record. A detached cell gets them alone.
#include "model/components/core/UVellComMessages.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class TVellComponent;
class TVellGroup;
class TVellRepeaterItem;

class TRepeaterPaste {
public:
    // Pastes sheet (ids and repeat ids already fresh) into container, which
    // lies in cell, moved by offset and placed in the z-order by mode;
    // pasted receives what went into container itself. Raises EPlainError
    // with FailureText when a cell fails.
    static void Run(TVellRepeaterItem& cell, TVellGroup& container, const QString& sheet,
                    QList<TVellComponent*>& pasted, const QPointF& offset = QPointF(0, 0),
                    TCreateComFromXMLZOrderMode mode = TCreateComFromXMLZOrderMode::zmForceEqualEx);
    // The same for components that come from a sheet made elsewhere (a
    // fragment, a copy of a selection): a sheet holding a kind a cell
    // cannot take is refused with RefusedText before any cell changes.
    static void RunChecked(TVellRepeaterItem& cell, TVellGroup& container, const QString& sheet,
                           QList<TVellComponent*>& pasted, const QPointF& offset,
                           TCreateComFromXMLZOrderMode mode);
    static QString FailureText();
    // A sheet holding a kind a cell cannot take.
    static QString RefusedText();

    // Called before each cell is filled; a test may make a cell fail here.
    static std::function<void(TVellRepeaterItem& cell)> BeforeCellFilled;
};
