#pragma once
// The arithmetic of the crop and split tool, free of widgets and pages: which
// pixels of a picture a rectangle of an image component shows, and the
// pieces a split point makes. A component shows its picture stretched over
// its rectangle, turned by quarter turns and mirrored; the rectangles here
// are in the component's own units and the regions in the unturned,
// unmirrored picture's pixels, so that a cut shows the same thing in a new
// component that keeps the turn and the mirroring.
#include "model/components/core/UVellComGraphics.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>
#include <vector>

class QImage;

namespace UImageCropGeometry {

// What a split makes: BmVH four pieces, BmV a top and a bottom one, BmH a
// left and a right one. The number is kept in the options.
enum class TBreakMode { BmVH, BmV, BmH, BmCancel };
enum class TCropType { ctCrop, ctBreak };
// What the crop toolbar asks for.
enum class TCropMode { cmCrop, cmClone, cmCopy, cmCancel };

// How a component shows its picture.
struct TPictureView {
    QSizeF ComSize;    // the component's width and height
    QSize BitmapSize;  // the picture's pixels
    UVellComGraphics::TRotationAngle Rotation = UVellComGraphics::TRotationAngle::TdZero;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
};

// The rectangle cut back to the component's local rectangle; none when the
// two do not overlap or what is left has no area.
std::optional<QRectF> ClampToCom(const QRectF& rect, const QSizeF& comSize);

// The picture's pixels under a local rectangle of the component. Each edge
// is rounded on its own, so that neighbouring rectangles share their edges
// in the picture too; the result lies inside the picture.
QRect SourceRegionOf(const QRectF& localRect, const TPictureView& view);

// The region of the picture as a picture of its own (never a shared copy of
// the source); null when the region is empty or the source is null.
QImage CutRegion(const QImage& source, const QRect& region);

struct TBreakPiece {
    QRectF LocalRect;  // in the component's local units
};

// The mode a split at a local point (already rounded) really makes: a point
// on or outside the border splits only along the line that still crosses
// the component; BmCancel when no line crosses it.
TBreakMode EffectiveBreakMode(TBreakMode mode, const QPoint& at, const QSizeF& comSize);

// The pieces of a split at a local point, in reading order (top-left first);
// empty when the point does not split the component.
std::vector<TBreakPiece> BreakPieces(TBreakMode mode, const QPoint& at, const QSizeF& comSize);

} // namespace UImageCropGeometry
