#pragma once
// The window's commands as its helpers see them: the actions and menus by
// name, the one pass that renews every action's state, and the shortcut
// sets of the canvas, which an editor over the canvas takes away while it
// is open.
#include <functional>

class QAction;
class QObject;
class QMenu;
class QString;

class IMainCommandHost {
public:
    virtual ~IMainCommandHost() = default;
    // Null for an unknown name.
    virtual QAction* Action(const QString& name) const = 0;
    virtual QMenu* Menu(const QString& name) const = 0;
    virtual void ActionListUpdate() = 0;
    // Asked in every pass while owner lives: false keeps the named action
    // disabled whatever its own rule says (a command that must not overlap a
    // synchronisation).
    virtual void AddActionGuard(const QString& name, QObject* owner, std::function<bool()> allowed) = 0;
    virtual void ActiveComActionShortCuts() = 0;
    virtual void DeactiveAllComActionShortCuts() = 0;
};
