#pragma once
// Window-wide fan-out of mouse and wheel events. Controls deep in a window
// register handlers here instead of subclassing the window: a slider keeps
// tracking after the mouse left it, a drop-down closes on a press anywhere
// else, run mode's scroll layers follow the wheel. The main window feeds the
// application-wide manager (GetRootUI); every dialog feeds its own. Keys and
// resizes are not fanned out: run mode and the drop-downs watch those on the
// window themselves.
#include "platform/fmx/TControlTypes.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// One registered handler. Two handlers are the same when they were made from
// the same member function of the same object (or with the same object and
// tag), so that registering twice adds nothing and one removal undoes it.
template <class TSig>
class TUIHandler {
public:
    TUIHandler() = default;

    template <class T, class M>
    static TUIHandler Method(T* object, M method)
    {
        TUIHandler handler;
        handler.FObject = object;
        handler.FCode = QByteArray(reinterpret_cast<const char*>(&method), sizeof(method));
        handler.Call = std::bind_front(method, object);
        return handler;
    }

    // Any callable; object and tag are what makes it the same handler later.
    static TUIHandler Bind(const void* object, quintptr tag, std::function<TSig> call)
    {
        TUIHandler handler;
        handler.FObject = object;
        handler.FCode = QByteArray(reinterpret_cast<const char*>(&tag), sizeof(tag));
        handler.Call = std::move(call);
        return handler;
    }

    bool SameAs(const TUIHandler& other) const { return FObject == other.FObject && FCode == other.FCode; }
    const void* Object() const { return FObject; }

    std::function<TSig> Call;

private:
    const void* FObject = nullptr;
    QByteArray FCode;
};

// Sender is always nullptr, as the window hands the events on. A wheel handler
// may set handled for the handlers after it and for the window.
using TUIMouseSig = void(QObject* sender, Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y);
using TUIMouseMoveSig = void(QObject* sender, Fmx::TShiftState shift, float x, float y);
using TUIMouseWheelSig = void(QObject* sender, Fmx::TShiftState shift, int wheelDelta, bool& handled);

using TUIMouseHandler = TUIHandler<TUIMouseSig>;
using TUIMouseMoveHandler = TUIHandler<TUIMouseMoveSig>;
using TUIMouseWheelHandler = TUIHandler<TUIMouseWheelSig>;

namespace URootUIDetail {

// Handlers in registration order; the newest is called first. Entries are
// shared so that a fan-out can tell whether an entry was removed meanwhile.
template <class TSig>
class THandlerList {
public:
    using THandler = TUIHandler<TSig>;

    // False when the handler is there already.
    bool Add(const THandler& handler, bool atFront)
    {
        for (const auto& entry : FEntries)
            if (entry->SameAs(handler))
                return false;
        auto entry = std::make_shared<THandler>(handler);
        if (atFront)
            FEntries.insert(FEntries.begin(), std::move(entry));
        else
            FEntries.push_back(std::move(entry));
        return true;
    }

    void Remove(const THandler& handler)
    {
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if ((*it)->SameAs(handler)) {
                FEntries.erase(it);
                return;
            }
    }

    bool Contains(const THandler& handler) const
    {
        for (const auto& entry : FEntries)
            if (entry->SameAs(handler))
                return true;
        return false;
    }

    int Count() const { return int(FEntries.size()); }

    // The handlers as they stand now, newest first; the caller skips those
    // that are gone by their turn.
    std::vector<std::shared_ptr<THandler>> Snapshot() const { return {FEntries.rbegin(), FEntries.rend()}; }

    bool IsListed(const std::shared_ptr<THandler>& entry) const
    {
        for (const auto& listed : FEntries)
            if (listed == entry)
                return true;
        return false;
    }

private:
    std::vector<std::shared_ptr<THandler>> FEntries;
};

} // namespace URootUIDetail

class TFormUIManager {
public:
    TFormUIManager() = default;
    TFormUIManager(const TFormUIManager&) = delete;
    TFormUIManager& operator=(const TFormUIManager&) = delete;

    // Registration. IsPriority puts a mouse-down handler at the front of the
    // list, so that it runs after all others; the other events ignore it.
    // StopMain is kept in the event's flag (the newest registration wins);
    // StopOther is not used. While IsStopHook is set, mouse-down
    // registrations are dropped.
    void HookMouseDown(const TUIMouseHandler& handler, bool isPriority = false, bool stopMain = false, bool stopOther = false);
    void HookMouseUp(const TUIMouseHandler& handler, bool isPriority = false, bool stopMain = false, bool stopOther = false);
    void HookMouseMove(const TUIMouseMoveHandler& handler, bool isPriority = false, bool stopMain = false, bool stopOther = false);
    void HookMouseWheel(const TUIMouseWheelHandler& handler, bool isPriority = false, bool stopMain = false, bool stopOther = false);

    // Removes the handler; an absent one is ignored.
    void UnHookMouseDown(const TUIMouseHandler& handler) { FMouseDownEvents.Remove(handler); }
    void UnHookMouseUp(const TUIMouseHandler& handler) { FMouseUpEvents.Remove(handler); }
    void UnHookMouseMove(const TUIMouseMoveHandler& handler) { FMouseMoveEvents.Remove(handler); }
    void UnHookMouseWheel(const TUIMouseWheelHandler& handler) { FMouseWheelEvents.Remove(handler); }

    // Member-function forms: manager.HookMouseDown(this, &TPanel::FormMouseDown).
    template <class T, class M>
    void HookMouseDown(T* o, M m, bool isPriority = false, bool stopMain = false, bool stopOther = false)
    { HookMouseDown(TUIMouseHandler::Method(o, m), isPriority, stopMain, stopOther); }
    template <class T, class M>
    void HookMouseUp(T* o, M m, bool isPriority = false, bool stopMain = false, bool stopOther = false)
    { HookMouseUp(TUIMouseHandler::Method(o, m), isPriority, stopMain, stopOther); }
    template <class T, class M>
    void HookMouseMove(T* o, M m, bool isPriority = false, bool stopMain = false, bool stopOther = false)
    { HookMouseMove(TUIMouseMoveHandler::Method(o, m), isPriority, stopMain, stopOther); }
    template <class T, class M>
    void HookMouseWheel(T* o, M m, bool isPriority = false, bool stopMain = false, bool stopOther = false)
    { HookMouseWheel(TUIMouseWheelHandler::Method(o, m), isPriority, stopMain, stopOther); }

    template <class T, class M> void UnHookMouseDown(T* o, M m) { UnHookMouseDown(TUIMouseHandler::Method(o, m)); }
    template <class T, class M> void UnHookMouseUp(T* o, M m) { UnHookMouseUp(TUIMouseHandler::Method(o, m)); }
    template <class T, class M> void UnHookMouseMove(T* o, M m) { UnHookMouseMove(TUIMouseMoveHandler::Method(o, m)); }
    template <class T, class M> void UnHookMouseWheel(T* o, M m) { UnHookMouseWheel(TUIMouseWheelHandler::Method(o, m)); }

    // Fan-out, newest handler first, nothing while IsStopHook is set. A
    // handler removed by an earlier one in the same fan-out is not called, one
    // added is called from the next event on. A handler that raises is logged
    // and the others still run.
    void ExecHookMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y);
    void ExecHookMouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y);
    void ExecHookMouseMove(Fmx::TShiftState shift, float x, float y);
    void ExecHookMouseWheel(Fmx::TShiftState shift, int wheelDelta, bool& handled);

    // Kept for callers that clear per form; there is nothing to clear.
    void CleerHooks(QObject* form) {}

    int MouseDownCount() const { return FMouseDownEvents.Count(); }
    int MouseUpCount() const { return FMouseUpEvents.Count(); }
    int MouseMoveCount() const { return FMouseMoveEvents.Count(); }
    int MouseWheelCount() const { return FMouseWheelEvents.Count(); }

    bool StopMainMouseDown() const { return FStopMainMouseDown; }
    bool StopMainMouseUp() const { return FStopMainMouseUp; }
    bool StopMainMouseMove() const { return FStopMainMouseMove; }
    // Shared flags by which the editor, the scroll areas and the run mode
    // agree on wheel and scroll handling.
    bool StopMainMouseWheel() const { return FStopMainMouseWheel; }
    void SetStopMainMouseWheel(bool value) { FStopMainMouseWheel = value; }
    bool StopContentMouseWheel() const { return FStopContentMouseWheel; }
    void SetStopContentMouseWheel(bool value) { FStopContentMouseWheel = value; }
    bool StopScrollWhenDrag() const { return FStopScroll; }
    void SetStopScrollWhenDrag(bool value) { FStopScroll = value; }

    // Where the last fanned-out mouse move was.
    float GlobalX() const { return FGlobalX; }
    float GlobalY() const { return FGlobalY; }

    // Mutes the manager while the run mode is torn down.
    bool IsStopHook() const { return FIsStopHook; }
    void SetIsStopHook(bool value) { FIsStopHook = value; }

private:
    template <class TSig, class... TArgs>
    void Fire(const URootUIDetail::THandlerList<TSig>& list, const char* eventName, TArgs&&... args);

    bool FStopMainMouseDown = false;
    bool FStopMainMouseUp = false;
    bool FStopMainMouseMove = false;
    bool FStopMainMouseWheel = false;
    bool FStopContentMouseWheel = false;
    bool FStopScroll = false;
    URootUIDetail::THandlerList<TUIMouseMoveSig> FMouseMoveEvents;
    URootUIDetail::THandlerList<TUIMouseWheelSig> FMouseWheelEvents;
    URootUIDetail::THandlerList<TUIMouseSig> FMouseUpEvents;
    float FGlobalX = 0;
    float FGlobalY = 0;
    bool FIsStopHook = false;
    URootUIDetail::THandlerList<TUIMouseSig> FMouseDownEvents;
};

// The holder of the application-wide manager.
class TRootUI {
public:
    TFormUIManager& Manager() { return FManager; }

private:
    TFormUIManager FManager;
};

// Created on first use, freed when the program ends.
TRootUI& GetRootUI();
