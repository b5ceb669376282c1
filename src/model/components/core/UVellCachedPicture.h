#pragma once
// One picture file's content as the image cache keeps it: the encoded bytes
// and the size their header declares, decoded only when a picture is first
// drawn, and then at the size it is drawn. A page of many photos opens
// without decoding any of them, and a photo shown small never holds its
// full-size pixels. Main thread only, like the cache.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

class TVellCachedPicture {
public:
    // The bytes must be a picture whose header declares that size, checked
    // against the cache's limits by the caller.
    TVellCachedPicture(QByteArray bytes, QString md5, QSize size);

    const QString& MD5() const { return FMD5; }
    // The picture's own size in pixels, known without decoding.
    QSize Size() const { return FSize; }
    // The picture at its own size, decoded on the first call; null when the
    // bytes do not decode (IsBroken from then on). The address stays the
    // same for the picture's life.
    const QImage* Full();
    // The full picture when it has been decoded already, else null; never
    // decodes.
    const QImage* DecodedFull() const { return FFull.isNull() ? nullptr : &FFull; }
    // The picture decoded at that size when it is smaller on both sides,
    // otherwise at its own size, so that a picture shown larger is never
    // blown up from a small decode. Null when the bytes do not decode.
    QImage At(QSize size);
    // A decode was tried and failed: the file is damaged past its header.
    bool IsBroken() const { return FBroken; }

private:
    QImage DecodeScaled(QSize size);

    // The reduced decodes of the sizes drawn lately (zoom steps, several
    // components of one picture); the oldest goes first.
    static constexpr size_t MaxScaledKept = 4;

    QByteArray FBytes;
    QString FMD5;
    QSize FSize;
    QImage FFull;
    bool FFullTried = false;
    bool FBroken = false;
    std::vector<std::pair<QSize, QImage>> FScaled;
};
