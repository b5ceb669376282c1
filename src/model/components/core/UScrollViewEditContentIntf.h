#pragma once
// The content panel of a scroll view as the canvas edits it. While the panel
// is the group being edited, the canvas shows scroll bars over the view and
// moves the panel through it; a scroll view kind's panel implements this.
#include <QPointF>
#include <QRectF>

class IScrollViewEditContent {
public:
    virtual ~IScrollViewEditContent() = default;
    // Whether the content may be scrolled while it is edited.
    virtual bool IsSupportUsesScrollWhenEdit() const = 0;
    virtual bool CanHoriScroll() const = 0;
    virtual bool CanVertScroll() const = 0;
    // The view's visible area, in absolute coordinates.
    virtual QRectF ViewAbsoluteRect() const = 0;
    // The part of the content shown at the view's top-left, kept with the
    // page; setting it moves the panel inside the view.
    virtual QPointF ScrollPosition() const = 0;
    virtual void SetScrollPosition(const QPointF& value) = 0;
};
