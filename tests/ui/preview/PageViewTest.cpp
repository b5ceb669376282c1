// The picture of a page change: what each transition does to the old and
// the new page's stills, a delay, the end told once, and stopping midway.
#include "ui/preview/UPageView.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using A = TVellLinkAnimateType;

// Holds a page view of 320 by 568 in its own parent and counts its end callbacks. Tests create a
// manual clock and then a TView, call Skip with type, duration and delay, and advance the clock to
// read Old and New. The size gives the expected numbers: a push to the left brings the new picture
// from x 320 to 0.
struct TView {
    Fmx::TControl Parent;
    TPageView* View;
    int Ends = 0;
    TView()
    {
        View = &Parent.Add<TPageView>();
        View->SetBounds(0, 0, 320, 568);
        // Captures this, so a TView has to stay where it was constructed; a copy would still count
        // into the original.
        View->OnPageSkiped = [this](TPageView*) { ++Ends; };
    }
    QPointF Old() const { return View->CurrentImg()->Position(); }
    QPointF New() const { return View->NextImg()->Position(); }
};

} // namespace

// Both pictures half-way (at 150 of 300 ms) and at the end, per type.
TEST(PageViewTest, EachTransitionMovesBothPicturesFromStartToStop)
{
    // Half-way values are half the view's size: 320 / 2 = 160 sideways, 568 / 2 = 284 up or down.
    // A push moves both pictures, a slide leaves the old one in place, and a fade changes
    // opacities alone.
    const struct {
        A Type;
        QPointF NewHalf, OldHalf, OldEnd;
        double NewOpacityHalf, OldOpacityEnd;
    } cases[] = {
            {A::AmPushLeft, {160, 0}, {-160, 0}, {-320, 0}, 1, 1},
            {A::AmPushRight, {-160, 0}, {160, 0}, {320, 0}, 1, 1},
            {A::AmPushUp, {0, 284}, {0, -284}, {0, -568}, 1, 1},
            {A::AmPushDown, {0, -284}, {0, 284}, {0, 568}, 1, 1},
            {A::AmSlideLeft, {160, 0}, {0, 0}, {0, 0}, 1, 1},
            {A::AmSlideRight, {-160, 0}, {0, 0}, {0, 0}, 1, 1},
            {A::AmSlideUp, {0, 284}, {0, 0}, {0, 0}, 1, 1},
            {A::AmSlideDown, {0, -284}, {0, 0}, {0, 0}, 1, 1},
            {A::AmFade, {0, 0}, {0, 0}, {0, 0}, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        // Made anew per case and before the view, so each case starts unplayed and the view is
        // destroyed while the manual clock still exists.
        Rtl::TManualClockScope clock;
        TView v;
        v.View->Skip(c.Type, 300, 0);
        EXPECT_TRUE(v.View->NextImg()->Visible());
        EXPECT_EQ(v.Parent.Children().size(), 1u);
        EXPECT_EQ(v.View->Children().back(), v.View->NextImg()) << "the new page is on top";
        clock.Advance(150);
        // The tolerance allows a picture slightly off the exact middle: 12 of 320 pixels is about
        // 11 of the 300 ms. The end positions below are compared exactly.
        EXPECT_NEAR(v.New().x(), c.NewHalf.x(), 12);
        EXPECT_NEAR(v.New().y(), c.NewHalf.y(), 20);
        EXPECT_NEAR(v.Old().x(), c.OldHalf.x(), 12);
        EXPECT_NEAR(v.Old().y(), c.OldHalf.y(), 20);
        EXPECT_NEAR(v.View->NextImg()->Opacity(), c.NewOpacityHalf, 0.07);
        EXPECT_EQ(v.Ends, 0);
        // Reaches 350 ms, past the 300 of the transition.
        clock.Advance(200);
        EXPECT_EQ(v.Ends, 1);
        EXPECT_EQ(v.New(), QPointF(0, 0));
        EXPECT_EQ(v.Old(), c.OldEnd);
        EXPECT_EQ(v.View->NextImg()->Opacity(), 1);
        EXPECT_EQ(v.View->CurrentImg()->Opacity(), c.OldOpacityEnd);
        clock.Advance(1000);
        EXPECT_EQ(v.Ends, 1) << "told once";
    }
}

TEST(PageViewTest, TypesThatDoNotMoveEndWithinSkip)
{
    for (A type : {A::AmNone, A::AmIris}) {
        Rtl::TManualClockScope clock;
        TView v;
        // The end callback comes before Skip returns, without any clock step, so a caller must be
        // ready for it inside the call; the 300 ms are not waited for.
        v.View->Skip(type, 300, 0);
        EXPECT_EQ(v.Ends, 1);
        EXPECT_EQ(v.New(), QPointF(0, 0));
    }
}

TEST(PageViewTest, ADelayHoldsBothPicturesThenStartsThemTogether)
{
    Rtl::TManualClockScope clock;
    TView v;
    v.View->Skip(A::AmPushLeft, 200, 300);
    clock.Advance(290);
    EXPECT_EQ(v.Old(), QPointF(0, 0));
    EXPECT_FALSE(v.View->NextImg()->Visible());
    // 290 + 110 = 400 ms, which is 100 ms into the 200 ms move that follows the 300 ms delay.
    clock.Advance(110);
    EXPECT_LT(v.Old().x(), 0);
    EXPECT_LT(v.New().x(), 320);
    EXPECT_GT(v.New().x(), 0);
    // The new picture starts 320 to the right of the old one, and that distance must hold
    // throughout.
    EXPECT_NEAR(v.Old().x() + 320, v.New().x(), 1) << "both moved by the same amount";
    clock.Advance(200);
    EXPECT_EQ(v.Ends, 1);
}

// Esc or a closing window in the middle of a transition.
TEST(PageViewTest, StoppingOrFreeingMidwayTellsNothingLater)
{
    Rtl::TManualClockScope clock;
    TView v;
    v.View->Skip(A::AmPushLeft, 300, 0);
    clock.Advance(100);
    // Stop ends the transition without calling OnPageSkiped, even once the full duration has
    // passed.
    v.View->Stop();
    clock.Advance(1000);
    EXPECT_EQ(v.Ends, 0);

    auto view = std::make_unique<TView>();
    view->View->Skip(A::AmFade, 300, 200);
    clock.Advance(100);
    // Freed 100 ms into a 200 ms delay, so a start is still pending and must not reach the dead
    // view.
    view.reset();
    clock.Advance(1000); // nothing left to run, nothing to crash
}

TEST(PageViewTest, ClearPutsTheOldPictureBackAndHidesTheNewOne)
{
    Rtl::TManualClockScope clock;
    TView v;
    v.View->SetCurrentPageBmp(QImage(10, 10, QImage::Format_ARGB32));
    v.View->Skip(A::AmFade, 100, 0);
    clock.Advance(200);
    // The fade has left the old picture at opacity 0; Clear must restore it to 1 as well as drop
    // the bitmap, or the next page would be invisible.
    v.View->Clear();
    EXPECT_TRUE(v.View->CurrentImg()->Bitmap().isNull());
    EXPECT_EQ(v.View->CurrentImg()->Opacity(), 1);
    EXPECT_EQ(v.Old(), QPointF(0, 0));
    EXPECT_FALSE(v.View->NextImg()->Visible());
}

// A still larger than the picture shows its top-left part, scaled down by
// the smaller of the two ratios.
TEST(PageViewTest, ALargerStillShowsItsTopLeftPartScaledDown)
{
    TPreviewImg img;
    img.SetSize(QSizeF(100, 100));
    // The ratios are 400 / 100 = 4 and 300 / 100 = 3; at 3 the picture covers 300 by 300 source
    // pixels, and the blue columns from x 300 on are cut off.
    QImage still(400, 300, QImage::Format_ARGB32_Premultiplied);
    still.fill(Qt::blue);
    {
        // The inner block ends the painter before the image is passed on.
        QPainter p(&still);
        p.fillRect(QRect(0, 0, 300, 300), Qt::red); // the part that fits at ratio 3
    }
    img.SetBitmap(still);
    QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    img.PaintTo(out);
    EXPECT_EQ(QColor(out.pixel(5, 5)), QColor(Qt::red));
    // Pixel 95 reads from about x 285 at ratio 3, still red; at ratio 4 it would be about 380, in
    // the blue.
    EXPECT_EQ(QColor(out.pixel(95, 95)), QColor(Qt::red)) << "blue lies beyond the part shown";
}
