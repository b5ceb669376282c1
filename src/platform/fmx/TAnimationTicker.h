#pragma once
// The frame clock every running animation shares. Animations that started in
// the same millisecond tick together from one scheduled call, so that a frame
// of many animations costs one wake-up instead of one timer per animation,
// while each animation still ticks every frame length after its own start.
#include "platform/rtl/TScheduler.h"

#include <QtGlobal>

#include <map>
#include <vector>

namespace Fmx {

class TAnimation;

class TAnimationTicker {
public:
    static TAnimationTicker& Instance();

    // The animation ticks once at dueMs (on the scheduler's clock).
    void Add(TAnimation* animation, qint64 dueMs);
    // Withdraws a pending tick; an animation without one is ignored.
    void Remove(TAnimation* animation);
    // The animation is dying: it is withdrawn, and a tick running it now
    // leaves it alone afterwards.
    void Forget(TAnimation* animation);

private:
    TAnimationTicker() = default;
    void Rearm();
    void Fire();
    void RunBucket(qint64 dueMs, std::vector<TAnimation*>& bucket, qint64 nowMs);

    // Animations by the time of their next tick, in the order they were added.
    std::map<qint64, std::vector<TAnimation*>> FBuckets;
    // The bucket added to last (map nodes stay put), cleared when it leaves.
    std::vector<TAnimation*>* FLastBucket = nullptr;
    qint64 FLastBucketDueMs = 0;
    Rtl::TScheduler::TCallId FCall = 0;
    qint64 FCallDueMs = 0;
    // The bucket being run, taken out of the map while it runs.
    std::vector<TAnimation*>* FRunning = nullptr;
    qint64 FRunningDueMs = 0;
    TAnimation* FCurrent = nullptr;
    bool FCurrentGone = false;
};

} // namespace Fmx
