/*
 * Checks what a group can tell about the tree below it: finding components by id, alias or point,
 * counting them, measuring them, and choosing the target of an interaction. LookupFixture loads a
 * fresh nested page for each of its tests, which then reach components through W.Com and W.Group.
 * The GroupGeometry tests build their own worker and children instead. Points are given in page
 * coordinates while a nested component's position counts from its group, so H at 50,50 inside G at
 * 100,100 lies at 150,150 on the page.
 */
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

// Root: A (0,0 50x50), G (100,100 200x200) { G1 (0,0 40x40), H (50,50 100x100) { H1 (0,0 20x20) } }, B.
class LookupFixture : public ::testing::Test {
protected:
    TFakeGroupWorker W;

    void SetUp() override
    {
        W.Load(Controls(Ctl("Button", "A", 0, 0, 50, 50, 0) +
                        Ctl("__group__", "G", 100, 100, 200, 200, 1,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                Ctl("__group__", "H", 50, 50, 100, 100, 1, Ctl("Button", "H1", 0, 0, 20, 20, 0))) +
                        Ctl("Button", "B", 20, 20, 50, 50, 2)));
        // One alias two groups down and one directly under the root let the alias test check both
        // how deep the search goes and that it does not climb.
        W.Com("H1")->SetAlias("deep");
        W.Com("A")->SetAlias("top");
    }
};

} // namespace

TEST_F(LookupFixture, FindsByIdAndAliasThroughNestedGroups)
{
    struct Case {
        const char* key;
        bool recursive;
        const char* expected; // "" for none
    };
    // H1 sits inside H inside G, so a search without recursion, which stops at the root's own
    // children, must miss it.
    const Case byId[] = {{"A", false, "A"}, {"H1", false, ""}, {"H1", true, "H1"}, {"H", true, "H"},
                         {"missing", true, ""}};
    for (const Case& c : byId) {
        TVellComponent* found = W.Root->GetComByID(c.key, c.recursive);
        // A null result becomes an empty QString, which equals the "" that stands for none in the
        // table.
        EXPECT_EQ(found ? found->ID() : QString(), c.expected) << c.key << c.recursive;
    }
    EXPECT_EQ(W.Root->GetComByAlias("deep"), W.Com("H1"));
    EXPECT_EQ(W.Root->GetComByAlias("top"), W.Com("A"));
    // The alias search takes no flag and goes down into nested groups, but from G it must not
    // climb to A.
    EXPECT_EQ(W.Group("G")->GetComByAlias("top"), nullptr);
    EXPECT_EQ(W.Root->GetComByAlias("none"), nullptr);
}

TEST_F(LookupFixture, CountsAndCollectsAllDescendants)
{
    // Groups count as well as what they hold: A, G, G1, H, H1 and B make six, and below G there
    // are G1, H and H1.
    EXPECT_EQ(W.Root->GetComCount(), 6);
    EXPECT_EQ(W.Group("G")->GetComCount(), 3);
    EXPECT_EQ(W.Group("H")->GetTotalComsCount(), 1);
    QList<TVellComponent*> all;
    W.Root->GetAllChildComs(all);
    QStringList ids;
    for (TVellComponent* com : all)
        ids << com->ID();
    // A group's descendants come before the group.
    EXPECT_EQ(ids, QStringList({"A", "G1", "H1", "H", "G", "B"}));
}

TEST_F(LookupFixture, RootGroupIsFoundFromAnyDepth)
{
    EXPECT_EQ(W.Group("H")->RootGroup(), W.Root);
    EXPECT_EQ(W.Root->RootGroup(), W.Root);
    // Without a parent there is no root to climb to, and RootGroup throws instead of returning
    // null.
    auto loose = TVellComponent::Construct<TVellGroup>(nullptr, "Panel", &W, -1);
    try {
        loose->RootGroup();
        FAIL();
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), "Plotvane internal error, not find root group!");
    }
}

TEST_F(LookupFixture, TopZOrderComponentUnderAPoint)
{
    struct Case {
        QPointF point;
        bool ignoreLocked;
        bool lockB;
        const char* expected;
    };
    // A covers 0 to 50 and B, stacked above it, 20 to 70, so 30,30 lies on both. A locked B gives
    // way to A only when locked components are ignored. At 150,150 the answer is G although H lies
    // there, since just the root's own children are looked at.
    const Case cases[] = {
        {{30, 30}, false, false, "B"}, {{30, 30}, true, true, "A"}, {{30, 30}, false, true, "B"},
        {{5, 5}, false, false, "A"},   {{399, 5}, false, false, ""}, {{150, 150}, false, false, "G"},
    };
    for (const Case& c : cases) {
        W.Com("B")->SetIsLocked(c.lockB, false);
        TVellComponent* found = W.Root->GetTopZOrderCom(c.point, c.ignoreLocked);
        EXPECT_EQ(found ? found->ID() : QString(), c.expected) << c.point.x() << "," << c.point.y();
    }
}

TEST_F(LookupFixture, LockedComponentOnlyWhenTopmostUnderThePoint)
{
    W.Com("A")->SetIsLocked(true, false);
    // A is locked, but the unlocked B covers it at 30,30. The search does not look through B, so
    // nothing is found.
    EXPECT_EQ(W.Root->FindLockedComByPoint(QPointF(30, 30)), nullptr);
    EXPECT_EQ(W.Root->FindLockedComByPoint(QPointF(5, 5)), W.Com("A"));
    W.Com("B")->SetIsLocked(true, false);
    EXPECT_EQ(W.Root->FindLockedComByPoint(QPointF(30, 30)), W.Com("B"));
    // Children that may not be edited do not count.
    W.Com("B")->SetCanEdited(false);
    // With B passed over, A becomes the topmost candidate at this point, and it is still locked.
    EXPECT_EQ(W.Root->FindLockedComByPoint(QPointF(30, 30)), W.Com("A"));
}

TEST(GroupGeometry, AvailableRectOfChildrenAndOfAnEmptyList)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("Button", "A", -30, -40, 10, 10, 0) + Ctl("Button", "B", 5000, 7000, 100, 50, 1)));
    // The result is the union of the children, not cut to the page: it runs from -30,-40 to 5000 +
    // 100 and 7000 + 50.
    EXPECT_EQ(w.Root->GetAvailableComsRect(w.Root->Items()), QRectF(QPointF(-30, -40), QPointF(5100, 7050)));
    EXPECT_EQ(w.Root->GetAvailableComsRect({w.Com("A")}), QRectF(-30, -40, 10, 10));

    struct Case {
        bool autoSize;
        bool allowEmpty;
        QRectF expected;
    };
    // An empty list gives a 50 x 50 box at EmptyPos only if the group both sizes itself to its
    // children and may be empty; the other three combinations give a null rectangle.
    for (const Case& c : {Case{true, true, QRectF(7, 8, 50, 50)}, Case{true, false, QRectF()},
                          Case{false, true, QRectF()}, Case{false, false, QRectF()}}) {
        w.Root->SetIsChildrenLayoutAutoSize(c.autoSize);
        w.Root->SetIsAllowEmpty(c.allowEmpty);
        w.Root->SetEmptyPos(QPointF(7, 8));
        EXPECT_EQ(w.Root->GetAvailableComsRect({}), c.expected) << c.autoSize << c.allowEmpty;
    }
}

TEST_F(LookupFixture, ContentBoundsAndEditingRect)
{
    // G1 spans 100 to 140 and H 150 to 250 on the page, so the content is 150 x 150, less than G's
    // own 200 x 200.
    EXPECT_EQ(W.Group("G")->GetContentAbsoluteBounds(), QRectF(100, 100, 150, 150));
    TVellGroup* h = W.Group("H");
    // The coordinate mode decides: H is edited over the whole page until it is set to relative,
    // then within its own rectangle.
    EXPECT_EQ(h->GetEditingRect(), W.Root->BoundsRect());
    h->SetChildrenCoordinateMode(TGroupChildCoordinateMode::cmRelative);
    EXPECT_EQ(h->GetEditingRect(), QRectF(150, 150, 100, 100));
    auto empty = TestSupport::CreateCom<TVellGroup>(W.Root, "CanEmptyGroup", &W, -1);
    empty->SetIsAllowEmpty(true);
    // With no children to measure, the content falls back to the 400 x 600 page.
    EXPECT_EQ(empty->GetContentAbsoluteBounds(), QRectF(0, 0, 400, 600));
}

TEST(GroupGeometry, SizeModesAndMinimumFollowTheChildren)
{
    struct Child {
        TComSizeModes modes;
        QSizeF size;
        QSizeF min;
    };
    struct Case {
        std::vector<Child> children;
        TComSizeModes modes;
        QSizeF min;
    };
    const TComSizeModes none, hori{TComSizeMode::SmHori}, vert{TComSizeMode::SmVert},
        both{TComSizeMode::SmHori, TComSizeMode::SmVert};
    // The modes are the union of the children's. In a direction a child can be resized its minimum
    // counts, otherwise its size, rounded down from 30.7 to 30 and not below its minimum: a fixed
    // height of 20 under a minimum of 25 gives 25. The largest child decides per direction, so 12
    // x 13 beside a fixed 5 x 40 gives 12 x 40.
    const Case cases[] = {
        {{{none, {30.7, 20}, {4, 4}}}, none, {30, 20}},
        {{{hori, {30, 20}, {10, 25}}}, hori, {10, 25}},
        {{{vert, {30, 20}, {10, 5}}}, vert, {30, 5}},
        {{{both, {30, 20}, {12, 13}}, {none, {5, 40}, {1, 1}}}, both, {12, 40}},
    };
    for (const Case& c : cases) {
        TFakeGroupWorker w;
        auto* g = TestSupport::CreateCom<TVellGroup>(w.Root, "__group__", &w, -1);
        for (const Child& child : c.children) {
            auto* com = TestSupport::CreateCom<TVellComponent>(g, "Button", &w, -1);
            com->SetComMinSize(child.min);
            com->SetSize(child.size);
            com->SetSizeModes(child.modes);
        }
        g->ConfirmSizeModeAndMinSize();
        EXPECT_TRUE(g->SizeModes() == c.modes);
        EXPECT_EQ(g->ComMinSize(), c.min);
    }
}

TEST_F(LookupFixture, ClosedGroupsLayOutTheirChildrenAfterAResize)
{
    W.Group("H")->SetSize(QSizeF(120, 120));
    EXPECT_TRUE(W.Calls.contains("Adjust:H1"));
    // Cleared before editing starts, so neither entering it nor the resize that follows may lay
    // out a child.
    W.Calls.clear();
    W.Group("H")->SetIsEditing(true);
    W.Group("H")->SetSize(QSizeF(130, 130));
    EXPECT_TRUE(W.Calls.isEmpty());
}

TEST_F(LookupFixture, ChildGroupThatIgnoresParentEditing)
{
    EXPECT_EQ(W.Group("G")->GetChildGroupIfIgnoreSelfEdit(), nullptr);
    W.Group("H")->SetIsIgnoreParentGroupEdit(true);
    EXPECT_EQ(W.Group("G")->GetChildGroupIfIgnoreSelfEdit(), W.Group("H"));
}

TEST_F(LookupFixture, InteractionTargetIsNeverTheRootGroup)
{
    // The selected component is the source from which the search for a target starts.
    W.Root->SelOneItem(W.Com("A"));
    TVellComponent* target = nullptr;
    W.Root->FindTopInteractiveTargetCom(QPointF(390, 590), target);
    EXPECT_EQ(target, nullptr);
    W.Root->FindTopInteractiveTargetCom(QPointF(30, 30), target);
    EXPECT_EQ(target, W.Com("B"));
    // A closed group is the target as a whole, a container kind is searched.
    W.Root->FindTopInteractiveTargetCom(QPointF(105, 105), target);
    // The point lies on G1, yet the closed G is the answer.
    EXPECT_EQ(target, W.Com("G"));
    // A component that may not be a target hands over to its group.
    W.Com("B")->SetIsSupportSetAsTarget(false);
    W.Root->FindTopInteractiveTargetCom(QPointF(30, 30), target);
    // B's group is the root, which may not be a target, so the result is null: A below B is not
    // tried, and the G left in target by the call before is overwritten.
    EXPECT_EQ(target, nullptr);
}

TEST_F(LookupFixture, InteractionTargetSearchDescendsIntoTheSourcesGroups)
{
    TVellGroup* g = W.Group("G");
    // Once G is entered the search goes inside it. It stops at H, which is still closed, although
    // H1 also lies under 155,155.
    W.Enter(g);
    g->SelOneItem(W.Com("G1"));
    TVellComponent* target = nullptr;
    W.Root->FindTopInteractiveTargetCom(QPointF(155, 155), target);
    EXPECT_EQ(target, W.Com("H"));
}
