#pragma once
// Animations of one value over time: a float or a colour moves from a start to
// a stop value along an easing curve. Frames come from the scheduler about
// every 16 ms, so a manual clock drives them in tests. The value reaches its
// target through a setter callback; an optional getter lets an animation start
// from wherever the value is now.
#include "platform/fmx/TEasing.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QtGlobal>

#include <functional>

namespace Fmx {

using TAlphaColor = quint32;

class TAnimation : public Rtl::TFreeNotifier {
public:
    using TNotifyEvent = std::function<void(TAnimation* sender)>;

    static constexpr int FrameMs = 16;

    TAnimation() = default;
    ~TAnimation() override;

    // Seconds; below a millisecond the animation jumps to its end on Start.
    double Duration() const { return FDuration; }
    void SetDuration(double seconds) { FDuration = seconds; }
    // Seconds waited after Start before the first frame.
    double Delay() const { return FDelay; }
    void SetDelay(double seconds) { FDelay = seconds; }
    TAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TAnimationType type) { FAnimationType = type; }
    TInterpolationType Interpolation() const { return FInterpolation; }
    void SetInterpolation(TInterpolationType interpolation) { FInterpolation = interpolation; }
    // Runs back to the start after reaching the stop value (once, or for ever with Loop).
    bool AutoReverse() const { return FAutoReverse; }
    void SetAutoReverse(bool on) { FAutoReverse = on; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool on) { FLoop = on; }
    // Runs from the stop value to the start value.
    bool Inverse() const { return FInverse; }
    void SetInverse(bool on) { FInverse = on; }

    bool Running() const { return FRunning; }
    // Seconds into the current run, and its eased fraction (0 while delayed).
    double CurrentTime() const { return FTime; }
    double NormalizedTime() const;

    // Starts (or restarts) from the beginning.
    void Start();
    // Finishes where the value is now.
    void StopAtCurrent();

    TNotifyEvent OnProcess; // after each frame has set the value
    TNotifyEvent OnFinish;

protected:
    // Before the first frame of a run (after the delay).
    virtual void FirstFrame() {}
    // Sets the target to the value at NormalizedTime().
    virtual void ProcessAnimation() = 0;

private:
    void StartImmediately();
    void ProcessTick(double deltaSeconds);
    void AdvanceTime(double deltaSeconds);
    void Frame();
    void Finish();
    // The shared frame clock calls Tick at each frame of a running animation.
    friend class TAnimationTicker;
    void Tick(qint64 nowMs);
    void ScheduleTick();
    void CancelTick();
    // Calls an event; false when the handler destroyed this animation.
    bool Fire(const TNotifyEvent& event);

    double FDuration = 0.2;
    double FDelay = 0;
    TAnimationType FAnimationType = TAnimationType::In;
    TInterpolationType FInterpolation = TInterpolationType::Linear;
    bool FAutoReverse = false;
    bool FLoop = false;
    bool FInverse = false;

    bool FRunning = false;
    bool FSavedInverse = false;
    int FTickCount = 0; // reversals done in a run that does not loop
    double FTime = 0;
    double FDelayTime = 0;
    qint64 FLastTickMs = 0;
    qint64 FTickDueMs = -1; // the next frame, on the scheduler's clock; -1 for none
};

// Animates a number.
class TFloatAnimation : public TAnimation {
public:
    double StartValue() const { return FStartValue; }
    void SetStartValue(double value) { FStartValue = value; }
    double StopValue() const { return FStopValue; }
    void SetStopValue(double value) { FStopValue = value; }
    // Takes the getter's value as the start value when a run begins.
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool on) { FStartFromCurrent = on; }
    double CurrentValue() const;

    std::function<void(double)> Setter;
    std::function<double()> Getter;

protected:
    void FirstFrame() override;
    void ProcessAnimation() override;

private:
    double FStartValue = 0;
    double FStopValue = 0;
    bool FStartFromCurrent = false;
};

// Animates an ARGB colour channel by channel.
class TColorAnimation : public TAnimation {
public:
    TAlphaColor StartValue() const { return FStartValue; }
    void SetStartValue(TAlphaColor value) { FStartValue = value; }
    TAlphaColor StopValue() const { return FStopValue; }
    void SetStopValue(TAlphaColor value) { FStopValue = value; }
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool on) { FStartFromCurrent = on; }
    TAlphaColor CurrentValue() const;

    // Each channel moves by the eased fraction, cut to a whole step and kept
    // within 0..255 when a curve overshoots.
    static TAlphaColor InterpolateColor(TAlphaColor from, TAlphaColor to, double t);

    std::function<void(TAlphaColor)> Setter;
    std::function<TAlphaColor()> Getter;

protected:
    void FirstFrame() override;
    void ProcessAnimation() override;

private:
    TAlphaColor FStartValue = 0xFFFFFFFF;
    TAlphaColor FStopValue = 0xFFFFFFFF;
    bool FStartFromCurrent = false;
};

} // namespace Fmx
