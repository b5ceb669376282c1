#pragma once
// A straight line drawn with the stroke: corner to corner, or along one
// edge of the bounds.
#include "platform/fmx/TShape.h"

namespace Fmx {

enum class TLineType { Diagonal, Top, Left, Bottom, Right };

class TLine : public TShape {
public:
    TLine() = default;

    TLineType LineType() const { return FLineType; }
    void SetLineType(TLineType value);

    // The end points in local coordinates.
    std::pair<QPointF, QPointF> Ends() const;

protected:
    void Paint(TCanvas& canvas) override;

private:
    TLineType FLineType = TLineType::Diagonal;
};

} // namespace Fmx
