/*
 * Replays the gathered commands as one: with A, B and C added in that order, Execute takes back C,
 * B, A, because later commands may build on earlier ones, and UnExecute makes A, B, C again.
 */
#include "model/history/TCmdArray.h"

void TCmdArray::BindWorker(IUndoPageWorker* worker)
{
    TCommandBase::BindWorker(worker);
    for (const auto& command : FList)
        command->BindWorker(worker);
}

bool TCmdArray::ChangesContent() const
{
    // One content change makes the whole step count; an empty array answers false.
    for (const auto& command : FList)
        if (command->ChangesContent())
            return true;
    return false;
}

void TCmdArray::Execute()
{
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        (*it)->Execute();
}

void TCmdArray::UnExecute()
{
    for (const auto& command : FList)
        command->UnExecute();
}

void TCmdArray::AddCommand(std::unique_ptr<TCommandBase> command)
{
    if (command)
        FList.push_back(std::move(command));
}
