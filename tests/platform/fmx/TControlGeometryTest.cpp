// Coordinate mapping under position, rotation and scale; hit testing; the
// update rectangle and what Repaint asks of the host.
#include "platform/fmx/TControl.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/QtPrinters.h"

using namespace Fmx;

namespace {

// Checks the geometry of a control tree by building small trees, changing position, rotation,
// scale or visibility, and comparing the results with coordinates worked out by hand. Points are
// mapped from local through the parents to absolute coordinates and back, and hit tests run down
// the same chain. Where the tree needs something from outside, such as screen positions,
// repainting, capture or focus, a fake host stands in and records the calls. Repaint tests clear
// that record after building the tree, since setting bounds may itself ask for repaints.
void ExpectNear(const QPointF& expected, const QPointF& actual, const char* what = "")
{
    EXPECT_NEAR(expected.x(), actual.x(), 1e-9) << what;
    EXPECT_NEAR(expected.y(), actual.y(), 1e-9) << what;
}

// Compares two opposite corners instead of position and size, so an error in width or height shows
// up in the second comparison.
void ExpectNear(const QRectF& expected, const QRectF& actual, const char* what = "")
{
    ExpectNear(expected.topLeft(), actual.topLeft(), what);
    ExpectNear(expected.bottomRight(), actual.bottomRight(), what);
}

// A host that only records what the tree asks of it; the screen sits at (1000, 500).
class TFakeHost : public IControlHost {
public:
    // Rectangles in the order they were asked for, kept separate so that tests can count requests
    // as well as look at the area covered.
    std::vector<QRectF> Invalidated;
    TControl* Captured = nullptr;
    TControl* Focused = nullptr;

    void InvalidateAbsoluteRect(const QRectF& rect) override { Invalidated.push_back(rect); }
    QPointF AbsoluteToScreen(const QPointF& p) const override { return p + QPointF(1000, 500); }
    QPointF ScreenToAbsolute(const QPointF& p) const override { return p - QPointF(1000, 500); }
    void SetCaptureControl(TControl* c) override { Captured = c; }
    TControl* CaptureControl() const override { return Captured; }
    void SetFocusControl(TControl* c) override { Focused = c; }
    TControl* FocusControl() const override { return Focused; }
    void ControlCursorChanged(TControl*) override {}
    void ControlRemoved(TControl*) override {}

    // The union of the recorded rectangles. It starts from a null rectangle, which adds nothing to
    // a union, so an empty record gives a null result. It also fills gaps: two places far apart
    // come back as one rectangle spanning both.
    QRectF Area() const
    {
        QRectF r;
        for (const QRectF& i : Invalidated)
            r |= i;
        return r;
    }
};

// Bounds are in the parent's coordinates and are set once the child is in the tree, so under a
// parent with a host this can already cause a repaint.
TControl& AddAt(TControl& parent, const QRectF& bounds)
{
    TControl& c = parent.Add<TControl>();
    c.SetBoundsRect(bounds);
    return c;
}

// ---------------------------------------------------------------- mapping

TEST(TControlMapping, NestedPositionsAdd)
{
    TControl root;
    root.SetBounds(10, 20, 300, 300);
    TControl& child = AddAt(root, {5, 5, 100, 100});
    TControl& leaf = AddAt(child, {1, 2, 10, 10});
    // The offsets along the chain add up: 10 + 5 + 1 + 3 = 19 across and 20 + 5 + 2 + 4 = 31 down.
    ExpectNear(QPointF(19, 31), leaf.LocalToAbsolute(QPointF(3, 4)));
    ExpectNear(QPointF(3, 4), leaf.AbsoluteToLocal(QPointF(19, 31)));
    ExpectNear(QRectF(16, 27, 10, 10), leaf.AbsoluteRect());
    EXPECT_EQ(QRectF(0, 0, 10, 10), leaf.LocalRect());
    EXPECT_EQ(QRectF(1, 2, 10, 10), leaf.BoundsRect());
}

TEST(TControlMapping, RotationTurnsAboutTheCentre)
{
    TControl root;
    TControl& bar = AddAt(root, {100, 100, 40, 20});
    bar.SetRotationAngle(90);
    // The centre stays; the top-left corner swings clockwise around it.
    ExpectNear(QPointF(120, 110), bar.LocalToAbsolute(QPointF(20, 10)), "centre");
    // The corner lies (-20, -10) from the centre (120, 110). A quarter turn clockwise with y
    // pointing down makes that (10, -20), hence (130, 90), and the 40 by 20 box becomes 20 by 40
    // around the same centre.
    ExpectNear(QPointF(130, 90), bar.LocalToAbsolute(QPointF(0, 0)), "top-left");
    ExpectNear(QRectF(110, 90, 20, 40), bar.AbsoluteRect());
    ExpectNear(QRectF(110, 90, 20, 40), bar.ParentedRect());

    bar.SetRotationCenter(QPointF(0, 0));
    ExpectNear(QPointF(100, 100), bar.LocalToAbsolute(QPointF(0, 0)), "turning about the corner");
    // The offset (40, 10) from the fixed corner turns into (-10, 40), so the point lands at (90,
    // 140).
    ExpectNear(QPointF(90, 140), bar.LocalToAbsolute(QPointF(40, 10)));
}

TEST(TControlMapping, ScaleThenRotationThenPosition)
{
    TControl root;
    TControl& c = AddAt(root, {10, 10, 20, 10});
    c.SetScale(QPointF(2, 3));
    // Scaling starts from the control's top-left corner: (5, 5) becomes (10, 15), and the position
    // (10, 10) is added afterwards.
    ExpectNear(QPointF(20, 25), c.LocalToAbsolute(QPointF(5, 5)));
    ExpectNear(QRectF(10, 10, 40, 30), c.AbsoluteRect());
    c.SetRotationAngle(180);
    // Turned about the middle of the scaled box (30, 25).
    ExpectNear(QPointF(50, 40), c.LocalToAbsolute(QPointF(0, 0)));
    ExpectNear(QRectF(10, 10, 40, 30), c.AbsoluteRect());
}

TEST(TControlMapping, InverseUndoesADeepTransformedChain)
{
    TControl root;
    root.SetBounds(7, 3, 500, 500);
    root.SetRotationAngle(30);
    TControl& mid = AddAt(root, {50, 60, 100, 80});
    mid.SetScale(QPointF(1.5, 0.5));
    mid.SetRotationAngle(-75);
    TControl& leaf = AddAt(mid, {10, 10, 30, 30});
    leaf.SetRotationAngle(12.5);
    // The last point lies outside the leaf, as mapping is not limited to a control's bounds. With
    // no host set, the screen mapping equals the absolute one.
    for (const QPointF p : {QPointF(0, 0), QPointF(30, 30), QPointF(-4.25, 17)}) {
        ExpectNear(p, leaf.AbsoluteToLocal(leaf.LocalToAbsolute(p)));
        ExpectNear(p, leaf.ScreenToLocal(leaf.LocalToScreen(p)));
    }
    const QRectF local(2, 3, 4, 5);
    // A rectangle maps to the upright box around its turned corners, so going there and back under
    // rotation makes it grow. It can only be expected to contain the original, not to equal it.
    EXPECT_TRUE(leaf.AbsoluteToLocal(leaf.LocalToAbsolute(local)).contains(local));
}

TEST(TControlMapping, ScreenGoesThroughTheHost)
{
    // Declared before the root so that it is destroyed after it; the tree keeps a pointer to its
    // host.
    TFakeHost host;
    TControl root;
    root.SetHost(&host);
    TControl& child = AddAt(root, {10, 10, 50, 50});
    // The host is set on the root alone, and the child reaches it through its parent.
    EXPECT_EQ(&host, child.Host());
    ExpectNear(QPointF(1012, 513), child.LocalToScreen(QPointF(2, 3)));
    ExpectNear(QPointF(2, 3), child.ScreenToLocal(QPointF(1012, 513)));
    root.SetHost(nullptr);
    ExpectNear(QPointF(12, 13), child.LocalToScreen(QPointF(2, 3)), "no host: absolute");
}

// ---------------------------------------------------------------- hit testing

TEST(TControlHit, RotatedControlIsHitOnlyInsideItsShape)
{
    TControl root;
    TControl& square = AddAt(root, {100, 100, 100, 100});
    // The half diagonal is about 70.7, so the diamond reaches up to y = 79.3 and takes in (150,
    // 85). The corner (105, 105) is 45 + 45 = 90 from the centre counted along both axes, more
    // than 70.7, and so outside, though still within the upright box of AbsoluteRect.
    square.SetRotationAngle(45);
    EXPECT_TRUE(square.PointInObject(QPointF(150, 150)));
    EXPECT_TRUE(square.PointInObject(QPointF(150, 85))) << "tip of the diamond, outside the unrotated box";
    EXPECT_FALSE(square.PointInObject(QPointF(105, 105))) << "unrotated corner, outside the diamond";
    EXPECT_TRUE(square.AbsoluteRect().contains(QPointF(105, 105)));
}

// Left and top edges belong to the control, right and bottom edges do not. A point on the border
// between two adjoining controls therefore belongs to just one of them.
TEST(TControlHit, EdgesAreHalfOpen)
{
    TControl root;
    TControl& c = AddAt(root, {0, 0, 10, 10});
    EXPECT_TRUE(c.PointInObject(QPointF(0, 0)));
    EXPECT_TRUE(c.PointInObject(QPointF(9.99, 9.99)));
    EXPECT_FALSE(c.PointInObject(QPointF(10, 5)));
    EXPECT_FALSE(c.PointInObject(QPointF(5, 10)));
}

TEST(TControlHit, ObjectAtPointTakesTheTopmost)
{
    TControl root;
    root.SetBounds(0, 0, 100, 100);
    TControl& below = AddAt(root, {0, 0, 50, 50});
    TControl& above = AddAt(root, {25, 25, 50, 50});
    TControl& inner = AddAt(below, {30, 30, 10, 10}); // under `above` in paint order
    // The point (35, 35) lies in all three controls. Siblings are tried from the top down, so
    // `above` wins although `inner` is nested deeper.
    EXPECT_EQ(&above, root.ObjectAtPoint(QPointF(35, 35)));
    EXPECT_EQ(&below, root.ObjectAtPoint(QPointF(10, 10)));
    EXPECT_EQ(&root, root.ObjectAtPoint(QPointF(90, 10)));
    EXPECT_EQ(nullptr, root.ObjectAtPoint(QPointF(150, 10)));

    above.SetHitTest(false);
    EXPECT_EQ(&inner, root.ObjectAtPoint(QPointF(35, 35))) << "hit test off lets the point through";
    above.SetHitTest(true);
    above.SetVisible(false);
    EXPECT_EQ(&inner, root.ObjectAtPoint(QPointF(35, 35))) << "hidden";
    above.SetVisible(true);
    above.SetEnabled(false);
    EXPECT_EQ(&inner, root.ObjectAtPoint(QPointF(35, 35))) << "disabled";

    // Moving `below` to the front takes its child along, so `inner` is found even with `above`
    // enabled again.
    below.BringToFront();
    above.SetEnabled(true);
    EXPECT_EQ(&inner, root.ObjectAtPoint(QPointF(35, 35))) << "order changed";
}

// Switching hit testing off removes only the control itself as a result: the search still goes
// down to its children, and a point that meets none of them gives null.
TEST(TControlHit, ChildrenOfAControlWithoutHitTestStillCount)
{
    TControl root;
    root.SetBounds(0, 0, 100, 100);
    root.SetHitTest(false);
    TControl& child = AddAt(root, {10, 10, 10, 10});
    EXPECT_EQ(&child, root.ObjectAtPoint(QPointF(15, 15)));
    EXPECT_EQ(nullptr, root.ObjectAtPoint(QPointF(50, 50)));
}

TEST(TControlHit, ClipChildrenHidesWhatStandsOut)
{
    TControl root;
    root.SetBounds(0, 0, 200, 200);
    TControl& panel = AddAt(root, {0, 0, 50, 50});
    TControl& outside = AddAt(panel, {40, 40, 40, 40});
    // The child covers 40 to 80 and the panel only 0 to 50, so without clipping the search must
    // not stop at the parent's rectangle. With clipping, only the overlap from 40 to 50 can still
    // be hit.
    EXPECT_EQ(&outside, root.ObjectAtPoint(QPointF(60, 60)));
    panel.SetClipChildren(true);
    EXPECT_EQ(&root, root.ObjectAtPoint(QPointF(60, 60)));
    EXPECT_EQ(&outside, root.ObjectAtPoint(QPointF(45, 45)));
}

TEST(TControlHit, RotatedChildUnderARotatedParent)
{
    TControl root;
    root.SetBounds(0, 0, 400, 400);
    TControl& parent = AddAt(root, {100, 100, 100, 100});
    parent.SetRotationAngle(90);
    TControl& child = AddAt(parent, {0, 0, 20, 10}); // parent's top-left, which lands at the top right
    EXPECT_EQ(&child, root.ObjectAtPoint(child.LocalToAbsolute(QPointF(10, 5))));
    ExpectNear(QPointF(200, 100), child.LocalToAbsolute(QPointF(0, 0)));
    // Turned back, (105, 105) is the parent's local point (5, 95), clear of the 20 by 10 child.
    // Ignoring the rotation would wrongly find the child there.
    EXPECT_EQ(&parent, root.ObjectAtPoint(QPointF(105, 105)));
}

// A zero scale has no inverse, so absolute points cannot be brought back to local ones. Such a
// control must miss even on the line x = 0 it collapses to, and mapping a rectangle back gives a
// null one.
TEST(TControlHit, ControlScaledToNothingIsNeverHit)
{
    TControl root;
    root.SetBounds(0, 0, 100, 100);
    TControl& flat = AddAt(root, {0, 0, 50, 50});
    flat.SetScale(QPointF(0, 1));
    EXPECT_FALSE(flat.PointInObject(QPointF(0, 10)));
    EXPECT_EQ(&root, root.ObjectAtPoint(QPointF(0, 10)));
    EXPECT_TRUE(flat.AbsoluteToLocal(QRectF(0, 0, 5, 5)).isNull());
}

// QRectF::contains counts the edges as inside, so this test, unlike the half-open default, also
// accepts points on the border of the widened rectangle.
class TWideHitControl : public TControl {
public:
    // Catches the pointer 3 units around its rectangle, as grips do.
    bool PointInObjectLocal(qreal x, qreal y) const override
    {
        return LocalRect().adjusted(-3, -3, 3, 3).contains(QPointF(x, y));
    }
};

TEST(TControlHit, OverriddenPointTestDecides)
{
    TControl root;
    root.SetBounds(0, 0, 100, 100);
    auto& wide = root.Add<TWideHitControl>();
    wide.SetBounds(10, 10, 10, 10);
    // The point is (-2, -2) in local terms, outside the bounds but inside the widened area. The
    // search therefore has to ask the overridden test and not rule the control out by its
    // rectangle first.
    EXPECT_EQ(&wide, root.ObjectAtPoint(QPointF(8, 8)));
}

// ---------------------------------------------------------------- repaint

TEST(TControlRepaint, UpdateRectGrowsByTheMarginAndTakesUnclippedChildren)
{
    TControl root;
    root.SetBounds(0, 0, 500, 500);
    TControl& panel = AddAt(root, {10, 10, 50, 50});
    AddAt(panel, {40, 40, 100, 20});
    // The panel covers 10 to 60 and its child 50 to 150 by 50 to 70. Together they span 10 to 150
    // by 10 to 70, and the margin of 1 on each side gives 142 by 62.
    ExpectNear(QRectF(9, 9, 142, 62), panel.UpdateRect());
    panel.SetClipChildren(true);
    ExpectNear(QRectF(9, 9, 52, 52), panel.UpdateRect());
    // The child's own area starts at 49, and the cut is made at 61, the edge of the panel's update
    // rectangle with its margin, not at 60.
    ExpectNear(QRectF(49, 49, 12, 12), panel.Child(0)->UpdateRect(), "cut by the clipping parent");
}

// Widens the repainted area to 8 units per side, so a 20 by 20 control at (100, 100) asks for 36
// by 36 from (92, 92).
class TShadowControl : public TControl {
protected:
    qreal UpdateRectMargin() const override { return 8; }
};

TEST(TControlRepaint, RepaintAsksTheHostForTheUpdateRect)
{
    TFakeHost host;
    TControl root;
    root.SetHost(&host);
    root.SetBounds(0, 0, 500, 500);
    auto& shadow = root.Add<TShadowControl>();
    shadow.SetBounds(100, 100, 20, 20);
    host.Invalidated.clear();

    shadow.Repaint();
    ASSERT_EQ(1u, host.Invalidated.size());
    ExpectNear(QRectF(92, 92, 36, 36), host.Invalidated.front());

    host.Invalidated.clear();
    shadow.SetPosition(QPointF(300, 100));
    // The area runs from 92 to 300 + 20 + 8 = 328, so it is 236 wide. Leaving out the old place
    // would keep the former picture on screen.
    ExpectNear(QRectF(92, 92, 236, 36), host.Area(), "old and new place");

    host.Invalidated.clear();
    shadow.SetVisible(false);
    ExpectNear(QRectF(292, 92, 36, 36), host.Area(), "hiding repaints where it was");
    host.Invalidated.clear();
    shadow.Repaint();
    EXPECT_TRUE(host.Invalidated.empty()) << "nothing to repaint while hidden";
}

TEST(TControlRepaint, UpdateBracketRepaintsOnceBothOldAndNewPlaces)
{
    TFakeHost host;
    TControl root;
    root.SetHost(&host);
    root.SetBounds(0, 0, 500, 500);
    TControl& group = AddAt(root, {0, 0, 10, 10});
    TControl& item = AddAt(group, {0, 0, 10, 10});
    host.Invalidated.clear();

    // The bracket is opened on the parent while the child moves, so holding back repaints has to
    // reach down the tree.
    group.BeginUpdate();
    for (int i = 1; i <= 5; ++i)
        item.SetPosition(QPointF(i * 40, 0));
    EXPECT_TRUE(host.Invalidated.empty());
    group.EndUpdate();
    // Both one joined rectangle and two separate ones are accepted; what matters is that the five
    // moves do not each cause a request.
    EXPECT_LE(host.Invalidated.size(), 2u);
    EXPECT_TRUE(host.Area().contains(QRectF(0, 0, 10, 10))) << "where the item was";
    EXPECT_TRUE(host.Area().contains(QRectF(200, 0, 10, 10))) << "where it is";
}

// New bounds within Qt's fuzzy comparison of the old (a relative 1e-12, or
// 1e-12 near zero) change nothing; anything beyond moves or resizes.
TEST(TControlGeometry, BoundsWithinFuzzyComparisonChangeNothing)
{
    struct TCase {
        const char* Name;
        QRectF From;
        QRectF To;
        // Whether the stored bounds differ at all after the second call, and below, whether
        // OnResize fires exactly once. A pure move changes the bounds without a resize.
        bool Changes;
        bool Resizes;
    };
    const TCase cases[] = {
        {"same", {10, 20, 30, 40}, {10, 20, 30, 40}, false, false},
        {"relative crumb", {1e6, 20, 3e6, 40}, {1e6 + 1e-7, 20, 3e6 + 1e-7, 40}, false, false},
        {"crumb near zero", {0, 0, 0, 40}, {1e-13, 0, 1e-13, 40}, false, false},
        {"small move", {0, 0, 0, 40}, {1e-9, 0, 0, 40}, true, false},
        {"small growth", {10, 20, 30, 40}, {10, 20, 30.000001, 40}, true, true},
        {"negative to positive", {-5, 20, 30, 40}, {5, 20, 30, 40}, true, false},
    };
    for (const TCase& c : cases) {
        TControl control;
        control.SetBoundsRect(c.From);
        const QRectF before = control.BoundsRect();
        int resized = 0;
        // Attached after the first bounds are set, so that the initial sizing is not counted.
        control.OnResize = [&](TControl*) { ++resized; };
        control.SetBoundsRect(c.To);
        const QRectF after = control.BoundsRect();
        // Compares the plain numbers because QRectF's own equality is fuzzy and would overlook a
        // stored crumb such as 1e-13.
        const bool exactlySame = after.x() == before.x() && after.y() == before.y() &&
                                 after.width() == before.width() && after.height() == before.height();
        EXPECT_EQ(c.Changes, !exactlySame) << c.Name;
        EXPECT_EQ(c.Resizes, resized == 1) << c.Name;
    }
}

TEST(TControlRepaint, CaptureAndFocusGoThroughTheHost)
{
    TFakeHost host;
    TControl root;
    TControl& child = root.Add<TControl>();
    child.Capture();
    EXPECT_FALSE(child.IsCaptured()) << "no host, no capture";
    root.SetHost(&host);
    child.Capture();
    EXPECT_TRUE(child.IsCaptured());
    // Only the control that holds the capture may give it up; otherwise one control could end
    // another's drag.
    root.ReleaseCapture(); // not the captured one: no effect
    EXPECT_EQ(&child, host.Captured);
    child.ReleaseCapture();
    EXPECT_EQ(nullptr, host.Captured);
    child.SetFocus();
    EXPECT_TRUE(child.IsFocused());
}

} // namespace
