#pragma once
// Writing a map of any size as a png picture. The picture is painted in
// tiles no larger than 4000 pixels a side and written band by band through a
// streaming png encoder, so memory stays bounded by one band whatever the
// picture's size. A picture beyond MaxPicturePixels is refused before
// anything is allocated.
#include "model/mindmap/UPageTreeTextExport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace Rtl {
class TSafeFile;
}

namespace UTreePictureExport {

constexpr int TileSize = 4000;
constexpr int64_t MaxPicturePixels = 400'000'000;
// The rows of one band are limited so that a band holds at most this many
// bytes (and at least one row).
constexpr int64_t MaxBandBytes = 64 * 1024 * 1024;

struct TTile {
    int Column = 0, Row = 0;
    QRect Area; // in picture pixels
};

struct TTilePlan {
    int Width = 0, Height = 0; // the picture: the content's size rounded down
    int Columns = 0, Rows = 0;
    std::vector<TTile> Tiles; // column by column, rows inside
};

// Columns := ceil(W / tile), rows := ceil(H / tile); tiles cut at the right
// and bottom edges. Pure: allocates nothing but the plan.
TTilePlan PlanTiles(double width, double height, int tileSize = TileSize);
// The sizes that bound memory; tests shrink them to cross many tiles and
// bands on a small picture.
struct TPictureLimits {
    int TileSize = UTreePictureExport::TileSize;
    int64_t MaxBandBytes = UTreePictureExport::MaxBandBytes;
    int64_t MaxPixels = MaxPicturePixels;
};

// The rows of one band for a picture of the given width.
int BandRows(int width, const TPictureLimits& limits = {});

// A png encoder fed from the top down, band by band, into a file replaced
// only when Finish succeeds.
class TBandedPngWriter {
public:
    TBandedPngWriter(const QString& fileName, int width, int height);
    ~TBandedPngWriter();
    TBandedPngWriter(const TBandedPngWriter&) = delete;
    TBandedPngWriter& operator=(const TBandedPngWriter&) = delete;

    bool Open();
    // band.width() must be the picture's width; rows go on below the last.
    bool WriteBand(const QImage& band);
    // All rows written: ends the stream and puts the file in place.
    bool Finish();
    QString ErrorString() const { return FError; }
    // What the user is told of the failure, in the current language.
    QString UserMessage() const;

private:
    bool WriteChunk(const char* type, const QByteArray& data);
    bool Deflate(const uchar* data, size_t size, bool finish);
    bool Fail(const QString& error, bool fileError = false);

    struct TZStream;
    QString FFileName;
    int FWidth = 0, FHeight = 0, FRowsWritten = 0;
    std::unique_ptr<Rtl::TSafeFile> FFile;
    std::unique_ptr<TZStream> FZ;
    QString FError;
    bool FFileError = false;
};

// Paints the area (in picture pixels) of the content: the painter is set up
// so that the content's own coordinates land on the picture.
using TPaintArea = std::function<void(QPainter& painter, const QRect& area)>;

// Writes the content of the given size as a png file: background fills each
// tile first (transparent allowed). Refuses an empty or too large picture
// with a message, without allocating it.
UPageTreeTextExport::TExportOutcome ExportPng(const QString& fileName, const QSizeF& contentSize,
                                              const QColor& background, const TPaintArea& paint,
                                              const TPictureLimits& limits = {});

QString TooLargeText(int64_t width, int64_t height, int64_t maxPixels);

} // namespace UTreePictureExport
