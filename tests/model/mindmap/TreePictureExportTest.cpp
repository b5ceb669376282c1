#include "model/mindmap/UTreePictureExport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace UTreePictureExport;

TEST(TreePictureExportTest, TilePlan)
{
    struct TRow {
        double Width, Height;
        int Columns, Rows;
        int LastWidth, LastHeight;
        int PixelsWide;
    };
    const TRow rows[] = {
        {4000, 300, 1, 1, 4000, 300, 4000},
        {4001, 300, 2, 1, 1, 300, 4001},
        {9000, 8000.7, 3, 3, 1000, 0, 9000}, // the last row is under a pixel high
        {820.6, 560.2, 1, 1, 820, 560, 820},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Width);
        const TTilePlan plan = PlanTiles(row.Width, row.Height);
        EXPECT_EQ(plan.Columns, row.Columns);
        EXPECT_EQ(plan.Rows, row.Rows);
        EXPECT_EQ(plan.Width, row.PixelsWide);
        EXPECT_EQ(plan.Height, int(row.Height));
        // Tiles cover the picture exactly once; none is wider than a tile.
        int64_t covered = 0;
        for (const TTile& tile : plan.Tiles) {
            EXPECT_LE(tile.Area.width(), TileSize);
            EXPECT_LE(tile.Area.height(), TileSize);
            covered += int64_t(tile.Area.width()) * tile.Area.height();
        }
        EXPECT_EQ(covered, int64_t(plan.Width) * plan.Height);
        const TTile& last = plan.Tiles.back();
        EXPECT_EQ(last.Area.width(), row.LastWidth);
        if (row.LastHeight > 0) {
            EXPECT_EQ(last.Area.height(), row.LastHeight);
        }
    }
    // Memory: one band of the widest picture allowed stays within its bound.
    EXPECT_LE(int64_t(BandRows(100'000)) * 100'000 * 4, MaxBandBytes);
    EXPECT_EQ(BandRows(1000), TileSize);
    EXPECT_EQ(BandRows(INT32_MAX / 4), 1);
}

namespace {

// Shapes that cross tile and band edges, in content coordinates.
void PaintSample(QPainter& painter)
{
    painter.fillRect(QRectF(3, 5, 40, 9), QColor(200, 30, 30));
    painter.setPen(QPen(QColor(20, 20, 160), 2));
    painter.drawLine(QPointF(0, 0), QPointF(70, 37));
    painter.setBrush(QColor(30, 160, 60, 128));
    painter.drawEllipse(QRectF(20, 10, 30, 20));
}

} // namespace

TEST(TreePictureExportTest, BandsAndTilesGiveThePictureOfOnePaint)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("map.png");
    const QSizeF size(71.5, 38.9);
    TPictureLimits limits;
    limits.TileSize = 16;
    limits.MaxBandBytes = 71 * 4 * 5; // five rows a band
    int paints = 0;
    const auto outcome = ExportPng(
        fileName, size, Qt::transparent,
        [&](QPainter& painter, const QRect& area) {
            EXPECT_LE(area.width(), 16);
            ++paints;
            PaintSample(painter);
        },
        limits);
    ASSERT_TRUE(outcome.Written) << outcome.Message.toStdString();
    EXPECT_EQ(paints, 5 * 8); // five tile columns, eight bands

    QImage expected(71, 38, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintSample(painter);
    }
    const QImage written(fileName);
    ASSERT_EQ(written.size(), QSize(71, 38));
    // Compared premultiplied: a faint pixel's straight colour is imprecise.
    const QImage a = written.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& b = expected;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb pb = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
            // Antialiased edges painted in pieces may differ by a few
            // levels of coverage; a missing or shifted piece differs by far
            // more.
            if (std::abs(qAlpha(pa) - qAlpha(pb)) > 6 || std::abs(qRed(pa) - qRed(pb)) > 6 ||
                std::abs(qGreen(pa) - qGreen(pb)) > 6 || std::abs(qBlue(pa) - qBlue(pb)) > 6) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(written.pixel(10, 8), qRgb(200, 30, 30));
    EXPECT_EQ(qAlpha(written.pixel(70, 0)), 0); // the background stays transparent
}

TEST(TreePictureExportTest, EmptyOrTooLargePicturesAreRefusedWithoutAFile)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("huge.png");
    bool painted = false;
    auto paint = [&](QPainter&, const QRect&) { painted = true; };
    // 20001 × 20001 is just over 400 million pixels: refused before any
    // band is made.
    const auto huge = ExportPng(fileName, QSizeF(20001, 20001), Qt::white, paint);
    EXPECT_FALSE(huge.Written);
    EXPECT_EQ(huge.Message, TooLargeText(20001, 20001, MaxPicturePixels));
    const auto empty = ExportPng(fileName, QSizeF(0.5, 10), Qt::white, paint);
    EXPECT_FALSE(empty.Written);
    EXPECT_FALSE(painted);
    EXPECT_FALSE(QFile::exists(fileName));

    // A failed write leaves an existing file as it was.
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    TPictureLimits limits;
    limits.MaxPixels = 100;
    EXPECT_FALSE(ExportPng(fileName, QSizeF(11, 10), Qt::white, paint, limits).Written);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}
