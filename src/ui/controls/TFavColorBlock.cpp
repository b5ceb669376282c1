/*
 * Hands a swatch's right-button release to its selector once the base class has handled it, giving
 * the pointer in global coordinates, as a popup menu expects.
 */
#include "ui/controls/TFavColorBlock.h"

#include "ui/controls/TFavColorSelector.h"

#include <QMouseEvent>

TFavColorBlock::TFavColorBlock(TFavColorSelector* master, QWidget* parent)
    : TColorBlock(master, parent), FFavColorSelector(master)
{
    resize(20, 20);
}

void TFavColorBlock::mouseReleaseEvent(QMouseEvent* event)
{
    TColorBlock::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && FFavColorSelector)
        FFavColorSelector->ShowSwatchMenu(this, event->globalPosition().toPoint());
}
