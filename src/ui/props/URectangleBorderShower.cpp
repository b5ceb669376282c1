/*
 * Holds the switched and hover state of one side and reports changes to its owner through two
 * events: OnSelected for the switch, OnLookChanged for hover. The owner then asks PenFor how to
 * draw the side.
 */
#include "ui/props/URectangleBorderShower.h"

#include <QMouseEvent>

TRectangleBorderShower::TRectangleBorderShower(QWidget* parent, bool isVert) : QWidget(parent), FIsVert(isVert)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void TRectangleBorderShower::SetSelected(bool value)
{
    // Stored before the event, so handlers read the new state.
    FSelected = value;
    if (OnSelected)
        OnSelected(this);
}

bool TRectangleBorderShower::PenFor(QColor& color) const
{
    // When off, color is left untouched; callers must check the result before using it.
    if (!FSelected)
        return false;
    color = FHovered ? QColor::fromRgba(0xFF41C7D6) : QColor(Qt::black);
    return true;
}

void TRectangleBorderShower::enterEvent(QEnterEvent* event)
{
    FHovered = true;
    if (OnLookChanged)
        OnLookChanged(this);
    QWidget::enterEvent(event);
}

void TRectangleBorderShower::leaveEvent(QEvent* event)
{
    FHovered = false;
    if (OnLookChanged)
        OnLookChanged(this);
    QWidget::leaveEvent(event);
}

void TRectangleBorderShower::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetSelected(!FSelected);
    event->accept();
}
