#include "model/components/core/UVellImageFitter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>

float BitmapScaleOf(QPainter& painter)
{
    const QTransform m = painter.combinedTransform();
    const qreal zoom = std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    return float(std::max<qreal>(1, std::ceil(zoom * ratio - 0.01)));
}

bool IsPlainRectangleClip(TShapeType shape, float radius)
{
    return shape == TShapeType::SbRectangle && radius <= 0;
}

float LoweredScale(QSizeF size, float scale, int maxSide)
{
    while (scale > 1 && (size.width() * scale > maxSide || size.height() * scale > maxSide))
        scale -= 1;
    const qreal longer = std::max(size.width(), size.height());
    if (longer * scale > maxSide)
        scale = float(maxSide / longer);
    return scale;
}

void FitRects(TImageFitMode mode, QSizeF picture, QSizeF target, QRectF& source, QRectF& destination)
{
    const QRectF whole(QPointF(0, 0), picture);
    const QRectF all(QPointF(0, 0), target);
    const bool empty = picture.isEmpty() || target.isEmpty();
    source = whole;
    destination = all;
    switch (mode) {
    case TImageFitMode::fmStretch:
        return;
    case TImageFitMode::fmFit: {
        if (empty)
            return;
        const qreal k = std::min(target.width() / picture.width(), target.height() / picture.height());
        const QSizeF scaled = picture * k;
        destination = QRectF(QPointF((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2),
                             scaled);
        return;
    }
    case TImageFitMode::fmFill: {
        if (empty)
            return;
        const qreal k = std::max(target.width() / picture.width(), target.height() / picture.height());
        const QSizeF shown(target.width() / k, target.height() / k);
        source = QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
                        shown);
        return;
    }
    case TImageFitMode::fmCenter: {
        const qreal w = std::min(picture.width(), target.width());
        const qreal h = std::min(picture.height(), target.height());
        source = QRectF((picture.width() - w) / 2, (picture.height() - h) / 2, w, h);
        destination = QRectF((target.width() - w) / 2, (target.height() - h) / 2, w, h);
        return;
    }
    case TImageFitMode::fmTile: {
        const bool tiles = target.width() > picture.width() || target.height() > picture.height();
        const QSizeF block = tiles ? QSizeF(std::min(target.width(), picture.width()),
                                            std::min(target.height(), picture.height()))
                                   : target;
        source = QRectF(QPointF(0, 0), block);
        destination = tiles ? QRectF(QPointF(0, 0), block) : all;
        return;
    }
    }
}

QImage FitPicture(const QImage& picture, TImageFitMode mode, QSizeF target, float scale, QSize ownSize)
{
    const int width = int(std::trunc(target.width()));
    const int height = int(std::trunc(target.height()));
    if (width <= 0 || height <= 0)
        return {};
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    result.fill(Qt::transparent);
    // Placed as the picture shows at this scale, then the source taken back
    // into the picture's own pixels.
    const qreal k = scale > 0 ? scale : 1;
    const QSizeF own = ownSize.isEmpty() ? QSizeF(picture.size()) : QSizeF(ownSize);
    QRectF source, destination;
    FitRects(mode, own * k, target, source, destination);
    // From shown units to the own pixels, then to the pixels of a reduced decode.
    const qreal rx = picture.width() / own.width() / k, ry = picture.height() / own.height() / k;
    source = QRectF(source.x() * rx, source.y() * ry, source.width() * rx, source.height() * ry);
    if (source.isEmpty() || destination.isEmpty())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool tiled = mode == TImageFitMode::fmTile && destination.size() != target;
    if (!tiled) {
        painter.drawImage(destination, picture, source);
        return result;
    }
    // Rows of tiles from the top-left corner; the last of each row and the
    // last row are cut at the bitmap's edge.
    for (qreal y = 0; y < height; y += destination.height())
        for (qreal x = 0; x < width; x += destination.width())
            painter.drawImage(QRectF(QPointF(x, y), destination.size()), picture, source);
    return result;
}

namespace {

// The scale the build uses and the target it fills, turned for a quarter turn.
QSizeF BuildTarget(const TImageFitInput& input, float& scale)
{
    scale = LoweredScale(input.Size, input.Scale > 0 ? input.Scale : 1, input.MaxBitmapSide);
    QSizeF target = input.Size * scale;
    if (input.Rotation == TRotationAngle::TdNinety || input.Rotation == TRotationAngle::TdTwoHundredSeventy)
        target.transpose();
    return target;
}

} // namespace

QSize ShownPictureSize(QSize ownSize, const TImageFitInput& input)
{
    if (ownSize.isEmpty() || input.Size.isEmpty())
        return ownSize;
    float scale = 1;
    const QSizeF target = BuildTarget(input, scale);
    const QSizeF own(ownSize);
    QSizeF shown;
    switch (input.FitMode) {
    case TImageFitMode::fmStretch:
        shown = target;
        break;
    case TImageFitMode::fmFit:
        shown = own * std::min(target.width() / own.width(), target.height() / own.height());
        break;
    case TImageFitMode::fmFill:
        shown = own * std::max(target.width() / own.width(), target.height() / own.height());
        break;
    case TImageFitMode::fmCenter:
    case TImageFitMode::fmTile:
        // A picture pixel is one unit.
        shown = own * scale;
        break;
    }
    return QSize(int(std::ceil(shown.width() - 0.01)), int(std::ceil(shown.height() - 0.01)));
}

namespace {

QImage Flipped(QImage image, bool horizontal, bool vertical)
{
    if (horizontal)
        image = image.mirrored(true, false);
    if (vertical)
        image = image.mirrored(false, true);
    return image;
}

// Everything outside the outline becomes transparent; a pixel the outline
// touches at all keeps its colour, so the edge is not eaten away.
void MaskOutside(QImage& image, const QPainterPath& outline)
{
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, Qt::black);
    }
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* keep = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(keep[x]) == 0)
                pixel[x] = 0;
    }
}

TImageFitResult Build(const QImage& source, const TImageFitInput& input)
{
    TImageFitResult result;
    if (source.isNull() || input.Size.isEmpty())
        return result;
    const bool plain = IsPlainRectangleClip(input.ClipShape, input.Radius);
    float scale = 1;
    const QSizeF target = BuildTarget(input, scale);
    const bool quarter = input.Rotation == TRotationAngle::TdNinety ||
                         input.Rotation == TRotationAngle::TdTwoHundredSeventy;
    QImage picture = source;
    if (plain)
        picture = Flipped(std::move(picture), input.FlipHorizontal, input.FlipVertical);
    QImage fitted = FitPicture(picture, input.FitMode, target, scale, input.PictureSize);
    if (fitted.isNull() || plain) {
        result.Bitmap = std::move(fitted);
        return result;
    }
    const QSizeF drawn = (quarter ? input.Size.transposed() : input.Size) * scale;
    QImage clipped(int(std::round(drawn.width())), int(std::round(drawn.height())),
                   QImage::Format_ARGB32_Premultiplied);
    if (clipped.isNull())
        return result;
    clipped.fill(Qt::transparent);
    {
        QPainter painter(&clipped);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), drawn), fitted);
    }
    clipped = Flipped(std::move(clipped), input.FlipHorizontal, input.FlipVertical);
    const float inset = input.BorderVisible ? input.BorderThickness / 2 : 0;
    // The mask is cut in the picture's own frame (turned back for a quarter
    // turn); the border follows the outline in the component's frame.
    const QSizeF frame = quarter ? input.Size.transposed() : input.Size;
    Fmx::TPathData maskPath;
    BuildShapePath(input.ClipShape, QRectF(QPointF(0, 0), frame).adjusted(inset, inset, -inset, -inset),
                   TRotationAngle::TdZero, maskPath, input.Radius);
    BuildShapePath(input.ClipShape, QRectF(QPointF(0, 0), input.Size).adjusted(inset, inset, -inset, -inset),
                   TRotationAngle::TdZero, result.ClipPath, input.Radius);
    MaskOutside(clipped, QTransform::fromScale(clipped.width() / frame.width(), clipped.height() / frame.height())
                                 .map(maskPath.Path()));
    result.Bitmap = std::move(clipped);
    return result;
}

} // namespace

TImageFitResult BuildDrawingBitmap(const QImage& source, const TImageFitInput& input)
{
    try {
        return Build(source, input);
    } catch (const std::exception&) {
        // A failed build shows no picture until the next change rebuilds it.
        return {};
    }
}
