#include "model/components/core/UVellImageFitter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

// The device's longer side in its own pixels; 0 without a device.
qreal DeviceSide(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? qreal(std::max(device->width(), device->height())) * device->devicePixelRatioF() : 0;
}

// How many device pixels a whole bitmap may hold before only the shown part
// is built: a few screens' worth, and never less than a large photo.
qreal WholeBitmapBudget(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const qreal screen = device ? qreal(device->width()) * device->height() * device->devicePixelRatioF() *
                                          device->devicePixelRatioF()
                                : 0;
    return std::max(4 * screen, qreal(4096) * 4096);
}

// A size from a file may be anything; only a finite, non-empty one is built.
bool IsBuildableSize(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && !size.isEmpty();
}

} // namespace

float BitmapScaleOf(QPainter& painter, QSizeF size)
{
    const QTransform m = painter.combinedTransform();
    const QPaintDevice* device = painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1;
    qreal zoom = std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22())) * ratio;
    const qreal longer = std::max(size.width(), size.height());
    const qreal side = DeviceSide(painter);
    if (longer > 0 && side > 0)
        zoom = std::min(zoom, std::ceil(side / longer));
    if (!std::isfinite(zoom))
        return 1;
    return float(std::max<qreal>(1, std::ceil(zoom - 0.01)));
}

QRectF ShownPartOf(QPainter& painter, QSizeF size, float scale)
{
    if (size.isEmpty() || size.width() * scale * size.height() * scale <= WholeBitmapBudget(painter))
        return {};
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform back = painter.combinedTransform().inverted(&invertible);
    if (!device || !invertible)
        return {};
    QRectF shown = back.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        shown &= painter.clipBoundingRect();
    // Whole units a little beyond the edge, so that smoothing at the edge
    // takes the pixels next to it.
    shown = QRectF(shown.toAlignedRect().adjusted(-1, -1, 1, 1)) & QRectF(QPointF(0, 0), size);
    // Nothing shown still builds a sliver, so that the component has a bitmap.
    return shown.isEmpty() ? QRectF(0, 0, std::min<qreal>(1, size.width()), std::min<qreal>(1, size.height()))
                           : shown;
}

bool IsPlainRectangleClip(TShapeType shape, float radius)
{
    return shape == TShapeType::SbRectangle && radius <= 0;
}

float LoweredScale(QSizeF size, float scale, int maxSide)
{
    const qreal longer = std::max(size.width(), size.height());
    if (longer <= 0 || maxSide <= 0)
        return scale;
    if (!std::isfinite(scale))
        return float(maxSide / longer);
    // Whole steps down from the scale: as many as bring it within the limit,
    // but none past 1; counted, not stepped, so a huge scale costs nothing.
    const qreal fits = maxSide / longer;
    if (scale > 1 && longer * scale > maxSide) {
        // Whole steps keep the scale's fraction: the highest value of that
        // fraction within the limit, or the one just above 1 at most.
        const qreal fraction = qreal(scale) - std::floor(qreal(scale));
        scale = float(std::max(std::floor(fits - fraction), std::floor(1 - fraction)) + fraction);
    }
    if (longer * scale > maxSide)
        scale = float(fits);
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

namespace {

// The tile pattern from the top-left corner of the target, by the pixels it
// covers: the tile is drawn once and fills the area as a brush, so tiles
// smaller than a pixel cost no more than large ones. The last of each row
// and the last row are cut at the edge.
void FillTiles(QPainter& painter, const QImage& picture, QRectF source, QSizeF tile, QRectF area)
{
    const QSize cell(std::max(1, int(std::ceil(tile.width() - 0.001))),
                     std::max(1, int(std::ceil(tile.height() - 0.001))));
    QImage texture(cell, QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull())
        return;
    texture.fill(Qt::transparent);
    {
        QPainter one(&texture);
        one.setRenderHint(QPainter::SmoothPixmapTransform);
        one.drawImage(QRectF(QPointF(0, 0), tile), picture, source);
    }
    QBrush brush(texture);
    // A tile of a fraction of a pixel is drawn on a whole pixel and brought
    // back to its size.
    brush.setTransform(QTransform::fromScale(tile.width() / cell.width(), tile.height() / cell.height()));
    painter.fillRect(area, brush);
}

} // namespace

QImage FitPicture(const QImage& picture, TImageFitMode mode, QSizeF target, float scale, QSize ownSize, QRect window)
{
    // A target no bitmap's pixels can count holds nothing to build.
    if (!IsBuildableSize(target) || std::max(target.width(), target.height()) > qreal(INT_MAX))
        return {};
    const int width = int(std::trunc(target.width()));
    const int height = int(std::trunc(target.height()));
    if (width <= 0 || height <= 0)
        return {};
    const QRect whole(0, 0, width, height);
    window = window.isEmpty() ? whole : window & whole;
    if (window.isEmpty())
        return {};
    QImage result(window.size(), QImage::Format_ARGB32_Premultiplied);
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
    painter.translate(-window.topLeft());
    const bool tiled = mode == TImageFitMode::fmTile && destination.size() != target;
    if (!tiled)
        painter.drawImage(destination, picture, source);
    else
        FillTiles(painter, picture, source, destination.size(), QRectF(window));
    return result;
}

namespace {

// Pixels of the target are counted in int, with room to add a window's size.
constexpr qreal MaxTargetSide = qreal(1 << 30);

// The scale the build uses and the target it fills, turned for a quarter turn.
QSizeF BuildTarget(const TImageFitInput& input, float& scale)
{
    // A part is all the bitmap holds, so only the part must fit the limit.
    const QSizeF built = input.Part.isEmpty() ? input.Size : input.Part.size();
    scale = LoweredScale(built, input.Scale > 0 ? input.Scale : 1, input.MaxBitmapSide);
    // A component of more than a billion pixels (a file from elsewhere) is
    // built at the scale that brings it within the count: its shown part a
    // little softer, never placed by numbers out of range.
    const qreal longer = std::max(input.Size.width(), input.Size.height());
    if (longer * scale > MaxTargetSide)
        scale = float(MaxTargetSide / longer);
    QSizeF target = input.Size * scale;
    if (input.Rotation == TRotationAngle::TdNinety || input.Rotation == TRotationAngle::TdTwoHundredSeventy)
        target.transpose();
    return target;
}

} // namespace

QSize ShownPictureSize(QSize ownSize, const TImageFitInput& input)
{
    if (ownSize.isEmpty() || !IsBuildableSize(input.Size))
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
    // Never past the target's pixel count, which fill may pass many times over.
    const auto side = [](qreal length) { return int(std::min(std::ceil(length - 0.01), MaxTargetSide)); };
    return QSize(side(shown.width()), side(shown.height()));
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

// The target pixels of the part to build; empty for the whole.
QRect PartWindow(const TImageFitInput& input, float scale, QSizeF target)
{
    if (input.Part.isEmpty())
        return {};
    const QRectF part(input.Part.topLeft() * scale, input.Part.size() * scale);
    return part.toAlignedRect() & QRect(0, 0, int(std::trunc(target.width())), int(std::trunc(target.height())));
}

// The same window in a bitmap mirrored by the flips.
QRect Mirrored(QRect window, QSizeF target, bool horizontal, bool vertical)
{
    if (window.isEmpty())
        return window;
    const int width = int(std::trunc(target.width())), height = int(std::trunc(target.height()));
    if (horizontal)
        window.moveLeft(width - window.right() - 1);
    if (vertical)
        window.moveTop(height - window.bottom() - 1);
    return window;
}

TImageFitResult Build(const QImage& source, const TImageFitInput& input)
{
    TImageFitResult result;
    if (source.isNull() || !IsBuildableSize(input.Size))
        return result;
    const bool plain = IsPlainRectangleClip(input.ClipShape, input.Radius);
    float scale = 1;
    const QSizeF target = BuildTarget(input, scale);
    const QRect window = PartWindow(input, scale, target);
    if (!window.isEmpty())
        result.Part = QRectF(QPointF(window.topLeft()) / scale, QSizeF(window.size()) / scale);
    const bool quarter = input.Rotation == TRotationAngle::TdNinety ||
                         input.Rotation == TRotationAngle::TdTwoHundredSeventy;
    QImage picture = source;
    if (plain)
        picture = Flipped(std::move(picture), input.FlipHorizontal, input.FlipVertical);
    // A clip shape mirrors the fitted bitmap, so the part is taken from where
    // the mirror brings it.
    const QRect fittedWindow =
            plain ? window : Mirrored(window, target, input.FlipHorizontal, input.FlipVertical);
    QImage fitted = FitPicture(picture, input.FitMode, target, scale, input.PictureSize, fittedWindow);
    if (fitted.isNull() || plain) {
        result.Bitmap = std::move(fitted);
        return result;
    }
    QImage clipped;
    if (window.isEmpty()) {
        const QSizeF drawn = (quarter ? input.Size.transposed() : input.Size) * scale;
        clipped = QImage(int(std::round(drawn.width())), int(std::round(drawn.height())),
                         QImage::Format_ARGB32_Premultiplied);
        if (clipped.isNull())
            return result;
        clipped.fill(Qt::transparent);
        QPainter painter(&clipped);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), drawn), fitted);
    } else {
        clipped = std::move(fitted);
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
    QTransform toBitmap;
    if (window.isEmpty()) {
        toBitmap = QTransform::fromScale(clipped.width() / frame.width(), clipped.height() / frame.height());
    } else {
        toBitmap.translate(-window.left(), -window.top());
        toBitmap.scale(scale, scale);
    }
    MaskOutside(clipped, toBitmap.map(maskPath.Path()));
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
