#pragma once
// A library icon presented as the icon value a component takes, so that the
// icon panel, the canvas and the main window hand an icon over without
// copying it first. An adapter borrows the library icon (the library owns
// it); a component assigns from the adapter into its own value and never
// keeps the adapter.
#include "model/components/core/UWorkerTypes.h"

#include <QImage>

class TVellIconAsset;
class TVellSvgAsset;

class TIconAssetAdapter : public IIconAssetData {
public:
    explicit TIconAssetAdapter(TVellIconAsset& asset) : FAsset(asset) {}

    QString GetURL() const override;
    QString GetID() const override;
    // The library icon's picture; null when the icon has none.
    const QImage* GetBitmap() const override;

private:
    TVellIconAsset& FAsset;
    // The picture handed out lives as long as the adapter.
    mutable QImage FBitmap;
};

class TSvgAssetAdapter : public ISvgAssetData {
public:
    explicit TSvgAssetAdapter(TVellSvgAsset& asset) : FAsset(asset) {}

    // The SVG file of the glyph.
    QString GetURL() const override;
    // The name of the icon's library.
    QString GetFontName() const override;
    int GetFontCode() const override;

private:
    TVellSvgAsset& FAsset;
};
