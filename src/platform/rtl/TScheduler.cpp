#include "platform/rtl/TScheduler.h"

#include "platform/rtl/TFreeNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Rtl {

namespace {

// Set when the process's scheduler has been destroyed at exit.
constinit bool GSchedulerGone = false;

class TRealClock : public IClock {
public:
    TRealClock() { FTimer.start(); }
    qint64 NowMs() const override { return FTimer.elapsed(); }

private:
    QElapsedTimer FTimer;
};

struct TPendingCall {
    std::function<void()> Fn;
    bool HasOwner = false;
    std::weak_ptr<const void> OwnerLife;

    bool OwnerAlive() const { return !HasOwner || !OwnerLife.expired(); }
};

// Captures the owner's token where the call is made, so that the check later
// needs no pointer to the owner itself.
void TakeOwner(TPendingCall& call, const TFreeNotifier* owner)
{
    if (!owner)
        return;
    call.HasOwner = true;
    if (!owner->IsDestroying())
        call.OwnerLife = owner->LifeToken();
}

QThread* MainThread()
{
    if (auto* app = QCoreApplication::instance())
        return app->thread();
    return QThread::currentThread();
}

bool OnMainThread()
{
    return QThread::currentThread() == MainThread();
}

} // namespace

struct TScheduler::TImpl {
    using TKey = std::pair<qint64, TCallId>; // due time, then order of scheduling

    mutable std::mutex FLock;
    std::map<TKey, TPendingCall> FQueue;
    std::unordered_map<TCallId, qint64> FDueOf;
    TCallId FLastId = 0;

    TRealClock FRealClock;
    IClock* FClock = &FRealClock;

    // Lives on the main thread: target of queued calls and parent of the timer.
    // Dies with the application, since timers cannot outlive its event loop.
    QPointer<QObject> FContext;
    QTimer* FTimer = nullptr;

    TImpl()
    {
        FContext = new QObject;
        FTimer = new QTimer(FContext);
        FTimer->setSingleShot(true);
        FTimer->setTimerType(Qt::PreciseTimer);
        if (QThread::currentThread() != MainThread())
            FContext->moveToThread(MainThread());
        if (auto* app = QCoreApplication::instance()) {
            QObject::connect(app, &QObject::destroyed, [context = FContext] { delete context.data(); });
        }
    }

    ~TImpl()
    {
        if (FContext && FContext->thread() == QThread::currentThread())
            delete FContext.data();
    }

    bool UsesRealClock() const { return FClock == &FRealClock; }

    std::optional<qint64> NextDueLocked() const
    {
        if (FQueue.empty())
            return std::nullopt;
        return FQueue.begin()->first.first;
    }

    // Points the timer at the earliest due call; the manual clock needs none.
    void Rearm()
    {
        if (!FContext)
            return;
        if (!OnMainThread()) {
            QMetaObject::invokeMethod(FContext, [this] { Rearm(); }, Qt::QueuedConnection);
            return;
        }
        std::optional<qint64> next;
        {
            std::lock_guard guard(FLock);
            if (UsesRealClock())
                next = NextDueLocked();
        }
        if (!next) {
            FTimer->stop();
            return;
        }
        const qint64 wait = std::max<qint64>(0, *next - FClock->NowMs());
        FTimer->start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
    }

    // Takes the first call that is due by `now` and was scheduled no later
    // than `lastId`; calls scheduled while running wait for the next pass.
    bool TakeDue(qint64 now, TCallId lastId, TPendingCall& out)
    {
        std::lock_guard guard(FLock);
        for (auto it = FQueue.begin(); it != FQueue.end() && it->first.first <= now; ++it) {
            if (it->first.second > lastId)
                continue;
            out = std::move(it->second);
            FDueOf.erase(it->first.second);
            FQueue.erase(it);
            return true;
        }
        return false;
    }
};

TScheduler& TScheduler::Instance()
{
    static TScheduler instance;
    return instance;
}

TScheduler::TScheduler() : FImpl(std::make_unique<TImpl>())
{
    QObject::connect(FImpl->FTimer, &QTimer::timeout, FImpl->FContext, [this] {
        // An exception must not unwind through the event loop; the calls still
        // due run on the next turn.
        try {
            RunDue();
        } catch (const std::exception& error) {
            qWarning("TScheduler: deferred call failed: %s", error.what());
        } catch (...) {
            qWarning("TScheduler: deferred call failed");
        }
        FImpl->Rearm();
    });
}

TScheduler::~TScheduler()
{
    GSchedulerGone = true;
}

TScheduler::TCallId TScheduler::CallLater(int delayMs, std::function<void()> fn, const TFreeNotifier* owner)
{
    TPendingCall call;
    call.Fn = std::move(fn);
    TakeOwner(call, owner);
    TCallId id;
    {
        std::lock_guard guard(FImpl->FLock);
        id = ++FImpl->FLastId;
        if (!call.Fn || !call.OwnerAlive())
            return id;
        const qint64 due = FImpl->FClock->NowMs() + std::max(delayMs, 0);
        FImpl->FQueue.emplace(TImpl::TKey{due, id}, std::move(call));
        FImpl->FDueOf.emplace(id, due);
    }
    FImpl->Rearm();
    return id;
}

void TScheduler::Cancel(TCallId id)
{
    // Statics that use the scheduler take it when they are made, so that it
    // outlives them; one that did not and cancels at exit finds this flag
    // (a plain global, still readable) rather than the freed parts.
    if (GSchedulerGone)
        return;
    // The call's closure is destroyed outside the lock: it may own objects
    // whose destructors schedule or cancel calls themselves.
    TPendingCall dropped;
    {
        std::lock_guard guard(FImpl->FLock);
        auto found = FImpl->FDueOf.find(id);
        if (found == FImpl->FDueOf.end())
            return;
        auto node = FImpl->FQueue.extract(TImpl::TKey{found->second, id});
        FImpl->FDueOf.erase(found);
        if (node)
            dropped = std::move(node.mapped());
    }
}

bool TScheduler::IsPending(TCallId id) const
{
    std::lock_guard guard(FImpl->FLock);
    return FImpl->FDueOf.count(id) > 0;
}

void TScheduler::Queue(std::function<void()> fn, const TFreeNotifier* owner)
{
    if (!fn || !FImpl->FContext)
        return;
    TPendingCall call;
    call.Fn = std::move(fn);
    TakeOwner(call, owner);
    QMetaObject::invokeMethod(
        FImpl->FContext,
        [call = std::move(call)] {
            if (call.OwnerAlive())
                call.Fn();
        },
        Qt::QueuedConnection);
}

void TScheduler::SetClock(IClock* clock)
{
    {
        std::lock_guard guard(FImpl->FLock);
        IClock* next = clock ? clock : &FImpl->FRealClock;
        if (next == FImpl->FClock)
            return;
        // Keep each pending call's remaining wait across the change of time base.
        const qint64 shift = next->NowMs() - FImpl->FClock->NowMs();
        std::map<TImpl::TKey, TPendingCall> rebased;
        for (auto& [key, call] : FImpl->FQueue) {
            rebased.emplace(TImpl::TKey{key.first + shift, key.second}, std::move(call));
            FImpl->FDueOf[key.second] = key.first + shift;
        }
        FImpl->FQueue = std::move(rebased);
        FImpl->FClock = next;
    }
    FImpl->Rearm();
}

const IClock& TScheduler::Clock() const
{
    std::lock_guard guard(FImpl->FLock);
    return *FImpl->FClock;
}

qint64 TScheduler::NowMs() const
{
    std::lock_guard guard(FImpl->FLock);
    return FImpl->FClock->NowMs();
}

std::optional<qint64> TScheduler::NextDueMs() const
{
    std::lock_guard guard(FImpl->FLock);
    return FImpl->NextDueLocked();
}

TScheduler::TCallId TScheduler::LastCallId() const
{
    std::lock_guard guard(FImpl->FLock);
    return FImpl->FLastId;
}

void TScheduler::CancelAfter(TCallId lastKept)
{
    std::vector<TCallId> ids;
    {
        std::lock_guard guard(FImpl->FLock);
        for (const auto& entry : FImpl->FDueOf)
            if (entry.first > lastKept)
                ids.push_back(entry.first);
    }
    for (TCallId id : ids)
        Cancel(id);
}

int TScheduler::RunDue()
{
    qint64 now;
    TCallId lastId;
    {
        std::lock_guard guard(FImpl->FLock);
        now = FImpl->FClock->NowMs();
        lastId = FImpl->FLastId;
    }
    int ran = 0;
    TPendingCall call;
    while (FImpl->TakeDue(now, lastId, call)) {
        if (call.OwnerAlive()) {
            ++ran;
            call.Fn();
        }
        call = TPendingCall();
    }
    return ran;
}

void TManualClock::Advance(qint64 ms)
{
    const qint64 target = FNow + std::max<qint64>(ms, 0);
    TScheduler& scheduler = TScheduler::Instance();
    if (&scheduler.Clock() != this) {
        FNow = target;
        return;
    }
    // A call that keeps rescheduling itself with no delay would hold the
    // clock still for ever; give up loudly rather than hang.
    constexpr int MaxSteps = 1000000;
    for (int step = 0; step < MaxSteps; ++step) {
        const auto next = scheduler.NextDueMs();
        if (!next || *next > target) {
            FNow = target;
            return;
        }
        FNow = std::max(FNow, *next);
        scheduler.RunDue();
    }
    qWarning("TManualClock::Advance: calls keep falling due without time passing");
    FNow = target;
}

TManualClockScope::TManualClockScope()
{
    TScheduler& scheduler = TScheduler::Instance();
    FLastCallBefore = scheduler.LastCallId();
    scheduler.SetClock(&FClock);
}

TManualClockScope::~TManualClockScope()
{
    TScheduler& scheduler = TScheduler::Instance();
    scheduler.CancelAfter(FLastCallBefore);
    scheduler.SetClock(nullptr);
}

} // namespace Rtl
