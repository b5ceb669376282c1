#include "ui/props/UListRowDrag.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>

#include <utility>

TListRowDrag::TListRowDrag(QListWidget* list, std::function<void(int from, int to)> onDrop)
    : QObject(list), FList(list), FViewport(list->viewport()), FOnDrop(std::move(onDrop))
{
    FList->setDragEnabled(false);
    FIndicator = new QFrame(FViewport);
    FIndicator->setObjectName(QStringLiteral("RowDropIndicator"));
    FIndicator->setFrameShape(QFrame::NoFrame);
    FIndicator->setAutoFillBackground(true);
    QPalette palette = FIndicator->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    FIndicator->setPalette(palette);
    FIndicator->hide();
    FViewport->installEventFilter(this);
}

void TListRowDrag::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    if (!enabled)
        Reset();
}

bool TListRowDrag::eventFilter(QObject* watched, QEvent* event)
{
    // The list is not asked anything here before the event is known to be
    // ours: the viewport also reports its own destruction, when the list is
    // half gone.
    if (watched != FViewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && Press(mouse->position().toPoint());
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            Reset();
            return false;
        }
        return Move(mouse->position().toPoint());
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && Release(mouse->position().toPoint());
    }
    case QEvent::Hide:
        if (FFrom >= 0)
            Reset();
        return false;
    default:
        return false;
    }
}

// The press itself still goes to the list: it selects the row (and may
// start a click on its check box).
bool TListRowDrag::Press(const QPoint& at)
{
    Reset();
    if (FEnabled)
        FFrom = RowAt(at);
    FPressed = at;
    return false;
}

// Moves while a row is held are ours: the list would otherwise select the
// rows the pointer passes.
bool TListRowDrag::Move(const QPoint& at)
{
    if (FFrom < 0)
        return false;
    if (!FDragging && (at - FPressed).manhattanLength() < QApplication::startDragDistance())
        return true;
    if (!FDragging) {
        FDragging = true;
        FViewport->setCursor(Qt::ClosedHandCursor);
    }
    ShowIndicator(RowAt(at));
    return true;
}

bool TListRowDrag::Release(const QPoint& at)
{
    if (!FDragging) {
        FFrom = -1;
        return false;
    }
    const int from = FFrom;
    int to = RowAt(at);
    // Below the last row is onto the last row.
    if (to < 0 && FList->count() > 0 && at.y() >= FList->visualItemRect(FList->item(FList->count() - 1)).bottom())
        to = FList->count() - 1;
    Reset();
    // The handler may rebuild the list: nothing of ours is used after it.
    if (to >= 0 && to != from && FOnDrop)
        FOnDrop(from, to);
    return true;
}

int TListRowDrag::RowAt(const QPoint& at) const
{
    const QModelIndex index = FList->indexAt(at);
    return index.isValid() ? index.row() : -1;
}

// A line above the row the held row goes to when that lies above it, below
// it otherwise.
void TListRowDrag::ShowIndicator(int row)
{
    if (row < 0 || row == FFrom) {
        FIndicator->hide();
        return;
    }
    const QRect rect = FList->visualItemRect(FList->item(row));
    const int y = row < FFrom ? rect.top() : rect.bottom() - 1;
    FIndicator->setGeometry(0, y, FViewport->width(), 2);
    FIndicator->show();
    FIndicator->raise();
}

void TListRowDrag::Reset()
{
    if (FDragging)
        FViewport->unsetCursor();
    FDragging = false;
    FFrom = -1;
    FIndicator->hide();
}
