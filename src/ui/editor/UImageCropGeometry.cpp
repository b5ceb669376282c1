/*
 * Maps rectangles on an image component to pixels of its picture and works out the pieces of a
 * split. SourceRegionOf undoes the display steps one after another, first the rotation, then the
 * mirroring, then the stretch to the component's size; CutRegion copies a region of pixels out.
 * BreakPieces lets EffectiveBreakMode reduce the requested split first, so its pieces have a
 * positive width and height.
 */
#include "ui/editor/UImageCropGeometry.h"

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cmath>

namespace UImageCropGeometry {

using UVellComGraphics::TRotationAngle;

std::optional<QRectF> ClampToCom(const QRectF& rect, const QSizeF& comSize)
{
    // normalized() makes a rectangle with negative sizes usable: (80, 50) sized -30 by -20 becomes
    // (50, 30) sized 30 by 20.
    const QRectF clamped = rect.normalized().intersected(QRectF(QPointF(0, 0), comSize));
    if (clamped.width() <= 0 || clamped.height() <= 0)
        return std::nullopt;
    return clamped;
}

namespace {

bool IsCropQuarterTurn(TRotationAngle angle)
{
    return angle == TRotationAngle::TdNinety || angle == TRotationAngle::TdTwoHundredSeventy;
}

// The component draws its picture turned about its top-left corner (see the
// image kind's drawing); this is the same rectangle before the turn.
QRectF CropUnturnedRect(const QRectF& r, const QSizeF& com, TRotationAngle angle)
{
    const qreal w = com.width(), h = com.height();
    switch (angle) {
    case TRotationAngle::TdZero:
        break;
    case TRotationAngle::TdNinety:
        // In a component 100 by 60, the rectangle at (0, 0) sized 20 by 10 comes back at (0, 80)
        // sized 10 by 20, within the unturned frame of 60 by 100.
        return QRectF(r.top(), w - r.right(), r.height(), r.width());
    case TRotationAngle::TdOneHundredEighty:
        return QRectF(w - r.right(), h - r.bottom(), r.width(), r.height());
    case TRotationAngle::TdTwoHundredSeventy:
        return QRectF(h - r.bottom(), r.left(), r.height(), r.width());
    }
    return r;
}

int CropRoundedEdge(qreal value, qreal scale, int limit)
{
    return std::clamp(int(std::lround(value * scale)), 0, limit);
}

} // namespace

QRect SourceRegionOf(const QRectF& localRect, const TPictureView& view)
{
    if (view.ComSize.isEmpty() || view.BitmapSize.isEmpty())
        return {};
    const QSizeF frame = IsCropQuarterTurn(view.Rotation) ? view.ComSize.transposed() : view.ComSize;
    QRectF r = CropUnturnedRect(localRect, view.ComSize, view.Rotation);
    // A mirrored picture shows its pixels from the other side.
    if (view.FlipHorizontal)
        r.moveLeft(frame.width() - r.right());
    if (view.FlipVertical)
        r.moveTop(frame.height() - r.bottom());
    const qreal sx = view.BitmapSize.width() / frame.width();
    const qreal sy = view.BitmapSize.height() / frame.height();
    // A picture 25 pixels wide in a component 100 wide, split at 50, has its edge at 12.5, which
    // rounds to 13 for both halves: 13 and 12 pixels. Rounding the widths instead would give 13
    // and 13, one too many.
    const int left = CropRoundedEdge(r.left(), sx, view.BitmapSize.width());
    const int right = CropRoundedEdge(r.right(), sx, view.BitmapSize.width());
    const int top = CropRoundedEdge(r.top(), sy, view.BitmapSize.height());
    const int bottom = CropRoundedEdge(r.bottom(), sy, view.BitmapSize.height());
    return QRect(left, top, right - left, bottom - top);
}

QImage CutRegion(const QImage& source, const QRect& region)
{
    // Kept inside the source because QImage::copy fills whatever lies beyond it with zero pixels.
    const QRect inside = region.intersected(source.rect());
    if (source.isNull() || inside.isEmpty())
        return {};
    QImage cut = source.copy(inside);
    // copy() of a whole picture may share its data; the cut is kept on its own.
    cut.detach();
    return cut;
}

TBreakMode EffectiveBreakMode(TBreakMode mode, const QPoint& at, const QSizeF& comSize)
{
    // The comparisons are strict, so a point on the border makes no piece of zero size. A vertical
    // line gives a left and a right piece, hence crossesV goes with BmH. In a component 100 by 60,
    // BmVH at (100, 20) is reduced to BmV.
    const bool crossesV = at.x() > 0 && at.x() < comSize.width();
    const bool crossesH = at.y() > 0 && at.y() < comSize.height();
    switch (mode) {
    case TBreakMode::BmVH:
        if (crossesV && crossesH)
            return TBreakMode::BmVH;
        if (crossesV)
            return TBreakMode::BmH;
        return crossesH ? TBreakMode::BmV : TBreakMode::BmCancel;
    case TBreakMode::BmH:
        return crossesV ? TBreakMode::BmH : TBreakMode::BmCancel;
    case TBreakMode::BmV:
        return crossesH ? TBreakMode::BmV : TBreakMode::BmCancel;
    case TBreakMode::BmCancel:
        break;
    }
    return TBreakMode::BmCancel;
}

std::vector<TBreakPiece> BreakPieces(TBreakMode mode, const QPoint& at, const QSizeF& comSize)
{
    const qreal w = comSize.width(), h = comSize.height();
    const qreal x = at.x(), y = at.y();
    switch (EffectiveBreakMode(mode, at, comSize)) {
    case TBreakMode::BmVH:
        // In a component 100 by 60 split at (40, 20), the pieces are 40 by 20, 60 by 20, 40 by 40
        // and 60 by 40.
        return {{QRectF(0, 0, x, y)}, {QRectF(x, 0, w - x, y)}, {QRectF(0, y, x, h - y)}, {QRectF(x, y, w - x, h - y)}};
    case TBreakMode::BmH:
        return {{QRectF(0, 0, x, h)}, {QRectF(x, 0, w - x, h)}};
    case TBreakMode::BmV:
        return {{QRectF(0, 0, w, y)}, {QRectF(0, y, w, h - y)}};
    case TBreakMode::BmCancel:
        break;
    }
    return {};
}

} // namespace UImageCropGeometry
