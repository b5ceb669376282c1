#include "model/components/core/UVellImageCache.h"

#include "base/core/Logger.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <utility>

TVellImageCache& TVellImageCache::Instance()
{
    static TVellImageCache cache;
    return cache;
}

namespace {

TVellImageCache::TFileRestorer& Restorer()
{
    static TVellImageCache::TFileRestorer restorer;
    return restorer;
}

bool IsWithinLimits(QSize declared)
{
    return declared.isValid() && !declared.isEmpty() && declared.width() <= TVellImageCache::MaxPictureSide &&
           declared.height() <= TVellImageCache::MaxPictureSide &&
           qint64(declared.width()) * declared.height() * 4 <= TVellImageCache::MaxDecodedBytes;
}

// A GIF's reader reports the size of its first frame when the logical
// screen is far larger, yet decodes every frame onto a bitmap of the
// screen's size: the screen, from the header, must pass the limits too.
bool GifScreenWithinLimits(const QByteArray& bytes)
{
    if (!bytes.startsWith("GIF8") || bytes.size() < 10)
        return true;
    const auto word = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    const QSize screen(word(6), word(8));
    // A screen of zero takes the frame's size.
    return screen.isEmpty() || IsWithinLimits(screen);
}

QSize DeclaredSize(QImageReader& reader, const QByteArray& bytes)
{
    const QSize declared = reader.size();
    return IsWithinLimits(declared) && GifScreenWithinLimits(bytes) ? declared : QSize();
}

} // namespace

void TVellImageCache::SetFileRestorer(TFileRestorer restorer)
{
    Restorer() = std::move(restorer);
}

bool TVellImageCache::EnsureFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).isFile())
        return true;
    return Restorer() && Restorer()(fileName) && QFileInfo(fileName).isFile();
}

QSize TVellImageCache::DeclaredSizeWithinLimits(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return DeclaredSize(reader, bytes);
}

QImage TVellImageCache::DecodeWithinLimits(const QByteArray& bytes, QSize scaledTo)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The declared size is read from the header alone, so a crafted file
    // with a huge size is refused before the decoder allocates anything.
    if (!DeclaredSize(reader, bytes).isValid())
        return {};
    if (!scaledTo.isEmpty())
        reader.setScaledSize(scaledTo);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    // A format whose decoder makes a larger bitmap than its header says is
    // held to the limits all the same.
    if (!IsWithinLimits(image.size()))
        return {};
    return image;
}

TVellCachedPicture* TVellImageCache::GetPicture(const QString& fileName)
{
    if (!EnsureFile(fileName))
        return nullptr;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // A file far larger than any picture we accept is not read into memory.
    if (file.size() > MaxDecodedBytes)
        return nullptr;
    QByteArray bytes = file.readAll();
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
    if (const auto found = FEntries.constFind(md5); found != FEntries.constEnd())
        return Referenced(**found);
    const QSize size = DeclaredSizeWithinLimits(bytes);
    if (!size.isValid())
        return nullptr;
    auto entity = std::make_shared<TCacheEntity>(TVellCachedPicture(std::move(bytes), md5, size));
    FEntries.insert(md5, entity);
    TLogger::GetInstance()->Debug(QStringLiteral("Add image: %1, Count: %2").arg(md5).arg(entity->RefCount));
    return &entity->Picture;
}

TVellCachedPicture* TVellImageCache::Referenced(TCacheEntity& entity)
{
    ++entity.RefCount;
    TLogger::GetInstance()->Debug(
        QStringLiteral("Reference image: %1, Count: %2").arg(entity.Picture.MD5()).arg(entity.RefCount));
    return &entity.Picture;
}

void TVellImageCache::Release(const TVellCachedPicture* picture)
{
    if (picture)
        ReleaseWhere([picture](const TCacheEntity& e) { return &e.Picture == picture; });
}

void TVellImageCache::ReleaseWhere(const std::function<bool(const TCacheEntity&)>& isIt)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (!isIt(**it))
            continue;
        if (--(*it)->RefCount <= 0) {
            TLogger::GetInstance()->Debug(QStringLiteral("Free image: ") + (*it)->Picture.MD5());
            FEntries.erase(it);
        }
        return;
    }
}
