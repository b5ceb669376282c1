#pragma once
// A control's drop shadow: a blurred copy of what the control paints, in the
// shadow colour, laid under the control at a distance in a direction. Only
// controls that were given one carry it, so painting others costs nothing.
#include "platform/fmx/TBrush.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

namespace Fmx {

// Blurs an 8-bit alpha image in place by about radius pixels (three box
// passes each way come close to a gaussian blur).
void BlurAlpha(QImage& alpha, int radius);

class TShadowEffect {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // Degrees clockwise from the right: 90 falls straight down.
    qreal Direction() const { return FDirection; }
    void SetDirection(qreal value) { FDirection = value; }
    qreal Distance() const { return FDistance; }
    void SetDistance(qreal value) { FDistance = value; }
    qreal Opacity() const { return FOpacity; }
    void SetOpacity(qreal value) { FOpacity = value; }
    // The blur; 1 spreads the edge over about 16 units.
    qreal Softness() const { return FSoftness; }
    void SetSoftness(qreal value) { FSoftness = value; }
    TAlphaColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TAlphaColor value) { FShadowColor = value; }

    // Where the shadow lies relative to the control, in its local units.
    QPointF Offset() const;
    // How far the blur spreads beyond the shape's edge, in local units.
    qreal BlurRadius() const;
    // The area the shadow of a shape covering rect reaches.
    QRectF ShadowRect(const QRectF& rect) const;

    // The shadow of shape (a picture with an alpha channel), blurred by
    // radius pixels: an image larger than shape by radius on every side.
    QImage MakeShadow(const QImage& shape, int radius) const;

private:
    bool FEnabled = true;
    qreal FDirection = 45;
    qreal FDistance = 3;
    qreal FOpacity = 0.6;
    qreal FSoftness = 0.3;
    TAlphaColor FShadowColor = 0xFF000000;
};

} // namespace Fmx
