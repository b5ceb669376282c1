#include "platform/fmx/TAnimationTicker.h"

#include "platform/fmx/TAnimation.h"

#include <algorithm>

namespace Fmx {

using Rtl::TScheduler;

TAnimationTicker& TAnimationTicker::Instance()
{
    // Never destroyed: animations that outlive main still withdraw from it.
    static auto* ticker = new TAnimationTicker;
    return *ticker;
}

void TAnimationTicker::Add(TAnimation* animation, qint64 dueMs)
{
    animation->FTickDueMs = dueMs;
    // A frame's animations nearly all go to the same next bucket: look it up once.
    if (!FLastBucket || FLastBucketDueMs != dueMs) {
        FLastBucket = &FBuckets[dueMs];
        FLastBucketDueMs = dueMs;
    }
    std::vector<TAnimation*>& bucket = *FLastBucket;
    // Most of a running bucket comes back one frame later: room for it at once.
    if (bucket.empty() && FRunning)
        bucket.reserve(FRunning->size());
    bucket.push_back(animation);
    // A bucket that runs rearms once it is done.
    if (!FRunning)
        Rearm();
}

void TAnimationTicker::Remove(TAnimation* animation)
{
    const qint64 due = animation->FTickDueMs;
    if (due < 0)
        return;
    animation->FTickDueMs = -1;
    if (FRunning && due == FRunningDueMs) {
        // Slots of the running bucket are only cleared: it is being walked.
        const auto slot = std::find(FRunning->begin(), FRunning->end(), animation);
        if (slot != FRunning->end()) {
            *slot = nullptr;
            return;
        }
    }
    const auto it = FBuckets.find(due);
    if (it == FBuckets.end())
        return;
    std::vector<TAnimation*>& bucket = it->second;
    bucket.erase(std::remove(bucket.begin(), bucket.end(), animation), bucket.end());
    if (bucket.empty()) {
        if (FLastBucket == &bucket)
            FLastBucket = nullptr;
        FBuckets.erase(it);
    }
}

void TAnimationTicker::Forget(TAnimation* animation)
{
    Remove(animation);
    if (animation == FCurrent)
        FCurrentGone = true;
}

// One scheduled call, for the earliest bucket. A call that a test's clock
// scope cancelled is no longer pending and is made again.
void TAnimationTicker::Rearm()
{
    if (FBuckets.empty())
        return;
    TScheduler& scheduler = TScheduler::Instance();
    const qint64 due = FBuckets.begin()->first;
    if (FCall && scheduler.IsPending(FCall)) {
        if (FCallDueMs <= due)
            return;
        scheduler.Cancel(FCall);
    }
    FCallDueMs = due;
    FCall = scheduler.CallLater(int(std::max<qint64>(due - scheduler.NowMs(), 0)), [this] { Fire(); });
}

void TAnimationTicker::Fire()
{
    FCall = 0;
    const qint64 now = TScheduler::Instance().NowMs();
    // The earliest bucket is what the call was made for; any others due by
    // now (a late wake-up on the real clock) run with it, in time order.
    bool first = true;
    while (!FBuckets.empty() && (first || FBuckets.begin()->first <= now)) {
        first = false;
        if (FLastBucket == &FBuckets.begin()->second)
            FLastBucket = nullptr;
        auto node = FBuckets.extract(FBuckets.begin());
        RunBucket(node.key(), node.mapped(), now);
    }
    Rearm();
}

void TAnimationTicker::RunBucket(qint64 dueMs, std::vector<TAnimation*>& bucket, qint64 nowMs)
{
    FRunning = &bucket;
    FRunningDueMs = dueMs;
    // Animations started or rescheduled while the bucket runs go to later
    // buckets; the walk sees only the slots it began with.
    for (size_t i = 0; i < bucket.size(); ++i) {
        TAnimation* animation = bucket[i];
        if (!animation)
            continue;
        bucket[i] = nullptr;
        animation->FTickDueMs = -1;
        FCurrent = animation;
        FCurrentGone = false;
        animation->Tick(nowMs);
        // The next frame, unless a handler ended it or scheduled it already.
        if (!FCurrentGone && animation->Running() && animation->FTickDueMs < 0)
            Add(animation, nowMs + TAnimation::FrameMs);
    }
    FCurrent = nullptr;
    FRunning = nullptr;
}

} // namespace Fmx
