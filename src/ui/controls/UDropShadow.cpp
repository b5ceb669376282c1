/*
 * Turns a path into a blurred, tinted image and paints it shifted behind the shape. TDropShadow
 * keeps the last image together with its path, and Reach tells callers how much room to leave
 * around the shape.
 */
#include "ui/controls/UDropShadow.h"

#include "platform/fmx/TShadowEffect.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage MakeSoftShadow(const QPainterPath& shape, int radius, const QColor& color)
{
    const QRect bounds = shape.boundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return {};
    // A 100 by 40 shape with radius 5 gets a 110 by 50 mask, so the blur has room to spread on
    // each side.
    QImage alpha(bounds.size() + QSize(2 * radius, 2 * radius), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The block ends this painter before the blur works on the pixels.
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(radius - bounds.left(), radius - bounds.top());
        painter.fillPath(shape, Qt::black);
    }
    if (radius > 0)
        Fmx::BlurAlpha(alpha, radius);
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(color);
    {
        QPainter painter(&result);
        // Keeps the fill in proportion to the mask's alpha, which gives the colour the blurred
        // outline.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, alpha);
    }
    return result;
}

// Direction 90, distance 3 and softness 0.3 give an offset of about (0, 3) and a radius of 5,
// rounded from 4.8.
TDropShadow::TDropShadow(qreal direction, qreal distance, qreal opacity, qreal softness)
    : FOffset(distance * std::cos(direction * M_PI / 180), distance * std::sin(direction * M_PI / 180)),
      FOpacity(opacity), FRadius(std::max(1, int(std::lround(softness * 16))))
{
}

void TDropShadow::Paint(QPainter& painter, const QPainterPath& shape)
{
    // The comparison covers the path's position too, so a moved shape is blurred anew.
    if (shape != FShape || FImage.isNull()) {
        FShape = shape;
        FImage = MakeSoftShadow(shape, FRadius, Qt::black);
    }
    if (FImage.isNull())
        return;
    const QPointF topLeft = shape.boundingRect().toAlignedRect().topLeft() - QPointF(FRadius, FRadius) + FOffset;
    painter.save();
    painter.setOpacity(painter.opacity() * FOpacity);
    painter.drawImage(topLeft, FImage);
    painter.restore();
}

int TDropShadow::Reach() const
{
    return FRadius + int(std::ceil(std::max(std::abs(FOffset.x()), std::abs(FOffset.y()))));
}
