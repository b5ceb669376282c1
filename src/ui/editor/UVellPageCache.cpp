/*
 * Keeps one page picture in two forms, a decoded image and its PNG bytes, backed by a file in the
 * cache folder. Bitmap fills the image from the file on demand, while GetResourceStream and
 * CopyFileTo prefer what is held in memory. The index entry goes through the base class first and
 * then adds the fields of the picture itself.
 */
#include "ui/editor/UVellPageCache.h"

#include "base/core/GeometryText.h"
#include "base/utils/UXmlHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TVellPageCache::TVellPageCache(const QString& folder, const QString& pageID)
    : TVellPageCacheQueryParameter(pageID), FFolder(folder)
{
}

QString TVellPageCache::ImageFileName() const
{
    return IsValidFileID(PageID) ? FFolder + QLatin1Char('/') + PageID : QString();
}

QString TVellPageCache::PageFileName() const
{
    return IsValidFileID(PageID) ? FFolder + QLatin1Char('/') + PageID + QStringLiteral("-cache.xml") : QString();
}

void TVellPageCache::LoadFromXml(pugi::xml_node element)
{
    // The base must load first: the Scale it reads is the default for actualScale below.
    TVellPageCacheQueryParameter::LoadFromXml(element);
    Title = GetXmlAttrText(element, QStringLiteral("title"), QString());
    BitmapOffsetRelativeContent = TextToPointF(GetXmlAttrText(element, QStringLiteral("offset"), QString()));
    ActualScale = GetXmlAttrFloat(element, QStringLiteral("actualScale"), Scale);
}

void TVellPageCache::SaveToXml(pugi::xml_node element) const
{
    TVellPageCacheQueryParameter::SaveToXml(element);
    SetXmlAttrText(element, QStringLiteral("title"), Title);
    SetXmlAttrText(element, QStringLiteral("offset"), PointFToText(BitmapOffsetRelativeContent));
    SetXmlAttrFloat(element, QStringLiteral("actualScale"), ActualScale);
}

bool TVellPageCache::IsEqualQuery(const TVellPageCacheQueryParameter& query) const
{
    const QString file = ImageFileName();
    // The base comparison ignores Encrypt, so it is tested here; the disk is asked last, only once
    // the query matches.
    return !Encrypt && !file.isEmpty() && TVellPageCacheQueryParameter::IsEqualQuery(query) &&
           QFileInfo(file).isFile();
}

const QImage& TVellPageCache::Bitmap()
{
    // A failed load leaves the image null, so the next call tries the file again.
    if (FBitmap.isNull() && !Encrypt) {
        const QString file = ImageFileName();
        if (!file.isEmpty() && !QFileInfo(file).isSymLink())
            FBitmap.load(file, "PNG");
    }
    return FBitmap;
}

QByteArray TVellPageCache::GetResourceStream() const
{
    // SetBitmap clears these bytes, so SetEncodedBitmap has to be called after it, not before.
    if (!FBitmap.isNull() && !FPng.isEmpty())
        return FPng;
    // Bytes encoded here are not kept; each further call encodes again.
    if (!FBitmap.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return FBitmap.save(&buffer, "PNG") ? bytes : QByteArray();
    }
    QFile file(ImageFileName());
    if (Encrypt || ImageFileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TVellPageCache::CopyFileTo(const QString& fileName) const
{
    if (fileName.isEmpty() || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    const bool png = QFileInfo(fileName).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    // QSaveFile writes to a temporary file until commit, so an early return below leaves an
    // existing target file untouched.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (png || FBitmap.isNull()) {
        const QByteArray bytes = GetResourceStream();
        if (bytes.isEmpty() || out.write(bytes) != bytes.size())
            return false;
    } else if (!FBitmap.save(&out, QFileInfo(fileName).suffix().toLatin1().constData())) {
        return false;
    }
    return out.commit();
}
