#include "ui/editor/UVellArrowLine.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

std::pair<QPointF, QPointF> ArrowHeadPoints(const QPointF& start, const QPointF& end, float headLength,
                                            float headAngle)
{
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    // The direction from start towards end in y-down coordinates.
    double theta = 0;
    if (dx != 0)
        theta = std::atan(dy / dx);
    else
        theta = dy < 0 ? M_PI / 2 : 3 * M_PI / 2;
    if (dx <= 0)
        theta += M_PI;
    // The head points are reached from the start: R is their distance from
    // it, phi their angle off the line (law of cosines in the triangle
    // start, end, head point).
    const double length = std::sqrt(dy * dy + dx * dx);
    const double r = std::sqrt(length * length + double(headLength) * headLength -
                               2 * double(headLength) * length * std::cos(double(headAngle)));
    const double phi = r > 0 ? std::acos(std::clamp((length - headLength * std::cos(double(headAngle))) / r, -1.0, 1.0))
                             : 0.0;
    const QPointF w1 = start + QPointF(r * std::cos(theta + phi), r * std::sin(theta + phi));
    const QPointF w2 = start + QPointF(r * std::cos(theta - phi), r * std::sin(theta - phi));
    return {w1, w2};
}

void DrawArrowLine(Fmx::TCanvas& canvas, const QPointF& start, const QPointF& end, const Fmx::TStrokeBrush* stroke,
                   float headLength, float headAngle)
{
    const auto [w1, w2] = ArrowHeadPoints(start, end, headLength, headAngle);
    if (stroke) {
        canvas.DrawLine(start, end, 1, *stroke);
        canvas.DrawLine(end, w1, 1, *stroke);
        canvas.DrawLine(end, w2, 1, *stroke);
        return;
    }
    canvas.DrawLine(start, end, 1);
    canvas.DrawLine(end, w1, 1);
    canvas.DrawLine(end, w2, 1);
}
