#include "ui/controls/UDropShadow.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// One box-blur pass along a line of alpha values.
void BlurLine(uchar* line, int count, int stride, int radius, std::vector<int>& buffer)
{
    buffer.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        buffer[size_t(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? buffer[size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        line[i * stride] = uchar(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        sum -= (out >= 0) ? buffer[size_t(out)] : 0;
        sum += (in < count) ? buffer[size_t(in)] : 0;
    }
}

// Three box passes each way come close to a gaussian blur.
void BlurAlpha(QImage& alpha, int radius)
{
    const int passRadius = std::max(1, radius / 3);
    std::vector<int> buffer;
    const int width = alpha.width();
    const int height = alpha.height();
    const int stride = int(alpha.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurLine(alpha.scanLine(y), width, 1, passRadius, buffer);
        for (int x = 0; x < width; ++x)
            BlurLine(alpha.bits() + x, height, stride, passRadius, buffer);
    }
}

} // namespace

QImage MakeSoftShadow(const QPainterPath& shape, int radius, const QColor& color)
{
    const QRect bounds = shape.boundingRect().toAlignedRect();
    if (bounds.isEmpty())
        return {};
    QImage alpha(bounds.size() + QSize(2 * radius, 2 * radius), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(radius - bounds.left(), radius - bounds.top());
        painter.fillPath(shape, Qt::black);
    }
    if (radius > 0)
        BlurAlpha(alpha, radius);
    QImage result(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(color);
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, alpha);
    }
    return result;
}

TDropShadow::TDropShadow(qreal direction, qreal distance, qreal opacity, qreal softness)
    : FOffset(distance * std::cos(direction * M_PI / 180), distance * std::sin(direction * M_PI / 180)),
      FOpacity(opacity), FRadius(std::max(1, int(std::lround(softness * 16))))
{
}

void TDropShadow::Paint(QPainter& painter, const QPainterPath& shape)
{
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
