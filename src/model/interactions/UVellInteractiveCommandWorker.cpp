/*
 * Takes one command from its start to its reported end. Start builds a parser for the command and
 * lets it fill the animation list or set the direct step, then runs one of the two at once or
 * after the delay. The parser stays alive for the whole run, because its procedures are called
 * later. Errors and empty animation lists also end in ReportFinish, so the run does not hang, and
 * animations are counted so that the last one ends the command.
 */
#include "model/interactions/UVellInteractiveCommandWorker.h"

#include "model/interactions/UVellCmdParserFactory.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveManager.h"

#include <algorithm>

TInteractiveCommandWorker::TInteractiveCommandWorker(TInteractiveCommand* command, bool isDoRecovery,
                                                     TVellComponent* targetCom)
    : FCommand(command), FTarget(targetCom), FIsDoRecovery(isDoRecovery)
{
}

TInteractiveCommandWorker::~TInteractiveCommandWorker()
{
    // The delayed step and the finish handlers capture this object, so both are detached before
    // its members go away.
    NotifyFreeing();
    Rtl::TScheduler::Instance().Cancel(FDelayCall);
    for (const auto& ani : FItems)
        ani->OnFinish = nullptr;
}

bool TInteractiveCommandWorker::IsDelaying() const
{
    return FDelayCall && Rtl::TScheduler::Instance().IsPending(FDelayCall);
}

void TInteractiveCommandWorker::Start()
{
    TInteractiveCommand* command = Command();
    if (!command || IsRunning())
        return;
    FItems.clear();
    FItemFinishCount = 0;
    BeginRun();
    FParser = TVellCmdParserFactory::CreateForCommand(
            TVellCmdParserFactory::CommandToRun(command->CmdName, TargetCom()));
    if (!FParser) {
        Fail(QStringLiteral("The command \"%1\" is unknown.").arg(command->CmdName));
        return;
    }
    FParser->Command = command;
    FParser->IsDoRecovery = FIsDoRecovery;
    FParser->SetTargetCom(TargetCom());
    try {
        FParser->ParseCommand(FItems);
    } catch (const std::exception& e) {
        // Parsing may fail after some animations were added; the partial list is dropped so that
        // none of them can run.
        FItems.clear();
        Fail(QString::fromUtf8(e.what()));
        return;
    }
    const bool animates = FParser->IsNeedAniWork();
    if (animates && FItems.empty()) {
        ReportFinish(false);
        return;
    }
    // Held to the permitted time range before the conversion to int. A delay of 0.5 ms runs the
    // step inside Start, while 1.9 ms is scheduled as 1 ms.
    const double delay = TVellInteractiveCmdParser::ClampTimeMs(command->UsedDelay);
    auto step = [this, animates] {
        FDelayCall = 0;
        if (animates)
            StartAnimations();
        else
            DoDirectStep();
    };
    if (delay < 1)
        step();
    else
        FDelayCall = Rtl::TScheduler::Instance().CallLater(int(delay), step, this);
}

// A command that cannot run ends as finished, so that its behaviour goes on
// and the run time returns to idle.
void TInteractiveCommandWorker::Fail(const QString& message)
{
    const QString name = Command() ? Command()->CmdName : QString();
    GetInteractiveManager().ReportCommandError(name, message);
    ReportFinish(false);
}

void TInteractiveCommandWorker::StartAnimations()
{
    if (FParser->AniBeginProc)
        FParser->AniBeginProc();
    for (const auto& ani : FItems) {
        // A zero duration still runs, for one millisecond, and ends through
        // the animation like any other.
        ani->SetDuration(std::max(ani->Duration(), 0.001));
        ani->OnFinish = [this](Fmx::TAnimation* sender) { AnimationFinished(static_cast<TVellFloatAni*>(sender)); };
    }
    // Started after every handler is set: a short animation may end while
    // the others start.
    for (size_t i = 0; i < FItems.size() && IsRunning(); ++i)
        if (!FItems[i]->IsCounted)
            FItems[i]->Start();
}

void TInteractiveCommandWorker::DoDirectStep()
{
    // The row is looked up by the name that CommandToRun gives for this target, the same one Start
    // used to choose the parser, and not by the stored name alone.
    const QString name = Command() ? TVellCmdParserFactory::CommandToRun(Command()->CmdName, TargetCom()) : QString();
    const bool isFire = TInteractiveCommandFactory::IsFireCommand(name);
    // A fire command's step starts another interaction; this one is over first.
    if (isFire)
        ReportFinish(false);
    try {
        if (FParser->DirectProc)
            FParser->DirectProc();
    } catch (const std::exception& e) {
        GetInteractiveManager().ReportCommandError(Command() ? Command()->CmdName : QString(),
                                                   QString::fromUtf8(e.what()));
    }
    ReportFinish(false);
}

void TInteractiveCommandWorker::AnimationFinished(TVellFloatAni* ani)
{
    // An animation counts once, even if its finish is signalled again. With three animations the
    // first two stop at counts 1 and 2, and the third goes on to the end of the command. The last
    // one to finish decides whether the run counts as terminated and whether AniEndProc is called.
    if (ani->IsCounted)
        return;
    ani->IsCounted = true;
    const bool byTerminate = ani->IsFinishByTernimate;
    if (++FItemFinishCount < int(FItems.size()))
        return;
    if (!byTerminate && FParser->AniEndProc)
        FParser->AniEndProc();
    ReportFinish(byTerminate);
}

void TInteractiveCommandWorker::Terminate()
{
    if (!IsRunning()) {
        ReportFinish(true);
        return;
    }
    if (IsDelaying()) {
        // Nothing has started yet, so cancelling the call is enough; neither AniBeginProc nor
        // AniEndProc runs.
        Rtl::TScheduler::Instance().Cancel(FDelayCall);
        FDelayCall = 0;
        ReportFinish(true);
        return;
    }
    // Ending one animation may end the command; the list stays until the next start.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (!FItems[i]->IsCounted)
            FItems[i]->Ternimate();
    // Still running here means that the animations did not bring the count to its end, so the
    // command is ended directly.
    if (IsRunning())
        ReportFinish(true);
}
