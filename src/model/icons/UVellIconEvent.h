#pragma once
// The user actions of the icon panel, passed to whoever applies icons (the
// main window): a search pick, the start and the end of a drag, a click.
// Each dispatch calls its handler when one is set.
#include <QObject>

#include <functional>

class TVellBaseIconAsset;

using TVellIconSearchEvent = std::function<void(TVellBaseIconAsset* asset)>;
using TVellIconDragEvent = std::function<void(QObject* sender, TVellBaseIconAsset* asset)>;
using TVellIconClickEvent = std::function<void(TVellBaseIconAsset* asset)>;

class TVellIconEvent {
public:
    TVellIconSearchEvent OnSearchEvent;
    TVellIconDragEvent OnStartDragEvent;
    TVellIconDragEvent OnEndDragEvent;
    TVellIconClickEvent OnIconClickEvent;

    void DispatchSearchEvent(TVellBaseIconAsset* asset) const
    {
        if (OnSearchEvent)
            OnSearchEvent(asset);
    }
    void DispatchStartDragEvent(QObject* sender, TVellBaseIconAsset* asset) const
    {
        if (OnStartDragEvent)
            OnStartDragEvent(sender, asset);
    }
    void DispatchEndDragEvent(QObject* sender, TVellBaseIconAsset* asset) const
    {
        if (OnEndDragEvent)
            OnEndDragEvent(sender, asset);
    }
    void DispatchIconClickEvent(TVellBaseIconAsset* asset) const
    {
        if (OnIconClickEvent)
            OnIconClickEvent(asset);
    }
};
