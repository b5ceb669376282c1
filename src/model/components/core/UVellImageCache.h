#pragma once
// The process-wide store of decoded pictures of the image kind. Every file
// whose bytes are the same shares one decoded picture, whatever its path;
// requests are counted and the picture is freed when the last one is handed
// back. Pictures come from outside: a file that is missing, does not decode,
// or declares a size past the limits below gives no picture and leaves the
// store unchanged. Used on the main thread only.
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

class TVellImageCache {
public:
    // Larger pictures are refused before any pixel is decoded.
    static constexpr int MaxPictureSide = 16384;
    static constexpr qint64 MaxDecodedBytes = 256LL * 1024 * 1024;

    static TVellImageCache& Instance();

    // The shared picture of the file's content with one reference added, or
    // null. The picture belongs to the cache: never change it, hand it back
    // once through DecrementReference.
    const QImage* GetBitmap(const QString& fileName);
    // The stored picture of that content key with one reference added, or null.
    const QImage* GetBitmapByMD5(const QString& md5);
    // Hands back one reference; null and pictures that are not the cache's
    // are ignored.
    void DecrementReference(const QImage* bitmap);

    // The content key (MD5 as hex text) of a picture the cache holds, or empty.
    QString KeyOf(const QImage* bitmap) const;
    // 0 for a key the cache does not hold.
    int RefCount(const QString& md5) const;
    int Count() const { return int(FEntries.size()); }

    // Decodes the bytes as a picture within the size limits; a null image
    // when they are no picture, are broken or declare a size past the limits.
    static QImage DecodeWithinLimits(const QByteArray& bytes);

private:
    struct TCacheEntity {
        QImage Bitmap;
        int RefCount = 1;
        QString MD5;
    };

    QHash<QString, std::shared_ptr<TCacheEntity>> FEntries;
};
