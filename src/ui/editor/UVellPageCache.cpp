#include "ui/editor/UVellPageCache.h"

#include "base/core/GeometryText.h"
#include "base/utils/UXmlHelpers.h"
#include "ui/editor/UVellComCacheAdapter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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
    TVellPageCacheQueryParameter::LoadFromXml(element);
    Title = GetXmlAttrText(element, QStringLiteral("title"), QString());
    BitmapOffsetRelativeContent = TextToPointF(GetXmlAttrText(element, QStringLiteral("offset"), QString()));
    ActualScale = GetXmlAttrFloat(element, QStringLiteral("actualScale"), Scale);
    // The pictures stay: the entries read here name the same files.
    FComCacheItems.clear();
    if (!IncludeComData)
        return;
    for (pugi::xml_node control : element.child("comData").children("control")) {
        std::unique_ptr<TVellComCache> item = NewComCache(QString());
        item->LoadFromXml(control);
        item->ComBmpID = QFileInfo::exists(FFolder + QLatin1Char('/') + item->ImageFileName()) &&
                                 !item->ImageFileName().isEmpty()
                             ? item->ImageFileName()
                             : QString();
        FComCacheItems.push_back(std::move(item));
    }
}

void TVellPageCache::SaveToXml(pugi::xml_node element) const
{
    TVellPageCacheQueryParameter::SaveToXml(element);
    SetXmlAttrText(element, QStringLiteral("title"), Title);
    SetXmlAttrText(element, QStringLiteral("offset"), PointFToText(BitmapOffsetRelativeContent));
    SetXmlAttrFloat(element, QStringLiteral("actualScale"), ActualScale);
    if (!IncludeComData)
        return;
    element.remove_child("comData");
    pugi::xml_node data = element.append_child("comData");
    for (const auto& item : FComCacheItems)
        item->SaveToXml(data.append_child("control"));
}

TVellComCache* TVellPageCache::AddComCache(const QString& comID)
{
    if (comID.isEmpty())
        return nullptr;
    FComCacheItems.push_back(NewComCache(comID));
    return FComCacheItems.back().get();
}

std::unique_ptr<TVellComCache> TVellPageCache::NewComCache(const QString& comID)
{
    std::unique_ptr<TVellComCache> item = FComCacheClass ? FComCacheClass(*this, comID) : nullptr;
    return item ? std::move(item) : TVellComCacheAdapter::Create(*this, comID);
}

void TVellPageCache::ClearComData()
{
    for (const auto& item : FComCacheItems)
        item->Clear();
    FComCacheItems.clear();
}

bool TVellPageCache::IsCacheFileName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_{}-]{1,320}\\.png$"));
    return plain.match(name).hasMatch();
}

bool TVellPageCache::WriteCacheFile(const QString& name, const QByteArray& bytes)
{
    if (!IsCacheFileName(name))
        return false;
    std::unique_lock<std::mutex> lock;
    if (FDiskLock)
        lock = std::unique_lock<std::mutex>(*FDiskLock);
    const QString file = FFolder + QLatin1Char('/') + name;
    if (!QDir().mkpath(FFolder) || QFileInfo(file).isSymLink())
        return false;
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

void TVellPageCache::RemoveCacheFile(const QString& name)
{
    if (!IsCacheFileName(name))
        return;
    std::unique_lock<std::mutex> lock;
    if (FDiskLock)
        lock = std::unique_lock<std::mutex>(*FDiskLock);
    QFile::remove(FFolder + QLatin1Char('/') + name);
}

bool TVellPageCache::IsEqualQuery(const TVellPageCacheQueryParameter& query) const
{
    const QString file = ImageFileName();
    return !Encrypt && !file.isEmpty() && TVellPageCacheQueryParameter::IsEqualQuery(query) &&
           QFileInfo(file).isFile();
}

const QImage& TVellPageCache::Bitmap()
{
    if (FBitmap.isNull() && !Encrypt) {
        const QString file = ImageFileName();
        if (!file.isEmpty() && !QFileInfo(file).isSymLink())
            FBitmap.load(file, "PNG");
    }
    return FBitmap;
}

QByteArray TVellPageCache::GetResourceStream() const
{
    if (!FBitmap.isNull() && !FPng.isEmpty())
        return FPng;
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
