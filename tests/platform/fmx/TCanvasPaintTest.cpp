// Fills, strokes and outlines of the canvas, checked on rendered pixels.
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TPathData.h"
#include "TCanvasTestImages.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <functional>
#include <utility>
#include <vector>

using namespace Fmx;
using CanvasTest::Ink;
using CanvasTest::Near;
using CanvasTest::Render;

namespace {

// Takes the colours in reading order. Giving each corner its own parameter lets a caller notice
// swapped axes or a mirrored texture, which a two-colour checker would hide.
QImage Checker2x2(QRgb topLeft, QRgb topRight, QRgb bottomLeft, QRgb bottomRight)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, topLeft);
    image.setPixel(1, 0, topRight);
    image.setPixel(0, 1, bottomLeft);
    image.setPixel(1, 1, bottomRight);
    return image;
}

} // namespace

TEST(TCanvasFill, SolidFillCoversTheRectOnlyAndOpacityScalesAlpha)
{
    const QImage image = Render(100, 60, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFFFF0000);
        // The rectangle covers x from 10 up to but not including 50, and y from 10 up to but not
        // including 30.
        canvas.FillRect(QRectF(10, 10, 40, 20), 0, 0, AllCorners, 1, canvas.Fill());
        canvas.FillRect(QRectF(60, 10, 30, 20), 0, 0, AllCorners, 0.5f, canvas.Fill());
    });
    EXPECT_EQ(image.pixel(10, 10), 0xFFFF0000);
    // This is the last covered pixel, while (50, 30) is the first one past the corner; the pair
    // catches a fill that is one pixel too large or too small.
    EXPECT_EQ(image.pixel(49, 29), 0xFFFF0000);
    EXPECT_FALSE(Ink(image, 50, 30));
    EXPECT_FALSE(Ink(image, 9, 9));
    // An opaque colour at opacity 0.5 gives 127.5, hence the tolerance.
    EXPECT_NEAR(qAlpha(image.pixel(70, 20)), 128, 2);
}

TEST(TCanvasFill, FillColourKeepsItsAlpha)
{
    // 0x00FFFFFF is a transparent white; it must not become opaque.
    const QImage image = Render(20, 20, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0x00FFFFFF);
        canvas.FillRect(QRectF(0, 0, 20, 20), 0, 0, AllCorners, 1, canvas.Fill());
        canvas.Fill().SetColor(0x80000000);
        // The second fill covers only the right half, over ground the transparent fill left empty.
        // The alpha at x = 15 is therefore its own 0x80 alone, and x = 5 shows the first fill
        // alone.
        canvas.FillRect(QRectF(10, 0, 10, 20), 0, 0, AllCorners, 1, canvas.Fill());
    });
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(15, 5)), 128, 1);
}

TEST(TCanvasFill, NoneFillAndZeroThicknessPaintNothing)
{
    const QImage image = Render(40, 40, [](TCanvas& canvas) {
        canvas.Fill().SetKind(TBrushKind::None);
        canvas.FillRect(QRectF(0, 0, 40, 40), 0, 0, AllCorners, 1, canvas.Fill());
        // No brush is passed here, so the ellipse has to take the None kind from the canvas's own
        // fill.
        canvas.FillEllipse(QRectF(0, 0, 40, 40), 1);
        // To Qt a pen of width 0 is a cosmetic pen that still draws a one-pixel line, so zero
        // thickness must suppress the stroke and not just be handed on as a width.
        canvas.Stroke().SetThickness(0);
        canvas.DrawRect(QRectF(5, 5, 30, 30), 0, 0, AllCorners, 1, canvas.Stroke());
        canvas.DrawLine({0, 20}, {40, 20}, 1);
    });
    EXPECT_TRUE(CanvasTest::InkBounds(image, 1).isNull());
}

TEST(TCanvasFill, LinearGradientFollowsItsDirectionInsideTheShape)
{
    // Start and Stop are fractions of the filled shape, not canvas coordinates: {0, 1} stands for
    // the bottom-left corner of the rectangle being filled.
    struct Case {
        QPointF Start, Stop;
        QPoint Dark, Light; // probes near the start and near the stop
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, {60, 22}, {60, 58}}, // top to bottom
        {{0, 0}, {1, 0}, {22, 40}, {98, 40}}, // left to right
        {{1, 1}, {0, 0}, {98, 58}, {22, 22}}, // bottom-right to top-left
    };
    for (const Case& c : cases) {
        const QImage image = Render(120, 80, [&](TCanvas& canvas) {
            canvas.Fill().SetKind(TBrushKind::Gradient);
            canvas.Fill().SetGradient(TGradient::Linear(0xFF000000, 0xFFFFFFFF, c.Start, c.Stop));
            canvas.FillRect(QRectF(20, 20, 80, 40), 0, 0, AllCorners, 1, canvas.Fill());
        });
        // For the first case the centre of the probe is 2.5 of 40 pixels down the shape, a grey of
        // about 16. Were the gradient spread over the 80-pixel canvas, the same probe would read
        // about 72 and fail.
        EXPECT_LT(qGray(image.pixel(c.Dark)), 40) << c.Stop.x() << "," << c.Stop.y();
        EXPECT_GT(qGray(image.pixel(c.Light)), 215) << c.Stop.x() << "," << c.Stop.y();
        const QPoint middle(60, 40);
        // The middle of the shape is halfway along the gradient in all three directions, so one
        // probe serves every case.
        EXPECT_NEAR(qGray(image.pixel(middle)), 128, 20);
    }
}

TEST(TCanvasFill, GradientStopsMayComeInAnyOrder)
{
    TGradient gradient;
    // The stop at offset 1 is listed before the one at 0. Offsets alone decide the colours, so red
    // must still come out on the left.
    gradient.Points = {{0xFF0000FF, 1}, {0xFFFF0000, 0}};
    gradient.StopPosition = {1, 0};
    const QImage image = Render(100, 10, [&](TCanvas& canvas) {
        canvas.Fill().SetKind(TBrushKind::Gradient);
        canvas.Fill().SetGradient(gradient);
        canvas.FillRect(QRectF(0, 0, 100, 10), 0, 0, AllCorners, 1, canvas.Fill());
    });
    // The centre of pixel 1 is 1.5 percent of the way along, which leaves red at about 251; pixel
    // 98 mirrors this for blue.
    EXPECT_GT(qRed(image.pixel(1, 5)), 240);
    EXPECT_GT(qBlue(image.pixel(98, 5)), 240);
}

TEST(TCanvasFill, BitmapBrushWrapModes)
{
    const QImage texture = Checker2x2(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    auto render = [&](TWrapMode mode) {
        return Render(40, 40, [&](TCanvas& canvas) {
            // Smoothing is off so that enlarged texture pixels keep their pure colours; blended
            // ones would break the exact comparisons below.
            canvas.Painter().setRenderHint(QPainter::SmoothPixmapTransform, false);
            canvas.Fill().SetKind(TBrushKind::Bitmap);
            canvas.Fill().SetBitmap(texture);
            canvas.Fill().SetBitmapWrap(mode);
            canvas.FillRect(QRectF(10, 10, 20, 20), 0, 0, AllCorners, 1, canvas.Fill());
        });
    };
    const QImage stretched = render(TWrapMode::TileStretch);
    // Each texture pixel grows to 10 x 10, so the colours change at 20 both ways and the probes at
    // 12 and 27 stay away from that line.
    EXPECT_EQ(stretched.pixel(12, 12), 0xFFFF0000u);
    EXPECT_EQ(stretched.pixel(27, 12), 0xFF00FF00u);
    EXPECT_EQ(stretched.pixel(12, 27), 0xFF0000FFu);
    EXPECT_EQ(stretched.pixel(27, 27), 0xFFFFFFFFu);

    const QImage tiled = render(TWrapMode::Tile);
    EXPECT_EQ(tiled.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(tiled.pixel(12, 12), 0xFFFF0000u); // the pattern repeats every 2 pixels
    // Three pixels from the left edge is the second texture column, as 3 modulo 2 is 1, and two
    // rows down is its first row again: green.
    EXPECT_EQ(tiled.pixel(13, 12), 0xFF00FF00u);

    const QImage original = render(TWrapMode::TileOriginal);
    // The texture is drawn once at its natural size from the rectangle's top-left corner, so it
    // covers only pixels 10 and 11 each way and leaves the rest of the rectangle empty.
    EXPECT_EQ(original.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(original.pixel(11, 11), 0xFFFFFFFFu);
    EXPECT_FALSE(Ink(original, 12, 12));
}

TEST(TCanvasStroke, DashKindsLeaveGapsInTheirPattern)
{
    // Pattern holds one full period in pixels, dash and gap alternating. The lengths are multiples
    // of the thickness: at 4, a dash of 12 is three widths, while a dot and a gap are one each.
    struct Case {
        TStrokeDash Dash;
        std::vector<int> Pattern; // dash and gap lengths at thickness 4
    };
    const Case cases[] = {
        {TStrokeDash::Dash, {12, 4}},
        {TStrokeDash::Dot, {4, 4}},
        {TStrokeDash::DashDot, {12, 4, 4, 4}},
        {TStrokeDash::DashDotDot, {12, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        const QImage image = Render(200, 20, [&](TCanvas& canvas) {
            canvas.Stroke().SetThickness(4);
            canvas.Stroke().SetDash(c.Dash);
            canvas.DrawLine({0, 10}, {200, 10}, 1);
        });
        const std::vector<int> runs = CanvasTest::Runs(image, 10, 0, 200);
        // Requires more than two full periods before comparing. Without it, a line that painted
        // nothing or came out solid would give the loop below too little to check, and the test
        // could pass.
        ASSERT_GT(runs.size(), c.Pattern.size() * 2) << int(c.Dash);
        // The last run is left out because the end of the line cuts it short: for Dash, twelve
        // periods of 16 end at 192 and leave 8 pixels of a 12-pixel dash. The modulo starts the
        // pattern again after each period.
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i], c.Pattern[i % c.Pattern.size()], 1) << "dash " << int(c.Dash) << " run " << i;
    }
    const QImage solid = Render(200, 20, [](TCanvas& canvas) {
        canvas.Stroke().SetThickness(4);
        canvas.DrawLine({0, 10}, {200, 10}, 1);
    });
    // Without a dash setting the line is one unbroken run over the full width, which also shows
    // that the gaps above come from the dash and not from the way runs are counted.
    EXPECT_EQ(CanvasTest::Runs(solid, 10, 0, 200), std::vector<int>{200});
}

TEST(TCanvasStroke, RoundCapsKeepDotsApart)
{
    const QImage roundDots = Render(200, 20, [](TCanvas& canvas) {
        // A round cap adds half the thickness, 3 pixels, at each end. Dots 6 long with gaps of 6
        // would grow to 12 and touch, so the dash pattern has to allow for the caps.
        canvas.Stroke().SetThickness(6);
        canvas.Stroke().SetCap(TStrokeCap::Round);
        canvas.Stroke().SetDash(TStrokeDash::Dot);
        canvas.DrawLine({10, 10}, {190, 10}, 1);
    }, true);
    const auto dots = CanvasTest::Runs(roundDots, 10, 0, 200);
    // At a pitch of 12 the 180-pixel line holds 15 dots, about 30 runs with the gaps counted.
    // Merged dots would leave just a few.
    EXPECT_GT(dots.size(), 20u) << "round caps must not close the gaps between dots";
}

TEST(TCanvasStroke, RoundCapsReachPastTheEndFlatCapsDoNot)
{
    auto render = [](TStrokeCap cap) {
        return Render(100, 40, [&](TCanvas& canvas) {
            // Half the thickness is 5, so round caps reach from 15 to 85 while flat ones stop at
            // 20 and 80. Probes at 17 and 82 fall between the two.
            canvas.Stroke().SetThickness(10);
            canvas.Stroke().SetCap(cap);
            canvas.DrawLine({20, 20}, {80, 20}, 1);
        });
    };
    const QImage flat = render(TStrokeCap::Flat);
    const QImage round = render(TStrokeCap::Round);
    EXPECT_FALSE(Ink(flat, 17, 20));
    EXPECT_TRUE(Ink(round, 17, 20));
    EXPECT_TRUE(Ink(round, 82, 20));
}

TEST(TCanvasStroke, JoinsShapeTheOuterCorner)
{
    auto render = [](TStrokeJoin join) {
        return Render(100, 100, [&](TCanvas& canvas) {
            // Half of the 16-pixel stroke lies outside the polygon, which puts the mitred tip 8
            // pixels beyond the vertex (80, 20).
            canvas.Stroke().SetThickness(16);
            canvas.Stroke().SetJoin(join);
            canvas.DrawPolygon(QPolygonF({QPointF(20, 20), QPointF(80, 20), QPointF(80, 80), QPointF(20, 80)}), 1,
                               canvas.Stroke());
        });
    };
    // The outer corner at (88, 12): mitred fills it, round and bevel cut it.
    EXPECT_TRUE(Ink(render(TStrokeJoin::Miter), 87, 13));
    // The centre of this pixel is about 9.9 from the vertex, outside the round join's radius of 8.
    EXPECT_FALSE(Ink(render(TStrokeJoin::Round), 87, 13));
    EXPECT_FALSE(Ink(render(TStrokeJoin::Bevel), 87, 13));
    // About 5.7 from the vertex, this pixel is inside the round join, so the corner is curved and
    // not left open.
    EXPECT_TRUE(Ink(render(TStrokeJoin::Round), 84, 16));
    // The bevel runs straight from (80, 12) to (88, 20). Pixel (85, 15) is beyond that line, yet
    // only about 7.1 from the vertex, so a round join would have covered it; this probe tells the
    // two apart.
    EXPECT_FALSE(Ink(render(TStrokeJoin::Bevel), 85, 15));
}

TEST(TCanvasRect, OnlyTheChosenCornersAreRounded)
{
    const QImage image = Render(120, 80, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF000000);
        canvas.FillRect(QRectF(10, 10, 100, 60), 20, 20, TCorner::TopLeft | TCorner::BottomRight, 1, canvas.Fill());
    });
    // The corner's arc has its centre at (30, 30) and a radius of 20; this pixel is about 24.7
    // away, so only a square corner would cover it. (107, 67) mirrors it in the opposite corner.
    EXPECT_FALSE(Ink(image, 12, 12));
    EXPECT_FALSE(Ink(image, 107, 67));
    EXPECT_TRUE(Ink(image, 107, 12)); // top-right stays square
    EXPECT_TRUE(Ink(image, 12, 67));  // bottom-left stays square
    EXPECT_TRUE(Ink(image, 30, 11));  // the straight part of the top edge
}

TEST(TCanvasRect, CornerTypesCutTheCornerDifferently)
{
    // Probes in the top-left corner of a rectangle at (10,10) with radius 20.
    struct Case {
        TCornerType Type;
        bool AtCorner, Diagonal, NearNotch;
    };
    // The probes step inwards from the corner. (11, 11) is lost with all four types. (22, 22) is
    // about 17.7 from the corner point, so a concave arc of radius 20 removes it, and (27, 25),
    // about 23.4 away, survives that arc but not a square notch of 20 x 20.
    const QPoint atCorner(11, 11), diagonal(22, 22), nearNotch(27, 25);
    const Case cases[] = {
        {TCornerType::Round, false, true, true},
        {TCornerType::Bevel, false, true, true},
        {TCornerType::InnerRound, false, false, true},
        {TCornerType::InnerLine, false, false, false},
    };
    for (const Case& c : cases) {
        const QImage image = Render(120, 80, [&](TCanvas& canvas) {
            canvas.FillRect(QRectF(10, 10, 100, 60), 20, 20, AllCorners, 1, TBrush(TBrushKind::Solid, 0xFF000000),
                            c.Type);
        });
        EXPECT_EQ(Ink(image, atCorner.x(), atCorner.y()), c.AtCorner) << int(c.Type);
        EXPECT_EQ(Ink(image, diagonal.x(), diagonal.y()), c.Diagonal) << int(c.Type);
        EXPECT_EQ(Ink(image, nearNotch.x(), nearNotch.y()), c.NearNotch) << int(c.Type);
        // The middle must be filled for every type; otherwise the rows that expect empty probes
        // could pass on a shape that was never painted.
        EXPECT_TRUE(Ink(image, 60, 40)) << int(c.Type);
    }
}

TEST(TCanvasRect, RadiiAreLimitedToHalfTheRect)
{
    // RectPath is static and gives geometry, so the limit can be checked without rendering. A
    // radius of 50 is more than half the height, 20, and unlimited arcs from the top and bottom
    // corners would run into each other.
    const QPainterPath path = TCanvas::RectPath(QRectF(0, 0, 100, 40), 50, 50, AllCorners);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 40));
    EXPECT_TRUE(path.contains(QPointF(50, 1)));   // the long edges stay straight
    EXPECT_FALSE(path.contains(QPointF(2, 2)));   // the ends are round
    EXPECT_TRUE(path.contains(QPointF(1, 20)));
}

TEST(TCanvasRect, RoundedRectsPaintExactlyTheirOutlinePath)
{
    // A rectangle with four round corners goes to the painter as a rounded
    // rectangle, any other as RectPath's outline; both must give the same
    // pixels as that outline, antialiased, at any zoom, filled or stroked.
    struct Case {
        // The defaults at the end let a row stop after the thickness when it needs a solid line
        // and all four corners.
        QRectF Rect;
        float Radius;
        qreal Zoom;
        float Thickness; // 0 fills
        TStrokeDash Dash = TStrokeDash::Solid;
        TCorners Corners = AllCorners;
    };
    const Case cases[] = {
        {{10, 10, 50, 30}, 6, 1, 0},
        {{10.25, 7.5, 43.75, 29.25}, 8.5f, 1.25, 0},
        {{3, 4, 60, 20}, 40, 2, 0},            // radius past half the height
        {{10.5, 10.5, 49, 29}, 6, 1, 1},
        {{12, 9.75, 50.5, 31}, 3.25f, 0.75, 2},
        {{8, 8, 70, 40}, 10, 1.5, 3, TStrokeDash::Dash},
        {{20, 10, -12, 30}, 4, 1, 1},          // a negative width is normalised
        {{10, 10, 50, 30}, 0, 1, 1},           // square corners
        {{10, 10, 50, 30}, 6, 1, 1, TStrokeDash::Solid, TCorner::TopLeft | TCorner::BottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 radius %5 zoom %6 thickness %7")
                         .arg(c.Rect.x()).arg(c.Rect.y()).arg(c.Rect.width()).arg(c.Rect.height())
                         .arg(c.Radius).arg(c.Zoom).arg(c.Thickness).toStdString());
        TStrokeBrush stroke(TBrushKind::Solid, 0xFF203040);
        stroke.SetThickness(c.Thickness);
        stroke.SetDash(c.Dash);
        // The fill is translucent, so any spot painted twice would come out denser and break the
        // equality; an opaque colour would hide that.
        const TBrush fill(TBrushKind::Solid, 0xC0A04020);
        // Both variants share one matrix, brush and set of corners and differ only in the call: a
        // rectangle primitive, or the path primitive fed with RectPath's outline.
        const auto render = [&](bool asRect) {
            return Render(200, 120, [&](TCanvas& canvas) {
                // The zoom also scales the stroke, so a thickness of 3 at zoom 1.5 is 4.5 device
                // pixels wide.
                canvas.MultiplyMatrix(QTransform::fromScale(c.Zoom, c.Zoom));
                const QPainterPath outline = TCanvas::RectPath(c.Rect, c.Radius, c.Radius, c.Corners);
                if (c.Thickness == 0)
                    asRect ? canvas.FillRect(c.Rect, c.Radius, c.Radius, c.Corners, 1, fill)
                           : canvas.FillPath(outline, 1, fill);
                else
                    asRect ? canvas.DrawRect(c.Rect, c.Radius, c.Radius, c.Corners, 1, stroke)
                           : canvas.DrawPath(outline, 1, stroke);
            }, true);
        };
        const QImage rect = render(true);
        // Images are compared whole and without tolerance, so even one edge pixel with a different
        // coverage fails the case.
        EXPECT_EQ(rect, render(false));
        // Two empty images would be equal too, so this makes sure that something was painted.
        EXPECT_TRUE(CanvasTest::InkBounds(rect).isValid());
    }
}

TEST(TCanvasRect, SquareFillsOnWholePixelsPaintExactlyTheirOutlinePath)
{
    // A square-cornered fill whose edges land on whole device pixels goes to
    // the painter as a plain rectangle fill; it must set the same pixels to
    // the same values as the outline path, antialiased, over a ground, with
    // translucent colours and opacity, and the cases that miss a whole
    // pixel (a half-pixel offset, a zoom) keep the path.
    struct Case {
        QRectF Rect;
        QPointF Offset;
        qreal Zoom;
        float Opacity;
        Fmx::TAlphaColor Colour;
        float Radius = 0;
        TCorners Corners = AllCorners;
    };
    const Case cases[] = {
        {{10, 10, 50, 30}, {0, 0}, 1, 1, 0xFFA04020},
        {{10, 10, 50, 30}, {3, 7}, 1, 1, 0x80A04020},         // translucent, moved by the painter
        {{10, 10, 50, 30}, {0, 0}, 1, 0.35f, 0xC0204080},      // opacity
        {{10, 10, 50, 30}, {0, 0}, 1, 1, 0xFF102030, 6, {}},   // a radius but no round corner
        {{10, 10, 50, 30}, {0.5, 0}, 1, 1, 0xC0A04020},        // half a pixel off
        {{10, 10, 50, 30}, {0, 0}, 1.5, 0.6f, 0xC0A04020},     // zoomed onto half pixels
        {{10, 10, 50, 30}, {0, 0}, 2, 0.6f, 0xC0A04020},       // zoomed onto whole pixels
        {{20, 10, -12, 30}, {0, 0}, 1, 1, 0xFFA04020},         // a negative width is normalised
    };
    for (const Case& c : cases) {
        // The trace names the failing row by its values, as comparing whole images says nothing
        // about which case was drawn.
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 offset %5,%6 zoom %7 opacity %8")
                         .arg(c.Rect.x()).arg(c.Rect.y()).arg(c.Rect.width()).arg(c.Rect.height())
                         .arg(c.Offset.x()).arg(c.Offset.y()).arg(c.Zoom).arg(c.Opacity).toStdString());
        const TBrush fill(TBrushKind::Solid, c.Colour);
        const auto render = [&](bool asRect) {
            return Render(160, 110, [&](TCanvas& canvas) {
                // The ground is painted before the matrices are set, so it fills the whole image
                // in every case. It is translucent itself, which makes the result depend on how
                // both the colour and the alpha are blended.
                canvas.Painter().fillRect(QRect(0, 0, 160, 110), QColor(30, 160, 90, 200));
                // No row has both an offset and a zoom, so the order of these two calls does not
                // affect the table; a row with both would make it matter.
                canvas.MultiplyMatrix(QTransform::fromTranslate(c.Offset.x(), c.Offset.y()));
                canvas.MultiplyMatrix(QTransform::fromScale(c.Zoom, c.Zoom));
                if (asRect)
                    canvas.FillRect(c.Rect, c.Radius, c.Radius, c.Corners, c.Opacity, fill);
                else
                    canvas.FillPath(TCanvas::RectPath(c.Rect, c.Radius, c.Radius, c.Corners), c.Opacity, fill);
            }, true);
        };
        // The rectangle call may take a shortcut only where it gives the path's exact values,
        // blending and rounding included.
        EXPECT_EQ(render(true), render(false));
    }
}

TEST(TCanvasRect, DrawRectSidesStrokesOnlyTheChosenSides)
{
    struct Case {
        TSides Sides;
        bool Top, Left, Bottom, Right;
    };
    // A single side is wrapped in TSides, and the empty set in the last row must draw nothing
    // rather than fall back to all sides.
    const Case cases[] = {
        {TSide::Top | TSide::Bottom, true, false, true, false},
        {TSides(TSide::Left), false, true, false, false},
        {TSide::Top | TSide::Right | TSide::Bottom, true, false, true, true},
        {TSides(), false, false, false, false},
    };
    for (const Case& c : cases) {
        const QImage image = Render(120, 80, [&](TCanvas& canvas) {
            canvas.Stroke().SetThickness(2);
            canvas.DrawRectSides(QRectF(10, 10, 100, 60), 8, 8, AllCorners, 1, c.Sides, canvas.Stroke());
        });
        // A stroke of 2 is centred on the edge and covers one pixel on each side of it, so a probe
        // on the edge itself hits it. Each probe is halfway along its side, far from the corners,
        // where neighbouring sides might reach.
        EXPECT_EQ(Ink(image, 60, 10), c.Top);
        EXPECT_EQ(Ink(image, 10, 40), c.Left);
        EXPECT_EQ(Ink(image, 60, 70), c.Bottom);
        EXPECT_EQ(Ink(image, 110, 40), c.Right);
    }
    // A corner between two drawn sides is rounded; one next to an undrawn
    // side is not drawn round, the side runs on to the corner point.
    const QImage twoSides = Render(120, 80, [](TCanvas& canvas) {
        canvas.Stroke().SetThickness(2);
        canvas.DrawRectSides(QRectF(10, 10, 100, 60), 8, 8, AllCorners, 1, TSide::Top | TSide::Right,
                             canvas.Stroke());
    });
    // The top and right sides are both drawn, so their corner is an arc of radius 8, and the
    // square corner point lies outside its stroke.
    EXPECT_FALSE(Ink(twoSides, 110, 10));
    EXPECT_TRUE(Ink(twoSides, 10, 10));
    // The right side runs straight down to y = 70. With a rounded bottom corner the stroke would
    // already have curved left to about x = 109 at this height and missed the pixel.
    EXPECT_TRUE(Ink(twoSides, 110, 67));
}

TEST(TCanvasShapes, EllipseArcPolygonAndPath)
{
    const QImage image = Render(200, 100, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF0000FF);
        canvas.FillEllipse(QRectF(0, 0, 60, 40), 1);
        canvas.Stroke().SetThickness(3);
        // Clockwise on screen from 0 degrees: the lower right quarter.
        canvas.DrawArc({100, 50}, {30, 30}, 0, 90, 1, canvas.Stroke());
        canvas.FillPolygon(QPolygonF({QPointF(150, 10), QPointF(190, 10), QPointF(150, 50)}), 1, canvas.Fill());
        // The parse result is dereferenced without a check, so the path text has to stay valid.
        canvas.FillPath(*TPathData::Parse("M150,60 L190,60 L190,95 Z"), 1, canvas.Fill());
    });
    EXPECT_TRUE(Ink(image, 30, 20));
    EXPECT_FALSE(Ink(image, 2, 2));
    // The middle of the arc is at 45 degrees, where 30 * 0.707 is about 21 each way. The two
    // probes after it mirror the point upwards and to the left, so an arc drawn in another
    // quarter, or a full circle, fails.
    EXPECT_TRUE(Ink(image, 100 + 21, 50 + 21));
    EXPECT_FALSE(Ink(image, 100 + 21, 50 - 21));
    EXPECT_FALSE(Ink(image, 100 - 21, 50 + 21));
    EXPECT_TRUE(Ink(image, 155, 15));
    // The slanted side runs along x + y = 200. This point sums to 230 and is outside, while (155,
    // 15) sums to 170 and is inside.
    EXPECT_FALSE(Ink(image, 185, 45));
    EXPECT_TRUE(Ink(image, 185, 90));
    // The path's slanted side falls from (150, 60) to (190, 95), so the filled part is above and
    // to the right of it and this probe is below.
    EXPECT_FALSE(Ink(image, 155, 90));
}

TEST(TCanvasState, RestoreStateBringsBackBrushesFontTransformAndClip)
{
    const QImage image = Render(100, 100, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFFFF0000);
        canvas.Font().Size = 20;
        // The returned value marks this level. Later saves can be dropped along with it, which is
        // why the result of the inner SaveState is not kept.
        const int outer = canvas.SaveState();
        canvas.Fill().SetColor(0xFF00FF00);
        canvas.Font().Size = 40;
        canvas.MultiplyMatrix(QTransform::fromTranslate(50, 0));
        // The clip is given in the coordinates current at this point. After the move by 50 it
        // covers device x from 50 to 60, so the matrix has to be set first.
        canvas.IntersectClipRect(QRectF(0, 0, 10, 10));
        canvas.SaveState();
        canvas.Fill().SetColor(0xFF0000FF);
        // The blue square would reach x = 70, but the clip stops it at 60; (55, 5) and (65, 15)
        // lie on either side of that limit.
        canvas.FillRect(QRectF(0, 0, 20, 20), 0, 0, AllCorners, 1, canvas.Fill());
        canvas.RestoreState(outer); // unwinds both levels
        EXPECT_EQ(canvas.Fill().Color(), 0xFFFF0000u);
        EXPECT_EQ(canvas.Font().Size, 20);
        // One fill tests three things: a clip left behind would hide it, a translation left behind
        // would move it to x = 50, and a brush left behind would give it the wrong colour.
        canvas.FillRect(QRectF(0, 50, 20, 20), 0, 0, AllCorners, 1, canvas.Fill());
    });
    EXPECT_EQ(image.pixel(55, 5), 0xFF0000FFu);
    EXPECT_FALSE(Ink(image, 65, 15)); // clipped
    EXPECT_EQ(image.pixel(5, 55), 0xFFFF0000u);
}

TEST(TCanvasState, PrimitivesLeaveThePainterAsTheyFoundIt)
{
    // Each primitive sets its own pen, brush, opacity and smoothing; the
    // painter's own must be back afterwards, or the next control drawn
    // straight on the painter inherits them.
    const QImage bitmap = Checker2x2(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    // Each entry pairs a name for the failure trace with one call. The calls use opacity 0.5,
    // unlike the painter's 0.75 below, so a primitive that leaves its own opacity behind is
    // noticed.
    const std::vector<std::pair<const char*, std::function<void(TCanvas&)>>> primitives = {
        {"rounded fill", [](TCanvas& c) { c.FillRect(QRectF(5, 5, 40, 20), 6, 6, AllCorners, 0.5f, c.Fill()); }},
        {"square fill", [](TCanvas& c) { c.FillRect(QRectF(5, 5, 40, 20), 0, 0, AllCorners, 0.5f, c.Fill()); }},
        {"rounded outline", [](TCanvas& c) { c.DrawRect(QRectF(5, 5, 40, 20), 6, 6, AllCorners, 0.5f, c.Stroke()); }},
        {"square outline", [](TCanvas& c) { c.DrawRect(QRectF(5, 5, 40, 20), 0, 0, AllCorners, 0.5f, c.Stroke()); }},
        {"ellipse", [](TCanvas& c) { c.FillEllipse(QRectF(5, 5, 40, 20), 0.5f); }},
        {"text", [](TCanvas& c) { c.FillText(QRectF(5, 5, 60, 20), "Text", false, 0.5f, {}, TTextAlign::Leading); }},
        {"bitmap", [&bitmap](TCanvas& c) { c.DrawBitmap(bitmap, QRectF(0, 0, 2, 2), QRectF(5, 5, 8, 8), 0.5f, true); }},
    };
    for (const auto& primitive : primitives) {
        SCOPED_TRACE(primitive.first);
        const std::function<void(TCanvas&)>& paint = primitive.second;
        // The image is not used. The checks run inside the callback because the painter's state
        // can only be read while it is still painting.
        Render(80, 40, [&](TCanvas& canvas) {
            QPainter& painter = canvas.Painter();
            // Pen, brush, opacity and matrix are all set away from Qt's defaults, so a primitive
            // that resets the painter instead of restoring it fails as well.
            const QPen pen(QColor(10, 20, 30), 3, Qt::DotLine);
            const QBrush brush(QColor(40, 50, 60), Qt::Dense4Pattern);
            painter.setPen(pen);
            painter.setBrush(brush);
            // 0.75 has an exact binary form, so it can be compared for equality later.
            painter.setOpacity(0.75);
            // Smoothing is on here while the bitmap entry asks for high speed, so that call has to
            // switch it off for itself and then back on.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.translate(3, 2);
            paint(canvas);
            EXPECT_EQ(painter.pen(), pen);
            EXPECT_EQ(painter.brush(), brush);
            EXPECT_EQ(painter.opacity(), 0.75);
            EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
            EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(3, 2));
        });
    }
}

TEST(TCanvasState, ClearRectReplacesPixelsInsideItsRectOnly)
{
    const QImage image = Render(60, 60, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF00FF00);
        canvas.FillRect(QRectF(0, 0, 60, 60), 0, 0, AllCorners, 1, canvas.Fill());
        // Without a colour the rectangle is emptied to full transparency, although the green
        // beneath it was opaque.
        canvas.ClearRect(QRectF(0, 0, 10, 10));
        canvas.ClearRect(QRectF(20, 20, 20, 20), 0x800000FF);
    });
    EXPECT_FALSE(Ink(image, 5, 5));
    EXPECT_EQ(image.pixel(55, 55), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0x80); // replaced, not blended over the green
    // Blending this half-transparent blue over the green would leave about 127 of green and an
    // alpha of 255.
    EXPECT_EQ(qGreen(image.pixel(30, 30)), 0);
}

TEST(TCanvasBrush, OnChangedTellsTheOwnerAndCopiesDoNotInheritIt)
{
    int changes = 0;
    TStrokeBrush stroke;
    // The handler captures the counter by reference, so the counter is declared first and outlives
    // the brush.
    stroke.OnChanged = [&] { ++changes; };
    stroke.SetThickness(3);
    stroke.SetThickness(3); // no change
    stroke.SetDash(TStrokeDash::Dot);
    TStrokeBrush other(TBrushKind::Solid, 0xFF123456);
    other.SetThickness(7);
    // Assign takes over thickness, dash and colour but keeps the target's own handler, and reports
    // all of it as one change.
    stroke.Assign(other);
    // One change each from the first SetThickness, SetDash and Assign makes 3. The repeated
    // thickness adds nothing, nor do the changes made to the other brush.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(stroke.Thickness(), 7);
    // The Dot set earlier is overwritten by the other brush's default dash, so Assign copies
    // values that were never set explicitly too.
    EXPECT_EQ(stroke.Dash(), TStrokeDash::Solid);
    EXPECT_EQ(stroke.Color(), 0xFF123456u);
    TStrokeBrush copy(stroke);
    // A copy that kept the handler would report its own changes to the owner of the original
    // brush.
    EXPECT_FALSE(copy.OnChanged);
    EXPECT_EQ(copy.Thickness(), 7);
}
