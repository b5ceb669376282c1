#include "app/UContentHeightList.h"

#include <QResizeEvent>

#include <algorithm>

int TContentHeightList::ContentHeight(int viewportWidth) const
{
    const QSize cell = gridSize().isValid() ? gridSize() : QSize(74, 74);
    const int columns = std::max(1, viewportWidth / std::max(1, cell.width()));
    const int rows = (count() + columns - 1) / columns;
    return rows * cell.height() + 2 * frameWidth();
}

void TContentHeightList::FitHeight()
{
    // The viewport is as wide as the list: no vertical scroll bar takes room.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int height = ContentHeight(width() - 2 * frameWidth());
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void TContentHeightList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Only a new width changes the rows; the height set here comes back as
    // a resize of its own and stops.
    if (event->size().width() != event->oldSize().width())
        FitHeight();
}
