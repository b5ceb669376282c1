#pragma once
// One component of a stored page picture: where it lies on the page, the
// few properties an export needs beside the picture, and optionally its own
// picture, a PNG file in the cache folder named by the page, the page's code
// and the component. Links are never kept on disk.
#include <QImage>
#include <QRectF>
#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <memory>

class TVellPageCache;

class TVellComCache {
public:
    TVellComCache(TVellPageCache& pageCache, const QString& comID);
    virtual ~TVellComCache() = default;
    TVellComCache(const TVellComCache&) = delete;
    TVellComCache& operator=(const TVellComCache&) = delete;

    TVellPageCache& PageCache() const { return FPageCache; }

    // A "control" element of the page file's "comData".
    void LoadFromXml(pugi::xml_node element);
    void SaveToXml(pugi::xml_node element) const;

    // The held picture, else the stored file (then held); null when neither
    // gives one.
    virtual QImage GetSnapBitmap();
    // Keeps the picture and stores it in place of the earlier file; on a
    // failure the file name is cleared (and the file gone). False then.
    bool SetBitmap(const QImage& image);
    // Deletes the stored file (errors ignored) and forgets its name.
    void Clear();
    // The file this component's picture goes to; empty when one of the
    // names it is made of may not name a file.
    QString ImageFileName() const;

    QString ComID;
    // The file name of the stored picture, empty when none.
    QString ComBmpID;
    QRectF BoundsRect;
    int ZOrder = 0;
    QString RemarkText;
    QString ExternalURL;
    bool IsCommentCom = false;
    bool IsOverBoundsComment = false;

private:
    QImage StoredBitmap() const;

    TVellPageCache& FPageCache;
    QImage FBitmap;
};

// Makes the entry of one component for a page entry: the cache's class
// registry holds one of these.
using TVellComCacheClass =
        std::function<std::unique_ptr<TVellComCache>(TVellPageCache& pageCache, const QString& comID)>;
