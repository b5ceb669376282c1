#pragma once
// Drawing steps the web and desktop widget kinds share: the filled box with
// its one-pixel border, the crisp separator line, the item areas that make
// each drawn item reachable through its own link, and the shared skin
// pictures (the sub-menu arrow, check and radio marks, separator rows).
#include "platform/fmx/TCanvas.h"

#include <QImage>
#include <QRectF>

#include <cmath>

class TVellComponent;

// Fills rect and, with the border on, outlines it one pixel inside.
void FillBoxBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor fill, bool borderVisible,
                     Fmx::TAlphaColor border);
// A one-pixel horizontal line over the pixel row that starts at y.
void DrawCrispHLine(Fmx::TCanvas& canvas, qreal left, qreal right, qreal y, Fmx::TAlphaColor colour);
// The smallest whole number not below value.
inline float CeilF(qreal value)
{
    return float(std::ceil(value));
}

// The shared skin pictures of the catalogue in use.
enum class TSharedPicture { Separator, CheckMark, Dot, HLine };
QImage SharedPicture(TSharedPicture which);
// The height of a separator row of a menu.
float SeparatorRowHeight();
