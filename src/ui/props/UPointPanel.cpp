/*
 * Draws nine points as a 3 by 3 grid and lets a mouse press choose one. The numeric order of
 * TPointType gives each point its cell and its hint. PointRect serves both painting and hit
 * testing, so what is drawn and what is pressed agree. A press on another point stores it, asks
 * for a repaint and then calls OnChange. In arrow mode the cells around the chosen point show
 * arrows leading away from it.
 */
#include "ui/props/UPointPanel.h"

#include "base/texts/UMessageID.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QPoint CellOf(TPointType point)
{
    // Points are numbered row by row from the top left: 5 gives column 2, row 1, the right-hand
    // cell of the middle row.
    const int index = int(point);
    return {index % 3, index / 3};
}

// An arrow pointing along (dx, dy) in a 20 x 20 box: our own drawing, a
// triangle head on a short shaft, turned for each of the eight directions.
QPainterPath ArrowPath(QPoint direction)
{
    QPainterPath path;
    path.moveTo(20, 10);
    path.lineTo(11, 4);
    path.lineTo(11, 8.5);
    path.lineTo(1, 8.5);
    path.lineTo(1, 11.5);
    path.lineTo(11, 11.5);
    path.lineTo(11, 16);
    path.closeSubpath();
    QTransform turn;
    // QTransform applies the last call first: the box centre moves to the origin, the arrow turns
    // there, and the centre moves back.
    turn.translate(10, 10);
    // With y growing downwards, a positive angle turns clockwise on screen, so the direction (0,
    // 1) gives 90 degrees and points down.
    turn.rotate(std::atan2(double(direction.y()), double(direction.x())) * 180.0 / M_PI);
    turn.translate(-10, -10);
    return turn.map(path);
}

TVellMessageID HintOf(TPointType point)
{
    // Must stay in the order of TPointType, whose value is the index.
    static const TVellMessageID hints[] = {
        TVellMessageID::msgInteractionCenterModeTopLeft,     TVellMessageID::msgTop,
        TVellMessageID::msgInteractionCenterModeTopRigth,    TVellMessageID::msgLeft,
        TVellMessageID::msgInteractionCenterModeCenter,      TVellMessageID::msgRight,
        TVellMessageID::msgInteractionCenterModeBottomLeft,  TVellMessageID::msgBottom,
        TVellMessageID::msgInteractionCenterModeBottomRight};
    return hints[int(point)];
}

} // namespace

TPointPanel::TPointPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PointPanel"));
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(48, 48);
    // Moves arrive without a button held, which the hints need.
    setMouseTracking(true);
}

void TPointPanel::SetSelPointType(TPointType value)
{
    FSelPointType = value;
    update();
}

void TPointPanel::SetButtonsMode(TPointButtonsMode mode)
{
    FButtonsMode = mode;
    update();
}

// Cells share their one-pixel borders; the picker stays square.
QRect TPointPanel::PointRect(TPointType point) const
{
    const int side = std::min(width(), height()) / 3 * 3;
    const int cell = side / 3 + 1;
    const QPoint at = CellOf(point);
    return {at.x() * (cell - 1), at.y() * (cell - 1), cell, cell};
}

QPoint TPointPanel::ArrowOf(TPointType point) const
{
    // A null point means no arrow. It cannot be mistaken for a real step, since the chosen point
    // itself is ruled out here.
    if (FButtonsMode != TPointButtonsMode::pbArrow || point == FSelPointType)
        return {};
    const QPoint step = CellOf(point) - CellOf(FSelPointType);
    // Only direct neighbours get an arrow: with the top left chosen, these are (1, 0), (0, 1) and
    // (1, 1).
    if (std::abs(step.x()) > 1 || std::abs(step.y()) > 1)
        return {};
    return step;
}

void TPointPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

TPointType TPointPanel::PointAt(QPoint at) const
{
    // A shared border belongs to the later cell: with cells 17 wide and 16 apart, x = 16 is in the
    // second column. A position in no cell counts as the centre.
    for (int i = 0; i < 9; ++i)
        if (PointRect(TPointType(i)).adjusted(0, 0, -1, -1).contains(at))
            return TPointType(i);
    return TPointType::ptCenter;
}

// Each point names itself in the hint.
void TPointPanel::mouseMoveEvent(QMouseEvent* event)
{
    setToolTip(MessageText(HintOf(PointAt(event->position().toPoint()))));
}

void TPointPanel::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const TPointType point = PointAt(event->position().toPoint());
    if (point != FSelPointType) {
        // Stored before OnChange, so the handler reads the new point. SetSelPointType alone calls
        // no handler.
        SetSelPointType(point);
        if (OnChange)
            OnChange();
    }
}

void TPointPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        const auto point = TPointType(i);
        // The half pixel puts the one-pixel pen on pixel centres, which keeps the lines sharp
        // under antialiasing.
        const QRectF cell = QRectF(PointRect(point)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(0xFF999999), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(cell);
        const QRectF inner = cell.adjusted(3.5, 3.5, -3.5, -3.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF000000));
        if (point == FSelPointType) {
            // At least 8 across: a 17-pixel cell leaves 9 inside, and half of that would be 4.5.
            QRectF dot(0, 0, std::max(8.0, inner.width() / 2), std::max(8.0, inner.height() / 2));
            dot.moveCenter(inner.center());
            painter.drawEllipse(dot);
            continue;
        }
        const QPoint arrow = ArrowOf(point);
        if (arrow.isNull())
            continue;
        QTransform fit;
        fit.translate(inner.left(), inner.top());
        fit.scale(inner.width() / 20.0, inner.height() / 20.0);
        painter.drawPath(fit.map(ArrowPath(arrow)));
    }
}
