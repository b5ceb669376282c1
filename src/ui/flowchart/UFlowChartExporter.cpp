/*
 * Drives an export as a chain of callbacks. Start waits for the chart, then Begin saves the
 * chart's settings, applies the export's and plans the strips. NextTile loads the band around one
 * tile, has it painted and goes on to the next, until StripDone writes the finished surface and
 * moves to the following strip. FStrip and FTile hold the position in the plan. Success and
 * failure both end in Finish, which puts the settings back and reports.
 */
#include "ui/flowchart/UFlowChartExporter.h"

#include "base/texts/UMessageID.h"
#include "ui/flowchart/UPageFlowContent.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

#include <cmath>
#include <exception>
#include <new>

namespace {

constexpr Fmx::TAlphaColor TransparentGround = 0x00FFFFFF;

} // namespace

TFlowChartExporter::TFlowChartExporter(TPageFlowChartContent& content, TWriter writer)
    : FContent(content), FWriter(writer ? std::move(writer) : TWriter(&TFlowChartExporter::WritePng))
{
}

TFlowChartExporter::~TFlowChartExporter()
{
    NotifyFreeing();
}

QString TFlowChartExporter::WritePng(const QImage& strip, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(strip)) {
        // Discards the temporary file, so that a file already standing under this name keeps its
        // content.
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

void TFlowChartExporter::Start(const QString& fileName, const TFlowChartExportOptions& options, TDone done)
{
    // A second call during an export is ignored, and its done procedure is never called.
    if (FRunning)
        return;
    FRunning = true;
    FFileName = fileName;
    FOptions = options;
    FDone = std::move(done);
    FWritten.clear();
    // Nothing is painted before the chart's pictures and lines are all in.
    std::weak_ptr<const void> life = LifeToken();
    FContent.WaitLoadingDone([this, life]() {
        if (!life.expired())
            Begin();
    });
}

void TFlowChartExporter::Begin()
{
    TFlowChartParams& params = FContent.Params();
    // Saved before anything is changed, because Finish writes both values back even when the plan
    // turns out empty.
    FSavedBackground = params.BackgroundColor();
    FSavedMode = params.ShowLinkLineMode();
    if (FOptions.TransparentBackground)
        params.SetBackgroundColor(TransparentGround);
    params.SetShowLinkLineMode(FOptions.WithLinkLines ? TFlowChartParams::TShowLinkLineMode::lmShowAll
                                                      : TFlowChartParams::TShowLinkLineMode::lmNone);
    FContent.SelNone();
    // The chart's own size: on screen its ground may reach further, to the
    // edges of a view larger than the chart.
    const QSize chart = FContent.ContentSize();
    FStrips = FlowChartExport::Plan(chart, FFileName, MaxStripPixels, TileSide);
    FStrip = 0;
    FTile = 0;
    if (FStrips.isEmpty()) {
        Finish(false, MessageText(TVellMessageID::msgFlowChartExportEmpty));
        return;
    }
    NextTile();
}

void TFlowChartExporter::NextTile()
{
    const FlowChartExport::TStrip& strip = FStrips[FStrip];
    // The first tile of a strip brings a new surface of the strip's size. QImage reports a failed
    // allocation by being null, not by an exception.
    if (FTile == 0) {
        FSurface = QImage(strip.Rect.size(), QImage::Format_ARGB32_Premultiplied);
        if (FSurface.isNull()) {
            Finish(false, MessageText(TVellMessageID::msgFlowChartExportOutOfMemory));
            return;
        }
        FSurface.fill(Qt::transparent);
    }
    if (FTile == strip.Tiles.size()) {
        StripDone();
        return;
    }
    const QRect tile = strip.Tiles[FTile];
    const int bottomLimit = FContent.ContentSize().height();
    // The band reaches one pixel beyond the tile on both sides, held within the chart: a tile from
    // 3000 with height 3000 loads 2999 to 6001.
    const int top = std::max(0, tile.top() - 1);
    const int bottom = std::min(bottomLimit, tile.top() + tile.height() + 1);
    std::weak_ptr<const void> life = LifeToken();
    FContent.LoadDataByBaseLine(top, bottom, [this, life, tile]() {
        // The exporter may have been freed while the band was loading, so no member is touched
        // before this check.
        if (life.expired())
            return;
        try {
            PaintTile(tile);
        } catch (const std::bad_alloc&) {
            Finish(false, MessageText(TVellMessageID::msgFlowChartExportOutOfMemory));
            return;
        } catch (const std::exception& e) {
            Finish(false, QString::fromUtf8(e.what()));
            return;
        }
        ++FTile;
        NextTile();
    });
}

// Paints the chart shifted by the tile's corner, then copies the result to its place in the strip:
// a tile at (3000, 3333) in a strip that starts at row 3333 lands at (3000, 0). Source mode
// replaces the pixels together with their alpha instead of blending them.
void TFlowChartExporter::PaintTile(const QRect& tile)
{
    QImage bitmap(tile.size(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        throw std::bad_alloc();
    bitmap.fill(Qt::transparent);
    FContent.PaintTo(bitmap, 1, -QPointF(tile.topLeft()));
    const QRect& strip = FStrips[FStrip].Rect;
    QPainter painter(&FSurface);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(tile.topLeft() - strip.topLeft(), bitmap);
}

void TFlowChartExporter::StripDone()
{
    const QString fileName = FStrips[FStrip].FileName;
    const QString error = FWriter(FSurface, fileName);
    // Released before the next strip allocates its own surface, so that two are never held at
    // once.
    FSurface = QImage();
    if (!error.isEmpty()) {
        Finish(false, error);
        return;
    }
    FWritten.append(fileName);
    ++FStrip;
    FTile = 0;
    if (FStrip == FStrips.size()) {
        Finish(true, QString());
        return;
    }
    NextTile();
}

void TFlowChartExporter::Finish(bool success, const QString& error)
{
    FSurface = QImage();
    TFlowChartParams& params = FContent.Params();
    params.SetBackgroundColor(FSavedBackground);
    params.SetShowLinkLineMode(FSavedMode);
    TFlowChartExportResult result;
    result.Success = success;
    result.Error = error;
    if (success) {
        result.Files = FWritten;
    } else {
        // A half-written chart is worse than none: the strips go.
        for (const QString& file : FWritten)
            QFile::remove(file);
    }
    FWritten.clear();
    FRunning = false;
    // The tiles' bands dropped the pictures in sight: load them again.
    FContent.OnScrollViewViewportChange();
    // The procedure is moved out and FRunning is already false, so done may start another export
    // at once.
    TDone done = std::move(FDone);
    if (done)
        done(result);
}
