/*
 * Paints a rectangle whose fill and stroke share one shape, and asks for a repaint when a radius
 * or the set of stroked sides changes. Setting an equal value returns early, so it costs no
 * repaint. Paint starts from the base class's inset shape and moves each side without a stroke
 * back out.
 */
#include "platform/fmx/TRectangle.h"

namespace Fmx {

void TRectangle::SetXRadius(qreal value)
{
    if (FXRadius == value)
        return;
    FXRadius = value;
    Repaint();
}

void TRectangle::SetYRadius(qreal value)
{
    if (FYRadius == value)
        return;
    FYRadius = value;
    Repaint();
}

void TRectangle::SetSides(TSides value)
{
    if (FSides == value)
        return;
    FSides = value;
    Repaint();
}

void TRectangle::Paint(TCanvas& canvas)
{
    // With a stroke 2 thick, local bounds 0,0 to 100,50 give 1,1 to 99,49.
    QRectF shape = GetShapeRect();
    if (FSides != AllSides) {
        // Where no side is stroked the fill reaches the edge of the bounds,
        // so rectangles without sides butt against their neighbours.
        const QRectF local = LocalRect();
        if (!FSides.testFlag(TSide::Top))
            shape.setTop(local.top());
        if (!FSides.testFlag(TSide::Left))
            shape.setLeft(local.left());
        if (!FSides.testFlag(TSide::Bottom))
            shape.setBottom(local.bottom());
        if (!FSides.testFlag(TSide::Right))
            shape.setRight(local.right());
    }
    canvas.FillRect(shape, FXRadius, FYRadius, AllCorners, 1, Fill());
    if (FSides == AllSides)
        canvas.DrawRect(shape, FXRadius, FYRadius, AllCorners, 1, Stroke());
    else
        canvas.DrawRectSides(shape, FXRadius, FYRadius, AllCorners, 1, FSides, Stroke());
}

} // namespace Fmx
