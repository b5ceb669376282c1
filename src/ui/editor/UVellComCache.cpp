/*
 * Moves one component's data between memory, the page's XML and a PNG in the cache folder. The XML
 * carries the properties but neither the picture nor its file name; that name is derived again
 * from the page, key and component IDs when the picture is needed. The page entry supplies the
 * folder and does the writing and removing of files, so it must outlive this object.
 */
#include "ui/editor/UVellComCache.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "ui/editor/UVellPageCache.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>


TVellComCache::TVellComCache(TVellPageCache& pageCache, const QString& comID) : ComID(comID), FPageCache(pageCache)
{
}

QString TVellComCache::ImageFileName() const
{
    const QString& page = FPageCache.PageID;
    const QString& key = FPageCache.Key;
    // All three parts must pass before they become part of a path. With page "p1", key "k2" and
    // component "c3", if accepted, the name is "p1-k2-c3.png".
    if (!TVellPageCacheQueryParameter::IsValidFileID(page) || !TVellPageCacheQueryParameter::IsValidFileID(key) ||
        !TVellPageCacheQueryParameter::IsValidFileID(ComID))
        return QString();
    return page + QLatin1Char('-') + key + QLatin1Char('-') + ComID + QStringLiteral(".png");
}

void TVellComCache::LoadFromXml(pugi::xml_node element)
{
    // Replaces the ID given to the constructor, which also changes the file name that
    // ImageFileName derives.
    ComID = GetXmlAttrText(element, QStringLiteral("ID"), QString());
    ZOrder = GetXmlAttrInt(element, QStringLiteral("ZOrder"), 0);
    BoundsRect = TextToMargin(GetXmlAttrText(element, QStringLiteral("boundsRect"), QString()));
    const pugi::xml_node props = element.child("controlProperty");
    ExternalURL = GetXmlAttrText(props, QStringLiteral("externalUrl"), QString());
    IsCommentCom = GetXmlAttrBool(props, QStringLiteral("commentCom"), false);
    IsOverBoundsComment = GetXmlAttrBool(props, QStringLiteral("overBoundsComment"), false);
    // The remark is URL-encoded element text, mirroring SaveToXml; a missing element reads as
    // empty text.
    RemarkText = URLDecodeSafe(QString::fromUtf8(props.child("remarkText").text().get()));
}

void TVellComCache::SaveToXml(pugi::xml_node element) const
{
    SetXmlAttrText(element, QStringLiteral("ID"), ComID);
    SetXmlAttrInt(element, QStringLiteral("ZOrder"), ZOrder);
    SetXmlAttrText(element, QStringLiteral("boundsRect"), MarginToText(BoundsRect));
    // Appends without looking for an existing child, so the element should be a fresh one: after a
    // second save, loading would still read the first controlProperty.
    pugi::xml_node props = element.append_child("controlProperty");
    SetXmlAttrText(props, QStringLiteral("externalUrl"), ExternalURL);
    SetXmlAttrBool(props, QStringLiteral("commentCom"), IsCommentCom);
    SetXmlAttrBool(props, QStringLiteral("overBoundsComment"), IsOverBoundsComment);
    props.append_child("remarkText").text().set(URLEncodeSafe(RemarkText).toUtf8().constData());
    element.append_child("links");
}

QImage TVellComCache::StoredBitmap() const
{
    const QString name = ImageFileName();
    if (name.isEmpty())
        return QImage();
    const QString file = FPageCache.Folder() + QLatin1Char('/') + name;
    const QFileInfo info(file);
    // isFile follows symbolic links, so links need their own test to be refused.
    if (!info.isFile() || info.isSymLink())
        return QImage();
    QImage image;
    // A file that does not decode as PNG leaves the image null, which callers treat as no stored
    // picture.
    image.load(file, "PNG");
    return image;
}

QImage TVellComCache::GetSnapBitmap()
{
    if (!FBitmap.isNull())
        return FBitmap;
    const QImage image = StoredBitmap();
    if (!image.isNull()) {
        FBitmap = image;
        // Loading the XML does not set this name, so it is noted here to let a later Clear remove
        // the file.
        ComBmpID = ImageFileName();
    }
    return FBitmap;
}

bool TVellComCache::SetBitmap(const QImage& image)
{
    // Held before anything is stored, so the picture stays available even when false is returned.
    // A null image drops the held picture and leaves the stored file alone.
    FBitmap = image;
    if (image.isNull())
        return true;
    // Must come before the new name is noted: the earlier file may have another name if an ID or
    // the key has changed since.
    Clear();
    const QString name = ImageFileName();
    if (name.isEmpty())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so a failed encoding never reaches the cache folder.
    if (!image.save(&buffer, "PNG") || !FPageCache.WriteCacheFile(name, png))
        return false;
    ComBmpID = name;
    return true;
}

// The held picture survives this, so GetSnapBitmap can still return it.
void TVellComCache::Clear()
{
    if (!ComBmpID.isEmpty())
        FPageCache.RemoveCacheFile(ComBmpID);
    ComBmpID.clear();
}
