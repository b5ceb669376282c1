/*
 * Records the steps a component takes while comparing them with the last steps kept for its type
 * id. As long as they agree, only a count grows; the first difference copies the agreed prefix
 * into the recorder's own steps, and recording goes on there. A question about the commands builds
 * a real list from the steps so far, and from then on each step goes to that list too. Finish
 * comes after the last step and returns either the shared steps or a new set, which becomes the
 * kind's last.
 */
#include "model/components/core/UVellComCommandRecorder.h"

#include "model/components/core/UVellComponent.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

// Components may be made on more than one thread (page pictures).
std::mutex lastOfKindLock;

QHash<QString, std::shared_ptr<const TVellComCommandSteps>>& LastOfKind()
{
    static QHash<QString, std::shared_ptr<const TVellComCommandSteps>> lastOfKind;
    return lastOfKind;
}

} // namespace

TVellComCommandRecorder::TVellComCommandRecorder(TVellComponent& com) : FCom(com)
{
    const std::lock_guard<std::mutex> guard(lastOfKindLock);
    // Holding the shared pointer keeps these steps alive when another recorder replaces the kind's
    // entry. They are const, so they can be compared later without the lock.
    FLast = LastOfKind().value(com.TypeID());
    FFollowsLast = FLast != nullptr;
}

std::shared_ptr<const TVellComCommandSteps> TVellComCommandRecorder::Finish() const
{
    // The count must match as well: a component that stopped after 3 of 5 equal steps still
    // follows the last ones, but needs a set of its own made of those 3.
    if (FFollowsLast && FTaken == FLast->size())
        return FLast;
    auto steps = std::make_shared<const TVellComCommandSteps>(
        FFollowsLast ? TVellComCommandSteps(FLast->begin(), FLast->begin() + qsizetype(FTaken))
                     : TVellComCommandSteps(FSteps.begin(), FSteps.end()));
    const std::lock_guard<std::mutex> guard(lastOfKindLock);
    LastOfKind().insert(FCom.TypeID(), steps);
    return steps;
}

void TVellComCommandRecorder::Part()
{
    if (!FFollowsLast)
        return;
    // FSteps is empty until this point, so the prefix lands at its front. With 3 equal steps and a
    // different fourth, FSteps holds 3 here and 4 once Add is through. FTaken is not used after
    // this.
    FFollowsLast = false;
    FSteps.append(FLast->data(), qsizetype(FTaken));
}

IVellInteractiveCommandList* TVellComCommandRecorder::Replayed() const
{
    if (!FIsReplayed) {
        // Set before the factory is asked, so that without a factory the answer stays null and
        // later questions do not try again.
        FIsReplayed = true;
        if (IVellInteractionsFactory* factory = InteractionsFactory())
            FReplayed = factory->CreateCommandList(FCom);
        // The steps so far lie in one of two places: the first FTaken of the kind's last ones, or
        // all of FSteps after parting.
        const TVellComCommandStep* const first = FFollowsLast ? FLast->data() : FSteps.data();
        const size_t count = FFollowsLast ? FTaken : size_t(FSteps.size());
        for (size_t i = 0; FReplayed && i < count; ++i)
            first[i].ApplyTo(*FReplayed);
    }
    return FReplayed.get();
}

void TVellComCommandRecorder::Take(const TVellComCommandStep& same)
{
    // Only a list that exists already needs the step now; one built later replays it from the
    // start.
    if (FReplayed)
        same.ApplyTo(*FReplayed);
    ++FTaken;
}

void TVellComCommandRecorder::Take(TKind kind)
{
    Take([kind](const TVellComCommandStep& last) { return last.Is(kind); },
         [kind] { return TVellComCommandStep{kind, {}, {}, {}, {}}; });
}

void TVellComCommandRecorder::Add(TVellComCommandStep step)
{
    // Parting has to come before the append, or the new step would stand ahead of the shared
    // prefix.
    Part();
    // Applied before the move below, which leaves the step's texts and value unspecified.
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
    Take(TKind::Clear);
}

bool TVellComCommandRecorder::RemoveCmd(const QString& cmdName)
{
    // Asked before the step is taken, since taking it removes the command from the replayed list.
    // The question itself builds that list, so a kind that removes commands pays for one.
    const bool present = HasCommand(cmdName);
    Take([&cmdName](const TVellComCommandStep& last) { return last.IsNamed(TKind::Remove, cmdName); },
         [&cmdName] { return TVellComCommandStep{TKind::Remove, cmdName, {}, {}, {}}; });
    return present;
}

void TVellComCommandRecorder::AssignParam(const QString& cmdName, const QString& paramName,
                                          const QString& cmdDescription, const QVariant& value)
{
    Take([&](const TVellComCommandStep& last) { return last.IsParam(cmdName, paramName, cmdDescription, value); },
         [&] { return TVellComCommandStep{TKind::AssignParam, cmdName, paramName, cmdDescription, value}; });
}

void TVellComCommandRecorder::doCreateCommandInit(const QString& cmdName)
{
    Take([&cmdName](const TVellComCommandStep& last) { return last.IsNamed(TKind::CreateCommand, cmdName); },
         [&cmdName] { return TVellComCommandStep{TKind::CreateCommand, cmdName, {}, {}, {}}; });
}

void TVellComCommandRecorder::InitVisibilityCmd()
{
    Take(TKind::Visibility);
}

void TVellComCommandRecorder::InitMoveCmd()
{
    Take(TKind::Move);
}

void TVellComCommandRecorder::InitResizeCmd()
{
    Take(TKind::Resize);
}

void TVellComCommandRecorder::InitRotateCmd()
{
    Take(TKind::Rotate);
}

void TVellComCommandRecorder::InitScaleCmd()
{
    Take(TKind::Scale);
}

void TVellComCommandRecorder::InitSetColorCmd(quint32 color)
{
    Take([color](const TVellComCommandStep& last) { return last.IsColor(TKind::SetColor, color); },
         [color] { return TVellComCommandStep{TKind::SetColor, {}, {}, {}, QVariant::fromValue(color)}; });
}

void TVellComCommandRecorder::InitSetTextColorCmd(quint32 color)
{
    Take([color](const TVellComCommandStep& last) { return last.IsColor(TKind::SetTextColor, color); },
         [color] { return TVellComCommandStep{TKind::SetTextColor, {}, {}, {}, QVariant::fromValue(color)}; });
}

void TVellComCommandRecorder::InitSetTextCmd(const QString& text)
{
    Take([&text](const TVellComCommandStep& last) { return last.IsText(text); },
         [&text] { return TVellComCommandStep{TKind::SetText, {}, {}, {}, text}; });
}
