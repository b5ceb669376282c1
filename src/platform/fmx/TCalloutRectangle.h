#pragma once
// A speech bubble: a rectangle with a triangular pointer on one side. The
// pointer takes CalloutLength of the bounds on its side, so the body is
// that much smaller.
#include "platform/fmx/TRectangle.h"

#include <QPainterPath>

namespace Fmx {

enum class TCalloutPosition { Top, Left, Bottom, Right };

class TCalloutRectangle : public TRectangle {
public:
    TCalloutRectangle() = default;

    TCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TCalloutPosition value);
    // The pointer's base width along the side and its length out of it.
    qreal CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(qreal value);
    qreal CalloutLength() const { return FCalloutLength; }
    void SetCalloutLength(qreal value);
    // Where the pointer's base starts: 0 centres it on the side; a positive
    // offset is measured from the left (top) end of the side, a negative one
    // from the right (bottom) end to the base's far edge.
    qreal CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(qreal value);

    // The body rectangle without the pointer, in local coordinates.
    QRectF BodyRect() const;
    // The outline of body and pointer, in local coordinates.
    QPainterPath OutlinePath() const;
    // The tip of the pointer, in local coordinates.
    QPointF CalloutTip() const;

protected:
    void Paint(TCanvas& canvas) override;
    bool PointInObjectLocal(qreal x, qreal y) const override;

private:
    void Changed();
    // The base's start along the side, measured from the body's left (top).
    qreal BaseStart(qreal sideLength) const;

    TCalloutPosition FCalloutPosition = TCalloutPosition::Top;
    qreal FCalloutWidth = 23;
    qreal FCalloutLength = 11;
    qreal FCalloutOffset = 0;
};

} // namespace Fmx
