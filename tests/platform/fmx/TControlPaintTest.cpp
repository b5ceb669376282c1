// Painting a subtree into an image: order, opacity, rotation, scale, clipping.
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControl.h"
#include "platform/fmx/TShadowEffect.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace Fmx;

namespace {

// A control that fills its rectangle with one colour.
class TSwatch : public TControl {
public:
    explicit TSwatch(QColor color = Qt::transparent) : FColor(color) {}
    QColor AfterColor = Qt::transparent;

protected:
    void Paint(TCanvas& canvas) override
    {
        if (FColor.alpha())
            canvas.Painter().fillRect(LocalRect(), FColor);
    }
    void AfterPaint(TCanvas& canvas) override
    {
        if (AfterColor.alpha())
            canvas.Painter().fillRect(QRectF(0, 0, 4, 4), AfterColor);
    }

private:
    QColor FColor;
};

TSwatch& AddSwatch(TControl& parent, const QRectF& bounds, QColor color)
{
    auto& s = parent.Add<TSwatch>(color);
    s.SetBoundsRect(bounds);
    return s;
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

constexpr QRgb PaintRed = 0xFFFF0000;
constexpr QRgb PaintBlue = 0xFF0000FF;
constexpr QRgb PaintWhite = 0xFFFFFFFF;
constexpr QRgb PaintGreen = 0xFF00FF00;
constexpr QRgb Clear = 0x00000000;

TEST(TControlPaint, ChildrenInOrderAfterPaintOnTopHiddenLeftOut)
{
    TSwatch root(Qt::white);
    root.SetBounds(0, 0, 40, 40);
    root.AfterColor = PaintGreen;
    AddSwatch(root, {0, 0, 20, 20}, Qt::red);
    AddSwatch(root, {10, 10, 20, 20}, Qt::blue);
    AddSwatch(root, {30, 30, 10, 10}, Qt::red).SetVisible(false);

    const QImage image = root.MakeScreenshot();
    TestSupport::SaveImageForReview(image, "TControlPaint_Order");
    ASSERT_EQ(QSize(40, 40), image.size());
    EXPECT_EQ(PaintRed, PixelAt(image, 5, 5));
    EXPECT_EQ(PaintBlue, PixelAt(image, 15, 15)) << "the later child covers the earlier";
    EXPECT_EQ(PaintWhite, PixelAt(image, 35, 35)) << "hidden child";
    EXPECT_EQ(PaintGreen, PixelAt(image, 1, 1)) << "after-paint over the children";
}

TEST(TControlPaint, PaintHandlersRunAroundPaint)
{
    TControl c;
    c.SetBounds(0, 0, 10, 10);
    QStringList calls;
    c.OnPainting = [&](TControl*, TCanvas&, const QRectF& r) { calls << QString("painting %1").arg(r.width()); };
    c.OnPaint = [&](TControl*, TCanvas& canvas, const QRectF& r) {
        calls << "paint";
        canvas.Painter().fillRect(r, Qt::red);
    };
    const QImage image = c.MakeScreenshot();
    EXPECT_EQ((QStringList{"painting 10", "paint"}), calls);
    EXPECT_EQ(PaintRed, PixelAt(image, 9, 9));
}

TEST(TControlPaint, OpacityMultipliesDownTheTree)
{
    TSwatch root(Qt::white);
    root.SetBounds(0, 0, 20, 20);
    TControl& group = root.Add<TControl>();
    group.SetBounds(0, 0, 20, 20);
    group.SetOpacity(0.5);
    AddSwatch(group, {0, 0, 10, 20}, Qt::black);
    AddSwatch(group, {10, 0, 10, 20}, Qt::black).SetOpacity(0.5);

    const QImage image = root.MakeScreenshot();
    EXPECT_NEAR(128, qRed(PixelAt(image, 5, 5)), 2) << "half";
    EXPECT_NEAR(191, qRed(PixelAt(image, 15, 5)), 2) << "a quarter";
    EXPECT_EQ(255, qAlpha(PixelAt(image, 15, 5)));
}

TEST(TControlPaint, SiblingsAfterAFadedMovedOneAreNeitherFadedNorMoved)
{
    // Each child is placed and faded on its own: the next sibling starts
    // from the parent's transform and opacity, whatever the one before set.
    TSwatch root(Qt::white);
    root.SetBounds(0, 0, 40, 20);
    TSwatch& faded = AddSwatch(root, {5, 5, 10, 10}, Qt::black);
    faded.SetOpacity(0.5);
    faded.SetRotationAngle(30);
    faded.SetScale(QPointF(1.5, 1.5));
    AddSwatch(root, {20, 0, 10, 10}, Qt::black);

    const QImage image = root.MakeScreenshot();
    EXPECT_EQ(0xFF000000u, PixelAt(image, 20, 0)) << "in place, at full strength";
    EXPECT_EQ(0xFF000000u, PixelAt(image, 29, 9));
    EXPECT_EQ(0xFFFFFFFFu, PixelAt(image, 31, 5)) << "not scaled";
    EXPECT_EQ(0xFFFFFFFFu, PixelAt(image, 25, 11)) << "not rotated";
}

TEST(TControlPaint, RotationAndScaleOfChildrenApply)
{
    TSwatch root(Qt::white);
    root.SetBounds(0, 0, 40, 40);
    TSwatch& bar = AddSwatch(root, {10, 18, 20, 4}, Qt::red);
    bar.SetRotationAngle(90); // now upright: x 18..22, y 10..30
    TSwatch& dot = AddSwatch(root, {0, 0, 2, 2}, Qt::blue);
    dot.SetScale(QPointF(3, 3)); // 6 x 6

    const QImage image = root.MakeScreenshot();
    TestSupport::SaveImageForReview(image, "TControlPaint_Rotation");
    EXPECT_EQ(PaintRed, PixelAt(image, 20, 11));
    EXPECT_EQ(PaintRed, PixelAt(image, 20, 28));
    EXPECT_EQ(PaintWhite, PixelAt(image, 12, 20));
    EXPECT_EQ(PaintWhite, PixelAt(image, 27, 20));
    EXPECT_EQ(PaintBlue, PixelAt(image, 5, 5));
    EXPECT_EQ(PaintWhite, PixelAt(image, 7, 7));
}

TEST(TControlPaint, ClipChildrenCutsAtTheRectangle)
{
    TControl root;
    root.SetBounds(0, 0, 40, 40);
    TControl& panel = root.Add<TControl>();
    panel.SetBounds(0, 0, 20, 20);
    AddSwatch(panel, {10, 10, 20, 20}, Qt::red);

    EXPECT_EQ(PaintRed, PixelAt(root.MakeScreenshot(), 25, 25));
    panel.SetClipChildren(true);
    const QImage clipped = root.MakeScreenshot();
    EXPECT_EQ(Clear, PixelAt(clipped, 25, 25));
    EXPECT_EQ(PaintRed, PixelAt(clipped, 15, 15));
}

TEST(TControlPaint, ScreenshotIsOfTheControlItselfAtAScale)
{
    TControl root;
    root.SetBounds(0, 0, 100, 100);
    TSwatch& c = AddSwatch(root, {50, 60, 20, 10}, Qt::white);
    c.SetRotationAngle(30);
    c.SetVisible(false);
    AddSwatch(c, {5, 5, 5, 2}, Qt::red);

    const QImage image = c.MakeScreenshot(2);
    ASSERT_EQ(QSize(40, 20), image.size());
    EXPECT_EQ(PaintRed, PixelAt(image, 10, 10));
    EXPECT_EQ(PaintRed, PixelAt(image, 19, 13));
    EXPECT_EQ(PaintWhite, PixelAt(image, 21, 10));
    EXPECT_EQ(PaintWhite, PixelAt(image, 0, 0)) << "own position and rotation do not apply";

    c.SetSize(QSizeF(0, 10));
    EXPECT_TRUE(c.MakeScreenshot().isNull());
}

TEST(TControlPaint, PaintToPlacesTheControlAtAnOffset)
{
    TControl c;
    c.SetBounds(0, 0, 4, 4);
    AddSwatch(c, {0, 0, 4, 4}, Qt::blue);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    c.PaintTo(image, 2, QPointF(10, 10));
    EXPECT_EQ(PaintWhite, PixelAt(image, 9, 9));
    EXPECT_EQ(PaintBlue, PixelAt(image, 10, 10));
    EXPECT_EQ(PaintBlue, PixelAt(image, 17, 17));
    EXPECT_EQ(PaintWhite, PixelAt(image, 18, 18));
}

} // namespace

// A repaint of a small area paints the children that reach into it, also
// through a grandchild sticking out of its parent, and skips the others.
TEST(TControlPaint, ARepaintOfPartOfTheTreeSkipsChildrenOutsideIt)
{
    TSwatch root(Qt::white);
    root.SetBounds(0, 0, 200, 200);
    QList<int> painted;
    for (int i = 0; i < 20; ++i) {
        TSwatch& child = AddSwatch(root, QRectF((i % 5) * 40, (i / 5) * 40, 30, 30), Qt::red);
        child.OnPaint = [&painted, i](TControl*, TCanvas&, const QRectF&) { painted << i; };
    }
    // Child 19 (at 160,120) has a grandchild reaching back to (10,10).
    AddSwatch(*root.Child(19), QRectF(-150, -110, 20, 20), Qt::blue);

    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 35, 35));
    TCanvas canvas(painter);
    root.PaintInParent(canvas);
    painter.end();
    EXPECT_EQ(painted, QList<int>({0, 19}));
    EXPECT_EQ(PaintBlue, PixelAt(image, 15, 15));
    EXPECT_EQ(0xFF000000, PixelAt(image, 100, 100)) << "outside the clip nothing changed";
}

// A clipping cell (10, 10, 30 x 20) holding a red body 40 wide, 10 wider
// than the cell, that casts a hard blue shadow 10 down. Whether or not the
// cell lets shadows pass, the body is cut at its edge; only a cell that
// lets them pass shows the shadow below it, and that only of the body's
// visible part. A clip inside the cell that keeps shadows in still does.
TEST(TControlPaint, AClipThatLetsShadowsPassCutsTheBodyButNotItsShadow)
{
    struct TCase {
        bool passes;
        bool innerClip;
        QRgb belowCell;
    };
    for (const TCase& c : {TCase{false, false, PaintWhite}, TCase{true, false, PaintBlue},
                           TCase{true, true, PaintWhite}}) {
        SCOPED_TRACE(QString("passes %1, inner clip %2").arg(c.passes).arg(c.innerClip).toStdString());
        TSwatch root(Qt::white);
        root.SetBounds(0, 0, 80, 80);
        TControl& cell = root.Add<TControl>();
        cell.SetBounds(10, 10, 30, 20);
        cell.SetClipChildren(true);
        cell.SetShadowsPassClip(c.passes);
        TControl& inner = cell.Add<TControl>();
        inner.SetBounds(0, 0, 60, 60);
        inner.SetClipChildren(c.innerClip);
        TSwatch& body = AddSwatch(inner, {0, 0, 40, 20}, Qt::red);
        TShadowEffect& shadow = body.ShadowEffect();
        shadow.SetEnabled(true);
        shadow.SetDirection(90);
        shadow.SetDistance(10);
        shadow.SetOpacity(1);
        shadow.SetSoftness(0);
        shadow.SetShadowColor(0xFF0000FF);

        const QImage image = root.MakeScreenshot();
        EXPECT_EQ(PaintRed, PixelAt(image, 25, 15));
        EXPECT_EQ(PaintWhite, PixelAt(image, 45, 15)) << "the body past the cell";
        EXPECT_EQ(c.belowCell, PixelAt(image, 25, 35)) << "the shadow below the cell";
        EXPECT_EQ(PaintWhite, PixelAt(image, 45, 35)) << "no shadow of the body's hidden part";
        // What a picture of the cell takes in and what a repaint of the body
        // covers reach the shadow exactly when it is shown.
        EXPECT_EQ(c.belowCell == PaintBlue, cell.ShadowReach().contains(QPointF(15, 25)));
        EXPECT_EQ(c.belowCell == PaintBlue, body.UpdateRect().contains(QPointF(25, 35)));
    }
}
