#pragma once
// Where a moved or resized selection should stick: the page's edges, centre
// and margin lines, the guide lines and the edges and centres of the other
// components of the group being edited. The searches only read; the page
// worker owns the candidates they fill and the lines that show them.
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TRounding.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <vector>

class TVellComponent;

// Which edge or centre line of the moved rectangle a candidate aligns.
enum class TSnapAlign { AlLeft, AlCenter, AlRight, AlTop, AlMiddle, AlBottom };

struct TSnapAlignRec {
    // In content coordinates, whole units.
    int Value = 0;
    TSnapAlign Align = TSnapAlign::AlLeft;
    // Guide lines show themselves: their candidates draw no snap line.
    bool IsShowLine = true;
};
using TSnapAlignList = std::vector<TSnapAlignRec>;

inline bool IsHoriAlign(TSnapAlign align)
{
    return align == TSnapAlign::AlLeft || align == TSnapAlign::AlCenter || align == TSnapAlign::AlRight;
}

// What both searches look at, in the coordinates of the group being edited.
struct TSnapScene {
    // The components of that group, in stacking order; selected ones are
    // what moves and are skipped.
    const QList<TVellComponent*>* Items = nullptr;
    // May be null.
    const QList<TGuideLineValue>* Guides = nullptr;
    // The page, or the edited group: edges, margins and centre.
    QSizeF Reference;
    // The page's size, whose edges resizing snaps to.
    QSizeF Content;
    // The group's origin in content coordinates, rounded when applied.
    QPointF Offset;
    bool AllowCentre = true;
    int Tolerance = 4;
    int Margin = 10;
};

// Which sides of the selection a resize drags.
struct TSnapSizing {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
};

// Fills out (emptied first) for a selection moved to rect.
void FindMoveSnapCandidates(const TSnapScene& scene, const QRectF& rect, TSnapAlignList& out);
// Fills out for a resized selection whose dragged vertical edge lies at
// edgeX and horizontal edge at edgeY (each only when that side is dragged).
void FindSizeSnapCandidates(const TSnapScene& scene, const QRectF& rect, const TSnapSizing& sizing, double edgeX,
                            double edgeY, TSnapAlignList& out);
