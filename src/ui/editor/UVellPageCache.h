#pragma once
// One stored page picture: how it was made, the page's title, where the
// page content's origin lies in it and the scale really used. The picture
// itself is a PNG file in the cache folder named by the page ID; it is read
// when first asked for.
#include "ui/editor/UVellPageCacheQuery.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>

class TVellPageCache : public TVellPageCacheQueryParameter {
public:
    TVellPageCache(const QString& folder, const QString& pageID);

    // Also "title", "offset" and "actualScale" (which defaults to the scale).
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

    // The picture's and the entry's file, empty for an ID that may not
    // name a file.
    QString ImageFileName() const;
    QString PageFileName() const;

private:
    QString FFolder;
    QImage FBitmap;
    QByteArray FPng;
};
