#include "ui/editor/UVellCurveAdjuster.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"

#include <cmath>

namespace {

constexpr Fmx::TAlphaColor AccentColor = 0xFF41C7D6;
constexpr Fmx::TAlphaColor FaintAccentColor = 0x4041C7D6;
constexpr Fmx::TAlphaColor HotColor = 0xFFFF0000;
constexpr Fmx::TAlphaColor OutlineColor = 0xFF000000;
// How close a straight connector's end may come to the other end's X or Y
// before it snaps onto it, in page units.
constexpr qreal SnapDistance = 10;

} // namespace

TCurvedLineAdujster::TCurvedLineAdujster()
{
    SetName(QStringLiteral("CurveAdjuster"));
    SetVisible(false);
}

TVellComponent* TCurvedLineAdujster::Arrow() const
{
    return FArrowLife.expired() ? nullptr : FArrow;
}

IVellComEditorWorker* TCurvedLineAdujster::EditorWorker() const
{
    return FPageWorker;
}

void TCurvedLineAdujster::SetArrow(TVellComponent* arrow)
{
    FArrow = arrow;
    FArrowLife = arrow ? arrow->LifeToken() : std::weak_ptr<const void>();
}

// Without a live connector the adjuster takes no presses, so one whose
// connector went with a page never blocks the canvas beneath it.
bool TCurvedLineAdujster::PointInObjectLocal(qreal x, qreal y) const
{
    return Arrow() && Fmx::TControl::PointInObjectLocal(x, y);
}

float TCurvedLineAdujster::Scale() const
{
    const float s = FPageWorker ? FPageWorker->GetScaleValue() : 1;
    return s > 0 ? s : 1;
}

float TCurvedLineAdujster::HandleRadius() const
{
    return 7 / Scale();
}

bool TCurvedLineAdujster::IsOverHandle(const QPointF& absolute) const
{
    if (!Visible() || !Arrow())
        return false;
    const QPointF local = AbsoluteToLocal(absolute);
    return (FIsControlPointVisible && HitSquare(FControlPoint).contains(local)) ||
           HitSquare(FStartPoint).contains(local) || HitSquare(FEndPoint).contains(local);
}

QRectF TCurvedLineAdujster::HitSquare(const QPointF& point) const
{
    const qreal r = HandleRadius();
    return QRectF(point - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

QRectF TCurvedLineAdujster::HoverSquare(const QPointF& point) const
{
    const qreal d = 2 / Scale();
    return HitSquare(point).adjusted(-d, -d, d, d);
}

void TCurvedLineAdujster::SetStartAbsolutePoint(const QPointF& point)
{
    FStartPoint = AbsoluteToLocal(point);
    Repaint();
}

void TCurvedLineAdujster::SetEndAbsolutePoint(const QPointF& point)
{
    FEndPoint = AbsoluteToLocal(point);
    Repaint();
}

void TCurvedLineAdujster::SetControlAbsolutePoint(const QPointF& point)
{
    FControlPoint = AbsoluteToLocal(point);
    Repaint();
}

void TCurvedLineAdujster::SetControlPointVisible(bool value)
{
    FIsControlPointVisible = value;
    Repaint();
}

void TCurvedLineAdujster::ShowSelf()
{
    if (!FPageWorker || FPageWorker->Status() == TPageWorkerStatus::WsPreview)
        return;
    // The points are kept absolute across the move.
    const QPointF start = StartAbsolutePoint(), end = EndAbsolutePoint(), control = ControlAbsolutePoint();
    SetBoundsRect(FPageWorker->GetActualVisualWorkContentRect());
    FStartPoint = AbsoluteToLocal(start);
    FEndPoint = AbsoluteToLocal(end);
    FControlPoint = AbsoluteToLocal(control);
    SetVisible(true);
    BringToFront();
    Repaint();
}

void TCurvedLineAdujster::CloseSelf()
{
    if (IsCaptured())
        ReleaseCapture();
    FDragType = TDragType::DgNone;
    SetVisible(false);
    SetArrow(nullptr);
    FOnChanging = nullptr;
    FOnChanged = nullptr;
}

bool TCurvedLineAdujster::IsOnArrow(const QPointF& local) const
{
    const TVellComponent* arrow = Arrow();
    return arrow && arrow->ContainSelectionPoints(arrow->AbsoluteToLocal(LocalToAbsolute(local)));
}

bool TCurvedLineAdujster::ArrowIsStraight() const
{
    const auto* connector = dynamic_cast<const IVellCurveAdjustable*>(Arrow());
    return connector && connector->IsCurved();
}

// ---------------------------------------------------------------- mouse

void TCurvedLineAdujster::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    // Closed, or its connector gone: nothing to edit.
    TVellComponent* arrow = Arrow();
    if (!Visible() || !arrow)
        return;
    // Another button pressed while a handle is dragged ends the drag where
    // the handle is, as its release would: the release of the first button
    // may never come back here once the second one's release ended the
    // capture, and a handle left dragging would follow the bare pointer.
    if (FDragType != TDragType::DgNone) {
        if (button != Fmx::TMouseButton::Left)
            EndHandleDrag();
        return;
    }
    FMousePoint = QPointF(x, y);
    const bool onArrow = IsOnArrow(FMousePoint);
    // The control handle wins where handles overlap, then the start.
    if (FIsControlPointVisible && HitSquare(FControlPoint).contains(FMousePoint))
        FDragType = TDragType::DgControlPoint;
    else if (HitSquare(FStartPoint).contains(FMousePoint))
        FDragType = TDragType::DgStartPoint;
    else if (HitSquare(FEndPoint).contains(FMousePoint))
        FDragType = TDragType::DgEndPoint;
    else
        FDragType = TDragType::DgNone;
    if (FDragType != TDragType::DgNone && button == Fmx::TMouseButton::Left) {
        SetAutoCapture(true);
        return;
    }
    // Handles are dragged with the left button only: the menu a right press
    // opens takes the release, and a drag begun by it would go on after the
    // menu closed. A right press on a handle is one on the connector.
    if (FDragType != TDragType::DgNone) {
        FDragType = TDragType::DgNone;
        if (button == Fmx::TMouseButton::Right)
            ShowComPopupMenu(LocalToScreen(FMousePoint));
        return;
    }
    if (onArrow) {
        const QPointF local = arrow->AbsoluteToLocal(LocalToAbsolute(FMousePoint));
        arrow->MouseDown(button, shift, local.x(), local.y());
        if (button == Fmx::TMouseButton::Right)
            ShowPopupMenu(FMousePoint);
        return;
    }
    MissedPress(button, shift, FMousePoint);
}

void TCurvedLineAdujster::MissedPress(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& local)
{
    TVellComponent* arrow = Arrow();
    auto* parentGroup = arrow ? dynamic_cast<TVellGroup*>(arrow->Parent()) : nullptr;
    const QPointF absolute = LocalToAbsolute(local);
    CloseSelf();
    TVellGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    TVellComponent* top = active ? active->GetTopZOrderCom(absolute, true) : nullptr;
    if (!top && parentGroup) {
        const QPointF point = parentGroup->AbsoluteToLocal(absolute);
        parentGroup->MouseDown(button, shift, point.x(), point.y());
        if (button == Fmx::TMouseButton::Right)
            ShowPagePopupMenu(LocalToScreen(local));
    } else if (top && top != arrow) {
        const QPointF point = top->AbsoluteToLocal(absolute);
        top->MouseDown(button, shift, point.x(), point.y());
    }
    if (NotSelfAreaMouseDown) {
        bool missed = false;
        NotSelfAreaMouseDown(this, button, shift, local.x(), local.y(), missed);
    }
}

void TCurvedLineAdujster::ShowPopupMenu(const QPointF& local)
{
    if (IsOnArrow(local))
        ShowComPopupMenu(LocalToScreen(local));
    else
        ShowPagePopupMenu(LocalToScreen(local));
}

void TCurvedLineAdujster::ShowComPopupMenu(const QPointF& screenPoint)
{
    if (FComPopupMenu && FPageWorker)
        FPageWorker->ShowPopupMenu(FComPopupMenu, screenPoint);
}

void TCurvedLineAdujster::ShowPagePopupMenu(const QPointF& screenPoint)
{
    if (FPagePopupMenu && FPageWorker)
        FPageWorker->ShowPopupMenu(FPagePopupMenu, screenPoint);
}

void TCurvedLineAdujster::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    const QPointF mouse(x, y);
    FIsControlPointHot = HoverSquare(FControlPoint).contains(mouse);
    FIsStartPointHot = HoverSquare(FStartPoint).contains(mouse);
    FIsEndPointHot = HoverSquare(FEndPoint).contains(mouse);
    if (FDragType != TDragType::DgNone && Arrow()) {
        DragTo(mouse);
        // A copy: the handler may reopen the adjuster, replacing it.
        if (const TAdjusterEvent handler = FOnChanging)
            handler(this);
        if (FPageWorker) {
            // Bending a connector here is no step of the history.
            FPageWorker->NoteUnrecordedChange();
            FPageWorker->ContentChanged(TPageContentChangedType::CcComProperyChanged);
        }
    }
    HoverComponents(mouse);
    Repaint();
}

// A straight connector's end snaps onto the other end's X, then its Y, when
// within the snap distance, so it becomes exactly vertical or horizontal
// without ever collapsing onto the other end; its control point stays in
// the middle.
void TCurvedLineAdujster::DragTo(const QPointF& mouse)
{
    if (!ArrowIsStraight()) {
        if (FDragType == TDragType::DgControlPoint)
            FControlPoint = mouse;
        else if (FDragType == TDragType::DgStartPoint)
            FStartPoint = mouse;
        else
            FEndPoint = mouse;
        return;
    }
    if (FDragType == TDragType::DgControlPoint) {
        FControlPoint = mouse;
    } else {
        QPointF& moved = FDragType == TDragType::DgStartPoint ? FStartPoint : FEndPoint;
        const QPointF other = FDragType == TDragType::DgStartPoint ? FEndPoint : FStartPoint;
        QPointF p = mouse;
        if (std::abs(mouse.x() - other.x()) < SnapDistance && p.y() != other.y())
            p.setX(other.x());
        if (std::abs(mouse.y() - other.y()) < SnapDistance && p.x() != other.x())
            p.setY(other.y());
        moved = p;
    }
    FControlPoint = (FStartPoint + FEndPoint) / 2;
}

void TCurvedLineAdujster::HoverComponents(const QPointF& local)
{
    TVellGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!active)
        return;
    const QPointF absolute = LocalToAbsolute(local);
    for (TVellComponent* com : active->Items()) {
        const bool over = com->ContainSelectionPoints(com->AbsoluteToLocal(absolute));
        com->SetIsHovered(over && !com->Locked());
    }
}

void TCurvedLineAdujster::MouseUp(Fmx::TMouseButton, Fmx::TShiftState, qreal, qreal)
{
    EndHandleDrag();
}

// The connector records the whole drag as one step.
void TCurvedLineAdujster::EndHandleDrag()
{
    if (FDragType == TDragType::DgNone)
        return;
    FDragType = TDragType::DgNone;
    SetAutoCapture(false);
    if (IsCaptured())
        ReleaseCapture();
    Repaint();
    if (const TAdjusterEvent handler = FOnChanged; handler && Arrow())
        handler(this);
}

void TCurvedLineAdujster::DblClick()
{
    if (FPageWorker && Visible() && IsOnArrow(FMousePoint))
        if (Fmx::TControl* frame = FPageWorker->SelectionFrame())
            frame->DblClick();
}

// ---------------------------------------------------------------- painting

void TCurvedLineAdujster::Paint(Fmx::TCanvas& canvas)
{
    if (!Arrow())
        return;
    const float s = Scale();
    Fmx::TStrokeBrush guide(Fmx::TBrushKind::Solid,
                            FDragType == TDragType::DgControlPoint ? AccentColor : FaintAccentColor);
    guide.SetThickness(1 / s);
    canvas.DrawLine(FControlPoint, FStartPoint, 1, guide);
    canvas.DrawLine(FControlPoint, FEndPoint, 1, guide);
    const qreal inset = HandleRadius() / 2;
    if (FIsControlPointVisible) {
        QRectF square = HitSquare(FControlPoint).adjusted(inset, inset, -inset, -inset);
        if (s == 1)
            square.adjust(0.5, 0.5, -0.5, -0.5);
        const Fmx::TAlphaColor color = FIsControlPointHot ? HotColor : AccentColor;
        Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, color);
        outline.SetThickness(1 / s);
        canvas.FillRect(square, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, color));
        canvas.DrawRect(square, 0, 0, Fmx::AllCorners, 1, outline);
    }
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, OutlineColor);
    outline.SetThickness(1 / s);
    for (const auto& [point, hot] : {std::pair{FStartPoint, FIsStartPointHot}, std::pair{FEndPoint, FIsEndPointHot}}) {
        const QRectF circle = HitSquare(point).adjusted(inset, inset, -inset, -inset);
        canvas.FillEllipse(circle, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, hot ? HotColor : AccentColor));
        canvas.DrawEllipse(circle, 1, outline);
    }
}
