#pragma once
// The page worker as the clipboard's copy and paste see it. A separate face
// because the worker's own active group (a group) and the one paste asks for
// (a paste target) share a name.
#include "model/components/core/UVellCopyPasteIntf.h"

class TVellPageWorker;

class TVellPageWorkerCopyPaste : public IVellCopyPasteWorker {
public:
    explicit TVellPageWorkerCopyPaste(TVellPageWorker& worker) : FWorker(worker) {}

    IVellPasteGroup* ActiveGroup() override;
    QString CurrentPageID() const override;
    QString ProjectID() const override;
    TVellPlatform VellPlatform() const override;
    QSizeF ContentSize() const override;
    // Paste places components in what is visible; without a scroll area the
    // whole page is.
    bool HasScrollArea() const override { return true; }
    QRectF ScrollViewRect() const override;
    QRectF VisibleContentRect() const override;
    QRectF GetComsAvailablePositionArea() const override;
    QPointF VerifyComPos(float x, float y, float w, float h) const override;
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) override;

private:
    TVellPageWorker& FWorker;
};
