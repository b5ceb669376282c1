#include "libraries/icons/panel/UIconFontZoomer.h"

#include "libraries/icons/UVellSvgAsset.h"

#include "components/UVellSvgGlyph.h"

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
