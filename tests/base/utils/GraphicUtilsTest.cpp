/*
 * Checks rounding and snapping of rectangles, then bitmap scaling, turning and recolouring, then
 * drawing on a canvas. Bitmap tests paint plain colour areas with TwoColourBitmap, run one
 * operation and probe pixels on both sides of an expected edge through PixelAt. Canvas tests draw
 * through TCanvasFixture and must call Finish before they look at the image.
 */
#include "base/utils/UGeometryUtils.h"
#include "base/utils/UGraphicUtils.h"
#include "platform/fmx/TCanvas.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00, Clear = 0;

// A bitmap whose left part (up to splitX) is one colour and the rest another.
QImage TwoColourBitmap(int width, int height, int splitX, QRgb left, QRgb right)
{
    QImage image = NewBitmap(width, height);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, splitX, height), QColor::fromRgba(left));
    // When splitX equals the width this rectangle is empty, which is how the tests below get a
    // bitmap of one colour.
    painter.fillRect(QRect(splitX, 0, width - splitX, height), QColor::fromRgba(right));
    return image;
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    // Converting to plain ARGB undoes premultiplication, so half-transparent pixels compare by
    // their real colour. Coordinates are stored pixels, whatever the device pixel ratio.
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// A canvas over a transparent image, for checking what a drawing call leaves.
struct TCanvasFixture {
    explicit TCanvasFixture(int width, int height) : Image(NewBitmap(width, height)), Painter(&Image), Canvas(Painter) {}
    QImage Finish()
    {
        // Ends painting before the image is handed out; nothing may be drawn on Canvas after this.
        Painter.end();
        return Image;
    }
    // Declaration order matters: members are built in this order, and Painter needs Image as
    // Canvas needs Painter. They are destroyed in reverse, so the painter goes before its image.
    QImage Image;
    QPainter Painter;
    Fmx::TCanvas Canvas;
};

} // namespace

// ---- Geometry

TEST(GeometryUtils, RoundHalfUpAndRoundRect)
{
    // Halves go up, not away from zero: -2.5 becomes -2, while -2.6 is nearer to -3.
    const struct { qreal value, rounded; } cases[] = {
        {2.5, 3}, {2.49, 2}, {2.0, 2}, {-2.5, -2}, {-2.6, -3}, {0.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.value), c.rounded) << c.value;
    EXPECT_EQ(RoundPointF(QPointF(1.5, -0.4)), QPointF(2, 0));
    // Whole rectangle rounding ties to even.
    EXPECT_EQ(RoundRectF(QRectF(0.5, 1.5, 2.5, 3.4)), QRectF(0, 2, 2, 3));
}

TEST(GeometryUtils, SnapRectsForCrispLines)
{
    // The edges land on half coordinates inside the source, where a line one pixel wide fills
    // whole pixels instead of blurring over two. Here the top goes from 1.5 to 2.5 and the bottom
    // from 10.5 to 9.5.
    EXPECT_EQ(SnapRectInner(QRectF(QPointF(2, 1.5), QPointF(12, 10.5))), QRectF(QPointF(2.5, 2.5), QPointF(11.5, 9.5)));
    EXPECT_EQ(SnapRectInner(QRectF(QPointF(0, 0.6), QPointF(4, 7.2))), QRectF(QPointF(0.5, 1.5), QPointF(3.5, 6.5)));
}

TEST(GeometryUtils, DeflateRect)
{
    // Both sides move in by 1, so width and height shrink by 2.
    EXPECT_EQ(DeflateRectF(QRectF(0, 0, 10, 8), 1), QRectF(1, 1, 8, 6));
}

// ---- Bitmaps

TEST(BitmapUtils, NewBitmapIsTransparentWithScale)
{
    // Width and height count stored pixels; the scale is only recorded and does not multiply them.
    const QImage bitmap = NewBitmap(4, 3, 2);
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(bitmap, 3, 2), Clear);
}

TEST(BitmapUtils, FitBitmapThumbnailNeverEnlarges)
{
    const QImage small = TwoColourBitmap(10, 10, 10, Red, Red);
    // The small bitmap keeps its size and is centred: (100 - 10) / 2 = 45, so it covers pixels 45
    // to 54.
    const QImage centred = FitBitmapThumbnail(small, QSize(100, 100));
    ASSERT_EQ(centred.size(), QSize(100, 100));
    EXPECT_EQ(PixelAt(centred, 44, 50), Clear);
    EXPECT_EQ(PixelAt(centred, 45, 45), Red);
    EXPECT_EQ(PixelAt(centred, 54, 54), Red);
    EXPECT_EQ(PixelAt(centred, 55, 50), Clear);

    const QImage large = TwoColourBitmap(200, 100, 200, Blue, Blue);
    // Halved to 100 x 50 and centred, it starts at (100 - 50) / 2 = 25 and fills rows 25 to 74.
    const QImage shrunk = FitBitmapThumbnail(large, QSize(100, 100));
    EXPECT_EQ(PixelAt(shrunk, 50, 24), Clear);
    EXPECT_EQ(PixelAt(shrunk, 0, 25), Blue);
    EXPECT_EQ(PixelAt(shrunk, 99, 74), Blue);
    EXPECT_EQ(PixelAt(shrunk, 50, 75), Clear);

    EXPECT_TRUE(FitBitmapThumbnail(QImage(), QSize(10, 10)).isNull());
}

TEST(BitmapUtils, ShrinkAndSquare)
{
    // With the ratio kept, the tighter side sets the scale: min(50/200, 50/100) = 0.25 gives 50 x
    // 25. Without it each side is cut to its own limit, so 200 stays under 300 while 100 drops to
    // 50. Neither mode enlarges.
    const struct { QSize bitmap, limit; bool keepRatio; QSize result; } cases[] = {
        {{200, 100}, {50, 50}, true, {50, 25}},
        {{200, 100}, {50, 50}, false, {50, 50}},
        {{200, 100}, {300, 50}, false, {200, 50}},
        {{20, 10}, {50, 50}, true, {20, 10}},
        {{20, 10}, {50, 50}, false, {20, 10}},
    };
    for (const auto& c : cases) {
        // A ratio of 2 shows that limits count stored pixels and that the ratio survives the
        // resize.
        QImage bitmap = NewBitmap(c.bitmap.width(), c.bitmap.height(), 2);
        ShrinkBitmap(bitmap, c.limit, c.keepRatio);
        EXPECT_EQ(bitmap.size(), c.result) << c.bitmap.width() << "x" << c.bitmap.height();
        EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    }

    const QImage source = TwoColourBitmap(200, 100, 200, Green, Green);
    // The source shrinks to 50 x 25 in the middle of the square, which leaves transparent bands
    // above and below.
    const QImage square = MakeSquareBitmap(source, 50);
    ASSERT_EQ(square.size(), QSize(50, 50));
    EXPECT_EQ(PixelAt(square, 25, 5), Clear);
    EXPECT_EQ(PixelAt(square, 25, 25), Green);
    EXPECT_EQ(PixelAt(square, 25, 45), Clear);
    EXPECT_EQ(source.size(), QSize(200, 100)); // the argument is left alone
}

TEST(BitmapUtils, RotateAboutTheCentre)
{
    const QImage halves = TwoColourBitmap(20, 10, 10, Red, Blue);
    QImage turned = halves;
    RotateBitmap(turned, 90); // clockwise: the left half ends on top
    ASSERT_EQ(turned.size(), QSize(10, 20));
    EXPECT_EQ(PixelAt(turned, 5, 2), Red);
    EXPECT_EQ(PixelAt(turned, 5, 17), Blue);

    QImage scaled = halves;
    // The ratio must not enter the size: the result is still 10 x 20 stored pixels, with the ratio
    // carried over.
    scaled.setDevicePixelRatio(2);
    RotateBitmap(scaled, 90);
    ASSERT_EQ(scaled.size(), QSize(10, 20));
    EXPECT_EQ(scaled.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(scaled, 5, 2), Red);
    EXPECT_EQ(PixelAt(scaled, 5, 17), Blue);

    QImage tilted = TwoColourBitmap(20, 20, 20, Green, Green);
    RotateBitmap(tilted, 45);
    // The bitmap grows to hold the turned square, whose diagonal is 20 * 1.414 = 28.3. The corners
    // outside it stay transparent.
    EXPECT_GE(tilted.width(), 28);
    EXPECT_EQ(tilted.width(), tilted.height());
    EXPECT_EQ(qAlpha(PixelAt(tilted, 0, 0)), 0);
    EXPECT_EQ(PixelAt(tilted, tilted.width() / 2, tilted.height() / 2), Green);

    QImage unchanged = halves;
    RotateBitmap(unchanged, 0);
    EXPECT_EQ(unchanged, halves);
}

TEST(BitmapUtils, RecolorKeepsAlpha)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    // One opaque, one half-transparent and one fully transparent pixel: recolouring replaces the
    // colour and must leave these three alphas as they are.
    source.setPixel(0, 0, 0xFF102030);
    source.setPixel(1, 0, 0x80FFFFFF);
    source.setPixel(2, 0, 0x00000000);
    const QImage recoloured = RecolorBitmap(source, 0xFF00FF00);
    EXPECT_EQ(recoloured.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(PixelAt(recoloured, 0, 0), 0xFF00FF00);
    EXPECT_EQ(qAlpha(PixelAt(recoloured, 1, 0)), 0x80);
    EXPECT_EQ(qGreen(PixelAt(recoloured, 1, 0)), 0xFF);
    EXPECT_EQ(qRed(PixelAt(recoloured, 1, 0)), 0);
    EXPECT_EQ(qAlpha(PixelAt(recoloured, 2, 0)), 0);
    EXPECT_TRUE(RecolorBitmap(QImage(), Red).isNull());

    // The second argument is the colour to stand out from: white turns the pixels black, a dark
    // grey turns them white.
    EXPECT_EQ(PixelAt(ContrastBitmap(source, 0xFFFFFFFF), 0, 0), 0xFF000000);
    EXPECT_EQ(PixelAt(ContrastBitmap(source, 0xFF202020), 0, 0), 0xFFFFFFFF);
}

// ---- Drawing on a canvas

TEST(CanvasDrawing, FillRoundRectBorderedStaysInside)
{
    TCanvasFixture bordered(24, 24);
    // The rectangle covers pixels 2 to 21. The red border is drawn within it, so columns 2 and 21
    // are red, 3 is already fill, and 1 and 22 stay untouched.
    FillRoundRectBordered(bordered.Canvas, QRectF(2, 2, 20, 20), Red, true, Green, 1, 0);
    const QImage image = bordered.Finish();
    EXPECT_EQ(PixelAt(image, 2, 10), Red);
    EXPECT_EQ(PixelAt(image, 21, 10), Red);
    EXPECT_EQ(PixelAt(image, 1, 10), Clear);
    EXPECT_EQ(PixelAt(image, 22, 10), Clear);
    EXPECT_EQ(PixelAt(image, 3, 10), Green);

    TCanvasFixture plain(24, 24);
    // With the border switched off the fill reaches the outer edge, and the red passed in is not
    // used at column 2.
    FillRoundRectBordered(plain.Canvas, QRectF(2, 2, 20, 20), Red, false, Green, 1, 6);
    const QImage rounded = plain.Finish();
    EXPECT_EQ(PixelAt(rounded, 2, 12), Green);
    EXPECT_EQ(qAlpha(PixelAt(rounded, 2, 2)), 0); // the corner is cut by the radius
}

