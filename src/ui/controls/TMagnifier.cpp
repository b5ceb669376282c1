/*
 * Paints a block of picture pixels around a given position as enlarged squares. SetPicture and
 * SetMousePos store their input and request a repaint; paintEvent then asks CellColor for each
 * square.
 */
#include "ui/controls/TMagnifier.h"

#include <QPainter>

namespace {

const int Cells = 20;
const int CellSize = 10;

} // namespace

TMagnifier::TMagnifier(QWidget* parent) : QWidget(parent)
{
    resize(200, 200);
    // Mouse events go to the widget underneath, so the magnifier doesn't interrupt the pointer
    // tracking there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMagnifier::SetPicture(const QImage& picture)
{
    FBmpData = picture;
    update();
}

void TMagnifier::SetMousePos(const QPoint& value)
{
    FMousePos = value;
    update();
}

QRgb TMagnifier::CellColor(int column, int row) const
{
    // The pointer's pixel falls in column 10, row 10. With the pointer at x = 50, column 0 shows
    // pixel 40 and column 19 shows pixel 59.
    const QPoint source(FMousePos.x() + column - Cells / 2, FMousePos.y() + row - Cells / 2);
    return FBmpData.valid(source) ? FBmpData.pixel(source) : qRgb(0, 0, 0);
}

void TMagnifier::paintEvent(QPaintEvent*)
{
    if (FBmpData.isNull())
        return;
    QPainter painter(this);
    for (int row = 0; row < Cells; ++row)
        for (int column = 0; column < Cells; ++column)
            painter.fillRect(column * CellSize, row * CellSize, CellSize, CellSize,
                             QColor::fromRgb(CellColor(column, row)));
    // At 200 x 200 the centre (100, 100) is the top left corner of cell 10, 10, so the red frame
    // surrounds that cell. The four lines stop at its edges and leave its colour visible.
    const qreal cx = width() / 2.0, cy = height() / 2.0;
    painter.setPen(QPen(QColor(0xFF, 0, 0), 1));
    painter.drawRect(QRectF(cx + 0.5, cy + 0.5, CellSize - 1, CellSize - 1));
    painter.drawLine(QPointF(cx + 5, cy - 10), QPointF(cx + 5, cy));
    painter.drawLine(QPointF(cx + 5, cy + 10), QPointF(cx + 5, cy + 20));
    painter.drawLine(QPointF(cx - 10, cy + 5), QPointF(cx, cy + 5));
    painter.drawLine(QPointF(cx + 10, cy + 5), QPointF(cx + 20, cy + 5));
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}
