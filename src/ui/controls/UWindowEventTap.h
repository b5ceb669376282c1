#pragma once
// Sees the input of a top-level window before any of its widgets. Qt hands
// every mouse, wheel and key event to the window's QWindow first and only then
// picks the widget that gets it, so an event filter there sees them all, once
// each, whichever child has the focus or the mouse grab.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

class TWindowEventTap : public QObject {
public:
    // Returns true to keep the event from the window's widgets.
    using THandler = std::function<bool(QEvent* event)>;

    // Lives as a child of window. The handler is told of the window's mouse,
    // wheel and key events and of its resizes.
    TWindowEventTap(QWidget* window, THandler handler);

    QWidget* Window() const { return FWindow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AttachToHandle();
    static bool IsInputEvent(QEvent::Type type);

    QPointer<QWidget> FWindow;
    QPointer<QWindow> FHandle;
    THandler FHandler;
};
