/*
 * Forwards a window's input and resizes to one handler by filtering two objects: the widget for
 * resizes and handle changes, its QWindow for mouse, wheel and key events. The widget's own events
 * tell when the filter has to move to a new handle.
 */
#include "ui/controls/UWindowEventTap.h"

#include <QEvent>

TWindowEventTap::TWindowEventTap(QWidget* window, THandler handler)
    : QObject(window), FWindow(window), FHandler(std::move(handler))
{
    window->installEventFilter(this);
    AttachToHandle();
}

void TWindowEventTap::AttachToHandle()
{
    QWindow* handle = FWindow ? FWindow->windowHandle() : nullptr;
    // The same handle may be reported by several events; leaving here avoids needless
    // reinstalling.
    if (handle == FHandle)
        return;
    if (FHandle)
        FHandle->removeEventFilter(this);
    FHandle = handle;
    if (FHandle)
        FHandle->installEventFilter(this);
}

bool TWindowEventTap::IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool TWindowEventTap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWindow) {
        // The native window is made late (on first show) and may be remade.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WinIdChange || type == QEvent::PlatformSurface)
            AttachToHandle();
        // The handler's answer is ignored for a resize, so the widget still lays itself out.
        if (type == QEvent::Resize && FHandler)
            FHandler(event);
        return false;
    }
    if (watched == FHandle && IsInputEvent(event->type()) && FHandler)
        return FHandler(event);
    return false;
}
