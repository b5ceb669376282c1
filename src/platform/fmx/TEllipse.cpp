/*
 * Paints and hit-tests an ellipse inscribed in EllipseRect, the one method TCircle overrides to
 * get a circle from the same code.
 */
#include "platform/fmx/TEllipse.h"

#include "platform/fmx/TCanvas.h"

namespace Fmx {

void TEllipse::Paint(TCanvas& canvas)
{
    const QRectF rect = EllipseRect();
    canvas.FillEllipse(rect, 1, Fill());
    canvas.DrawEllipse(rect, 1, Stroke());
}

bool TEllipse::PointInObjectLocal(qreal x, qreal y) const
{
    // The stroke's outer half belongs to the shape too.
    const qreal half = Stroke().IsVisible() ? Stroke().Thickness() / 2 : 0;
    const QRectF rect = EllipseRect().adjusted(-half, -half, half, half);
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    // Scaling by the half axes turns the ellipse into a unit circle; the check above rules out
    // zero divisors.
    const qreal dx = (x - rect.center().x()) / (rect.width() / 2);
    const qreal dy = (y - rect.center().y()) / (rect.height() / 2);
    return dx * dx + dy * dy <= 1;
}

QRectF TCircle::EllipseRect() const
{
    const QRectF shape = GetShapeRect();
    // A 100 by 60 shape gives a circle 60 across.
    const qreal side = std::min(shape.width(), shape.height());
    return QRectF(shape.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
}

} // namespace Fmx
