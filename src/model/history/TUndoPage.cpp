#include "model/history/TUndoPage.h"

#include "base/core/Error.h"

void TUndoPage::DropCommand(int index)
{
    if (FCmdList[index].get() == FLastCommand) {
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
    if (CommandCount() >= MaxCommands) {
        DropCommand(0);
        --FHeader;
    }
}

QString TUndoPage::RunStep(bool undo)
{
    try {
        if (undo) {
            --FHeader;
            FCmdList[FHeader]->Execute();
        } else {
            FCmdList[FHeader]->UnExecute();
            ++FHeader;
        }
        return QString();
    } catch (const EPlainError& e) {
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
    const TCommandBase* current = FHeader > 0 ? FCmdList[FHeader - 1].get() : nullptr;
    if (FLastCommand)
        return current == FLastCommand;
    return !FLastCommandOverflow && current == nullptr;
}

void TUndoPage::MarkSavedState()
{
    FLastCommand = nullptr;
    FLastCommandOverflow = false;
    if (!FCmdList.empty() && FHeader > 0)
        FLastCommand = FCmdList[FHeader - 1].get();
}

bool TUndoPage::ReplaceLast(const TCommandBase* last, std::unique_ptr<TCommandBase>& command)
{
    if (!last || !command || FHeader == 0 || FHeader != CommandCount() || FCmdList[FHeader - 1].get() != last
        || last == FLastCommand)
        return false;
    FCmdList[FHeader - 1] = std::move(command);
    return true;
}
