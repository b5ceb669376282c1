/*
 * Runs the checked targets of a behaviour by giving each its own target worker and counting the
 * finishes they report. Start builds the workers, then starts the first one or, in parallel mode,
 * all of them. TargetFinished counts, starts the next target in sequence mode and reports once the
 * count reaches the number of workers. Terminate only passes the stop on, so a running worker
 * still ends through that same count.
 */
#include "model/interactions/UVellInteractiveWorker.h"

#include "model/components/core/UVellComponent.h"

#include <QUuid>

TInteractiveWorker::TInteractiveWorker(TVellComponent* source) : FSource(source)
{
    FID = QUuid::createUuid().toString(QUuid::WithoutBraces)
        + (source ? QStringLiteral("_source_") + QLatin1String(typeid(*source).name()) : QStringLiteral("_"));
}

bool TInteractiveWorker::Occupies(const TVellComponent* com) const
{
    // An idle worker occupies nothing, not even its own source.
    if (!IsRunning() || !com)
        return false;
    if (Source() == com)
        return true;
    for (const auto& target : FItems.Items)
        if (target->IsRunning() && target->Target() && target->Target()->TargetCom() == com)
            return true;
    return false;
}

void TInteractiveWorker::Start(TInteractiveBehaviour* behaviour)
{
    FBehaviour = behaviour;
    if (!behaviour || IsRunning())
        return;
    try {
        FItems.Clear();
        FItemFinishCount = 0;
        FTerminating = false;
        for (const auto& target : behaviour->TargetItems.Items) {
            if (!target->IsChecked)
                continue;
            auto worker = std::make_unique<TInteractiveTargetWorker>(target.get());
            worker->OnFinish = [this](TInteractiveWorkBase*, bool byTerminate) { TargetFinished(byTerminate); };
            FItems.Add(std::move(worker));
        }
        BeginRun();
        // With no checked target nothing would ever report, so the call is made here: the count
        // becomes 1, which is not below 0, and the run ends.
        if (FItems.IsEmpty()) {
            TargetFinished(false);
            return;
        }
        if (behaviour->ExecMode == TInteractiveExecuteMode::emParallel) {
            for (int i = 0; i < FItems.Count() && IsRunning() && !FTerminating; ++i)
                if (!FItems.At(i)->HasReported())
                    FItems.At(i)->Start();
        } else {
            FItems.At(0)->Start();
        }
    } catch (const std::exception&) {
        // A behaviour that cannot start leaves the worker idle; it still
        // reports, so that the run time does not wait for it.
        ReportFinish(false);
    }
}

void TInteractiveWorker::TargetFinished(bool isByTerminate)
{
    ++FItemFinishCount;
    // The target that reports last decides whether the whole run counts as terminated.
    if (FItemFinishCount >= FItems.Count()) {
        ReportFinish(isByTerminate);
        return;
    }
    const TInteractiveBehaviour* behaviour = Behaviour();
    // The count is also the index of the next target: after the first of three finishes it is 1,
    // so At(1) starts.
    if (behaviour && behaviour->ExecMode == TInteractiveExecuteMode::emSequence && !isByTerminate && IsRunning()
        && !FTerminating)
        FItems.At(FItemFinishCount)->Start();
}

void TInteractiveWorker::Terminate()
{
    if (!IsRunning()) {
        ReportFinish(true);
        return;
    }
    // Set before the loop, so that a target reporting while it is stopped does not make
    // TargetFinished start the next one.
    FTerminating = true;
    for (int i = 0; i < FItems.Count(); ++i)
        if (!FItems.At(i)->HasReported())
            FItems.At(i)->Terminate();
}
