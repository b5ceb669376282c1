/*
 * Changes a combo box's size hints, wheel handling and painting. SetContentsLengthHint stores a
 * character count, and while that is above 0 both size hints come from ContentsLengthHint instead
 * of Qt. paintEvent lets the style draw everything but the arrow and then adds its own.
 */
#include "ui/controls/TQxComboBox.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TQxComboBox::TQxComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Takes focus by click and Tab but not by the wheel, in line with wheelEvent.
    setFocusPolicy(Qt::StrongFocus);
}

void TQxComboBox::SetContentsLengthHint(int characters)
{
    FContentsLength = std::max(characters, 0);
    setMinimumContentsLength(FContentsLength);
    // A layout goes on using the old hint until it is told of the change.
    updateGeometry();
}

QSize TQxComboBox::sizeHint() const
{
    return FContentsLength > 0 ? ContentsLengthHint() : QComboBox::sizeHint();
}

QSize TQxComboBox::minimumSizeHint() const
{
    return FContentsLength > 0 ? ContentsLengthHint() : QComboBox::minimumSizeHint();
}

// The characters' width and a text line's height, with room for an icon,
// grown by the style to the whole box.
QSize TQxComboBox::ContentsLengthHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // With an X 8 px wide, 10 characters and a 16 px icon this is 80 + 16 + 4 = 100.
    const int width = FContentsLength * metrics.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + 4;
    int height = std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2;
    height = std::max(height, iconSize().height() + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
}

void TQxComboBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent widget, which can scroll with it.
    event->ignore();
}

void TQxComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrowRect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // Taken out before the style draws, or its arrow would show under the one painted below.
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    const QPointF c = QRectF(arrowRect).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, QColor(0x41, 0xC7, 0xD6));
}
