/*
 * Undo steps for locking and unlocking components, and the procedures that record them. Record
 * finds the history through the first component's page layer, fills a command and hands it over.
 * On replay Execute applies the opposite of LockType and UnExecute applies LockType itself; the
 * two command types differ only in the Lock and UnLock they plug in.
 */
#include "editor/TLockCmd.h"

#include "components/UVellGroup.h"
#include "editor/TUndoManager.h"
#include "editor/UUndoWorkerIntf.h"

void TLockCmd::UnLock(TVellGroup& group, TVellComponent& com)
{
    group.UnLockCom(&com, false);
}

void TLockSizeCmd::UnLock(TVellGroup& group, TVellComponent& com)
{
    group.UnLockComSize(&com, false);
}

TVellGroup* TLockCmd::UnLocker(TVellComponent& com) const
{
    TVellGroup* active = FPageWorker->UndoActiveGroup();
    if (active && active->Items().contains(&com))
        return active;
    // Null when the parent is not a TVellGroup; Execute and UnExecute then leave the component as
    // it is.
    return dynamic_cast<TVellGroup*>(com.ParentGroup());
}

void TLockCmd::Execute()
{
    QStringList found;
    for (const TComEntry& entry : FList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            continue;
        found << entry.ControlID;
        if (LockType == TLockType::LtUnLock)
            Lock(*com);
        else if (TVellGroup* group = UnLocker(*com))
            UnLock(*group, *com);
    }
    // Only a reversed lock goes on to change the selection: the components found are selected in
    // the group of the last entry.
    if (LockType != TLockType::LtLock || found.isEmpty())
        return;
    SelectInGroup(FList.last().GroupPath, found);
}

void TLockCmd::UnExecute()
{
    for (const TComEntry& entry : FList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            continue;
        if (LockType == TLockType::LtUnLock) {
            if (TVellGroup* group = UnLocker(*com))
                UnLock(*group, *com);
        } else {
            Lock(*com);
            com->Repaint();
        }
    }
}

namespace {

void Record(std::unique_ptr<TLockCmd> command, const QList<TVellComponent*>& coms, TLockType lockType)
{
    auto* worker = coms.isEmpty() ? nullptr : dynamic_cast<IUndoPageWorker*>(coms.first()->PageLayer());
    TUndoManager* manager = worker ? worker->UndoManager() : nullptr;
    if (!manager)
        return;
    try {
        command->LockType = lockType;
        for (TVellComponent* com : coms)
            command->AddComponent(com, QString());
        manager->AddCommand(std::unique_ptr<TCommandBase>(std::move(command)));
    } catch (...) {
        // Reached only with a manager, so worker is set. The lock itself stands, but no step can
        // take it back.
        worker->SetPageSpecialModified();
    }
}

} // namespace

void RecordComponentLock(TVellComponent* com, TLockType lockType)
{
    // A list holding one null is not empty, so the check in Record would let it through.
    if (com)
        Record(std::make_unique<TLockCmd>(), {com}, lockType);
}

void RecordComponentsLock(const QList<TVellComponent*>& coms, TLockType lockType)
{
    Record(std::make_unique<TLockCmd>(), coms, lockType);
}

void RecordComponentSizeLock(TVellComponent* com, TLockType lockType)
{
    if (com)
        Record(std::make_unique<TLockSizeCmd>(), {com}, lockType);
}
