#pragma once
// The blink of a button's image that asks the user to look: the image is
// shown for one interval and hidden for the next, until stopped with the
// image shown. The steps run on the program's scheduler.
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

// The button whose image blinks.
class IImageBlinkTarget {
public:
    virtual ~IImageBlinkTarget() = default;
    // The image shows from now on, or is hidden.
    virtual void ShowBlinkImage(bool shown) = 0;
};

class TImageBlinker {
public:
    static constexpr int DefaultIntervalMs = 600;
    explicit TImageBlinker(IImageBlinkTarget& target) : FTarget(target) {}
    ~TImageBlinker();
    TImageBlinker(const TImageBlinker&) = delete;
    TImageBlinker& operator=(const TImageBlinker&) = delete;

    int Interval() const { return FInterval; }
    void SetInterval(int ms) { FInterval = ms; }
    // A second Play while playing keeps the one blink running.
    void Play();
    void Stop();
    bool IsPlay() const { return FIsPlay; }
    // Shows the image at once, also while blinking: the next step hides it.
    void ShowNow();

private:
    void Step();

    IImageBlinkTarget& FTarget;
    int FInterval = DefaultIntervalMs;
    bool FIsPlay = false;
    bool FShown = true;
    Rtl::TScheduler::TCallId FStep = 0;
    Rtl::TFreeNotifier FLife;
};
