/*
 * Draws a one-pixel outline around a given area on a widget that ignores the mouse. SetArea stores
 * the area and shows or hides the widget, and painting derives the line from it through LineRect.
 */
#include "ui/editor/UComAreaOutline.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// White at half strength: seen on the grey around the page and on the page
// alike without hiding either.
const QColor ComAreaLineColor = QColor::fromRgba(0x80FFFFFF);

} // namespace

TComAreaOutline::TComAreaOutline(QWidget* view) : QWidget(view)
{
    setObjectName(QStringLiteral("ComAreaOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Stays hidden until SetArea gets an area that is not empty.
    hide();
}

void TComAreaOutline::SetArea(const QRectF& area)
{
    if (FArea == area)
        return;
    FArea = area;
    setVisible(!FArea.isEmpty());
    update();
}

QRectF TComAreaOutline::LineRect() const
{
    if (FArea.isEmpty())
        return {};
    const QRectF whole(std::round(FArea.left()), std::round(FArea.top()), std::round(FArea.width()),
                       std::round(FArea.height()));
    // The half pixel puts a pen of width 1 on pixel centres, so the line is not smeared over two
    // rows. Area (10, 20) of 100 by 50 first becomes (10, 18) of 100 by 54, then (10.5, 18.5) of
    // 99 by 53.
    return whole.adjusted(0, -2, 0, 2).adjusted(0.5, 0.5, -0.5, -0.5);
}

void TComAreaOutline::paintEvent(QPaintEvent*)
{
    if (FArea.isEmpty())
        return;
    QPainter painter(this);
    QPen pen(ComAreaLineColor);
    pen.setWidthF(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(LineRect());
}
