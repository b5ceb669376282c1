#pragma once
// Bitmap work of the drawing parts: fitting, shrinking, rotating and
// recolouring bitmaps, and a bordered rounded rectangle.
//
// Bitmaps are QImage in Format_ARGB32_Premultiplied with the bitmap scale
// (device pixels per logical pixel) as devicePixelRatio. Sizes and regions
// are in bitmap pixels. A new bitmap starts transparent unless said
// otherwise; "no bitmap" is a null QImage.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"

#include <QImage>
#include <QRectF>
#include <QSize>

// A transparent bitmap of the pixel size with the bitmap scale.
QImage NewBitmap(int width, int height, qreal scale = 1);

// ---- Fitting and transforming.

// Shrunk to fit when larger, never enlarged, centred on a new bitmap of the
// target size. Null for a missing or empty bitmap.
QImage FitBitmapThumbnail(const QImage& bitmap, const QSize& target);
// In place, never enlarging: keeping the ratio, by the smaller side ratio
// when below 1; otherwise each side clamped on its own.
void ShrinkBitmap(QImage& bitmap, const QSize& size, bool keepRatio);
// A copy shrunk to fit the square and centred on a transparent square.
QImage MakeSquareBitmap(const QImage& bitmap, int side);
// In place, about the centre; the bitmap grows to the rotated corners' bounds.
void RotateBitmap(QImage& bitmap, qreal degrees);
// A copy in which every pixel takes the colour's RGB and keeps its alpha.
QImage RecolorBitmap(const QImage& bitmap, Fmx::TAlphaColor color);
// Recoloured black on a light background, white on a dark one.
QImage ContrastBitmap(const QImage& bitmap, Fmx::TAlphaColor background);

// ---- Shapes.

// Fills the rounded rectangle and, with border, strokes a one-pixel border
// just inside it.
void FillRoundRectBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor borderColor, bool withBorder,
                           Fmx::TAlphaColor fillColor, float opacity, float radius);
