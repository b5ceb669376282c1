#pragma once
// Runs the flow chart's routing step away from the main thread and hands
// the result back on it. An interface so that tests decide when routing
// ends (to check what the chart does meanwhile).
#include "ui/flowchart/UFlowChartRouting.h"

#include <functional>
#include <memory>
#include <thread>

namespace Rtl {
class TFreeNotifier;
}

class IFlowChartRouteRunner {
public:
    using TDone = std::function<void(TRouteOutput& output)>;

    virtual ~IFlowChartRouteRunner() = default;
    // Routes input; done runs later on the main thread, unless owner has died.
    // One run at a time: the canvas starts no run before the last has ended.
    virtual void Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner) = 0;
};

// One thread per run; freeing the runner waits for a run still going.
class TThreadRouteRunner : public IFlowChartRouteRunner {
public:
    ~TThreadRouteRunner() override;
    void Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner) override;

private:
    std::thread FThread;
};
