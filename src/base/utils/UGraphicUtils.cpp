/*
 * Resizes, rotates and recolours images in memory, and paints a filled rounded rectangle on a
 * canvas. The centring functions share one drawing helper and return a new image of an exact size
 * with scale 1, while shrinking and rotating replace the caller's image and carry its scale over.
 * Sizes count stored pixels, so rotation sets the scale aside while it draws. A null image gives a
 * null result or stays as it is.
 */
#include "base/utils/UGraphicUtils.h"

#include "base/utils/UColorUtils.h"
#include "base/utils/UGeometryUtils.h"

#include <QPainter>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundPixels(qreal value)
{
    return int(std::nearbyint(value));
}

QImage ToBitmapFormat(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
        ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Draws the source part of the bitmap into the target rectangle of a new
// transparent bitmap of the given size.
QImage DrawIntoNewBitmap(const QImage& bitmap, const QRectF& source, const QRectF& target, const QSize& size)
{
    QImage result = NewBitmap(size.width(), size.height());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, bitmap, source);
    return result;
}

} // namespace

QImage NewBitmap(int width, int height, qreal scale)
{
    // A negative side counts as 0, and a zero side makes the image null, on which the next two
    // calls do nothing. Otherwise the fill is needed, because QImage leaves new pixels
    // uninitialised.
    QImage bitmap(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    bitmap.setDevicePixelRatio(scale);
    return bitmap;
}

// ---- Fitting and transforming.

QImage FitBitmapThumbnail(const QImage& bitmap, const QSize& target)
{
    if (bitmap.isNull() || target.isEmpty())
        return {};
    // The tighter side decides: 200x100 into 50x50 gives min(0.25, 0.5) = 0.25, so 50x25 is drawn
    // at (0, 12.5). The fractions are kept and smoothed by the painter.
    const qreal factor = std::min(qreal(target.width()) / bitmap.width(), qreal(target.height()) / bitmap.height());
    QSizeF drawn = bitmap.size();
    if (factor < 1)
        drawn *= factor;
    const QRectF placed(QPointF((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2), drawn);
    return DrawIntoNewBitmap(bitmap, QRectF(bitmap.rect()), placed, target);
}

void ShrinkBitmap(QImage& bitmap, const QSize& size, bool keepRatio)
{
    if (bitmap.isNull() || size.isEmpty())
        return;
    QSize shrunk = bitmap.size();
    if (keepRatio) {
        const qreal factor = std::min(qreal(size.width()) / bitmap.width(), qreal(size.height()) / bitmap.height());
        // A very thin image would round to nothing: 1000x1 into 100x100 has factor 0.1 and height
        // 0.1, which the lower bound lifts to 1.
        if (factor < 1)
            shrunk = QSize(std::max(1, RoundPixels(bitmap.width() * factor)),
                           std::max(1, RoundPixels(bitmap.height() * factor)));
    } else {
        // The ratio may change here: 400x50 into 100x100 becomes 100x50.
        shrunk = bitmap.size().boundedTo(size);
    }
    if (shrunk == bitmap.size())
        return;
    // Read before the assignment below replaces the image that holds it.
    const qreal scale = bitmap.devicePixelRatio();
    bitmap = ToBitmapFormat(bitmap.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    bitmap.setDevicePixelRatio(scale);
}

QImage MakeSquareBitmap(const QImage& bitmap, int side)
{
    if (bitmap.isNull() || side <= 0)
        return {};
    // The copy shares its pixels with the caller's image, which stays unchanged because shrinking
    // assigns a new image to the copy.
    QImage shrunk = bitmap;
    ShrinkBitmap(shrunk, QSize(side, side), true);
    const QRectF placed(QPointF((side - shrunk.width()) / 2.0, (side - shrunk.height()) / 2.0), QSizeF(shrunk.size()));
    return DrawIntoNewBitmap(shrunk, QRectF(shrunk.rect()), placed, QSize(side, side));
}

void RotateBitmap(QImage& bitmap, qreal degrees)
{
    if (bitmap.isNull() || degrees == 0)
        return;
    const QTransform rotation = QTransform().rotate(degrees);
    // The bounds of the turned corners give the new size: 100x100 at 45 degrees spans about 141.4
    // and so needs 142 pixels a side.
    const QRectF box = rotation.mapRect(QRectF(bitmap.rect()));
    // A hair above a whole pixel (from cos 90 and friends) is still that pixel.
    QImage rotated = NewBitmap(qCeil(box.width() - 1e-6), qCeil(box.height() - 1e-6));
    QPainter painter(&rotated);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // With the rotation combined in front of this shift, a point is first turned about the origin
    // and then moved to the middle of the new image. The source is therefore drawn centred on the
    // origin.
    painter.translate(rotated.width() / 2.0, rotated.height() / 2.0);
    painter.setTransform(rotation, true);
    QImage source = bitmap;
    // At a scale of 2 the painter would draw the image at half size. Only this copy changes, so
    // the original still holds the scale restored below.
    source.setDevicePixelRatio(1);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    painter.end();
    rotated.setDevicePixelRatio(bitmap.devicePixelRatio());
    bitmap = rotated;
}

QImage RecolorBitmap(const QImage& bitmap, Fmx::TAlphaColor color)
{
    if (bitmap.isNull())
        return {};
    // Recolouring needs plain alpha: in the premultiplied format the RGB parts would have to be
    // scaled by each pixel's alpha. A pixel 0x80123456 recoloured with 0xFFFF0000 becomes
    // 0x80FF0000 here.
    QImage plain = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgb = color & 0x00FFFFFF;
    for (int y = 0; y < plain.height(); ++y) {
        // Non-const access detaches the pixels, so the caller's image is untouched even when it
        // already had this format and was shared.
        auto* line = reinterpret_cast<QRgb*>(plain.scanLine(y));
        for (int x = 0; x < plain.width(); ++x)
            line[x] = (line[x] & 0xFF000000) | rgb;
    }
    QImage result = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(bitmap.devicePixelRatio());
    return result;
}

QImage ContrastBitmap(const QImage& bitmap, Fmx::TAlphaColor background)
{
    return RecolorBitmap(bitmap, IsLightColor(background) ? 0xFF000000 : 0xFFFFFFFF);
}

// ---- Shapes.

void FillRoundRectBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor borderColor, bool withBorder,
                           Fmx::TAlphaColor fillColor, float opacity, float radius)
{
    canvas.FillRect(rect, radius, radius, Fmx::AllCorners, opacity, Fmx::TBrush(Fmx::TBrushKind::Solid, fillColor));
    if (!withBorder)
        return;
    // The border comes after the fill to lie on top of it. Its path is moved in by half the
    // thickness of 1, which keeps the stroke from spilling over the edge.
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, borderColor);
    stroke.SetThickness(1);
    canvas.DrawRect(DeflateRectF(rect, 0.5), radius, radius, Fmx::AllCorners, opacity, stroke);
}

