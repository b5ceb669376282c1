#include "model/components/core/UVellFittedBitmapCache.h"

#include <QDataStream>
#include <QIODevice>

#include <iterator>

TVellFittedBitmapCache& TVellFittedBitmapCache::Instance()
{
    static TVellFittedBitmapCache cache;
    return cache;
}

// The picture's cache key changes whenever its pixels do and is never given
// to another picture, so a freed picture's entry cannot be mistaken for a
// new one's.
QByteArray TVellFittedBitmapCache::KeyOf(const QImage& source, const TImageFitInput& input)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << qint64(source.cacheKey()) << int(input.FitMode) << input.FlipHorizontal << input.FlipVertical
        << int(input.Rotation) << int(input.ClipShape) << input.Radius << input.BorderVisible << input.BorderThickness
        << input.Size << input.Scale << input.MaxBitmapSide << input.PictureSize << input.Part;
    return key;
}

TImageFitResult TVellFittedBitmapCache::Get(const QImage& source, const TImageFitInput& input)
{
    const QByteArray key = KeyOf(source, input);
    if (const auto found = FEntries.constFind(key); found != FEntries.constEnd())
        return *found;
    DropUnused();
    TImageFitResult built = BuildDrawingBitmap(source, input);
    if (!built.Bitmap.isNull())
        FEntries.insert(key, built);
    return built;
}

// A bitmap only the cache still holds is shown by no component.
void TVellFittedBitmapCache::DropUnused()
{
    for (auto it = FEntries.begin(); it != FEntries.end();)
        it = it->Bitmap.isDetached() ? FEntries.erase(it) : std::next(it);
}
