#pragma once
// Outlines of the shape kinds, shared by drawing, hit testing, image clip
// masks and the crop tool so that all of them agree on one outline.
#include "platform/fmx/TPathData.h"

#include <QObject>
#include <QRectF>

namespace UVellComGraphics {
Q_NAMESPACE
// Stored by these names.
enum class TShapeType { SbEllipse, SbRectangle, SbDiamond, SbStar, SbParallelogram, SbTriangle };
Q_ENUM_NS(TShapeType)

// The direction of a triangle's apex, or a quarter-turn rotation.
enum class TRotationAngle { TdZero, TdNinety, TdOneHundredEighty, TdTwoHundredSeventy };
Q_ENUM_NS(TRotationAngle)
} // namespace UVellComGraphics

using UVellComGraphics::TRotationAngle;
using UVellComGraphics::TShapeType;

// Clears path and adds the closed outline of the shape inside rect. direction
// matters only for triangles, radius only for rectangles; a value outside
// TShapeType leaves the path empty.
void BuildShapePath(TShapeType shapeType, const QRectF& rect, TRotationAngle direction, Fmx::TPathData& path,
                    float radius);
