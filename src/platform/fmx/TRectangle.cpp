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

void TRectangle::SetCorners(TCorners value)
{
    if (FCorners == value)
        return;
    FCorners = value;
    Repaint();
}

void TRectangle::SetCornerType(TCornerType value)
{
    if (FCornerType == value)
        return;
    FCornerType = value;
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
    canvas.FillRect(shape, FXRadius, FYRadius, FCorners, 1, Fill(), FCornerType);
    if (FSides == AllSides)
        canvas.DrawRect(shape, FXRadius, FYRadius, FCorners, 1, Stroke(), FCornerType);
    else
        canvas.DrawRectSides(shape, FXRadius, FYRadius, FCorners, 1, FSides, Stroke(), FCornerType);
}

} // namespace Fmx
