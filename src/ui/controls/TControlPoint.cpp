/*
 * Draws a small pointed marker of which one is selected among those sharing a parent. A press
 * selects; SetSelected() clears the siblings before it fires OnSelected, so the handler finds only
 * this one selected. Hovering affects just the fill colour.
 */
#include "ui/controls/TControlPoint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TControlPoint::TControlPoint(bool isStartPoint, QWidget* parent) : QWidget(parent), FIsStartPoint(isStartPoint)
{
    resize(10, 14);
}

Fmx::TAlphaColor TControlPoint::FillColor() const
{
    // Selection wins over hover.
    if (FSelected)
        return FSelColor;
    return FHovered ? FHoveredColor : FNormalColor;
}

void TControlPoint::SetSelected(bool value)
{
    // A press on the marker already selected stops here and is not reported again.
    if (value == FSelected)
        return;
    FSelected = value;
    update();
    if (!value)
        return;
    // Deselecting a sibling returns before this loop, so the calls go only one level deep.
    if (QWidget* tracker = parentWidget())
        for (QObject* child : tracker->children())
            if (auto* sibling = dynamic_cast<TControlPoint*>(child); sibling && sibling != this)
                sibling->SetSelected(false);
    if (OnSelected)
        OnSelected();
}

void TControlPoint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half-pixel insets keep the one-pixel outline inside the 10 by 14 widget.
    path.moveTo(0.5, 4.5);
    path.lineTo(5, 0.5);
    path.lineTo(9.5, 4.5);
    path.lineTo(9.5, 13.5);
    path.lineTo(0.5, 13.5);
    path.closeSubpath();
    painter.setPen(QPen(Fmx::AlphaColorToQColor(0xFF202020), 1));
    painter.setBrush(Fmx::AlphaColorToQColor(FillColor()));
    painter.drawPath(path);
}

void TControlPoint::mousePressEvent(QMouseEvent* event)
{
    SetSelected(true);
    event->accept();
}

void TControlPoint::enterEvent(QEnterEvent*)
{
    FHovered = true;
    update();
}

void TControlPoint::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
}
