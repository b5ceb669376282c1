#pragma once
// One stored page picture: how it was made, the page's title, where the
// page content's origin lies in it and the scale really used. The picture
// itself is a PNG file in the cache folder named by the page ID; it is read
// when first asked for.
#include "ui/editor/UVellPageCacheQuery.h"

#include "ui/editor/UVellComCache.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>

#include <memory>
#include <mutex>
#include <vector>

class ICacheAdapter;

class TVellPageCache : public TVellPageCacheQueryParameter {
public:
    TVellPageCache(const QString& folder, const QString& pageID);

    // Also "title", "offset" and "actualScale" (which defaults to the scale),
    // and with IncludeComData the component entries under "comData" (read
    // in place of the ones held).
    void LoadFromXml(pugi::xml_node element) override;
    void SaveToXml(pugi::xml_node element) const override;
    // An equal query whose picture file exists and is stored plainly.
    bool IsEqualQuery(const TVellPageCacheQueryParameter& query) const override;

    QString Title;
    QPointF BitmapOffsetRelativeContent;
    float ActualScale = 1;

    // The picture, read from its file when not held yet; null when it
    // cannot be read.
    const QImage& Bitmap();
    void SetBitmap(const QImage& image)
    {
        FBitmap = image;
        FPng.clear();
    }
    bool HasLoadedBitmap() const { return !FBitmap.isNull(); }
    // The held picture's PNG bytes once encoded, so that they are not
    // encoded again when the picture is also copied out.
    void SetEncodedBitmap(const QByteArray& png) { FPng = png; }
    // The PNG bytes: of the held picture, else of the file.
    QByteArray GetResourceStream() const;
    // Writes the picture to the file (format by its extension; PNG bytes
    // are copied unchanged), creating its folder; false on any error.
    bool CopyFileTo(const QString& fileName) const;

    QString Folder() const { return FFolder; }
    // The picture's and the entry's file, empty for an ID that may not
    // name a file.
    QString ImageFileName() const;
    QString PageFileName() const;

    // ---- Component entries.
    const std::vector<std::unique_ptr<TVellComCache>>& ComCacheItems() const { return FComCacheItems; }
    // A new entry appended for the component; null for an empty ID.
    TVellComCache* AddComCache(const QString& comID);
    // Forgets every component entry, deleting their stored pictures.
    void ClearComData();
    // The page was painted anew: its component data no longer fit.
    void Update() { ClearComData(); }

    // The class of the component entries this entry makes: the cache's
    // registered one; the painting adapter entry until it is set.
    void SetComCacheClass(TVellComCacheClass create) { FComCacheClass = std::move(create); }

    // Paints component pictures not stored yet; not owned, may be null.
    ICacheAdapter* CacheAdapter() const { return FCacheAdapter; }
    void SetCacheAdapter(ICacheAdapter* adapter) { FCacheAdapter = adapter; }
    // The cache's lock over its folder's files, held while an entry writes
    // or deletes one; not owned, may be null.
    void SetDiskLock(std::mutex* lock) { FDiskLock = lock; }
    // Writes a file of the folder through a temporary file; deletes one.
    // Only plain names of the folder's own files are taken.
    bool WriteCacheFile(const QString& name, const QByteArray& bytes);
    void RemoveCacheFile(const QString& name);

private:
    static bool IsCacheFileName(const QString& name);
    std::unique_ptr<TVellComCache> NewComCache(const QString& comID);

    QString FFolder;
    QImage FBitmap;
    QByteArray FPng;
    std::vector<std::unique_ptr<TVellComCache>> FComCacheItems;
    TVellComCacheClass FComCacheClass;
    ICacheAdapter* FCacheAdapter = nullptr;
    std::mutex* FDiskLock = nullptr;
};
