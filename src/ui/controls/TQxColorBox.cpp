/*
 * Paints a framed box filled with a colour or a gradient. The setters store their value and ask
 * for a repaint; paintEvent then reads the stored state and takes the area from FillRect. SetColor
 * and SetGradient also set the fill kind and are virtual, so SetColorProperty and
 * SetGradientProperty reach a subclass's version.
 */
#include "ui/controls/TQxColorBox.h"

#include "base/utils/UColorUtils.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const Fmx::TAlphaColor BorderColor = 0xFF808080;

} // namespace

void PaintCheckerboard(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, Qt::white);
    const int cell = 5;
    // Odd rows start one cell in: row 0 fills columns 0, 2, 4 and row 1 fills 1, 3, 5. Cells may
    // run past the edge, where the clip cuts them.
    for (int row = 0; rect.top() + row * cell < rect.bottom(); ++row)
        for (int col = row % 2; rect.left() + col * cell < rect.right(); col += 2)
            painter.fillRect(QRectF(rect.left() + col * cell, rect.top() + row * cell, cell, cell),
                             QColor(0xCC, 0xCC, 0xCC));
    painter.restore();
}

TQxColorBox::TQxColorBox(QWidget* parent) : QWidget(parent)
{
    resize(60, 22);
}

void TQxColorBox::SetColorProperty(Fmx::TAlphaColor value)
{
    // An equal colour is ignored, so a gradient on show stays in place then.
    if (value != FColor)
        SetColor(value);
}

void TQxColorBox::SetFillKind(TColorFillKind value)
{
    FFillKind = value;
    update();
}

void TQxColorBox::SetBoxStyle(TQxColorBoxInnerStyle value)
{
    FStyle = value;
    update();
}

void TQxColorBox::SetShowArrow(bool value)
{
    FShowArrow = value;
    update();
}

void TQxColorBox::SetColor(Fmx::TAlphaColor value)
{
    FFillKind = TColorFillKind::ftSolid;
    FColor = value;
    update();
}

void TQxColorBox::SetGradient(const TFillGradient& value)
{
    FFillKind = TColorFillKind::ftGradient;
    FGradient = value;
    update();
}

QRectF TQxColorBox::FillRect() const
{
    // A 60 x 22 inner box with the arrow fills from (4, 4) to (38, 18), which is 34 x 14; without
    // the arrow it is 52 x 14.
    const QRectF local(0, 0, width(), height());
    if (FStyle == TQxColorBoxInnerStyle::isInner)
        return FShowArrow ? QRectF(QPointF(4, 4), QPointF(width() - 22, height() - 4))
                          : local.adjusted(4, 4, -4, -4);
    if (FShowArrow)
        return QRectF(QPointF(0, 0), QPointF(width() - 22, height()));
    return local;
}

void TQxColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPen border(Fmx::AlphaColorToQColor(BorderColor), 1);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // The half-pixel offsets put the 1 px pen on whole pixels, the outermost ones of the box.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    const QRectF fill = FillRect();
    // The top byte is the alpha; anything below 0xFF lets the background show through.
    if ((FColor >> 24) != 0xFF)
        PaintCheckerboard(painter, fill);
    Fmx::TBrush brush;
    if (FFillKind == TColorFillKind::ftGradient)
        ApplyGradientAngle(brush, FGradient);
    else
        SetSolidBrush(brush, FColor);
    painter.fillRect(fill, brush.ToQBrush(fill));
    if (IsLightColor(FColor)) {
        painter.setPen(border);
        painter.drawRect(fill.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (FShowArrow) {
        const qreal x = width() - 14, y = (height() - 6) / 2.0;
        QPainterPath arrow;
        arrow.moveTo(x, y);
        arrow.lineTo(x + 8, y);
        arrow.lineTo(x + 4, y + 6);
        arrow.closeSubpath();
        painter.fillPath(arrow, Qt::black);
    }
}
