#pragma once
// The frame over the selected components of the group being edited: it
// paints their bounds with eight grips, and a press on it drags the
// selection, the whole drag being one undo step. Sizing by the grips is not
// offered yet.
#include "Platform/Fmx/TBrush.h"
#include "Platform/Fmx/TControl.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class IUndoPageWorker;
class TVellComponent;

class TVellSelectFrame : public Fmx::TControl {
public:
    // Half a grip's side, in screen pixels at every zoom.
    static constexpr qreal GripScreenSize = 3;

    TVellSelectFrame();

    // The worker whose active group's selection the frame follows; the
    // frame is hidden without one.
    void SetWorker(IUndoPageWorker* worker) { FWorker = worker; }
    // Places the frame around the current selection, hidden when empty.
    void Refresh();
    // Drops a drag under way without recording it: the components it moves
    // are about to go.
    void Reset();
    bool IsDragging() const { return FDragging; }
    // Half a grip's side in the frame's coordinates.
    qreal GripSize() const;
    // The squares of the eight grips around the corners and side middles.
    QList<QRectF> GripRects() const;

    // A press a component hands on after selecting itself: it only selects,
    // and the first move drops the drag it armed.
    void MouseDownFromCom(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y);
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

    // The grips reach outside the frame and take presses there too.
    bool PointInObjectLocal(qreal x, qreal y) const override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override { return GripSize() + 4; }

private:
    struct TStart {
        TVellComponent* Com;
        QPointF Position;
    };
    QList<TVellComponent*> Selection() const;
    Fmx::TAlphaColor BorderColor() const;
    bool CanMoveSelection() const;
    void MoveSelectionTo(const QPointF& absolute);
    void DropDrag();
    void RecordMove();

    IUndoPageWorker* FWorker = nullptr;
    bool FDragging = false;
    bool FDownFromCom = false;
    QPointF FDownAbsolute;
    QList<TStart> FStarts;
};
