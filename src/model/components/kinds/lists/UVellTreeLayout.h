#pragma once
// Where each line of a folder tree goes: its row, expander, check box, icon
// and text box, and the outlines drawn in them. Measuring and shaping 1,000
// lines took many times the drawing itself, so they are worked out once per
// change (of the text, of a folder opened or closed, of a setting that moves
// them) and kept for the paints in between.
#include "model/components/kinds/lists/UVellTreeNodes.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>

#include <vector>

namespace TreeNodes {

// Every setting the places of the rows depend on.
struct TLayoutKey {
    QSizeF Size;
    bool Border = false;
    float ItemHeight = 0;
    float IconSize = 0;
    bool ArrowExpanders = false;
    bool CheckBoxes = false;
    bool Icons = false;
    bool operator==(const TLayoutKey&) const = default;
};

// What a drawn row paints besides its areas in the node.
struct TRowShape {
    QRectF TextBox;
    QPainterPath Icon;
    // The square's outline and signs, or the arrow: as the expander style says.
    QPainterPath Square;
    QPolygonF Arrow;
};

class TTreeLayout {
public:
    // The nodes changed (read anew, opened or closed): the next Update lays out.
    void Invalidate() { FValid = false; }
    // Places the nodes' areas and the rows' shapes, unless neither the nodes
    // nor the key changed since the last call. Rows past the bottom edge get
    // empty areas: they are neither drawn nor reachable.
    void Update(QList<TNode>& nodes, const TLayoutKey& key);
    // One per node; empty for a row that is not drawn.
    const TRowShape& Shape(int index) const { return FShapes[size_t(index)]; }
    int DrawnRows() const { return FDrawnRows; }

private:
    void PlaceRow(TNode& node, TRowShape& shape, const QRectF& row, const QRectF& inner) const;
    static void ShapeExpander(const TNode& node, bool arrow, TRowShape& shape);

    bool FValid = false;
    TLayoutKey FKey;
    std::vector<TRowShape> FShapes;
    int FDrawnRows = 0;
};

} // namespace TreeNodes
