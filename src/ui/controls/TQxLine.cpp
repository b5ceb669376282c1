/*
 * Paints a one-pixel line along one edge of the widget or from its top-left to its bottom-right
 * corner, with end points worked out from the current size at each paint, and lets mouse events
 * through to what lies beneath.
 */
#include "ui/controls/TQxLine.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

TQxLine::TQxLine(QWidget* parent)
    : QWidget(parent)
{
    resize(50, 50);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQxLine::SetLineType(TLineType value)
{
    if (FLineType == value)
        return;
    FLineType = value;
    update();
}

void TQxLine::SetStrokeColor(Fmx::TAlphaColor value)
{
    FStrokeColor = value;
    update();
}

QLineF TQxLine::LinePoints() const
{
    // Inset by half the one-pixel pen so that an edge line lies wholly inside the box.
    const qreal half = 0.5;
    // A 50 by 50 box gives 0.5 to 49.5 both ways, so Top runs along y 0.5, the middle of the first
    // pixel row.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    switch (FLineType) {
    case TLineType::Top:
        return QLineF(r.topLeft(), r.topRight());
    case TLineType::Left:
        return QLineF(r.topLeft(), r.bottomLeft());
    case TLineType::Bottom:
        return QLineF(r.bottomLeft(), r.bottomRight());
    case TLineType::Right:
        return QLineF(r.topRight(), r.bottomRight());
    case TLineType::Diagonal:
        break;
    }
    return QLineF(r.topLeft(), r.bottomRight());
}

void TQxLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the slanted line needs smoothing; the others run along the pixel grid.
    if (FLineType == TLineType::Diagonal)
        painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Fmx::AlphaColorToQColor(FStrokeColor), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(LinePoints());
}
