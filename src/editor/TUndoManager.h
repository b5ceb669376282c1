#pragma once
// The page worker's undo histories, one for each page loaded into it; the
// history of the page on the canvas is the current one.
#include "editor/TUndoPage.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class IUndoPageWorker;
class TCmdArray;

class TUndoManager {
public:
    // Raises when worker is null.
    explicit TUndoManager(IUndoPageWorker* worker);
    ~TUndoManager();

    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { FEnable = value; }
    QString PageID() const { return FCurrentPage ? FCurrentPage->PageID() : QString(); }
    // Makes that page's history current and switches recording on.
    void SetPageID(const QString& pageID);
    TUndoPage* CurrentPage() const { return FCurrentPage; }

    bool CanUndo() const { return FCurrentPage && FEnable && FCurrentPage->CanUndo(); }
    bool CanRedo() const { return FCurrentPage && FEnable && FCurrentPage->CanRedo(); }

    // Takes the command; raises "The undo page is null." without a current
    // history and then leaves the command with the caller.
    void AddCommand(std::unique_ptr<TCommandBase>& command);
    void AddCommand(std::unique_ptr<TCommandBase>&& command);
    // The step just added, or null when there is none to extend.
    const TCommandBase* LastCommand() const;
    // Replaces the step just added (last) by command, which then holds the
    // whole run; false leaves command with the caller.
    bool ReplaceLastCommand(const TCommandBase* last, std::unique_ptr<TCommandBase>& command);
    // While a compound step is open, the commands added gather in it;
    // closing it puts them into the history as one step (nothing when none
    // came). Steps nest: the outermost close counts.
    void BeginCompound();
    void EndCompound();
    // Drops what the open compound step gathered (its caller records the
    // whole change another way).
    void ClearCompound();
    void Undo();
    void Redo();
    void Clear();
    // Histories live as long as the manager, so switching back finds them.
    void ReleasePage(const QString&) {}
    void SetProjectSaveState();

    std::function<void(TUndoManager* sender)> OnUndoHappened;
    // Whenever what CanUndo or CanRedo answer may have changed: a step added,
    // taken, the history cleared or another page's history made current.
    std::function<void(TUndoManager* sender)> OnHistoryChanged;

private:
    void Step(bool undo);
    void ReportFailure(const QString& error, bool undo);
    void CheckSavedState();
    void HistoryChanged();

    IUndoPageWorker* FPageWorker;
    // Ordered by insertion so that walking the histories repeats.
    std::vector<std::unique_ptr<TUndoPage>> FPages;
    TUndoPage* FCurrentPage = nullptr;
    bool FEnable = true;
    std::unique_ptr<TCmdArray> FCompound;
    int FCompoundDepth = 0;
};
