// Following a link from its flag on the canvas: the worker only reports it;
// the window knows how to open a page.
#include "ui/editor/UVellPageWorker.h"

void TVellPageWorker::SkipToTargetPage(const QString& comID, const QString& targetPageID)
{
    // Run mode follows links itself; the editor's way would open the page
    // in the editor, or empty a dangling link.
    if (targetPageID.isEmpty() || GetIsPreview())
        return;
    if (OnSkipToTargetPage)
        OnSkipToTargetPage(this, comID, targetPageID);
}
