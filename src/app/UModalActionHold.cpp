#include "app/UModalActionHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TModalActionHold::TModalActionHold(QWidget& window, std::function<void()> release)
    : QObject(&window), FWindow(window), FRelease(std::move(release))
{
}

bool TModalActionHold::Holds()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->window() == FWindow.window())
        return false;
    Watch(*modal);
    return true;
}

// One modal window is watched at a time: the topmost. When it goes and
// another one is still up below it, the pass run on release holds again
// and watches that one.
void TModalActionHold::Watch(QWidget& modal)
{
    if (FModal == &modal)
        return;
    if (FModal)
        FModal->removeEventFilter(this);
    disconnect(FModalGone);
    FModal = &modal;
    modal.installEventFilter(this);
    // A window deleted without being hidden first: the pass runs on the next
    // turn, once the window has left the modal list.
    FModalGone = connect(&modal, &QObject::destroyed, this, [this] { Release(); }, Qt::QueuedConnection);
}

bool TModalActionHold::eventFilter(QObject* watched, QEvent* event)
{
    // By the hide event the window has left the application's modal list.
    if (watched == FModal && event->type() == QEvent::Hide)
        Release();
    return QObject::eventFilter(watched, event);
}

void TModalActionHold::Release()
{
    if (FModal)
        FModal->removeEventFilter(this);
    disconnect(FModalGone);
    FModal = nullptr;
    if (FRelease)
        FRelease();
}
