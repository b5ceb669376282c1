#pragma once
// A filled and stroked rectangle with optionally rounded corners and a
// stroke on chosen sides only.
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
    TSides Sides() const { return FSides; }
    void SetSides(TSides value);

protected:
    void Paint(TCanvas& canvas) override;

private:
    qreal FXRadius = 0;
    qreal FYRadius = 0;
    TSides FSides = AllSides;
};

} // namespace Fmx
