#pragma once
// A filled and stroked rectangle with optionally rounded chosen corners and
// a stroke on chosen sides only.
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TShape.h"

namespace Fmx {

class TRectangle : public TShape {
public:
    TRectangle() = default;

    qreal XRadius() const { return FXRadius; }
    void SetXRadius(qreal value);
    qreal YRadius() const { return FYRadius; }
    void SetYRadius(qreal value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType value);
    TSides Sides() const { return FSides; }
    void SetSides(TSides value);

protected:
    void Paint(TCanvas& canvas) override;

private:
    qreal FXRadius = 0;
    qreal FYRadius = 0;
    TCorners FCorners = AllCorners;
    TCornerType FCornerType = TCornerType::Round;
    TSides FSides = AllSides;
};

} // namespace Fmx
