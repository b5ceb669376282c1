#pragma once
// How a chart of any size is written as PNG files: cut into horizontal
// strips of at most MaxStripPixels (one file each) and every strip into
// tiles of at most TileSide x TileSide, painted one after the other. Only one
// strip and one tile are ever held, whatever the chart's size.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace FlowChartExport {

constexpr qint64 MaxStripPixels = 40000000;
constexpr int TileSide = 3000;

struct TStrip {
    // In chart coordinates.
    QRect Rect;
    QString FileName;
    // In chart coordinates, in painting order: down a column, then the next column.
    QList<QRect> Tiles;
};

// The strips of a chart of the given size written to fileName: one strip is
// written to fileName itself; several go beside it as "name_1.ext",
// "name_2.ext" and so on. An empty chart gives no strip.
QList<TStrip> Plan(const QSize& chart, const QString& fileName, qint64 maxStripPixels = MaxStripPixels,
                   int tileSide = TileSide);

} // namespace FlowChartExport
