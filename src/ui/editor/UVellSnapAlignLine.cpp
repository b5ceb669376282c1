/*
 * Shows a snap line as a thin control that starts hidden and takes no mouse hits. Placing it sets
 * bounds one unit thick in the parent's coordinates, but painting uses only the mapped ends of its
 * length, so zoom never thickens the line.
 */
#include "ui/editor/UVellSnapAlignLine.h"

#include "platform/fmx/TCanvas.h"

#include <cmath>

TVellSnapAlignLine::TVellSnapAlignLine(bool isVertical) : FIsVertical(isVertical)
{
    SetName(isVertical ? QStringLiteral("SnapLineV") : QStringLiteral("SnapLineH"));
    SetHitTest(false);
    SetVisible(false);
}

void TVellSnapAlignLine::SetColor(Fmx::TAlphaColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    Repaint();
}

void TVellSnapAlignLine::Place(qreal pos, qreal from, qreal length)
{
    if (FIsVertical)
        SetBounds(pos, from, 1, length);
    else
        SetBounds(from, pos, length, 1);
}

// Drawn in device pixels: a one-pixel line on a whole pixel stays one crisp
// pixel whatever the zoom, and is cheap to draw.
void TVellSnapAlignLine::Paint(Fmx::TCanvas& canvas)
{
    QPainter& painter = canvas.Painter();
    // The transform must be read before it is reset below; afterwards the ends are already device
    // coordinates.
    const QTransform matrix = painter.transform();
    const QPointF a = matrix.map(QPointF(0, 0));
    const QPointF b = matrix.map(FIsVertical ? QPointF(0, Height()) : QPointF(Width(), 0));
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(painter.opacity());
    QPen pen{QColor::fromRgba(FColor)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    if (FIsVertical) {
        // The start is floored and the end raised, so the line never falls short: 10.4 to 20.2 is
        // drawn from 10 to 21.
        const int x = int(std::floor(a.x()));
        painter.drawLine(QPoint(x, int(std::floor(a.y()))), QPoint(x, int(std::ceil(b.y()))));
    } else {
        const int y = int(std::floor(a.y()));
        painter.drawLine(QPoint(int(std::floor(a.x())), y), QPoint(int(std::ceil(b.x())), y));
    }
    painter.restore();
}
