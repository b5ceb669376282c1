#pragma once
// The history of one page: applied commands before Header, the redo tail
// from Header on, and the mark of the step the project was last saved at.
#include "model/history/TCommandBase.h"

#include <QString>

#include <memory>
#include <vector>

class TUndoPage {
    // Steps enter only through the manager, on behalf of the one edit entry.
    friend class TUndoManager;

public:
    // A history keeps fewer commands than this.
    static constexpr int MaxCommands = 100;

    explicit TUndoPage(const QString& pageID) : FPageID(pageID) {}

    const QString& PageID() const { return FPageID; }
    int Header() const { return FHeader; }
    int CommandCount() const { return int(FCmdList.size()); }
    bool CanUndo() const { return FHeader != 0; }
    bool CanRedo() const { return CommandCount() != FHeader; }
    // The step undo would take back next, or null.
    const TCommandBase* LastApplied() const { return FHeader > 0 ? FCmdList[FHeader - 1].get() : nullptr; }

    // Both return the error text of a failed step (then the history is
    // emptied), or an empty text.
    QString Undo();
    QString Redo();
    void Clear();

    // Puts command in the place of last, the step just taken, so that a
    // run of small edits stays one step; false (command untouched) when
    // last is not that step, can be redone past or is the saved step.
    bool ReplaceLast(const TCommandBase* last, std::unique_ptr<TCommandBase>& command);

    bool IsAtSavedState() const;
    void MarkSavedState();

private:
    void AddCommand(std::unique_ptr<TCommandBase> command);
    // Removes the command at index, losing the saved mark when it was it.
    void DropCommand(int index);
    QString RunStep(bool undo);

    QString FPageID;
    std::vector<std::unique_ptr<TCommandBase>> FCmdList;
    int FHeader = 0;
    // Not owning: the command last applied when the project was saved.
    const TCommandBase* FLastCommand = nullptr;
    bool FLastCommandOverflow = false;
};
