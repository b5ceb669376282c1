/*
 * Turns a drag on one gap of a repeater into a single property edit. Once worker, repeater and hit
 * are set, DispatchMouseDown takes the press, MouseMove feeds DragTo, and MouseUp ends in Finish,
 * which hands the result to the worker. The hit steers each step: its mode picks the axis, its
 * down position picks between moving and sizing the handle. Finish replaces the hit with a default
 * one, so UpdateBounds has to place the handle again before the next drag.
 */
#include "ui/editor/UVellGaper.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "ui/editor/UVellPageWorker.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

TGaper::TGaper()
{
    SetName(QStringLiteral("Gaper"));
    SetAutoCapture(true);
    SetVisible(false);
    FMinSize = QSizeF(0, 0);
    FRestrictSizeWithParentControl = true;
}

TGaper::~TGaper()
{
    NotifyFreeing();
    DropRepeater();
}

void TGaper::Init(float vertGap, float horiGap)
{
    FHit = TGapHit();
    FVertGap = vertGap;
    FHoriGap = horiGap;
}

void TGaper::UpdateBounds(const TGapHit& hit)
{
    FHit = hit;
    SetBoundsRect(hit.Rect);
    // Read after the new bounds are set, because Finish and Paint measure a cell edge's movement
    // from here.
    FOldPos = Position();
}

void TGaper::SetRepeaterObj(TVellRepeater* repeater)
{
    if (repeater == FRepeater)
        return;
    DropRepeater();
    FRepeater = repeater;
    // The callback captures this handle, so DropRepeater must remove it before the handle goes or
    // another repeater is taken.
    if (FRepeater)
        FRepeaterNotify = FRepeater->AddFreeNotify([this](Rtl::TFreeNotifier*) {
            FRepeater = nullptr;
            FRepeaterNotify = 0;
        });
}

void TGaper::DropRepeater()
{
    if (FRepeater && FRepeaterNotify)
        FRepeater->RemoveFreeNotify(FRepeaterNotify);
    FRepeater = nullptr;
    FRepeaterNotify = 0;
}

void TGaper::ShowSelf()
{
    SetVisible(true);
    BringToFront();
    Repaint();
}

void TGaper::HideSelf()
{
    Repaint();
    SetVisible(false);
}

// The canvas scales the handle with the page; zoomed in, its grips keep
// their size on the screen instead of growing over the gap they sit on.
float TGaper::GetGripSize2() const
{
    // A unit step mapped to absolute coordinates gives the zoom. At 2 the grip size is halved; at
    // 0.5 the floor of 1 leaves it unchanged.
    const qreal zoom = QLineF(LocalToAbsolute(QPointF(0, 0)), LocalToAbsolute(QPointF(1, 0))).length();
    return float(FGripSize / std::max(qreal(1), zoom));
}

bool TGaper::HitTestGrips()
{
    if (FHit.Mode == TGaperMode::gmNone)
        return false;
    const float f = GetGripSize2();
    const qreal along = Horizontal() ? FMouseDownPos.x() : FMouseDownPos.y();
    const qreal extent = Horizontal() ? Width() : Height();
    // Only the dragged edge counts: local 0 for a cell edge, the far end for a gap. With f at 4, a
    // gap handle 20 wide takes presses between 15.5 and 24.5.
    const qreal edge = IsCellEdge() ? 0 : extent;
    const bool hit = std::abs(along - edge) < f + 0.5;
    (Horizontal() ? (IsCellEdge() ? FCanSize_L : FCanSize_R) : (IsCellEdge() ? FCanSize_T : FCanSize_B)) = hit;
    return hit;
}

void TGaper::UpdateHotGrips(const QPointF& point)
{
    const float f = GetGripSize2();
    FHot_L = Horizontal() && std::abs(point.x()) < f;
    FHot_R = Horizontal() && std::abs(point.x() - Width()) < f;
    FHot_T = !Horizontal() && std::abs(point.y()) < f;
    FHot_B = !Horizontal() && std::abs(point.y() - Height()) < f;
    if (FHot_L || FHot_R)
        SetCursor(Fmx::TCursor::SizeWE);
    else if (FHot_T || FHot_B)
        SetCursor(Fmx::TCursor::SizeNS);
    else
        SetCursor(Fmx::TCursor::Default);
    Repaint();
}

bool TGaper::DispatchMouseDown(Fmx::TMouseButton button, Fmx::TShiftState, qreal x, qreal y)
{
    if (button != Fmx::TMouseButton::Left || !Parent())
        return false;
    FMouseDownPos = FOldMouseDownPos = QPointF(x, y);
    if (!HitTestGrips())
        return false;
    FIsMouseDown = true;
    FPressed = true;
    FSizing = true;
    // Kept in the parent's coordinates because the handle's own shift as it moves under the
    // pointer.
    FDownInParent = LocalToAbsolute(FMouseDownPos);
    FDownInParent = Parent()->AbsoluteToLocal(FDownInParent);
    FDownHandlePos = Position();
    FDownHandleSize = Size();
    ShowSelf();
    Capture();
    return true;
}

void TGaper::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TSizeMoveControl::MouseMove(shift, x, y);
    if (!FPressed) {
        if (FHit.Mode != TGaperMode::gmNone)
            UpdateHotGrips(QPointF(x, y));
        return;
    }
    if (!shift.testFlag(Fmx::TShiftStateFlag::Left) || !Parent())
        return;
    DragTo(Parent()->AbsoluteToLocal(LocalToAbsolute(QPointF(x, y))));
}

void TGaper::DragTo(const QPointF& p)
{
    const bool hori = Horizontal();
    const qreal along = hori ? p.x() : p.y();
    const qreal downAlong = hori ? FDownInParent.x() : FDownInParent.y();
    // Coming back to the press point after a move must still run, to put the handle back; only an
    // untouched handle is skipped.
    if (along == downAlong && Position() == FDownHandlePos && Size() == FDownHandleSize)
        return;
    const qreal parentExtent = hori ? Parent()->Width() : Parent()->Height();
    const qreal delta = along - downAlong;
    Repaint();
    if (IsCellEdge()) {
        // The cell's end moves the whole gap with it, never past the
        // smallest cell nor out of the frame.
        const qreal extent = hori ? Width() : Height();
        const qreal start = hori ? FDownHandlePos.x() : FDownHandlePos.y();
        // The inner max keeps the upper bound from falling below MinPos, which std::clamp forbids.
        // With MinPos 30, parent extent 200 and a handle 10 wide, start 50 and delta -40 stop at
        // 30.
        const qreal moved = std::clamp<qreal>(start + delta, FHit.MinPos, std::max<qreal>(FHit.MinPos, parentExtent - extent));
        SetPosition(hori ? QPointF(moved, Position().y()) : QPointF(Position().x(), moved));
    } else {
        const qreal start = hori ? FDownHandlePos.x() : FDownHandlePos.y();
        const qreal was = hori ? FDownHandleSize.width() : FDownHandleSize.height();
        // Delta counts from the press, so clamped steps don't add up: a gap of 20 dragged by -30
        // stops at 0, and going back to -5 gives 15.
        const qreal extent = std::clamp<qreal>(was + delta, 0, std::max<qreal>(0, parentExtent - start));
        SetSize(hori ? QSizeF(extent, Height()) : QSizeF(Width(), extent));
    }
    Repaint();
}

void TGaper::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TSizeMoveControl::MouseUp(button, shift, x, y);
    if (!FPressed)
        return;
    Finish(QPointF(x, y));
}

void TGaper::Finish(const QPointF& local)
{
    FPressed = false;
    FIsMouseDown = false;
    FSizing = false;
    DisableAllGrips();
    ReleaseCapture();
    HideSelf();
    const bool hori = Horizontal();
    float result = 0;
    bool changed = false;
    if (IsCellEdge()) {
        // A cell edge yields the distance moved, negative when the cell shrinks; the other branch
        // yields the gap's new size.
        result = float(hori ? Position().x() - FOldPos.x() : Position().y() - FOldPos.y());
        changed = result != 0;
    } else {
        result = float(hori ? Width() : Height());
        (hori ? FHoriGap : FVertGap) = result;
        const QPointF inParent = Parent() ? Parent()->AbsoluteToLocal(LocalToAbsolute(local)) : local;
        // Judged by the pointer's travel along the axis, so movement across it alone records
        // nothing.
        changed = hori ? inParent.x() != FDownInParent.x() : inParent.y() != FDownInParent.y();
    }
    // The repeater is null if it was freed during the drag; then neither the edit nor OnChanged
    // happens.
    if (FHit.Mode != TGaperMode::gmNone && FRepeater) {
        if (changed && FWorker) {
            const TGapEdit edit = TRepeaterGaps::EditFor(*FRepeater, !hori, FHit.DownPos, result);
            FWorker->AssignComPropValue({FRepeater}, edit.PropName, edit.Value);
        }
        if (OnChanged)
            OnChanged();
    }
    // The reset comes last because the edit still needs the hit. Passing the gaps back in keeps
    // them.
    Init(FVertGap, FHoriGap);
    UpdateBounds(TGapHit());
}

void TGaper::Paint(Fmx::TCanvas& canvas)
{
    if (FHit.Mode == TGaperMode::gmNone)
        return;
    QPainter& painter = canvas.Painter();
    painter.save();
    const bool hori = Horizontal();
    QRectF r = LocalRect();
    if (IsCellEdge()) {
        // The resized cell, from its start to the moving edge.
        const qreal start = (hori ? FOldPos.x() - Position().x() : FOldPos.y() - Position().y()) + FHit.ReferencePoint;
        const QRectF cell = hori ? QRectF(start, 0, -start, r.height()) : QRectF(0, start, r.width(), -start);
        painter.fillRect(cell, QColor::fromRgba(0x40999999));
    } else {
        painter.fillRect(r, QColor::fromRgba(0x20FF0000));
    }
    const qreal thickness = FPressed ? 2 : 1;
    painter.setPen(QPen(QColor::fromRgba(IsCellEdge() ? 0xFFFF0000 : 0xFF999999), thickness));
    if (hori) {
        // Inset by half the thickness so the whole stroke falls inside the handle: 2 thick at the
        // left edge covers 0 to 2.
        const qreal x = IsCellEdge() ? r.left() + thickness / 2 : r.right() - thickness / 2;
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    } else {
        const qreal y = IsCellEdge() ? r.top() + thickness / 2 : r.bottom() - thickness / 2;
        painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    if (!IsCellEdge()) {
        // The gap's value beside the dragged edge.
        const QString text = QString::number(std::lround(hori ? Width() : Height()));
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        QRectF box(0, 0, metrics.horizontalAdvance(text) + 6, metrics.height() + 6);
        box.moveCenter(hori ? QPointF(r.right(), r.center().y()) : QPointF(r.center().x(), r.bottom()));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0x55000000));
        painter.drawRoundedRect(box, 2, 2);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}
