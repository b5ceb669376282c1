#pragma once
// Builds the private drawing bitmap of a picture component from the shared
// picture, which it never changes: the fit mode places the picture in the
// component, the flips mirror it, and a clip shape other than the plain
// rectangle cuts everything outside its outline away. The bitmap is made at
// the screen's scale for sharp output, lowered in whole steps so that it never
// exceeds the largest bitmap the canvas takes.
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellTypes.h"
#include "platform/fmx/TPathData.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

// Largest side of a bitmap the canvas takes.
inline constexpr int MaxCanvasBitmapSide = 16384;

struct TImageFitInput {
    TImageFitMode FitMode = TImageFitMode::fmStretch;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    TRotationAngle Rotation = TRotationAngle::TdZero;
    TShapeType ClipShape = TShapeType::SbRectangle;
    // The clip outline's corner radius in component units.
    float Radius = 0;
    bool BorderVisible = false;
    float BorderThickness = 1;
    // The component's size, in component units.
    QSizeF Size;
    // The screen's scale (device pixels per unit).
    float Scale = 1;
    int MaxBitmapSide = MaxCanvasBitmapSide;
    // The picture's own size when the source is a reduced decode of it;
    // empty when the source is the picture at its own size. Placement
    // follows the own size, so centre and tile show the same part either way.
    QSize PictureSize;
    // The part of the picture's frame (component units, turned back for a
    // quarter turn) to build; empty builds the whole. A component far larger
    // than the screen builds only the part the screen shows.
    QRectF Part;
};

struct TImageFitResult {
    // Null when there was nothing to build or the build failed.
    QImage Bitmap;
    // The clip outline in component units (empty for a plain rectangle); a
    // border follows it.
    Fmx::TPathData ClipPath;
    // The part of the frame the bitmap covers (component units); empty when
    // it covers the whole frame.
    QRectF Part;
};

class QPainter;

// Device pixels per component unit of a painter, in whole steps of at least
// 1, so that a zoom or a scaled screen gets sharp pictures without a rebuild
// on every small change. Scales multiplied by nested groups never make a
// bitmap of that size much larger than the painter's device: a picture blown
// up past the screen gains nothing from more pixels.
float BitmapScaleOf(QPainter& painter, QSizeF size);
// The part of a component of that size (its local units) that the painter's
// device shows, when a whole bitmap at that scale would hold far more pixels
// than the device; empty when the whole is built.
QRectF ShownPartOf(QPainter& painter, QSizeF size, float scale);
// A plain rectangle: the rectangle shape without rounded corners.
bool IsPlainRectangleClip(TShapeType shape, float radius);
// The scale lowered in whole steps until both sides fit the limit; where
// even a scale of 1 passes it, the scale below 1 at which the longer side
// just fits, so that the bitmap is drawn scaled up.
float LoweredScale(QSizeF size, float scale, int maxSide);
// The source and destination rectangles of one fit mode for a picture of
// that size in a target of that size (in target pixels).
void FitRects(TImageFitMode mode, QSizeF picture, QSizeF target, QRectF& source, QRectF& destination);
// The picture placed in a new transparent bitmap of the target's size, made
// at scale device pixels per unit: a picture pixel is one unit, so that the
// centre and tile modes show the same part of the picture at every zoom.
// A picture given reduced says its own size in ownSize. A window (target
// pixels) makes a bitmap of that part of the target only.
QImage FitPicture(const QImage& picture, TImageFitMode mode, QSizeF target, float scale = 1, QSize ownSize = {},
                  QRect window = {});
// The size in device pixels at which a picture of that own size is drawn by
// the build of that input: a decode at this size loses nothing on screen.
QSize ShownPictureSize(QSize ownSize, const TImageFitInput& input);
// The whole build; never raises.
TImageFitResult BuildDrawingBitmap(const QImage& source, const TImageFitInput& input);
