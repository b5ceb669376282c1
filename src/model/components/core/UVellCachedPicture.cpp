#include "model/components/core/UVellCachedPicture.h"

#include "model/components/core/UVellImageCache.h"

#include <algorithm>

TVellCachedPicture::TVellCachedPicture(QByteArray bytes, QString md5, QSize size)
    : FBytes(std::move(bytes)), FMD5(std::move(md5)), FSize(size)
{
}

const QImage* TVellCachedPicture::Full()
{
    if (!FFullTried) {
        FFullTried = true;
        FFull = TVellImageCache::DecodeWithinLimits(FBytes);
        FBroken = FFull.isNull();
        // The full pixels serve every later size, so the reduced decodes
        // made before are no longer needed.
        FScaled.clear();
    }
    return FFull.isNull() ? nullptr : &FFull;
}

QImage TVellCachedPicture::At(QSize size)
{
    if (FBroken)
        return {};
    if (size.isEmpty() || size.width() >= FSize.width() || size.height() >= FSize.height()) {
        const QImage* full = Full();
        return full ? *full : QImage();
    }
    const auto kept = std::find_if(FScaled.begin(), FScaled.end(), [&](const auto& e) { return e.first == size; });
    if (kept != FScaled.end())
        return kept->second;
    QImage scaled = DecodeScaled(size);
    if (scaled.isNull())
        return {};
    if (FScaled.size() >= MaxScaledKept)
        FScaled.erase(FScaled.begin());
    FScaled.emplace_back(size, scaled);
    return scaled;
}

QImage TVellCachedPicture::DecodeScaled(QSize size)
{
    // Pixels already decoded in full are cheaper to reduce than the file is
    // to decode again.
    if (FFullTried && !FFull.isNull())
        return FFull.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage scaled = TVellImageCache::DecodeWithinLimits(FBytes, size);
    FBroken = scaled.isNull();
    return scaled;
}
