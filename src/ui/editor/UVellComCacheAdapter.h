#pragma once
// The component entry the cache makes unless another class is registered:
// a component whose picture is neither held nor stored is painted through
// the cache's adapter, and the picture is stored for the next time.
#include "ui/editor/UVellComCache.h"

class TVellComCacheAdapter : public TVellComCache {
public:
    using TVellComCache::TVellComCache;

    // The held or stored picture; without one, a new one from the adapter.
    // Null when the adapter paints nothing (or fails).
    QImage GetSnapBitmap() override;

    static std::unique_ptr<TVellComCache> Create(TVellPageCache& pageCache, const QString& comID)
    {
        return std::make_unique<TVellComCacheAdapter>(pageCache, comID);
    }
};
