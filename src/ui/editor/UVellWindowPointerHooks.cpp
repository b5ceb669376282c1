/*
 * Connects an owner to the window-wide mouse fan-out and takes it off again. Handlers are
 * identified by owner and tag, so an owner has at most one press and one wheel handler through
 * this class.
 */
#include "ui/editor/UVellWindowPointerHooks.h"

#include "ui/controls/URootUI.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// The tags that tell an owner's two handlers apart in the fan-out's lists.
constexpr quintptr PressTag = 1;
constexpr quintptr WheelTag = 2;

// The call may stay empty: Unhook builds such a handler just to name the owner and tag to remove.
TUIMouseHandler PressHandler(const void* owner, std::function<TUIMouseSig> call = {})
{
    return TUIMouseHandler::Bind(owner, PressTag, std::move(call));
}

TUIMouseWheelHandler WheelHandler(const void* owner, std::function<TUIMouseWheelSig> call = {})
{
    return TUIMouseWheelHandler::Bind(owner, WheelTag, std::move(call));
}

} // namespace

void TVellWindowPointerHooks::Hook(QWidget* pageHost, const void* owner,
                                   std::function<void(const QPointF& screen)> onPress, std::function<void()> onWheel)
{
    // Runs before the null checks, so a call without a pageHost still removes the owner's earlier
    // handlers.
    Unhook(owner);
    if (!pageHost || !owner)
        return;
    TFormUIManager& manager = GetRootUI().Manager();
    // QPointer turns null when the window is destroyed, and the press handler then does nothing.
    QPointer<QWidget> window = pageHost->window();
    if (onPress)
        manager.HookMouseDown(PressHandler(owner, [window, onPress = std::move(onPress)](
                                                          QObject*, Fmx::TMouseButton, Fmx::TShiftState, float x,
                                                          float y) {
            if (window)
                onPress(window->mapToGlobal(QPointF(x, y)));
        }));
    // The bool& argument is left as it came.
    if (onWheel)
        manager.HookMouseWheel(WheelHandler(owner, [onWheel = std::move(onWheel)](QObject*, Fmx::TShiftState, int,
                                                                                  bool&) { onWheel(); }));
}

void TVellWindowPointerHooks::Unhook(const void* owner)
{
    TFormUIManager& manager = GetRootUI().Manager();
    manager.UnHookMouseDown(PressHandler(owner));
    manager.UnHookMouseWheel(WheelHandler(owner));
}
