/*
 * Swallows user input for the whole program while an object of this class exists, through an event
 * filter on the application object, which sees events before their receivers do. Each event passes
 * two tests: whether it is user input, and whether its receiver is the open widget or inside it.
 */
#include "ui/controls/UInputBlock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

TInputBlock::TInputBlock(QWidget* open) : FOpen(open)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TInputBlock::~TInputBlock()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TInputBlock::IsUserInput(int eventType)
{
    switch (eventType) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// With no open widget, or once it has been destroyed, input to all widgets is refused. The open
// widget's own parents are refused as well.
bool TInputBlock::IsOpen(QObject* receiver) const
{
    // A window hands its input on to the widget under the mouse or with the
    // focus; the decision is taken there, so the open widget still gets its
    // clicks.
    if (qobject_cast<QWindow*>(receiver))
        return true;
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && FOpen && (widget == FOpen || FOpen->isAncestorOf(widget));
}

bool TInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    // Paint, timer and resize events pass, so windows keep drawing while input is blocked.
    if (!IsUserInput(event->type()) || IsOpen(watched))
        return QObject::eventFilter(watched, event);
    // Accepted as well as filtered, since Qt offers an ignored mouse or key event to the parent
    // widget next.
    event->accept();
    return true;
}
