#pragma once
// One snap line over the page: a line one screen pixel wide, drawn on whole
// pixels at every zoom, across the device shell (or the edited group).
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

class TVellSnapAlignLine : public Fmx::TControl {
public:
    explicit TVellSnapAlignLine(bool isVertical);

    bool IsVertical() const { return FIsVertical; }
    Fmx::TAlphaColor Color() const { return FColor; }
    void SetColor(Fmx::TAlphaColor value);
    // Places the line at pos on its axis, spanning [from, from + length]
    // on the other, in the parent's coordinates.
    void Place(qreal pos, qreal from, qreal length);
    // Where the line lies on its axis.
    qreal LinePos() const { return FIsVertical ? Position().x() : Position().y(); }

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    qreal UpdateRectMargin() const override { return 2; }

private:
    bool FIsVertical;
    Fmx::TAlphaColor FColor = 0xFF41C7D6;
};
