/*
 * Turns the mouse events of a list's viewport into calls on the bubble. The owner's FFill puts the
 * row's texts into it, and PointerAt then places it.
 */
#include "ui/templates/UTemplateListHover.h"

#include "ui/templates/FrameTemplateZoomer.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

// The viewport is the parent, so the filter is freed along with it.
TTemplateListHover::TTemplateListHover(QListWidget& list, TFrame_TemplateZoomer& bubble, TFill fill, TPaused paused)
    : QObject(list.viewport()), FList(list), FViewport(list.viewport()), FBubble(&bubble), FFill(std::move(fill)),
      FPaused(std::move(paused))
{
    // Without tracking, Qt reports moves only while a button is held down.
    FList.setMouseTracking(true);
    FViewport->setMouseTracking(true);
    FViewport->installEventFilter(this);
}

bool TTemplateListHover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FViewport && FBubble) {
        // A pause stops the moves alone; leaving the list still hides the bubble.
        if (event->type() == QEvent::MouseMove && !(FPaused && FPaused()))
            PointerAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            FBubble->HideDetails();
    }
    return QObject::eventFilter(watched, event);
}

// The bubble lives on the dialog: the row's place is taken there, and the
// bubble stays inside the list so it never covers the controls above it.
void TTemplateListHover::PointerAt(const QPoint& at)
{
    QListWidgetItem* item = FList.itemAt(at);
    if (!item || !FFill(*item)) {
        FBubble->HideDetails();
        return;
    }
    QWidget* owner = FBubble->parentWidget();
    const QRect row = FList.visualItemRect(item);
    // visualItemRect counts from the viewport, ShowControl from the bubble's parent. mapTo needs
    // that parent to be an ancestor of the viewport.
    FBubble->ShowControl(QRect(FViewport->mapTo(owner, row.topLeft()), row.size()),
                         QRect(FViewport->mapTo(owner, QPoint(0, 0)), FViewport->size()));
}
