#pragma once
// The process-wide store of pictures of the image kind. Every file whose
// bytes are the same shares one picture, whatever its path; requests are
// counted and the picture is freed when the last one is handed back.
// Pictures come from outside: a file that is missing, is no picture, or
// declares a size past the limits below gives no picture and leaves the
// store unchanged. A picture asked for through GetPicture is decoded only
// when it is drawn (see TVellCachedPicture). Used on the main thread only.
#include "model/components/core/UVellCachedPicture.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TVellImageCache {
public:
    // Larger pictures are refused before any pixel is decoded.
    static constexpr int MaxPictureSide = 16384;
    static constexpr qint64 MaxDecodedBytes = 256LL * 1024 * 1024;

    static TVellImageCache& Instance();

    // The pictures of an open project are files of a temporary folder, which
    // may go while the project is open. The side that knows where a project
    // keeps its pictures registers a restorer that puts such a file back;
    // every reader of a picture file asks for it through EnsureFile first.
    using TFileRestorer = std::function<bool(const QString& fileName)>;
    static void SetFileRestorer(TFileRestorer restorer);
    // Whether the file is there, after the restorer was asked for a missing one.
    static bool EnsureFile(const QString& fileName);

    // The shared picture of the file's content with one reference added, or
    // null, read only as far as its header: nothing is decoded yet. It
    // belongs to the cache; hand it back once through Release.
    TVellCachedPicture* GetPicture(const QString& fileName);
    // Hands back one reference; null and pictures that are not the cache's
    // are ignored.
    void Release(const TVellCachedPicture* picture);
    int Count() const { return int(FEntries.size()); }

    // Decodes the bytes as a picture within the size limits, at the given
    // size when one is given; a null image when they are no picture, are
    // broken or declare a size past the limits.
    static QImage DecodeWithinLimits(const QByteArray& bytes, QSize scaledTo = {});
    // The size the bytes declare when it is within the limits, read from the
    // header alone; invalid otherwise.
    static QSize DeclaredSizeWithinLimits(const QByteArray& bytes);

private:
    struct TCacheEntity {
        explicit TCacheEntity(TVellCachedPicture picture) : Picture(std::move(picture)) {}
        TVellCachedPicture Picture;
        int RefCount = 1;
    };

    // Adds a reference to the entity and hands out its picture.
    TVellCachedPicture* Referenced(TCacheEntity& entity);
    // Drops one reference of the entity whose picture that is.
    void ReleaseWhere(const std::function<bool(const TCacheEntity&)>& isIt);

    QHash<QString, std::shared_ptr<TCacheEntity>> FEntries;
};
