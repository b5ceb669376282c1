/*
 * Runs the timer kind against a clock that the tests move by hand, so delays of seconds are
 * checked without waiting. A test creates a timer on a fake page, sets its interval, interactions
 * or link handler, and then calls LoadInRunMode, which raises the load event that arms it. After
 * that, Clock.Advance makes due calls run, and the test reads the recorded interactions or what
 * its handler noted. Setup has to precede the load, because a zero interval fires within it.
 */
#include "ExtendedKindSamples.h"

#include "model/components/kinds/inputs/UVellComExtsTimer.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

struct TTimerPage : TKindPage {
    TTimerPage() { UseEnglishExtendedKindTexts(); }
    Rtl::TManualClockScope Clock;

    // A timer with interactions on the load event, none of them navigating.
    TVellTimer* NewTimer(int intervalMs)
    {
        auto* timer = New<TVellTimer>("Timer");
        TRange interval(float(intervalMs), 0, 100000, 100);
        timer->SetInterval(&interval);
        // Listens on entry 0, so a firing is recorded as "atLoad@0", the event followed by the
        // index of the entry.
        TTitledInteractions::EntriesOf(*timer).Items[0].Events << "atLoad";
        return timer;
    }
    // What the page does when it starts in run mode.
    static void LoadInRunMode(TKindPage& page, TVellTimer& timer)
    {
        // Run mode is switched on for both the layer and the timer before the load event is
        // raised. Leaving run mode later clears the same two flags.
        page.Layer.Preview = true;
        timer.SetIsPreview(true);
        timer.StartInteraction("atLoad", 0, nullptr);
    }
    static const QStringList& Started(TVellTimer& timer) { return TTitledInteractions::EntriesOf(timer).Started; }
};

} // namespace

// Steps to 1499 and then by 1, which pins the firing to exactly 1500 and not merely to some time
// before it.
TEST(TimerKind, FiresOnceAfterItsInterval)
{
    TTimerPage page;
    TVellTimer* timer = page.NewTimer(1500);
    TTimerPage::LoadInRunMode(page, *timer);
    EXPECT_TRUE(timer->IsArmed());
    page.Clock.Advance(1499);
    EXPECT_TRUE(TTimerPage::Started(*timer).isEmpty());
    page.Clock.Advance(1);
    EXPECT_EQ(QStringList{"atLoad@0"}, TTimerPage::Started(*timer));
    page.Clock.Advance(10000);
    EXPECT_EQ(1, TTimerPage::Started(*timer).size()) << "once, no repeat";
}

TEST(TimerKind, IntervalZeroFiresDuringTheLoad)
{
    TTimerPage page;
    TVellTimer* timer = page.NewTimer(0);
    TTimerPage::LoadInRunMode(page, *timer);
    // The clock has not been advanced, so the interaction must have run inside StartInteraction,
    // leaving no call pending.
    EXPECT_EQ(QStringList{"atLoad@0"}, TTimerPage::Started(*timer));
    EXPECT_FALSE(timer->IsArmed());
}

TEST(TimerKind, LeavingRunModeOrDeletingTheTimerCancelsIt)
{
    TTimerPage page;
    TVellTimer* timer = page.NewTimer(1000);
    TTimerPage::LoadInRunMode(page, *timer);
    // Only 400 of the 1000 have passed, so the call is still pending when run mode ends. The later
    // 5000 would bring it due if it had survived.
    page.Clock.Advance(400);
    page.Layer.Preview = false;
    timer->SetIsPreview(false);
    EXPECT_FALSE(timer->IsArmed());
    page.Clock.Advance(5000);
    EXPECT_TRUE(TTimerPage::Started(*timer).isEmpty());

    // This timer comes straight from the factory, so the test owns it and can destroy it while
    // armed. The cast pointer does not own it and must not be used after the reset.
    std::unique_ptr<TVellComponent> owned = ComFactory().CreateComponent("Timer", page.Root.get(), &page.Layer, -1);
    auto* doomed = dynamic_cast<TVellTimer*>(owned.get());
    ASSERT_TRUE(doomed);
    TTimerPage::LoadInRunMode(page, *doomed);
    EXPECT_TRUE(doomed->IsArmed());
    owned.reset();
    EXPECT_NO_THROW(page.Clock.Advance(5000)) << "the pending call went with the timer";
}

TEST(TimerKind, APageLinkIsFollowedAfterTheInterval)
{
    TTimerPage page;
    auto* timer = page.New<TVellTimer>("Timer");
    TTitledInteractions::LinksOf(*timer).Items[0].TargetPageID = "page-2";
    // Starts at -1 because 0 is a real link index, the one expected below. No interval is set
    // here, so the firing after 999 + 1 also shows the default of 1000.
    int followed = -1;
    timer->OnTriggerLinkEvent = [&followed](TVellComponent*, int link) { followed = link; };
    TTimerPage::LoadInRunMode(page, *timer);
    page.Clock.Advance(999);
    EXPECT_EQ(-1, followed);
    page.Clock.Advance(1);
    EXPECT_EQ(0, followed);
}

// Following the link frees the page, the timer with it, from inside the
// timer's own handler: the handler's closure must still be whole after.
TEST(TimerKind, ATimerFreedByItsOwnLinkIsNotTouchedAfterwards)
{
    TTimerPage page;
    auto* timer = page.New<TVellTimer>("Timer");
    TTitledInteractions::LinksOf(*timer).Items[0].TargetPageID = "page-2";
    QStringList followed;
    ComTest::TFakeGroup* root = page.Root.get();
    timer->OnTriggerLinkEvent = [root, &followed](TVellComponent* sender, int link) {
        root->RemoveObject(sender).reset(); // as a page load empties the page
        // Uses the captured reference after the sender is gone, which works only if the running
        // closure does not die with the timer that held it.
        followed << QString::number(link);
    };
    // Taken before the load, while the timer surely exists. The weak pointer does not keep it
    // alive, so its expiry proves the timer was really destroyed.
    const std::weak_ptr<const void> life = timer->LifeToken();
    TTimerPage::LoadInRunMode(page, *timer);
    page.Clock.Advance(1000);
    EXPECT_EQ(QStringList{"0"}, followed);
    EXPECT_TRUE(life.expired());
    EXPECT_NO_THROW(page.Clock.Advance(5000));
}

TEST(TimerKind, OffersOnlyTheLoadEventAndIsNoTarget)
{
    TTimerPage page;
    auto* timer = page.New<TVellTimer>("Timer");
    TInteractiveEventList events;
    timer->FillSupportedEvents(events);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("atLoad", events[0].EventType);
    EXPECT_FALSE(timer->IsSupportSetAsTarget());
    // A negative text gives 1000, the same interval that a timer has when none was set.
    EXPECT_EQ(1000, TVellTimer::IntervalFromText("-1"));
    EXPECT_EQ(2500, TVellTimer::IntervalFromText("2500"));
}
