#pragma once
// The scroll layers of a page shown in run mode: every scroll view and
// scroll area whose content is larger than itself gets bars (thin fading
// indicators on phone and tablet pages) and takes the wheel and dragging
// over it. The layers live only while the page runs; the components put
// their content back where the editor left it when the run ends.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QList>

#include <memory>

class TScrollLay;
class TVellComponent;
class TVellGroup;

class TVellRunScrollLayers {
public:
    TVellRunScrollLayers() = default;
    ~TVellRunScrollLayers();
    TVellRunScrollLayers(const TVellRunScrollLayers&) = delete;
    TVellRunScrollLayers& operator=(const TVellRunScrollLayers&) = delete;

    // Gives the scrolling components in the group, at any depth, their
    // layers; those that have one keep it.
    void Attach(TVellGroup& group, UPlotvaneOptionsTypes::TVellPlatform platform);
    // Frees every layer still alive.
    void Detach();

private:
    struct TEntry;
    void AttachTo(TVellComponent& com, UPlotvaneOptionsTypes::TVellPlatform platform);

    QList<std::shared_ptr<TEntry>> FEntries;
};
