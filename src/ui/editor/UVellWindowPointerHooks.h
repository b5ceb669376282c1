#pragma once
// Components of a running page that must hear every press and wheel turn of
// the window (a drop-down list closing when the user acts elsewhere) are
// hooked into the window-wide fan-out here. The fan-out speaks in window
// coordinates; the components get screen points, which they map themselves.
#include <QPointF>

#include <functional>

class QWidget;

class TVellWindowPointerHooks {
public:
    // pageHost: a widget of the window the fan-out is fed from. Hooking an
    // owner again replaces its handlers.
    static void Hook(QWidget* pageHost, const void* owner, std::function<void(const QPointF& screen)> onPress,
                     std::function<void()> onWheel);
    static void Unhook(const void* owner);
};
