/*
 * Runs an inner repeater-making command backwards, with the same group as parent and as edited
 * group.
 */
#include "ui/editor/TReleaseRepeatCmd.h"

TReleaseRepeatCmd::TReleaseRepeatCmd(const QString& parentID, const QString& releasedData,
                                     const QString& repeaterData, const QStringList& releasedIDs,
                                     const QString& repeaterID)
    : FMade(parentID, parentID, releasedData, repeaterData, releasedIDs, repeaterID)
{
}

void TReleaseRepeatCmd::BindWorker(IUndoPageWorker* worker)
{
    TCommandBase::BindWorker(worker);
    // The inner command does the page work through its own worker pointer, so it must be bound
    // too.
    FMade.BindWorker(worker);
}
