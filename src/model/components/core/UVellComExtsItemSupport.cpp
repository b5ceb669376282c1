/*
 * Draws pixel-aligned boxes and lines for the widget kinds and hands out pictures from the
 * component model manager. Half-pixel offsets put one-pixel strokes on whole pixel rows, and the
 * separator row height comes from a picture fetched through the same lookup.
 */
#include "model/components/core/UVellComExtsItemSupport.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <cmath>

void FillBoxBordered(Fmx::TCanvas& canvas, const QRectF& rect, Fmx::TAlphaColor fill, bool borderVisible,
                     Fmx::TAlphaColor border)
{
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, Opaque, SolidFill(fill));
    // A stroke is centred on its path, so the half-pixel inset keeps it inside the fill: from a
    // left edge of 10 it runs at 10.5 and covers 10 to 11.
    if (borderVisible)
        canvas.DrawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, Opaque, SolidStroke(border));
}

void DrawCrispHLine(Fmx::TCanvas& canvas, qreal left, qreal right, qreal y, Fmx::TAlphaColor colour)
{
    // floor also rounds negatives down, unlike a cast: 12.7 gives 12.5 and -0.3 gives -0.5.
    const qreal centre = std::floor(y) + 0.5;
    canvas.DrawLine(QPointF(left, centre), QPointF(right, centre), Opaque, SolidStroke(colour));
}

QImage SharedPicture(TSharedPicture which)
{
    const TVellComModelManager& models = ComModelManager();
    switch (which) {
    case TSharedPicture::Separator:
        return models.SeparatorBmp();
    case TSharedPicture::CheckMark:
        return models.CheckMarkBmp();
    case TSharedPicture::Dot:
        return models.DotBmp();
    case TSharedPicture::HLine:
        return models.HLineBmp();
    }
    return {};
}

float SeparatorRowHeight()
{
    // Without the picture a separator row still takes a few pixels, so
    // that rows never collapse onto each other.
    const QImage line = SharedPicture(TSharedPicture::HLine);
    return line.isNull() ? 5 : float(line.height());
}
