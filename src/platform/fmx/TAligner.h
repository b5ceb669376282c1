#pragma once
// The align algorithm of the control tree, on plain rectangles so that it can
// be used and tested without controls.
#include "platform/fmx/TControlTypes.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace Fmx {

// One child as the parent lays it out.
struct TAlignItem {
    TAlignLayout Align = TAlignLayout::None;
    TBounds Margins;
    QSizeF MinSize;
    // In: the current bounds; out: the laid-out bounds.
    QRectF Bounds;
};

class TAligner {
public:
    // Lays the items out inside a parent of parentSize whose padding is given.
    // Edges are taken from the remaining area in the order Most* kinds, then
    // Top, Bottom, Left, Right (within a kind by position, then by item order);
    // Client, Center and the other inner kinds share what remains; Contents
    // fills the whole parent; Scale follows the change from lastParentSize
    // (ignored when empty).
    static void Arrange(const QSizeF& parentSize, const TBounds& padding, std::vector<TAlignItem>& items,
                        const QSizeF& lastParentSize = QSizeF());

private:
    static void PlaceEdge(TAlignItem& item, QRectF& remaining);
    static void PlaceInner(TAlignItem& item, const QRectF& remaining, const QRectF& whole,
                           const QSizeF& scale);
    static QRectF FitRect(const QSizeF& size, const QRectF& area, TAlignLayout align);
};

} // namespace Fmx
