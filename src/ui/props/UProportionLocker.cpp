/*
 * Paints a bracket with a small square in its gap and flips its state on a left press. The press
 * goes through SetIsSelected, which stores the state and repaints, and then raises OnChange; code
 * that calls SetIsSelected itself therefore raises nothing. The selected and hover flags both feed
 * paintEvent, so each change asks for a repaint.
 */
#include "ui/props/UProportionLocker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

TProportionLocker::TProportionLocker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProportionLocker"));
    setFixedSize(16, 40);
    setCursor(Qt::PointingHandCursor);
}

void TProportionLocker::SetIsSelected(bool value)
{
    FIsSelected = value;
    update();
}

void TProportionLocker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The state flips before OnChange, so a handler reads the new value from IsSelected.
        SetIsSelected(!FIsSelected);
        if (OnChange)
            OnChange(this);
    }
    event->accept();
}

void TProportionLocker::enterEvent(QEnterEvent* event)
{
    FHovered = true;
    update();
    QWidget::enterEvent(event);
}

void TProportionLocker::leaveEvent(QEvent* event)
{
    FHovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TProportionLocker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal w = width(), h = height();
    // The added half centres the 1-wide pen on a pixel: width 16 gives x = 8.5, height 40 gives y
    // = 18.5, and the gap runs to 23.5.
    const qreal x = std::round(w / 2) + 0.5;
    const qreal y = std::round((h - 5) / 2) + 0.5;
    // A bracket open to the left, with a gap for the lock square.
    QPainterPath bracket;
    bracket.moveTo(0, 0);
    bracket.lineTo(x, 0);
    bracket.lineTo(x, y);
    bracket.moveTo(x, y + 5);
    bracket.lineTo(x, h);
    bracket.lineTo(0, h);
    const QPen pen(QColor::fromRgba(FIsSelected ? 0xFF444444 : 0xFFA0A0A0), 1);
    painter.setPen(pen);
    painter.drawPath(bracket);
    const QRectF square = QRectF(std::round(x - 2.5), y, 5, 5).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FIsSelected || FHovered)
        painter.fillRect(square, QColor::fromRgba(0xFF41C7D6));
    painter.drawRect(square);
}
