// Pop-up containers in run mode: the commands they run on their own to show
// and hide, where their content is placed, the sliding drawer, and that
// leaving run mode gives the page back as it was.
#include "RunTimePage.h"

#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/kinds/containers/UVellPopupPlacement.h"

#include <gtest/gtest.h>

using namespace RunTimeTest;

namespace {

// Switches the whole page into or out of run mode. The worker's flag changes first, so a component
// that reads it while being switched finds the new value; then the tree is walked from the root,
// each group before its children.
void SetPreview(TRunTimePage& page, bool value)
{
    page.Worker.Preview = value;
    // A std::function rather than a plain lambda, because the body has to call itself by name. It
    // captures itself by reference, so it must not outlive this call.
    std::function<void(TVellComponent*)> visit = [&](TVellComponent* com) {
        com->SetIsPreview(value);
        if (TVellGroup* group = AsVellGroup(com))
            for (TVellComponent* child : group->Items())
                visit(child);
    };
    visit(page.Worker.Root);
}

// The component's XML as text, so that a state before and after run mode can be compared in one
// step.
QString ComXml(TVellComponent* com)
{
    return GroupTest::TFakeGroupWorker::Text(com->XmlNode());
}

} // namespace

TEST(PopupRunTime, ToggleThreeTimesShowsHidesAndShowsAndLeavingRunModeRestoresThePage)
{
    TRunTimePage page;
    TVellPopupPanelBase* popup = page.Popup;
    ASSERT_TRUE(popup && popup->Content());
    page.AddCommand(page.Button, popup, InteractiveCommands::PopupStateChange, {{"Value", 2}});
    // Taken before run mode starts; the test ends by comparing against both this text and the
    // content's bounds.
    const QString before = ComXml(popup);
    const QRectF contentBefore = popup->Content()->BoundsRect();
    SetPreview(page, true);
    // The same command with Value 2 runs on each click, so the result depends on the state the
    // previous click left.
    const bool expected[] = {true, false, true};
    for (bool shown : expected) {
        page.Click(page.Button);
        page.Advance(500);
        EXPECT_EQ(popup->IsOpened(), shown);
        EXPECT_EQ(popup->Content()->Visible(), shown);
        EXPECT_EQ(popup->Content()->IsShow(), shown);
        EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    }
    // The third click left the pop-up open, so it is leaving run mode that has to close it and
    // restore its content.
    SetPreview(page, false);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(popup->Content()->BoundsRect(), contentBefore);
    EXPECT_EQ(ComXml(popup), before);
}

TEST(PopupRunTime, PositionPoliciesPlaceTheContentOnWholePixels)
{
    using P = TPopupPanelPositionPolicy;
    using S = TPopupPositoinScreenMode;
    using C = TPopupPositoinComMode;
    struct TCase {
        const char* Title;
        P Policy;
        S Screen;
        C Com;
        bool Mobile;
        QRectF Content;
        QPointF Expected;
    };
    const QRectF button(20, 90, 100, 30); // bottom at 120
    // Halves are rounded up: the centre is (375 - 300) / 2 = 37.5, so 38, and (667 - 200) / 2 =
    // 233.5, so 234. The bottom case gives 667 - 200 - 8 = 459. Around the source the margin is
    // added too: 120 + 8 = 128 below, 90 - 50 - 8 = 32 above, 20 - 10 - 8 = 2 to the left. Apart
    // from the centre, only one axis moves and the other keeps the content's 5. A free pop-up is
    // pulled back to 667 - 200 = 467, without margin, on a phone only.
    const TCase cases[] = {
        {"centre", P::ppScreenFix, S::psCenter, C::pcBottom, true, {5, 5, 300, 200}, {38, 234}},
        {"top", P::ppScreenFix, S::psTop, C::pcBottom, true, {5, 5, 300, 200}, {5, 8}},
        {"bottom", P::ppScreenFix, S::psBottom, C::pcBottom, true, {5, 5, 300, 200}, {5, 459}},
        {"under the source", P::ppSourceCom, S::psCenter, C::pcBottom, true, {5, 5, 300, 200}, {5, 128}},
        {"above the source", P::ppSourceCom, S::psCenter, C::pcTop, true, {5, 5, 300, 50}, {5, 32}},
        {"left of the source", P::ppSourceCom, S::psCenter, C::pcLeft, true, {5, 5, 10, 50}, {2, 5}},
        {"right of the source", P::ppSourceCom, S::psCenter, C::pcRight, true, {5, 5, 10, 50}, {128, 5}},
        {"free beyond a phone page", P::ppFree, S::psCenter, C::pcBottom, true, {5, 600, 300, 200}, {5, 467}},
        {"free on a web page", P::ppFree, S::psCenter, C::pcBottom, false, {5, 600, 300, 200}, {5, 600}},
    };
    for (const TCase& c : cases) {
        TPopupPlacementInput in;
        in.Policy = c.Policy;
        in.ScreenMode = c.Screen;
        in.ComMode = c.Com;
        in.Margin = 8;
        in.Content = c.Content;
        in.Screen = QSizeF(375, 667);
        in.IsMobileOrPad = c.Mobile;
        in.Source = button;
        EXPECT_EQ(TVellPopupPlacement::Place(in), c.Expected) << c.Title;
    }
}

TEST(PopupRunTime, OpeningPlacesTheContentAndClosingPutsItBack)
{
    TRunTimePage page;
    // The same page and content size as in the "centre" case above, so (38, 234) is expected
    // again.
    page.Worker.Root->SetBounds(0, 0, 375, 667);
    TVellPopupPanelBase* popup = page.Popup;
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppScreenFix);
    popup->SetPositionScreenMode(TPopupPositoinScreenMode::psCenter);
    popup->Content()->SetBounds(5, 5, 300, 200);
    page.AddCommand(page.Button, popup, InteractiveCommands::PopupStateChange, {{"Value", 0}});
    // A second pop-up, made later, lies above the first one.
    TVellComponent* above = page.Worker.Root->CreateNewCom(QStringLiteral("PopupPanel"), {}, false, {});
    // Children are listed from the bottom up, so the last one is painted on top.
    const auto paintOrder = [&] { return page.Worker.Root->Children(); };
    const auto before = paintOrder();
    // The pop-up has to start below the other one, or its move to the front would not show.
    ASSERT_LT(popup->Index(), above->Index());
    SetPreview(page, true);
    page.Click(page.Button);
    page.Advance(500);
    ASSERT_TRUE(popup->IsOpened());
    const QPointF placed = popup->Content()->LocalToAbsolute(QPointF(0, 0));
    // The expected point is converted through the pop-up as well, so the check holds wherever the
    // pop-up lies on the page.
    EXPECT_EQ(placed, popup->LocalToAbsolute(QPointF(38, 234)));
    EXPECT_EQ(paintOrder().back(), popup) << "shown, it lies above everything on the page";
    // No second click closes it: leaving run mode alone must bring back both the bounds and the
    // paint order.
    SetPreview(page, false);
    EXPECT_EQ(popup->Content()->BoundsRect(), QRectF(5, 5, 300, 200));
    EXPECT_EQ(paintOrder(), before);
}

TEST(PopupRunTime, ADrawerFromTheRightSlidesInFromThePageEdgeIn200Ms)
{
    TRunTimePage page;
    page.Worker.Platform = TVellPlatform::MtMobile; // drawers belong to phone pages
    page.Worker.Root->SetBounds(0, 0, 375, 667);
    auto* drawer = dynamic_cast<TVellSlidingDrawer*>(
        page.Worker.Root->CreateNewCom(QStringLiteral("SlidingDrawer"), {}, false, {}));
    ASSERT_TRUE(drawer && drawer->Content());
    drawer->SetDrawerSlideDirection(TDrawerSlideDirecton::sdRight);
    TRange slow(900, 0, 1000000, 100);
    drawer->SetAniDuration(&slow); // ignored: drawers slide in 200 ms
    // At rest the content ends at the page's right edge, 75 + 300 = 375, so it has to start at x =
    // 375 to come in from outside.
    drawer->Content()->SetBounds(75, 0, 300, 667);
    page.AddCommand(page.Button, drawer, InteractiveCommands::PopupStateChange, {{"Value", 0}});
    SetPreview(page, true);
    page.Click(page.Button);
    page.Advance(10); // the button's run
    page.Advance(10); // the drawer's own run starts
    EXPECT_NEAR(drawer->Content()->X(), 375, 1);
    page.Advance(100);
    // Halfway through, only the range is checked, so the test does not depend on the curve of the
    // movement.
    EXPECT_GT(drawer->Content()->X(), 75);
    EXPECT_LT(drawer->Content()->X(), 375);
    // 100 + 120 = 220 ms is past the 200 ms of the slide. With the 900 ms set above, the drawer
    // would still be on its way here.
    page.Advance(120);
    EXPECT_NEAR(drawer->Content()->X(), 75, 0.01);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
}
