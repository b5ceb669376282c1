/*
 * Keeps a page's commands in one list with a position in it: undo moves the position back, redo
 * moves it forward, and a new command cuts off what lies beyond. The saved mark is a bare pointer
 * into the same list, so code that removes a command has to clear the mark first. IsAtSavedState
 * compares the marked position with the current one.
 */
#include "model/history/TUndoPage.h"

#include "base/core/Error.h"

#include <algorithm>

void TUndoPage::DropCommand(int index)
{
    if (FCmdList[index].get() == FLastCommand) {
        // The flag tells a lost mark from a save made with no step applied, where the pointer is
        // null as well.
        FLastCommand = nullptr;
        FLastCommandOverflow = true;
    }
    FCmdList.erase(FCmdList.begin() + index);
}

void TUndoPage::AddCommand(std::unique_ptr<TCommandBase> command)
{
    while (CommandCount() > FHeader)
        DropCommand(CommandCount() - 1);
    FCmdList.push_back(std::move(command));
    ++FHeader;
    // The 100th command pushes out the oldest, so 99 remain and the position goes from 100 back to
    // 99.
    if (CommandCount() >= MaxCommands) {
        DropCommand(0);
        --FHeader;
    }
}

QString TUndoPage::RunStep(bool undo)
{
    try {
        // With the position at 3, undo runs index 2 and leaves 2; redo then runs index 2 again and
        // returns to 3.
        if (undo) {
            --FHeader;
            FCmdList[FHeader]->Execute();
        } else {
            FCmdList[FHeader]->UnExecute();
            ++FHeader;
        }
        return QString();
    } catch (const EPlainError& e) {
        // The remaining commands expect the page as each left it, which no longer holds after a
        // half-run step. The text must not be empty, since empty means success to the callers.
        Clear();
        return e.Message().isEmpty() ? QStringLiteral("unknown error") : e.Message();
    } catch (const std::exception& e) {
        Clear();
        return QString::fromUtf8(e.what());
    } catch (...) {
        Clear();
        return QStringLiteral("unknown error");
    }
}

QString TUndoPage::Undo()
{
    return CanUndo() ? RunStep(true) : QString();
}

QString TUndoPage::Redo()
{
    return CanRedo() ? RunStep(false) : QString();
}

void TUndoPage::Clear()
{
    for (const auto& command : FCmdList)
        if (command.get() == FLastCommand) {
            FLastCommand = nullptr;
            FLastCommandOverflow = true;
        }
    FCmdList.clear();
    FHeader = 0;
}

bool TUndoPage::IsAtSavedState() const
{
    // The number of steps that were applied at the save.
    int saved = 0;
    if (FLastCommand) {
        const auto found = std::find_if(FCmdList.begin(), FCmdList.end(),
                                        [this](const auto& command) { return command.get() == FLastCommand; });
        if (found == FCmdList.end())
            return false;
        // Saved at index 2 gives 3. At position 5 the loop below checks indexes 3 and 4, at
        // position 1 it checks 1 and 2, and at 3 nothing, so the page is saved.
        saved = int(found - FCmdList.begin()) + 1;
    } else if (FLastCommandOverflow) {
        return false;
    }
    // Steps that change nothing on the page (entering or leaving a group)
    // lie between the save and now without making the page unsaved.
    for (int i = std::min(saved, FHeader); i < std::max(saved, FHeader); ++i)
        if (FCmdList[size_t(i)]->ChangesContent())
            return false;
    return true;
}

void TUndoPage::MarkSavedState()
{
    // With no step applied the pointer stays null and the flag false, which stands for a save at
    // position 0.
    FLastCommand = nullptr;
    FLastCommandOverflow = false;
    if (!FCmdList.empty() && FHeader > 0)
        FLastCommand = FCmdList[FHeader - 1].get();
}

bool TUndoPage::ReplaceLast(const TCommandBase* last, std::unique_ptr<TCommandBase>& command)
{
    // Replacing the saved step would destroy the command the mark points to. Replacing below a
    // redo tail would leave commands made on top of the old step.
    if (!last || !command || FHeader == 0 || FHeader != CommandCount() || FCmdList[FHeader - 1].get() != last
        || last == FLastCommand)
        return false;
    // The old command is destroyed here, so last must not be used after a true answer.
    FCmdList[FHeader - 1] = std::move(command);
    return true;
}
