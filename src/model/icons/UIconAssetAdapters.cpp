/*
 * Answers the getters from the borrowed library icon, which must outlive its adapter.
 */
#include "model/icons/UIconAssetAdapters.h"

#include "model/icons/UVellIconAsset.h"
#include "model/icons/UVellSvgAsset.h"

QString TIconAssetAdapter::GetURL() const { return FAsset.URL(); }

QString TIconAssetAdapter::GetID() const { return FAsset.ID(); }

const QImage* TIconAssetAdapter::GetBitmap() const
{
    // Refreshed on each call, so a pointer from an earlier call then sees the new picture.
    FBitmap = FAsset.Bitmap();
    return FBitmap.isNull() ? nullptr : &FBitmap;
}

QString TSvgAssetAdapter::GetURL() const { return FAsset.URL(); }

QString TSvgAssetAdapter::GetFontName() const { return FAsset.LibName(); }

int TSvgAssetAdapter::GetFontCode() const { return FAsset.Code(); }
