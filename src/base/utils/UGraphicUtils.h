#pragma once
// Bitmap work of every drawing part: painting controls into bitmaps
// (snapshots, thumbnails, drag images, exports), fitting, cropping, rotating
// and recolouring bitmaps, skin drawing, crisp lines and text blocks.
//
// Bitmaps are QImage in Format_ARGB32_Premultiplied with the bitmap scale
// (device pixels per logical pixel) as devicePixelRatio. Sizes and regions
// are in bitmap pixels. A new bitmap starts transparent unless said
// otherwise; "no bitmap" is a null QImage.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace Fmx {
class TControl;
}

// A transparent bitmap of the pixel size with the bitmap scale.
QImage NewBitmap(int width, int height, qreal scale = 1);

// ---- Painting controls into bitmaps. Rounding to whole pixels is to the
// nearest with ties to even.

// The control's size at scale 1.
QImage ControlToBitmap(Fmx::TControl& control);
// Size times the scales (rounded), bitmap scale 1, the control filling it.
QImage ControlToBitmapScaled(Fmx::TControl& control, qreal scaleX, qreal scaleY);
// Size times scale on the background colour; cropped to clip (times scale,
// sides truncated) when clip is neither empty nor the local rectangle.
// Null on any error.
QImage RenderControlBitmap(Fmx::TControl* control, const QRectF& clip, Fmx::TAlphaColor background, qreal scale);
// Null for an empty region. Without a target size (0 or less either way): the region
// times scale cut from RenderControlBitmap. With one: the region fitted into
// it by FitBitmapIntoSize. Null on any error.
QImage RenderControlRegion(Fmx::TControl* control, const QRectF& region, const QSize& targetSize, qreal scale,
                           Fmx::TAlphaColor background);
// One bitmap over the union of the controls' bounds at the scale of the
// first control's window, each control at its offset. Null for no controls
// and on any error.
QImage RenderControlsBitmap(const QList<Fmx::TControl*>& controls);

// ---- Fitting, cropping and transforming.

// The region letterboxed into a new bitmap of the target size. Null for a
// missing or empty bitmap or region, or a target without area.
QImage FitBitmapIntoSize(const QImage& bitmap, const QRectF& region, const QSize& target);
// Shrunk to fit when larger, never enlarged, centred on a new bitmap of the
// target size. Null for a missing or empty bitmap.
QImage FitBitmapThumbnail(const QImage& bitmap, const QSize& target);
// In place, never enlarging: keeping the ratio, by the smaller side ratio
// when below 1; otherwise each side clamped on its own.
void ShrinkBitmap(QImage& bitmap, const QSize& size, bool keepRatio);
// A copy shrunk to fit the square and centred on a transparent square.
QImage MakeSquareBitmap(const QImage& bitmap, int side);
QImage CropBitmap(const QImage& bitmap, const QRect& region);
// In place, about the centre; the bitmap grows to the rotated corners' bounds.
void RotateBitmap(QImage& bitmap, qreal degrees);
// In place: 1 mirrors horizontally, 2 vertically, anything else nothing.
void FlipBitmap(QImage& bitmap, int mode);
// A copy in which every pixel takes the colour's RGB and keeps its alpha.
QImage RecolorBitmap(const QImage& bitmap, Fmx::TAlphaColor color);
// Recoloured black on a light background, white on a dark one.
QImage ContrastBitmap(const QImage& bitmap, Fmx::TAlphaColor background);
// Loads the file when it exists; returns whether the bitmap was replaced. A
// null pointer raises EPlainError "UnKnown Error.".
bool LoadBitmapFromFile(QImage* bitmap, const QString& fileName);
// Raises EPlainError for a missing or undecodable resource and "UnKnown
// Error." for a null pointer.
void LoadBitmapFromResource(QImage* bitmap, const QString& key);
// As LoadBitmapFromResource without raising; returns whether it loaded.
bool TryLoadBitmapFromResource(QImage* bitmap, const QString& key);

// ---- Skin drawing (see Fmx::TCanvas for the slicing rules).

void DrawNineGridBitmap(Fmx::TCanvas& canvas, const QImage& bitmap, const QRect& centre, int parts,
                        bool drawWholeWhenSmaller, bool highSpeed, bool overlap, bool shrinkEdges, bool drawCentre,
                        const QRectF& target, float opacity);
void DrawThreeSliceBitmap(Fmx::TCanvas& canvas, const QImage& bitmap, const QRectF& target, bool anchorAtEnd,
                          float opacity, bool vertical, int cutB, int cutA);

// ---- Lines, shapes and text.

// A one-pixel line on whole-pixel centres. flag picks the other of the two
// half-pixel offset pairs.
void DrawCrispLine(Fmx::TCanvas& canvas, Fmx::TAlphaColor color, bool flag, float opacity, QPointF from, QPointF to);
// Fills the rounded rectangle and, with border, strokes a one-pixel border
// just inside it.
void FillRoundRectBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor borderColor, bool withBorder,
                           Fmx::TAlphaColor fillColor, float opacity, float radius);
// With the canvas's font and fill.
void DrawTextInRect(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text, Fmx::TTextTrimming trimming,
                    Fmx::TTextAlign vertAlign, Fmx::TTextAlign horzAlign, bool rightToLeft, float opacity,
                    bool wordWrap);
// 0 for no text; else the text width and a third of the font size, each
// rounded up.
qreal TextWidthPadded(Fmx::TCanvas& canvas, const QString& text);
// The size of a text block wrapped to width (a little less, for margins),
// rounded up. Raises EPlainError "Width is too small!" for width <= 0.
QSizeF MeasureTextBlock(Fmx::TCanvas& canvas, const QString& text, qreal width);
// The desktop's font family in the style and size (the desktop's size for
// size <= 0), and a solid fill of the colour.
void ApplySystemCanvasFont(Fmx::TCanvas& canvas, Fmx::TAlphaColor color, Fmx::TFontStyles style, float size);
