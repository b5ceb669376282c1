#pragma once
// What the three kinds of interaction workers share: a running state and a
// finish report that reaches the parent at most once per run, so that a
// worker terminated after it finished is never counted twice.
#include "platform/rtl/TFreeNotifier.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include <functional>

class TInteractiveWorkBase : public Rtl::TFreeNotifier {
public:
    using TFinishHandler = std::function<void(TInteractiveWorkBase* sender, bool isByTerminate)>;

    TFinishHandler OnFinish;
    TInteractiveWorkStateType State() const { return FState; }
    bool IsRunning() const { return FState == TInteractiveWorkStateType::wsRunning; }
    // Reported since the last start.
    bool HasReported() const { return FReported; }

protected:
    void BeginRun()
    {
        FReported = false;
        FState = TInteractiveWorkStateType::wsRunning;
    }
    void ReportFinish(bool isByTerminate)
    {
        FState = TInteractiveWorkStateType::wsNone;
        if (FReported)
            return;
        FReported = true;
        if (OnFinish)
            OnFinish(this, isByTerminate);
    }

private:
    TInteractiveWorkStateType FState = TInteractiveWorkStateType::wsNone;
    bool FReported = false;
};
