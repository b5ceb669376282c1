/*
 * Paints the small parts that text components share: radio and check items, scroll bars,
 * quarter-turned text, and the replacement of text markers. An item's rectangle is first split
 * into a mark box and a text box, then one common routine paints the mark and its caption, the
 * mark through a function pointer. Scroll bars are drawn from the rectangle and a progress value
 * alone, with the thumb's geometry computed separately from the painting. No state is kept between
 * calls, but item and turned text depend on the font and fill the canvas holds at that moment.
 */
#include "model/components/core/UVellTextDrawing.h"

#include "model/components/core/UVellTextComponent.h"
#include "platform/rtl/TRounding.h"

#include <QPolygonF>

#include <cmath>

namespace {

// Colours are ARGB with the alpha in the top byte; these are opaque, so any transparency comes
// from the opacity passed along with them.
const Fmx::TAlphaColor cDark = 0xFF666666;
const Fmx::TAlphaColor cLight = 0xFFDDDDDD;
const Fmx::TAlphaColor cWhite = 0xFFFFFFFF;

Fmx::TStrokeBrush Stroke(Fmx::TAlphaColor color, float thickness)
{
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, color);
    stroke.SetThickness(thickness);
    return stroke;
}

Fmx::TBrush Solid(Fmx::TAlphaColor color)
{
    return Fmx::TBrush(Fmx::TBrushKind::Solid, color);
}

// Moves each side inwards, so the width falls by twice dx and the height by twice dy.
QRectF Shrunk(const QRectF& rect, qreal dx, qreal dy)
{
    return rect.adjusted(dx, dy, -dx, -dy);
}

// The direction says on which side of the mark the text lies. With a width of 100, a mark of 16
// and a gap of 4, tdRight puts the mark at 0 and the text at 20 to 100; otherwise the text takes 0
// to 80 and the mark starts at 84. markTop is relative to the rectangle, since both boxes are
// built at the origin and moved to its corner last.
TMarkItemBoxes ItemBoxes(const QRectF& rect, float markSize, float gap, TVellTextDirection direction,
                         double markTop)
{
    const double w = rect.width();
    const double textWidth = w - markSize - gap;
    TMarkItemBoxes boxes;
    if (direction == TVellTextDirection::tdRight) {
        boxes.Mark = QRectF(0, markTop, markSize, markSize);
        boxes.Text = QRectF(markSize + gap, 0, textWidth, rect.height());
    } else {
        boxes.Mark = QRectF(w - markSize, markTop, markSize, markSize);
        boxes.Text = QRectF(0, 0, textWidth, rect.height());
    }
    boxes.Mark.translate(rect.topLeft());
    boxes.Text.translate(rect.topLeft());
    return boxes;
}

using TMarkPainter = void (*)(Fmx::TCanvas&, const QRectF&, Fmx::TAlphaColor, bool, float);

// Works for both kinds of item: the caller supplies boxes already laid out and the painter that
// fits them.
void DrawMarkItem(Fmx::TCanvas& canvas, const TVellTextComponent& com, const TMarkItemParams& params,
                  const TMarkItemBoxes& boxes, TMarkPainter paintMark)
{
    Fmx::TAlphaColor markColor = params.MarkColor;
    Fmx::TAlphaColor textColor = params.TextColor;
    if (params.Status == TVellComStatus::MfDisabled || params.Status == TVellComStatus::MfSelectedAndDisabled) {
        markColor = FadedColor(markColor);
        textColor = FadedColor(textColor);
    }
    com.ApplyCanvasFont(canvas);
    // The painter already carries the component's own opacity.
    paintMark(canvas, boxes.Mark, markColor, params.Checked, 1);
    // Set after ApplyCanvasFont, which also puts the component's own text colour on the canvas;
    // the item's colour, possibly faded, has to replace it before the caption is painted.
    canvas.Fill() = Solid(textColor);
    canvas.FillText(boxes.Text, params.Text, false, 1, {}, HoriAlignToTextAlign(params.TextAlign),
                    Fmx::TTextAlign::Center);
}

QPolygonF Triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF({a, b, c});
}

void FillArrowBox(Fmx::TCanvas& canvas, const QRectF& box, float opacity)
{
    canvas.FillRect(box, 0, 0, Fmx::AllCorners, opacity, Solid(cLight));
}

} // namespace

// Replaces the alpha instead of scaling it: 102 of 255 is 40 percent, so 0xFF336699 becomes
// 0x66336699, and a fully transparent colour also ends up at 40 percent.
Fmx::TAlphaColor FadedColor(Fmx::TAlphaColor color)
{
    return (color & 0x00FFFFFFu) | (Fmx::TAlphaColor(102) << 24);
}

void DrawRadioMark(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor markColor, bool checked,
                   float opacity)
{
    canvas.FillEllipse(rect, opacity, Solid(cWhite));
    // A stroke is centred on its outline, so half its thickness is taken off each side to keep the
    // ring inside rect.
    canvas.DrawEllipse(Shrunk(rect, 0.5, 0.5), opacity, Stroke(markColor, 1));
    // A quarter off each side leaves a dot of half the diameter, 8 in a mark of 16.
    if (checked)
        canvas.FillEllipse(Shrunk(rect, rect.width() / 4, rect.height() / 4), opacity, Solid(markColor));
}

// The step comes above 20: a box exactly 20 wide still gets a line of 1.
float CheckMarkThickness(const QRectF& rect)
{
    return rect.width() > 20 ? 2 : 1;
}

void DrawCheckMark(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor markColor, bool checked,
                   float opacity)
{
    const float t = CheckMarkThickness(rect);
    const Fmx::TStrokeBrush stroke = Stroke(markColor, t);
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, opacity, Solid(cWhite));
    const QRectF box = Shrunk(rect, t / 2.0, t / 2.0);
    canvas.DrawRect(box, 0, 0, Fmx::AllCorners, opacity, stroke);
    if (!checked)
        return;
    // The tick's points are fractions of the area inside the frame, so it scales with the box. For
    // a 16 by 16 rect at the origin, box is 15 wide and r runs from 2 to 14, giving a start at (2,
    // 8.48), a bend at (6.8, 12.2) and an end at (14, 3.2).
    const QRectF r = Shrunk(box, box.width() * 0.1, box.height() * 0.1);
    const QPointF start(r.left(), r.top() + 0.54 * r.height());
    const QPointF bend(r.left() + 0.4 * r.width(), r.top() + 0.85 * r.height());
    const QPointF end(r.right(), r.top() + 0.1 * r.height());
    canvas.DrawLine(start, bend, opacity, stroke);
    canvas.DrawLine(bend, end, opacity, stroke);
}

TMarkItemBoxes RadioItemBoxes(const QRectF& rect, float markSize, float gap, TVellTextDirection direction)
{
    TMarkItemBoxes boxes = ItemBoxes(rect, markSize, gap, direction, (rect.height() - markSize) / 2);
    const QRectF& m = boxes.Mark;
    // Rounded after the move to the rectangle's corner, so the mark's final coordinates are whole
    // even when the rectangle's are not. The text box keeps its fractions.
    boxes.Mark = QRectF(RoundEven(m.left()), RoundEven(m.top()), RoundEven(m.width()), RoundEven(m.height()));
    return boxes;
}

TMarkItemBoxes CheckItemBoxes(const QRectF& rect, float markSize, float gap, TVellTextDirection direction)
{
    // Only the offset inside the rectangle loses its fraction: a height of 21 and a mark of 16
    // give 2 rather than 2.5. A fractional rectangle top carries through to the mark.
    return ItemBoxes(rect, markSize, gap, direction, std::trunc((rect.height() - markSize) / 2));
}

void DrawRadioItem(Fmx::TCanvas& canvas, const TVellTextComponent& com, const TMarkItemParams& params)
{
    // Without a MarkSize the mark has no extent and the caption begins right after the gap.
    const float size = params.MarkSize ? params.MarkSize->Value() : 0;
    DrawMarkItem(canvas, com, params, RadioItemBoxes(params.Rect, size, params.Gap, params.TextDirection),
                 &DrawRadioMark);
}

void DrawCheckItem(Fmx::TCanvas& canvas, const TVellTextComponent& com, const TMarkItemParams& params)
{
    const float size = params.MarkSize ? params.MarkSize->Value() : 0;
    DrawMarkItem(canvas, com, params, CheckItemBoxes(params.Rect, size, params.Gap, params.TextDirection),
                 &DrawCheckMark);
}

// ---------------------------------------------------------------- scroll bars

QRectF HorizontalScrollThumb(const QRectF& rect, float progress)
{
    const double h = rect.height();
    const QRectF track = rect.adjusted(h, 2, -h, -2);
    const double length = RoundEven(track.width() * 0.4);
    const double offset = RoundEven(progress * (track.width() - length) / 100);
    return QRectF(track.left() + offset, track.top(), length, track.height());
}

// The horizontal calculation with the axes exchanged: the width gives the arrow boxes' size and
// progress moves the thumb down.
QRectF VerticalScrollThumb(const QRectF& rect, float progress)
{
    const double w = rect.width();
    const QRectF track = rect.adjusted(2, w, -2, -w);
    const double length = RoundEven(track.height() * 0.4);
    const double offset = RoundEven(progress * (track.height() - length) / 100);
    return QRectF(track.left(), track.top() + offset, track.width(), length);
}

void DrawHorizontalScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity)
{
    const double t = 1;
    const double h = rect.height();
    const Fmx::TStrokeBrush stroke = Stroke(cDark, float(t));
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, opacity, Solid(cWhite));
    const QRectF left(rect.left(), rect.top(), h, h);
    FillArrowBox(canvas, left, opacity);
    canvas.DrawLine(QPointF(left.right() - t / 2, left.top() + t / 2),
                    QPointF(left.right() - t / 2, left.bottom() - t / 2), opacity, stroke);
    QPointF c = left.center();
    canvas.FillPolygon(Triangle({c.x() - 4, c.y()}, {c.x() + 3, c.y() - 4}, {c.x() + 3, c.y() + 4}), opacity,
                       Solid(cDark));
    // At the right end whatever the rectangle's left.
    const QRectF right(rect.right() - h, rect.top(), h, h);
    FillArrowBox(canvas, right, opacity);
    canvas.DrawLine(QPointF(right.left() + t / 2, right.top() + t / 2),
                    QPointF(right.left() + t / 2, right.bottom() - t / 2), opacity, stroke);
    c = right.center();
    canvas.FillPolygon(Triangle({c.x() + 4, c.y()}, {c.x() - 3, c.y() - 4}, {c.x() - 3, c.y() + 4}), opacity,
                       Solid(cDark));
    // Drawn after the arrow boxes, whose fill reaches the bar's edge and would otherwise cover the
    // frame.
    canvas.DrawRect(Shrunk(rect, t / 2, t / 2), 0, 0, Fmx::AllCorners, opacity, stroke);
    canvas.FillRect(HorizontalScrollThumb(rect, progress), 0, 0, Fmx::AllCorners, opacity, Solid(cDark));
}

void DrawVerticalScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity)
{
    const double t = 1;
    const double w = rect.width();
    const Fmx::TStrokeBrush stroke = Stroke(cDark, float(t));
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, opacity, Solid(cWhite));
    const QRectF top(rect.left(), rect.top(), w, w);
    FillArrowBox(canvas, top, opacity);
    canvas.DrawLine(QPointF(top.left() + t / 2, top.bottom() - t / 2),
                    QPointF(top.right() - t / 2, top.bottom() - t / 2), opacity, stroke);
    QPointF c = top.center();
    canvas.FillPolygon(Triangle({c.x() - 4, c.y() + 3}, {c.x(), c.y() - 4}, {c.x() + 4, c.y() + 3}), opacity,
                       Solid(cDark));
    const QRectF bottom(rect.left(), rect.bottom() - w, w, w);
    FillArrowBox(canvas, bottom, opacity);
    canvas.DrawLine(QPointF(bottom.left() + t / 2, bottom.top() + t / 2),
                    QPointF(bottom.right() - t / 2, bottom.top() + t / 2), opacity, stroke);
    c = bottom.center();
    canvas.FillPolygon(Triangle({c.x() - 4, c.y() - 3}, {c.x() + 4, c.y() - 3}, {c.x(), c.y() + 4}), opacity,
                       Solid(cDark));
    canvas.DrawRect(Shrunk(rect, t / 2, t / 2), 0, 0, Fmx::AllCorners, opacity, stroke);
    canvas.FillRect(VerticalScrollThumb(rect, progress), 0, 0, Fmx::AllCorners, opacity, Solid(cDark));
}

// ---------------------------------------------------------------- text area

QString ParseTextMarkup(const QString& text)
{
    // The order matters: "&amp;" is replaced first so that the "&amp;" produced by the last step
    // stays as it is. "&amp; |~escamp~|" therefore becomes "& &amp;".
    static const std::pair<const char*, const char*> steps[] = {
        {"&amp;", "&"},        {"|~escst~|", "**"}, {"|~esci~|", "_"},  {"|~escb~|", "*"},
        {"|~escll~|", "["},    {"|~esclr~|", "]"}, {"|~escd~|", "-"}, {"|~escamp~|", "&amp;"},
    };
    QString result = text;
    for (const auto& [marker, replacement] : steps)
        result.replace(QLatin1String(marker), QLatin1String(replacement));
    return result;
}

void FillTurnedText(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, bool counterClockwise,
                    float opacity)
{
    // The canvas's painter is turned directly, so its state is saved here and restored at the end;
    // without that, later drawing would be turned too.
    QPainter& painter = canvas.Painter();
    painter.save();
    if (counterClockwise) {
        // After this turn x runs up the rectangle and y to the right. For a rect at (10, 20) sized
        // 30 by 100 the origin is (10, 120), and the local corner (100, 30) lands on (40, 20).
        painter.translate(rect.left(), rect.bottom());
        painter.rotate(-90);
    } else {
        // Here x runs down and y to the left, starting from the top right corner.
        painter.translate(rect.right(), rect.top());
        painter.rotate(90);
    }
    // Width and height are exchanged because the text's line runs along the rectangle's height in
    // the turned frame.
    canvas.FillText(QRectF(0, 0, rect.height(), rect.width()), text, false, opacity, {}, Fmx::TTextAlign::Center,
                    Fmx::TTextAlign::Center);
    painter.restore();
}

QString ParseTextMarkup(const TVellTextComponent& com)
{
    return ParseTextMarkup(com.Text());
}
