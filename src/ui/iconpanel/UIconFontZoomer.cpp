/*
 * Draws the SVG glyph of the last asset it was given into the area passed to PaintIcon, and draws
 * nothing before there is one.
 */
#include "ui/iconpanel/UIconFontZoomer.h"

#include "model/icons/UVellSvgAsset.h"

#include "model/components/core/UVellSvgGlyph.h"

#include <QPainter>

void TIconFontZoomer::SetSourceData(TVellSvgAsset* asset)
{
    if (asset) {
        FAsset = asset;
        SetText(asset->DisplaySearchKey());
        resize(ZoomerSize, ZoomerSize);
    }
    update();
}

void TIconFontZoomer::PaintIcon(QPainter& painter, const QRectF& area)
{
    if (FAsset)
        DrawSvgGlyph(painter, FAsset->SvgBytes(), area, Qt::black);
}
