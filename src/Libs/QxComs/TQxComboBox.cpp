/*
 * Adjusts a standard combo box in two ways: wheel events are passed on, and the arrow is painted
 * by hand over the style's own frame and label.
 */
#include "Libs/QxComs/TQxComboBox.h"

#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

TQxComboBox::TQxComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // StrongFocus takes focus by Tab and click but not by the wheel, unlike QComboBox's default.
    setFocusPolicy(Qt::StrongFocus);
}

void TQxComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void TQxComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrowRect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // Keeps the style from drawing its own arrow under the one painted below.
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    const QPointF c = QRectF(arrowRect).center();
    QPainterPath arrow;
    // A triangle 8 wide and 5 high pointing down: around (100,10) its corners are (96,8), (104,8)
    // and (100,13).
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, QColor(0x41, 0xC7, 0xD6));
}
