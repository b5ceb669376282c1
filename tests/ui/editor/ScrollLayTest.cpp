// The scroll layer of scrolling components: locked until its owner frees it,
// the ranges it scrolls within, the fading indicators of the mobile face,
// the wheel it takes over a scrollable component, and the desktop bars.
#include "ui/controls/URootUI.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellScrollLayOwnerIntf.h"
#include "ui/editor/UScrollLay.h"
#include "ui/editor/UScrollLayBar.h"

#include <gtest/gtest.h>

namespace {

// A scrolling component as the kinds will be: it offers its layer.
class TFakeScrollView : public Fmx::TControl, public IVellScrollLayOwner {
public:
    TFakeScrollView()
    {
        SetBounds(10, 10, 200, 100);
        Layer = &Add<TScrollLay>();
        Layer->SetBounds(0, 0, 200, 100);
        Content = &Add<Fmx::TControl>();
        Content->SetBounds(0, 0, 400, 500);
        Layer->SetViewport(Content);
    }
    Fmx::TControl* OfferedScrollLayer() override { return Layer; }
    TScrollLay* Layer = nullptr;
    Fmx::TControl* Content = nullptr;
};

class ScrollLayTest : public ::testing::Test {
protected:
    ScrollLayTest()
    {
        view = &root.Add<TFakeScrollView>();
        root.SetBounds(0, 0, 400, 300);
        Layer().SetIsMobilePlatform(true);
        Layer().SetMaxValue(QSizeF(400, 500));
        Layer().SetViewportSize(QSizeF(200, 100));
        Layer().SetCanHoriScroll(true);
    }
    ~ScrollLayTest() override { GetRootUI().Manager().SetStopMainMouseWheel(false); }
    TScrollLay& Layer() { return *view->Layer; }
    QPointF Inside() const { return view->LocalToAbsolute(QPointF(50, 50)); }

    Fmx::TControl root;
    TFakeScrollView* view = nullptr;
};

TEST_F(ScrollLayTest, LockedUntilFreedThenHeldToItsRange)
{
    Layer().ScrollBy(30, 40);
    Layer().ScrollTo(30, 40);
    Layer().FormMouseMove(Inside(), view->Content);
    Layer().FormMouseWheel(Inside(), -120, 1);
    EXPECT_EQ(Layer().HPosition(), 0);
    EXPECT_EQ(Layer().VPosition(), 0);

    Layer().SetIsLocked(false);
    Layer().ScrollBy(1000, 1000);
    EXPECT_EQ(Layer().HPosition(), 200);
    EXPECT_EQ(Layer().VPosition(), 400);
    EXPECT_EQ(view->Content->Position(), QPointF(-200, -400));
    // ScrollTo takes up to the range itself, not the range less the view.
    Layer().ScrollTo(1000, 450);
    EXPECT_EQ(Layer().HPosition(), 400);
    EXPECT_EQ(Layer().VPosition(), 450);
    Layer().ScrollBy(-1000, -1000);
    EXPECT_EQ(Layer().HPosition(), 0);
}

TEST_F(ScrollLayTest, MobileIndicatorsFadeInOneSecond)
{
    Rtl::TManualClockScope clock;
    Layer().SetIsLocked(false);
    Layer().ScrollBy(0, 20);
    EXPECT_FLOAT_EQ(Layer().IndicatorAlpha(), 0.3f);
    EXPECT_TRUE(Layer().VertValueIsChange());
    clock.Advance(500);
    EXPECT_NEAR(Layer().IndicatorAlpha(), 0.15f, 0.01f);
    clock.Advance(600);
    EXPECT_EQ(Layer().IndicatorAlpha(), 0);

    // Content no taller than the view: nothing to show, even after a
    // sideways scroll.
    Layer().SetMaxValue(QSizeF(400, 100));
    Layer().ScrollBy(20, 0);
    EXPECT_EQ(Layer().IndicatorAlpha(), 0);
}

struct WheelCase {
    float sceneScale;
    float scrolled;
};

TEST_F(ScrollLayTest, TheWheelOverAScrollableComponentScrollsItAndKeepsTheAreaStill)
{
    Layer().SetIsLocked(false);
    const WheelCase cases[] = {{1, 50}, {2, 100}, {1.5f, 50}};
    for (const WheelCase& c : cases) {
        Layer().ScrollTo(0, 0);
        Layer().FormMouseMove(Inside(), view->Content);
        Layer().FormMouseWheel(Inside(), -120, c.sceneScale);
        EXPECT_EQ(Layer().VPosition(), c.scrolled) << c.sceneScale;
        EXPECT_TRUE(GetRootUI().Manager().StopMainMouseWheel());
    }
    // Leaving the component gives the wheel back.
    const QPointF outside(350, 250);
    Layer().FormMouseMove(outside, &root);
    Layer().FormMouseWheel(outside, -120, 1);
    EXPECT_FALSE(GetRootUI().Manager().StopMainMouseWheel());

    // Dragging inside the content pans it.
    Layer().ScrollTo(0, 100);
    Layer().FormMouseMove(Inside(), view->Content);
    Layer().FormMouseDown(Inside());
    Layer().FormMouseMove(Inside() + QPointF(-10, -30), view->Content);
    Layer().FormMouseUp();
    EXPECT_EQ(Layer().VPosition(), 130);
    EXPECT_EQ(Layer().HPosition(), 10);
}

TEST_F(ScrollLayTest, DesktopBarsMeetAtAFilledCorner)
{
    Layer().SetIsMobilePlatform(false);
    Layer().SetShowScrollBars(true);
    ASSERT_TRUE(Layer().VScrollBar()->Visible());
    ASSERT_TRUE(Layer().HScrollBar()->Visible());
    EXPECT_EQ(Layer().HScrollBar()->Width(), 200 - 16);
    EXPECT_EQ(Layer().VScrollBar()->Height(), 100 - 16);
    const QImage image = Layer().MakeScreenshot();
    EXPECT_EQ(image.pixelColor(200 - 8, 100 - 8), QColor(0xF0, 0xF0, 0xF0));

    // The bars move the content.
    Layer().SetIsLocked(false);
    Layer().ScrollBy(0, 60);
    EXPECT_EQ(Layer().VScrollBar()->Value(), 60);
    EXPECT_EQ(view->Content->Position().y(), -60);
    Layer().SetShowScrollBars(false);
    EXPECT_FALSE(Layer().VScrollBar()->Visible());
}

} // namespace
