/*
 * Stretches the stored picture to 4 inside each edge of the box, ignoring its proportions; a null
 * picture leaves the background alone.
 */
#include "ui/panels/UTrashZoomer.h"

#include <QPainter>

TTrashZoomer::TTrashZoomer(QWidget* parent) : TThumbPopup(parent)
{
    setObjectName(QStringLiteral("TrashZoomer"));
    resize(Side, Side);
}

void TTrashZoomer::SetBitmap(const QImage& value)
{
    FBitmap = value;
    update();
}

void TTrashZoomer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(painter);
    if (!FBitmap.isNull())
        painter.drawImage(QRectF(rect()).adjusted(4, 4, -4, -4), FBitmap);
}
