/*
 * Builds a speech bubble's outline as one path and uses it for filling, stroking and hit testing,
 * so the three agree on the shape. The geometry is worked out on demand from the shape rectangle,
 * the corner radii and the callout settings: the body gives up the pointer's length on one side,
 * the pointer is placed along that side, and the two are united. Nothing is cached here, so a
 * setter only stores its value and asks for a repaint.
 */
#include "platform/fmx/TCalloutRectangle.h"

#include <QPolygonF>

namespace Fmx {

void TCalloutRectangle::Changed()
{
    Repaint();
}

void TCalloutRectangle::SetCalloutPosition(TCalloutPosition value)
{
    if (FCalloutPosition == value)
        return;
    FCalloutPosition = value;
    Changed();
}

void TCalloutRectangle::SetCalloutWidth(qreal value)
{
    if (FCalloutWidth == value)
        return;
    FCalloutWidth = value;
    Changed();
}

void TCalloutRectangle::SetCalloutLength(qreal value)
{
    if (FCalloutLength == value)
        return;
    FCalloutLength = value;
    Changed();
}

void TCalloutRectangle::SetCalloutOffset(qreal value)
{
    if (FCalloutOffset == value)
        return;
    FCalloutOffset = value;
    Changed();
}

QRectF TCalloutRectangle::BodyRect() const
{
    QRectF body = GetShapeRect();
    // A negative length counts as 0, so the body never grows past the shape rectangle.
    const qreal length = std::max<qreal>(0, FCalloutLength);
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        // The moved edge stops at the opposite one: with top 0, bottom 8 and length 11, top
        // becomes 8, giving an empty body rather than a negative height.
        body.setTop(std::min(body.bottom(), body.top() + length));
        break;
    case TCalloutPosition::Left:
        body.setLeft(std::min(body.right(), body.left() + length));
        break;
    case TCalloutPosition::Bottom:
        body.setBottom(std::max(body.top(), body.bottom() - length));
        break;
    case TCalloutPosition::Right:
        body.setRight(std::max(body.left(), body.right() - length));
        break;
    }
    return body;
}

// For a side of 100 and a width of 20, offset 0 gives 40, offset 10 gives 10, and offset -10 gives
// 70, so the base ends 10 before the far end.
qreal TCalloutRectangle::BaseStart(qreal sideLength) const
{
    if (FCalloutOffset == 0)
        return (sideLength - FCalloutWidth) / 2;
    if (FCalloutOffset > 0)
        return FCalloutOffset;
    return sideLength + FCalloutOffset - FCalloutWidth;
}

QPointF TCalloutRectangle::CalloutTip() const
{
    const QRectF body = BodyRect();
    const qreal length = std::max<qreal>(0, FCalloutLength);
    const bool horizontalSide = FCalloutPosition == TCalloutPosition::Top || FCalloutPosition == TCalloutPosition::Bottom;
    // Half the width past the base's start puts the tip over the base's middle, whatever the
    // offset.
    const qreal along = BaseStart(horizontalSide ? body.width() : body.height()) + FCalloutWidth / 2;
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        return {body.left() + along, body.top() - length};
    case TCalloutPosition::Bottom:
        return {body.left() + along, body.bottom() + length};
    case TCalloutPosition::Left:
        return {body.left() - length, body.top() + along};
    case TCalloutPosition::Right:
        return {body.right() + length, body.top() + along};
    }
    return {};
}

QPainterPath TCalloutRectangle::OutlinePath() const
{
    const QRectF body = BodyRect();
    QPainterPath outline = TCanvas::RectPath(body, XRadius(), YRadius(), AllCorners);
    if (FCalloutLength <= 0 || FCalloutWidth <= 0)
        return outline;
    const QPointF tip = CalloutTip();
    const bool horizontalSide = FCalloutPosition == TCalloutPosition::Top || FCalloutPosition == TCalloutPosition::Bottom;
    const qreal start = BaseStart(horizontalSide ? body.width() : body.height());
    QPolygonF pointer;
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
    case TCalloutPosition::Bottom: {
        // The base reaches a pixel into the body so the union has no sliver.
        const qreal y = FCalloutPosition == TCalloutPosition::Top ? body.top() + 1 : body.bottom() - 1;
        pointer << QPointF(body.left() + start, y) << tip << QPointF(body.left() + start + FCalloutWidth, y);
        break;
    }
    case TCalloutPosition::Left:
    case TCalloutPosition::Right: {
        const qreal x = FCalloutPosition == TCalloutPosition::Left ? body.left() + 1 : body.right() - 1;
        pointer << QPointF(x, body.top() + start) << tip << QPointF(x, body.top() + start + FCalloutWidth);
        break;
    }
    }
    QPainterPath pointerPath;
    pointerPath.addPolygon(pointer);
    pointerPath.closeSubpath();
    // Uniting drops the edges inside the body, so the stroke draws no line across the pointer's
    // root.
    return outline.united(pointerPath).simplified();
}

void TCalloutRectangle::Paint(TCanvas& canvas)
{
    const QPainterPath outline = OutlinePath();
    // The canvas takes the path's bounding rectangle for the brush, so a gradient spans body and
    // pointer together.
    canvas.FillPath(outline, 1, Fill());
    canvas.DrawPath(outline, 1, Stroke());
}

// Points beside the pointer or outside a rounded corner miss, though they lie within the shape
// rectangle.
bool TCalloutRectangle::PointInObjectLocal(qreal x, qreal y) const
{
    return OutlinePath().contains(QPointF(x, y));
}

} // namespace Fmx
