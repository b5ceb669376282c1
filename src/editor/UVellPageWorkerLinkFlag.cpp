// Following a link from its flag on the canvas: the worker only reports it;
// the window knows how to open a page.
#include "editor/UVellPageWorker.h"

void TVellPageWorker::SkipToTargetPage(const QString& comID, const QString& targetPageID)
{
    if (targetPageID.isEmpty())
        return;
    if (OnSkipToTargetPage)
        OnSkipToTargetPage(this, comID, targetPageID);
}
