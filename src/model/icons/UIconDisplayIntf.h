#pragma once
// The icon panel and its two pickers as the icon manager sees them.
#include "model/icons/UIconAssetLibGroup.h"
#include "model/icons/UVellIconAsset.h"
#include "model/icons/UVellSvgAsset.h"

#include <QObject>

class TVellIconEvent;

#include <functional>

class IIconDisplay {
public:
    virtual ~IIconDisplay() = default;
    // Fills the icon list of the current tag.
    virtual void BuildLibrary() = 0;
    virtual void SetSearchFocus() = 0;
};

using TPngLibraryPtr = std::shared_ptr<TIconAssetLibGroup<TVellIconAsset>>;
using TSvgLibraryPtr = std::shared_ptr<TIconAssetLibGroup<TVellSvgAsset>>;

// Makes the icon panel inside parent (a widget); the panel library installs
// it, since this library has no widgets. The object returned is owned by
// parent and implements IIconDisplay.
// The panel reports the user's actions through event.
using TIconPanelFactory = std::function<QObject*(QObject* parent, const TPngLibraryPtr& pngLibrary,
                                                 const TSvgLibraryPtr& svgLibrary, TVellIconEvent* event)>;
