#pragma once
// Outlines of the shape kinds, shared by drawing, hit testing, image clip
// masks and the crop tool so that all of them agree on one outline.
#include "Platform/Fmx/TPathData.h"

#include <QRectF>

enum class TShapeType { SbEllipse, SbRectangle, SbDiamond, SbStar, SbParallelogram, SbTriangle };

// The direction of a triangle's apex.
enum class TRotationAngle { TdZero, TdNinety, TdOneHundredEighty, TdTwoHundredSeventy };

// Clears path and adds the closed outline of the shape inside rect. direction
// matters only for triangles, radius only for rectangles; a value outside
// TShapeType leaves the path empty.
void BuildShapePath(TShapeType shapeType, const QRectF& rect, TRotationAngle direction, Fmx::TPathData& path,
                    float radius);
