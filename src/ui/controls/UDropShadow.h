#pragma once
// Soft shadows of panels and bubbles, drawn from a blurred copy of the
// shape. Made once per shape and size and reused while that stays the same.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// The shape filled with the colour and blurred by about radius pixels; the
// image is larger than the shape's bounds by radius on every side, so it goes
// at the bounds' top-left minus (radius, radius).
QImage MakeSoftShadow(const QPainterPath& shape, int radius, const QColor& color);

// A cached shadow of one shape at a time.
class TDropShadow {
public:
    // direction in degrees as the designer gives it (90 is straight down);
    // softness is the blur in the designer's units (1 is about 16 pixels).
    TDropShadow(qreal direction, qreal distance, qreal opacity, qreal softness);

    void Paint(QPainter& painter, const QPainterPath& shape);
    // How far the shadow reaches out of the shape, for layout margins.
    int Reach() const;

private:
    QPointF FOffset;
    qreal FOpacity;
    int FRadius;
    QPainterPath FShape;
    QImage FImage;
};
