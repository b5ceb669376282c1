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
// running on the page.
bool TVellPageWorker::CanStartPanning() const
{
    if (!FScrollView || !FCurrentPage)
        return false;
    const QSizeF view = FScrollView->ViewportSize();
    const float scale = GetScaleValue();
    if (Width() * scale <= view.width() && Height() * scale <= view.height())
        return false;
    if (FSelectFrame && (FSelectFrame->IsMouseDown() || FSelectFrame->Cloning()))
        return false;
    return !(FTopLayer && FTopLayer->IsSelecting());
}

void TVellPageWorker::SetIsDragging(bool value)
{
    if (value == FIsDragging || (value && !CanStartPanning()))
        return;
    FIsDragging = value;
    ApplyPanningHitTests(value);
    if (value) {
        FContent->OnMouseDown = [this](Fmx::TControl*, Fmx::TMouseButton button, Fmx::TShiftState, qreal x, qreal y) {
            if (button == Fmx::TMouseButton::Left)
                PanBegin(FContent->LocalToScreen(QPointF(x, y)));
        };
        FContent->OnMouseMove = [this](Fmx::TControl*, Fmx::TShiftState, qreal x, qreal y) {
            PanMoveTo(FContent->LocalToScreen(QPointF(x, y)));
        };
        FContent->OnMouseUp = [this](Fmx::TControl*, Fmx::TMouseButton, Fmx::TShiftState, qreal x, qreal y) {
            PanEnd(FContent->LocalToScreen(QPointF(x, y)));
        };
        FContent->Capture();
        ShowPanningHand("cur_hand2", QCursor::pos());
    } else {
        FPanPressed = false;
        FContent->OnMouseDown = nullptr;
        FContent->OnMouseMove = nullptr;
        FContent->OnMouseUp = nullptr;
        FContent->ReleaseCapture();
        TCustomCursor::Close();
    }
    SetCursor(value ? Fmx::TCursor::None : Fmx::TCursor::Default);
}

// The content takes hits exactly while panning; the page's components, the
// frame, the sizer, the curve handles and the worker itself only while not.
// Locked components stay out of reach when panning stops.
void TVellPageWorker::ApplyPanningHitTests(bool panning)
{
    FContent->SetHitTest(panning);
    if (FRootGroup) {
        FRootGroup->SetHitTest(!panning);
        for (TVellComponent* com : FRootGroup->Items())
            com->SetHitTest(!panning && !com->Locked());
    }
    if (FSelectFrame)
        FSelectFrame->SetHitTest(!panning);
    if (FPageWorkerSizer)
        FPageWorkerSizer->SetHitTest(!panning);
    if (FCurveAdjuster)
        FCurveAdjuster->SetHitTest(!panning);
    SetHitTest(!panning);
}

void TVellPageWorker::PanBegin(const QPointF& screenPos)
{
    if (!FIsDragging || !FScrollView)
        return;
    FPanPressed = true;
    FPanStartScreen = screenPos;
    FPanStartScroll = FScrollView->ScrollValue();
    ShowPanningHand("cur_hand3", screenPos);
}

// The page follows the pointer: the view moves the other way, in page units.
void TVellPageWorker::PanMoveTo(const QPointF& screenPos)
{
    if (!FIsDragging)
        return;
    TCustomCursor::Show(float(screenPos.x()), float(screenPos.y()));
    if (!FPanPressed || !FScrollView)
        return;
    const float scale = GetScaleValue();
    FScrollView->SetScrollValue(FPanStartScroll - (screenPos - FPanStartScreen) / scale);
}

void TVellPageWorker::PanEnd(const QPointF& screenPos)
{
    if (!FPanPressed)
        return;
    PanMoveTo(screenPos);
    FPanPressed = false;
    if (FIsDragging)
        ShowPanningHand("cur_hand2", screenPos);
}
