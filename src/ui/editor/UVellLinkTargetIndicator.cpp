/*
 * Draws the arrow from a link point to its target as a control laid over its whole parent. The
 * line ends and the target's bounds are kept in absolute coordinates and turned into local ones
 * only while painting, so they have to be set in that space. Painting then splits: a page target
 * gets an arrow shaped by where it lies in the tree, a component target gets a direct arrow, a
 * frame and the command text.
 */
#include "ui/editor/UVellLinkTargetIndicator.h"

#include "platform/fmx/TCanvas.h"
#include "ui/editor/UVellArrowLine.h"

#include <QPainter>

namespace {
constexpr float IndicatorHeadLength = 8;
constexpr float IndicatorHeadAngle = 0.5f;
} // namespace

TVellLinkTargetIndicator::TVellLinkTargetIndicator()
{
    // The inherited paint still runs, so both brushes are off to keep it from filling or outlining
    // the covered area; the visible lines use FLineStroke instead.
    Fill().SetKind(Fmx::TBrushKind::None);
    Stroke().SetKind(Fmx::TBrushKind::None);
    // The control spans its parent, so with hit testing on it would take the pointer from what
    // lies beneath.
    SetHitTest(false);
    FLineStroke.SetThickness(2);
}

void TVellLinkTargetIndicator::SetLineStartPos(const QPointF& value)
{
    FLineStartPos = value;
    Repaint();
}

void TVellLinkTargetIndicator::SetLineEndPos(const QPointF& value)
{
    FLineEndPos = value;
    Repaint();
}

void TVellLinkTargetIndicator::ShowSelf()
{
    TControl* form = Parent();
    // Without a parent there is no size to take, and the visibility stays as it was.
    if (!form)
        return;
    SetBounds(0, 0, form->Width(), form->Height());
    BringToFront();
    SetVisible(true);
    Repaint();
}

QRectF TVellLinkTargetIndicator::GetAbsoluteRect() const
{
    return TRectangle::GetAbsoluteRect().adjusted(-4, -4, 4, 4);
}

TVellLinkTargetIndicator::TPageArrow TVellLinkTargetIndicator::PageArrow() const
{
    TPageArrow arrow;
    if (FLineMode != TLinkTargetIndicatorLineMode::imShowNear)
        return arrow;
    const QPointF end = AbsoluteToLocal(FLineEndPos) + QPointF(0, FLineStroke.Thickness() / 2);
    QPointF start = AbsoluteToLocal(FLineStartPos) - QPointF(4 * FInflate, 0);
    switch (FTargetInTreeViewMode) {
    case TTargetInTreeViewMode::amContain:
        // Levels the arrow with the target row, whatever the height of the start point.
        start.setY(end.y());
        arrow.ArrowFrom = start;
        arrow.ArrowTo = end;
        arrow.DrawsFrame = true;
        break;
    case TTargetInTreeViewMode::amUpOver: {
        // Out of view above: along the tree's top, then up.
        const qreal y = end.y() + 3 * FInflate;
        arrow.HasShaft = true;
        arrow.ShaftFrom = QPointF(start.x(), y);
        arrow.ShaftTo = QPointF(end.x() + 2 * FInflate, y);
        arrow.ArrowFrom = arrow.ShaftTo;
        arrow.ArrowTo = arrow.ShaftTo - QPointF(0, 2 * FInflate);
        break;
    }
    case TTargetInTreeViewMode::amDownOver: {
        // The shaft runs 5 * FInflate above the end point and the head drops 2 * FInflate, so the
        // tip stops 3 * FInflate short of it.
        const qreal y = end.y() - 5 * FInflate;
        arrow.HasShaft = true;
        arrow.ShaftFrom = QPointF(start.x(), y);
        arrow.ShaftTo = QPointF(end.x() + 2 * FInflate, y);
        arrow.ArrowFrom = arrow.ShaftTo;
        arrow.ArrowTo = arrow.ShaftTo + QPointF(0, 2 * FInflate);
        break;
    }
    }
    return arrow;
}

void TVellLinkTargetIndicator::Paint(Fmx::TCanvas& canvas)
{
    TRectangle::Paint(canvas);
    if (FTargetIsPage)
        PaintPageArrow(canvas);
    else
        PaintComArrow(canvas);
}

void TVellLinkTargetIndicator::PaintPageArrow(Fmx::TCanvas& canvas)
{
    // Repeats the mode test of PageArrow because the arrow line below is drawn unconditionally,
    // even for an unfilled result.
    if (FLineMode != TLinkTargetIndicatorLineMode::imShowNear)
        return;
    const TPageArrow arrow = PageArrow();
    if (arrow.HasShaft)
        canvas.DrawLine(arrow.ShaftFrom, arrow.ShaftTo, 1, FLineStroke);
    DrawArrowLine(canvas, arrow.ArrowFrom, arrow.ArrowTo, &FLineStroke, IndicatorHeadLength, IndicatorHeadAngle);
    if (arrow.DrawsFrame)
        canvas.DrawRect(AbsoluteToLocal(FTargetBound), 0, 0, Fmx::AllCorners, 1, FLineStroke);
}

void TVellLinkTargetIndicator::PaintComArrow(Fmx::TCanvas& canvas)
{
    const QPointF start = AbsoluteToLocal(FLineStartPos);
    const QPointF end = AbsoluteToLocal(FLineEndPos);
    QPainter& painter = canvas.Painter();
    // The font and pen set for the text must not leak into later drawing on the shared painter.
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Fmx::AlphaColorToQColor(LineColor));
    // A start at (100, 50) puts the text box at x 130 to 330 and y 38 to 58.
    painter.drawText(QRectF(start.x() + 30, start.y() - 12, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     FInteractiveCmdText);
    painter.restore();
    DrawArrowLine(canvas, QPointF(start.x() + 3 * FInflate, start.y()), end, &FLineStroke, IndicatorHeadLength,
                  IndicatorHeadAngle);
    canvas.DrawRect(AbsoluteToLocal(FTargetBound), 0, 0, Fmx::AllCorners, 1, FLineStroke);
}
