/*
 * Paints a white panel with a thin grey frame; it starts hidden and without a parent, as the
 * placement target is only remembered.
 */
#include "ui/controls/TRectPopup.h"

#include <QPainter>

TRectPopup::TRectPopup(QWidget* placementTarget) : QFrame(nullptr), FPlacementTarget(placementTarget)
{
    setObjectName(QStringLiteral("ColorBoxPopup"));
    hide();
}

void TRectPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}
