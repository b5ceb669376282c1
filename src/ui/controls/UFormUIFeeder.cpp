/*
 * Translates Qt mouse and wheel events into the manager's hook calls. Feed picks the translation
 * by event type, which is also what makes its casts valid. Mouse events are reported and then left
 * to go on to the controls, while a wheel event stops here if a handler sets the handled flag.
 */
#include "ui/controls/UFormUIFeeder.h"

#include "ui/controls/UVirtualKeys.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

bool FeedMouse(TFormUIManager& manager, QMouseEvent* mouse)
{
    const QPointF pos = mouse->position();
    // On a release, buttons() no longer holds the button that went up, so it is added back for the
    // hook to see.
    Fmx::TShiftState shift = ShiftStateFromQt(mouse->modifiers(), mouse->buttons() | mouse->button());
    const Fmx::TMouseButton button = MouseButtonFromQt(mouse->button());
    switch (mouse->type()) {
    case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a double click as this type in place of a press, so it is
        // fed as a mouse down with the Double flag added.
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

bool FeedWheel(TFormUIManager& manager, QWheelEvent* wheel)
{
    const QPoint angle = wheel->angleDelta();
    bool handled = false;
    // Vertical movement wins: (0, 120) is passed as 120, and (-120, 0) as -120.
    manager.ExecHookMouseWheel(ShiftStateFromQt(wheel->modifiers(), wheel->buttons()),
                               angle.y() != 0 ? angle.y() : angle.x(), handled);
    return handled;
}

} // namespace

bool TFormUIFeeder::Feed(TFormUIManager& manager, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return FeedMouse(manager, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return FeedWheel(manager, static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}
