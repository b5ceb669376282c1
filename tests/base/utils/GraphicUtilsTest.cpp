#include "base/utils/UGeometryUtils.h"
#include "base/core/Error.h"
#include "base/utils/UGraphicUtils.h"
#include "base/utils/USysUtils.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControl.h"
#include "common/TestSupport.h"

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
    painter.fillRect(QRect(splitX, 0, width - splitX, height), QColor::fromRgba(right));
    return image;
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// A drawn control that fills its left half red and leaves the rest empty.
class THalfRedControl : public Fmx::TControl {
protected:
    void Paint(Fmx::TCanvas& canvas) override
    {
        canvas.FillRect(QRectF(0, 0, Width() / 2, Height()), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Red));
    }
};

class TRedControl : public Fmx::TControl {
protected:
    void Paint(Fmx::TCanvas& canvas) override
    {
        canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Red));
    }
};

// A canvas over a transparent image, for checking what a drawing call leaves.
struct TCanvasFixture {
    explicit TCanvasFixture(int width, int height) : Image(NewBitmap(width, height)), Painter(&Image), Canvas(Painter) {}
    QImage Finish()
    {
        Painter.end();
        return Image;
    }
    QImage Image;
    QPainter Painter;
    Fmx::TCanvas Canvas;
};

} // namespace

// ---- Geometry

TEST(GeometryUtils, RoundHalfUpAndRoundRect)
{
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
    const struct { QRectF rect, snapped; } halfPixel[] = {
        {QRectF(10.2, 20.6, 30, 40), QRectF(QPointF(10.5, 21.5), QPointF(40.2, 60.6))},
        {QRectF(10.5, 20.0, 5, 5), QRectF(QPointF(10.5, 20.5), QPointF(15.5, 25.0))},
        {QRectF(3.7, 0.9, 2, 2), QRectF(QPointF(4.5, 1.5), QPointF(5.7, 2.9))},
    };
    for (const auto& c : halfPixel)
        EXPECT_EQ(SnapRectToHalfPixel(c.rect), c.snapped);

    EXPECT_EQ(SnapRectInner(QRectF(QPointF(2, 1.5), QPointF(12, 10.5))), QRectF(QPointF(2.5, 2.5), QPointF(11.5, 9.5)));
    EXPECT_EQ(SnapRectInner(QRectF(QPointF(0, 0.6), QPointF(4, 7.2))), QRectF(QPointF(0.5, 1.5), QPointF(3.5, 6.5)));
}

TEST(GeometryUtils, RectArithmetic)
{
    EXPECT_EQ(BoundsRectF(1, 2, 3, 4), QRectF(1, 2, 3, 4));
    EXPECT_EQ(ScaleRectF(QRectF(1, 2, 3, 4), 2), QRectF(2, 4, 6, 8));
    EXPECT_EQ(DeflateRectF(QRectF(0, 0, 10, 8), 1), QRectF(1, 1, 8, 6));
    EXPECT_EQ(GrowRectF(QRectF(5, 5, 10, 10), 2, -3), QRectF(5, 5, 12, 7));
}

TEST(GeometryUtils, RotatePathAboutOriginAfterMovingBoundsThere)
{
    QPainterPath path;
    path.addRect(QRectF(5, 5, 10, 4));
    RotatePath(path, 90);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), -4, 1e-9);
    EXPECT_NEAR(bounds.top(), 0, 1e-9);
    EXPECT_NEAR(bounds.width(), 4, 1e-9);
    EXPECT_NEAR(bounds.height(), 10, 1e-9);
}

TEST(GeometryUtils, ControlRectsAndPoints)
{
    Fmx::TControl parent;
    parent.SetBounds(100, 50, 200, 200);
    Fmx::TControl& child = parent.Add<Fmx::TControl>();
    child.SetBounds(10, 20, 25, 10);

    EXPECT_EQ(GetControlBounds(child), QRectF(10, 20, 25, 10));
    SetControlBounds(child, QRectF(11, 21, 30, 12));
    EXPECT_EQ(child.BoundsRect(), QRectF(11, 21, 30, 12));
    EXPECT_EQ(LocalToAbsoluteRect(child, QRectF(1, 2, 5, 5)), QRectF(112, 73, 5, 5));
    EXPECT_EQ(AbsoluteToLocalRect(child, QRectF(112, 73, 5, 5)), QRectF(1, 2, 5, 5));
    EXPECT_EQ(GetAbsoluteBounds(child), QRectF(111, 71, 30, 12));
    EXPECT_EQ(HalfShortSide(child), 6);

}

TEST(GeometryUtils, FitHeightToVisibleChildren)
{
    Fmx::TControl panel;
    panel.SetBounds(0, 0, 100, 100);
    panel.Add<Fmx::TControl>().SetBounds(0, 10, 10, 20);
    panel.Add<Fmx::TControl>().SetBounds(0, 0, 10, 5);
    Fmx::TControl& hidden = panel.Add<Fmx::TControl>();
    hidden.SetBounds(0, 40, 10, 20);
    hidden.SetVisible(false);
    FitHeightToChildren(panel);
    EXPECT_EQ(panel.Height(), 30);

    while (panel.ChildrenCount() > 0)
        panel.RemoveObject(panel.Child(0));
    FitHeightToChildren(panel);
    EXPECT_EQ(panel.Height(), 0);
}

// ---- Bitmaps

TEST(BitmapUtils, NewBitmapIsTransparentWithScale)
{
    const QImage bitmap = NewBitmap(4, 3, 2);
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(bitmap, 3, 2), Clear);
}

TEST(BitmapUtils, FitBitmapIntoSizeLetterboxes)
{
    const QImage wide = TwoColourBitmap(20, 10, 20, Red, Red);
    const QImage fitWide = FitBitmapIntoSize(wide, wide.rect(), QSize(40, 40));
    ASSERT_EQ(fitWide.size(), QSize(40, 40));
    EXPECT_EQ(PixelAt(fitWide, 20, 9), Clear);
    EXPECT_EQ(PixelAt(fitWide, 20, 10), Red);
    EXPECT_EQ(PixelAt(fitWide, 20, 29), Red);
    EXPECT_EQ(PixelAt(fitWide, 20, 30), Clear);

    const QImage tall = TwoColourBitmap(10, 20, 10, Red, Red);
    const QImage fitTall = FitBitmapIntoSize(tall, tall.rect(), QSize(40, 40));
    EXPECT_EQ(PixelAt(fitTall, 9, 20), Clear);
    EXPECT_EQ(PixelAt(fitTall, 10, 20), Red);
    EXPECT_EQ(PixelAt(fitTall, 29, 20), Red);
    EXPECT_EQ(PixelAt(fitTall, 30, 20), Clear);

    // Only the region is drawn.
    const QImage halves = TwoColourBitmap(20, 10, 10, Red, Blue);
    const QImage right = FitBitmapIntoSize(halves, QRectF(10, 0, 10, 10), QSize(8, 8));
    EXPECT_EQ(PixelAt(right, 0, 0), Blue);
    EXPECT_EQ(PixelAt(right, 7, 7), Blue);

    EXPECT_TRUE(FitBitmapIntoSize(QImage(), QRectF(0, 0, 1, 1), QSize(8, 8)).isNull());
    EXPECT_TRUE(FitBitmapIntoSize(wide, wide.rect(), QSize(0, 8)).isNull());
    EXPECT_TRUE(FitBitmapIntoSize(wide, QRectF(0, 0, 5, 0), QSize(8, 8)).isNull());
}

TEST(BitmapUtils, FitBitmapThumbnailNeverEnlarges)
{
    const QImage small = TwoColourBitmap(10, 10, 10, Red, Red);
    const QImage centred = FitBitmapThumbnail(small, QSize(100, 100));
    ASSERT_EQ(centred.size(), QSize(100, 100));
    EXPECT_EQ(PixelAt(centred, 44, 50), Clear);
    EXPECT_EQ(PixelAt(centred, 45, 45), Red);
    EXPECT_EQ(PixelAt(centred, 54, 54), Red);
    EXPECT_EQ(PixelAt(centred, 55, 50), Clear);

    const QImage large = TwoColourBitmap(200, 100, 200, Blue, Blue);
    const QImage shrunk = FitBitmapThumbnail(large, QSize(100, 100));
    EXPECT_EQ(PixelAt(shrunk, 50, 24), Clear);
    EXPECT_EQ(PixelAt(shrunk, 0, 25), Blue);
    EXPECT_EQ(PixelAt(shrunk, 99, 74), Blue);
    EXPECT_EQ(PixelAt(shrunk, 50, 75), Clear);

    EXPECT_TRUE(FitBitmapThumbnail(QImage(), QSize(10, 10)).isNull());
}

TEST(BitmapUtils, ShrinkAndSquare)
{
    const struct { QSize bitmap, limit; bool keepRatio; QSize result; } cases[] = {
        {{200, 100}, {50, 50}, true, {50, 25}},
        {{200, 100}, {50, 50}, false, {50, 50}},
        {{200, 100}, {300, 50}, false, {200, 50}},
        {{20, 10}, {50, 50}, true, {20, 10}},
        {{20, 10}, {50, 50}, false, {20, 10}},
    };
    for (const auto& c : cases) {
        QImage bitmap = NewBitmap(c.bitmap.width(), c.bitmap.height(), 2);
        ShrinkBitmap(bitmap, c.limit, c.keepRatio);
        EXPECT_EQ(bitmap.size(), c.result) << c.bitmap.width() << "x" << c.bitmap.height();
        EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    }

    const QImage source = TwoColourBitmap(200, 100, 200, Green, Green);
    const QImage square = MakeSquareBitmap(source, 50);
    ASSERT_EQ(square.size(), QSize(50, 50));
    EXPECT_EQ(PixelAt(square, 25, 5), Clear);
    EXPECT_EQ(PixelAt(square, 25, 25), Green);
    EXPECT_EQ(PixelAt(square, 25, 45), Clear);
    EXPECT_EQ(source.size(), QSize(200, 100)); // the argument is left alone
}

TEST(BitmapUtils, CropRotateFlip)
{
    const QImage halves = TwoColourBitmap(20, 10, 10, Red, Blue);
    const QImage cropped = CropBitmap(halves, QRect(8, 0, 4, 10));
    ASSERT_EQ(cropped.size(), QSize(4, 10));
    EXPECT_EQ(PixelAt(cropped, 1, 5), Red);
    EXPECT_EQ(PixelAt(cropped, 2, 5), Blue);

    QImage turned = halves;
    RotateBitmap(turned, 90); // clockwise: the left half ends on top
    ASSERT_EQ(turned.size(), QSize(10, 20));
    EXPECT_EQ(PixelAt(turned, 5, 2), Red);
    EXPECT_EQ(PixelAt(turned, 5, 17), Blue);

    QImage scaled = halves;
    scaled.setDevicePixelRatio(2);
    RotateBitmap(scaled, 90);
    ASSERT_EQ(scaled.size(), QSize(10, 20));
    EXPECT_EQ(scaled.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(scaled, 5, 2), Red);
    EXPECT_EQ(PixelAt(scaled, 5, 17), Blue);

    QImage tilted = TwoColourBitmap(20, 20, 20, Green, Green);
    RotateBitmap(tilted, 45);
    EXPECT_GE(tilted.width(), 28);
    EXPECT_EQ(tilted.width(), tilted.height());
    EXPECT_EQ(qAlpha(PixelAt(tilted, 0, 0)), 0);
    EXPECT_EQ(PixelAt(tilted, tilted.width() / 2, tilted.height() / 2), Green);

    QImage unchanged = halves;
    RotateBitmap(unchanged, 0);
    EXPECT_EQ(unchanged, halves);

    QImage flipped = halves;
    FlipBitmap(flipped, 1);
    EXPECT_EQ(PixelAt(flipped, 0, 0), Blue);
    EXPECT_EQ(PixelAt(flipped, 19, 0), Red);
    FlipBitmap(flipped, 0);
    EXPECT_EQ(PixelAt(flipped, 0, 0), Blue);

    QImage topRed = NewBitmap(4, 4);
    QPainter(&topRed).fillRect(QRect(0, 0, 4, 1), Qt::red);
    FlipBitmap(topRed, 2);
    EXPECT_EQ(PixelAt(topRed, 0, 0), Clear);
    EXPECT_EQ(PixelAt(topRed, 0, 3), Red);
}

TEST(BitmapUtils, RecolorKeepsAlpha)
{
    QImage source(3, 1, QImage::Format_ARGB32);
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

    EXPECT_EQ(PixelAt(ContrastBitmap(source, 0xFFFFFFFF), 0, 0), 0xFF000000);
    EXPECT_EQ(PixelAt(ContrastBitmap(source, 0xFF202020), 0, 0), 0xFFFFFFFF);
}

TEST(BitmapUtils, LoadingIntoAnExistingBitmap)
{
    const QString folder = TestSupport::NewTempFolder();
    TwoColourBitmap(6, 4, 3, Red, Blue).save(folder + "/pic.png");

    QImage bitmap = NewBitmap(1, 1);
    EXPECT_FALSE(LoadBitmapFromFile(&bitmap, folder + "/missing.png"));
    EXPECT_EQ(bitmap.size(), QSize(1, 1));
    EXPECT_TRUE(LoadBitmapFromFile(&bitmap, folder + "/pic.png"));
    EXPECT_EQ(bitmap.size(), QSize(6, 4));
    EXPECT_EQ(PixelAt(bitmap, 5, 0), Blue);

    try {
        LoadBitmapFromFile(nullptr, folder + "/pic.png");
        ADD_FAILURE() << "no exception";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "UnKnown Error.");
    }
    EXPECT_THROW(LoadBitmapFromResource(nullptr, "x"), EPlainError);

    const QString builtIn = "qt-project.org/qmessagebox/images/qtlogo-64.png";
    QImage resource;
    LoadBitmapFromResource(&resource, builtIn);
    EXPECT_FALSE(resource.isNull());
    EXPECT_THROW(LoadBitmapFromResource(&resource, "no_such_bitmap"), EPlainError);
    EXPECT_FALSE(TryLoadBitmapFromResource(&resource, "no_such_bitmap"));
    EXPECT_FALSE(TryLoadBitmapFromResource(nullptr, builtIn));
    QImage again;
    EXPECT_TRUE(TryLoadBitmapFromResource(&again, builtIn));
    EXPECT_EQ(again.size(), resource.size());
}

// ---- Controls into bitmaps

TEST(ControlBitmaps, ControlToBitmapAtScale)
{
    THalfRedControl control;
    control.SetBounds(50, 50, 20, 10); // the position plays no part

    const QImage plain = ControlToBitmap(control);
    ASSERT_EQ(plain.size(), QSize(20, 10));
    EXPECT_EQ(plain.devicePixelRatio(), 1);
    EXPECT_EQ(PixelAt(plain, 9, 5), Red);
    EXPECT_EQ(PixelAt(plain, 10, 5), Clear);

    const QImage twice = ControlToBitmapScaled(control, 2, 2);
    ASSERT_EQ(twice.size(), QSize(40, 20));
    EXPECT_EQ(PixelAt(twice, 19, 19), Red);
    EXPECT_EQ(PixelAt(twice, 20, 0), Clear);

    const QImage stretched = ControlToBitmapScaled(control, 2, 1);
    ASSERT_EQ(stretched.size(), QSize(40, 10));
    EXPECT_EQ(PixelAt(stretched, 17, 5), Red);
    EXPECT_EQ(PixelAt(stretched, 22, 5), Clear);
}

TEST(ControlBitmaps, RenderControlBitmapOnBackgroundAndCropped)
{
    THalfRedControl control;
    control.SetBounds(0, 0, 20, 10);

    const QImage whole = RenderControlBitmap(&control, QRectF(), Blue, 2);
    ASSERT_EQ(whole.size(), QSize(40, 20));
    EXPECT_EQ(whole.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(whole, 19, 10), Red);
    EXPECT_EQ(PixelAt(whole, 20, 10), Blue);
    EXPECT_EQ(RenderControlBitmap(&control, control.LocalRect(), Blue, 2).size(), QSize(40, 20));

    const QImage clipped = RenderControlBitmap(&control, QRectF(5.3, 0, 10, 10), Blue, 2);
    ASSERT_EQ(clipped.size(), QSize(20, 20)); // sides 10.6 and 30.6 truncate to 10 and 30
    EXPECT_EQ(clipped.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(clipped, 9, 5), Red);
    EXPECT_EQ(PixelAt(clipped, 10, 5), Blue);

    EXPECT_TRUE(RenderControlBitmap(nullptr, QRectF(), Blue, 1).isNull());
}

TEST(ControlBitmaps, RenderControlRegion)
{
    THalfRedControl control;
    control.SetBounds(0, 0, 20, 10);

    const QImage part = RenderControlRegion(&control, QRectF(5, 0, 10, 10), QSize(), 2, Blue);
    ASSERT_EQ(part.size(), QSize(20, 20));
    EXPECT_EQ(part.devicePixelRatio(), 2);
    EXPECT_EQ(PixelAt(part, 9, 0), Red);
    EXPECT_EQ(PixelAt(part, 10, 0), Blue);

    const QImage clamped = RenderControlRegion(&control, QRectF(-5, -5, 100, 100), QSize(0, 50), 1, Blue);
    EXPECT_EQ(clamped.size(), QSize(20, 10));

    const QImage fitted = RenderControlRegion(&control, QRectF(0, 0, 20, 10), QSize(40, 40), 1, Blue);
    ASSERT_EQ(fitted.size(), QSize(40, 40));
    EXPECT_EQ(PixelAt(fitted, 5, 5), Clear);
    EXPECT_EQ(PixelAt(fitted, 5, 20), Red);

    EXPECT_TRUE(RenderControlRegion(&control, QRectF(), QSize(), 1, Blue).isNull());
}

TEST(ControlBitmaps, RenderControlsBitmapCoversTheUnion)
{
    Fmx::TControl parent;
    parent.SetBounds(0, 0, 100, 100);
    Fmx::TControl& first = parent.Add<TRedControl>();
    first.SetBounds(10, 10, 10, 10);
    Fmx::TControl& second = parent.Add<TRedControl>();
    second.SetBounds(30, 15, 10, 10);

    const QImage both = RenderControlsBitmap({&first, &second});
    ASSERT_EQ(both.size(), QSize(30, 15));
    EXPECT_EQ(PixelAt(both, 5, 5), Red);
    EXPECT_EQ(PixelAt(both, 5, 12), Clear);
    EXPECT_EQ(PixelAt(both, 15, 2), Clear);
    EXPECT_EQ(PixelAt(both, 25, 12), Red);
    EXPECT_TRUE(RenderControlsBitmap({}).isNull());
}

// ---- Drawing on a canvas

TEST(CanvasDrawing, CrispLinesCoverWholePixels)
{
    TCanvasFixture vertical(20, 20);
    DrawCrispLine(vertical.Canvas, Red, false, 1, QPointF(5.2, 2), QPointF(4.8, 12));
    const QImage v = vertical.Finish();
    for (int y = 3; y < 12; ++y) {
        EXPECT_EQ(PixelAt(v, 5, y), Red) << y;
        EXPECT_EQ(PixelAt(v, 4, y), Clear) << y;
        EXPECT_EQ(PixelAt(v, 6, y), Clear) << y;
    }

    TCanvasFixture horizontal(20, 20);
    DrawCrispLine(horizontal.Canvas, Blue, true, 1, QPointF(2, 6), QPointF(12, 6));
    const QImage h = horizontal.Finish();
    for (int x = 3; x < 11; ++x) {
        EXPECT_EQ(PixelAt(h, x, 5), Blue) << x;
        EXPECT_EQ(PixelAt(h, x, 4), Clear) << x;
        EXPECT_EQ(PixelAt(h, x, 6), Clear) << x;
    }
}

TEST(CanvasDrawing, FillRoundRectBorderedStaysInside)
{
    TCanvasFixture bordered(24, 24);
    FillRoundRectBordered(bordered.Canvas, QRectF(2, 2, 20, 20), Red, true, Green, 1, 0);
    const QImage image = bordered.Finish();
    EXPECT_EQ(PixelAt(image, 2, 10), Red);
    EXPECT_EQ(PixelAt(image, 21, 10), Red);
    EXPECT_EQ(PixelAt(image, 1, 10), Clear);
    EXPECT_EQ(PixelAt(image, 22, 10), Clear);
    EXPECT_EQ(PixelAt(image, 3, 10), Green);

    TCanvasFixture plain(24, 24);
    FillRoundRectBordered(plain.Canvas, QRectF(2, 2, 20, 20), Red, false, Green, 1, 6);
    const QImage rounded = plain.Finish();
    EXPECT_EQ(PixelAt(rounded, 2, 12), Green);
    EXPECT_EQ(qAlpha(PixelAt(rounded, 2, 2)), 0); // the corner is cut by the radius
}

TEST(CanvasDrawing, SkinDrawingForwardsToTheCanvas)
{
    // A 30x30 skin: red frame of 10 pixels around a green centre.
    QImage skin = TwoColourBitmap(30, 30, 30, Red, Red);
    QPainter(&skin).fillRect(QRect(10, 10, 10, 10), Qt::green);

    TCanvasFixture nine(60, 60);
    DrawNineGridBitmap(nine.Canvas, skin, QRect(10, 10, 10, 10), Fmx::TCanvas::ngAll, false, true, false, false, true,
                       QRectF(0, 0, 60, 60), 1);
    const QImage grid = nine.Finish();
    EXPECT_EQ(PixelAt(grid, 5, 5), Red);
    EXPECT_EQ(PixelAt(grid, 30, 5), Red);
    EXPECT_EQ(PixelAt(grid, 30, 30), Green);
    EXPECT_EQ(PixelAt(grid, 15, 45), Green);

    TCanvasFixture three(60, 60);
    DrawThreeSliceBitmap(three.Canvas, skin, QRectF(0, 0, 0, 0), false, 1, false, 0, -1);
    const QImage slice = three.Finish();
    EXPECT_EQ(PixelAt(slice, 15, 15), Green); // an empty target takes the bitmap's size
    EXPECT_EQ(PixelAt(slice, 35, 15), Clear);
}

TEST(CanvasDrawing, TextInRectFollowsAlignment)
{
    TCanvasFixture fixture(200, 40);
    fixture.Canvas.Fill().SetColor(0xFF000000);
    DrawTextInRect(fixture.Canvas, QRectF(0, 0, 200, 40), "Hello", Fmx::TTextTrimming::None, Fmx::TTextAlign::Center,
                   Fmx::TTextAlign::Trailing, false, 1, false);
    const QImage image = fixture.Finish();
    TestSupport::SaveImageForReview(image, "DrawTextInRect-trailing");
    int leftInk = 0, rightInk = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            (x < 100 ? leftInk : rightInk) += qAlpha(PixelAt(image, x, y)) > 0;
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 20);
}

TEST(CanvasDrawing, TextMeasures)
{
    QImage image = NewBitmap(10, 10);
    QPainter painter(&image);
    Fmx::TCanvas canvas(painter);
    canvas.Font().Size = 12;

    EXPECT_EQ(TextWidthPadded(canvas, ""), 0);
    EXPECT_EQ(TextWidthPadded(canvas, "Hello"), std::ceil(canvas.TextWidth("Hello")) + 4);

    try {
        MeasureTextBlock(canvas, "text", 0);
        ADD_FAILURE() << "no exception";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "Width is too small!");
    }
    EXPECT_EQ(MeasureTextBlock(canvas, "  \n ", 100), QSizeF(0, 0));

    const QSizeF one = MeasureTextBlock(canvas, "word", 500);
    const QSizeF two = MeasureTextBlock(canvas, "word\nword", 500);
    const QSizeF gap = MeasureTextBlock(canvas, "word\n\nword", 500);
    EXPECT_EQ(one.width(), std::ceil(one.width()));
    EXPECT_EQ(one.height(), std::ceil(canvas.TextHeight("word")));
    EXPECT_NEAR(two.height(), 2 * one.height(), 1);
    EXPECT_NEAR(gap.height(), 3 * one.height(), 1); // an empty line counts as a line
    EXPECT_EQ(two.width(), one.width());

    const QString sentence = "several words that have to wrap in a narrow block";
    const QSizeF wide = MeasureTextBlock(canvas, sentence, 1000);
    const QSizeF narrow = MeasureTextBlock(canvas, sentence, 120);
    EXPECT_LE(narrow.width(), 115);
    EXPECT_GT(narrow.height(), 2 * wide.height());
}

TEST(CanvasDrawing, ApplySystemCanvasFont)
{
    QImage image = NewBitmap(10, 10);
    QPainter painter(&image);
    Fmx::TCanvas canvas(painter);
    ApplySystemCanvasFont(canvas, 0xFF112233, Fmx::TFontStyle::Bold, 0);
    EXPECT_EQ(canvas.Font().Family, GetSystemFontFamily());
    EXPECT_EQ(canvas.Font().Size, float(GetSystemFontSize()));
    EXPECT_EQ(canvas.Font().Style, Fmx::TFontStyles(Fmx::TFontStyle::Bold));
    EXPECT_EQ(canvas.Fill().Kind(), Fmx::TBrushKind::Solid);
    EXPECT_EQ(canvas.Fill().Color(), 0xFF112233u);
    ApplySystemCanvasFont(canvas, 0xFF000000, {}, 15);
    EXPECT_EQ(canvas.Font().Size, 15);
}
