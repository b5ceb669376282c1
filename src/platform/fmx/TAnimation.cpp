/*
 * Drives a value from start to stop over time. Start sets up the run and asks the shared ticker
 * for a frame; each Tick turns the elapsed clock time into a step, AdvanceTime moves FTime and
 * decides on turning, wrapping or ending, and ProcessAnimation hands the value to the setter.
 * NormalizedTime links the two halves: the subclasses compute their value from it alone. Event
 * handlers may restart, stop or destroy the animation, so members are touched after an event only
 * once Fire has returned true.
 */
#include "platform/fmx/TAnimation.h"

#include "platform/fmx/TAnimationTicker.h"

#include <algorithm>
#include <cmath>

namespace Fmx {

using Rtl::TScheduler;

TAnimation::~TAnimation()
{
    NotifyFreeing();
    // The ticker keeps plain pointers. Forget also marks a tick that is running now, so that the
    // ticker does not touch this object after its handler returns.
    TAnimationTicker::Instance().Forget(this);
}

double TAnimation::NormalizedTime() const
{
    if (FDuration > 0 && FDelayTime <= 0) {
        // The plain straight line, the common case, needs no easing call.
        if (FInterpolation == TInterpolationType::Linear)
            return FTime / FDuration;
        // An inverse run counts FTime down, so it retraces the same curve backwards.
        return Interpolate(FInterpolation, FAnimationType, FTime, 0, 1, FDuration);
    }
    return 0;
}

void TAnimation::Start()
{
    if (!FLoop)
        FTickCount = 0;
    // An auto-reversing run flips FInverse on its way. Restarting on the way back must begin in
    // the original direction, so the saved one is restored; a fresh start saves it.
    if (FAutoReverse) {
        if (FRunning)
            FInverse = FSavedInverse;
        else
            FSavedInverse = FInverse;
    }
    if (std::abs(FDuration) < 0.001) {
        StartImmediately();
        return;
    }
    FDelayTime = std::max(FDelay, 0.0);
    FRunning = true;
    FTime = FInverse ? FDuration : 0;
    FLastTickMs = TScheduler::Instance().NowMs();
    // Scheduled before the first frame because the handler may stop or destroy the animation;
    // nothing may follow Frame here.
    ScheduleTick();
    if (FDelayTime <= 0) {
        FirstFrame();
        Frame();
    }
}

// No time to animate over: show the end value and finish at once.
void TAnimation::StartImmediately()
{
    CancelTick();
    const double duration = FDuration;
    // Clears what a delayed run left over, as NormalizedTime gives 0 during a delay. With a
    // duration of 1, FTime is directly the end fraction: 1, or 0 when inverse.
    FDelayTime = 0;
    FDuration = 1;
    FTime = FInverse ? 0 : 1;
    FRunning = true;
    ProcessAnimation();
    // Restored before the event, so handlers see the duration that was set.
    FDuration = duration;
    if (!Fire(OnProcess))
        return;
    FRunning = false;
    FTime = 0;
    Fire(OnFinish);
}

void TAnimation::StopAtCurrent()
{
    if (!FRunning)
        return;
    CancelTick();
    if (FAutoReverse)
        FInverse = FSavedInverse;
    FRunning = false;
    Fire(OnFinish);
}

void TAnimation::ProcessTick(double deltaSeconds)
{
    if (!FRunning)
        return;
    if (FDelayTime > 0) {
        // Time beyond the delay is dropped: a delay of 0.03 ends on the second 16 ms tick, and the
        // run still starts at its first frame.
        FDelayTime -= deltaSeconds;
        if (FDelayTime <= 0) {
            FDelayTime = 0;
            FTime = FInverse ? FDuration : 0;
            FirstFrame();
            Frame();
        }
        return;
    }
    AdvanceTime(deltaSeconds);
    // Remembered before the handlers run, as they can change FRunning. The end value is set before
    // OnFinish fires.
    const bool finished = !FRunning;
    ProcessAnimation();
    if (!Fire(OnProcess))
        return;
    // A handler may have started the animation again.
    if (finished && !FRunning)
        Finish();
}

// Moves the time on; at either end it turns round, wraps or ends the run.
void TAnimation::AdvanceTime(double deltaSeconds)
{
    // Frame times are sums of millisecond steps that binary fractions cannot
    // hold exactly; without a margin an end could be missed by a hair and a
    // whole frame.
    constexpr double Margin = 1e-9;
    FTime += FInverse ? -deltaSeconds : deltaSeconds;
    if (FTime >= FDuration - Margin) {
        FTime = FDuration;
        if (FLoop) {
            if (FAutoReverse)
                FInverse = true;
            else
                FTime = 0;
        } else if (FAutoReverse && FTickCount == 0) {
            // The first end reached turns the run round, the second ends it, whichever direction
            // it started in.
            ++FTickCount;
            FInverse = true;
        } else {
            FRunning = false;
        }
    } else if (FTime <= Margin) {
        FTime = 0;
        if (FLoop) {
            if (FAutoReverse)
                FInverse = false;
            else
                FTime = FDuration;
        } else if (FAutoReverse && FTickCount == 0) {
            ++FTickCount;
            FInverse = false;
        } else {
            FRunning = false;
        }
    }
}

void TAnimation::Frame()
{
    ProcessAnimation();
    Fire(OnProcess);
}

void TAnimation::Finish()
{
    CancelTick();
    // Puts back the direction the run began with, which the next Start will save again.
    if (FAutoReverse)
        FInverse = FSavedInverse;
    Fire(OnFinish);
}

void TAnimation::Tick(qint64 nowMs)
{
    const double delta = double(nowMs - FLastTickMs) / 1000.0;
    FLastTickMs = nowMs;
    ProcessTick(delta);
}

void TAnimation::ScheduleTick()
{
    // A restart keeps the tick already due. Restarted at 1010 with a tick due at 1016, the run
    // advances by 6 ms there, since Start has reset FLastTickMs.
    if (FTickDueMs >= 0)
        return;
    TAnimationTicker::Instance().Add(this, TScheduler::Instance().NowMs() + FrameMs);
}

void TAnimation::CancelTick()
{
    TAnimationTicker::Instance().Remove(this);
}

bool TAnimation::Fire(const TNotifyEvent& event)
{
    if (!event)
        return true;
    const auto life = LifeToken();
    // A copy: the handler may replace the event or destroy this animation.
    TNotifyEvent handler = event;
    handler(this);
    return !life.expired();
}

double TFloatAnimation::CurrentValue() const
{
    return FStartValue + (FStopValue - FStartValue) * NormalizedTime();
}

void TFloatAnimation::FirstFrame()
{
    // Replaces the stored start value for later runs too. Turning round or wrapping does not read
    // the getter again.
    if (FStartFromCurrent && Getter)
        FStartValue = Getter();
}

void TFloatAnimation::ProcessAnimation()
{
    if (Setter)
        Setter(CurrentValue());
}

TAlphaColor TColorAnimation::InterpolateColor(TAlphaColor from, TAlphaColor to, double t)
{
    TAlphaColor result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        // From 0 to 255 at 0.5 gives 127, from 255 to 0 gives 128, as the step is cut towards
        // zero. From 200 to 250 at 1.2 would be 260 and is held at 255.
        const int channel = std::clamp(a + int(std::trunc((b - a) * t)), 0, 255);
        result |= TAlphaColor(channel) << shift;
    }
    return result;
}

TAlphaColor TColorAnimation::CurrentValue() const
{
    return InterpolateColor(FStartValue, FStopValue, NormalizedTime());
}

void TColorAnimation::FirstFrame()
{
    if (FStartFromCurrent && Getter)
        FStartValue = Getter();
}

void TColorAnimation::ProcessAnimation()
{
    if (Setter)
        Setter(CurrentValue());
}

} // namespace Fmx
