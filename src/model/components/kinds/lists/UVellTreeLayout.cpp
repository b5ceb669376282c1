/*
 * Gives each visible tree row its place and prepares the outlines drawn in it. Update walks the
 * nodes from top to bottom, writes the rectangles into them and keeps the outlines in FShapes
 * under the same index; PlaceRow fills one row from left to right, and ShapeExpander and IconPath
 * make its marks. The result is reused while the key and node count stay the same, so a change
 * inside the nodes has to be announced through Invalidate.
 */
#include "model/components/kinds/lists/UVellTreeLayout.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace TreeNodes {

namespace {

constexpr qreal CheckBoxSide = 12;

QRectF RoundedBox(qreal left, qreal top, qreal width, qreal height)
{
    return QRectF(std::round(left), std::round(top), std::round(width), std::round(height));
}

// The outlines of a sheet with a folded corner and of a folder, in a
// 1024-unit box, fitted into the icon box.
QPainterPath IconPath(TNodeIcon icon, const QRectF& box)
{
    QPainterPath path;
    if (icon == TNodeIcon::NiFile) {
        path.moveTo(100, 0);
        path.lineTo(700, 0);
        path.lineTo(1000, 300);
        path.lineTo(1000, 1100);
        path.lineTo(100, 1100);
        path.closeSubpath();
        path.moveTo(680, 20);
        path.lineTo(680, 320);
        path.lineTo(980, 320);
    } else {
        path.moveTo(0, 208);
        path.quadTo(0, 117, 125, 117);
        path.lineTo(350, 117);
        path.quadTo(437, 117, 437, 208);
        path.lineTo(437, 276);
        path.lineTo(890, 276);
        path.quadTo(1024, 276, 1024, 365);
        path.lineTo(1024, 826);
        path.quadTo(1024, 890, 890, 890);
        path.lineTo(125, 890);
        path.quadTo(0, 890, 0, 826);
        path.closeSubpath();
    }
    const QRectF bounds = path.boundingRect();
    // The smaller ratio keeps the proportions: the sheet is 900 by 1100 units, so in a box of 12
    // by 12 it becomes 12 high and about 9.8 wide.
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform fit;
    // Qt applies these to a point in reverse order: the outline's centre goes to the origin, is
    // scaled there and then moves to the centre of the box.
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(path);
}

// The comparison is strict, so a box that just touches the right or bottom edge does not count as
// inside.
bool Inside(const QSizeF& size, const QRectF& box)
{
    return size.width() > box.right() && size.height() > box.bottom();
}

} // namespace

void TTreeLayout::Update(QList<TNode>& nodes, const TLayoutKey& key)
{
    if (FValid && key == FKey && FShapes.size() == size_t(nodes.size()))
        return;
    // Stored before the rows are placed, because PlaceRow reads its sizes from FKey.
    FKey = key;
    FValid = true;
    FShapes.assign(size_t(nodes.size()), TRowShape());
    FDrawnRows = 0;
    QRectF inner(QPointF(0, 0), key.Size);
    if (key.Border)
        inner.adjust(1, 1, -1, -1);
    const float h = key.ItemHeight;
    qreal y = inner.top();
    for (int i = 0; i < nodes.size(); ++i) {
        TNode& node = nodes[i];
        // Cleared for hidden and cut-off rows too; an empty ItemArea is how the drawing code knows
        // that a row has no place.
        node.NodeArea = node.CheckBoxArea = node.IconArea = node.ItemArea = QRectF();
        if (!node.Visible || y >= inner.bottom())
            continue;
        const QRectF row(inner.left(), y, inner.width(), h);
        y += h;
        // A row that would be cut is left out whole, and y has already passed the bottom, so the
        // later ones drop out as well. A height of 391 without border holds 12 rows of 32; the
        // 13th would end at 416.
        if (row.bottom() > inner.bottom())
            continue;
        node.ItemArea = row;
        PlaceRow(node, FShapes[size_t(i)], row, inner);
        ++FDrawnRows;
    }
}

void TTreeLayout::PlaceRow(TNode& node, TRowShape& shape, const QRectF& row, const QRectF& inner) const
{
    const float h = FKey.ItemHeight;
    const float s = FKey.IconSize;
    const qreal x0 = inner.left() + 4;
    const qreal e = FKey.ArrowExpanders ? 13 : 9;
    // A leaf reserves this room too, so it lines up with folders of its level. Without border, a
    // square expander at Hierarchy 1 spans 30 to 39; the check box then spans 45 to 57, an icon of
    // 13 spans 63 to 76 and the text starts at 82.
    const QRectF expander = RoundedBox(x0 + 6 + 20 * node.Hierarchy, row.top() + (h - e) / 2, e, e);
    qreal right = expander.right();
    if (!node.IsLeaf) {
        node.NodeArea = expander;
        if (Inside(FKey.Size, expander))
            ShapeExpander(node, FKey.ArrowExpanders, shape);
    }
    if (FKey.CheckBoxes) {
        node.CheckBoxArea =
            RoundedBox(right + 6, row.top() + (h - CheckBoxSide) / 2, CheckBoxSide, CheckBoxSide);
        right = node.CheckBoxArea.right();
    }
    // Set even when icons are hidden, as the tree lines may end at it; the text then starts at
    // this same left edge.
    node.IconArea = RoundedBox(right + 6, row.top() + (h - s) / 2, s, s);
    if (FKey.Icons) {
        right = node.IconArea.right();
        if (Inside(FKey.Size, node.IconArea))
            shape.Icon = IconPath(node.NodeIcon, node.IconArea.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    shape.TextBox = QRectF(QPointF(right + 6, row.top()), QPointF(inner.right(), row.top() + h)).toRect();
}

void TTreeLayout::ShapeExpander(const TNode& node, bool arrow, TRowShape& shape)
{
    const bool closed = node.NodeType == TNodeType::NtExpansion;
    if (!arrow) {
        const QRectF box = node.NodeArea.toRect();
        // Puts the bar on a pixel centre: a box of 9 with its top at 12 has the bar at 16.5.
        const qreal cy = std::round(box.center().y()) - 0.5;
        shape.Square.addRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        shape.Square.moveTo(box.left() + 2, cy);
        shape.Square.lineTo(box.right() - 2.5, cy);
        // The upright stroke turns the minus of an open folder into the plus of a closed one.
        if (closed) {
            const qreal cx = std::round(box.center().x()) - 0.5;
            shape.Square.moveTo(cx, box.top() + 2);
            shape.Square.lineTo(cx, box.bottom() - 2.5);
        }
        return;
    }
    const QRectF r = QRectF(node.NodeArea.adjusted(2, 2, -2, -2).toRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A closed folder's arrow points right; an open one's is a triangle with its right angle at
    // the lower right.
    if (closed) {
        const qreal a = std::round(r.left() + r.width() / 4) - 0.5;
        shape.Arrow << QPointF(a, r.top()) << QPointF(a, r.bottom()) << QPointF(a + r.width() / 2, r.center().y());
    } else {
        const qreal right = std::round(r.right()) - 0.5;
        shape.Arrow << QPointF(right, r.top()) << QPointF(right, r.bottom() - 2)
                    << QPointF(r.left() + 2, r.bottom() - 2);
    }
}

} // namespace TreeNodes
