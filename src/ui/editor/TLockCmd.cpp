/*
 * Reverses recorded lock actions in Execute and repeats them in UnExecute, entry by entry.
 * LockTypeOf picks the action, and the virtual Lock and UnLock carry it out, so the size command
 * shares both loops.
 */
#include "ui/editor/TLockCmd.h"

#include "model/components/core/UVellGroup.h"
#include "model/history/UUndoWorkerIntf.h"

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
    return dynamic_cast<TVellGroup*>(com.ParentGroup());
}

void TLockCmd::AddComponent(TVellComponent* com, TLockType lockType)
{
    if (!com)
        return;
    AddComponent(com, QString());
    // Only a differing action is stored, compared with LockType as it is now; LockType must
    // therefore be set before components are added and stay unchanged.
    if (lockType != LockType)
        FOwnLockTypes.insert(com->ID(), lockType);
}

// Undo: each component goes back to the state it had; those unlocked here
// are selected again with the rest of the record.
void TLockCmd::Execute()
{
    QStringList found;
    bool anyUnlocked = false;
    for (const TComEntry& entry : FList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            continue;
        found << entry.ControlID;
        if (LockTypeOf(entry) == TLockType::LtUnLock) {
            Lock(*com);
        } else {
            anyUnlocked = true;
            if (TVellGroup* group = UnLocker(*com))
                UnLock(*group, *com);
        }
    }
    if (!anyUnlocked || found.isEmpty())
        return;
    // The selection takes in all components found, also those locked again. If a toggle locked one
    // and unlocked another, Execute unlocks the first, locks the second and selects both, in the
    // last entry's group.
    SelectInGroup(FList.last().GroupPath, found);
}

void TLockCmd::UnExecute()
{
    for (const TComEntry& entry : FList) {
        TVellComponent* com = FindCom(entry.GroupPath, entry.ControlID);
        if (!com)
            continue;
        if (LockTypeOf(entry) == TLockType::LtUnLock) {
            if (TVellGroup* group = UnLocker(*com))
                UnLock(*group, *com);
        } else {
            Lock(*com);
            com->Repaint();
        }
    }
}
