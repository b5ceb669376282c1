#include "base/utils/UGeometryUtils.h"

#include "platform/fmx/TControl.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

QRectF BoundsRectF(qreal left, qreal top, qreal width, qreal height)
{
    return QRectF(left, top, width, height);
}

QRectF ScaleRectF(const QRectF& rect, qreal factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

QRectF DeflateRectF(const QRectF& rect, qreal margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

QRectF GrowRectF(const QRectF& rect, qreal dx, qreal dy)
{
    return QRectF(rect.topLeft(), QSizeF(rect.width() + dx, rect.height() + dy));
}

QRectF RoundRectF(const QRectF& rect)
{
    return QRectF(std::nearbyint(rect.x()), std::nearbyint(rect.y()), std::nearbyint(rect.width()),
                  std::nearbyint(rect.height()));
}

qreal RoundHalfUp(qreal value)
{
    return std::floor(value + 0.5);
}

QPointF RoundPointF(const QPointF& point)
{
    return QPointF(RoundHalfUp(point.x()), RoundHalfUp(point.y()));
}

namespace {

// Truncates, or rounds up when the fraction exceeds one half.
qreal SnapCoordinate(qreal value)
{
    const qreal whole = std::trunc(value);
    return value - whole > 0.5 ? whole + 1 : whole;
}

} // namespace

QRectF SnapRectToHalfPixel(const QRectF& rect)
{
    QRectF result = rect;
    result.setLeft(SnapCoordinate(rect.left()) + 0.5);
    result.setTop(SnapCoordinate(rect.top()) + 0.5);
    return result;
}

QRectF SnapRectInner(const QRectF& rect)
{
    QRectF result = rect;
    result.setTop(std::nearbyint(rect.top()));
    result.setBottom(std::nearbyint(rect.bottom()));
    return result.adjusted(0.5, 0.5, -0.5, -0.5);
}

void RotatePath(QPainterPath& path, qreal degrees)
{
    const QRectF bounds = path.boundingRect();
    path.translate(-bounds.topLeft());
    path = QTransform().rotate(degrees).map(path);
}

void SetControlBounds(Fmx::TControl& control, const QRectF& rect)
{
    control.SetBoundsRect(rect);
}

QRectF GetControlBounds(const Fmx::TControl& control)
{
    return control.BoundsRect();
}

QRectF AbsoluteToLocalRect(const Fmx::TControl& control, const QRectF& rect)
{
    return QRectF(control.AbsoluteToLocal(rect.topLeft()), rect.size());
}

QRectF LocalToAbsoluteRect(const Fmx::TControl& control, const QRectF& rect)
{
    return QRectF(control.LocalToAbsolute(rect.topLeft()), rect.size());
}

QRectF GetAbsoluteBounds(const Fmx::TControl& control)
{
    return control.LocalToAbsolute(control.LocalRect());
}

qreal HalfShortSide(const Fmx::TControl& control)
{
    return std::floor(std::min(control.Width(), control.Height()) / 2);
}

void FitHeightToChildren(Fmx::TControl& control)
{
    qreal bottom = 0;
    for (const Fmx::TControl* child : control.Children())
        if (child->Visible())
            bottom = std::max(bottom, child->BoundsRect().bottom());
    control.SetHeight(bottom);
}
