/*
 * Fits a vector outline into the control according to the wrap mode. Painting and hit testing both
 * go through DisplayedPath, so they agree on the geometry.
 */
#include "platform/fmx/TPath.h"

#include "platform/fmx/TCanvas.h"

namespace Fmx {

TPath::TPath()
{
    // Assigning to FData does not replace this callback, so SetData repaints as well.
    FData.OnChanged = [this] { Repaint(); };
}

void TPath::SetWrapMode(TPathWrapMode value)
{
    if (FWrapMode == value)
        return;
    FWrapMode = value;
    Repaint();
}

QPainterPath TPath::DisplayedPath() const
{
    const QPainterPath& source = FData.Path();
    if (FWrapMode == TPathWrapMode::Original || source.isEmpty())
        return source;
    const QRectF bounds = FData.GetBounds();
    const QRectF target = GetShapeRect();
    qreal sx = bounds.width() > 0 ? target.width() / bounds.width() : 1;
    qreal sy = bounds.height() > 0 ? target.height() / bounds.height() : 1;
    QPointF origin = target.topLeft();
    if (FWrapMode == TPathWrapMode::Fit) {
        // A flat outline has no usable scale on its zero side and borrows the other. An outline of
        // 20 by 10 in a 100 by 100 target gets min(5, 10) = 5.
        sx = sy = std::min(bounds.width() > 0 ? sx : sy, bounds.height() > 0 ? sy : sx);
        origin = target.center() - QPointF(bounds.width() * sx / 2, bounds.height() * sy / 2);
    }
    // Points pass through these steps in reverse: moved to the origin, scaled, then moved into
    // place.
    QTransform matrix;
    matrix.translate(origin.x(), origin.y());
    matrix.scale(sx, sy);
    matrix.translate(-bounds.left(), -bounds.top());
    return matrix.map(source);
}

void TPath::Paint(TCanvas& canvas)
{
    const QPainterPath path = DisplayedPath();
    canvas.FillPath(path, 1, Fill());
    canvas.DrawPath(path, 1, Stroke());
}

bool TPath::PointInObjectLocal(qreal x, qreal y) const
{
    return DisplayedPath().contains(QPointF(x, y));
}

} // namespace Fmx
