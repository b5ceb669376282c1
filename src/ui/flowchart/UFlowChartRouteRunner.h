#pragma once
// Runs the flow chart's routing step away from the main thread and hands
// the result back on it. An interface so that tests decide when routing
// ends (to check what the chart does meanwhile).
#include "model/flowchart/UExecutor.h"
#include "ui/flowchart/UFlowChartRouting.h"

#include <functional>
#include <memory>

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

// Each run is a task of the program's worker pool, the one place background
// work of the page maps runs. A run works on its own copy of the layout, so
// freeing the runner only takes a run that still waits out of the queue; one
// already going ends on its own and delivers nothing once the owner is gone.
class TPoolRouteRunner : public IFlowChartRouteRunner {
public:
    ~TPoolRouteRunner() override;
    void Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner) override;

private:
    TWorkerTaskPtr FTask;
};
