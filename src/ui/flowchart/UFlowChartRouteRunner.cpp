#include "ui/flowchart/UFlowChartRouteRunner.h"

#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

TThreadRouteRunner::~TThreadRouteRunner()
{
    if (FThread.joinable())
        FThread.join();
}

void TThreadRouteRunner::Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner)
{
    if (FThread.joinable())
        FThread.join();
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    // The owner's life is read here, on the main thread, where it dies.
    std::weak_ptr<const void> life = owner ? owner->LifeToken() : std::weak_ptr<const void>();
    const bool hasOwner = owner != nullptr;
    FThread = std::thread([&scheduler, input = std::move(input), done = std::move(done), life, hasOwner]() mutable {
        auto output = std::make_shared<TRouteOutput>(RouteChart(input));
        scheduler.Queue([output, done, life, hasOwner]() {
            if (!hasOwner || !life.expired())
                done(*output);
        });
    });
}
