/*
 * Tests the lock layer through a control host, with clicks given in host coordinates. The fixture
 * stacks a click-counting control, the layer and a small later control in a root of 400 x 300. The
 * tests then read the two counters, the layer's cursor and the state of its message panel. The
 * message texts live in a table outside the fixture, so SetUp saves the two entries it replaces
 * and TearDown puts them back.
 */
#include "model/components/core/UVellLockLayer.h"

#include "base/texts/UMessageID.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"
#include "platform/rtl/TScheduler.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

using Fmx::TAlignLayout;
using Fmx::TControl;
using Fmx::TControlHost;
using Fmx::TCursor;
using Fmx::TMouseButton;

namespace {

// A page canvas with a control below the lock layer, shown in a host so that
// pointer input takes its real way.
class LockLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto [id, text] : {std::pair{TVellMessageID::msgEnterpriseProjectCanNotEdit,
                                          "The current page can't be edited."},
                                std::pair{TVellMessageID::msgEnterpriseProjectClickToLockEdit, "Click here to edit."}}) {
            // The old text has to be saved before the next line overwrites it.
            Saved.emplace_back(id, MessageText(id));
            MessageTexts[MessageIndex(id)] = text;
        }
        Host.resize(400, 300);
        auto root = std::make_unique<TControl>();
        root->SetAlign(TAlignLayout::Client);
        // The root moves into the host here, so from now on it is reached through the plain
        // pointer.
        Root = &Host.SetRoot(std::move(root));
        Below = &Root->Add<TControl>();
        Below->SetBounds(0, 0, 400, 300);
        Below->OnClick = [this](TControl*) { ++BelowClicks; };
        Layer = &Root->Add<TVellPageWorkerLockLayer>();
        Layer->SetAlign(TAlignLayout::Client);
        Layer->OnChangeLock = [this](TControl*) { ++LockRequests; };
        // Added after the layer: a new lock brings it back to the front.
        Root->Add<TControl>().SetBounds(0, 0, 10, 10);
    }

    // Sends press and release at the same point, as a click needs both.
    void Click(QPointF pos)
    {
        Host.HandleMouseDown(TMouseButton::Left, {}, pos);
        Host.HandleMouseUp(TMouseButton::Left, {}, pos);
    }
    // Converts to absolute coordinates because the panel's parts are nested, while Click expects a
    // position in the host.
    QPointF CentreOf(const TControl& control) const
    {
        return control.LocalToAbsolute(control.LocalRect().center());
    }

    void TearDown() override
    {
        for (const auto& [id, text] : Saved)
            MessageTexts[MessageIndex(id)] = text;
    }

    std::vector<std::pair<TVellMessageID, QString>> Saved;
    TControlHost Host;
    // These pointers own nothing; the controls belong to the tree under Host. GoogleTest makes a
    // new fixture for each test, so the counters start at zero.
    TControl* Root = nullptr;
    TControl* Below = nullptr;
    TVellPageWorkerLockLayer* Layer = nullptr;
    int BelowClicks = 0;
    int LockRequests = 0;
};

TEST_F(LockLayerTest, LockedLayerSwallowsClicksAndUnlockedLetsThemThrough)
{
    Layer->SetIsLocked(true);
    // The last index is the front. Locking has to lift the layer over the 10 x 10 control that
    // SetUp added after it.
    EXPECT_EQ(Root->ChildrenCount() - 1, Layer->Index());
    EXPECT_EQ(TCursor::No, Layer->Cursor());
    Click({300, 250});
    // The point lies inside Below, which fills the root, so only the layer in front can keep this
    // count at zero.
    EXPECT_EQ(0, BelowClicks);

    Layer->SetIsLocked(false);
    // The unlocked layer stays in the tree but no longer takes part in hit testing, so the same
    // click now lands on Below.
    EXPECT_FALSE(Layer->HitTest());
    Click({300, 250});
    EXPECT_EQ(1, BelowClicks);
}

TEST_F(LockLayerTest, NewLayerIsLocked)
{
    // Made without parent or host and without a call to SetIsLocked, so the values checked are
    // those it is constructed with.
    TVellLockLayer plain;
    EXPECT_TRUE(plain.HitTest());
    EXPECT_TRUE(plain.CanFocus());
    EXPECT_EQ(TCursor::No, plain.Cursor());
}

TEST_F(LockLayerTest, PanelShowsOnClickHidesOnCrossAndAsksForTheLockOnce)
{
    EXPECT_FALSE(Layer->PanelVisible());
    Click({30, 280});
    ASSERT_TRUE(Layer->PanelVisible());
    // The panel is centred: (400 - 240) / 2 = 80 and (300 - 150) / 2 = 75. The click that opened
    // it was outside this rectangle.
    EXPECT_EQ(QRectF(80, 75, 240, 150), Layer->Panel().BoundsRect());
    EXPECT_EQ("The current page can't be edited.", Layer->MessageLine().Text());
    EXPECT_EQ("Click here to edit.", Layer->LockLine().Text());

    Click(CentreOf(Layer->LockLine()));
    // Asking for the lock leaves the panel open, as the handler here only counts. The count is
    // checked again after the cross to show that closing does not ask.
    EXPECT_EQ(1, LockRequests);
    EXPECT_TRUE(Layer->PanelVisible());

    Click(CentreOf(Layer->CloseIcon()));
    EXPECT_FALSE(Layer->PanelVisible());
    EXPECT_EQ(1, LockRequests);
}

TEST_F(LockLayerTest, RelockingHidesThePanel)
{
    Click({30, 30});
    ASSERT_TRUE(Layer->PanelVisible());
    // The panel is checked only after both calls, so the test does not tell which of them hides
    // it.
    Layer->SetIsLocked(false);
    Layer->SetIsLocked(true);
    EXPECT_FALSE(Layer->PanelVisible());
}

TEST_F(LockLayerTest, CursorIsDefaultOnlyOverTheShownPanel)
{
    Click({30, 30});
    // Called on the layer directly, with a point in the middle of the panel and then one outside
    // it.
    Layer->MouseMove({}, 200, 150);
    EXPECT_EQ(TCursor::Arrow, Layer->Cursor());
    Layer->MouseMove({}, 20, 20);
    EXPECT_EQ(TCursor::No, Layer->Cursor());
}

TEST_F(LockLayerTest, PanelTextsFollowTheLanguage)
{
    Click({30, 30});
    Click(CentreOf(Layer->CloseIcon()));
    // Changed while the panel is closed, so the new text can only show if the layer reads the
    // table again after its first opening.
    MessageTexts[MessageIndex(TVellMessageID::msgEnterpriseProjectCanNotEdit)] = "Seite gesperrt";
    Click({30, 30});
    EXPECT_EQ("Seite gesperrt", Layer->MessageLine().Text());
}

// The sign's colour tells whether the lock can be taken.
TEST_F(LockLayerTest, SignColourFollowsIsCanUnLock)
{
    Click({30, 30});
    // Takes a new screenshot on each call, so the second reading sees the colour set in between.
    const auto signPixel = [this] {
        QImage image = Layer->Icon().MakeScreenshot();
        // On the ring, left of the centre.
        return image.pixelColor(4, 24).rgba();
    };
    Layer->SetIsCanUnLock(false);
    // Taken before the flag changes, so the saved picture shows the sign in its first colour.
    const QImage locked = Layer->MakeScreenshot();
    EXPECT_EQ(0xFFFD5402u, signPixel());
    Layer->SetIsCanUnLock(true);
    EXPECT_EQ(0xFF444444u, signPixel());
    TestSupport::SaveImageForReview(locked, "lock_layer_panel");
}

} // namespace

namespace {

TEST_F(LockLayerTest, LockLineTurnsRedWhileHovered)
{
    // Set up before the hover, so that Advance can carry a delayed colour change through without
    // real waiting.
    Rtl::TManualClockScope clock;
    Click({30, 30});
    const QPointF line = CentreOf(Layer->LockLine());
    Host.HandleMouseMove({}, line);
    clock.Advance(50);
    EXPECT_EQ(0xFFF95555u, Layer->LockLine().Color());
    // This point is off the line and outside the panel, but the panel stays open, so only the
    // hover ends.
    Host.HandleMouseMove({}, {30, 30});
    clock.Advance(50);
    EXPECT_EQ(0xFF000000u, Layer->LockLine().Color());
}

} // namespace
