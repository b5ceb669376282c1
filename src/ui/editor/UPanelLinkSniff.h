#pragma once
// A link dragged over a stack panel or a content panel aims at one of its
// panels: the stack panel offers a numbered drop square per panel and shows
// the panel whose square lies under the pointer; the content panel offers a
// row per layer, named after it. The squares and rows are in the form's
// coordinates, at screen size whatever the zoom.
#include "ui/editor/UPageLinkSniffer.h"

#include <QPointF>

class TVellComponent;

class TPanelLinkSniff {
public:
    // A stack panel or a content panel: a drop onto it needs a square.
    static bool IsPanelTarget(const TVellComponent* com);
    // Gives the target the squares of its component, whose top-left lies at
    // formTopLeft, and the index of the one under formPos (-1: none); a
    // stack panel shows that panel.
    static void Sniff(TLinkDragTarget& target, const QPointF& formTopLeft, const QPointF& formPos);
    // The canvas component under the pointer went from old to now: a stack
    // panel left behind shows its own panel again, one reached starts
    // offering its squares.
    static void Follow(TVellComponent* old, TVellComponent* now);
    // The drag ended: a stack panel shows the panel it showed before.
    static void End(TVellComponent* com);
};
