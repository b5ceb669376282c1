#pragma once
// Components locked or unlocked (TLockCmd), or their sizes (TLockSizeCmd).
#include "components/UVellComponent.h"
#include "components/UVellTypes.h"
#include "editor/TComponentCommandBase.h"

class TLockCmd : public TComponentCommandBase {
public:
    // The action that was recorded.
    TLockType LockType = TLockType::LtLock;

    void Execute() override;
    void UnExecute() override;

protected:
    virtual void Lock(TVellComponent& com) { com.SetIsLocked(true, false); }
    virtual void UnLock(TVellGroup& group, TVellComponent& com);

private:
    // The active group unlocks, unless the component lies elsewhere.
    TVellGroup* UnLocker(TVellComponent& com) const;
};

class TLockSizeCmd : public TLockCmd {
protected:
    void Lock(TVellComponent& com) override { com.SetSizeLocked(true); }
    void UnLock(TVellGroup& group, TVellComponent& com) override;
};

// Recording procedures: they record nothing and say nothing on failure.
void RecordComponentLock(TVellComponent* com, TLockType lockType);
void RecordComponentsLock(const QList<TVellComponent*>& coms, TLockType lockType);
void RecordComponentSizeLock(TVellComponent* com, TLockType lockType);
