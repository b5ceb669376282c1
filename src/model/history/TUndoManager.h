#pragma once
// The page worker's way into the undo histories: the history of the page on
// its canvas is the current one. The histories themselves belong to the
// page's document (TPageHistories); without one the manager keeps its own.
#include "model/history/TPageHistories.h"
#include "model/history/TUndoPage.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class IUndoPageWorker;
class TCmdArray;

class TUndoManager {
    // Recording a step is the page worker's one edit entry, which also marks
    // the page and raises the change; nothing else adds to a history.
    friend class IUndoPageWorker;

public:
    // Raises when worker is null.
    explicit TUndoManager(IUndoPageWorker* worker);
    ~TUndoManager();

    // Recording is on while nobody holds it off. Whoever switches it off
    // (the in-place text editor, a repeater being edited, creating pages
    // from pictures) switches it on again in a pair: one holder letting go
    // cannot switch it on under another one that still holds it.
    bool Enable() const { return FDisableCount == 0; }
    void DisableRecording() { ++FDisableCount; }
    // An unpaired call changes nothing.
    void EnableRecording()
    {
        if (FDisableCount > 0)
            --FDisableCount;
    }
    QString PageID() const { return FCurrentPage ? FCurrentPage->PageID() : QString(); }
    // The histories that SetPageID takes pages from; null returns to the
    // manager's own. No history is current afterwards.
    void UseHistories(TPageHistories* histories);
    // Makes that page's history current and switches recording on: a page
    // freshly loaded starts with nothing holding it off.
    void SetPageID(const QString& pageID);
    TUndoPage* CurrentPage() const { return FCurrentPage; }

    // The document's project step, while it is the newest, comes before the
    // page's own steps.
    bool CanUndo() const { return CanStep(true); }
    bool CanRedo() const { return CanStep(false); }

    // The step just added, or null when there is none to extend.
    const TCommandBase* LastCommand() const;
    // While a compound step is open, the commands added gather in it;
    // closing the outermost one hands them back as one step, for the edit
    // entry to record (null when nested or nothing came).
    void BeginCompound();
    std::unique_ptr<TCommandBase> EndCompound();
    // Drops what the open compound step gathered (its caller records the
    // whole change another way).
    void ClearCompound();
    void Undo();
    void Redo();
    // Histories live as long as their document, so switching back finds them.
    void ReleasePage(const QString&) {}

    std::function<void(TUndoManager* sender)> OnUndoHappened;
    // Whenever what CanUndo or CanRedo answer may have changed: a step added,
    // taken, the history cleared or another page's history made current.
    std::function<void(TUndoManager* sender)> OnHistoryChanged;

private:
    // Replaces the step just added (last) by command, which then holds the
    // whole run; false leaves command with the caller.
    bool ReplaceLastCommand(const TCommandBase* last, std::unique_ptr<TCommandBase>& command);
    // Takes the command; raises "The undo page is null." without a current
    // history and then leaves the command with the caller.
    void AddCommand(std::unique_ptr<TCommandBase>& command);
    bool CanStep(bool undo) const;
    void Step(bool undo);
    void ReportFailure(const QString& error, bool undo);
    void HistoryChanged();

    IUndoPageWorker* FPageWorker;
    TPageHistories FOwnHistories;
    TPageHistories* FHistories = &FOwnHistories;
    TUndoPage* FCurrentPage = nullptr;
    int FDisableCount = 0;
    std::unique_ptr<TCmdArray> FCompound;
    int FCompoundDepth = 0;
};
