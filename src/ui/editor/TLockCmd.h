#pragma once
// Components locked or unlocked (TLockCmd), or their sizes (TLockSizeCmd).
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellTypes.h"
#include "ui/editor/TComponentCommandBase.h"

#include <QHash>

class TLockCmd : public TComponentCommandBase {
public:
    // The action that was recorded.
    TLockType LockType = TLockType::LtLock;

    using TComponentCommandBase::AddComponent;
    // A component whose action differs from LockType, as when a toggle
    // locked some components and unlocked others.
    void AddComponent(TVellComponent* com, TLockType lockType);
    TLockType LockTypeOf(const TComEntry& entry) const { return FOwnLockTypes.value(entry.ControlID, LockType); }

    void Execute() override;
    void UnExecute() override;

protected:
    virtual void Lock(TVellComponent& com) { com.SetIsLocked(true, false); }
    virtual void UnLock(TVellGroup& group, TVellComponent& com);

private:
    // The active group unlocks, unless the component lies elsewhere.
    TVellGroup* UnLocker(TVellComponent& com) const;

    QHash<QString, TLockType> FOwnLockTypes;
};

class TLockSizeCmd : public TLockCmd {
protected:
    void Lock(TVellComponent& com) override { com.SetSizeLocked(true); }
    void UnLock(TVellGroup& group, TVellComponent& com) override;
};
