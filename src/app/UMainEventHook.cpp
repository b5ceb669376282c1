/*
 * Passes events of one type from the watched object to a handler, whose true result keeps them
 * from reaching that object.
 */
#include "app/UMainEventHook.h"

TMainEventHook::TMainEventHook(QObject& watched, QEvent::Type type, THandler handler)
    : QObject(&watched), FType(type), FHandler(std::move(handler))
{
    watched.installEventFilter(this);
}

bool TMainEventHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == FType && FHandler && FHandler(*event))
        return true;
    return QObject::eventFilter(watched, event);
}
