// The shared store of decoded pictures: one picture per distinct content,
// counted, freed at zero; anything that is no usable picture gives none.
#include "model/components/core/UVellImageCache.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

namespace {

QByteArray PngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real 1 x 1 PNG whose header claims another size (with a valid checksum,
// so that only the size can refuse it).
QByteArray PngDeclaring(QSize declared)
{
    QByteArray bytes = PngBytes(QSize(1, 1), Qt::red);
    const int ihdr = bytes.indexOf("IHDR");
    qToBigEndian<quint32>(quint32(declared.width()), bytes.data() + ihdr + 4);
    qToBigEndian<quint32>(quint32(declared.height()), bytes.data() + ihdr + 8);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + ihdr), 17));
    qToBigEndian<quint32>(crc, bytes.data() + ihdr + 17);
    return bytes;
}

// A real GIF of one 1 x 1 frame on a logical screen of the given size: its
// reader reports the frame's size, its decoder paints on the screen's.
QByteArray GifOnScreen(QSize screen)
{
    QByteArray bytes("GIF89a");
    const auto word = [&bytes](int value) {
        bytes.append(char(value & 0xff));
        bytes.append(char(value >> 8 & 0xff));
    };
    word(screen.width());
    word(screen.height());
    bytes.append("\x80\x00\x00", 3);             // a colour table of two, background 0
    bytes.append("\xff\x00\x00\x00\x00\xff", 6); // red, blue
    bytes.append('\x2c');                        // the frame at 0,0, 1 x 1
    word(0);
    word(0);
    word(1);
    word(1);
    bytes.append("\x00\x02\x02\x44\x01\x00\x3b", 7);
    return bytes;
}

class ImageCacheTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    TVellImageCache& Cache = TVellImageCache::Instance();
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ImageCacheTest, IdenticalBytesUnderTwoPathsShareOnePictureUntilBothAreReleased)
{
    const int before = Cache.Count();
    const QByteArray png = PngBytes(QSize(3, 2), Qt::green);
    TVellCachedPicture* a = Cache.GetPicture(Write("a.png", png));
    TVellCachedPicture* b = Cache.GetPicture(Write("copy-of-a.png", png));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    ASSERT_TRUE(a->Full());
    EXPECT_EQ(QSize(3, 2), a->Full()->size());
    EXPECT_EQ(before + 1, Cache.Count());

    Cache.Release(a);
    EXPECT_EQ(before + 1, Cache.Count()) << "the copy still holds it";
    Cache.Release(b);
    EXPECT_EQ(before, Cache.Count());
}

TEST_F(ImageCacheTest, WhatIsNoUsablePictureGivesNoneAndLeavesTheStoreAlone)
{
    const QByteArray png = PngBytes(QSize(4, 4), Qt::blue);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray("this is not a picture at all")},
        {"truncated", png.left(png.size() / 2)},
        {"empty", QByteArray()},
        {"20000 px on a side", PngDeclaring(QSize(20000, 10))},
        {"just over the side limit", PngDeclaring(QSize(10, TVellImageCache::MaxPictureSide + 1))},
        {"too many decoded bytes", PngDeclaring(QSize(9000, 9000))},
        {"a GIF screen past the side limit", GifOnScreen(QSize(TVellImageCache::MaxPictureSide + 3616, 2))},
    };
    const int before = Cache.Count();
    for (const auto& c : cases) {
        // A header that passes is handed out; its decode then fails.
        TVellCachedPicture* picture = Cache.GetPicture(Write(QStringLiteral("bad.png"), c.bytes));
        EXPECT_EQ(nullptr, picture ? picture->Full() : nullptr) << c.what;
        Cache.Release(picture);
        EXPECT_EQ(before, Cache.Count()) << c.what;
    }
    EXPECT_EQ(nullptr, Cache.GetPicture(Dir.filePath("missing.png")));
    EXPECT_EQ(nullptr, Cache.GetPicture(QString()));
    EXPECT_EQ(before, Cache.Count());

    // A GIF frame on a screen within the limits is drawn on that screen.
    TVellCachedPicture* gif = Cache.GetPicture(Write(QStringLiteral("small.gif"), GifOnScreen(QSize(3, 2))));
    ASSERT_TRUE(gif && gif->Full());
    EXPECT_EQ(QSize(3, 2), gif->Full()->size());
    EXPECT_EQ(QColor(Qt::red), gif->Full()->pixelColor(0, 0));
    Cache.Release(gif);

    // A good file later under the same name is decoded normally.
    TVellCachedPicture* good = Cache.GetPicture(Write(QStringLiteral("bad.png"), png));
    ASSERT_TRUE(good && good->Full());
    EXPECT_EQ(QSize(4, 4), good->Full()->size());
    Cache.Release(good);
}

TEST_F(ImageCacheTest, ChangedBytesGiveANewEntryWhileTheOldOneLivesOn)
{
    const QString path = Write("p.png", PngBytes(QSize(2, 2), Qt::red));
    TVellCachedPicture* first = Cache.GetPicture(path);
    Write("p.png", PngBytes(QSize(5, 5), Qt::red));
    TVellCachedPicture* second = Cache.GetPicture(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(QSize(2, 2), first->Size());
    EXPECT_EQ(QSize(5, 5), second->Size());
    EXPECT_NE(first->MD5(), second->MD5());
    Cache.Release(first);
    Cache.Release(second);
}

TEST_F(ImageCacheTest, ReleasingWhatTheCacheNeverGaveChangesNothing)
{
    const QByteArray png = PngBytes(QSize(2, 2), Qt::cyan);
    TVellCachedPicture* held = Cache.GetPicture(Write("h.png", png));
    ASSERT_TRUE(held);
    const int count = Cache.Count();
    const TVellCachedPicture stranger(png, held->MD5(), held->Size());
    Cache.Release(nullptr);
    Cache.Release(&stranger);
    EXPECT_EQ(count, Cache.Count());
    Cache.Release(held);
    EXPECT_EQ(count - 1, Cache.Count()) << "its one reference was still there";
}

// A picture handed out is read only as far as its header; each size asked
// for is decoded once, and a size not smaller than the picture on both sides
// gives the picture's own pixels, never a picture blown up.
TEST_F(ImageCacheTest, APictureIsDecodedOnlyWhenAskedForAndAtTheSizeAskedFor)
{
    QImage noise(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");

    TVellCachedPicture* picture = Cache.GetPicture(Write("noise.png", png));
    ASSERT_TRUE(picture);
    EXPECT_EQ(QSize(400, 300), picture->Size());
    EXPECT_EQ(nullptr, picture->DecodedFull());
    const QImage small = picture->At(QSize(100, 75));
    EXPECT_EQ(QSize(100, 75), small.size());
    EXPECT_EQ(nullptr, picture->DecodedFull()) << "a small decode never holds the full pixels";
    EXPECT_EQ(small.cacheKey(), picture->At(QSize(100, 75)).cacheKey()) << "kept for its size";
    for (const QSize asked : {QSize(400, 300), QSize(800, 600), QSize(100, 600)}) {
        const QImage got = picture->At(asked);
        EXPECT_EQ(QSize(400, 300), got.size());
        EXPECT_EQ(noise.pixel(123, 45), got.pixel(123, 45));
    }
    EXPECT_EQ(picture, Cache.GetPicture(Dir.filePath("noise.png"))) << "one picture either way";
    Cache.Release(picture);
    Cache.Release(picture);

    // Cut off past its header: handed out, then found broken at its decode.
    TVellCachedPicture* cut = Cache.GetPicture(Write("cut.png", png.left(png.size() / 3)));
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->IsBroken());
    EXPECT_TRUE(cut->At(QSize(40, 30)).isNull());
    EXPECT_TRUE(cut->IsBroken());
    EXPECT_EQ(nullptr, cut->Full());
    Cache.Release(cut);
}
