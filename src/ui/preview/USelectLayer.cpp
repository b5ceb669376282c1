/*
 * Turns one mouse drag into a box on the page. The press sets the anchor, moves rebuild the box
 * and gather the text components under it, and the release hands the box to OnSelected. Box and
 * hits are kept in the layer's coordinates for Paint; the point maps are needed to read component
 * places and to report the result.
 */
#include "ui/preview/USelectLayer.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorker.h"

TSelectLayer::TSelectLayer()
{
    SetCursor(Fmx::TCursor::Cross);
    SetAutoCapture(true);
    SetVisible(false);
}

void TSelectLayer::SetPointMaps(TPointMap pageToParent, TPointMap parentToPage)
{
    FPageToParent = std::move(pageToParent);
    FParentToPage = std::move(parentToPage);
}

// With no maps set and the layer at (100, 50), page point (130, 70) becomes (30, 20). LocalToPage
// is the exact reverse.
QPointF TSelectLayer::PageToLocal(const QPointF& page) const
{
    const QPointF parent = FPageToParent ? FPageToParent(page) : page;
    return parent - Position();
}

QPointF TSelectLayer::LocalToPage(const QPointF& local) const
{
    const QPointF parent = local + Position();
    return FParentToPage ? FParentToPage(parent) : parent;
}

void TSelectLayer::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseDown(button, shift, x, y);
    FMousePt = QPointF(x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    FSelRect = QRectF(FMousePt, QSizeF(0, 0));
    FSelComRectItems.clear();
    FSelAnchorPoint = FMousePt;
    FIsSelecting = true;
    Repaint();
}

void TSelectLayer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseMove(shift, x, y);
    FMousePt = QPointF(x, y);
    if (!FIsSelecting)
        return;
    // Normalized so that a drag up or left works too: from (50, 40) to (10, 20) gives a box at
    // (10, 20), 40 by 20.
    FSelRect = QRectF(FSelAnchorPoint, FMousePt).normalized();
    CollectHits();
    Repaint();
}

void TSelectLayer::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseUp(button, shift, x, y);
    if (FIsSelecting) {
        Repaint();
        const QRectF page = QRectF(LocalToPage(FSelRect.topLeft()), LocalToPage(FSelRect.bottomRight()));
        // Cleared before the callback, which therefore sees no selection under way. The layer is
        // still used after the callback, so a handler must not delete it.
        FIsSelecting = false;
        if (OnSelected)
            OnSelected(this, page);
    }
    SetVisible(false);
}

// Text components of the page being edited that the box overlaps; a box
// that only touches one does not take it.
void TSelectLayer::CollectHits()
{
    FSelComRectItems.clear();
    TVellGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!active)
        return;
    std::function<void(TVellGroup&)> walk = [&](TVellGroup& group) {
        for (TVellComponent* com : group.Items()) {
            // Groups are only searched, never taken as hits themselves.
            if (TVellGroup* inner = AsVellGroup(com)) {
                walk(*inner);
                continue;
            }
            const auto* text = dynamic_cast<const TVellTextComponent*>(com);
            if (!text || text->Text().isEmpty())
                continue;
            const QRectF page = com->AbsoluteRect();
            const QRectF local(PageToLocal(page.topLeft()), PageToLocal(page.bottomRight()));
            // QRectF finds no overlap for a box without width or height, so a click or a perfectly
            // straight drag lights up nothing.
            if (local.intersects(FSelRect))
                FSelComRectItems << local;
        }
    };
    walk(*active);
}

void TSelectLayer::Paint(Fmx::TCanvas& canvas)
{
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, 1, FBackGroundFill);
    if (!FIsSelecting)
        return;
    // A stroke is centred on its edge; half its thickness of inset keeps the outline within the
    // component.
    const float comInset = FSelComStroke.Thickness() / 2;
    for (const QRectF& hit : FSelComRectItems) {
        const QRectF box = hit.adjusted(comInset, comInset, -comInset, -comInset);
        canvas.FillRect(box, 0, 0, Fmx::AllCorners, 0.2f, FFill);
        canvas.DrawRect(box, 0, 0, Fmx::AllCorners, 1, FSelComStroke);
    }
    const float inset = FSelStroke.Thickness() / 2;
    canvas.DrawRect(FSelRect.adjusted(inset, inset, -inset, -inset), 0, 0, Fmx::AllCorners, 1, FSelStroke);
}
