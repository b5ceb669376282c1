#pragma once
// The undo records that components add themselves. Implemented by the
// editing tools' undo manager.

class TVellComponent;

class IComUndoRecorder {
public:
    virtual ~IComUndoRecorder() = default;
    // An undoable move of the component from the old z-order index to its
    // current one.
    virtual void RecordZOrderChange(TVellComponent& com, int oldZOrder) = 0;
};
