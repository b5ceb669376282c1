#pragma once
// The data of one interaction entry replaced: the step keeps copies of the
// data before and after, and the place the interaction panel showed last.
#include "model/history/TCommandBase.h"
#include "ui/editor/UInteractiveDataIntf.h"

#include <memory>

class TInteractiveData;

class TInteractiveCmd : public TCommandBase {
public:
    // Copies the entry's current data as the new data and oldData as the
    // old; raises EPlainError when the component keeps no interaction
    // entries or has no entry of that index.
    TInteractiveCmd(TVellComponent& com, int entryIndex, const IInteractiveData& oldData);
    TInteractiveCmd(TVellComponent& com, int entryIndex, const TInteractiveData& oldData);

    bool HasChange() const override { return true; }
    void Execute() override { Apply(*FOldData, FHasBefore ? FBefore : FLast); }
    void UnExecute() override { Apply(*FNewData, FLast); }
    // Where the panel was before the edit, shown again when the edit is
    // taken back (without it both ways show the place after the edit).
    void SetPositionBefore(const TInteractivePosition& position)
    {
        FBefore = position;
        FHasBefore = true;
    }

    const QString& EntryTitle() const { return FEntryTitle; }
    const TInteractivePosition& LastPosition() const { return FLast; }

    // The interaction entries of a component, or null when it keeps none.
    static std::unique_ptr<IInteractiveEntryList> EntriesOf(TVellComponent& com);

private:
    void RememberLastPosition(const IInteractiveEntryList& entries);
    void Apply(const IInteractiveData& data, const TInteractivePosition& position);
    static TInteractivePosition PositionIn(const IInteractiveData* data, const TInteractivePosition& wanted);

    std::unique_ptr<IInteractiveData> FOldData;
    std::unique_ptr<IInteractiveData> FNewData;
    QString FEntryTitle;
    QString FComID;
    TInteractivePosition FLast;
    TInteractivePosition FBefore;
    bool FHasBefore = false;
};
