#pragma once
// The one place where deferred work is scheduled. Every delayed call runs on
// the main thread, carries an optional owner and is dropped when that owner has
// died. Time comes from an injectable clock so that tests never sleep.
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

namespace Rtl {

class TFreeNotifier;

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic milliseconds.
    virtual qint64 NowMs() const = 0;
};

class TScheduler {
public:
    using TCallId = quint64;

    // The process-wide scheduler, created on first use (on the main thread).
    static TScheduler& Instance();

    // Runs fn once on the main thread after delayMs milliseconds (0: on the
    // next turn of the event loop). Never runs when the owner has died first.
    TCallId CallLater(int delayMs, std::function<void()> fn, const TFreeNotifier* owner = nullptr);
    // Cancels a pending call; unknown or finished ids are ignored.
    void Cancel(TCallId id);
    bool IsPending(TCallId id) const;

    // From any thread: runs fn on the main thread soon, without waiting.
    void Queue(std::function<void()> fn, const TFreeNotifier* owner = nullptr);

    // Tests: replace the clock (nullptr restores the real one). With a manual
    // clock, due calls run only when the clock advances (or on RunDue), never
    // from the event loop. Pending calls keep their remaining wait across a
    // change of clock.
    void SetClock(IClock* clock);
    const IClock& Clock() const;
    qint64 NowMs() const;
    // Runs every call that is due now, in due order (first scheduled first on
    // ties); returns how many ran. Calls scheduled while it runs wait for the
    // next pass, so a call that reschedules itself cannot trap it.
    int RunDue();

    // The due time of the earliest pending call, on the current clock.
    std::optional<qint64> NextDueMs() const;
    // The id given to the latest call; with CancelAfter, drops every call made
    // after a point (TManualClockScope uses it so calls never leak across tests).
    TCallId LastCallId() const;
    void CancelAfter(TCallId lastKept);

    ~TScheduler();

private:
    TScheduler();
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// A clock that moves only when told; advancing it runs the calls that fall due.
class TManualClock : public IClock {
public:
    explicit TManualClock(qint64 startMs = 1000) : FNow(startMs) {}
    qint64 NowMs() const override { return FNow; }
    // Moves the time forward step by step through every due call, so that a
    // call scheduled by another call still runs when it falls inside the span.
    // Advance(0) runs what is due now.
    void Advance(qint64 ms);

private:
    qint64 FNow;
};

// Installs a manual clock for the life of a test and restores the real one.
// Calls scheduled during its life and still pending at its end are cancelled,
// so that no closure outlives the test that made it.
class TManualClockScope {
public:
    TManualClockScope();
    ~TManualClockScope();
    TManualClock& Clock() { return FClock; }
    void Advance(qint64 ms) { FClock.Advance(ms); }

private:
    TManualClock FClock;
    TScheduler::TCallId FLastCallBefore = 0;
};

} // namespace Rtl
