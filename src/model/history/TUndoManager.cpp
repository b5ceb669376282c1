/*
 * Routes recorded edits and undo requests to the history of the current page. UseHistories picks
 * the set of histories and leaves none current, so SetPageID has to follow before anything can be
 * recorded. Commands pass through AddCommand, which binds them to the worker and puts them either
 * into the open compound or straight into the history. Step gives the project step precedence,
 * then runs the page's own step and tells the worker and the listeners.
 */
#include "model/history/TUndoManager.h"

#include "base/texts/UMessageID.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/utils/UAlertService.h"
#include "model/history/TCmdArray.h"
#include "model/history/UUndoWorkerIntf.h"

TUndoManager::TUndoManager(IUndoPageWorker* worker) : FPageWorker(worker)
{
    if (!worker)
        throw EPlainError(QStringLiteral("\"Worker\" not a TVellPageWorker object."));
}

TUndoManager::~TUndoManager() = default;

void TUndoManager::SetPageID(const QString& pageID)
{
    if (pageID.isEmpty())
        return;
    // The page pointer is borrowed from the histories, which own it. Resetting the count discards
    // every hold left from before.
    FCurrentPage = &FHistories->PageHistory(pageID);
    FDisableCount = 0;
    HistoryChanged();
}

void TUndoManager::UseHistories(TPageHistories* histories)
{
    FHistories = histories ? histories : &FOwnHistories;
    // The old pointer belongs to the set just left, so it must not stay current.
    FCurrentPage = nullptr;
    HistoryChanged();
}

void TUndoManager::AddCommand(std::unique_ptr<TCommandBase>& command)
{
    if (!command)
        return;
    if (!Enable()) {
        // The edit is made but cannot be taken back: undoing to the saved
        // step must not hide it.
        if (command->HasChange() && FPageWorker->HasUndoPage())
            FPageWorker->NoteUnrecordedChange();
        command.reset();
        return;
    }
    if (!command->HasChange()) {
        command.reset();
        return;
    }
    // Thrown before the command is moved, so the caller still owns it. This applies inside a
    // compound too.
    if (!FCurrentPage)
        throw EPlainError(QStringLiteral("The undo page is null."));
    command->BindWorker(FPageWorker);
    // Gathering leaves the page history and the project step alone; they change only when the
    // closed compound is itself added.
    if (FCompound) {
        FCompound->AddCommand(std::move(command));
        return;
    }
    FCurrentPage->AddCommand(std::move(command));
    FHistories->DropProjectStep();
    HistoryChanged();
}

void TUndoManager::BeginCompound()
{
    if (FCompoundDepth++ == 0)
        FCompound = std::make_unique<TCmdArray>();
}

std::unique_ptr<TCommandBase> TUndoManager::EndCompound()
{
    // With two begins, the first end lowers the depth from 2 to 1 and returns null, and the second
    // reaches 0 and hands over the array. An unpaired end returns null and keeps the depth at 0.
    if (FCompoundDepth == 0 || --FCompoundDepth > 0)
        return nullptr;
    std::unique_ptr<TCommandBase> gathered = std::move(FCompound);
    if (!gathered->HasChange())
        return nullptr;
    return gathered;
}

void TUndoManager::ClearCompound()
{
    // The depth stays as it is, so the pending ends still pair up and later commands gather in the
    // fresh array.
    if (FCompound)
        FCompound = std::make_unique<TCmdArray>();
}

void TUndoManager::Undo()
{
    Step(true);
}

void TUndoManager::Redo()
{
    Step(false);
}

bool TUndoManager::CanStep(bool undo) const
{
    if (!FCurrentPage || !Enable())
        return false;
    return FHistories->ProjectStepIsNext(undo) || (undo ? FCurrentPage->CanUndo() : FCurrentPage->CanRedo());
}

void TUndoManager::Step(bool undo)
{
    if (!FCurrentPage || !Enable())
        return;
    // Listeners are told even if the project step fails, because it is then gone and the answers
    // of CanUndo and CanRedo may differ.
    if (FHistories->ProjectStepIsNext(undo)) {
        FHistories->RunProjectStep(undo);
        HistoryChanged();
        return;
    }
    // Dropped only when the page really has a step to run; a request with nothing to do leaves the
    // project step in place.
    if (undo ? FCurrentPage->CanUndo() : FCurrentPage->CanRedo())
        FHistories->DropProjectStep();
    const QString error = undo ? FCurrentPage->Undo() : FCurrentPage->Redo();
    if (!error.isEmpty())
        ReportFailure(error, undo);
    FPageWorker->FollowHistory();
    if (OnUndoHappened)
        OnUndoHappened(this);
    HistoryChanged();
}

void TUndoManager::ReportFailure(const QString& error, bool undo)
{
    // The page may be half reverted: it must count as changed until saved,
    // and the user must know why the history is gone.
    FPageWorker->NoteUnrecordedChange();
    const QString text =
        QString(MessageText(undo ? TVellMessageID::msgUndoStepFailed : TVellMessageID::msgRedoStepFailed))
            .replace(QStringLiteral("%s"), error);
    TLogger::GetInstance()->Error(QStringLiteral("Undo history of page %1: %2").arg(FCurrentPage->PageID(), text));
    TAlertMessageRequest request;
    request.Buttons = TDialogButtonTypes{TDialogButtonType::BtOk};
    request.Text = text;
    AlertService().ShowMessage(request);
}

void TUndoManager::HistoryChanged()
{
    if (OnHistoryChanged)
        OnHistoryChanged(this);
}

const TCommandBase* TUndoManager::LastCommand() const
{
    // A redo tail means the last action was an undo, so the step before it is not offered for
    // extension.
    if (!FCurrentPage || !Enable() || FCurrentPage->CanRedo() || !FCurrentPage->CanUndo())
        return nullptr;
    return FCurrentPage->LastApplied();
}

bool TUndoManager::ReplaceLastCommand(const TCommandBase* last, std::unique_ptr<TCommandBase>& command)
{
    if (!FCurrentPage || !Enable() || !command)
        return false;
    // Bound before it is stored, since the replacement will be run by undo like any added command.
    command->BindWorker(FPageWorker);
    if (!FCurrentPage->ReplaceLast(last, command))
        return false;
    FHistories->DropProjectStep();
    HistoryChanged();
    return true;
}

// Friendship is not inherited: this base class may call the manager's private methods, and worker
// implementations reach them through these two forwarders.
void IUndoPageWorker::AddStep(TUndoManager& manager, std::unique_ptr<TCommandBase>& command)
{
    manager.AddCommand(command);
}

bool IUndoPageWorker::ReplaceStep(TUndoManager& manager, const TCommandBase* last,
                                  std::unique_ptr<TCommandBase>& command)
{
    return manager.ReplaceLastCommand(last, command);
}
