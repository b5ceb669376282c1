/*
 * Turns a picture into a soft shadow and works out where that shadow falls. MakeShadow copies the
 * shape's alpha into a padded mask, blurs the mask in place with BlurAlpha, then uses it to cut
 * the shadow colour. Offset and BlurRadius work in local units and ShadowRect combines them, while
 * MakeShadow takes its radius in pixels from the caller.
 */
#include "platform/fmx/TShadowEffect.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Fmx {

namespace {

constexpr qreal BlurUnitsPerSoftness = 16;

// One box-blur pass along a line of alpha values.
void BlurAlphaLine(uchar* line, int count, int stride, int radius, std::vector<int>& buffer)
{
    // The averages need the unblurred values, which the loop below overwrites in the line itself.
    buffer.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        buffer[size_t(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? buffer[size_t(i)] : 0;
    // The sum slides along instead of being added up anew, so the cost does not grow with the
    // radius. Places outside the line count as 0: with radius 1, 0 0 90 0 0 becomes 0 30 30 30 0.
    for (int i = 0; i < count; ++i) {
        line[i * stride] = uchar(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        sum -= (out >= 0) ? buffer[size_t(out)] : 0;
        sum += (in < count) ? buffer[size_t(in)] : 0;
    }
}

} // namespace

void BlurAlpha(QImage& alpha, int radius)
{
    if (radius <= 0 || alpha.format() != QImage::Format_Alpha8)
        return;
    // Three passes add up their reach, so radius 9 runs as three passes of 3.
    const int passRadius = std::max(1, radius / 3);
    std::vector<int> buffer;
    const int width = alpha.width();
    const int height = alpha.height();
    // Rows may be padded, so a step down a column is bytesPerLine, not the width.
    const int stride = int(alpha.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurAlphaLine(alpha.scanLine(y), width, 1, passRadius, buffer);
        for (int x = 0; x < width; ++x)
            BlurAlphaLine(alpha.bits() + x, height, stride, passRadius, buffer);
    }
}

QPointF TShadowEffect::Offset() const
{
    const qreal radians = FDirection * M_PI / 180;
    return QPointF(FDistance * std::cos(radians), FDistance * std::sin(radians));
}

qreal TShadowEffect::BlurRadius() const
{
    return std::max<qreal>(0, FSoftness * BlurUnitsPerSoftness);
}

QRectF TShadowEffect::ShadowRect(const QRectF& rect) const
{
    const qreal blur = BlurRadius();
    return rect.translated(Offset()).adjusted(-blur, -blur, blur, blur);
}

QImage TShadowEffect::MakeShadow(const QImage& shape, int radius) const
{
    if (shape.isNull())
        return {};
    radius = std::max(0, radius);
    QImage alpha(shape.size() + QSize(2 * radius, 2 * radius), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.drawImage(radius, radius, shape);
    }
    BlurAlpha(alpha, radius);
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(QColor::fromRgba(FShadowColor));
    QPainter painter(&result);
    // DestinationIn keeps the colour already there and scales it by the mask's alpha.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, alpha);
    return result;
}

} // namespace Fmx
