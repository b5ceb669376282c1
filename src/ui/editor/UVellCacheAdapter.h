#pragma once
// Paints pages for the page picture cache on the main window's page worker:
// a page not on the canvas is opened first, the way the page tree opens it.
#include "ui/editor/UVellPageSnapshotCache.h"

#include <functional>

class TVellPage;
class TVellPageWorker;

class TVellCacheAdapter : public ICacheAdapter {
public:
    using TFindPage = std::function<TVellPage*(const QString& pageID)>;
    // Puts the page on the canvas; false when it could not.
    using TOpenPage = std::function<bool(TVellPage* page)>;

    // Without openPage the worker loads the page itself.
    TVellCacheAdapter(TVellCacheManager& manager, TVellPageWorker& worker, TFindPage findPage,
                      TOpenPage openPage = nullptr);

    TVellAbstractNode* GetPage(const QString& pageID) override;
    std::unique_ptr<TVellPageCache> SnapPageBitmap(const TVellPageCacheQueryParameter& query) override;

private:
    bool ShowPage(TVellPage* page);

    TVellCacheManager& FManager;
    TVellPageWorker& FWorker;
    TFindPage FFindPage;
    TOpenPage FOpenPage;
};
