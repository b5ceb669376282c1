/*
 * Places, raises and backs a child widget that starts hidden; its size must be set before
 * PlaceBeside, which reads height().
 */
#include "ui/panels/UThumbPopup.h"

#include <QPainter>

TThumbPopup::TThumbPopup(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TThumbPopup::PlaceBeside(const QWidget& list)
{
    QWidget* form = parentWidget();
    if (!form)
        return;
    QPoint place = list.mapTo(form, QPoint(list.width(), 0));
    place.setY(qMax(0, place.y()));
    // In a parent 600 tall, a pop-up of 164 placed at 500 would end at 664, so it moves up to 432.
    if (form->height() < height() + place.y())
        place.setY(form->height() - height() - 4);
    move(place);
}

void TThumbPopup::ShowInFront()
{
    if (isHidden())
        show();
    raise();
}

void TThumbPopup::PaintBackground(QPainter& painter) const
{
    // Saved and restored so that the opacity does not carry over to what subclasses paint next.
    painter.save();
    painter.setOpacity(0.8);
    painter.setPen(QColor(0x39, 0x39, 0x39));
    painter.setBrush(QColor(0xF3, 0xF3, 0xF3));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.restore();
}
