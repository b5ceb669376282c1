/*
 * Posts each routing run to the worker pool as a task that fills a shared job, followed by a
 * completion step that passes the job's output to the caller.
 */
#include "ui/flowchart/UFlowChartRouteRunner.h"

#include "platform/rtl/TFreeNotifier.h"

#include <QString>

namespace {

struct TRouteJob {
    TRouteInput Input;
    TRouteOutput Output;
};

} // namespace

TPoolRouteRunner::~TPoolRouteRunner()
{
    if (FTask)
        TExecutor::Remove(FTask);
}

void TPoolRouteRunner::Run(TRouteInput input, TDone done, const Rtl::TFreeNotifier* owner)
{
    // Both lambdas hold the job, so its input and output outlive this call, whichever of them
    // finishes with it last.
    auto job = std::make_shared<TRouteJob>();
    job->Input = std::move(input);
    FTask = TExecutor::Post([job](IWorkerTask&) { job->Output = RouteChart(job->Input); },
                            [job, done = std::move(done)](IWorkerTask& task) {
                                // A run taken off the pool unfinished still ends the
                                // chart's wait, without lines.
                                if (task.GetState() != TTaskState::stDone) {
                                    // Lines from a run that was cut short could be incomplete, so
                                    // none are handed on.
                                    job->Output.Lines->Clear();
                                    job->Output.Error = QStringLiteral("routing was stopped before it ended");
                                }
                                done(job->Output);
                            },
                            owner);
}
