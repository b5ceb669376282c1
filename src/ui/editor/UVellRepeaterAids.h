#pragma once
// The canvas aids of the one selected repeater, owned by the selection
// frame: the handle with its append and detach buttons, and the gap handle
// that the frame hands presses near a gap or a cell's edge. Every change
// they make goes through the page worker as one undo step. Both controls
// are children of the frame, so their coordinates are the repeater's own.
#include "platform/fmx/TControlTypes.h"
#include "model/components/core/UVellTypes.h"

#include <QPointF>

class TGaper;
class THander;
class TVellComponent;
class TVellPageWorker;
class TVellRepeater;
class TVellRepeaterItem;

namespace Fmx {
class TControl;
}

class TVellRepeaterAids {
public:
    TVellRepeaterAids(Fmx::TControl& frame, TVellPageWorker& worker);
    ~TVellRepeaterAids();
    TVellRepeaterAids(const TVellRepeaterAids&) = delete;
    TVellRepeaterAids& operator=(const TVellRepeaterAids&) = delete;

    // Shows the aids for the one selected component when it is a
    // repeater, else hides them.
    void Follow(TVellComponent* single);
    TVellRepeater* Repeater() const;
    THander& Hander() const { return *FHander; }
    TGaper& Gaper() const { return *FGaper; }

    // The pointer (frame coordinates) without a button: places the gap
    // handle where an edge is near; true when one is, with its cursor.
    bool Hover(const QPointF& point, Fmx::TCursor& cursor);
    // A left press on the frame: the gap handle takes it when it lies on
    // an edge (true: the frame does nothing more); else the cell under it
    // becomes the pressed cell and the buttons hide until the release.
    bool Press(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& point);
    void Release();

    // The buttons' actions, each one undo step.
    void Append(TComSizeMode mode);
    void ToggleDetached(TVellRepeaterItem& cell, bool detach);

private:
    void Notice(const QString& text);

    Fmx::TControl& FFrame;
    TVellPageWorker& FWorker;
    THander* FHander = nullptr;
    TGaper* FGaper = nullptr;
};
