#pragma once
// Ellipse shapes: TEllipse fills its bounds, TCircle keeps to the largest
// circle centred in them.
#include "platform/fmx/TShape.h"

namespace Fmx {

class TEllipse : public TShape {
public:
    TEllipse() = default;

protected:
    // The rectangle the ellipse is inscribed in, in local coordinates.
    virtual QRectF EllipseRect() const { return GetShapeRect(); }
    void Paint(TCanvas& canvas) override;
    bool PointInObjectLocal(qreal x, qreal y) const override;
};

class TCircle : public TEllipse {
public:
    TCircle() = default;

protected:
    QRectF EllipseRect() const override;
};

} // namespace Fmx
