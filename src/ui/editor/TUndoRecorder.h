#pragma once
// Turns the undo records that components and groups hand to their page
// worker into commands on the worker's history. The page worker owns one
// and offers it as its IComUndoRecorder and from its AddUndoCommand.
#include "model/components/core/UVellComUndoIntf.h"
#include "model/components/core/UVellGroupWorkerIntf.h"

#include <memory>

class IUndoPageWorker;
class TCommandBase;

class TUndoRecorder : public IComUndoRecorder {
public:
    explicit TUndoRecorder(IUndoPageWorker& worker) : FWorker(worker) {}

    void RecordZOrderChange(TVellComponent& com, int oldZOrder) override;
    // Records the group's record as one step. Call it right after the edit:
    // components still on the page are named by where they are now, and
    // those already gone by the record's group path (by the group being
    // edited for a record without one). A record that cannot be turned into
    // a step marks the page, since the edit cannot be taken back.
    void AddGroupUndoCommand(const TGroupUndoCommand& record);

    // The step for a record; null for a record that names nothing.
    std::unique_ptr<TCommandBase> Translate(const TGroupUndoCommand& record) const;

private:
    IUndoPageWorker& FWorker;
};
