// Hand panning: with the space bar held (or the middle button) the page is
// moved under the view by dragging, whatever lies under the pointer. The
// content alone takes the pointer meanwhile, so that no component, grip or
// handle reacts; the hand pictures replace the system cursor, which has no
// open and grabbing hand on every platform.
#include "base/utils/UAppRes.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UCustomCursor.h"
#include "ui/editor/UPageWorkerSizer.h"
#include "ui/editor/UVellCurveAdjuster.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellTopLayer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

constexpr float HandHotSpot = 16;

void ShowPanningHand(const char* name, const QPointF& screenPos)
{
    if (const QImage* picture = GetResourceManager().GetPicRes(QLatin1String(name)))
        TCustomCursor::SetCursor(*picture, HandHotSpot, HandHotSpot);
    TCustomCursor::Show(float(screenPos.x()), float(screenPos.y()));
}

} // namespace

// Only a view that can scroll pans, and never under a gesture already
// running on the page: the frame's move, size or clone, the rubber band, or
// a connector's handle being dragged (the page would slide away under it).
bool TPagePanning::CanStartPanning() const
{
    if (!FW.FScrollView || !FW.FCurrentPage)
        return false;
    const QSizeF view = FW.FScrollView->ViewportSize();
    const float scale = FW.GetScaleValue();
    if (FW.Width() * scale <= view.width() && FW.Height() * scale <= view.height())
        return false;
    if (FW.FSelectFrame && (FW.FSelectFrame->IsMouseDown() || FW.FSelectFrame->Cloning()))
        return false;
    if (FW.FCurveAdjuster && FW.FCurveAdjuster->DragType() != TDragType::DgNone)
        return false;
    return !(FW.FTopLayer && FW.FTopLayer->IsSelecting());
}

void TPagePanning::SetIsDragging(bool value)
{
    if (value == FIsDragging || (value && !CanStartPanning()))
        return;
    FIsDragging = value;
    ApplyPanningHitTests(value);
    if (value) {
        FW.FContent->OnMouseDown = [this](Fmx::TControl*, Fmx::TMouseButton button, Fmx::TShiftState, qreal x, qreal y) {
            if (button == Fmx::TMouseButton::Left)
                PanBegin(FW.FContent->LocalToScreen(QPointF(x, y)));
        };
        FW.FContent->OnMouseMove = [this](Fmx::TControl*, Fmx::TShiftState, qreal x, qreal y) {
            PanMoveTo(FW.FContent->LocalToScreen(QPointF(x, y)));
        };
        FW.FContent->OnMouseUp = [this](Fmx::TControl*, Fmx::TMouseButton, Fmx::TShiftState, qreal x, qreal y) {
            PanEnd(FW.FContent->LocalToScreen(QPointF(x, y)));
        };
        FW.FContent->Capture();
        ShowPanningHand("cur_hand2", QCursor::pos());
    } else {
        FPanPressed = false;
        FW.FContent->OnMouseDown = nullptr;
        FW.FContent->OnMouseMove = nullptr;
        FW.FContent->OnMouseUp = nullptr;
        FW.FContent->ReleaseCapture();
        TCustomCursor::Close();
    }
    FW.SetCursor(value ? Fmx::TCursor::None : Fmx::TCursor::Default);
}

// The content takes hits exactly while panning; the page's components, the
// frame, the sizer, the curve handles and the worker itself only while not.
// Locked components stay out of reach when panning stops.
void TPagePanning::ApplyPanningHitTests(bool panning)
{
    FW.FContent->SetHitTest(panning);
    if (FW.FRootGroup) {
        FW.FRootGroup->SetHitTest(!panning);
        for (TVellComponent* com : FW.FRootGroup->Items())
            com->SetHitTest(!panning && !com->Locked());
    }
    if (FW.FSelectFrame)
        FW.FSelectFrame->SetHitTest(!panning);
    if (FW.FPageWorkerSizer)
        FW.FPageWorkerSizer->SetHitTest(!panning);
    if (FW.FCurveAdjuster)
        FW.FCurveAdjuster->SetHitTest(!panning);
    FW.SetHitTest(!panning);
}

void TPagePanning::PanBegin(const QPointF& screenPos)
{
    if (!FIsDragging || !FW.FScrollView)
        return;
    FPanPressed = true;
    FPanStartScreen = screenPos;
    FPanStartScroll = FW.FScrollView->ScrollValue();
    ShowPanningHand("cur_hand3", screenPos);
}

// The page follows the pointer: the view moves the other way, in page units.
void TPagePanning::PanMoveTo(const QPointF& screenPos)
{
    if (!FIsDragging)
        return;
    TCustomCursor::Show(float(screenPos.x()), float(screenPos.y()));
    if (!FPanPressed || !FW.FScrollView)
        return;
    const float scale = FW.GetScaleValue();
    QPointF moved = (screenPos - FPanStartScreen) / scale;
    // Phone, tablet and custom pages are read top to bottom: the hand moves
    // them up and down only.
    const TVellPlatform platform = FW.GetPageDocumentPlatform();
    if (platform != TVellPlatform::MtWeb && platform != TVellPlatform::MtDesktop && platform != TVellPlatform::MtBlank)
        moved.setX(0);
    FW.FScrollView->SetScrollValue(FPanStartScroll - moved);
}

void TPagePanning::PanEnd(const QPointF& screenPos)
{
    if (!FPanPressed)
        return;
    PanMoveTo(screenPos);
    FPanPressed = false;
    if (FIsDragging)
        ShowPanningHand("cur_hand2", screenPos);
}
