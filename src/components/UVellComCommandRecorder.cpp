/*
 * Turns each command-building call into a stored step through Add, and makes the steps usable in
 * two ways. Finish hands out a copy shared within the kind, while Replayed builds a real list the
 * first time a question is asked. From then on Add feeds both the stored steps and that list, so
 * later answers keep up with later calls.
 */
#include "components/UVellComCommandRecorder.h"

#include <QHash>

#include <algorithm>
#include <mutex>

std::shared_ptr<const TVellComCommandSteps> TVellComCommandRecorder::Finish(const QString& typeID) const
{
    // Components may be made on more than one thread (page pictures).
    static std::mutex lock;
    // One entry per type ID stays for the life of the process; the lock covers lookup, comparison
    // and replacement as one step.
    static QHash<QString, std::shared_ptr<const TVellComCommandSteps>> lastOfKind;
    const std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<const TVellComCommandSteps>& last = lastOfKind[typeID];
    // A differing sequence replaces the kept one; components that hold the old one keep it alive
    // through their own pointers.
    if (!last || !SameSteps(*last))
        last = std::make_shared<const TVellComCommandSteps>(FSteps.begin(), FSteps.end());
    return last;
}

bool TVellComCommandRecorder::SameSteps(const TVellComCommandSteps& steps) const
{
    // With both ends given, sequences of different length compare unequal instead of being read
    // past the shorter one.
    return std::equal(steps.begin(), steps.end(), FSteps.begin(), FSteps.end());
}

IVellInteractiveCommandList* TVellComCommandRecorder::Replayed() const
{
    // The flag is set before the factory is asked, so a missing factory or a null list is not
    // tried again.
    if (!FIsReplayed) {
        FIsReplayed = true;
        if (IVellInteractionsFactory* factory = InteractionsFactory())
            FReplayed = factory->CreateCommandList(FCom);
        for (const TVellComCommandStep& step : FSteps)
            if (FReplayed)
                step.ApplyTo(*FReplayed);
    }
    return FReplayed.get();
}

void TVellComCommandRecorder::Add(TVellComCommandStep step)
{
    // Must come before the append, which moves the step away. Without a list the step is just
    // stored, for Replayed to apply later.
    if (FReplayed)
        step.ApplyTo(*FReplayed);
    FSteps.append(std::move(step));
}

int TVellComCommandRecorder::CommandCount() const
{
    const IVellInteractiveCommandList* list = Replayed();
    return list ? list->CommandCount() : 0;
}

QString TVellComCommandRecorder::CommandName(int index) const
{
    const IVellInteractiveCommandList* list = Replayed();
    return list ? list->CommandName(index) : QString();
}

bool TVellComCommandRecorder::HasCommand(const QString& cmdName) const
{
    const IVellInteractiveCommandList* list = Replayed();
    return list && list->HasCommand(cmdName);
}

void TVellComCommandRecorder::ClearCommands()
{
    Add(TKind::Clear);
}

bool TVellComCommandRecorder::RemoveCmd(const QString& cmdName)
{
    // Asked before the removal goes in, as the list may no longer hold the command afterwards.
    // This builds the real list if there is none yet.
    const bool present = HasCommand(cmdName);
    Add({TKind::Remove, cmdName, {}, {}, {}});
    return present;
}

void TVellComCommandRecorder::AssignParam(const QString& cmdName, const QString& paramName,
                                          const QString& cmdDescription, const QVariant& value)
{
    Add({TKind::AssignParam, cmdName, paramName, cmdDescription, value});
}

void TVellComCommandRecorder::doCreateCommandInit(const QString& cmdName)
{
    Add({TKind::CreateCommand, cmdName, {}, {}, {}});
}

void TVellComCommandRecorder::InitVisibilityCmd()
{
    Add(TKind::Visibility);
}

void TVellComCommandRecorder::InitMoveCmd()
{
    Add(TKind::Move);
}

void TVellComCommandRecorder::InitResizeCmd()
{
    Add(TKind::Resize);
}

void TVellComCommandRecorder::InitRotateCmd()
{
    Add(TKind::Rotate);
}

void TVellComCommandRecorder::InitScaleCmd()
{
    Add(TKind::Scale);
}

void TVellComCommandRecorder::InitSetColorCmd(quint32 color)
{
    Add({TKind::SetColor, {}, {}, {}, QVariant::fromValue(color)});
}

void TVellComCommandRecorder::InitSetTextColorCmd(quint32 color)
{
    Add({TKind::SetTextColor, {}, {}, {}, QVariant::fromValue(color)});
}

void TVellComCommandRecorder::InitSetTextCmd(const QString& text)
{
    Add({TKind::SetText, {}, {}, {}, text});
}
