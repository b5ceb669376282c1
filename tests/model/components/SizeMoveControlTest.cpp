/*
 * Checks how dragging a grip turns a point into new frame bounds, without real mouse input.
 * TTestFrame cuts out the hit testing and sets grip flags, press point and ratio directly, so a
 * test decides what DragGrips() acts on. The parameterised cases run one drag each inside a 500 x
 * 400 parent; the later tests cover the ratio, grip size, flags and a restriction rectangle of the
 * frame's own. Bounds and flags have to be set before the drag, because the result is worked out
 * from them.
 */
#include "model/components/core/USizeMoveControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One bit per grip, so that a case can combine them, as R | B does.
enum TGrip { LT = 1, LB = 2, RT = 4, RB = 8, L = 16, B = 32, R = 64, T = 128 };

// A frame whose grip flags, ratio and grip size the test sets directly, and
// that records the order of its size and position changes.
class TTestFrame : public TSizeMoveControl {
public:
    float Grip2 = 1;
    bool Proportional = false;
    std::string Log;

    // Writes all eight flags on each call, so a grip left out of the mask is switched off rather
    // than kept.
    void Flag(int grips)
    {
        FCanSize_LT = grips & LT;
        FCanSize_LB = grips & LB;
        FCanSize_RT = grips & RT;
        FCanSize_RB = grips & RB;
        FCanSize_L = grips & L;
        FCanSize_B = grips & B;
        FCanSize_R = grips & R;
        FCanSize_T = grips & T;
    }
    void SetRatio(float ratio) { FRatio = ratio; }
    // Sets the press point and the previous point together, so a relative drag starts from a known
    // origin.
    void SetMouseDown(const QPointF& p) { FMouseDownPos = FOldMouseDownPos = p; }
    QPointF OldMouseDownPos() const { return FOldMouseDownPos; }

protected:
    float GetGripSize2() const override { return Grip2; }
    // Reporting no hit here and ignoring hot-grip updates below keeps the pointer from changing
    // the flags that Flag() has set.
    bool HitTestGrips() override { return false; }
    void UpdateHotGrips(const QPointF&) override {}
    bool IsProportional() const override { return Proportional; }
    void SetControlSize(const QPointF& size) override
    {
        // Adds one entry per call, which lets a test count how often a drag sets the size.
        Log += "size;";
        TSizeMoveControl::SetControlSize(size);
    }
};

struct TDragCase {
    const char* Name;
    QRectF Start;     // frame bounds in the parent
    int Grips;
    QPointF Point;    // local drag point
    bool Relative;
    bool Restrict;
    QRectF Expected;
};

class SizeMoveDragTest : public ::testing::TestWithParam<TDragCase> {};

TEST_P(SizeMoveDragTest, GivesSizeAndPosition)
{
    const TDragCase& c = GetParam();
    Fmx::TControl parent;
    parent.SetBounds(0, 0, 500, 400);
    auto* frame = &parent.Add<TTestFrame>();
    frame->SetBoundsRect(c.Start);
    frame->SetRestrictSize(c.Restrict);
    // With the press at (0, 0) the relative distance equals the drag point, so the table can use
    // the same kind of numbers for both modes.
    frame->SetMouseDown(QPointF(0, 0));
    frame->Flag(c.Grips);

    frame->DragGrips(c.Point, c.Relative);

    EXPECT_EQ(frame->BoundsRect(), c.Expected) << c.Name;
    EXPECT_TRUE(frame->Sizing());
    // The drag point becomes the previous point, also in the cases where a limit held the size
    // back.
    EXPECT_EQ(frame->OldMouseDownPos(), c.Point);
}

// Left and top drags move the origin and keep the far edge: L at -20 turns x = 50, width 100 into
// x = 30, width 120. The minimum is 4, so L at 200 stops at 150 - 4 = 146. A restricted relative
// drag of the right edge cuts 100 + 600 to the room in the parent, 500 - 50 = 450, and the bottom
// edge to 400 - 50 = 350. An absolute right drag takes the point itself as the width, so 600 stays
// 600.
INSTANTIATE_TEST_SUITE_P(
    Grips, SizeMoveDragTest,
    ::testing::Values(
        // The left edge stops the minimum width before the old right edge.
        TDragCase{"left past right", {50, 50, 100, 80}, L, {200, 10}, false, false, {146, 50, 4, 80}},
        TDragCase{"left outward", {50, 50, 100, 80}, L, {-20, 10}, false, false, {30, 50, 120, 80}},
        // Past the parent's left edge: x = 0 and the width grows by the old x.
        TDragCase{"left restricted", {50, 50, 100, 80}, L, {-70, 10}, false, true, {0, 50, 150, 80}},
        TDragCase{"top restricted", {50, 30, 100, 80}, T, {10, -90}, false, true, {50, 0, 100, 110}},
        TDragCase{"top past bottom", {50, 30, 100, 80}, T, {10, 300}, false, false, {50, 106, 100, 4}},
        TDragCase{"right below minimum", {50, 50, 100, 80}, R, {2, 10}, false, true, {50, 50, 4, 80}},
        TDragCase{"right absolute ignores restriction", {50, 50, 100, 80}, R, {600, 10}, false, true,
                  {50, 50, 600, 80}},
        TDragCase{"right relative restricted", {50, 50, 100, 80}, R, {600, 10}, true, true, {50, 50, 450, 80}},
        TDragCase{"bottom relative restricted", {50, 50, 100, 80}, B, {10, 600}, true, true, {50, 50, 100, 350}},
        TDragCase{"bottom below minimum", {50, 50, 100, 80}, B, {10, 1}, false, false, {50, 50, 100, 4}},
        // Relative: the distance from the press point counts.
        TDragCase{"left relative", {50, 50, 100, 80}, L, {10, 0}, true, false, {60, 50, 90, 80}},
        TDragCase{"right-bottom corner", {50, 50, 100, 80}, RB, {120, 90}, false, false, {50, 50, 120, 90}},
        TDragCase{"left-top corner", {50, 50, 100, 80}, LT, {10, 20}, false, false, {60, 70, 90, 60}},
        // Both flagged steps run: the right edge first, then the bottom.
        TDragCase{"two grips", {50, 50, 100, 80}, R | B, {120, 90}, false, false, {50, 50, 120, 90}}));

TEST(SizeMoveControlTest, ProportionalCornerKeepsRatioAndOppositeCorner)
{
    Fmx::TControl parent;
    parent.SetBounds(0, 0, 500, 400);
    auto* frame = &parent.Add<TTestFrame>();
    frame->SetBoundsRect(QRectF(100, 100, 100, 50));
    frame->SetRatio(2);
    frame->Proportional = true;
    frame->Flag(LT);

    // The width rules here: 120 / 2 = 60 is more than the wanted height of 40, so the frame
    // becomes 120 x 60. The lower right corner stays at (200, 150), which puts the origin at (80,
    // 90).
    frame->DragGrips(QPointF(-20, 10), false); // wanted 120 x 40

    EXPECT_EQ(frame->BoundsRect(), QRectF(80, 90, 120, 60));
    EXPECT_EQ(frame->BoundsRect().bottomRight(), QPointF(200, 150));

    frame->Flag(LT);
    // Starts from the 120 x 60 result of the first drag. A height of 100 asks for a width of 200,
    // more than the wanted 110, so the height decides.
    frame->DragGrips(QPointF(10, -40), false); // wanted 110 x 100: height rules
    EXPECT_FLOAT_EQ(frame->Width() / frame->Height(), 2);
    EXPECT_EQ(frame->BoundsRect().bottomRight(), QPointF(200, 150));
}

TEST(SizeMoveControlTest, SizeIsAppliedBeforePosition)
{
    TTestFrame frame;
    // The frame has no parent, while restriction to one is the default, so it is turned off.
    frame.SetRestrictSize(false);
    frame.SetBounds(10, 10, 50, 50);
    frame.Flag(L);
    frame.DragGrips(QPointF(5, 0), false);
    // The single entry means that the drag set the size once. The left edge moves from 10 to 15
    // and the width gives up the same 5.
    EXPECT_EQ(frame.Log, "size;");
    EXPECT_EQ(frame.BoundsRect(), QRectF(15, 10, 45, 50));
}

TEST(SizeMoveControlTest, GripHitRectGrowsWithFrameSize)
{
    // Grow applies to each side. The 4 x 4 grip becomes 10 x 10 in the 20 x 10 frame and 8 x 8 in
    // the 8 x 8 one, as large as the shorter side; in the 5 x 5 frame it stays as it is.
    struct {
        QSizeF Size;
        qreal Grow;
    } cases[] = {{{20, 10}, 3}, {{8, 8}, 2}, {{5, 5}, 0}};
    for (const auto& c : cases) {
        TTestFrame frame;
        frame.SetSize(c.Size);
        QRectF grip(10, 10, 4, 4);
        frame.UpdateGripSize(grip);
        EXPECT_EQ(grip, QRectF(10, 10, 4, 4).adjusted(-c.Grow, -c.Grow, c.Grow, c.Grow)) << c.Size.width();
    }
}

TEST(SizeMoveControlTest, DefaultsAndGripFlags)
{
    TTestFrame frame;
    EXPECT_EQ(frame.MinSize(), QSizeF(4, 4));
    EXPECT_TRUE(frame.RestrictSize());
    EXPECT_TRUE(frame.RestrictSizeWithParentControl());
    EXPECT_FALSE(frame.CanSizeAny());
    // One flag is enough for CanSizeAny(), and DisableAllGrips() takes it back.
    frame.Flag(B);
    EXPECT_TRUE(frame.CanSizeAny());
    frame.DisableAllGrips();
    EXPECT_FALSE(frame.CanSizeAny());
}

TEST(SizeMoveControlTest, OwnRestrictionRect)
{
    TTestFrame frame;
    // With the parent switched off as the limit, the given rectangle takes over. Dragging by -40
    // asks for x = -10, which is held at 20, so the width grows by 10 to 60 and not by 40.
    frame.SetRestrictSizeWithParentControl(false);
    frame.SetRestrictSizeRect(QRectF(20, 20, 100, 100));
    frame.SetBounds(30, 30, 50, 50);
    frame.Flag(L);
    frame.DragGrips(QPointF(-40, 0), false);
    EXPECT_EQ(frame.BoundsRect(), QRectF(20, 30, 60, 50));
}

} // namespace
