#include "ui/editor/UVellComCacheAdapter.h"

#include "ui/editor/UVellPageCache.h"
#include "ui/editor/UVellPageSnapshotCache.h"

#include <exception>

QImage TVellComCacheAdapter::GetSnapBitmap()
{
    QImage image = TVellComCache::GetSnapBitmap();
    if (!image.isNull())
        return image;
    ICacheAdapter* adapter = PageCache().CacheAdapter();
    if (!adapter)
        return QImage();
    try {
        image = adapter->SnapComBitmap(*this);
    } catch (const std::exception&) {
        return QImage();
    }
    if (image.isNull())
        return QImage();
    // A picture that cannot be stored is still the answer: SetBitmap holds
    // it either way.
    SetBitmap(image);
    return image;
}
