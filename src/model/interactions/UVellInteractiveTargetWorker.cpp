/*
 * Builds one command worker for each checked command of the target and counts their finish reports
 * until the run can be reported upward. In sequence mode a report starts the next command; in
 * parallel mode one loop starts them all. Each finished run of an auto-recovery target flips
 * ShouldRecovery, so the following run goes the other way.
 */
#include "model/interactions/UVellInteractiveTargetWorker.h"

void TInteractiveTargetWorker::ShiftDelays(TInteractiveTarget& target, bool forward)
{
    auto& commands = target.CommandItems.Items;
    if (commands.size() < 2)
        return;
    // Waits 1, 2, 3 become 2, 3, 1, which played from the end gives 1, 3, 2; the other branch
    // restores 1, 2, 3.
    if (forward) {
        const qint32 first = commands.front()->UsedDelay;
        for (size_t i = 0; i + 1 < commands.size(); ++i)
            commands[i]->UsedDelay = commands[i + 1]->UsedDelay;
        commands.back()->UsedDelay = first;
    } else {
        const qint32 last = commands.back()->UsedDelay;
        for (size_t i = commands.size() - 1; i > 0; --i)
            commands[i]->UsedDelay = commands[i - 1]->UsedDelay;
        commands.front()->UsedDelay = last;
    }
}

void TInteractiveTargetWorker::Start()
{
    TInteractiveTarget* target = Target();
    if (!target || IsRunning())
        return;
    FItems.Clear();
    FItemFinishCount = 0;
    FTerminating = false;
    FIsRecoveryRun = target->IsAutoRecovery && target->ShouldRecovery;
    const bool sequence = target->ExecMode == TInteractiveExecuteMode::emSequence;
    if (FIsRecoveryRun && sequence)
        ShiftDelays(*target, true);
    for (const auto& command : target->CommandItems.Items) {
        if (!command->IsChecked)
            continue;
        auto worker = std::make_unique<TInteractiveCommandWorker>(command.get(), FIsRecoveryRun, target->TargetCom());
        worker->OnFinish = [this](TInteractiveWorkBase*, bool byTerminate) { CommandFinished(byTerminate); };
        FItems.Add(std::move(worker));
    }
    BeginRun();
    // No command will report, so the run ends here; an auto-recovery target still flips its
    // direction.
    if (FItems.IsEmpty()) {
        CommandFinished(false);
        return;
    }
    if (!sequence) {
        for (int i = 0; i < FItems.Count() && IsRunning() && !FTerminating; ++i)
            StartCommand(i);
    } else {
        StartCommand(FIsRecoveryRun ? FItems.Count() - 1 : 0);
    }
}

void TInteractiveTargetWorker::StartCommand(int index)
{
    TInteractiveCommandWorker* worker = FItems.At(index);
    if (!worker->HasReported() && !worker->IsRunning())
        worker->Start();
}

void TInteractiveTargetWorker::CommandFinished(bool isByTerminate)
{
    ++FItemFinishCount;
    TInteractiveTarget* target = Target();
    const bool sequence = target && target->ExecMode == TInteractiveExecuteMode::emSequence;
    if (FItemFinishCount >= FItems.Count()) {
        if (target && target->IsAutoRecovery) {
            // The shift changed the target's own commands, so it is undone before the next forward
            // run.
            if (FIsRecoveryRun && sequence)
                ShiftDelays(*target, false);
            target->ShouldRecovery = !target->ShouldRecovery;
        }
        ReportFinish(isByTerminate);
        return;
    }
    // On a recovery run of three commands the first report gives 3 - 1 - 1 = 1, the middle one.
    if (sequence && !isByTerminate && IsRunning() && !FTerminating)
        StartCommand(FIsRecoveryRun ? FItems.Count() - FItemFinishCount - 1 : FItemFinishCount);
}

void TInteractiveTargetWorker::Terminate()
{
    if (!IsRunning()) {
        ReportFinish(true);
        return;
    }
    // Set before the loop, so that a command finishing normally meanwhile does not start the next
    // one.
    FTerminating = true;
    for (int i = 0; i < FItems.Count(); ++i)
        if (!FItems.At(i)->HasReported())
            FItems.At(i)->Terminate();
}
