#pragma once
// Stands in for a component's list of supported commands while its kind
// fills it: it keeps the steps instead of building the commands, each with
// its parameters. Every component of a kind takes the same steps, so the
// steps equal to the last ones kept for the kind are shared, and a component
// that nobody asks about its commands costs no list at all. Each step is
// compared with the kind's last ones as it is taken, and made only once the
// two part.
#include "model/components/core/UVellComCommandStep.h"

#include <QVarLengthArray>

#include <memory>

class TVellComponent;

class TVellComCommandRecorder final : public IVellInteractiveCommandList {
public:
    explicit TVellComCommandRecorder(TVellComponent& com);

    // The steps taken, shared with the components of the kind that took the
    // same ones.
    std::shared_ptr<const TVellComCommandSteps> Finish() const;

    // Kinds hardly ask while they fill the list; an answer is given from a
    // real list built from the steps so far.
    int CommandCount() const override;
    QString CommandName(int index) const override;
    bool HasCommand(const QString& cmdName) const override;

    void ClearCommands() override;
    bool RemoveCmd(const QString& cmdName) override;
    void AssignParam(const QString& cmdName, const QString& paramName, const QString& cmdDescription,
                     const QVariant& value) override;
    void doCreateCommandInit(const QString& cmdName) override;
    void InitVisibilityCmd() override;
    void InitMoveCmd() override;
    void InitResizeCmd() override;
    void InitRotateCmd() override;
    void InitScaleCmd() override;
    void InitSetColorCmd(quint32 color) override;
    void InitSetTextColorCmd(quint32 color) override;
    void InitSetTextCmd(const QString& text) override;

private:
    using TKind = TVellComCommandStep::TKind;
    // Takes the step: the kind's next last step when it matches, else the
    // step made.
    template <class TMatches, class TMake>
    void Take(TMatches matches, TMake make)
    {
        if (FFollowsLast && FTaken < FLast->size() && matches((*FLast)[FTaken]))
            Take((*FLast)[FTaken]);
        else
            Add(make());
    }
    void Take(TKind kind);
    // The kind's next last step, equal to the one taken.
    void Take(const TVellComCommandStep& same);
    void Add(TVellComCommandStep step);
    // Leaves the kind's last steps: the ones equal so far become its own.
    void Part();
    // Null when no interactions factory makes lists.
    IVellInteractiveCommandList* Replayed() const;

    TVellComponent& FCom;
    // The steps the kind's last component took; while the steps taken equal
    // them, only their count is kept.
    std::shared_ptr<const TVellComCommandSteps> FLast;
    bool FFollowsLast = false;
    size_t FTaken = 0;
    // Room for what the kinds take, without a heap block.
    QVarLengthArray<TVellComCommandStep, 10> FSteps;
    mutable std::unique_ptr<IVellInteractiveCommandList> FReplayed;
    mutable bool FIsReplayed = false;
};
