// The scroll bars over a scroll view whose content is edited: which bars
// show, how the thumbs, tracks, wheel, grip and the held minus and plus
// buttons change the values and what they report, the size label and the
// marks of the run's scroll bars, and how the page worker moves and sizes
// the edited content through them.
#include "UndoTestHarness.h"
#include "ui/editor/UPageScrollViewEditing.h"
#include "common/ModifiedMarkAccess.h"

#include "base/texts/UMessageID.h"
#include "platform/rtl/TPublished.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UScrollViewController.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

using Fmx::TMouseButton;
using Fmx::TShiftState;

// Feeds mouse, wheel, key and timer input to a scroll view controller and checks the values it
// holds and the callbacks it makes. The first fixtures use a bare controller: this record keeps
// what the callbacks report, and the button tests also apply the sizes asked for. The last fixture
// loads a page and enters a scrolling group, so that the same input goes through the page worker
// to the content's size, its scroll position and the undo history. The controller only asks for a
// new content size; its owner has to set it.
struct TScrollCtlRecord {
    QList<QList<float>> Scrolls; // new h, new v, old h, old v
    // The values at the moment a drag begins, before anything has moved.
    QList<QPointF> Starts;
    // Sizes asked for, whether or not the owner then applies them.
    QList<QSizeF> Sizes;
};

class ScrollViewControllerTest : public ::testing::Test {
protected:
    // A 200 x 100 view over 800 x 400 of content.
    void SetUp() override
    {
        c.SetBoundRect(QRectF(10, 20, 200, 100));
        c.SetContentSize(QSizeF(800, 400));
        // The callbacks are attached after the bounds and the content size are set, so the records
        // start empty. The ranges that follow are 800 - 200 = 600 across and 400 - 100 = 300 down.
        c.OnScroll = [this](TScrollViewController*, float h, float v, float oh, float ov) {
            rec.Scrolls.append({h, v, oh, ov});
        };
        c.OnScrollStart = [this](TScrollViewController*, float h, float v) { rec.Starts.append(QPointF(h, v)); };
        c.OnContentSizeChange = [this](TScrollViewController*, const QSizeF& s) { rec.Sizes.append(s); };
    }

    // One press, one move and one release in the controller's own coordinates. With a single move,
    // a drag is expected to give one report.
    void Drag(const QPointF& from, const QPointF& to)
    {
        c.MouseDown(TMouseButton::Left, TShiftState(), from.x(), from.y());
        c.MouseMove(TShiftState(), to.x(), to.y());
        c.MouseUp(TMouseButton::Left, TShiftState(), to.x(), to.y());
    }

    TScrollViewController c;
    TScrollCtlRecord rec;
};

TEST_F(ScrollViewControllerTest, BarsShowWhereTheAxisScrollsAndTheContentIsLarger)
{
    struct Case {
        const char* Name;
        QSizeF Content;
        bool Hori, Vert;
        bool HasH, HasV;
    };
    const Case cases[] = {
        {"larger both ways", {800, 400}, true, true, true, true},
        {"only wider", {800, 100}, true, true, true, false},
        {"fits", {200, 100}, true, true, false, false},
        {"horizontal scrolling off", {800, 400}, false, true, false, true},
        {"vertical scrolling off", {800, 400}, true, false, true, false},
    };
    for (const Case& k : cases) {
        c.SetIsShowHScrollBar(k.Hori);
        c.SetIsShowVScrollBar(k.Vert);
        c.SetContentSize(k.Content);
        EXPECT_EQ(c.HasHScrollBar(), k.HasH) << k.Name;
        EXPECT_EQ(c.HasVScrollBar(), k.HasV) << k.Name;
        // A bar that is not shown must also have an empty track, or it could still be hit by the
        // mouse.
        EXPECT_EQ(c.HTrackRect().isEmpty(), !k.HasH) << k.Name;
        EXPECT_EQ(c.VTrackRect().isEmpty(), !k.HasV) << k.Name;
    }
}

TEST_F(ScrollViewControllerTest, ValuesStayInRangeAndSettingThemTellsNothing)
{
    c.SetHScrollValue(5000);
    c.SetVScrollValue(-20);
    // 5000 is cut to 800 - 200 = 600, and -20 is raised to 0.
    EXPECT_EQ(c.HScrollValue(), 600);
    EXPECT_EQ(c.VScrollValue(), 0);
    c.SetVScrollValue(150);
    // The ranges become 300 - 200 = 100 and 200 - 100 = 100, so 600 and 150 both drop to 100.
    c.SetContentSize(QSizeF(300, 200)); // a smaller content pulls the values back
    EXPECT_EQ(c.HScrollValue(), 100);
    EXPECT_EQ(c.VScrollValue(), 100);
    c.SetIsShowVScrollBar(false);
    // An axis that is switched off goes back to the start, so content cannot stay scrolled with no
    // bar to return it.
    EXPECT_EQ(c.VScrollValue(), 0);
    // Neither the setters nor the corrections they cause may call OnScroll. An owner that sets
    // values from its own state would otherwise be told of its own change.
    EXPECT_TRUE(rec.Scrolls.isEmpty());
}

TEST_F(ScrollViewControllerTest, DraggingAThumbScrollsInProportionAndReportsBeforeAndAfter)
{
    // A vertical value other than 0 lets the reports show that a horizontal drag carries the other
    // axis along unchanged.
    c.SetVScrollValue(30);
    const QRectF thumb = c.HThumbRect();
    // The distance the thumb can travel, which is the track less the thumb's own length. Half of
    // it stands for half the range: 600 / 2 = 300.
    const float run = float(c.HTrackRect().width() - thumb.width());
    Drag(thumb.center(), thumb.center() + QPointF(run / 2, 0));
    ASSERT_EQ(rec.Starts.size(), 1);
    EXPECT_EQ(rec.Starts.first(), QPointF(0, 30));
    ASSERT_EQ(rec.Scrolls.size(), 1);
    EXPECT_NEAR(rec.Scrolls.first()[0], 300, 0.5);
    // After the new horizontal value come the new vertical 30, then the old pair 0 and 30.
    EXPECT_EQ(rec.Scrolls.first().mid(1), (QList<float>{30, 0, 30}));
    // The thumb now sits half-way along its run.
    EXPECT_NEAR(c.HThumbRect().left() - c.HTrackRect().left(), run / 2, 0.5);

    // Far past the end stops at the end.
    const QRectF vthumb = c.VThumbRect();
    Drag(vthumb.center(), vthumb.center() + QPointF(0, 1000));
    EXPECT_EQ(c.VScrollValue(), 300);
}

TEST_F(ScrollViewControllerTest, TrackClicksPageAndTheWheelSteps)
{
    const QRectF track = c.HTrackRect();
    // At value 0 the thumb sits at the left, so a point 2 short of the right end is bare track
    // beyond it. The click moves by a page instead of starting a drag.
    c.MouseDown(TMouseButton::Left, TShiftState(), track.right() - 2, track.center().y());
    c.MouseUp(TMouseButton::Left, TShiftState(), track.right() - 2, track.center().y());
    EXPECT_EQ(c.HScrollValue(), 200); // one view's width

    bool handled = false;
    // A notch scrolls 0.3 of its turn, the whole turn with Ctrl.
    c.MouseWheel(TShiftState(), -120, handled);
    EXPECT_TRUE(handled);
    // 120 * 0.3 = 36, and a negative turn scrolls down.
    EXPECT_EQ(c.VScrollValue(), 36);
    // Shift sends the wheel to the horizontal axis, and the positive turn goes back: 200 - 36 =
    // 164.
    c.MouseWheel(Fmx::TShiftStateFlag::Shift, 120, handled);
    EXPECT_EQ(c.HScrollValue(), 164);
    // At twice the zoom a notch covers half the content distance.
    c.SetScaleValue(2);
    c.MouseWheel(TShiftState(), -120, handled);
    // The step is 36 / 2 = 18 at this zoom, so 36 becomes 54.
    EXPECT_EQ(c.VScrollValue(), 54);
    // One report from the track click and one from each of the three wheel turns.
    EXPECT_EQ(rec.Scrolls.size(), 4);
}

TEST_F(ScrollViewControllerTest, TheGripAsksForAnotherContentSizeNeverBelowTheView)
{
    const QPointF grip = c.GripRect().center();
    Drag(grip, grip + QPointF(50, 20));
    // The same grip point serves again because this fixture only records the size and the content
    // stays at 800 x 400. The first drag asks for 800 + 50 by 400 + 20; the second would go
    // negative and is held at the view's 200 x 100.
    Drag(grip, grip + QPointF(-5000, -5000));
    EXPECT_EQ(rec.Sizes, (QList<QSizeF>{QSizeF(850, 420), QSizeF(200, 100)}));
    EXPECT_EQ(c.ContentSize(), QSizeF(800, 400)); // the owner decides
}

TEST_F(ScrollViewControllerTest, OnlyTheBarsTakeTheMouseAndStayThinOnScreen)
{
    // The middle of the view must let the mouse through to the components being edited underneath.
    EXPECT_FALSE(c.PointInObjectLocal(100, 50)); // the content being edited
    EXPECT_TRUE(c.PointInObjectLocal(c.HThumbRect().center().x(), c.HThumbRect().center().y()));
    EXPECT_TRUE(c.PointInObjectLocal(c.VTrackRect().center().x(), c.VTrackRect().center().y()));
    const float desktop = c.BarThickness();
    c.SetProjectPlatform(TVellPlatform::MtMobile);
    EXPECT_LT(c.BarThickness(), desktop);
    c.SetScaleValue(2);
    c.SetProjectPlatform(TVellPlatform::MtDesktop);
    // The thickness is in units that the zoom enlarges. Half as many units at twice the zoom give
    // the same width on screen.
    EXPECT_FLOAT_EQ(c.BarThickness(), desktop / 2);
}

// ---- The minus and plus buttons, the label and the marks.

using TSizeButton = TScrollViewController::TSizeButton;

// Adds an owner that applies the requested sizes and a clock that moves only when told to.
// Repeated steps of a held button therefore build on each other, and their number follows exactly
// from the time advanced.
class ScrollViewButtonsTest : public ScrollViewControllerTest {
protected:
    void SetUp() override
    {
        // Has to run first: it installs the recording callback that is replaced below, and in the
        // other order the sizes would never be applied.
        ScrollViewControllerTest::SetUp();
        // The owner takes every size asked for, as the page worker does.
        c.OnContentSizeChange = [this](TScrollViewController*, const QSizeF& s) {
            rec.Sizes.append(s);
            c.SetContentSize(s);
        };
    }
    // Leaves the button down, so the repeats go on with every advance of the clock until Release
    // or something else lets go.
    void Press(TSizeButton button, TShiftState shift = {})
    {
        const QPointF at = c.ButtonRect(button).center();
        c.MouseDown(TMouseButton::Left, shift, at.x(), at.y());
    }
    void Release(TSizeButton button)
    {
        const QPointF at = c.ButtonRect(button).center();
        c.MouseUp(TMouseButton::Left, TShiftState(), at.x(), at.y());
    }

    Rtl::TManualClockScope clock;
};

TEST_F(ScrollViewButtonsTest, AHeldPlusButtonStepsAtOnceAfterTheFirstDelayThenQuickly)
{
    struct Case {
        const char* Name;
        TShiftState Shift;
        int Step;
    };
    const Case cases[] = {{"plain", TShiftState(), 1}, {"with Ctrl", Fmx::TShiftStateFlag::Ctrl, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        // The case before left the content longer and scrolled, so size, value and record are all
        // put back.
        c.SetContentSize(QSizeF(800, 400));
        c.SetVScrollValue(0);
        rec.Sizes.clear();
        Press(TSizeButton::Bottom, k.Shift);
        EXPECT_EQ(c.HeldButton(), TSizeButton::Bottom);
        EXPECT_EQ(c.ContentSize(), QSizeF(800, 400 + k.Step)); // at once
        // One millisecond short of the first delay there is still just the step made by the press.
        clock.Advance(TScrollViewController::FirstRepeatMs - 1);
        EXPECT_EQ(rec.Sizes.size(), 1);
        clock.Advance(1);
        EXPECT_EQ(c.ContentSize(), QSizeF(800, 400 + 2 * k.Step));
        // Ten quick repeats on top of the two steps so far make 12, which is 412 high for plain
        // steps and 520 with Ctrl.
        clock.Advance(10 * TScrollViewController::NextRepeatMs);
        EXPECT_EQ(c.ContentSize(), QSizeF(800, 400 + 12 * k.Step));
        // The growing edge stays where it was in view.
        EXPECT_EQ(c.VScrollValue(), 12 * k.Step);
        Release(TSizeButton::Bottom);
        clock.Advance(1000);
        EXPECT_EQ(rec.Sizes.size(), 12);
        EXPECT_EQ(c.HeldButton(), TSizeButton::None);
    }
}

TEST_F(ScrollViewButtonsTest, CtrlDuringAHoldAndLettingGo)
{
    Press(TSizeButton::Right);
    EXPECT_EQ(c.ContentSize().width(), 801);
    int key = Qt::Key_Control;
    QChar ch;
    // The step is chosen at each repeat and not fixed at the press. With Ctrl down the next one
    // adds 10, from 801 to 811; once it is up again, the one after adds 1.
    c.KeyDown(key, ch, Fmx::TShiftStateFlag::Ctrl);
    clock.Advance(TScrollViewController::FirstRepeatMs);
    EXPECT_EQ(c.ContentSize().width(), 811);
    c.KeyUp(key, ch, TShiftState());
    clock.Advance(TScrollViewController::NextRepeatMs);
    EXPECT_EQ(c.ContentSize().width(), 812);

    // Sliding off the button lets go of it, as does hiding the bars.
    const QPointF off = c.ButtonRect(TSizeButton::Right).center() + QPointF(0, 100);
    // No button release is sent here, so leaving the button must by itself end the repeats.
    c.MouseMove(TShiftState(), off.x(), off.y());
    clock.Advance(100);
    EXPECT_EQ(c.ContentSize().width(), 812);
    // The left button shortens the content, 812 - 1 = 811. Hiding the controller then has to stop
    // the timer, or the width would go on shrinking unseen.
    Press(TSizeButton::Left);
    EXPECT_EQ(c.ContentSize().width(), 811);
    c.SetVisible(false);
    clock.Advance(1000);
    EXPECT_EQ(c.ContentSize().width(), 811);
    EXPECT_EQ(c.HeldButton(), TSizeButton::None);
}

TEST_F(ScrollViewButtonsTest, TheContentStaysBetweenTheViewAndSixThousandPageUnitsAtEveryZoom)
{
    struct Case {
        float Zoom;
        float Limit;
    };
    // Zoomed out, the content must not grow past what zoomed in holds.
    for (const Case& k : {Case{0.5f, 6000}, Case{1, 6000}, Case{2, 6000}}) {
        SCOPED_TRACE(k.Zoom);
        c.SetScaleValue(k.Zoom);
        // 15 and 5 short of the limit. The first Ctrl step would reach 6005 and is cut to 6000,
        // and the repeats after it add nothing; the width is not touched by the bottom button.
        c.SetContentSize(QSizeF(k.Limit - 15, k.Limit - 5));
        Press(TSizeButton::Bottom, Fmx::TShiftStateFlag::Ctrl);
        clock.Advance(TScrollViewController::FirstRepeatMs + 5 * TScrollViewController::NextRepeatMs);
        Release(TSizeButton::Bottom);
        EXPECT_EQ(c.ContentSize(), QSizeF(k.Limit - 15, k.Limit));
        // The grip is held to the same limit.
        const QPointF grip = c.GripRect().center();
        Drag(grip, grip + QPointF(20000, 0));
        EXPECT_EQ(c.ContentSize(), QSizeF(k.Limit, k.Limit));
        EXPECT_LE(rec.Sizes.last().width(), k.Limit);
    }

    // Shortening stops at the view's own size (200 x 100).
    c.SetContentSize(QSizeF(215, 130));
    for (const TSizeButton button : {TSizeButton::Left, TSizeButton::Top}) {
        Press(button, Fmx::TShiftStateFlag::Ctrl);
        // Seven steps of 10 in all, more than either side needs. The width goes 215, 205, then 200
        // instead of 195; the height goes 130, 120, 110, 100 and stays there.
        clock.Advance(TScrollViewController::FirstRepeatMs + 5 * TScrollViewController::NextRepeatMs);
        Release(button);
    }
    EXPECT_EQ(c.ContentSize(), QSizeF(200, 100));
}

TEST_F(ScrollViewButtonsTest, ButtonsOfAnAxisThatDoesNotScrollAreNotThere)
{
    c.SetIsShowHScrollBar(false);
    for (const TSizeButton button : {TSizeButton::Left, TSizeButton::Right})
        EXPECT_TRUE(c.ButtonRect(button).isEmpty());
    // Content that fits still gets its plus button to lengthen it.
    c.SetContentSize(QSizeF(200, 100));
    const QPointF plus = c.ButtonRect(TSizeButton::Bottom).center();
    EXPECT_TRUE(c.PointInObjectLocal(plus.x(), plus.y()));
    Press(TSizeButton::Bottom);
    Release(TSizeButton::Bottom);
    EXPECT_EQ(c.ContentSize(), QSizeF(200, 101));

    // The hint names what the button under the mouse does.
    const QPointF minus = c.ButtonRect(TSizeButton::Top).center();
    c.MouseMove(TShiftState(), minus.x(), minus.y());
    EXPECT_TRUE(c.ShowHint());
    EXPECT_EQ(c.Hint(), MessageText(TVellMessageID::msgComScrollViewShrink));
    c.MouseMove(TShiftState(), plus.x(), plus.y());
    EXPECT_EQ(c.Hint(), MessageText(TVellMessageID::msgComScrollViewExpand));
    // The middle of the view lies on no button, so the hint of the last one must not linger.
    c.MouseMove(TShiftState(), 100, 50);
    EXPECT_FALSE(c.ShowHint());
}

TEST_F(ScrollViewButtonsTest, MarksOfTheRunsScrollBarsOnPagesShownInABrowserOrWindow)
{
    struct Case {
        TVellPlatform Platform;
        bool Marks;
    };
    const Case cases[] = {{TVellPlatform::MtWeb, true},     {TVellPlatform::MtDesktop, true},
                          {TVellPlatform::MtBlank, true},   {TVellPlatform::MtCustom, true},
                          {TVellPlatform::MtMobile, false}, {TVellPlatform::MtPad, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.Platform));
        c.SetProjectPlatform(k.Platform);
        c.SetContentSize(QSizeF(800, 400));
        // The marks need both a suitable platform and content larger than the view. The content is
        // larger both ways here, so the platform alone decides.
        EXPECT_EQ(!c.VMarkRect().isEmpty(), k.Marks);
        EXPECT_EQ(!c.HMarkRect().isEmpty(), k.Marks);
        EXPECT_EQ(!c.MarkCornerRect().isEmpty(), k.Marks);
    }
    // A taller content only: the strip runs the view's full height, 16 wide.
    c.SetProjectPlatform(TVellPlatform::MtWeb);
    c.SetContentSize(QSizeF(200, 400));
    EXPECT_TRUE(c.HMarkRect().isEmpty());
    // The strip covers x from 184 to 200. Its rectangle lies half a unit inside on every side,
    // which makes 16 x 100 into 15 x 99 at (184.5, 0.5).
    EXPECT_EQ(c.VMarkRect(), QRectF(184.5, 0.5, 15, 99));
    // Both: the vertical strip stops above the corner.
    c.SetContentSize(QSizeF(800, 400));
    // The corner takes 16 off the height, leaving 84, and the half-unit inset on both ends leaves
    // 83.
    EXPECT_EQ(c.VMarkRect(), QRectF(184.5, 0.5, 15, 83));
    EXPECT_EQ(c.MarkCornerRect(), QRectF(184, 84, 16, 16));
    c.SetContentSize(QSizeF(200, 100));
    EXPECT_TRUE(c.MarkCornerRect().isEmpty());
}

// ---- The worker's side, with a stand-in scroll view content: a panel of
// 600 x 400 shown through a 200 x 150 view at (100, 100) of the page.

class TScrollCtlTestContent : public TVellGroup, public IScrollViewEditContent {
    Q_GADGET
    PLV_PUBLISHED

public:
    using TVellGroup::TVellGroup;
    bool IsSupportUsesScrollWhenEdit() const override { return Scrollable; }
    bool CanHoriScroll() const override { return true; }
    bool CanVertScroll() const override { return true; }
    // The view is given in the parent's coordinates and mapped through the parent, so it stays put
    // while the content moves beneath it.
    QRectF ViewAbsoluteRect() const override { return Parent()->LocalToAbsolute(View); }
    QPointF ScrollPosition() const override { return Scrolled; }
    void SetScrollPosition(const QPointF& value) override
    {
        Scrolled = value;
        // Scrolling forward moves the panel the opposite way. With the view at (100, 100), a
        // scroll of (0, 30) puts the panel at (100, 70).
        SetPoisition(float(View.left() - value.x()), float(View.top() - value.y()));
    }
    // Cleared by a test to make the same panel count as content that is edited without bars.
    bool Scrollable = true;
    QRectF View{100, 100, 200, 150};
    QPointF Scrolled;
};

struct TScrollCtlContentKind {
    TScrollCtlContentKind()
    {
        TVellFactory::RegisterKindClass("ScrollViewContentPanel",
                                        [](IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) {
                                            return std::unique_ptr<TVellComponent>(
                                                TVellComponent::Construct<TScrollCtlTestContent>(g, id, l, z).release());
                                        });
    }
    ~TScrollCtlContentKind() { TVellFactory::RegisterKindClass("ScrollViewContentPanel", Original); }
    // Member initializers run before the constructor's body, so this holds the former creator even
    // though the body registers another. The kind must already be registered, as the result of the
    // lookup is used directly.
    TVellComCreator Original = TVellFactory::FindKind("ScrollViewContentPanel")->Create;
};

class ScrollViewEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) +
                        Ctl("ScrollViewContentPanel", "P", 100, 100, 600, 400, 1,
                            Ctl("Button", "P1", 300, 300, 40, 20, 0)) +
                        Ctl("__group__", "G", 500, 10, 60, 60, 2, Ctl("Button", "G1", 0, 0, 40, 20, 0))));
        // The cast gives null if the page was built with another class for this kind, which would
        // make the tests below meaningless.
        panel = dynamic_cast<TScrollCtlTestContent*>(H.Com("P"));
        ASSERT_NE(panel, nullptr);
        // The mark and the history are cleared after loading, so a modified page or a step to undo
        // can only come from the test's own edit.
        SetModifiedMark(H.Page, false);
        H.Manager().CurrentPage()->Clear();
    }

    // May be null as long as no scrolling content has been edited, so tests that expect no bars
    // check for that as well.
    TScrollViewController* Controller() { return H.W.ScrollViewEditing().ScrollViewController(); }

    TScrollCtlContentKind kind;
    TRealHarness H;
    TScrollCtlTestContent* panel = nullptr;
};

TEST_F(ScrollViewEditingTest, EditingTheContentShowsBarsOverTheViewAndLeavingHidesThem)
{
    panel->SetScrollPosition(QPointF(50, 900)); // stored beyond the end
    H.W.EditGroup(panel, false, nullptr);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(H.W.ScrollViewEditing().IsEditingScrollBox());
    EXPECT_TRUE(Controller()->Visible());
    // The controller lies one unit inside the view on all sides, so the 200 x 150 view gives it
    // 198 x 148.
    EXPECT_EQ(Controller()->BoundsRect(),
              H.W.AbsoluteToLocal(panel->ViewAbsoluteRect()).adjusted(1, 1, -1, -1));
    EXPECT_EQ(Controller()->ContentSize(), QSizeF(600, 400));
    EXPECT_TRUE(Controller()->HasHScrollBar());
    EXPECT_TRUE(Controller()->HasVScrollBar());
    EXPECT_EQ(Controller()->HScrollValue(), 50);
    EXPECT_EQ(Controller()->VScrollValue(), Controller()->MaxVScrollValue());
    // The corrected value must reach the content too, or the bars and the panel would disagree
    // until the next scroll.
    EXPECT_EQ(panel->ScrollPosition(), QPointF(50, Controller()->MaxVScrollValue()));

    H.W.EndEditGroup(panel, false, false);
    EXPECT_FALSE(Controller()->Visible());
    EXPECT_FALSE(H.W.ScrollViewEditing().IsEditingScrollBox());
}

TEST_F(ScrollViewEditingTest, OtherGroupsAndUnscrollableContentGetNoBars)
{
    H.W.EditGroup(H.GroupOf("G"), false, nullptr);
    // Both outcomes are right here: no controller made yet, or one that is hidden.
    EXPECT_TRUE(!Controller() || !Controller()->Visible());
    EXPECT_FALSE(H.W.ScrollViewEditing().IsEditingScrollBox());
    // Editing returns to the root, so that the panel is next entered from outside the other group.
    H.W.EndEditAllGroup();

    panel->Scrollable = false;
    H.W.EditGroup(panel, false, nullptr);
    EXPECT_TRUE(!Controller() || !Controller()->Visible());
}

TEST_F(ScrollViewEditingTest, ScrollingMovesTheContentThroughTheView)
{
    H.W.EditGroup(panel, false, nullptr);
    TScrollViewController& c = *Controller();
    const QRectF thumb = c.VThumbRect();
    c.MouseDown(TMouseButton::Left, TShiftState(), thumb.center().x(), thumb.center().y());
    c.MouseMove(TShiftState(), thumb.center().x(), thumb.center().y() + 1000);
    c.MouseUp(TMouseButton::Left, TShiftState(), thumb.center().x(), thumb.center().y() + 1000);
    // The values from before the drag stay available after it has ended.
    EXPECT_EQ(H.W.ScrollViewEditing().ScrollViewControllerBeforeValue(), QPointF(0, 0));
    const float bottom = c.MaxVScrollValue();
    EXPECT_EQ(panel->ScrollPosition(), QPointF(0, bottom));
    // The panel has moved up by the distance scrolled, and its x is unchanged.
    EXPECT_EQ(panel->Position(), QPointF(100, 100 - bottom));
    bool handled = false;
    c.MouseWheel(TShiftState(), 120, handled);
    // A positive turn goes back by 120 * 0.3 = 36.
    EXPECT_EQ(panel->ScrollPosition(), QPointF(0, bottom - 36));
}

TEST_F(ScrollViewEditingTest, ResizingTheContentKeepsTheViewFilledAndMarksThePage)
{
    H.W.EditGroup(panel, false, nullptr);
    TScrollViewController& c = *Controller();
    c.SetHScrollValue(c.MaxHScrollValue());
    // The controller's setter reports nothing, so the panel has to be scrolled separately to match
    // it.
    panel->SetScrollPosition(QPointF(c.MaxHScrollValue(), 0));
    const QPointF grip = c.GripRect().center();
    c.MouseDown(TMouseButton::Left, TShiftState(), grip.x(), grip.y());
    // Two moves give two different sizes within one drag. Both are measured from the press, so the
    // result is 600 - 300 by 400 + 100 and not the sum of the moves.
    c.MouseMove(TShiftState(), grip.x() - 100, grip.y() + 50);
    c.MouseMove(TShiftState(), grip.x() - 300, grip.y() + 100);
    c.MouseUp(TMouseButton::Left, TShiftState(), grip.x() - 300, grip.y() + 100);
    EXPECT_EQ(panel->Size(), QSizeF(300, 500));
    EXPECT_EQ(c.ContentSize(), QSizeF(300, 500));
    // No gap at the view's right edge: scrolled back to the new end.
    EXPECT_EQ(panel->ScrollPosition().x(), c.MaxHScrollValue());
    EXPECT_LT(c.MaxHScrollValue(), 400);
    EXPECT_TRUE(H.Page->IsModified());

    // The whole drag is one step.
    H.Manager().Undo();
    EXPECT_EQ(panel->Size(), QSizeF(600, 400));
    // The history was empty before the drag, so nothing may be left after one undo; a step for
    // each move would leave one.
    EXPECT_FALSE(H.Manager().CanUndo());
}

TEST_F(ScrollViewEditingTest, AHeldButtonIsOneUndoStepAndTheLabelReadsPageUnits)
{
    Rtl::TManualClockScope clock;
    H.W.EditGroup(panel, false, nullptr);
    TScrollViewController& c = *Controller();
    for (const float zoom : {0.5f, 2.f}) {
        H.W.SetZoomFactor(zoom);
        // The size in the label must not change with the zoom.
        EXPECT_EQ(c.InfoText(), "w : 600  h : 400") << zoom;
    }
    // Set back before the button is located, since the places of the controls depend on the zoom.
    H.W.SetZoomFactor(1);
    const QPointF plus = c.ButtonRect(TSizeButton::Bottom).center();
    c.MouseDown(TMouseButton::Left, TShiftState(), plus.x(), plus.y());
    // One step at the press, one after the first delay and four quick ones make 6, so the height
    // goes from 400 to 406 and the scroll position to 6.
    clock.Advance(TScrollViewController::FirstRepeatMs + 4 * TScrollViewController::NextRepeatMs);
    c.MouseUp(TMouseButton::Left, TShiftState(), plus.x(), plus.y());
    EXPECT_EQ(panel->Size(), QSizeF(600, 406));
    EXPECT_EQ(c.InfoText(), "w : 600  h : 406");
    // The view followed the growing bottom edge.
    EXPECT_EQ(panel->ScrollPosition(), QPointF(0, 6));
    EXPECT_TRUE(H.Page->IsModified());

    H.Manager().Undo();
    EXPECT_EQ(panel->Size(), QSizeF(600, 400));
    // Six size changes came from one hold, and a single undo must take them all back.
    EXPECT_FALSE(H.Manager().CanUndo());
}

TEST_F(ScrollViewEditingTest, BoundValuesAreKeptInsideThePageButNotInsideTheContent)
{
    // On the page, A (10, 10, 50 x 20) stays inside the area components may
    // take; the content's children use the content's own coordinates.
    const QRectF area = H.W.GetComsAvailablePositionArea();
    struct Case {
        const char* Prop;
        double Value;
        double OnPage;
    };
    // A is 50 wide, so its X can be at most the right edge less 50. A Y above the area is raised
    // to its top.
    const Case cases[] = {{"X", area.right() + 200, area.right() - 50}, {"Y", area.top() - 300, area.top()}};
    TVellComponent* a = H.Com("A");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Prop);
        ASSERT_TRUE(H.W.AssignComPropValue({a}, k.Prop, k.Value));
        EXPECT_EQ(a->GetComponentPropValue(k.Prop).toDouble(), k.OnPage);
    }
    // The same values are now given to a child of the panel, where they must be kept as they are:
    // the page's area says nothing about coordinates inside the content.
    H.W.EditGroup(panel, false, nullptr);
    TVellComponent* child = H.Com("P1");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Prop);
        ASSERT_TRUE(H.W.AssignComPropValue({child}, k.Prop, k.Value));
        EXPECT_EQ(child->GetComponentPropValue(k.Prop).toDouble(), k.Value);
    }
}

} // namespace

#include "ScrollViewControllerTest.moc"
#include "model/history/TUndoPage.h"
