#include "platform/fmx/TShape.h"

namespace Fmx {

TShape::TShape()
{
    FFill.OnChanged = [this] { FillChanged(); };
    FStroke.OnChanged = [this] { StrokeChanged(); };
}

QRectF TShape::GetShapeRect() const
{
    const qreal half = FStroke.Kind() == TBrushKind::None ? 0 : FStroke.Thickness() / 2;
    QRectF rect = LocalRect().adjusted(half, half, -half, -half);
    if (rect.width() < 0)
        rect.setWidth(0);
    if (rect.height() < 0)
        rect.setHeight(0);
    return rect;
}

qreal TShape::UpdateRectMargin() const
{
    // Mitred joins of thick strokes may poke out of the bounds.
    return 1 + (FStroke.IsVisible() ? FStroke.Thickness() : 0);
}

} // namespace Fmx
