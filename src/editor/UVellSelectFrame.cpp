/*
 * Draws the frame around the selected components and turns a left press and drag on it into a move
 * of them. The press stores each unlocked component's position, each pointer move sets the
 * positions anew from those starts, and the release writes one undo command from the same starts.
 * FDragging, FDownFromCom and FStarts carry the drag between these calls. Refresh has to run when
 * the selection or its bounds change, and it also ends a drag whose components are no longer
 * selected.
 */
#include "editor/UVellSelectFrame.h"

#include "Platform/Fmx/TCanvas.h"
#include "components/UVellComponent.h"
#include "components/UVellGroup.h"
#include "editor/TPropertyCmd.h"
#include "editor/TUndoManager.h"
#include "editor/UUndoWorkerIntf.h"

namespace {

constexpr Fmx::TAlphaColor SelectionColor = 0xFF41C7D6;
constexpr Fmx::TAlphaColor SizeLockedColor = 0xFFFF0000;

} // namespace

TVellSelectFrame::TVellSelectFrame()
{
    SetName(QStringLiteral("SelectFrame"));
    SetVisible(false);
}

QList<TVellComponent*> TVellSelectFrame::Selection() const
{
    // Read from the worker on each call and not cached, so the frame cannot hold on to an old
    // selection.
    TVellGroup* group = FWorker ? FWorker->UndoActiveGroup() : nullptr;
    return group ? group->SelItems() : QList<TVellComponent*>();
}

// A selection changed under a drag (a key-driven undo, say) may have lost
// the very components being dragged: the drag ends unrecorded.
void TVellSelectFrame::Refresh()
{
    const QList<TVellComponent*> selection = Selection();
    // Start.Com is only compared as a pointer here, never called, as the component may already be
    // gone.
    for (const TStart& start : FStarts)
        if (!selection.contains(start.Com)) {
            DropDrag();
            break;
        }
    if (selection.isEmpty() || !Parent()) {
        SetVisible(false);
        return;
    }
    // The bounds are united in absolute coordinates and then brought into the parent's, so the
    // frame fits at every zoom.
    QRectF bounds;
    for (const TVellComponent* com : selection)
        bounds |= com->AbsoluteRect();
    const QRectF local = Parent()->AbsoluteToLocal(bounds);
    SetBounds(local.x(), local.y(), local.width(), local.height());
    SetVisible(true);
    BringToFront();
    Repaint();
}

void TVellSelectFrame::Reset()
{
    DropDrag();
    SetVisible(false);
}

void TVellSelectFrame::DropDrag()
{
    // Capture is given back only if a drag took it.
    if (FDragging)
        ReleaseCapture();
    FDragging = false;
    FDownFromCom = false;
    FStarts.clear();
}

qreal TVellSelectFrame::GripSize() const
{
    // Measures how wide one local unit is on screen. At zoom 2 that is 2, so the half side becomes
    // 3 / 2 = 1.5 units and still looks 3 pixels wide. A width of zero would divide by zero, hence
    // the fallback.
    const qreal screenUnit = LocalToAbsolute(QRectF(0, 0, 1, 1)).width();
    return screenUnit > 0 ? GripScreenSize / screenUnit : GripScreenSize;
}

QList<QRectF> TVellSelectFrame::GripRects() const
{
    const QRectF r = LocalRect();
    const qreal g = GripSize();
    const qreal xs[] = {r.left(), r.center().x(), r.right()};
    const qreal ys[] = {r.top(), r.center().y(), r.bottom()};
    // Goes row by row from the top, left to right, and leaves out the centre point. For a frame of
    // 100 by 40 at zoom 1 the first grip reaches from (-3, -3) to (3, 3).
    QList<QRectF> grips;
    for (qreal y : ys)
        for (qreal x : xs)
            if (!(x == xs[1] && y == ys[1]))
                grips << QRectF(x - g, y - g, 2 * g, 2 * g);
    return grips;
}

bool TVellSelectFrame::PointInObjectLocal(qreal x, qreal y) const
{
    const QPointF point(x, y);
    if (LocalRect().contains(point))
        return true;
    for (const QRectF& grip : GripRects())
        if (grip.contains(point))
            return true;
    return false;
}

// One unlocked component is enough; MouseDown then leaves the locked ones where they are.
bool TVellSelectFrame::CanMoveSelection() const
{
    for (const TVellComponent* com : Selection())
        if (!com->Locked())
            return true;
    return false;
}

Fmx::TAlphaColor TVellSelectFrame::BorderColor() const
{
    const QList<TVellComponent*> selection = Selection();
    // The locked colour is for a single component; a larger selection has the normal colour even
    // if some of its components are size-locked.
    if (selection.size() == 1 && selection.first()->SizeLocked())
        return SizeLockedColor;
    return SelectionColor;
}

// While a drag runs the frame is filled and shows no grips.
void TVellSelectFrame::Paint(Fmx::TCanvas& canvas)
{
    const float opacity = float(AbsoluteOpacity());
    // One screen pixel in frame coordinates, 0.5 at zoom 2, which keeps the lines equally thin at
    // every zoom.
    const qreal unit = GripSize() / GripScreenSize;
    const QRectF frame = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    if (FDragging)
        canvas.FillRect(frame, 0, 0, Fmx::AllCorners, opacity * 0.2f,
                        Fmx::TBrush(Fmx::TBrushKind::Solid, SelectionColor));
    Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, BorderColor());
    border.SetThickness(float(unit));
    canvas.DrawRect(frame, 0, 0, Fmx::AllCorners, opacity, border);
    if (FDragging || !CanMoveSelection())
        return;
    const Fmx::TBrush gripFill(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    Fmx::TStrokeBrush gripLine(Fmx::TBrushKind::Solid, 0xFF000000);
    gripLine.SetThickness(float(unit));
    for (const QRectF& grip : GripRects()) {
        canvas.FillEllipse(grip, opacity, gripFill);
        canvas.DrawEllipse(grip, opacity, gripLine);
    }
}

void TVellSelectFrame::MouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    MouseDown(button, shift, x, y);
    // Set after MouseDown, which clears the flag at its start. It stays false when no drag was
    // started.
    FDownFromCom = FDragging;
}

void TVellSelectFrame::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    FDownFromCom = false;
    Fmx::TControl::MouseDown(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    FStarts.clear();
    for (TVellComponent* com : Selection())
        if (!com->Locked())
            FStarts << TStart{com, com->Position()};
    FDragging = !FStarts.isEmpty();
    // Kept in absolute coordinates because the frame moves along with the selection, so a local
    // point would shift during the drag.
    FDownAbsolute = LocalToAbsolute(QPointF(x, y));
    if (FDragging) {
        Capture();
        Repaint();
    }
}

void TVellSelectFrame::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseMove(shift, x, y);
    if (FDownFromCom) {
        DropDrag();
        return;
    }
    if (FDragging)
        MoveSelectionTo(LocalToAbsolute(QPointF(x, y)));
}

void TVellSelectFrame::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseUp(button, shift, x, y);
    if (!FDragging)
        return;
    // The pointer may have moved since the last move event, so the release point counts. Refresh,
    // called inside, may drop the drag; FStarts is then empty and RecordMove adds no values.
    MoveSelectionTo(LocalToAbsolute(QPointF(x, y)));
    FDragging = false;
    ReleaseCapture();
    // Needs FStarts, so the list is cleared only afterwards.
    RecordMove();
    FStarts.clear();
    Repaint();
}

// The offset is taken in each component's parent, so that a scaled canvas
// moves the component exactly under the pointer.
void TVellSelectFrame::MoveSelectionTo(const QPointF& absolute)
{
    for (const TStart& start : FStarts) {
        const Fmx::TControl* parent = start.Com->Parent();
        const QPointF offset = parent ? parent->AbsoluteToLocal(absolute) - parent->AbsoluteToLocal(FDownAbsolute)
                                      : absolute - FDownAbsolute;
        // Counted from the start position and not from the last one, so rounding does not add up.
        // At zoom 2 a pointer going from 100 to 130 gives an offset of 15, and a component that
        // started at 10 lands on 25.
        start.Com->SetPosition(start.Position + offset);
    }
    Refresh();
}

void TVellSelectFrame::RecordMove()
{
    auto command = std::make_unique<TPropertyCmd>();
    for (const TStart& start : FStarts) {
        const QPointF now = start.Com->Position();
        command->AddPropValue(start.Com, QStringLiteral("X"), float(start.Position.x()), float(now.x()), false, true);
        command->AddPropValue(start.Com, QStringLiteral("Y"), float(start.Position.y()), float(now.y()), false, true);
    }
    // A press and release in one place leaves the positions equal and so makes no undo step and
    // does not mark the page modified.
    if (!command->HasChange() || !FWorker)
        return;
    FWorker->UndoManager()->AddCommand(std::move(command));
    FWorker->SetPageModified(true);
}
