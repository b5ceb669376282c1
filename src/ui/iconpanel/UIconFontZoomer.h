#pragma once
// The zoomer of the vector picker: the glyph under the mouse, 60 pixels
// high, with its keys below.
#include "ui/iconpanel/UIconZoomer.h"

class TVellSvgAsset;

class TIconFontZoomer : public TIconZoomerBase {
public:
    explicit TIconFontZoomer(QWidget* parent) : TIconZoomerBase(parent) {}
    // Borrowed; null changes nothing but repaints.
    void SetSourceData(TVellSvgAsset* asset);
    TVellSvgAsset* Asset() const { return FAsset; }

protected:
    void PaintIcon(QPainter& painter, const QRectF& area) override;

private:
    TVellSvgAsset* FAsset = nullptr;
};
