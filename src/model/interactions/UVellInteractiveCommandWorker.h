#pragma once
// Runs one command of a target: waits its delay, then starts the parser's
// animations or performs its direct step, and reports once when done.
#include "platform/rtl/TScheduler.h"
#include "model/interactions/UVellInteractiveCmdParse.h"
#include "model/interactions/UVellInteractiveWorkBase.h"

#include <memory>

class TInteractiveCommandWorker : public TInteractiveWorkBase {
public:
    TInteractiveCommandWorker(TInteractiveCommand* command, bool isDoRecovery, TVellComponent* targetCom);
    ~TInteractiveCommandWorker() override;

    TInteractiveCommand* Command() const { return FCommand.get(); }
    TVellComponent* TargetCom() const { return FTarget.get(); }
    bool IsDoRecovery() const { return FIsDoRecovery; }
    const TVellFloatAniList& Items() const { return FItems; }
    bool IsDelaying() const;

    void Start();
    void Terminate();

private:
    void Fail(const QString& message);
    void StartAnimations();
    void DoDirectStep();
    void AnimationFinished(TVellFloatAni* ani);

    TInteractiveRef<TInteractiveCommand> FCommand;
    TComRef FTarget;
    bool FIsDoRecovery;
    std::unique_ptr<TVellInteractiveCmdParser> FParser;
    TVellFloatAniList FItems;
    Rtl::TScheduler::TCallId FDelayCall = 0;
    int FItemFinishCount = 0;
};
