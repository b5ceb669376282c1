#pragma once
// Where the canvas lets the user take a repeater's gaps and cell edges, and
// what a drag there changes. The far edge of a cell (where the gap starts)
// sizes the cell; the near edge of the next cell (where the gap ends) sizes
// the gap. Pure geometry on the repeater's values, so that the on-canvas
// handle only moves and reports.
#include "model/components/core/UVellTypes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TVellRepeater;

// In TGaperDownMode, dpLeft and dpTop are the edges where a cell ends,
// dpRight and dpBottom those where the next one starts.
struct TGapHit {
    TGaperMode Mode = TGaperMode::gmNone;
    // The gap, across the whole frame.
    QRectF Rect;
    // The least x (gmHori) or y (gmVert) the dragged edge may reach.
    float MinPos = 0;
    TGaperDownMode DownPos = TGaperDownMode::dpTop;
    // Where the resized cell starts, relative to the edge.
    float ReferencePoint = 0;
};

// One recorded value: the repeater's property and its new value.
struct TGapEdit {
    QString PropName;
    float Value = 0;
};

class TRepeaterGaps {
public:
    // The edge within tolerance of pos (repeater coordinates; frameSize is
    // the size of the frame around it). Rows are tested after columns and
    // win where both are near.
    static TGapHit HitAt(const TVellRepeater& repeater, const QPointF& pos, float tolerance, const QSizeF& frameSize);
    // What a drag of the handle sets: for a cell edge, moved is how far the
    // edge went; for a gap edge, it is the new gap.
    static TGapEdit EditFor(const TVellRepeater& repeater, bool rowGap, TGaperDownMode downPos, float moved);
    // Where the detach button of a pressed cell stands: at the cell's top
    // right corner, kept inside the repeater and its parent; beside a cell
    // narrower than the button.
    static QPointF DetachButtonPos(const QRectF& cell, float buttonWidth, float repeaterWidth, float parentWidth);
};
