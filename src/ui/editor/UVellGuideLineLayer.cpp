/*
 * Draws the container's guide lines over the page and turns mouse input on them into container
 * calls. LineAt is the shared lookup: ObjectAtPoint uses it to claim only points on a line, and
 * the mouse handlers use it to find which line is meant. The lines, the current line and the drag
 * state stay in the container, which the layer asks each time. A left press starts a drag that
 * moves and release pass on; a right click opens the line's menu.
 */
#include "ui/editor/UVellGuideLineLayer.h"

#include "platform/fmx/TCanvas.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QCursor>

#include <cmath>

namespace {

// Half the width within which a line is grabbed, in screen pixels.
constexpr qreal GrabHalfWidth = 2.5;

} // namespace

TVellGuideLineLayer::TVellGuideLineLayer(TVellPageWorkContainer* container) : FContainer(container)
{
    SetName(QStringLiteral("GuideLineLayer"));
}

int TVellGuideLineLayer::LineAt(const QPointF& absolute) const
{
    TVellPageWorker* worker = FContainer->Worker();
    if (!worker || !FContainer->IsShowGuideLines())
        return -1;
    const QList<TGuideLineValue>& lines = FContainer->GuideLineList();
    // Searched backwards because Paint draws forwards: where lines overlap, the one drawn last is
    // grabbed.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        // The value is mapped as both x and y, and only the line's own axis is read. IsHori means
        // a position along x, so that line runs top to bottom. If value 100 lands at x 230, the
        // grab range is 227.5 to 232.5.
        const QPointF at = worker->Content()->LocalToAbsolute(QPointF(lines[i].Value, lines[i].Value));
        const qreal distance = lines[i].IsHori ? absolute.x() - at.x() : absolute.y() - at.y();
        if (std::abs(distance) <= GrabHalfWidth && FContainer->IsInsideContentArea(lines[i]))
            return i;
    }
    return -1;
}

// A grip of the selection under a line keeps resizing its component.
Fmx::TControl* TVellGuideLineLayer::ObjectAtPoint(const QPointF& absolute)
{
    const int index = Visible() ? LineAt(absolute) : -1;
    // Declining the point here leaves it to other controls, so the layer doesn't block the page
    // between its lines. A found line also proves that the worker used below exists.
    if (index < 0)
        return nullptr;
    TVellSelectFrame* frame = FContainer->Worker()->SelectionFrame();
    if (frame && frame->ParentedVisible()) {
        const QPointF local = frame->AbsoluteToLocal(absolute);
        for (const QRectF& grip : frame->GripRects())
            if (grip.contains(local))
                return nullptr;
    }
    SetCursor(FContainer->GuideLineList()[index].IsHori ? Fmx::TCursor::HSplit : Fmx::TCursor::VSplit);
    return this;
}

QPointF TVellGuideLineLayer::LocalToContainer(qreal x, qreal y) const
{
    const QPointF absolute = LocalToAbsolute(QPointF(x, y));
    TVellPageWorkScrollArea* area = FContainer->ScrollArea();
    return area->HostToArea(absolute) + QPointF(area->pos());
}

void TVellGuideLineLayer::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    const int index = LineAt(LocalToAbsolute(QPointF(x, y)));
    if (index < 0)
        return;
    if (button == Fmx::TMouseButton::Right) {
        FContainer->SetCurrentGuideLine(index);
        return;
    }
    if (button != Fmx::TMouseButton::Left)
        return;
    FContainer->BeginLineDrag(index, LocalToContainer(x, y));
    // Captured only if the container really began a drag, so that moves and the release arrive
    // even off the line.
    if (FContainer->IsDraggingLine())
        Capture();
}

void TVellGuideLineLayer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    if (FContainer->IsDraggingLine())
        FContainer->DragLineTo(LocalToContainer(x, y));
}

void TVellGuideLineLayer::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    if (FContainer->IsDraggingLine()) {
        ReleaseCapture();
        FContainer->EndLineDrag(LocalToContainer(x, y));
        return;
    }
    // Looked up again at the release, so no menu opens when the pointer has left the line since
    // the press.
    const int index = LineAt(LocalToAbsolute(QPointF(x, y)));
    if (button == Fmx::TMouseButton::Right && index >= 0) {
        const QPoint global = LocalToScreen(QPointF(x, y)).toPoint();
        FContainer->PopupGuideLineMenu(index, global);
    }
}

// Drawn in device pixels: one pixel wide on a whole pixel at every zoom.
void TVellGuideLineLayer::Paint(Fmx::TCanvas& canvas)
{
    TVellPageWorker* worker = FContainer->Worker();
    if (!worker || !FContainer->IsShowGuideLines() || FContainer->GuideLineList().isEmpty())
        return;
    QPainter& painter = canvas.Painter();
    // The transform and the area must be taken before the reset, which discards the mapping they
    // rely on.
    const QTransform toDevice = painter.worldTransform();
    const QRectF area = toDevice.mapRect(LocalRect());
    painter.save();
    painter.resetTransform();
    const QColor color = QColor::fromRgba(FContainer->GuideLineColor());
    for (const TGuideLineValue& line : FContainer->GuideLineList()) {
        // LineAt applies the same test, so a line that isn't drawn can't be grabbed either.
        if (!FContainer->IsInsideContentArea(line))
            continue;
        const QPointF local = AbsoluteToLocal(worker->Content()->LocalToAbsolute(QPointF(line.Value, line.Value)));
        const QPointF device = toDevice.map(local);
        if (line.IsHori)
            painter.fillRect(QRectF(std::floor(device.x()), area.top(), 1, area.height()), color);
        else
            painter.fillRect(QRectF(area.left(), std::floor(device.y()), area.width(), 1), color);
    }
    painter.restore();
}
