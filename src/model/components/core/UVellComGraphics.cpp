/*
 * Writes the outline of a shape into a path, in the coordinates of the given rectangle.
 * BuildShapePath empties the path, picks the shape and, except for the ellipse, leaves the points
 * to helpers. The helpers append a closed figure without clearing, so they rely on the caller
 * having done that.
 */
#include "model/components/core/UVellComGraphics.h"

#include <QPolygonF>

#include <algorithm>
#include <initializer_list>

namespace {

void AddPolygon(Fmx::TPathData& path, std::initializer_list<QPointF> points)
{
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.MoveTo(point);
        else
            path.LineTo(point);
        first = false;
    }
    path.ClosePath();
}

void AddRoundRect(Fmx::TPathData& path, const QRectF& r, float radius)
{
    // Caps the radius at half the shorter side so that neighbouring arcs cannot overlap. A 100 by
    // 40 rectangle with radius 30 gets 20: the top edge runs from 20 to 80 and the side edges
    // shrink to nothing.
    const qreal rad = std::min<qreal>(radius, std::min(r.width(), r.height()) / 2);
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const QPointF corner(rad, rad);
    path.MoveTo(QPointF(L + rad, T));
    path.LineTo(QPointF(R - rad, T));
    // Angles run clockwise with y pointing down, so -90 is the top of the corner circle and the
    // arc starts where the edge before it ended.
    if (rad > 0)
        path.AddArc(QPointF(R - rad, T + rad), corner, -90, 90);
    path.LineTo(QPointF(R, B - rad));
    if (rad > 0)
        path.AddArc(QPointF(R - rad, B - rad), corner, 0, 90);
    path.LineTo(QPointF(L + rad, B));
    if (rad > 0)
        path.AddArc(QPointF(L + rad, B - rad), corner, 90, 90);
    path.LineTo(QPointF(L, T + rad));
    if (rad > 0)
        path.AddArc(QPointF(L + rad, T + rad), corner, 180, 90);
    path.ClosePath();
}

void AddStar(Fmx::TPathData& path, const QRectF& r)
{
    // Exact decimals, not thirds: stored outlines were drawn with these.
    static const double fractions[][2] = {{0.5, 0},  {0.66, 0.33}, {1, 0.38},   {0.75, 0.63}, {0.8, 1},
                                          {0.5, 0.83}, {0.2, 1},   {0.25, 0.63}, {0, 0.36},   {0.34, 0.33}};
    bool first = true;
    for (const auto& f : fractions) {
        // In a 200 by 100 rectangle at (10, 20), the pair 0.66, 0.33 gives the point (142, 53).
        const QPointF point(r.left() + f[0] * r.width(), r.top() + f[1] * r.height());
        if (first)
            path.MoveTo(point);
        else
            path.LineTo(point);
        first = false;
    }
    path.ClosePath();
}

// The apex points up, left, down and right for 0, 90, 180 and 270 degrees, so the steps turn
// counter-clockwise.
void AddTriangle(Fmx::TPathData& path, const QRectF& r, TRotationAngle direction)
{
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const qreal midX = L + r.width() / 2, midY = T + r.height() / 2;
    switch (direction) {
    case TRotationAngle::TdZero:
        AddPolygon(path, {{L, B}, {midX, T}, {R, B}});
        break;
    case TRotationAngle::TdNinety:
        AddPolygon(path, {{L, midY}, {R, T}, {R, B}});
        break;
    case TRotationAngle::TdOneHundredEighty:
        AddPolygon(path, {{L, T}, {R, T}, {midX, B}});
        break;
    case TRotationAngle::TdTwoHundredSeventy:
        AddPolygon(path, {{L, T}, {R, midY}, {L, B}});
        break;
    }
}

} // namespace

void BuildShapePath(TShapeType shapeType, const QRectF& rect, TRotationAngle direction, Fmx::TPathData& path,
                    float radius)
{
    path.Clear();
    const qreal L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const qreal W = rect.width(), H = rect.height();
    switch (shapeType) {
    case TShapeType::SbEllipse:
        path.MoveTo(QPointF(L, T));
        path.AddEllipse(rect);
        break;
    case TShapeType::SbRectangle:
        AddRoundRect(path, rect, radius);
        break;
    case TShapeType::SbDiamond:
        path.MoveTo(QPointF(L, T));
        AddPolygon(path, {{L, T + H / 2}, {L + W / 2, T}, {R, T + H / 2}, {L + W / 2, B}});
        break;
    case TShapeType::SbStar:
        AddStar(path, rect);
        break;
    case TShapeType::SbParallelogram:
        // 0.17 and 0.83 add up to 1, which keeps the slanted sides parallel: at width 100 the top
        // runs from 17 to 100 and the bottom from 0 to 83.
        AddPolygon(path, {{L + 0.17 * W, T}, {R, T}, {L + 0.83 * W, B}, {L, B}});
        break;
    case TShapeType::SbTriangle:
        AddTriangle(path, rect, direction);
        break;
    }
}
