/*
 * Works out, from a size and two limits, which files an export writes and which areas it paints.
 * Plan divides the height into strips, names each strip's file and has Tiles cut up its area.
 * Nothing is painted or written here.
 */
#include "ui/flowchart/UFlowChartExportPlan.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace FlowChartExport {

namespace {

// The index counts from zero and the names from one: "map.v2.png" with index 0 becomes
// "map.v2_1.png" in the same folder.
QString StripFileName(const QString& fileName, int index)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString name = info.completeBaseName() + "_" + QString::number(index + 1);
    if (!suffix.isEmpty())
        name += "." + suffix;
    return info.dir().filePath(name);
}

QList<QRect> Tiles(const QRect& strip, int side)
{
    QList<QRect> tiles;
    // Rounded up, so that a remainder gets its own tile: 7000 pixels at a side of 3000 give 3
    // columns, the last clipped to 1000.
    const int across = (strip.width() + side - 1) / side;
    const int down = (strip.height() + side - 1) / side;
    for (int x = 0; x < across; ++x)
        for (int y = 0; y < down; ++y) {
            const QRect tile(strip.left() + x * side, strip.top() + y * side, side, side);
            tiles.append(tile.intersected(strip));
        }
    return tiles;
}

} // namespace

QList<TStrip> Plan(const QSize& chart, const QString& fileName, qint64 maxStripPixels, int tileSide)
{
    QList<TStrip> strips;
    const qint64 w = std::max(0, chart.width());
    const qint64 h = std::max(0, chart.height());
    if (w == 0 || h == 0)
        return strips;
    // A strip is at least one row high, even when a row alone is wider
    // than the limit.
    const qint64 count = std::min(h, (w * h + maxStripPixels - 1) / maxStripPixels);
    // The last strip takes what the division leaves: 10000 x 10000 at 40000000 pixels gives 3
    // strips of 3333, 3333 and 3334 rows.
    const int stripHeight = int(h / count);
    for (int i = 0; i < count; ++i) {
        const int top = i * stripHeight;
        const int height = i + 1 == count ? int(h) - top : stripHeight;
        TStrip strip;
        strip.Rect = QRect(0, top, int(w), height);
        strip.FileName = count == 1 ? fileName : StripFileName(fileName, i);
        strip.Tiles = Tiles(strip.Rect, tileSide);
        strips.append(strip);
    }
    return strips;
}

} // namespace FlowChartExport
