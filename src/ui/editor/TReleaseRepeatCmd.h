#pragma once
// A repeater dissolved into the plain components its cells showed: taking
// it back puts the repeater, cells and all, in place of those components,
// and making it again the reverse. It is a repeater made of a selection
// run the other way round.
#include "model/history/TCommandBase.h"
#include "ui/editor/TTranstateToRepeaterCmd.h"

#include <QStringList>

class TReleaseRepeatCmd : public TCommandBase {
public:
    // parentID: the group the repeater lay in; releasedData and
    // repeaterData: the components left and the repeater, each as a list
    // of component elements; releasedIDs: the components left.
    TReleaseRepeatCmd(const QString& parentID, const QString& releasedData, const QString& repeaterData,
                      const QStringList& releasedIDs, const QString& repeaterID);

    bool HasChange() const override { return true; }
    void BindWorker(IUndoPageWorker* worker) override;
    void Execute() override { FMade.UnExecute(); }
    void UnExecute() override { FMade.Execute(); }

private:
    // The same change seen as a repeater made of the released components.
    TTranstateToRepeaterCmd FMade;
};
