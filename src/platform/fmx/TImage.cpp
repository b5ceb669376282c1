/*
 * Places a bitmap inside the control and paints it there. ImageRect turns the wrap mode into a
 * target rectangle, and Paint draws the bitmap into it, clipped to the bounds.
 */
#include "platform/fmx/TImage.h"

#include "platform/fmx/TCanvas.h"

#include <cmath>

namespace Fmx {

void TImage::SetBitmap(const QImage& value)
{
    FBitmap = value;
    Repaint();
}

void TImage::SetWrapMode(TImageWrapMode value)
{
    if (FWrapMode == value)
        return;
    FWrapMode = value;
    Repaint();
}

namespace {

QRectF Centred(const QRectF& bounds, QSizeF size)
{
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF Fitted(const QRectF& bounds, QSizeF size)
{
    if (size.isEmpty())
        return QRectF(bounds.topLeft(), QSizeF());
    // A 200 by 100 bitmap in a 100 by 100 control becomes 100 by 50, centred; small bitmaps are
    // enlarged too.
    return Centred(bounds, size.scaled(bounds.size(), Qt::KeepAspectRatio));
}

} // namespace

QRectF TImage::ImageRect() const
{
    const QRectF local = LocalRect();
    const QSizeF natural = FBitmap.size();
    switch (FWrapMode) {
    case TImageWrapMode::Original:
    case TImageWrapMode::Tile:
        return QRectF(local.topLeft(), natural);
    case TImageWrapMode::Fit:
        return Fitted(local, natural);
    case TImageWrapMode::Stretch:
        return local;
    case TImageWrapMode::Center:
        return Centred(local, natural);
    case TImageWrapMode::Place:
        if (natural.width() <= local.width() && natural.height() <= local.height())
            return Centred(local, natural);
        return Fitted(local, natural);
    }
    return local;
}

void TImage::Paint(TCanvas& canvas)
{
    // A null bitmap has zero size, so the tiling loops below would never advance.
    if (FBitmap.isNull() || Width() <= 0 || Height() <= 0)
        return;
    QPainter& painter = canvas.Painter();
    painter.save();
    // Intersecting keeps a clip already set on the painter; save and restore confine the change to
    // this control.
    painter.setClipRect(LocalRect(), Qt::IntersectClip);
    const QRectF first = ImageRect();
    if (FWrapMode == TImageWrapMode::Tile) {
        // Tiles start while inside the bounds, and the clip cuts the last row and column.
        for (qreal y = 0; y < Height(); y += first.height())
            for (qreal x = 0; x < Width(); x += first.width())
                canvas.DrawBitmap(FBitmap, FBitmap.rect(), first.translated(x, y), 1);
    } else {
        canvas.DrawBitmap(FBitmap, FBitmap.rect(), first, 1);
    }
    painter.restore();
}

} // namespace Fmx
