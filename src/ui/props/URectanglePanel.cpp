/*
 * Lays four click bands along the edges of a white square and draws a dashed line for each one
 * that is on. A click or hover changes the band, the band's event repaints the panel, and
 * paintEvent asks each band for its colour. Only a switch is passed on as OnChange; hover just
 * repaints.
 */
#include "ui/props/URectanglePanel.h"

#include "ui/props/URectangleBorderShower.h"

#include <QPainter>

namespace {

constexpr int BorderBand = 24;
// Half of BorderBand, so each drawn line runs along the middle of the band that takes its clicks.
constexpr int BorderInset = 12;

void DrawBorderSide(QPainter& painter, const TRectangleBorderShower* band, QPointF from, QPointF to)
{
    QColor color;
    if (!band->PenFor(color))
        return;
    QPen pen(color, 1, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

} // namespace

TRectanglePanel::TRectanglePanel(QWidget* parent) : QWidget(parent)
{
    // The order must match the indexes in LeftBorder, RightBorder, TopBorder and BottomBorder;
    // true marks the upright bands.
    FItems = {new TRectangleBorderShower(this, true), new TRectangleBorderShower(this, true),
              new TRectangleBorderShower(this, false), new TRectangleBorderShower(this, false)};
    for (TRectangleBorderShower* band : FItems) {
        band->OnSelected = [this](QObject*) {
            update();
            if (OnChange)
                OnChange(this);
        };
        band->OnLookChanged = [this](QObject*) { update(); };
    }
}

void TRectanglePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // The upright bands take the full height and so the corners; the others fit between them
    // without overlap. At 100 by 100 the top band starts at 24 and is 52 wide.
    LeftBorder()->setGeometry(0, 0, BorderBand, h);
    RightBorder()->setGeometry(w - BorderBand, 0, BorderBand, h);
    TopBorder()->setGeometry(BorderBand, 0, w - 2 * BorderBand, BorderBand);
    BottomBorder()->setGeometry(BorderBand, h - BorderBand, w - 2 * BorderBand, BorderBand);
}

void TRectanglePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(outer, Qt::white);
    painter.setPen(QColor::fromRgba(0xFF666666));
    painter.drawRect(outer);
    const QRectF r = outer.adjusted(BorderInset, BorderInset, -BorderInset, -BorderInset);
    DrawBorderSide(painter, LeftBorder(), r.topLeft(), r.bottomLeft());
    DrawBorderSide(painter, RightBorder(), r.topRight(), r.bottomRight());
    DrawBorderSide(painter, TopBorder(), r.topLeft(), r.topRight());
    DrawBorderSide(painter, BottomBorder(), r.bottomLeft(), r.bottomRight());
}
