/*
 * Checks when delayed and queued calls run, and when they are dropped. The scheduler is one shared
 * instance, so most tests open a TManualClockScope first: time then moves only through Advance,
 * and calls left over are cancelled when the scope ends. The last two tests use the real clock and
 * need a running QCoreApplication, whose event loop they turn with PumpUntil.
 */
#include <gtest/gtest.h>

#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

using Rtl::TFreeNotifier;
using Rtl::TManualClockScope;
using Rtl::TScheduler;

namespace {

TScheduler& Sched()
{
    return TScheduler::Instance();
}

// Turns the event loop until `done` holds; each turn waits for an event
// rather than for time.
template <class TPred>
void PumpUntil(TPred done)
{
    // Blocks until an event arrives instead of polling. The limit of 1000 turns ends the loop when
    // events keep coming but the condition stays false.
    for (int turn = 0; turn < 1000 && !done(); ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

} // namespace

TEST(TScheduler, ManualClockRunsCallsInDueOrderAndTiesInSchedulingOrder)
{
    TManualClockScope clock;
    std::vector<int> order;
    // Scheduled out of order on purpose. Advance(9) reaches only the zero-delay call, one more
    // millisecond reaches both calls due at 10, and the last step passes 30.
    Sched().CallLater(30, [&] { order.push_back(3); });
    Sched().CallLater(10, [&] { order.push_back(1); });
    Sched().CallLater(10, [&] { order.push_back(2); });
    Sched().CallLater(0, [&] { order.push_back(0); });

    QCoreApplication::processEvents(); // the event loop never runs manual-clock calls
    EXPECT_TRUE(order.empty());
    clock.Advance(9);
    EXPECT_EQ(order, (std::vector<int>{0}));
    clock.Advance(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    clock.Advance(100);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TScheduler, CallsScheduledByCallsRunWhenTheyFallInsideTheSpan)
{
    TManualClockScope clock;
    std::vector<qint64> ranAt;
    // A repeating tick, the way animations drive themselves.
    std::function<void()> tick = [&] {
        ranAt.push_back(Sched().NowMs());
        if (ranAt.size() < 10)
            Sched().CallLater(16, tick);
    };
    const qint64 start = Sched().NowMs();
    Sched().CallLater(16, tick);
    clock.Advance(50);
    // The ticks fall at 16, 32 and 48; the next would be at 64, beyond the span of 50. While a
    // call runs, the clock shows the time it was due, not the end of the span.
    ASSERT_EQ(ranAt.size(), 3u);
    EXPECT_EQ(ranAt[0] - start, 16);
    EXPECT_EQ(ranAt[2] - start, 48);
    EXPECT_EQ(Sched().NowMs() - start, 50);
}

TEST(TScheduler, RunDueLeavesCallsAddedMeanwhileForTheNextPass)
{
    TManualClockScope clock;
    int runs = 0;
    // Schedules itself with no delay and is therefore due again at once. RunDue must take only the
    // calls present when it starts, or it would not return.
    std::function<void()> again = [&] {
        ++runs;
        Sched().CallLater(0, again);
    };
    Sched().CallLater(0, again);
    EXPECT_EQ(Sched().RunDue(), 1);
    EXPECT_EQ(Sched().RunDue(), 1);
    EXPECT_EQ(runs, 2);
}

TEST(TScheduler, CancelAndIsPending)
{
    TManualClockScope clock;
    // The two calls add 1 and 10, so the sum tells which of them ran.
    int ran = 0;
    const auto kept = Sched().CallLater(5, [&] { ran += 1; });
    const auto cancelled = Sched().CallLater(5, [&] { ran += 10; });
    EXPECT_TRUE(Sched().IsPending(kept));
    Sched().Cancel(cancelled);
    Sched().Cancel(cancelled);   // twice: ignored
    Sched().Cancel(9999999999u); // unknown: ignored
    EXPECT_FALSE(Sched().IsPending(cancelled));
    clock.Advance(5);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Sched().IsPending(kept));
    Sched().Cancel(kept); // finished: ignored
}

TEST(TScheduler, CallIsDroppedWhenItsOwnerDiesFirst)
{
    TManualClockScope clock;
    int ran = 0;
    auto owner = std::make_unique<TFreeNotifier>();
    TFreeNotifier survivor;
    Sched().CallLater(5, [&] { ran += 1; }, owner.get());
    Sched().CallLater(5, [&] { ran += 10; }, &survivor);
    owner.reset();
    clock.Advance(5);
    EXPECT_EQ(ran, 10);
}

TEST(TScheduler, CallThatThrowsLeavesTheRestPending)
{
    TManualClockScope clock;
    int ran = 0;
    Sched().CallLater(1, [] { throw std::runtime_error("boom"); });
    Sched().CallLater(1, [&] { ++ran; });
    // The exception leaves Advance before the second call runs. RunDue then reports one call,
    // which shows that the throwing one is not tried again.
    EXPECT_THROW(clock.Advance(1), std::runtime_error);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Sched().RunDue(), 1);
    EXPECT_EQ(ran, 1);
}

TEST(TScheduler, ChangingTheClockKeepsTheRemainingWait)
{
    int ran = 0;
    TScheduler::TCallId id;
    {
        TManualClockScope outer;
        id = Sched().CallLater(100, [&] { ++ran; });
        outer.Advance(40);
        {
            TManualClockScope inner; // a different time base
            // 100 minus the 40 already passed leaves 60, whatever time the inner clock starts
            // from. The steps of 59 and 1 then find the exact moment.
            EXPECT_EQ(Sched().NextDueMs().value() - Sched().NowMs(), 60);
            inner.Advance(59);
            EXPECT_EQ(ran, 0);
            inner.Advance(1);
            EXPECT_EQ(ran, 1);
        }
    }
    EXPECT_FALSE(Sched().IsPending(id));
}

TEST(TScheduler, ScopeCancelsItsLeftoverCalls)
{
    TScheduler::TCallId id;
    {
        TManualClockScope clock;
        id = Sched().CallLater(1000, [] { FAIL() << "outlived its test"; });
    }
    // The delay of 1000 was never reached, so only the end of the scope can have removed the call.
    EXPECT_FALSE(Sched().IsPending(id));
}

TEST(TScheduler, RealClockRunsZeroDelayCallOnTheNextTurnOfTheEventLoop)
{
    bool ran = false;
    const auto id = Sched().CallLater(0, [&] { ran = true; });
    // Even with no delay the call does not run inside CallLater, so a caller can finish its own
    // work first.
    EXPECT_FALSE(ran);
    PumpUntil([&] { return ran; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Sched().IsPending(id));
}

TEST(TScheduler, QueueFromAWorkerRunsOnTheMainThreadAndHonoursTheOwner)
{
    auto owner = std::make_unique<TFreeNotifier>();
    std::atomic<int> ran{0};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        Sched().Queue([&] { ran += 10; }, owner.get());
        Sched().Queue([&] {
            ranOn = QThread::currentThread();
            ran += 1;
        });
    });
    // Joining before the owner is destroyed makes sure both calls are already queued when it dies.
    worker.join();
    owner.reset(); // dies before the main thread gets to the queued call
    PumpUntil([&] { return ran.load() != 0; });
    // One more turn gives a wrongly kept call the chance to run, which would raise the sum above
    // 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

