/*
 * Decodes a bitmap icon on first request and writes a PNG copy of it on demand. URL calls Bitmap,
 * which calls LoadOnce, so asking for the file can start the load. The lock is recursive because
 * these calls nest on one thread.
 */
#include "model/icons/UVellIconAsset.h"

#include "model/icons/UIconAssetFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>

QImage TVellIconAsset::Bitmap()
{
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (FBitmap.isNull())
        LoadOnce(FLoadTried);
    return FBitmap;
}

QString TVellIconAsset::URL()
{
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    if (!FURL.isEmpty() && QFileInfo::exists(FURL))
        return FURL;
    FURL.clear();
    const QImage bitmap = Bitmap();
    if (bitmap.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (buffer.open(QIODevice::WriteOnly) && bitmap.save(&buffer, "PNG"))
        FURL = StoreIconAssetFile(png, QStringLiteral("png"));
    return FURL;
}

void TVellIconAsset::Load(QIODevice* stream)
{
    if (!stream)
        return;
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    stream->seek(0);
    FBitmap = QImage::fromData(stream->readAll());
}

void TVellIconAsset::Assign(const TVellBaseIconAsset& source)
{
    TVellBaseIconAsset::Assign(source);
    if (auto* icon = dynamic_cast<const TVellIconAsset*>(&source)) {
        // Reading the source may load it, hence the cast. Its lock is released again before this
        // icon's lock is taken, so two icons assigned to each other cannot block here. A source
        // without an image leaves the present bitmap.
        const QImage bitmap = const_cast<TVellIconAsset*>(icon)->Bitmap();
        std::lock_guard<std::recursive_mutex> lock(FLazyLock);
        if (!bitmap.isNull())
            FBitmap = bitmap;
    }
}

void TVellIconAsset::Clear()
{
    TVellBaseIconAsset::Clear();
    std::lock_guard<std::recursive_mutex> lock(FLazyLock);
    FBitmap = QImage();
    FLoadTried = false;
}
