/*
 * Keeps the child widgets in the order they arrive and places them in a row or a column. Adding,
 * hiding or resizing a child moves nothing by itself: the new layout appears when MeasureSize is
 * called.
 */
#include "ui/editor/UCustomToolBar.h"

#include <QChildEvent>
#include <QPainter>

TCustomToolBar::TCustomToolBar(QWidget* parent) : QWidget(parent)
{
    resize(BarExtent, BarExtent);
}

void TCustomToolBar::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    QObject* child = event->child();
    // The child may still be under construction here, so its pointer is stored and nothing more.
    if (event->type() == QEvent::ChildAdded && child->isWidgetType())
        FControlList.append(static_cast<QWidget*>(child));
    else if (event->type() == QEvent::ChildRemoved)
        FControlList.removeIf([child](const QPointer<QWidget>& w) { return !w || w.data() == child; });
}

void TCustomToolBar::MeasureSize()
{
    const int inner = BarExtent - 2 * Padding;
    const bool hori = FChildLayout == TChildLayout::Horizontal;
    int along = Padding;
    int extent = 0;
    for (const QPointer<QWidget>& control : FControlList) {
        // isHidden, unlike a test for visibility, still counts children of a bar that is not yet
        // shown.
        if (!control || control->isHidden())
            continue;
        if (hori) {
            control->setGeometry(along, Padding, control->width(), inner);
            // QRect::right() is x + width - 1, hence the + 1. Children 30 and 40 wide sit at x 2
            // and 32, giving a bar 74 wide.
            extent = control->geometry().right() + 1 + Padding;
            along += control->width() + FItemGap;
        } else {
            control->setGeometry(Padding, along, inner, control->height());
            extent = control->geometry().bottom() + 1 + Padding;
            along += control->height() + FItemGap;
        }
    }
    const QSize size = hori ? QSize(extent, BarExtent) : QSize(BarExtent, extent);
    if (size != this->size())
        resize(size);
}

void TCustomToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFF, 0xFF, 0xFF));
    painter.setPen(QColor(0x66, 0x66, 0x66));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
