/*
 * Lays out a parent's children as plain rectangles. Arrange shrinks the parent's area by its
 * padding, lets edge-aligned items cut strips off it one after another, then places the other
 * aligned items in what is left. PlaceEdge shrinks the shared remaining rectangle as it goes, so
 * the order of its calls decides who gets the corners; PlaceInner only reads it. An item's Bounds
 * are input and output: the old position and size decide the sorting and the extents that are
 * kept. Items aligned None come out unchanged.
 */
#include "platform/fmx/TAligner.h"

#include <algorithm>

namespace Fmx {

namespace {

// Edge kinds in the order in which they take their strip of the remaining area.
constexpr TAlignLayout EdgeOrder[] = {
    TAlignLayout::MostTop, TAlignLayout::MostBottom, TAlignLayout::MostLeft, TAlignLayout::MostRight,
    TAlignLayout::Top,     TAlignLayout::Bottom,     TAlignLayout::Left,     TAlignLayout::Right,
};

bool IsEdge(TAlignLayout align)
{
    return std::find(std::begin(EdgeOrder), std::end(EdgeOrder), align) != std::end(EdgeOrder);
}

// Which item goes first within one edge kind: the one nearest to that edge.
bool NearerToEdge(TAlignLayout align, const QRectF& a, const QRectF& b)
{
    // The comparisons are strict, as the sort requires: two items at the same edge position count
    // as equal and keep their item order.
    switch (align) {
    case TAlignLayout::MostTop:
    case TAlignLayout::Top:
        return a.top() < b.top();
    case TAlignLayout::MostBottom:
    case TAlignLayout::Bottom:
        return a.bottom() > b.bottom();
    case TAlignLayout::MostLeft:
    case TAlignLayout::Left:
        return a.left() < b.left();
    default:
        return a.right() > b.right();
    }
}

// Floors an extent at the minimum and at zero. The area turns negative once strips use more than
// there is: 20 left minus a strip of 30 gives -10, which becomes 0 here, or 15 with a minimum of
// 15.
qreal AtLeast(qreal value, qreal minimum)
{
    return std::max({value, minimum, qreal(0)});
}

} // namespace

void TAligner::Arrange(const QSizeF& parentSize, const TBounds& padding, std::vector<TAlignItem>& items,
                       const QSizeF& lastParentSize)
{
    const QRectF whole(QPointF(0, 0), parentSize);
    QRectF remaining = padding.PaddingRect(whole);

    for (TAlignLayout kind : EdgeOrder) {
        std::vector<TAlignItem*> ofKind;
        for (TAlignItem& item : items)
            if (item.Align == kind)
                ofKind.push_back(&item);
        // The sort must end before the first item of the kind is placed, because PlaceEdge
        // overwrites the Bounds that the comparison reads.
        std::stable_sort(ofKind.begin(), ofKind.end(), [kind](const TAlignItem* a, const TAlignItem* b) {
            return NearerToEdge(kind, a->Bounds, b->Bounds);
        });
        for (TAlignItem* item : ofKind)
            PlaceEdge(*item, remaining);
    }

    // Stays 1 without an earlier size; the default QSizeF() has negative sides. Growing from 200
    // to 300 wide gives 1.5.
    QSizeF scale(1, 1);
    if (lastParentSize.width() > 0 && lastParentSize.height() > 0)
        scale = QSizeF(parentSize.width() / lastParentSize.width(), parentSize.height() / lastParentSize.height());
    // Runs after the last strip is cut, so an inner item listed before an edge item still sees the
    // final remaining area.
    for (TAlignItem& item : items)
        if (item.Align != TAlignLayout::None && !IsEdge(item.Align))
            PlaceInner(item, remaining, whole, scale);
}

// Keeps the item's extent across the strip and stretches the other one. In an area from 0 to 100
// high without margins, a Top item of 30 takes 0 to 30, then a Bottom item of 20 takes 80 to 100,
// leaving 30 to 80.
void TAligner::PlaceEdge(TAlignItem& item, QRectF& remaining)
{
    const TBounds& m = item.Margins;
    const QRectF inner = m.PaddingRect(remaining);
    QRectF& b = item.Bounds;
    const qreal keptW = AtLeast(b.width(), item.MinSize.width());
    const qreal keptH = AtLeast(b.height(), item.MinSize.height());
    const qreal fullW = AtLeast(inner.width(), item.MinSize.width());
    const qreal fullH = AtLeast(inner.height(), item.MinSize.height());

    switch (item.Align) {
    case TAlignLayout::MostTop:
    case TAlignLayout::Top:
        b = QRectF(inner.left(), inner.top(), fullW, keptH);
        remaining.setTop(remaining.top() + keptH + m.Height());
        break;
    case TAlignLayout::MostBottom:
    case TAlignLayout::Bottom:
        // Measured from the bottom edge, so an item taller than the area sticks out at the top.
        b = QRectF(inner.left(), inner.bottom() - keptH, fullW, keptH);
        remaining.setBottom(remaining.bottom() - keptH - m.Height());
        break;
    case TAlignLayout::MostLeft:
    case TAlignLayout::Left:
        b = QRectF(inner.left(), inner.top(), keptW, fullH);
        remaining.setLeft(remaining.left() + keptW + m.Width());
        break;
    default:
        b = QRectF(inner.right() - keptW, inner.top(), keptW, fullH);
        remaining.setRight(remaining.right() - keptW - m.Width());
        break;
    }
}

void TAligner::PlaceInner(TAlignItem& item, const QRectF& remaining, const QRectF& whole, const QSizeF& scale)
{
    const TBounds& m = item.Margins;
    const QRectF inner = m.PaddingRect(remaining);
    QRectF& b = item.Bounds;
    const QSizeF minSize = item.MinSize;
    const qreal keptW = AtLeast(b.width(), minSize.width());
    const qreal keptH = AtLeast(b.height(), minSize.height());
    const qreal fullW = AtLeast(inner.width(), minSize.width());
    const qreal fullH = AtLeast(inner.height(), minSize.height());
    const QPointF middle = inner.center();

    switch (item.Align) {
    case TAlignLayout::Client:
        // Nothing is taken from the remaining area, so several Client items get the same area and
        // overlap.
        b = QRectF(inner.topLeft(), QSizeF(fullW, fullH));
        break;
    case TAlignLayout::Contents: {
        // Starts from the whole parent, so neither the padding nor the strips reduce it; only the
        // item's own margins do.
        const QRectF all = m.PaddingRect(whole);
        b = QRectF(all.topLeft(), QSizeF(AtLeast(all.width(), minSize.width()), AtLeast(all.height(), minSize.height())));
        break;
    }
    case TAlignLayout::Center:
        b = QRectF(middle.x() - keptW / 2, middle.y() - keptH / 2, keptW, keptH);
        break;
    case TAlignLayout::VertCenter:
        b = QRectF(inner.left(), middle.y() - keptH / 2, fullW, keptH);
        break;
    case TAlignLayout::HorzCenter:
        b = QRectF(middle.x() - keptW / 2, inner.top(), keptW, fullH);
        break;
    case TAlignLayout::Horizontal:
        // The item keeps its own top and height; only the left edge and the width come from the
        // area.
        b = QRectF(inner.left(), b.top(), fullW, keptH);
        break;
    case TAlignLayout::Vertical:
        b = QRectF(b.left(), inner.top(), keptW, fullH);
        break;
    case TAlignLayout::Scale:
        // Scales the current bounds, so lastParentSize must be the size they belong to. At 1.5,
        // left 20 and width 40 become 30 and 60.
        b = QRectF(b.left() * scale.width(), b.top() * scale.height(),
                   AtLeast(b.width() * scale.width(), minSize.width()),
                   AtLeast(b.height() * scale.height(), minSize.height()));
        break;
    case TAlignLayout::Fit:
    case TAlignLayout::FitLeft:
    case TAlignLayout::FitRight:
        b = FitRect(QSizeF(keptW, keptH), inner, item.Align);
        break;
    default:
        break;
    }
}

// Scales the size by one factor so that it just fits, enlarging small items too: 200 x 100 in an
// area of 100 x 100 gives factor 0.5 and 100 x 50, centred vertically 25 below the top.
QRectF TAligner::FitRect(const QSizeF& size, const QRectF& area, TAlignLayout align)
{
    // Avoids dividing by zero: without a usable size or area the item is centred unscaled.
    if (size.width() <= 0 || size.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
    const qreal factor = std::min(area.width() / size.width(), area.height() / size.height());
    const QSizeF fitted = size * factor;
    qreal x = area.center().x() - fitted.width() / 2;
    if (align == TAlignLayout::FitLeft)
        x = area.left();
    else if (align == TAlignLayout::FitRight)
        x = area.right() - fitted.width();
    return QRectF(QPointF(x, area.center().y() - fitted.height() / 2), fitted);
}

} // namespace Fmx
