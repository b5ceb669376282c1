/*
 * Adds press and click callbacks to the speed button; each fires only for the left button and
 * after the base handler has run.
 */
#include "ui/controls/TColorBoxButton.h"

#include <QMouseEvent>

TColorBoxButton::TColorBoxButton(QWidget* parent) : TQXSpeedButton(parent) {}

void TColorBoxButton::mousePressEvent(QMouseEvent* event)
{
    TQXSpeedButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown();
}

void TColorBoxButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    TQXSpeedButton::mouseReleaseEvent(event);
    // The enabled state is read after the base handler, so a button disabled by then gives no
    // click.
    if (event->button() == Qt::LeftButton && inside && isEnabled() && OnClick)
        OnClick();
}
