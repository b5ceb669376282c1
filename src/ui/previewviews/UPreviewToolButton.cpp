/*
 * Each handler runs the base button's own handling first, then calls OnPress or OnClick for the
 * left button if one is set.
 */
#include "ui/previewviews/UPreviewToolButton.h"

#include <QMouseEvent>

void TPreviewToolButton::mousePressEvent(QMouseEvent* event)
{
    TQXSpeedButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnPress)
        OnPress();
}

void TPreviewToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    TQXSpeedButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}
