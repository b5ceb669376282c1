/*
 * Drives float and colour animations with a clock that moves only when a test advances it, so that
 * every frame is exact and no test waits. A small fixture records the values an animation sets and
 * how often it finishes. The tests cover the plain run, reversing, looping, delay, zero duration,
 * and animations that are destroyed or restarted from their own callbacks.
 */
#include <gtest/gtest.h>

#include "platform/fmx/TAnimation.h"

#include <memory>
#include <vector>

using Fmx::TAnimation;
using Fmx::TColorAnimation;
using Fmx::TFloatAnimation;
using Rtl::TManualClockScope;

namespace {

// The tests measure time in frames of this many milliseconds, so that advancing by n frames gives
// n ticks.
constexpr int Frame = TAnimation::FrameMs;

// A float animation from 0 to 100 over 20 frames that records what it did.
struct TFloatFixture {
    // The callbacks set in the constructor hold the address of this fixture, so it must not be
    // copied or moved.
    TFloatAnimation Ani;
    std::vector<double> Values;
    int Finished = 0;

    TFloatFixture()
    {
        // The duration is in seconds: 20 frames of 16 ms are 0.32. Each frame then moves the value
        // by 5.
        Ani.SetDuration(20 * Frame / 1000.0);
        Ani.SetStartValue(0);
        Ani.SetStopValue(100);
        Ani.Setter = [this](double v) { Values.push_back(v); };
        Ani.OnFinish = [this](TAnimation* sender) {
            EXPECT_EQ(sender, &Ani);
            // The animation must count as stopped before it calls OnFinish; otherwise a handler
            // could not start it again.
            EXPECT_FALSE(sender->Running());
            ++Finished;
        };
    }
    // Gives -1 when nothing was set yet, a value outside the range of 0 to 100 that no frame
    // produces.
    double Last() const { return Values.empty() ? -1 : Values.back(); }
    double Max() const { return *std::max_element(Values.begin(), Values.end()); }
};

} // namespace

TEST(TAnimation, RunsFromStartToStopAndFinishesOnce)
{
    // Declared before the animation and so destroyed after it. The other tests keep the same
    // order.
    TManualClockScope clock;
    TFloatFixture f;
    int processed = 0;
    f.Ani.OnProcess = [&](TAnimation*) { ++processed; };
    f.Ani.Start();
    EXPECT_TRUE(f.Ani.Running());
    ASSERT_EQ(f.Values.size(), 1u);
    EXPECT_EQ(f.Last(), 0); // the first frame is set at once

    clock.Advance(10 * Frame);
    EXPECT_NEAR(f.Last(), 50, 1e-6);
    EXPECT_EQ(f.Finished, 0);

    clock.Advance(10 * Frame);
    EXPECT_EQ(f.Last(), 100);
    EXPECT_FALSE(f.Ani.Running());
    EXPECT_EQ(f.Finished, 1);
    // 20 ticks and the frame that Start() sets at once make 21.
    EXPECT_EQ(processed, 21);

    clock.Advance(50 * Frame);
    EXPECT_EQ(f.Values.size(), 21u); // no ticks after the end
    EXPECT_EQ(f.Finished, 1);
}

TEST(TAnimation, EasingShapesTheValues)
{
    TManualClockScope clock;
    TFloatFixture f;
    f.Ani.SetInterpolation(Fmx::TInterpolationType::Quadratic);
    f.Ani.SetAnimationType(Fmx::TAnimationType::Out);
    f.Ani.Start();
    clock.Advance(10 * Frame);
    // Half of the time with Quadratic Out is 1 - 0.5 * 0.5 = 0.75 of the way, where a linear run
    // would stand at 50.
    EXPECT_NEAR(f.Last(), 75, 1e-6);
}

TEST(TAnimation, StopAtCurrentKeepsTheValue)
{
    TManualClockScope clock;
    TFloatFixture keep;
    keep.Ani.Start();
    clock.Advance(5 * Frame);
    const size_t frames = keep.Values.size();
    // Stopping sets no further value, neither the current one again nor the end value, but it does
    // report a finish.
    keep.Ani.StopAtCurrent();
    EXPECT_EQ(keep.Values.size(), frames);
    EXPECT_NEAR(keep.Last(), 25, 1e-6);
    EXPECT_EQ(keep.Finished, 1);
    clock.Advance(50 * Frame);
    EXPECT_EQ(keep.Values.size(), frames);
}

TEST(TAnimation, AutoReverseGoesThereAndBackOnceAndRestoresInverse)
{
    TManualClockScope clock;
    TFloatFixture f;
    f.Ani.SetAutoReverse(true);
    f.Ani.Start();
    clock.Advance(20 * Frame);
    EXPECT_EQ(f.Last(), 100);
    // The duration counts for one leg. At the top the animation turns round without a finish, and
    // the whole trip takes 40 frames.
    EXPECT_TRUE(f.Ani.Running());
    clock.Advance(10 * Frame);
    EXPECT_NEAR(f.Last(), 50, 1e-6);
    clock.Advance(10 * Frame);
    EXPECT_EQ(f.Last(), 0);
    EXPECT_FALSE(f.Ani.Running());
    EXPECT_EQ(f.Finished, 1);
    // The way back must not leave the direction turned, or the next Start() would run from 100 to
    // 0.
    EXPECT_FALSE(f.Ani.Inverse());
}

TEST(TAnimation, LoopRepeatsUntilStopped)
{
    TManualClockScope clock;
    TFloatFixture wrap;
    wrap.Ani.SetLoop(true);
    wrap.Ani.Start();
    clock.Advance(20 * Frame);
    EXPECT_EQ(wrap.Last(), 0); // wrapped round to the start
    clock.Advance(5 * Frame);
    EXPECT_NEAR(wrap.Last(), 25, 1e-6);

    TFloatFixture pingPong;
    pingPong.Ani.SetLoop(true);
    pingPong.Ani.SetAutoReverse(true);
    pingPong.Ani.Start();
    clock.Advance(200 * Frame); // ten legs: 0 -> 100 -> 0 ... -> 0, no frame lost on the way
    EXPECT_NEAR(pingPong.Last(), 0, 1e-6);
    // 20 frames up to 100 and 10 down again, which gives 50.
    clock.Advance(30 * Frame);
    EXPECT_NEAR(pingPong.Last(), 50, 1e-6); // on the way down again

    // Neither turning round nor starting over counts as a finish; in a loop that comes only with a
    // stop.
    EXPECT_EQ(wrap.Finished + pingPong.Finished, 0);
    EXPECT_TRUE(pingPong.Ani.Running());
    pingPong.Ani.StopAtCurrent();
    EXPECT_EQ(pingPong.Finished, 1);
}

TEST(TAnimation, InverseRunsFromStopToStart)
{
    TManualClockScope clock;
    TFloatFixture f;
    f.Ani.SetInverse(true);
    f.Ani.Start();
    // Start and stop value change places, so the first frame already sets 100.
    EXPECT_EQ(f.Last(), 100);
    clock.Advance(20 * Frame);
    EXPECT_EQ(f.Last(), 0);
    EXPECT_EQ(f.Finished, 1);
}

TEST(TAnimation, DelayHoldsTheFirstFrameAndStartFromCurrentReadsThen)
{
    TManualClockScope clock;
    TFloatFixture f;
    double current = 10;
    f.Ani.Getter = [&] { return current; };
    f.Ani.SetStartFromCurrent(true);
    // 100 ms lies between 6 frames (96 ms) and 7 frames (112 ms), so the delay ends with the
    // seventh tick.
    f.Ani.SetDelay(0.1);
    f.Ani.Start();
    current = 40; // changes during the delay
    clock.Advance(6 * Frame);
    EXPECT_TRUE(f.Values.empty());
    clock.Advance(Frame); // 112 ms: the delay is over
    ASSERT_EQ(f.Values.size(), 1u);
    EXPECT_EQ(f.Last(), 40);
    // The value read at the end of the delay replaces the start value of 0 for good.
    EXPECT_EQ(f.Ani.StartValue(), 40);
    clock.Advance(10 * Frame);
    // Half way from 40 to 100. The run counts from the tick at 112 ms; counted from 100 ms the
    // value would already be 72.25.
    EXPECT_NEAR(f.Last(), 70, 1e-6);
}

TEST(TAnimation, NoDurationJumpsToTheEndAtOnce)
{
    TManualClockScope clock;
    TFloatFixture f;
    f.Ani.SetDuration(0);
    f.Ani.Start();
    // The end value is the only one set: 0 must not flash up first, and the finish comes within
    // Start() itself.
    EXPECT_EQ(f.Values, (std::vector<double>{100}));
    EXPECT_EQ(f.Finished, 1);
    EXPECT_FALSE(f.Ani.Running());
    EXPECT_EQ(f.Ani.Duration(), 0);
}

TEST(TAnimation, DyingDuringARunOrInItsOwnFinishIsSafe)
{
    TManualClockScope clock;
    int set = 0;
    auto ani = std::make_unique<TFloatAnimation>();
    ani->Setter = [&](double) { ++set; };
    ani->Start();
    // Destroying a running animation has to take it off the clock. The single value counted below
    // is the one from Start().
    ani.reset();
    clock.Advance(100 * Frame);
    EXPECT_EQ(set, 1);

    auto selfFreeing = std::make_unique<TFloatAnimation>();
    // The handler destroys the animation that is calling it, so the animation must not touch any
    // of its members once OnFinish returns.
    selfFreeing->OnFinish = [&](TAnimation*) { selfFreeing.reset(); };
    selfFreeing->Start();
    clock.Advance(100 * Frame);
    EXPECT_EQ(selfFreeing, nullptr);
}

// Animations share their frames: one that frees a neighbour of the same
// frame (started in the same millisecond), before or after itself, leaves
// the rest running; one started later keeps its own frame times.
TEST(TAnimation, AFrameSurvivesNeighboursFreedAndKeepsEachStartsPhase)
{
    TManualClockScope clock;
    std::vector<std::unique_ptr<TFloatAnimation>> anis;
    std::vector<int> frames(4, 0);
    for (int i = 0; i < 4; ++i) {
        auto ani = std::make_unique<TFloatAnimation>();
        ani->SetDuration(20 * Frame / 1000.0);
        // The index is captured by value, since the loop variable is gone when the frames arrive.
        ani->Setter = [&frames, i](double) { ++frames[i]; };
        anis.push_back(std::move(ani));
    }
    // The second one frees the first and the third at its second frame.
    anis[1]->OnProcess = [&](TAnimation*) {
        // The start is the first frame, so this happens at the first tick, while the shared frame
        // still has the third animation ahead of it.
        if (frames[1] == 2) {
            anis[0].reset();
            anis[2].reset();
        }
    };
    for (int i = 0; i < 3; ++i)
        anis[i]->Start();
    // Puts the fourth animation 5 ms behind the others, so its ticks never fall together with
    // theirs.
    clock.Advance(5);
    qint64 lastTick = 0;
    anis[3]->OnProcess = [&](TAnimation*) { lastTick = clock.Clock().NowMs(); };
    const qint64 started = clock.Clock().NowMs();
    anis[3]->Start();
    // 47 ms after the fourth start and 52 ms after the others: they have passed 16, 32 and 48 ms,
    // while the fourth has passed only 16 and 32.
    clock.Advance(3 * Frame - 1);
    EXPECT_EQ(anis[0], nullptr);
    EXPECT_EQ(anis[2], nullptr);
    EXPECT_EQ(frames[1], 4); // the start, then a frame each 16 ms
    EXPECT_EQ(frames[3], 3);
    EXPECT_EQ(lastTick, started + 2 * Frame);
    clock.Advance(30 * Frame);
    EXPECT_FALSE(anis[1]->Running());
    EXPECT_FALSE(anis[3]->Running());
}

TEST(TAnimation, RestartFromFinishRunsAgain)
{
    TManualClockScope clock;
    TFloatFixture f;
    int runs = 0;
    // Replaces the counting handler of the fixture. The first finish starts a new run from within
    // the callback, the second leaves the animation stopped.
    f.Ani.OnFinish = [&](TAnimation* sender) {
        if (++runs < 2)
            sender->Start();
    };
    f.Ani.Start();
    clock.Advance(20 * Frame);
    EXPECT_TRUE(f.Ani.Running());
    clock.Advance(20 * Frame);
    EXPECT_FALSE(f.Ani.Running());
    EXPECT_EQ(runs, 2);
}

TEST(TColorAnimation, ChannelsMoveSeparatelyAndStayInRange)
{
    struct TCase {
        Fmx::TAlphaColor From, To;
        double T;
        Fmx::TAlphaColor Expected;
    };
    // The change of a channel is cut towards zero and then added. In the second row red goes from
    // 255 to 0: a quarter is -63.75, cut to -63, which gives 192 or 0xC0. Rounding the result
    // instead would give 0xBF.
    const TCase cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.5, 0xFF7F7F7F},
        {0x00FF0000, 0xFF0000FF, 0.25, 0x3FC0003F},
        {0xFF102030, 0xFF102030, 0.7, 0xFF102030},
        {0xFF00FF00, 0xFFFF0000, 1.2, 0xFFFF0000}, // overshoot is held at the channel limits
        {0xFF00FF00, 0xFFFF0000, -0.2, 0xFF00FF00},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TColorAnimation::InterpolateColor(c.From, c.To, c.T), c.Expected) << std::hex << c.Expected;

    TManualClockScope clock;
    TColorAnimation ani;
    Fmx::TAlphaColor colour = 0xFF000000;
    // Getter and Setter share one variable. The start colour must be read once at the beginning,
    // or each frame would start from the last one and the half-way value would be off.
    ani.Getter = [&] { return colour; };
    ani.Setter = [&](Fmx::TAlphaColor v) { colour = v; };
    ani.SetStartFromCurrent(true);
    ani.SetStopValue(0xFF0000FF);
    ani.SetDuration(0.32);
    ani.Start();
    clock.Advance(10 * Frame);
    // Half of 255 is 127.5, cut to 127 or 0x7F. Alpha is 0xFF at both ends and does not move.
    EXPECT_EQ(colour, 0xFF00007F);
    clock.Advance(10 * Frame);
    EXPECT_EQ(colour, 0xFF0000FF);
}
