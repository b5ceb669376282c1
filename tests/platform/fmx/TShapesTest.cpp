// The drawn controls painted through the control tree: rectangles, call-outs,
// texts, images, paths and layouts.
#include "platform/fmx/TCalloutRectangle.h"
#include "TCanvasTestImages.h"
#include "platform/fmx/TImage.h"
#include "platform/fmx/TLayout.h"
#include "platform/fmx/TPath.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace Fmx;
using CanvasTest::Ink;
using CanvasTest::InkBounds;

namespace {

// Counts the repaint requests of a tree.
class TRecordingHost : public IControlHost {
public:
    // Goes up for each invalidation whatever its rectangle. Tests read it before and after a
    // change and look for growth, so a control may ask for more than one repaint per change.
    int Invalidations = 0;
    void InvalidateAbsoluteRect(const QRectF&) override { ++Invalidations; }
    // Both conversions return the point as it came, so screen and tree coordinates coincide under
    // this host.
    QPointF AbsoluteToScreen(const QPointF& point) const override { return point; }
    QPointF ScreenToAbsolute(const QPointF& point) const override { return point; }
    void SetCaptureControl(TControl*) override {}
    // The setter above drops its argument and this answers null, so no control ever holds the
    // capture here; focus works the same way.
    TControl* CaptureControl() const override { return nullptr; }
    void SetFocusControl(TControl*) override {}
    TControl* FocusControl() const override { return nullptr; }
    void ControlCursorChanged(TControl*) override {}
    void ControlRemoved(TControl*) override {}
};

// A root of the given size holding one control of kind T at bounds.
template <class T>
struct TScene {
    // Must stay declared before Control: members are initialised in declaration order, and Control
    // is bound to what Root.Add returns.
    TLayout Root;
    T& Control;
    // The reference has to be bound in the initialiser list, so the child is created there and
    // sizes follow in the body. A test that names no size gets a root of 200 x 150.
    TScene(const QRectF& bounds, QSizeF size = {200, 150}) : Control(Root.Add<T>())
    {
        Root.SetSize(size);
        Control.SetBoundsRect(bounds);
    }
    // The root is a layout and paints nothing itself, so ink in the picture comes from the control
    // under test.
    QImage Paint() { return Root.MakeScreenshot(); }
};

// Colours are 0xAARRGGBB, so the top byte must be FF for an opaque bitmap.
QImage Solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Bounds of 20..120 across with a stroke of 4 kept inside them give a left band of 20..24 and a
// right band of 116..120. Pixels 21 and 118 therefore show the stroke and 70 the fill.
TEST(TRectangleControl, PaintsFillAndStrokeInsideItsBounds)
{
    TScene<TRectangle> scene(QRectF(20, 20, 100, 60));
    TRectangle& rect = scene.Control;
    rect.Fill().SetColor(0xFF00FF00);
    rect.Stroke().SetColor(0xFFFF0000);
    rect.Stroke().SetThickness(4);
    const QImage image = scene.Paint();
    EXPECT_EQ(image.pixel(21, 50), 0xFFFF0000u); // the stroke lies inside the bounds
    EXPECT_EQ(image.pixel(118, 50), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(70, 50), 0xFF00FF00u);
    // The bounds cover pixel columns 20 to 119, so 19 and 120 are the nearest columns outside and
    // would catch a stroke centred on the edge.
    EXPECT_FALSE(Ink(image, 19, 50));
    EXPECT_FALSE(Ink(image, 120, 50));
}

// With only top and bottom sides stroked, the fill has to take the columns that the left and right
// strokes would have used, while the corner radius still shapes the fill.
TEST(TRectangleControl, MissingSidesLetTheFillReachTheEdge)
{
    TScene<TRectangle> scene(QRectF(20, 20, 100, 60));
    TRectangle& rect = scene.Control;
    rect.Fill().SetColor(0xFF00FF00);
    rect.Stroke().SetThickness(4);
    rect.SetSides(TSide::Top | TSide::Bottom);
    rect.SetXRadius(10);
    rect.SetYRadius(10);
    const QImage image = scene.Paint();
    EXPECT_EQ(image.pixel(20, 50), 0xFF00FF00u); // no left stroke, fill to the edge
    EXPECT_EQ(image.pixel(119, 50), 0xFF00FF00u);
    EXPECT_EQ(qGray(image.pixel(70, 21)), 0);    // top stroke
    EXPECT_EQ(qGray(image.pixel(70, 78)), 0);    // bottom stroke
    // Row 25 lies just below the top stroke's band of 20..24, so ink here could only come from the
    // fill.
    EXPECT_FALSE(Ink(image, 21, 25));            // the fill's rounded corner
    // A stroke following the radius of 10 would miss this pixel: its centre is about 12 from the
    // corner's centre at (30, 30). Ink here shows the stroke running straight to the end where the
    // neighbouring side is missing.
    EXPECT_TRUE(Ink(image, 21, 21));             // the top stroke runs on to the corner
}

TEST(TRectangleControl, BrushChangesAndPropertiesRepaint)
{
    TRecordingHost host;
    TLayout root;
    root.SetHost(&host);
    root.SetSize({100, 100});
    TRectangle& rect = root.Add<TRectangle>();
    rect.SetBoundsRect(QRectF(0, 0, 50, 50));
    // The count is read right before the change, so repaints caused by the setup or by earlier
    // steps can't satisfy the check.
    const auto expectRepaint = [&](const char* what, const std::function<void()>& change) {
        const int before = host.Invalidations;
        change();
        EXPECT_GT(host.Invalidations, before) << what;
    };
    // The colour is set on the brush that Fill() returns, and no method of the rectangle runs
    // afterwards. The repaint depends on the brush's change reaching its control.
    expectRepaint("fill colour", [&] { rect.Fill().SetColor(0xFF123456); });
    expectRepaint("fill assign", [&] { rect.SetFill(TBrush(TBrushKind::Solid, 0xFF654321)); });
    expectRepaint("stroke thickness", [&] { rect.Stroke().SetThickness(3); });
    expectRepaint("radius", [&] { rect.SetXRadius(5); });
    expectRepaint("sides", [&] { rect.SetSides(TSide::Top); });
    // Detached while both objects are alive, so tearing the tree down reports nothing to the host.
    root.SetHost(nullptr);
}

// Each case sets one side and offset and checks the tip, the body left beside the pointer, and the
// outline's total size.
TEST(TCalloutRectangleControl, PointerSitsOnItsSideAtItsOffset)
{
    struct Case {
        TCalloutPosition Position;
        // Zero centres the pointer on its side. A positive offset is the gap from the side's start
        // to the pointer's near edge, so 10 with a width of 20 puts the tip at 10 + 10 = 20. A
        // negative one counts from the far end: 100 - 10 - 10 = 80.
        qreal Offset;
        QPointF Tip;
        // The bounds less the pointer's length on the pointer's side: 60 - 10 leaves a height of
        // 50 for top and bottom, 100 - 10 a width of 90 for left and right.
        QRectF Body;
    };
    // Bounds 100 x 60, no stroke; pointer 20 wide and 10 long.
    const Case cases[] = {
        {TCalloutPosition::Top, 0, {50, 0}, {0, 10, 100, 50}},
        {TCalloutPosition::Top, 10, {20, 0}, {0, 10, 100, 50}},
        {TCalloutPosition::Top, -10, {80, 0}, {0, 10, 100, 50}},
        {TCalloutPosition::Bottom, 10, {20, 60}, {0, 0, 100, 50}},
        {TCalloutPosition::Left, 0, {0, 30}, {10, 0, 90, 60}},
        {TCalloutPosition::Right, 5, {100, 15}, {0, 0, 90, 60}},
    };
    for (const Case& c : cases) {
        TCalloutRectangle callout;
        callout.SetSize({100, 60});
        callout.Stroke().SetKind(TBrushKind::None);
        callout.SetCalloutWidth(20);
        callout.SetCalloutLength(10);
        callout.SetCalloutPosition(c.Position);
        callout.SetCalloutOffset(c.Offset);
        EXPECT_EQ(callout.CalloutTip(), c.Tip) << int(c.Position) << " " << c.Offset;
        EXPECT_EQ(callout.BodyRect(), c.Body) << int(c.Position) << " " << c.Offset;
        // Body and pointer together must fill the whole bounds, whichever side the pointer is on.
        const QRectF outline = callout.OutlinePath().boundingRect();
        EXPECT_NEAR(outline.width(), 100, 0.01);
        EXPECT_NEAR(outline.height(), 60, 0.01);
    }
}

// In the control's own coordinates the pointer's base runs from 10 to 30 at y = 10 and its tip is
// at (20, 0). The checks add the control's origin of 20 to such local points.
TEST(TCalloutRectangleControl, PaintsBodyAndPointerAndHitsOnlyThem)
{
    TScene<TCalloutRectangle> scene(QRectF(20, 20, 100, 60));
    TCalloutRectangle& callout = scene.Control;
    callout.Fill().SetColor(0xFFFACF4E);
    callout.Stroke().SetColor(0xFF725603);
    callout.SetCalloutWidth(20);
    callout.SetCalloutLength(10);
    callout.SetCalloutOffset(10);
    callout.SetCalloutPosition(TCalloutPosition::Top);
    const QImage image = scene.Paint();
    EXPECT_TRUE(Ink(image, 20 + 20, 20 + 5));   // inside the pointer
    EXPECT_FALSE(Ink(image, 20 + 60, 20 + 5));  // beside it, above the body
    EXPECT_EQ(image.pixel(20 + 50, 20 + 35), 0xFFFACF4Eu);
    // The stroke runs round the pointer but not across its base.
    EXPECT_EQ(image.pixel(20 + 20, 20 + 11), 0xFFFACF4Eu);
    // Hits follow the outline and not the bounds. Beside the pointer the callout declines, and the
    // root layout doesn't answer for itself, so the result is null.
    EXPECT_EQ(scene.Root.ObjectAtPoint(QPointF(20 + 20, 20 + 5)), &callout);
    EXPECT_EQ(scene.Root.ObjectAtPoint(QPointF(20 + 60, 20 + 5)), nullptr);
}

TEST(TTextControl, PaintsWithItsFontColourAndAlignment)
{
    TScene<TText> scene(QRectF(20, 20, 160, 100));
    TText& text = scene.Control;
    text.SetText(QStringLiteral("Label"));
    text.SetColor(0xFF0000FF);
    text.SetFontSize(20);
    text.SetHorzTextAlign(TTextAlign::Trailing);
    text.SetVertTextAlign(TTextAlign::Leading);
    const QImage image = scene.Paint();
    const QRect ink = InkBounds(image);
    // Trailing text ends at the control's right edge, 20 + 160 = 180. The tolerance leaves room
    // for the blank a font keeps beside its last letter.
    EXPECT_NEAR(ink.right(), 180, 3);
    // Leading text starts at the control's top, 20, but the ink begins lower because a line has
    // space above its capitals.
    EXPECT_NEAR(ink.top(), 20 + 4, 4);
    EXPECT_EQ(qRed(image.pixel(ink.center())), 0);
    // Never set by this test, so it is the default: a text takes part in hit testing, unlike a
    // layout.
    EXPECT_TRUE(text.HitTest());
}

// Fit scales by the smaller ratio and centres: 20 x 20 in 100 x 50 takes min(5, 2.5) = 2.5, giving
// 50 x 50 at x = 25. Place only shrinks: 20 x 10 stays at its size in the centre, while 200 x 50
// is halved to 100 x 25 at y = 12.5.
TEST(TImageControl, WrapModesPlaceTheBitmap)
{
    struct Case {
        TImageWrapMode Mode;
        QSize Bitmap;
        QRectF Expected;
    };
    // Control 100 x 50.
    const Case cases[] = {
        {TImageWrapMode::Original, {20, 10}, {0, 0, 20, 10}},
        {TImageWrapMode::Fit, {20, 20}, {25, 0, 50, 50}},
        {TImageWrapMode::Fit, {400, 100}, {0, 12.5, 100, 25}},
        {TImageWrapMode::Stretch, {20, 20}, {0, 0, 100, 50}},
        {TImageWrapMode::Center, {20, 10}, {40, 20, 20, 10}},
        {TImageWrapMode::Place, {20, 10}, {40, 20, 20, 10}},
        {TImageWrapMode::Place, {200, 50}, {0, 12.5, 100, 25}},
    };
    for (const Case& c : cases) {
        TImage image;
        image.SetSize({100, 50});
        image.SetBitmap(Solid(c.Bitmap.width(), c.Bitmap.height(), 0xFFFF0000));
        image.SetWrapMode(c.Mode);
        EXPECT_EQ(image.ImageRect(), c.Expected) << int(c.Mode);
    }
}

TEST(TImageControl, TilesAndCutsAtItsBounds)
{
    // Blue with a red 5 x 5 quarter at the top left, so a pixel's colour tells where in a tile it
    // falls.
    QImage tile(10, 10, QImage::Format_ARGB32);
    tile.fill(0xFF0000FF);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            tile.setPixel(i, j, 0xFFFF0000);
    TScene<TImage> scene(QRectF(10, 10, 25, 25), {60, 60});
    scene.Control.SetBitmap(tile);
    scene.Control.SetWrapMode(TImageWrapMode::Tile);
    const QImage painted = scene.Paint();
    // Tiling starts at the control's corner, 10. Pixels 11, 21 and 31 are each 1 into a tile,
    // hence red; 26 is 6 into the second tile, hence blue.
    EXPECT_EQ(painted.pixel(11, 11), 0xFFFF0000u);
    EXPECT_EQ(painted.pixel(21, 21), 0xFFFF0000u);
    EXPECT_EQ(painted.pixel(31, 31), 0xFFFF0000u);
    EXPECT_EQ(painted.pixel(26, 11), 0xFF0000FFu);
    // The third tile would run to 40, but the control ends at 35.
    EXPECT_FALSE(Ink(painted, 36, 20));

    // At its original size the 100 x 100 bitmap is far larger than the 25 x 25 control, so it has
    // to be cut at 35 as well.
    scene.Control.SetWrapMode(TImageWrapMode::Original);
    scene.Control.SetBitmap(Solid(100, 100, 0xFF00FF00));
    const QImage cut = scene.Paint();
    EXPECT_TRUE(Ink(cut, 34, 34));
    EXPECT_FALSE(Ink(cut, 36, 36));
}

TEST(TPathControl, WrapModesPlaceTheOutline)
{
    TPath path;
    path.SetSize({100, 50});
    // With no stroke to make room for, the outline can be expected to reach the full 100 x 50.
    path.Stroke().SetKind(TBrushKind::None);
    ASSERT_TRUE(path.SetDataText(QStringLiteral("M 0,5.5 7,0 20,0 20,11,7,11 Z")));
    path.SetWrapMode(TPathWrapMode::Original);
    EXPECT_EQ(path.DisplayedPath().boundingRect(), QRectF(0, 0, 20, 11));
    path.SetWrapMode(TPathWrapMode::Stretch);
    EXPECT_EQ(path.DisplayedPath().boundingRect(), QRectF(0, 0, 100, 50));
    // The scale is min(100 / 20, 50 / 11), about 4.55, so the height fills the control and the
    // width of about 90.9 is centred.
    path.SetWrapMode(TPathWrapMode::Fit);
    const QRectF fitted = path.DisplayedPath().boundingRect();
    EXPECT_NEAR(fitted.width() / fitted.height(), 20.0 / 11, 1e-6);
    EXPECT_NEAR(fitted.height(), 50, 1e-6);
    EXPECT_NEAR(fitted.center().x(), 50, 1e-6);
    // Hits follow the outline: the tag's cut-off corner is not part of it.
    EXPECT_TRUE(path.PointInObject(path.LocalToAbsolute(fitted.center())));
    // The outline's edge cuts from (0, 5.5) to (7, 0) before scaling. One unit in from the fitted
    // corner is about (0.2, 0.2) there, well on the outer side of that cut.
    EXPECT_FALSE(path.PointInObject(path.LocalToAbsolute(fitted.topLeft() + QPointF(1, 1))));
}

TEST(TPathControl, PaintsTheTriangleAndRepaintsOnNewData)
{
    TRecordingHost host;
    TScene<TPath> scene(QRectF(0, 0, 80, 80), {100, 100});
    scene.Root.SetHost(&host);
    scene.Control.Fill().SetColor(0xFF666666);
    scene.Control.Stroke().SetKind(TBrushKind::None);
    // Read after the brush changes, which may ask for repaints of their own, so only the new data
    // can raise it.
    const int before = host.Invalidations;
    scene.Control.SetDataText(QStringLiteral("M1,0 V1 H0 Z"));
    EXPECT_GT(host.Invalidations, before);
    const QImage image = scene.Paint();
    // The outline (1,0), (1,1), (0,1) is the lower right half of a unit square, spread over 80 x
    // 80 without a wrap mode being set. Its slanted edge is x + y = 80: 75 + 70 lies inside, 5 +
    // 10 outside.
    EXPECT_TRUE(Ink(image, 75, 70));
    EXPECT_FALSE(Ink(image, 5, 10));
    scene.Root.SetHost(nullptr);
}

// The layout is added after the rectangle and covers it, so a hit on the rectangle at (50, 50)
// shows that the layout itself is passed over while its child still answers.
TEST(TLayoutControl, PaintsNothingAndLetsThePointerThrough)
{
    TLayout root;
    root.SetSize({100, 100});
    TRectangle& below = root.Add<TRectangle>();
    below.SetBoundsRect(QRectF(0, 0, 100, 100));
    TLayout& layout = root.Add<TLayout>();
    layout.SetBoundsRect(QRectF(0, 0, 100, 100));
    TRectangle& inside = layout.Add<TRectangle>();
    inside.SetBoundsRect(QRectF(10, 10, 20, 20));
    EXPECT_EQ(root.ObjectAtPoint({50, 50}), &below);
    EXPECT_EQ(root.ObjectAtPoint({15, 15}), &inside);
    // The picture is of the layout and its children only. The rectangle underneath is a sibling,
    // so (50, 50) stays without ink.
    QImage image = layout.MakeScreenshot();
    EXPECT_TRUE(Ink(image, 15, 15));
    EXPECT_FALSE(Ink(image, 50, 50));
}

// Builds one picture holding the drawn controls side by side and saves it to be looked at; only a
// few checks are made by code.
TEST(TShapesSampler, EverythingTogetherForReview)
{
    // A filled rectangle serves as root, not a layout, so the picture has a known background
    // colour for the check at the end.
    TRectangle root;
    root.SetSize({640, 480});
    root.Fill().SetColor(0xFFF7F7F7);
    root.Stroke().SetKind(TBrushKind::None);

    auto& gradient = root.Add<TRectangle>();
    gradient.SetBoundsRect(QRectF(20, 20, 140, 80));
    gradient.SetXRadius(16);
    gradient.SetYRadius(16);
    gradient.Fill().SetKind(TBrushKind::Gradient);
    gradient.Fill().SetGradient(TGradient::Linear(0xFF41C7D6, 0xFF1A3D7C, {0, 0}, {1, 1}));
    gradient.Stroke().SetThickness(2);
    gradient.Stroke().SetDash(TStrokeDash::Dash);

    auto& sides = root.Add<TRectangle>();
    sides.SetBoundsRect(QRectF(470, 20, 150, 80));
    sides.SetSides(TSide::Top | TSide::Right);
    sides.SetXRadius(12);
    sides.SetYRadius(12);
    sides.Stroke().SetThickness(3);
    sides.Fill().SetColor(0xFFE0F0FF);

    auto& callout = root.Add<TCalloutRectangle>();
    callout.SetBoundsRect(QRectF(20, 120, 200, 90));
    callout.SetCalloutPosition(TCalloutPosition::Bottom);
    // The pointer's near edge is 20 from the left, so with a width of 16 its tip is at 28.
    callout.SetCalloutOffset(20);
    callout.SetCalloutWidth(16);
    callout.SetCalloutLength(12);
    callout.SetXRadius(6);
    callout.SetYRadius(6);
    callout.Fill().SetColor(0xFFFACF4E);
    callout.Stroke().SetColor(0xFF725603);
    auto& calloutText = callout.Add<TText>();
    // Relative to the callout. The pointer takes 12 of the height of 90 at the bottom, so the
    // text, ending at 50, stays within the body.
    calloutText.SetBoundsRect(QRectF(8, 4, 184, 46));
    calloutText.SetText(QStringLiteral("A call-out bubble with wrapped text that is trimmed at a word when it runs out of room in the bubble"));
    calloutText.SetHorzTextAlign(TTextAlign::Leading);
    calloutText.SetTrimming(TTextTrimming::Word);

    auto& star = root.Add<TPath>();
    star.SetBoundsRect(QRectF(490, 120, 130, 90));
    star.SetWrapMode(TPathWrapMode::Fit);
    // Pairs after L continue as lines. The outline spans 100 x 100, so Fit in a 130 x 90 control
    // is limited by the height and leaves room at both sides.
    star.SetDataText(QStringLiteral("M50,0 L66,33 100,38 75,63 80,100 50,83 20,100 25,63 0,36 34,33 Z"));
    star.Fill().SetColor(0xFFFFCC00);
    star.Stroke().SetJoin(TStrokeJoin::Round);
    star.Stroke().SetThickness(3);

    QImage checker(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? 0xFF1A3D7C : 0xFFFFFFFF);
    auto& image = root.Add<TImage>();
    image.SetBoundsRect(QRectF(20, 240, 140, 140));
    image.SetBitmap(checker);
    image.SetWrapMode(TImageWrapMode::Fit);

    const TTextAlign aligns[] = {TTextAlign::Leading, TTextAlign::Center, TTextAlign::Trailing};
    // Frames stand at x = 180, 330 and 480. The same alignment is used in both directions, so the
    // text moves from the top left through the centre to the bottom right.
    for (int i = 0; i < 3; ++i) {
        auto& frame = root.Add<TRectangle>();
        frame.SetBoundsRect(QRectF(180 + i * 150, 240, 140, 60));
        frame.Fill().SetColor(0xFFFFFFFF);
        frame.Stroke().SetColor(0xFFCCCCCC);
        auto& text = frame.Add<TText>();
        text.SetBoundsRect(QRectF(4, 4, 132, 52));
        text.SetText(QStringLiteral("Aligned text"));
        text.SetFont({TFont::DefaultFamily(), 14, i == 1 ? TFontStyles(TFontStyle::Bold) : TFontStyles()});
        text.SetHorzTextAlign(aligns[i]);
        text.SetVertTextAlign(aligns[i]);
    }
    auto& styled = root.Add<TText>();
    styled.SetBoundsRect(QRectF(180, 320, 440, 60));
    styled.SetText(QStringLiteral("Underlined italic strike-out text in colour"));
    styled.SetFont({TFont::DefaultFamily(), 18, TFontStyle::Italic | TFontStyle::Underline | TFontStyle::StrikeOut});
    styled.SetColor(0xFFF95555);

    // Skins: a nine-grid frame and a three-slice bar from small bitmaps.
    QImage skin(12, 12, QImage::Format_ARGB32);
    // White first, then a chequered border 4 wide, which leaves the middle 4 x 4 white; that is
    // the cell QRect(4, 4, 4, 4) passed to the nine-grid call.
    skin.fill(0xFFFFFFFF);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if (i < 4 || j < 4 || i >= 8 || j >= 8)
                skin.setPixel(i, j, (i + j) % 2 ? 0xFF1A3D7C : 0xFF41C7D6);
    // Three columns, each 4 wide and in its own colour, so the slices can be told apart once the
    // bar is stretched.
    QImage bar(12, 6, QImage::Format_ARGB32);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 6; ++j)
            bar.setPixel(i, j, i < 4 ? 0xFFF95555 : i < 8 ? 0xFFFFCC00 : 0xFF41C7D6);
    auto& skins = root.Add<TLayout>();
    skins.SetBoundsRect(QRectF(20, 400, 600, 70));
    // Captures both bitmaps by reference, so they must still exist when the screenshot runs the
    // handler. It draws in the layout's coordinates, where the bars end at 220 + 380 = 600, its
    // right edge.
    skins.OnPaint = [&](TControl*, TCanvas& canvas, const QRectF&) {
        canvas.DrawNineGridBitmap(skin, QRect(4, 4, 4, 4), TCanvas::ngAll, false, true, true, false, true,
                                  QRectF(0, 0, 200, 70), 1);
        canvas.DrawThreeSliceBitmap(bar, QRectF(220, 10, 380, 18), false, 1, false, 8, 4);
        canvas.DrawThreeSliceBitmap(bar, QRectF(220, 40, 380, 18), true, 1, false, 2, 4);
    };

    const QImage sampler = root.MakeScreenshot();
    TestSupport::SaveImageForReview(sampler, QStringLiteral("fmx-shapes-sampler"));
    // The row lies between the controls ending at 380 and the skins starting at 400, so only the
    // root's own fill shows.
    EXPECT_EQ(sampler.pixel(600, 390), 0xFFF7F7F7u);
    EXPECT_FALSE(InkBounds(sampler.copy(490, 120, 130, 90)).isNull());
}
