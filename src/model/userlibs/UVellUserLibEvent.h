#pragma once
// What the user does with a saved component, for the main window to act
// on. Each handler may be unset; dispatching then does nothing.
#include <QString>

#include <functional>

class QObject;
class TVellUserLib;
class TVellUserLibComAsset;

class TVellUserLibEvent {
public:
    std::function<void(TVellUserLibComAsset*)> OnComSearchEvent;
    std::function<void(TVellUserLibComAsset*)> OnComDbClickEvent;
    std::function<void(QObject*, TVellUserLibComAsset*)> OnComStartDragEvent;
    std::function<void(QObject*, TVellUserLibComAsset*)> OnComEndDragEvent;
    std::function<void(TVellUserLib*, const QString&)> OnAddComToLibEvent;
    std::function<void(TVellUserLib*)> OnImportImageToLibEvent;
    // A library appeared or went away outside the panel (a later cloud
    // synchronisation raises it too).
    std::function<void()> OnLibManagerChangeEvent;

    template <typename F, typename... A>
    static void Dispatch(const F& handler, A&&... args)
    {
        if (handler)
            handler(std::forward<A>(args)...);
    }
};
