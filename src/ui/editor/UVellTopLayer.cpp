/*
 * Turns a left-button drag into a selection in the active group. The press fixes an anchor, each
 * move rebuilds the band and updates the components' marks, and the release replaces the group's
 * selection, clears the band and hides the layer. The band is kept in layer coordinates and
 * converted to the group's before components are tested. The page worker creates the layer on
 * first use and shows it through the functions at the end.
 */
#include "ui/editor/UVellTopLayer.h"

#include "base/options/UPlotvaneOptions.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "ui/editor/UVellEditGroupMaskLayer.h"
#include "ui/editor/UVellPageWorker.h"

#include <cmath>

namespace {

// The first byte is the alpha: 0x20 is 32 of 255, so the fill lets the page show through, while
// the outline is opaque.
const QColor BandFill = QColor::fromRgba(0x2041C7D6);
const QColor BandStroke = QColor::fromRgba(0xFF41C7D6);

// The whole set is compared, so Left and Left+Alt pass, but Ctrl+Left or a second held button does
// not.
bool IsBandButtons(Fmx::TShiftState shift)
{
    using F = Fmx::TShiftStateFlag;
    const Fmx::TShiftState left{F::Left};
    const Fmx::TShiftState leftAlt = Fmx::TShiftState(F::Left) | F::Alt;
    return shift == left || shift == leftAlt;
}

} // namespace

TVellTopLayer::TVellTopLayer(TVellPageWorker* worker) : FPageWorker(worker)
{
    SetName(QStringLiteral("TopLayer"));
    SetCanFocus(true);
    SetClipChildren(true);
    SetAutoCapture(true);
    SetVisible(false);
}

// Size and stacking are set at each showing, since the worker may have been resized or given new
// children since the last one.
void TVellTopLayer::ShowOver()
{
    SetBounds(0, 0, FPageWorker->Width(), FPageWorker->Height());
    BringToFront();
    SetVisible(true);
}

void TVellTopLayer::HideLayer()
{
    SetVisible(false);
    // A capture kept by the hidden layer would go on drawing the mouse away from the page.
    if (IsCaptured())
        ReleaseCapture();
}

void TVellTopLayer::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    // Left is added before the exact comparison, so the test does not depend on whether shift
    // already includes the button being pressed.
    if (button != Fmx::TMouseButton::Left || !IsBandButtons(shift | Fmx::TShiftStateFlag::Left) ||
        FPageWorker->GetIsPreview())
        return;
    FSelAnchorPoint = QPointF(x, y);
    // The band starts with zero size; MouseUp relies on that to tell a click from a drag.
    FSelRect = QRectF(FSelAnchorPoint, QSizeF(0, 0));
    FIsSelecting = true;
}

void TVellTopLayer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    if (!Visible())
        SetVisible(true);
    // Alt is read at each move, so pressing it during the drag switches the mode from the next
    // move on.
    if (FIsSelecting && shift.testFlag(Fmx::TShiftStateFlag::Left))
        UpdateRubberBand(shift.testFlag(Fmx::TShiftStateFlag::Alt), x, y);
}

// Maps two opposite corners through absolute coordinates; normalising keeps width and height
// non-negative if the mapping swaps them.
QRectF TVellTopLayer::RubberBandInGroupCoords() const
{
    TVellGroup* group = FPageWorker->ActiveGroup();
    const QPointF a = group->AbsoluteToLocal(LocalToAbsolute(FSelRect.topLeft()));
    const QPointF b = group->AbsoluteToLocal(LocalToAbsolute(FSelRect.bottomRight()));
    return QRectF(a, b).normalized();
}

bool TVellTopLayer::IsInRubberBand(const TVellComponent& com, const QRectF& band, bool alt)
{
    if (com.Locked() || dynamic_cast<const TVellInvisualInteractiveCom*>(&com))
        return false;
    // The inequality acts as an exclusive or: Alt reverses the option whichever way it is set.
    // With a band from 0 to 50 on both axes, a component from 40 to 60 is taken in intersect mode
    // only, because it is not wholly inside.
    const bool intersect = AppOption()->Worker()->IsSelectComIntersect != alt;
    if (intersect)
        return com.IntersectsWith(band);
    return band.contains(com.BoundsRect());
}

void TVellTopLayer::UpdateRubberBand(bool alt, qreal x, qreal y)
{
    // The pointer may be on any side of the anchor: anchor (80, 60) and pointer (30, 90) give the
    // corners (30, 60) and (80, 90).
    FSelRect = QRectF(QPointF(std::min(FSelAnchorPoint.x(), x), std::min(FSelAnchorPoint.y(), y)),
                      QPointF(std::max(FSelAnchorPoint.x(), x), std::max(FSelAnchorPoint.y(), y)));
    const QRectF band = RubberBandInGroupCoords();
    for (TVellComponent* com : FPageWorker->ActiveGroup()->Items()) {
        const bool taken = IsInRubberBand(*com, band, alt);
        // Only a component whose mark changes is repainted, which keeps a long drag cheap.
        if (com->IsInMultiSelectScope() != taken) {
            com->SetIsInMultiSelectScope(taken);
            com->Repaint();
        }
    }
    Repaint();
}

// A click without a drag on an empty spot outside the edited group, made
// while nothing was selected, leaves the group's editing; a drag only
// selects.
void TVellTopLayer::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    bool canEndEdit = FIsCanEndEditGroupWhenMouseUp;
    // Cleared at every release, so a permission given at one press cannot reach a later one.
    FIsCanEndEditGroupWhenMouseUp = false;
    if (FIsSelecting) {
        FIsSelecting = false;
        TVellGroup* group = FPageWorker->ActiveGroup();
        group->SelNone(false);
        // Both sides must be zero: a straight drag from (10, 10) to (10, 40) has no width but is
        // still a drag.
        canEndEdit = canEndEdit && FSelRect.width() == 0 && FSelRect.height() == 0;
        const QRectF band = RubberBandInGroupCoords();
        const bool alt = shift.testFlag(Fmx::TShiftStateFlag::Alt);
        for (TVellComponent* com : group->Items()) {
            // The temporary mark is removed from every component, taken or not; the selection
            // takes over from it.
            com->SetIsInMultiSelectScope(false);
            com->SetIsSelected(false);
            if (IsInRubberBand(*com, band, alt) && !group->SelItems().contains(com))
                group->AddComToSelItems(com);
            com->Repaint();
        }
        // The group and the worker are brought up to date once, after the list is complete.
        group->SelCurrentItems();
        FPageWorker->UpdateSelection();
    }
    FSelRect = QRectF();
    Repaint();
    FPageWorker->HideTopLayer();
    if (canEndEdit && !FPageWorker->GetIsPreview())
        EndEditOutsideGroup(LocalToAbsolute(QPointF(x, y)));
}

void TVellTopLayer::EndEditOutsideGroup(const QPointF& absolute)
{
    TVellEditGroupMaskLayer* mask = FPageWorker->EditGroupMaskLayer();
    // The point is mapped into the mask's own coordinates, in which the hole is given. Without a
    // visible mask no group's editing is left.
    if (!mask || !mask->Visible() || mask->HollowRect().contains(mask->AbsoluteToLocal(absolute)))
        return;
    FPageWorker->EndEditGroup(FPageWorker->ActiveGroup(), true, false);
}

// The band's outline on whole screen pixels at every zoom.
void TVellTopLayer::Paint(Fmx::TCanvas& canvas)
{
    if (!FIsSelecting || FSelRect.isNull())
        return;
    QPainter& painter = canvas.Painter();
    const QRectF device = painter.worldTransform().mapRect(FSelRect);
    // QRect includes its bottom-right point, hence the - 1: edges at 10.4 and 50.6 round to 10 and
    // 51, giving pixels 10 to 50, a width of 41.
    const QRect band(QPoint(int(std::nearbyint(device.left())), int(std::nearbyint(device.top()))),
                     QPoint(int(std::nearbyint(device.right())) - 1, int(std::nearbyint(device.bottom())) - 1));
    painter.save();
    // The band is already in device pixels, so the painter's transform must not be applied again;
    // restore brings it back for later drawing.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(band, BandFill);
    painter.setPen(QPen(BandStroke, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
    painter.restore();
}

// ---- The worker's side of the layer.

Fmx::TControl* TVellPageWorker::TopLayer()
{
    if (!FTopLayer)
        FTopLayer = &Add<TVellTopLayer>(this);
    return FTopLayer;
}

void TVellPageWorker::ShowTopLayer()
{
    static_cast<TVellTopLayer*>(TopLayer())->ShowOver();
}

void TVellPageWorker::HideTopLayer()
{
    // Hiding does not create the layer; before its first use there is nothing to hide.
    if (FTopLayer)
        FTopLayer->HideLayer();
}
