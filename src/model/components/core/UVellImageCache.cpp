#include "model/components/core/UVellImageCache.h"

#include "base/core/Logger.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

TVellImageCache& TVellImageCache::Instance()
{
    static TVellImageCache cache;
    return cache;
}

QImage TVellImageCache::DecodeWithinLimits(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The declared size is read from the header alone, so a crafted file
    // with a huge size is refused before the decoder allocates anything.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return {};
    if (declared.width() > MaxPictureSide || declared.height() > MaxPictureSide ||
        qint64(declared.width()) * declared.height() * 4 > MaxDecodedBytes)
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    return image;
}

const QImage* TVellImageCache::GetBitmap(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return nullptr;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // A file far larger than any picture we accept is not read into memory.
    if (file.size() > MaxDecodedBytes)
        return nullptr;
    const QByteArray bytes = file.readAll();
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
    if (const QImage* shared = GetBitmapByMD5(md5))
        return shared;
    QImage decoded = DecodeWithinLimits(bytes);
    if (decoded.isNull())
        return nullptr;
    auto entity = std::make_shared<TCacheEntity>();
    entity->Bitmap = std::move(decoded);
    entity->MD5 = md5;
    FEntries.insert(md5, entity);
    TLogger::GetInstance()->Debug(QStringLiteral("Add image: %1, Count: %2").arg(md5).arg(entity->RefCount));
    return &entity->Bitmap;
}

const QImage* TVellImageCache::GetBitmapByMD5(const QString& md5)
{
    const auto found = FEntries.constFind(md5);
    if (found == FEntries.constEnd())
        return nullptr;
    TCacheEntity& entity = **found;
    ++entity.RefCount;
    TLogger::GetInstance()->Debug(QStringLiteral("Reference image: %1, Count: %2").arg(md5).arg(entity.RefCount));
    return &entity.Bitmap;
}

void TVellImageCache::DecrementReference(const QImage* bitmap)
{
    if (!bitmap)
        return;
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (&(*it)->Bitmap != bitmap)
            continue;
        if (--(*it)->RefCount <= 0) {
            TLogger::GetInstance()->Debug(QStringLiteral("Free image: ") + (*it)->MD5);
            FEntries.erase(it);
        }
        return;
    }
}

QString TVellImageCache::KeyOf(const QImage* bitmap) const
{
    for (const auto& entity : FEntries)
        if (&entity->Bitmap == bitmap)
            return entity->MD5;
    return {};
}

int TVellImageCache::RefCount(const QString& md5) const
{
    const auto found = FEntries.constFind(md5);
    return found == FEntries.constEnd() ? 0 : (*found)->RefCount;
}
