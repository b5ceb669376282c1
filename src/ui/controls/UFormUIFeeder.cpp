#include "ui/controls/UFormUIFeeder.h"

#include "ui/controls/UVirtualKeys.h"
#include "ui/controls/UWindowEventTap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

bool FeedMouse(TFormUIManager& manager, QMouseEvent* mouse)
{
    const QPointF pos = mouse->position();
    Fmx::TShiftState shift = ShiftStateFromQt(mouse->modifiers(), mouse->buttons() | mouse->button());
    const Fmx::TMouseButton button = MouseButtonFromQt(mouse->button());
    switch (mouse->type()) {
    case QEvent::MouseButtonDblClick:
        shift |= Fmx::TShiftStateFlag::Double;
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        manager.ExecHookMouseDown(button, shift, float(pos.x()), float(pos.y()));
        break;
    case QEvent::MouseButtonRelease:
        manager.ExecHookMouseUp(button, shift, float(pos.x()), float(pos.y()));
        break;
    default:
        manager.ExecHookMouseMove(ShiftStateFromQt(mouse->modifiers(), mouse->buttons()), float(pos.x()),
                                  float(pos.y()));
        break;
    }
    return false;
}

bool FeedKey(TFormUIManager& manager, QKeyEvent* keyEvent)
{
    int key = keyEvent->key();
    const QString text = keyEvent->text();
    QChar keyChar = text.isEmpty() ? QChar() : text.front();
    const Fmx::TShiftState shift = ShiftStateFromQt(keyEvent->modifiers());
    if (keyEvent->type() == QEvent::KeyPress)
        manager.ExecHookKeyDown(key, keyChar, shift);
    else
        manager.ExecHookKeyUp(key, keyChar, shift);
    return key == 0;
}

bool FeedWheel(TFormUIManager& manager, QWheelEvent* wheel)
{
    const QPoint angle = wheel->angleDelta();
    bool handled = false;
    manager.ExecHookMouseWheel(ShiftStateFromQt(wheel->modifiers(), wheel->buttons()),
                               angle.y() != 0 ? angle.y() : angle.x(), handled);
    return handled;
}

} // namespace

TFormUIFeeder::TFormUIFeeder(QWidget* window, TFormUIManager& manager)
    : FTap(new TWindowEventTap(window, [&manager](QEvent* event) { return Feed(manager, event); }))
{
}

TFormUIFeeder::~TFormUIFeeder()
{
    // The tap is the window's child; when the window goes first it is gone too.
    delete FTap;
}

bool TFormUIFeeder::Feed(TFormUIManager& manager, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return FeedMouse(manager, static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return FeedKey(manager, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        return FeedWheel(manager, static_cast<QWheelEvent*>(event));
    case QEvent::Resize:
        manager.ExecHookFormResize();
        return false;
    default:
        return false;
    }
}
