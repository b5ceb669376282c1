#pragma once
// The life of a call object (THTTP, TFileUpload, TFileDownload...): made with
// new, tied to an owner, freed by itself when its transfer has been reported,
// or - silently, with the transfer cancelled - when its owner dies first. A
// handler may destroy the owner; the call is then freed after it returns.
#include "base/texts/UMessageID.h"
#include "platform/rtl/TFreeNotifier.h"

#include <functional>

class TServiceCall : public Rtl::TFreeNotifier {
public:
    explicit TServiceCall(Rtl::TFreeNotifier* owner);
    Rtl::TFreeNotifier* Owner() const { return FOwner; }
    bool IsDisposed() const { return FIsDisposed; }

protected:
    ~TServiceCall() override;

    // Runs a caller's handler unless the call is disposed. Returns false when
    // the call was disposed meanwhile; the caller then returns at once.
    bool RunHandler(const std::function<void()>& handler);
    // Frees the call now, or when the running handler returns.
    void Dispose();
    // The current language's text, or the English one before a language is loaded.
    static QString TextOf(TVellMessageID id, const char* english);
    // The owner is dying: stop the transfer so that nothing reports.
    virtual void CancelTransfer() = 0;

    // Reports from the event loop, unless the call is disposed first.
    void Later(std::function<void()> fn);

    // Follows the request this call runs. A request freed without reporting
    // to the call (cancelled from outside, as when every request is aborted
    // at logout or exit) would leave the call waiting for ever with a dead
    // pointer: forget (which clears that pointer) runs, and the call goes too,
    // silently.
    void WatchTransfer(Rtl::TFreeNotifier* transfer, std::function<void()> forget);
    // The transfer has reported (or is being cancelled by the call itself).
    void UnwatchTransfer();

private:
    void ForgetOwner();

    Rtl::TFreeNotifier* FTransfer = nullptr;
    Rtl::TFreeNotifier::TNotifyId FTransferGone = 0;

    Rtl::TFreeNotifier* FOwner = nullptr;
    Rtl::TFreeNotifier::TNotifyId FOwnerNotifyId = 0;
    bool FIsDisposed = false;
    int FInHandler = 0;
};
