#pragma once
// Stands in for a component's list of supported commands while its kind
// fills it: it keeps the steps instead of building the commands, each with
// its parameters. Every component of a kind takes the same steps, so the
// steps equal to the last ones kept for the kind are shared, and a component
// that nobody asks about its commands costs no list at all.
#include "components/UVellComCommandStep.h"

#include <QVarLengthArray>

#include <memory>

class TVellComponent;

class TVellComCommandRecorder final : public IVellInteractiveCommandList {
public:
    explicit TVellComCommandRecorder(TVellComponent& com) : FCom(com) {}

    // The steps taken, shared with the components of the kind that took the
    // same ones.
    std::shared_ptr<const TVellComCommandSteps> Finish(const QString& typeID) const;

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
    void Add(TVellComCommandStep step);
    void Add(TKind kind) { Add(TVellComCommandStep{kind, {}, {}, {}, {}}); }
    // Null when no interactions factory makes lists.
    IVellInteractiveCommandList* Replayed() const;
    bool SameSteps(const TVellComCommandSteps& steps) const;

    TVellComponent& FCom;
    // Room for what the kinds take, without a heap block.
    QVarLengthArray<TVellComCommandStep, 10> FSteps;
    mutable std::unique_ptr<IVellInteractiveCommandList> FReplayed;
    mutable bool FIsReplayed = false;
};
