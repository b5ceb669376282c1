#pragma once
// Components that were added (TAddCmd) or deleted (TDeleteCmd): taking the
// edit back deletes or re-creates them from their recorded elements.
#include "ui/editor/TComponentCommandBase.h"

#include <QList>

#include <memory>

class TAddCmd : public TComponentCommandBase {
public:
    // Delete through the root group rather than the active group.
    bool IsUseRootGroup = false;
    bool IsAutoUnGroup = true;

    void Execute() override { DeleteEntries(); }
    void UnExecute() override { CreateEntries(); }

protected:
    // Leaves the group being edited first when it is or lies in a component
    // to be deleted.
    void DeleteEntries();
    // Raises before making anything when the group of an entry is gone.
    void CreateEntries();

private:
};

class TDeleteCmd : public TAddCmd {
public:
    void Execute() override { CreateEntries(); }
    void UnExecute() override { DeleteEntries(); }
};

// Records a created component on its page worker's history; records nothing
// and says nothing when that fails.
void RecordComponentAdd(TVellComponent* com);
// One record for all, on the first component's page worker.
void RecordComponentsAdd(const QList<TVellComponent*>& coms);

// The component as it was and as it is now, as one step: taking it back
// puts the old element in its place, making it again the new one.
std::unique_ptr<TCommandBase> ComponentChangeStep(TVellComponent* com, const QString& before, const QString& after);
