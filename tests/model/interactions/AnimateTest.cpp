// Page transitions: what each type moves, for how long, the end told once,
// and the picker of the page-link panel.
#include "model/interactions/UAnimate.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

namespace {

using A = TVellLinkAnimateType;

struct TPair {
    Fmx::TControl Parent;
    Fmx::TControl* Current;
    Fmx::TControl* Target;
    TPair(QSizeF size)
    {
        // The new page starts behind the old one: the play brings it up.
        Target = &Parent.Add<Fmx::TControl>();
        Current = &Parent.Add<Fmx::TControl>();
        Parent.SetSize(size);
        Current->SetSize(size);
        Target->SetSize(size);
    }
};

} // namespace

// Where the new page starts and where both pages end, per type, on a
// portrait pair of 320 x 568 played for 280 ms.
TEST(PageTransitionTest, EachTypeMovesWhatItShouldForAsLongAsItShould)
{
    const struct {
        A Type;
        QPointF TargetFrom;
        QPointF CurrentTo;
        int Ms; // the effective duration on the portrait pair
    } cases[] = {
            {A::AmPushLeft, {320, 0}, {-320, 0}, 280},  {A::AmPushRight, {-320, 0}, {320, 0}, 280},
            {A::AmPushUp, {0, 568}, {0, -568}, 420},    {A::AmPushDown, {0, -568}, {0, 568}, 420},
            {A::AmSlideLeft, {320, 0}, {0, 0}, 280},    {A::AmSlideRight, {-320, 0}, {0, 0}, 280},
            {A::AmSlideUp, {0, 568}, {0, 0}, 420},      {A::AmSlideDown, {0, -568}, {0, 0}, 420},
            {A::AmFade, {0, 0}, {0, 0}, 420},           {A::AmNone, {0, 0}, {0, 0}, 0},
            {A::AmIris, {0, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        Rtl::TManualClockScope clock;
        TPair pair(QSizeF(320, 568));
        pair.Current->SetPosition(QPointF(5, 7)); // put back at the origin first
        int ends = 0;
        TAniUtil::Play(c.Type, *pair.Current, *pair.Target, 280, [&] { ++ends; });
        EXPECT_EQ(pair.Target->Position(), c.TargetFrom);
        EXPECT_EQ(pair.Parent.Children().back(), pair.Target);
        if (c.Type == A::AmFade)
            EXPECT_EQ(pair.Target->Opacity(), 0);
        if (c.Ms == 0) {
            EXPECT_EQ(ends, 1) << "types that do not move end at once";
            continue;
        }
        clock.Advance(c.Ms - 40);
        EXPECT_EQ(ends, 0) << "still moving shortly before its end";
        clock.Advance(60);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(pair.Target->Position(), QPointF(0, 0));
        EXPECT_EQ(pair.Current->Position(), c.CurrentTo);
        EXPECT_EQ(pair.Target->Opacity(), 1);
        clock.Advance(1000);
        EXPECT_EQ(ends, 1) << "the end is told once";
    }
}

TEST(PageTransitionTest, DurationsFollowTheShapeOfThePage)
{
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmPushUp, QSizeF(320, 568), 280), 420);
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmPushUp, QSizeF(568, 320), 280), 280);
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmPushLeft, QSizeF(320, 568), 280), 280);
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmFade, QSizeF(100, 100), 100), 100);
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmFade, QSizeF(101, 100), 100), 150);
    EXPECT_EQ(TAniUtil::EffectiveDurationMs(A::AmFade, QSizeF(501, 500), 100), 200);
}

// A second play on the same pair replaces the first one's animations; the
// first never tells an end it did not reach.
TEST(PageTransitionTest, ASecondPlayStopsTheFirstAndOnlyItEnds)
{
    Rtl::TManualClockScope clock;
    TPair pair(QSizeF(320, 568));
    int first = 0, second = 0;
    TAniUtil::Play(A::AmPushLeft, *pair.Current, *pair.Target, 280, [&] { ++first; });
    clock.Advance(100);
    TAniUtil::Play(A::AmPushLeft, *pair.Current, *pair.Target, 280, [&] { ++second; });
    // Had the first play's animations gone on, they would pull both pages
    // back towards their own ends from the new start.
    clock.Advance(140);
    EXPECT_NEAR(pair.Target->Position().x(), 160, 60);
    EXPECT_NEAR(pair.Current->Position().x(), -160, 60);
    clock.Advance(260);
    EXPECT_EQ(pair.Target->Position(), QPointF(0, 0));
    EXPECT_EQ(pair.Current->Position(), QPointF(-320, 0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Closing what is animated in the middle of a transition is safe and tells
// nothing afterwards.
TEST(PageTransitionTest, AControlFreedMidwayEndsItsAnimationSilently)
{
    Rtl::TManualClockScope clock;
    auto pair = std::make_unique<TPair>(QSizeF(320, 568));
    int ends = 0;
    TAniUtil::Play(A::AmPushLeft, *pair->Current, *pair->Target, 280, [&] { ++ends; });
    clock.Advance(100);
    pair.reset();
    clock.Advance(1000);
    EXPECT_EQ(ends, 0);
}

TEST(TransitionPickerTest, OffersTenItemsInOrderAndNeverIris)
{
    Rtl::TManualClockScope clock;
    TAniSelector selector;
    selector.SetSize(QSizeF(400, 60));
    selector.SetData(TVellLinkAnimateTypes::FromBits(2047));
    std::vector<A> types;
    for (TAniSelectorItem* item : selector.Items())
        types.push_back(item->AniType());
    EXPECT_EQ(types, TAniSelector::ItemOrder());
    ASSERT_EQ(types.size(), 10u);
    EXPECT_EQ(types.back(), A::AmNone);
    EXPECT_EQ(selector.Items()[1]->Position(), QPointF(30, 0)) << "items flow with a gap of 10";

    selector.SetData(TVellLinkAnimateTypes::FromBits(1));
    ASSERT_EQ(selector.Items().size(), 1u);
    EXPECT_EQ(selector.Items()[0]->AniType(), A::AmNone);
}

TEST(TransitionPickerTest, SelectionRules)
{
    Rtl::TManualClockScope clock;
    TAniSelector selector;
    selector.SetSize(QSizeF(400, 60));
    selector.SetData(TVellLinkAnimateTypes::FromBits(2047));
    std::vector<A> told;
    selector.OnItemSelectedChange = [&](TAniSelector*, TAniSelectorItem* item) { told.push_back(item->AniType()); };
    EXPECT_EQ(selector.SelItem(), nullptr);

    selector.SetAniType(A::AmFade);
    ASSERT_NE(selector.SelItem(), nullptr);
    EXPECT_EQ(selector.SelItem()->AniType(), A::AmFade);
    EXPECT_EQ(selector.SelItem()->Fill().Color(), TAniSelectorItem::SelectedColor);

    // Iris has no item: the selection stays.
    selector.SetAniType(A::AmIris);
    EXPECT_EQ(selector.SelItem()->AniType(), A::AmFade);

    // A press on another item moves the selection; pressing it again tells nothing.
    TAniSelectorItem* pushUp = selector.Items()[2];
    pushUp->MouseDown(Fmx::TMouseButton::Left, {}, 5, 5);
    pushUp->MouseDown(Fmx::TMouseButton::Left, {}, 5, 5);
    EXPECT_EQ(told, (std::vector<A>{A::AmFade, A::AmPushUp}));
    EXPECT_EQ(selector.AniType(), A::AmPushUp);
    int selected = 0;
    for (TAniSelectorItem* item : selector.Items())
        selected += item->Selected();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(selector.Items()[8]->Fill().Color(), TAniSelectorItem::FillColor);
    EXPECT_EQ(selector.Items()[8]->TargetRect()->Fill().Color(), TAniSelectorItem::TargetColor);

    // New data forgets the selection.
    selector.SetData(TVellLinkAnimateTypes::FromBits(2047));
    EXPECT_EQ(selector.SelItem(), nullptr);
}
