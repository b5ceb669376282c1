// Bitmap drawing of the canvas: interpolation, nine-grid and three-slice skins.
#include "platform/fmx/TCanvas.h"
#include "TCanvasTestImages.h"

#include <gtest/gtest.h>

#include <set>

using namespace Fmx;
using CanvasTest::Ink;
using CanvasTest::Near;
using CanvasTest::Render;

namespace {

// Every colour here is opaque and differs from the others, so one exact pixel comparison tells
// which source cell landed there. Full alpha also means that premultiplying leaves the value
// unchanged.
constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF, Black = 0xFF000000,
               Yellow = 0xFFFFFF00, Cyan = 0xFF00FFFF, Magenta = 0xFFFF00FF, Grey = 0xFF808080;

// A 30 x 30 skin cut 10 | 10 | 10 each way; every one of the nine cells has
// its own colour.
QImage NineCellSkin()
{
    // The first index is the row, so colours[2][0], Magenta, is the bottom-left cell.
    const QRgb colours[3][3] = {{Red, Green, Blue}, {Yellow, Grey, Cyan}, {Magenta, White, Black}};
    QImage image(30, 30, QImage::Format_ARGB32);
    // Integer division turns a coordinate into a cell index: pixel (25, 12) reads colours[1][2],
    // which is Cyan.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixel(x, y, colours[y / 10][x / 10]);
    return image;
}

// A 30 x 8 bar: red [0, 10), green [10, 20), blue [20, 30).
QImage ThreeBandBar(bool vertical = false)
{
    QImage image(vertical ? 8 : 30, vertical ? 30 : 8, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int along = vertical ? y : x;
            // The tests run in order, so the second needs only its upper bound: 10 fails the first
            // and gives Green, 20 fails both and gives Blue.
            image.setPixel(x, y, along < 10 ? Red : along < 20 ? Green : Blue);
        }
    return image;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace

// A 2 x 2 checker enlarged twentyfold shows which scaling ran: picking the nearest pixel can only
// repeat black and white, while smoothing puts greys between them.
TEST(TCanvasBitmap, HighSpeedPicksTheNearestPixel)
{
    QImage checker(2, 2, QImage::Format_ARGB32);
    checker.setPixel(0, 0, Black);
    checker.setPixel(1, 0, White);
    checker.setPixel(0, 1, White);
    checker.setPixel(1, 1, Black);
    auto colours = [&](bool highSpeed) {
        const QImage image = Render(40, 40, [&](TCanvas& canvas) {
            canvas.DrawBitmap(checker, checker.rect(), QRectF(0, 0, 40, 40), 1, highSpeed);
        });
        // The set drops positions and keeps distinct values, so the check does not depend on where
        // the scaler places the borders between source pixels.
        std::set<QRgb> seen;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    // Exact equality also fails on a transparent pixel, so the target has to be covered
    // completely.
    EXPECT_EQ(colours(true), (std::set<QRgb>{Black, White}));
    // Smoothing only has to produce some third value; the exact blends are left open.
    EXPECT_GT(colours(false).size(), 2u);
}

TEST(TCanvasBitmap, DrawsTheSourcePartWithOpacity)
{
    const QImage skin = NineCellSkin();
    const QImage image = Render(40, 40, [&](TCanvas& canvas) {
        // The source rectangle cuts out the grey centre cell and doubles it to 20 x 20.
        canvas.DrawBitmap(skin, QRectF(10, 10, 10, 10), QRectF(0, 0, 20, 20), 1, true);
        canvas.DrawBitmap(skin, QRectF(0, 0, 10, 10), QRectF(20, 20, 20, 20), 0.5f, true);
    });
    EXPECT_EQ(At(image, 10, 10), Grey);
    // The probe lies right of the first target and above the second, so ink here would mean that a
    // draw spilled out of its rectangle.
    EXPECT_FALSE(Ink(image, 25, 5));
    // Half of 255 is 127.5, and the tolerance accepts rounding either way.
    EXPECT_NEAR(qAlpha(At(image, 30, 30)), 128, 2);
}

TEST(TCanvasNineGrid, CornersKeepTheirSizeEdgesAndCentreStretch)
{
    const QImage skin = NineCellSkin();
    const QImage image = Render(120, 80, [&](TCanvas& canvas) {
        // After the parts come five flags. The tests that vary them show the first to be the
        // whole-bitmap fallback, the third the overlap, the fourth the shrinking of edges and the
        // fifth the centre. With 10-pixel borders, a 120 x 80 target leaves a 100 x 60 middle, cut
        // at x = 10 and 110 and at y = 10 and 70.
        canvas.DrawNineGridBitmap(skin, QRect(10, 10, 10, 10), TCanvas::ngAll, false, true, false, false, true,
                                  QRectF(0, 0, 120, 80), 1);
    });
    // Corners: exactly 10 x 10.
    EXPECT_EQ(At(image, 9, 9), Red);
    // Together with the red pixel at x = 9 this pins the cut to exactly 10; the pair at 109 and
    // 110 does the same on the right.
    EXPECT_EQ(At(image, 10, 9), Green);
    EXPECT_EQ(At(image, 110, 0), Blue);
    EXPECT_EQ(At(image, 109, 0), Green);
    EXPECT_EQ(At(image, 0, 70), Magenta);
    EXPECT_EQ(At(image, 119, 79), Black);
    // Edges stretch along one axis, the centre along both.
    EXPECT_EQ(At(image, 60, 5), Green);
    EXPECT_EQ(At(image, 60, 75), White);
    EXPECT_EQ(At(image, 5, 40), Yellow);
    EXPECT_EQ(At(image, 115, 40), Cyan);
    EXPECT_EQ(At(image, 60, 40), Grey);
    EXPECT_EQ(At(image, 11, 11), Grey);
    EXPECT_EQ(At(image, 108, 68), Grey);
}

TEST(TCanvasNineGrid, PartFlagsAndCentreChooseWhatIsDrawn)
{
    const QImage skin = NineCellSkin();
    struct Case {
        int Parts;
        bool Centre;
        bool Top, Left, Bottom, Right, Middle;
    };
    // The first and last rows show that the centre is separate from ngAll. The third shows that
    // corners belong to the top and bottom rows: left and right without top leave (5, 5) empty.
    const Case cases[] = {
        {TCanvas::ngAll, false, true, true, true, true, false},
        {TCanvas::ngTop, false, true, false, false, false, false},
        {TCanvas::ngLeft | TCanvas::ngRight, true, false, true, false, true, true},
        {TCanvas::ngBottom, false, false, false, true, false, false},
        {0, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // In a 100 x 100 target the borders span 0 to 10 and 90 to 100, so probes at 5, 50 and 95
        // stay well clear of the cuts.
        const QImage image = Render(100, 100, [&](TCanvas& canvas) {
            canvas.DrawNineGridBitmap(skin, QRect(10, 10, 10, 10), c.Parts, false, true, false, false, c.Centre,
                                      QRectF(0, 0, 100, 100), 1);
        });
        EXPECT_EQ(Ink(image, 5, 5), c.Top) << c.Parts; // a corner of the top row
        EXPECT_EQ(Ink(image, 50, 5), c.Top) << c.Parts;
        EXPECT_EQ(Ink(image, 5, 50), c.Left) << c.Parts;
        EXPECT_EQ(Ink(image, 95, 95), c.Bottom) << c.Parts;
        EXPECT_EQ(Ink(image, 95, 50), c.Right) << c.Parts;
        EXPECT_EQ(Ink(image, 50, 50), c.Middle) << c.Parts;
    }
}

TEST(TCanvasNineGrid, WholeBitmapWhenTheTargetIsSmallerBothWays)
{
    const QImage skin = NineCellSkin();
    auto render = [&](QRectF target) {
        return Render(40, 40, [&](TCanvas& canvas) {
            // The first flag after the parts turns on the fallback, which applies only when the
            // target is smaller than the 30 x 30 skin in both directions.
            canvas.DrawNineGridBitmap(skin, QRect(10, 10, 10, 10), TCanvas::ngAll, true, true, false, false, true,
                                      target, 1);
        });
    };
    // 15 x 15: the whole skin scaled to half, the corner cells 5 pixels.
    const QImage small = render(QRectF(0, 0, 15, 15));
    EXPECT_EQ(At(small, 2, 2), Red);
    // The centre of pixel 7 is at 7.5, which maps back to 15 in the skin, the middle of the grey
    // cell.
    EXPECT_EQ(At(small, 7, 7), Grey);
    EXPECT_EQ(At(small, 12, 12), Black);
    // Narrower but not lower: nine-grid as usual, corners unscaled.
    const QImage narrow = render(QRectF(0, 0, 25, 40));
    // Scaling the whole skin to 25 wide would map x = 9.5 to about 11.4, in the middle column, and
    // give Green; Red proves that the corner kept its 10 pixels.
    EXPECT_EQ(At(narrow, 9, 9), Red);
    EXPECT_EQ(At(narrow, 9, 35), Magenta);
}

TEST(TCanvasNineGrid, ShrinkEdgesScalesTheBordersOfANarrowTarget)
{
    const QImage skin = NineCellSkin();
    const QImage image = Render(40, 60, [&](TCanvas& canvas) {
        canvas.DrawNineGridBitmap(skin, QRect(10, 10, 10, 10), TCanvas::ngAll, false, true, false, true, true,
                                  QRectF(0, 0, 15, 60), 1);
    });
    // Horizontally half size (15 / 30), vertically unscaled (60 > 30).
    EXPECT_EQ(At(image, 4, 9), Red);
    // The left border shrinks from 10 to 5 pixels, so x = 6 is already in the top edge.
    EXPECT_EQ(At(image, 6, 9), Green);
    EXPECT_EQ(At(image, 4, 10), Yellow);
    EXPECT_EQ(At(image, 12, 55), Black);
}

TEST(TCanvasNineGrid, OverlapHidesTheSeamsOfFractionalCuts)
{
    const QImage skin = NineCellSkin();
    auto render = [&](bool overlap) {
        return Render(100, 100, [&](TCanvas& canvas) {
            // Starting at 0.5 with a size of 99 puts the cuts at 10.5 and 89.5, in the middle of
            // pixels 10 and 89.
            canvas.DrawNineGridBitmap(skin, QRect(10, 10, 10, 10), TCanvas::ngAll, false, true, overlap, false, true,
                                      QRectF(0.5, 0.5, 99, 99), 1);
        }, true);
    };
    // The cuts fall on half pixels: cells meeting there each cover half a
    // pixel, which leaves a see-through seam unless a layer lies under it.
    const QImage seams = render(false);
    const QImage overlapped = render(true);
    // Each point lies halfway along one edge of the centre cell. Two half-covered layers blend to
    // 1 - 0.5 * 0.5 = 0.75, an alpha of about 191 instead of 255.
    for (QPoint seam : {QPoint(50, 10), QPoint(10, 50), QPoint(89, 50), QPoint(50, 89)}) {
        EXPECT_LT(qAlpha(seams.pixel(seam)), 255) << seam.x() << "," << seam.y();
        EXPECT_EQ(qAlpha(overlapped.pixel(seam)), 255) << seam.x() << "," << seam.y();
    }
    EXPECT_EQ(overlapped.pixel(5, 5), Red); // corners are not moved
    EXPECT_EQ(overlapped.pixel(50, 50), Grey);
}

TEST(TCanvasThreeSlice, ThreeSlicesKeepBothEndsAtNaturalSize)
{
    const QImage bar = ThreeBandBar();
    const QImage image = Render(100, 8, [&](TCanvas& canvas) {
        // The last argument is cut A and the one before it is cut B, here 10 and 20. The 10 green
        // pixels between them stretch over the 80 that the two ends leave free.
        canvas.DrawThreeSliceBitmap(bar, QRectF(0, 0, 100, 8), false, 1, false, 20, 10);
    });
    EXPECT_EQ(At(image, 8, 4), Red);
    EXPECT_EQ(At(image, 10, 4), Green); // the middle overlaps the start by a pixel...
    EXPECT_EQ(At(image, 50, 4), Green);
    EXPECT_EQ(At(image, 89, 4), Green);
    EXPECT_EQ(At(image, 90, 4), Blue);  // ...but is drawn under the ends
    EXPECT_EQ(At(image, 99, 4), Blue);
}

TEST(TCanvasThreeSlice, TwoSlicesAnchorAtStartOrEnd)
{
    const QImage bar = ThreeBandBar();
    // Cut at A = 20 (B <= A): [0,20) red+green, [20,30) blue.
    const QImage atStart = Render(100, 8, [&](TCanvas& canvas) {
        // With B = 5 not above A = 20 there is a single cut. The first 20 pixels keep their size
        // and the last 10 stretch over the remaining 80.
        canvas.DrawThreeSliceBitmap(bar, QRectF(0, 0, 100, 8), false, 1, false, 5, 20);
    });
    EXPECT_EQ(At(atStart, 9, 4), Red);
    EXPECT_EQ(At(atStart, 19, 4), Green);
    EXPECT_EQ(At(atStart, 21, 4), Blue);
    EXPECT_EQ(At(atStart, 99, 4), Blue);

    const QImage atEnd = Render(100, 8, [&](TCanvas& canvas) {
        // The third argument moves the anchor to the end: blue keeps its 10 pixels, and the rest
        // grows 4.5 times, which moves the change from red to green from 10 to 45.
        canvas.DrawThreeSliceBitmap(bar, QRectF(0, 0, 100, 8), true, 1, false, 5, 20);
    });
    EXPECT_EQ(At(atEnd, 40, 4), Red);  // [0,20) stretched over 90 pixels
    EXPECT_EQ(At(atEnd, 60, 4), Green);
    EXPECT_EQ(At(atEnd, 89, 4), Green);
    EXPECT_EQ(At(atEnd, 90, 4), Blue);
}

TEST(TCanvasThreeSlice, WholeBitmapVerticalAndEmptyTargets)
{
    const QImage bar = ThreeBandBar();
    const QImage whole = Render(60, 8, [&](TCanvas& canvas) {
        // A = -1 means no cut at all, so the bar simply doubles and its colours change at 20 and
        // 40.
        canvas.DrawThreeSliceBitmap(bar, QRectF(0, 0, 60, 8), false, 1, false, 20, -1);
    });
    EXPECT_EQ(At(whole, 19, 4), Red);
    EXPECT_EQ(At(whole, 21, 4), Green);
    EXPECT_EQ(At(whole, 41, 4), Blue);

    // An empty width takes the bitmap's width; the height is kept.
    const QImage empty = Render(60, 20, [&](TCanvas& canvas) {
        canvas.DrawThreeSliceBitmap(bar, QRectF(0, 0, 0, 20), false, 1, false, 20, 10);
    });
    // This is the last pixel of a 30 x 20 result; x = 30 is the first one outside it.
    EXPECT_EQ(At(empty, 29, 19), Blue);
    EXPECT_FALSE(Ink(empty, 30, 10));

    const QImage vertical = Render(8, 100, [&](TCanvas& canvas) {
        // The fifth argument makes the cuts run along y, so the 10-pixel ends lie at the top and
        // the bottom.
        canvas.DrawThreeSliceBitmap(ThreeBandBar(true), QRectF(0, 0, 8, 100), false, 0.5f, true, 20, 10);
    });
    // At half opacity the rendered pixel is compared in premultiplied form: 0x80FF0000 becomes
    // 0x80800000.
    EXPECT_TRUE(Near(At(vertical, 4, 5), qPremultiply(0x80FF0000), 2));
    EXPECT_TRUE(Near(At(vertical, 4, 50), qPremultiply(0x8000FF00), 2));
    EXPECT_TRUE(Near(At(vertical, 4, 95), qPremultiply(0x800000FF), 2));
}
