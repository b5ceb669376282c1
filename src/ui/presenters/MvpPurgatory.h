#pragma once
// Deferred freeing. An object that must not die inside its own handler (a
// presenter closing itself from a button click) is handed to a holder, which
// frees it on a later turn of the event loop.
#include "base/core/Error.h"
#include "base/core/Types.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <vector>

// A call that the object's present state does not allow.
class EInvalidOperation : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// A held object that may ask to stay until a later pass (it is still busy).
class IPurgatoryItem {
public:
    virtual ~IPurgatoryItem() = default;
    virtual bool CanBeFreed() const = 0;
};

class TPurgatory : public Rtl::TFreeNotifier {
public:
    // While anything is held, the holder tries to free it this often.
    static constexpr int ClearIntervalMs = 10;

    TPurgatory() = default;
    ~TPurgatory() override;

    // Null and objects already held are ignored.
    void Add(Rtl::TFreeNotifier* instance);
    bool Contains(const Rtl::TFreeNotifier* instance) const;
    int Count() const { return int(FInstanceList.size()); }
    // Frees every held object except those that ask to stay.
    void Clear();
    bool IsTimerRunning() const;

private:
    struct THeld {
        Rtl::TFreeNotifier* Instance = nullptr;
        Rtl::TFreeNotifier::TNotifyId NotifyId = 0;
    };

    void StartTimer();
    void StopTimer();
    void OnTimer();
    void Forget(const Rtl::TFreeNotifier* instance);

    std::vector<THeld> FInstanceList;
    Rtl::TScheduler::TCallId FTimerHandle = 0;
};

// The text raised by Release when the holder is already gone.
QString PurgatoryMissingText();

// The presenters of both frameworks: an object that can be handed to its
// framework's holder and knows whether it is on its way out.
class TPurgatoryReleasable : public Rtl::TFreeNotifier {
public:
    enum class TObjectStateFlag { CallingFreeNotify, CallingRelease };
    using TObjectState = TEnumSet<TObjectStateFlag>;

    bool Released() const { return IsDestroying() || !FObjectState.IsEmpty(); }
    TObjectState ObjectState() const { return FObjectState; }

protected:
    // Hands the object to the holder; raises EInvalidOperation once the
    // holder is gone (the program is ending). Nothing while it is dying.
    void ReleaseTo(TPurgatory* holder);
    // Derived destructors call this first, before telling anyone.
    void MarkFreeing() { FObjectState.Include(TObjectStateFlag::CallingFreeNotify); }
    bool IsFreeing() const { return FObjectState.Contains(TObjectStateFlag::CallingFreeNotify); }

private:
    TObjectState FObjectState;
};
