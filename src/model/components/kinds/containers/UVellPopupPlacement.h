#pragma once
// Where a pop-up's content goes when the pop-up opens in run mode, by its
// position policy. Positions are whole pixels, so that the content never
// lands between two.
#include "model/components/core/UVellTypes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

struct TPopupPlacementInput {
    TPopupPanelPositionPolicy Policy = TPopupPanelPositionPolicy::ppFree;
    TPopupPositoinScreenMode ScreenMode = TPopupPositoinScreenMode::psCenter;
    TPopupPositoinComMode ComMode = TPopupPositoinComMode::pcBottom;
    float Margin = 0;
    // The content's rectangle where the user put it.
    QRectF Content;
    // The screen the content is fixed to: the project's device on phones and
    // tablets (a page taller than it scrolls under it), else the page.
    QSizeF Screen;
    bool IsMobileOrPad = false;
    // The component whose interaction showed the pop-up, in the root group's
    // coordinates; empty when unknown.
    QRectF Source;
    // How far the page's scrolling clip area is scrolled, when it holds the
    // source: the content, placed in the page, moves up with the area.
    std::optional<QPointF> SourceClipAreaScroll;
};

class TVellPopupPlacement {
public:
    static QPointF Place(const TPopupPlacementInput& in);
};
