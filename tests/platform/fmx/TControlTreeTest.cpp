// Tree ownership, order, layout triggers, update brackets and the control's
// lifetime (free notification, deferred release).
#include "platform/fmx/TControl.h"
#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/QtPrinters.h"

using namespace Fmx;

namespace {

// Names of the children in paint order.
QString Order(const TControl& parent)
{
    QStringList names;
    for (TControl* c : parent.Children())
        names << c->Name();
    return names.join(",");
}

// The parent owns the new control; the reference is good until the child is removed and destroyed.
TControl& AddNamed(TControl& parent, const QString& name)
{
    TControl& c = parent.Add<TControl>();
    c.SetName(name);
    return c;
}

TEST(TControlTree, ChildOrderOperations)
{
    TControl root;
    TControl& a = AddNamed(root, "a");
    TControl& b = AddNamed(root, "b");
    auto c = std::make_unique<TControl>();
    c->SetName("c");
    // Position 1 puts c between a and b, giving a,c,b before d is appended.
    root.InsertObject(1, std::move(c));
    AddNamed(root, "d");
    EXPECT_EQ(Order(root), "a,c,b,d");
    EXPECT_EQ(&root, a.Parent());
    EXPECT_EQ(2, root.IndexOf(&b));
    EXPECT_EQ(2, b.Index());

    a.BringToFront();
    EXPECT_EQ(Order(root), "c,b,d,a");
    a.SendToBack();
    EXPECT_EQ(Order(root), "a,c,b,d");
    b.SetIndex(0);
    EXPECT_EQ(Order(root), "b,a,c,d");
    // An index past the end is limited to the last place. The other children keep their order
    // among themselves.
    b.SetIndex(99);
    EXPECT_EQ(Order(root), "a,c,d,b");

    // Ownership passes to the caller. Holding it in taken keeps b alive, so the calls on it below
    // are valid.
    std::unique_ptr<TControl> taken = root.RemoveObject(&b);
    ASSERT_EQ(taken.get(), &b);
    EXPECT_EQ(nullptr, b.Parent());
    EXPECT_EQ(Order(root), "a,c,d");
    // No longer a child, so the result is an empty pointer and the tree stays as it is.
    EXPECT_EQ(nullptr, root.RemoveObject(&b));
    // Three children are left, so 3 is one past the last index, which gives null and not an error.
    EXPECT_EQ(nullptr, root.Child(3));
}

TEST(TControlTree, RefusesANullChild)
{
    TControl root;
    // The refusal comes before the list is changed, so the count stays zero.
    EXPECT_THROW(root.AddObject(nullptr), std::invalid_argument);
    EXPECT_EQ(0, root.ChildrenCount());
}

TEST(TControlTree, ChildrenSnapshotSurvivesRemoval)
{
    TControl root;
    for (int i = 0; i < 4; ++i)
        root.Add<TControl>();
    int visited = 0;
    for (TControl* c : root.Children()) {
        ++visited;
        // The returned owner is discarded, which destroys the child at once. The loop goes on
        // because it runs over a copy of the list; on the live list it would skip children or run
        // on invalid iterators.
        root.RemoveObject(c);
    }
    EXPECT_EQ(4, visited);
    EXPECT_EQ(0, root.ChildrenCount());
}

// ---------------------------------------------------------------- layout

TEST(TControlLayout, RealignsOnEveryChangeThatMatters)
{
    TControl parent;
    parent.SetBounds(0, 0, 200, 100);
    TControl& top = parent.Add<TControl>();
    // A top-aligned control keeps its height and takes its width from the parent, so the client is
    // left 100 - 20 = 80.
    top.SetHeight(20);
    top.SetAlign(TAlignLayout::Top);
    TControl& client = parent.Add<TControl>();
    client.SetAlign(TAlignLayout::Client);
    EXPECT_EQ(QRectF(0, 20, 200, 80), client.BoundsRect()) << "align set";

    parent.SetSize(QSizeF(300, 150));
    EXPECT_EQ(QRectF(0, 20, 300, 130), client.BoundsRect()) << "parent resized";

    top.SetHeight(50);
    EXPECT_EQ(QRectF(0, 50, 300, 100), client.BoundsRect()) << "sibling resized";

    // Only the bottom margin is set: the client starts at 50 + 10 = 60 and gets 150 - 60 = 90.
    top.SetMargins(TBounds(0, 0, 0, 10));
    EXPECT_EQ(QRectF(0, 60, 300, 90), client.BoundsRect()) << "margins";

    // Five on each side: the client's top is 5 + 50 + 10 = 65, its height 150 - 65 - 5 = 80 and
    // its width 300 - 10 = 290.
    parent.SetPadding(TBounds(5));
    EXPECT_EQ(QRectF(5, 65, 290, 80), client.BoundsRect()) << "padding";

    top.SetVisible(false);
    EXPECT_EQ(QRectF(5, 5, 290, 140), client.BoundsRect()) << "sibling hidden";

    // Shown again first, so that it takes up space and the removal is what gives that space back.
    // The removed control is destroyed at once, so top must not be used afterwards.
    top.SetVisible(true);
    parent.RemoveObject(&top);
    EXPECT_EQ(QRectF(5, 5, 290, 140), client.BoundsRect()) << "sibling removed";

    // Height and alignment are set before it joins the parent, so adding it is the one change that
    // can trigger the layout: 140 - 40 = 100 remains.
    auto bottom = std::make_unique<TControl>();
    bottom->SetHeight(40);
    bottom->SetAlign(TAlignLayout::Bottom);
    parent.AddObject(std::move(bottom));
    EXPECT_EQ(QRectF(5, 5, 290, 100), client.BoundsRect()) << "sibling added";

    // The new bounds do not last, since the layout puts the client back in the space left to it.
    client.SetBounds(1, 1, 1, 1);
    EXPECT_EQ(QRectF(5, 5, 290, 100), client.BoundsRect()) << "an aligned control keeps its place";
}

TEST(TControlLayout, ScaleFollowsTheParentAcrossResizes)
{
    TControl parent;
    parent.SetBounds(0, 0, 100, 50);
    TControl& scaled = parent.Add<TControl>();
    scaled.SetBounds(10, 10, 20, 10);
    // Setting the alignment moves nothing; the current bounds are taken relative to the parent's
    // 100 x 50. Doubling the parent doubles position and size, and going back restores them
    // exactly.
    scaled.SetAlign(TAlignLayout::Scale);
    EXPECT_EQ(QRectF(10, 10, 20, 10), scaled.BoundsRect());
    parent.SetSize(QSizeF(200, 100));
    EXPECT_EQ(QRectF(20, 20, 40, 20), scaled.BoundsRect());
    parent.SetSize(QSizeF(100, 50));
    EXPECT_EQ(QRectF(10, 10, 20, 10), scaled.BoundsRect());
}

TEST(TControlLayout, UpdateBracketsDeferLayoutUntilTheOutermostEnd)
{
    TControl parent;
    parent.SetBounds(0, 0, 100, 100);
    TControl& panel = parent.Add<TControl>();
    panel.SetAlign(TAlignLayout::Client);
    TControl& inner = panel.Add<TControl>();
    inner.SetAlign(TAlignLayout::Client);

    parent.BeginUpdate();
    parent.BeginUpdate();
    EXPECT_TRUE(inner.IsUpdating()) << "a parent's update covers the subtree";
    parent.SetSize(QSizeF(300, 200));
    // The parent has its new size already; only the placing of its children waits.
    EXPECT_EQ(QSizeF(100, 100), panel.Size());
    parent.EndUpdate();
    EXPECT_EQ(QSizeF(100, 100), panel.Size()) << "still inside the outer bracket";
    // The width of 50 does not survive: the outermost end lays out the parent first, which gives
    // the panel 300 x 200, and that size must then reach inner too.
    panel.SetWidth(50); // a deferred layout deep inside the tree
    parent.EndUpdate();
    EXPECT_FALSE(parent.IsUpdating());
    EXPECT_EQ(QRectF(0, 0, 300, 200), panel.BoundsRect());
    EXPECT_EQ(QRectF(0, 0, 300, 200), inner.BoundsRect());

    parent.EndUpdate(); // unbalanced: ignored
    EXPECT_FALSE(parent.IsUpdating());
}

TEST(TControlLayout, ChildUpdateDefersOnlyItsOwnSubtree)
{
    TControl parent;
    parent.SetBounds(0, 0, 100, 100);
    TControl& panel = parent.Add<TControl>();
    panel.SetAlign(TAlignLayout::Client);
    TControl& inner = panel.Add<TControl>();
    inner.SetAlign(TAlignLayout::Client);
    // The bracket is on the panel, so the parent still places the panel itself at once. Just what
    // lies inside the panel keeps its old size until the bracket closes.
    panel.BeginUpdate();
    parent.SetSize(QSizeF(80, 60));
    EXPECT_EQ(QSizeF(80, 60), panel.Size());
    EXPECT_EQ(QSizeF(100, 100), inner.Size());
    panel.EndUpdate();
    EXPECT_EQ(QSizeF(80, 60), inner.Size());
}

class TMinWidthControl : public TControl {
public:
    // Ignores widths below 10, as drawn components do with their minimum.
    void SetWidth(qreal value) override
    {
        if (value >= 10)
            TControl::SetWidth(value);
    }
    int Resizes = 0;

protected:
    // Counts the calls, then hands on to the base class so that the normal resize work still
    // happens.
    void Resize() override
    {
        ++Resizes;
        TControl::Resize();
    }
};

TEST(TControlLayout, SettersAreOverridableAndResizeFiresOnSizeOnly)
{
    TMinWidthControl c;
    c.SetBounds(0, 0, 40, 40);
    // The first SetBounds changed the size and so counted; the count starts afresh here.
    c.Resizes = 0;
    c.SetWidth(5);
    EXPECT_EQ(40, c.Width());
    // A move alone does not count as a resize. The later width of 12 passes the override's limit
    // and adds exactly one.
    c.SetPosition(QPointF(3, 4));
    EXPECT_EQ(0, c.Resizes);
    c.SetWidth(12);
    EXPECT_EQ(QRectF(3, 4, 12, 40), c.BoundsRect());
    EXPECT_EQ(1, c.Resizes);
}

TEST(TControlLayout, SizeNeverBelowZero)
{
    TControl c;
    c.SetBounds(0, 0, -5, 10);
    EXPECT_EQ(QSizeF(0, 10), c.Size());
    c.SetSize(QSizeF(20, 4));
    // Each value is judged on its own: x stays 0 and the width stays 20, while y = 2 and height =
    // 30 are taken over.
    c.SetBounds(qQNaN(), 2, qInf(), 30);
    EXPECT_EQ(QRectF(0, 2, 20, 30), c.BoundsRect()) << "values that are no numbers are ignored";
}

// ---------------------------------------------------------------- state

TEST(TControlState, AbsoluteValuesCombineTheParents)
{
    TControl root;
    TControl& mid = root.Add<TControl>();
    TControl& leaf = mid.Add<TControl>();
    root.SetOpacity(0.5);
    mid.SetOpacity(0.5);
    // Limited to 1, so the leaf adds no fading of its own and the product is 0.5 * 0.5 * 1 = 0.25.
    leaf.SetOpacity(2); // clamped
    EXPECT_DOUBLE_EQ(1, leaf.Opacity());
    EXPECT_DOUBLE_EQ(0.25, leaf.AbsoluteOpacity());

    // Hiding the parent leaves the leaf's own flag alone; only the answer that takes in the
    // parents changes.
    mid.SetVisible(false);
    EXPECT_TRUE(leaf.Visible());
    EXPECT_FALSE(leaf.ParentedVisible());

    // Found two levels up, as neither the leaf nor mid has set a cursor. The leaf's own choice
    // then comes first.
    root.SetCursor(TCursor::HandPoint);
    EXPECT_EQ(TCursor::HandPoint, leaf.EffectiveCursor());
    leaf.SetCursor(TCursor::IBeam);
    EXPECT_EQ(TCursor::IBeam, leaf.EffectiveCursor());
}

// ---------------------------------------------------------------- lifetime

TEST(TControlLifetime, ChildrenAreToldBeforeTheyDieWithTheirParent)
{
    // Declared outside the block, because the handlers write to it while the root is being
    // destroyed.
    std::vector<QString> told;
    {
        TControl root;
        root.SetName("root");
        TControl& child = AddNamed(root, "child");
        AddNamed(child, "grandchild");
        // The cast and the call of Name rely on the notice coming while the object is still a
        // whole TControl. The parent is told before its children.
        for (TControl* c : {&root, &child, child.Child(0)})
            c->AddFreeNotify([&told](Rtl::TFreeNotifier* n) { told.push_back(static_cast<TControl*>(n)->Name()); });
        EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ((std::vector<QString>{"root", "child", "grandchild"}), told);
}

TEST(TControlLifetime, ReleaseFreesOnALaterTurn)
{
    // Time moves only through Advance, so the test decides when the deferred freeing runs.
    Rtl::TManualClockScope clock;
    TControl root;
    TControl& child = root.Add<TControl>();
    bool freed = false;
    child.AddFreeNotify([&freed](Rtl::TFreeNotifier*) { freed = true; });
    // Releasing from inside one's own handler is the point of Release.
    child.OnClick = [](TControl* self) {
        self->Release();
        // A second call must be harmless: the control is freed once, not twice.
        self->Release();
    };
    child.Click();
    EXPECT_TRUE(child.Released());
    EXPECT_FALSE(freed);
    EXPECT_EQ(1, root.ChildrenCount());
    clock.Advance(1);
    // The reference child is dead from here on, so only the flag and the root are looked at.
    EXPECT_TRUE(freed);
    EXPECT_EQ(0, root.ChildrenCount());
}

TEST(TControlLifetime, ReleaseOfADeadControlDoesNothing)
{
    Rtl::TManualClockScope clock;
    auto root = std::make_unique<TControl>();
    root->Add<TControl>().Release();
    // The child dies with its parent while its release is still pending, so the pending work must
    // notice that.
    root.reset();
    clock.Advance(1); // must not touch the freed control
    TControl orphan;
    // A control without a parent cannot be released this way, and the call throws instead of
    // scheduling anything.
    EXPECT_THROW(orphan.Release(), std::logic_error);
}

} // namespace
