/*
 * Shrinks and rounds rectangles and points held in floating point.
 */
#include "base/utils/UGeometryUtils.h"

#include <algorithm>
#include <cmath>

QRectF DeflateRectF(const QRectF& rect, qreal margin)
{
    return rect.adjusted(margin, margin, -margin, -margin);
}

QRectF RoundRectF(const QRectF& rect)
{
    return QRectF(std::nearbyint(rect.x()), std::nearbyint(rect.y()), std::nearbyint(rect.width()),
                  std::nearbyint(rect.height()));
}

qreal RoundHalfUp(qreal value)
{
    // Ties go up for negative values too: -2.5 gives -2, and 2.5 gives 3.
    return std::floor(value + 0.5);
}

QPointF RoundPointF(const QPointF& point)
{
    return QPointF(RoundHalfUp(point.x()), RoundHalfUp(point.y()));
}

QRectF SnapRectInner(const QRectF& rect)
{
    QRectF result = rect;
    result.setTop(std::nearbyint(rect.top()));
    result.setBottom(std::nearbyint(rect.bottom()));
    // Left and right are not rounded first. A top of 10.3 ends at 10.5, a bottom of 20.6 at 20.5.
    return result.adjusted(0.5, 0.5, -0.5, -0.5);
}

