#pragma once
// Runs the checked commands of one target, one after another or together.
// An auto-recovery target plays its commands backwards on every second run,
// with the waits between them mirrored.
#include "model/interactions/UVellInteractiveCommandWorker.h"
#include "model/interactions/UVellInteractiveData.h"

class TInteractiveTargetWorker : public TInteractiveWorkBase {
public:
    explicit TInteractiveTargetWorker(TInteractiveTarget* target) : FTarget(target) {}
    ~TInteractiveTargetWorker() override { NotifyFreeing(); }

    TInteractiveTarget* Target() const { return FTarget.get(); }
    const TOwningList<TInteractiveCommandWorker>& Items() const { return FItems; }

    void Start();
    void Terminate();

private:
    void CommandFinished(bool isByTerminate);
    void StartCommand(int index);
    // Played backwards, each command waits what the next one waited forwards.
    static void ShiftDelays(TInteractiveTarget& target, bool forward);

    TInteractiveRef<TInteractiveTarget> FTarget;
    TOwningList<TInteractiveCommandWorker> FItems;
    int FItemFinishCount = 0;
    bool FTerminating = false;
    bool FIsRecoveryRun = false;
};
