/*
 * Answers the clipboard's questions about the page by forwarding each one to the page worker it
 * holds by reference. Nothing is cached here, so every answer reflects the worker at the moment of
 * the call. Without a current page there is no paste target, and the page and project IDs are
 * empty strings.
 */
#include "ui/editor/UVellPageWorkerCopyPaste.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"

IVellPasteGroup* TVellPageWorkerCopyPaste::ActiveGroup()
{
    return FWorker.CurrentPage() ? FWorker.ActiveGroup() : nullptr;
}

QString TVellPageWorkerCopyPaste::CurrentPageID() const
{
    return FWorker.CurrentPage() ? FWorker.CurrentPage()->ID() : QString();
}

// The project's main module carries the project's own ID.
QString TVellPageWorkerCopyPaste::ProjectID() const
{
    TVellPage* page = FWorker.CurrentPage();
    // A document of another type casts to null, which gives the same empty ID as having no page or
    // no main module.
    auto* document = page ? dynamic_cast<TVellAbstractDocument*>(page->Document()) : nullptr;
    return document && document->MainModule() ? document->MainModule()->ID() : QString();
}

TVellPlatform TVellPageWorkerCopyPaste::VellPlatform() const
{
    return FWorker.ProjectParams().VellPlatform;
}

QSizeF TVellPageWorkerCopyPaste::ContentSize() const
{
    return FWorker.GetContentSize();
}

QRectF TVellPageWorkerCopyPaste::ScrollViewRect() const
{
    return FWorker.GetActualVisualWorkContentRect();
}

QRectF TVellPageWorkerCopyPaste::VisibleContentRect() const
{
    return FWorker.GetActualVisualWorkContentRect();
}

QRectF TVellPageWorkerCopyPaste::GetComsAvailablePositionArea() const
{
    return FWorker.GetComsAvailablePositionArea();
}

QPointF TVellPageWorkerCopyPaste::VerifyComPos(float x, float y, float w, float h) const
{
    return FWorker.VerifyComPos(x, y, w, h);
}

void TVellPageWorkerCopyPaste::ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms)
{
    // The cast makes the call go through the worker's IVellGroupPageWorker base, so the name is
    // looked up there and not in TVellPageWorker.
    static_cast<IVellGroupPageWorker&>(FWorker).ClearInvalidInteractiveTarget(coms);
}
