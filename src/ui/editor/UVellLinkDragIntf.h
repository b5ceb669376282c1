#pragma once
// What link dragging needs of the panels that lie above the editor: the
// project tree (pages as targets of page links, their items pointed out)
// and the component outline (components as interaction targets). The
// panels implement these; rectangles are in the panels' own widgets'
// coordinates or on the screen, as named.
#include "ui/editor/UVellLinkTargetIndicator.h"

#include <QPoint>
#include <QRect>

class QWidget;
class TVellAbstractNode;
class TVellComponent;

class ILinkDragPageTree {
public:
    virtual ~ILinkDragPageTree() = default;
    // The tree control; its rectangle is where the pointer is over the tree.
    virtual QWidget* TreeControl() const = 0;
    // A drag starts and ends: the tree scrolls while the pointer stays near
    // its top or bottom edge and follows the item under the pointer.
    virtual void BeginLinkDrag() = 0;
    virtual void EndLinkDrag() = 0;
    // The item under the point (tree control coordinates) becomes the item
    // the pointer is over; its node, or null where there is no item.
    virtual TVellAbstractNode* MoveOverNodeAt(const QPoint& treePoint) = 0;
    // The rectangle (tree control coordinates) of the item of a page as far
    // as it can be seen: the page's own item, or the nearest ancestor shown
    // when a module above it is collapsed; and where that item lies against
    // the visible area. False when the page has no item with a parent.
    virtual bool VisiblePageItem(TVellAbstractNode* page, QRect& itemRect, TTargetInTreeViewMode& mode) = 0;
};

class ILinkDragOutline {
public:
    virtual ~ILinkDragOutline() = default;
    // The component of the row under a screen point that may be an
    // interaction target, with the screen rectangle of the row's title;
    // null when there is none.
    virtual TVellComponent* TargetComAt(const QPoint& globalPoint, QRect& titleGlobalRect) = 0;
    // The outline's widget, for whether the pointer is over it.
    virtual QWidget* OutlineControl() const = 0;
};
