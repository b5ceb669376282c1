/*
 * Checks the outlines that BuildShapePath writes for each shape type, both as single points and as
 * filled areas. Build runs it on a path that already holds a stray point, then Corners and
 * HasCurves sort the resulting points by kind so that tests can compare straight outlines exactly.
 * Curved outlines are tested by asking whether chosen points lie inside them.
 */
#include "model/components/core/UVellComGraphics.h"

#include <gtest/gtest.h>

#include <QPainterPath>

using Fmx::TPathData;
using Fmx::TPathPointKind;

namespace {

// The defaults give an unturned shape with square corners, so a test names a direction or a radius
// only where it matters.
TPathData Build(TShapeType type, const QRectF& rect, TRotationAngle direction = TRotationAngle::TdZero,
                float radius = 0)
{
    TPathData path;
    path.MoveTo({999, 999}); // must be cleared first
    BuildShapePath(type, rect, direction, path, radius);
    return path;
}

// Curve points and the closing mark are left out. A line drawn back to the start is still listed,
// so a closed outline may show its first point twice.
QList<QPointF> Corners(const TPathData& path)
{
    QList<QPointF> points;
    for (const auto& p : path.Points())
        if (p.Kind == TPathPointKind::MoveTo || p.Kind == TPathPointKind::LineTo)
            points << p.Point;
    return points;
}

bool HasCurves(const TPathData& path)
{
    for (const auto& p : path.Points())
        if (p.Kind == TPathPointKind::CurveTo)
            return true;
    return false;
}

} // namespace

TEST(ShapePath, EveryShapeIsClosedAndFillsItsRectangle)
{
    // The rectangle does not start at 0,0, so a shape that ignored the offset would fail. Its
    // right edge is 10 + 100 = 110 and its bottom 20 + 60 = 80.
    const QRectF rect(10, 20, 100, 60);
    for (TShapeType type : {TShapeType::SbEllipse, TShapeType::SbRectangle, TShapeType::SbDiamond,
                            TShapeType::SbStar, TShapeType::SbParallelogram, TShapeType::SbTriangle}) {
        const TPathData path = Build(type, rect, TRotationAngle::TdZero, 8);
        SCOPED_TRACE(int(type));
        ASSERT_FALSE(path.IsEmpty());
        EXPECT_EQ(path.Points().back().Kind, TPathPointKind::Close);
        const QRectF bounds = path.GetBounds();
        EXPECT_NEAR(bounds.left(), 10, 0.01);
        EXPECT_NEAR(bounds.top(), 20, 0.01);
        EXPECT_NEAR(bounds.right(), 110, 0.01);
        EXPECT_NEAR(bounds.bottom(), 80, 0.01);
    }
}

TEST(ShapePath, UnknownShapeLeavesThePathEmpty)
{
    // No shape type has the value 42. The result must be empty even though Build put a point in
    // first, so the path is cleared before the type is looked at.
    EXPECT_TRUE(Build(static_cast<TShapeType>(42), QRectF(0, 0, 10, 10)).IsEmpty());
}

TEST(ShapePath, RectangleRadiusIsLimitedToHalfTheShorterSide)
{
    // The shorter side is 40, so the radius of 50 is cut to 20. The outline starts where the top
    // left arc meets the top edge, at 20,0.
    const TPathData path = Build(TShapeType::SbRectangle, QRectF(0, 0, 100, 40), TRotationAngle::TdZero, 50);
    EXPECT_EQ(path.Points().first().Point, QPointF(20, 0));
    const QPainterPath& qpath = path.Path();
    // Round ends: the middle of each short side is on the outline, its
    // corners are outside.
    EXPECT_TRUE(qpath.contains(QPointF(1, 20)));
    // The arc's centre is 20,20. From there 1,1 is about 26.9 away, more than the radius of 20,
    // and 99,39 mirrors it at the opposite corner.
    EXPECT_FALSE(qpath.contains(QPointF(1, 1)));
    EXPECT_FALSE(qpath.contains(QPointF(99, 39)));
    EXPECT_TRUE(qpath.contains(QPointF(50, 1)));
}

TEST(ShapePath, RectangleWithoutRadiusIsFourLines)
{
    const TPathData path = Build(TShapeType::SbRectangle, QRectF(0, 0, 100, 40));
    EXPECT_FALSE(HasCurves(path));
    // Five points for four corners: the last line runs back to 0,0 before the path is closed.
    EXPECT_EQ(Corners(path), (QList<QPointF>{{0, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 0}}));
}

TEST(ShapePath, OutlinePoints)
{
    struct Case {
        TShapeType type;
        TRotationAngle direction;
        QRectF rect;
        QList<QPointF> points;
    };
    // The triangle rows show how the direction turns the tip in a 60 by 40 rectangle: up at 30,0
    // for zero, left at 0,20 for ninety, down at 30,40 for one hundred eighety, and right at 60,20
    // for two hundred seventy. The parallelogram is slanted by 17 on a width of 100, so its lower
    // right corner is at 83.
    const Case cases[] = {
        {TShapeType::SbStar, TRotationAngle::TdZero, QRectF(0, 0, 100, 100),
         {{50, 0}, {66, 33}, {100, 38}, {75, 63}, {80, 100}, {50, 83}, {20, 100}, {25, 63}, {0, 36}, {34, 33}}},
        {TShapeType::SbParallelogram, TRotationAngle::TdZero, QRectF(0, 0, 100, 50),
         {{17, 0}, {100, 0}, {83, 50}, {0, 50}}},
        {TShapeType::SbDiamond, TRotationAngle::TdZero, QRectF(0, 0, 80, 40),
         {{0, 0}, {0, 20}, {40, 0}, {80, 20}, {40, 40}}},
        {TShapeType::SbTriangle, TRotationAngle::TdZero, QRectF(0, 0, 60, 40), {{0, 40}, {30, 0}, {60, 40}}},
        {TShapeType::SbTriangle, TRotationAngle::TdNinety, QRectF(0, 0, 60, 40), {{0, 20}, {60, 0}, {60, 40}}},
        {TShapeType::SbTriangle, TRotationAngle::TdOneHundredEighty, QRectF(0, 0, 60, 40),
         {{0, 0}, {60, 0}, {30, 40}}},
        {TShapeType::SbTriangle, TRotationAngle::TdTwoHundredSeventy, QRectF(0, 0, 60, 40),
         {{0, 0}, {60, 20}, {0, 40}}},
    };
    for (const Case& c : cases) {
        // Puts the type in the tens and the direction in the units, so that a failure tells which
        // row it belongs to.
        SCOPED_TRACE(int(c.type) * 10 + int(c.direction));
        const QList<QPointF> got = Corners(Build(c.type, c.rect, c.direction));
        // The loop below uses the same index for both lists, so their sizes have to agree before
        // it starts.
        ASSERT_EQ(got.size(), c.points.size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x(), c.points[i].x(), 1e-4) << i;
            EXPECT_NEAR(got[i].y(), c.points[i].y(), 1e-4) << i;
        }
    }
}

TEST(ShapePath, EllipseIsInscribed)
{
    const QPainterPath& path = Build(TShapeType::SbEllipse, QRectF(0, 0, 100, 50)).Path();
    EXPECT_TRUE(path.contains(QPointF(50, 25)));
    EXPECT_TRUE(path.contains(QPointF(2, 25)));
    // The half axes are 50 and 25 around 50,25. For 5,5 the sum is 0.9² + 0.8² = 1.45, above 1 and
    // so outside, while 2,25 gives 0.96² = 0.92 and is inside.
    EXPECT_FALSE(path.contains(QPointF(5, 5)));
}
