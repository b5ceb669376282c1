/*
 * Draws a link drag in progress and passes the pointer on through OnAnchorMove and OnStop. Both
 * ends of the curve are kept in absolute coordinates and made local only in the paint. A pointer
 * move sets the anchor and then calls its handler; a release calls its handler first, then drops
 * the target and hides the overlay. A child layer that takes no hits does the drawing, so it does
 * not stand between the pointer and the overlay.
 */
#include "ui/editor/UPageLinkSniffer.h"

#include "platform/fmx/TCanvas.h"

#include <QPainterPath>

namespace {
// The curve and ring are drawn at 80 % opacity, the target's fill at 20 %.
constexpr Fmx::TAlphaColor SnifferColorWithAlpha(Fmx::TAlphaColor color, quint32 alpha)
{
    // The alpha replaces the colour's own and must stay within 0 to 255: 0xFFFF461F with 204 gives
    // 0xCCFF461F.
    return (color & 0x00FFFFFF) | (alpha << 24);
}
constexpr quint32 SnifferStrokeAlpha = 204;
constexpr qreal SnifferRingSize = 10;
} // namespace

TPageLinkSniffer::TPageLinkSniffer()
{
    SetName(QStringLiteral("PageLinkSniffer"));
    SetCursor(Fmx::TCursor::HandPoint);
    FStroke.SetThickness(2);
    FPaintLayer = &Add<Fmx::TControl>();
    FPaintLayer->SetAlign(Fmx::TAlignLayout::Client);
    FPaintLayer->SetHitTest(false);
    FPaintLayer->SetCursor(Fmx::TCursor::HandPoint);
    FPaintLayer->OnPaint = [this](Fmx::TControl*, Fmx::TCanvas& canvas, const QRectF&) { PaintLayerPaint(canvas); };
}

void TPageLinkSniffer::SetAnchorPos(const QPointF& value)
{
    FLinkAnchorPos = value;
    Repaint();
}

void TPageLinkSniffer::SetStartPos(const QPointF& value)
{
    FLinkStartPos = value;
    Repaint();
}

void TPageLinkSniffer::SetActiveItem(const TLinkDragTarget& value)
{
    // The paint reads the copied rectangles, titles and index but never follows Com or Node.
    FActiveItem = value;
    Repaint();
}

void TPageLinkSniffer::SetProjectTreeRect(const QRectF& value)
{
    FProjectTreeRect = value;
    Repaint();
}

Fmx::TAlphaColor TPageLinkSniffer::CurveColor() const
{
    // A target that is not enabled keeps the idle colour. SetActiveEnabled asks for no repaint, so
    // its change shows with the next one.
    const bool active = !FActiveItem.IsNone() && FActiveEnabled;
    return SnifferColorWithAlpha(active ? ActiveColor : IdleColor, SnifferStrokeAlpha);
}

void TPageLinkSniffer::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    const QPointF pos = LocalToAbsolute(QPointF(x, y));
    // Set before the handler runs, so that AnchorPos() already gives the new point there.
    SetAnchorPos(pos);
    if (OnAnchorMove)
        OnAnchorMove(this, pos);
}

void TPageLinkSniffer::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    // The handler can still read ActiveItem(), which is cleared only afterwards; it must not
    // destroy the overlay, whose members are used below.
    if (OnStop)
        OnStop(this);
    FActiveItem = TLinkDragTarget();
    Repaint();
    SetVisible(false);
}

void TPageLinkSniffer::PaintLayerPaint(Fmx::TCanvas& canvas)
{
    const QPointF start = AbsoluteToLocal(FLinkStartPos);
    const QPointF anchor = AbsoluteToLocal(FLinkAnchorPos);
    FStroke.SetColor(CurveColor());
    // Both control points share the middle x, so the curve leaves and arrives horizontally: from
    // (0, 0) to (100, 40) they are (50, 0) and (50, 40).
    const qreal middle = (start.x() + anchor.x()) / 2;
    QPainterPath curve(start);
    curve.cubicTo(QPointF(middle, start.y()), QPointF(middle, anchor.y()), anchor);
    canvas.DrawPath(curve, 1, FStroke);
    const QRectF ring(anchor.x() - SnifferRingSize / 2, anchor.y() - SnifferRingSize / 2, SnifferRingSize,
                      SnifferRingSize);
    if (FActiveItem.IsNone()) {
        canvas.DrawEllipse(ring, 1, FStroke);
        return;
    }
    Fmx::TBrush ringFill(Fmx::TBrushKind::Solid, FStroke.Color());
    canvas.FillEllipse(ring, 1, ringFill);
    if (!FActiveItem.Squares.isEmpty()) {
        PaintSquares(canvas);
        return;
    }
    // The inset of half the pen keeps the outline inside the target: at thickness 2, a 100 by 40
    // target gets a 98 by 38 frame.
    const qreal half = FStroke.Thickness() / 2;
    const QRectF frame = AbsoluteToLocal(FActiveItem.Rect).adjusted(half, half, -half, -half);
    canvas.FillRect(frame, 0, 0, Fmx::AllCorners, 1, FFill);
    canvas.DrawRect(frame, 0, 0, Fmx::AllCorners, 1, FStroke);
}

// Each square lightly filled, the one under the pointer grown by 2 and
// filled deeper; each outlined and marked with its number or name.
void TPageLinkSniffer::PaintSquares(Fmx::TCanvas& canvas)
{
    // Taken from FStroke, though the local pen below draws the outline; both are 2 thick and must
    // change together.
    const qreal half = FStroke.Thickness() / 2;
    const bool rows = FActiveItem.IsRows;
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, SnifferColorWithAlpha(ActiveColor, SnifferStrokeAlpha));
    stroke.SetThickness(2);
    for (int i = 0; i < FActiveItem.Squares.size(); ++i) {
        const bool sniffed = i == FActiveItem.SniffIndex;
        QRectF square = AbsoluteToLocal(FActiveItem.Squares.at(i));
        if (sniffed)
            square.adjust(-2, -2, 2, 2);
        const quint32 alpha = sniffed ? (rows ? 128 : 102) : 51;
        canvas.FillRect(square, 0, 0, Fmx::AllCorners, 1,
                        Fmx::TBrush(Fmx::TBrushKind::Solid, SnifferColorWithAlpha(ActiveColor, alpha)));
        canvas.DrawRect(square.adjusted(half, half, -half, -half), 0, 0, Fmx::AllCorners, 1, stroke);
        // A square without a title of its own is drawn unmarked.
        const QString title = i < FActiveItem.SquareTitles.size() ? FActiveItem.SquareTitles.at(i) : QString();
        canvas.Font().Size = 12;
        canvas.Fill().SetColor(0xFF000000);
        canvas.FillText(rows ? square.adjusted(4, 0, 0, 0) : square, title, false, 1, {},
                        rows ? Fmx::TTextAlign::Leading : Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
    }
}
