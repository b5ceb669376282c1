#include "ui/preview/UPopupClickWatch.h"

#include "ui/editor/UVellPageWorkContainer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TPopupClickWatch::TPopupClickWatch(TVellPageWorker& worker, TVellPageWorkContainer& container)
    : FCloser(worker), FContainer(&container)
{
    // The page's own widgets (the canvas host, the layers laid over it)
    // get the press first-hand; watching the application sees them all.
    qApp->installEventFilter(this);
}

TPopupClickWatch::~TPopupClickWatch()
{
    qApp->removeEventFilter(this);
}

bool TPopupClickWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !IsOverPageArea(watched))
        return QObject::eventFilter(watched, event);
    if (type == FLastType && mouse->timestamp() == FLastTimestamp)
        return QObject::eventFilter(watched, event);
    FLastType = type;
    FLastTimestamp = mouse->timestamp();
    if (type == QEvent::MouseButtonPress) {
        const QPointF at = FContainer->mapFromGlobal(mouse->globalPosition());
        FCloser.MouseDown(FContainer->ContainerToContent(at));
    } else {
        FCloser.MouseUp();
    }
    return QObject::eventFilter(watched, event);
}

// Only clicks inside the page area count: the run's panels are not part of
// the prototype.
bool TPopupClickWatch::IsOverPageArea(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !FContainer || !widget->isVisible())
        return false;
    return widget == FContainer.data() || FContainer->isAncestorOf(widget);
}
