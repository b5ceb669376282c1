/*
 * Turns painted content into a png file without holding the whole picture in memory. ExportPng
 * checks the size, then paints one reusable band image after another from the top down and hands
 * each to the writer. The writer sends every row through Deflate, which wraps the compressed bytes
 * into chunks for WriteChunk to put in the file. Open must come first, then bands adding up to
 * exactly the picture's height, then Finish. A writer step that fails goes through Fail, which
 * cancels the file and keeps the reason for UserMessage.
 */
#include "model/mindmap/UTreePictureExport.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace UTreePictureExport {

TTilePlan PlanTiles(double width, double height, int tileSize)
{
    TTilePlan plan;
    plan.Width = int(std::floor(std::max(0.0, width)));
    plan.Height = int(std::floor(std::max(0.0, height)));
    plan.Columns = int(std::ceil(std::max(0.0, width) / tileSize));
    plan.Rows = int(std::ceil(std::max(0.0, height) / tileSize));
    for (int column = 0; column < plan.Columns; ++column) {
        for (int row = 0; row < plan.Rows; ++row) {
            const int left = column * tileSize;
            const int top = row * tileSize;
            const int w = std::min(tileSize, plan.Width - left);
            const int h = std::min(tileSize, plan.Height - top);
            // The size is rounded down but the counts up, so a sliver gets no tile: a width of
            // 8000.5 with tiles of 4000 gives Width 8000 and Columns 3, and the third column has w
            // = 0. Tiles can therefore hold fewer than Columns * Rows entries.
            if (w > 0 && h > 0) {
                plan.Tiles.push_back({column, row, QRect(left, top, w, h)});
            }
        }
    }
    return plan;
}

int BandRows(int width, const TPictureLimits& limits)
{
    // Four bytes a pixel. By default a width of 20000 gives 67108864 / 80000 = 838 rows; 4000
    // gives 4194, cut to the tile size of 4000; above 16777216 the quotient is 0 and is raised to
    // one row.
    const int64_t rows = limits.MaxBandBytes / (int64_t(std::max(1, width)) * 4);
    return int(std::clamp<int64_t>(rows, 1, limits.TileSize));
}

QString TooLargeText(int64_t width, int64_t height, int64_t maxPixels)
{
    // The limit is shown in whole millions of pixels: 400000000 becomes 400.
    return MessageFormat(TVellMessageID::msgExportTreePictureTooLarge,
                         {QString::number(width), QString::number(height), QString::number(maxPixels / 1'000'000)});
}

// ---- The streaming encoder.

struct TBandedPngWriter::TZStream {
    // Zeroed, because deflateInit reads the allocator fields and null selects zlib's own.
    z_stream Stream{};
    bool Initialised = false;
    QByteArray Out;
    ~TZStream()
    {
        if (Initialised) {
            deflateEnd(&Stream);
        }
    }
};

TBandedPngWriter::TBandedPngWriter(const QString& fileName, int width, int height)
    : FFileName(fileName), FWidth(width), FHeight(height)
{
}

// Defined here, where TZStream and TSafeFile are complete types, as the unique_ptr members need to
// delete them.
TBandedPngWriter::~TBandedPngWriter() = default;

// Returns false so that a caller can fail in one statement. FFile is still null when Open refuses
// an empty size.
bool TBandedPngWriter::Fail(const QString& error, bool fileError)
{
    FError = error;
    FFileError = fileError;
    // This text (English, with the system's words) is for the log; the user
    // is told UserMessage.
    TLogger::GetInstance()->Warn(QStringLiteral("Tree picture export: %1").arg(error));
    if (FFile) {
        FFile->Cancel();
    }
    return false;
}

bool TBandedPngWriter::Open()
{
    if (FWidth <= 0 || FHeight <= 0) {
        return Fail(QStringLiteral("The picture is empty."));
    }
    FFile = std::make_unique<Rtl::TSafeFile>(FFileName);
    if (!FFile->Open()) {
        return Fail(FFile->ErrorString(), true);
    }
    FZ = std::make_unique<TZStream>();
    if (deflateInit(&FZ->Stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        return Fail(QStringLiteral("The png encoder could not start."));
    }
    FZ->Initialised = true;
    if (!FFile->Write(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
        return Fail(FFile->ErrorString(), true);
    }
    // The last three bytes stay 0: deflate compression, the standard filter set and no
    // interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(FWidth), header.data());
    qToBigEndian<quint32>(quint32(FHeight), header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // red, green, blue and alpha
    return WriteChunk("IHDR", header);
}

bool TBandedPngWriter::WriteChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(8, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk.replace(4, 4, QByteArray(type, 4));
    chunk += data;
    // The length field counts the data alone, but the checksum covers type and data, so it skips
    // only the first four bytes. For IHDR the length is 13, the checksum spans 17 bytes and 25 are
    // written.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4));
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(quint32(crc), tail.data());
    chunk += tail;
    if (!FFile->Write(chunk)) {
        return Fail(FFile->ErrorString(), true);
    }
    return true;
}

bool TBandedPngWriter::Deflate(const uchar* data, size_t size, bool finish)
{
    constexpr int chunkSize = 256 * 1024;
    z_stream& z = FZ->Stream;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    int result = Z_OK;
    do {
        FZ->Out.resize(chunkSize);
        z.next_out = reinterpret_cast<Bytef*>(FZ->Out.data());
        z.avail_out = chunkSize;
        result = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is no failure: when the output exactly filled the buffer, the extra round
        // may find nothing left to do.
        if (result == Z_STREAM_ERROR) {
            return Fail(QStringLiteral("The png encoder failed."));
        }
        const int produced = chunkSize - int(z.avail_out);
        // zlib gathers input over many rows and often returns nothing, so empty chunks are
        // skipped.
        if (produced > 0 && !WriteChunk("IDAT", FZ->Out.left(produced))) {
            return false;
        }
    } while (z.avail_out == 0 || (finish && result != Z_STREAM_END));
    return true;
}

bool TBandedPngWriter::WriteBand(const QImage& band)
{
    if (!FZ || band.width() != FWidth || FRowsWritten + band.height() > FHeight) {
        return Fail(QStringLiteral("The picture's rows do not fit its size."));
    }
    // Png stores colours not multiplied by alpha, while the bands are premultiplied; this format
    // also fixes the byte order as red, green, blue, alpha.
    const QImage rgba = band.convertToFormat(QImage::Format_RGBA8888);
    QByteArray row(1 + FWidth * 4, '\0'); // filter byte 0: the row as it is
    for (int y = 0; y < rgba.height(); ++y) {
        std::copy_n(rgba.constScanLine(y), FWidth * 4, row.data() + 1);
        if (!Deflate(reinterpret_cast<const uchar*>(row.constData()), size_t(row.size()), false)) {
            return false;
        }
    }
    FRowsWritten += band.height();
    return true;
}

bool TBandedPngWriter::Finish()
{
    if (!FZ || FRowsWritten != FHeight) {
        return Fail(QStringLiteral("The picture is incomplete."));
    }
    // Without new input, this drains what zlib still holds; the end chunk must follow the last
    // data, and the commit comes after both.
    if (!Deflate(nullptr, 0, true) || !WriteChunk("IEND", {})) {
        return false;
    }
    if (!FFile->Commit()) {
        return Fail(FFile->ErrorString(), true);
    }
    return true;
}

QString TBandedPngWriter::UserMessage() const
{
    if (FFileError) {
        return MessageFormat(TVellMessageID::msgExportTreeFileNotWritten, {QDir::toNativeSeparators(FFileName)});
    }
    return MessageText(TVellMessageID::msgExportTreePictureNotEncoded);
}

// ---- Export.

UPageTreeTextExport::TExportOutcome ExportPng(const QString& fileName, const QSizeF& contentSize,
                                              const QColor& background, const TPaintArea& paint,
                                              const TPictureLimits& limits)
{
    const int64_t width = int64_t(std::floor(std::max(0.0, contentSize.width())));
    const int64_t height = int64_t(std::floor(std::max(0.0, contentSize.height())));
    if (width <= 0 || height <= 0) {
        return {false, UPageTreeTextExport::NothingToExportText()};
    }
    // Checked before PlanTiles narrows the sizes to int. The width bound also keeps a row's byte
    // count, 1 + width * 4, within int.
    if (width * height > limits.MaxPixels || width > INT32_MAX / 4 || height > INT32_MAX) {
        return {false, TooLargeText(width, height, limits.MaxPixels)};
    }
    const TTilePlan plan = PlanTiles(contentSize.width(), contentSize.height(), limits.TileSize);
    TBandedPngWriter writer(fileName, plan.Width, plan.Height);
    if (!writer.Open()) {
        return {false, writer.UserMessage()};
    }
    const int bandRows = BandRows(plan.Width, limits);
    QImage band(plan.Width, bandRows, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < plan.Height; top += bandRows) {
        const int rows = std::min(bandRows, plan.Height - top);
        // The image is reused, so this also wipes the previous band, even with a transparent
        // background.
        band.fill(background);
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing);
        // Column by column, no painted area wider than one tile.
        for (int left = 0; left < plan.Width; left += limits.TileSize) {
            const QRect area(left, top, std::min(limits.TileSize, plan.Width - left), rows);
            painter.save();
            // The clip is set before the translation, so it is in band coordinates, while area
            // stays in picture coordinates. With top = 4000, picture row 4000 lands on band row 0.
            painter.setClipRect(QRect(left, 0, area.width(), rows));
            painter.translate(0, -top);
            paint(painter, area);
            painter.restore();
        }
        painter.end();
        // The last band may be shorter: 9000 rows in bands of 4000 leave 1000, and passing the
        // full image would exceed the height and be refused by WriteBand.
        if (!writer.WriteBand(rows == bandRows ? band : band.copy(0, 0, plan.Width, rows))) {
            return {false, writer.UserMessage()};
        }
    }
    if (!writer.Finish()) {
        return {false, writer.UserMessage()};
    }
    return {true, {}};
}

} // namespace UTreePictureExport
