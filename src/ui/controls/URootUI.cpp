/*
 * Passes window mouse and wheel events to registered handlers. The Hook methods fill one list per
 * event, and the ExecHook methods send each event through Fire, which walks a snapshot of that
 * list, so handlers may hook and unhook while it runs. The stop flag silences the fan-out, even in
 * the middle of one.
 */
#include "ui/controls/URootUI.h"

#include "base/core/Logger.h"

#include <exception>

namespace {

void LogHandlerFailure(const char* eventName, const QString& what)
{
    TLogger::GetInstance()->Error(
        QStringLiteral("A %1 handler of the window failed: %2").arg(QLatin1String(eventName), what));
}

} // namespace

template <class TSig, class... TArgs>
void TFormUIManager::Fire(const URootUIDetail::THandlerList<TSig>& list, const char* eventName, TArgs&&... args)
{
    if (FIsStopHook)
        return;
    // The snapshot shares ownership of the entries, so a handler that unhooks itself is not
    // destroyed during its own call.
    for (const auto& entry : list.Snapshot()) {
        // A handler may unhook others (or itself); those must not run after.
        if (!list.IsListed(entry))
            continue;
        try {
            // Passed on as lvalues, not forwarded, so no handler can move a value away from the
            // next, and all share the same handled flag.
            entry->Call(nullptr, args...);
        } catch (const std::exception& e) {
            LogHandlerFailure(eventName, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            LogHandlerFailure(eventName, QStringLiteral("unknown error"));
        }
        if (FIsStopHook)
            return;
    }
}

void TFormUIManager::HookMouseDown(const TUIMouseHandler& handler, bool isPriority, bool stopMain, bool)
{
    // Lists are walked backwards: after A and B, a priority P gives P, A, B and the calls run B,
    // A, P. A duplicate leaves the stop flag unchanged.
    if (FIsStopHook || !FMouseDownEvents.Add(handler, isPriority))
        return;
    FStopMainMouseDown = stopMain;
}

void TFormUIManager::HookMouseUp(const TUIMouseHandler& handler, bool, bool stopMain, bool)
{
    // Unlike mouse-down, this registers even while the manager is muted.
    if (FMouseUpEvents.Add(handler, false))
        FStopMainMouseUp = stopMain;
}

void TFormUIManager::HookMouseMove(const TUIMouseMoveHandler& handler, bool, bool stopMain, bool)
{
    if (FMouseMoveEvents.Add(handler, false))
        FStopMainMouseMove = stopMain;
}

void TFormUIManager::HookMouseWheel(const TUIMouseWheelHandler& handler, bool, bool stopMain, bool)
{
    if (FMouseWheelEvents.Add(handler, false))
        FStopMainMouseWheel = stopMain;
}

void TFormUIManager::ExecHookMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y)
{
    Fire(FMouseDownEvents, "mouse-down", button, shift, x, y);
}

void TFormUIManager::ExecHookMouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y)
{
    Fire(FMouseUpEvents, "mouse-up", button, shift, x, y);
}

void TFormUIManager::ExecHookMouseMove(Fmx::TShiftState shift, float x, float y)
{
    // Checked here as well as in Fire, so the stored position stays put while muted.
    if (FIsStopHook)
        return;
    FGlobalX = x;
    FGlobalY = y;
    Fire(FMouseMoveEvents, "mouse-move", shift, x, y);
}

void TFormUIManager::ExecHookMouseWheel(Fmx::TShiftState shift, int wheelDelta, bool& handled)
{
    Fire(FMouseWheelEvents, "mouse-wheel", shift, wheelDelta, handled);
}

TRootUI& GetRootUI()
{
    static TRootUI rootUI;
    return rootUI;
}
