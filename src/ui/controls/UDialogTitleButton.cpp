/*
 * Draws a flat image button by hand: the setters and the enter and leave handlers store state and
 * ask for a repaint, and paintEvent combines it with the base class's down and enabled states.
 */
#include "ui/controls/UDialogTitleButton.h"

#include <QPainter>

TDialogTitleButton::TDialogTitleButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TDialogTitleButton::SetImage(const QImage& image)
{
    FImage = image;
    update();
}

void TDialogTitleButton::SetBackgroundColor(Fmx::TAlphaColor color)
{
    FBackground = color;
    update();
}

void TDialogTitleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if ((FHovered || isDown()) && isEnabled()) {
        QColor back = QColor::fromRgba(FBackground);
        // Scales the colour's own alpha: an opaque colour at the default 0.1 is painted at 0.1
        // when hovered and 0.2 when pressed.
        back.setAlphaF(float(back.alphaF() * (isDown() ? FHoverAlpha * 2 : FHoverAlpha)));
        painter.fillRect(rect(), back);
    }
    if (FImage.isNull())
        return;
    // In logical units: a 32-pixel image with a device pixel ratio of 2 takes 16.
    const QSizeF size = FImage.deviceIndependentSize();
    const QPointF topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    painter.drawImage(QRectF(topLeft, size), FImage);
}

void TDialogTitleButton::enterEvent(QEnterEvent* event)
{
    FHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TDialogTitleButton::leaveEvent(QEvent* event)
{
    FHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
