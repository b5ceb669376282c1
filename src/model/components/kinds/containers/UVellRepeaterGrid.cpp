/*
 * Computes track counts, cell rectangles and total sizes from plain numbers, without touching a
 * repeater. Count derives columns and rows through Tracks and passes them to Cap, which bounds
 * their product; CellRect and FittedSize use the sizes they are given without clamping them.
 */
#include "model/components/kinds/containers/UVellRepeaterGrid.h"

#include <algorithm>
#include <cmath>

float TRepeaterGrid::ClampCell(float value)
{
    // Finiteness is tested first because std::clamp would let NaN through. Infinity also yields
    // the smallest cell, not the largest.
    return std::isfinite(value) ? std::clamp(value, MinCell, MaxCell) : MinCell;
}

float TRepeaterGrid::ClampGap(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, MaxGap) : 0.0f;
}

int TRepeaterGrid::Tracks(float length, float cell, float gap)
{
    // Clamping keeps the step at 10 or more, so the division below cannot be by zero.
    const double step = double(ClampCell(cell)) + double(ClampGap(gap));
    if (!std::isfinite(length) || length <= 0)
        return 1;
    // A huge length must not overflow the count; the cell bound cuts it anyway.
    const double tracks = std::ceil(double(length) / step);
    // Length 250 with cell 100 and gap 10 gives 250 / 110 = 2.27, hence 3 tracks, the last one cut
    // off.
    return int(std::clamp(tracks, 1.0, double(MaxCells)));
}

TRepeaterGridCount TRepeaterGrid::Count(TRepeatLayout layout, const QSizeF& size, const QSizeF& cell, float horiGap,
                                        float vertGap, int maxCells)
{
    const int cols = layout == TRepeatLayout::rlVert ? 1 : Tracks(float(size.width()), float(cell.width()), horiGap);
    const int rows = layout == TRepeatLayout::rlHori ? 1 : Tracks(float(size.height()), float(cell.height()), vertGap);
    return Cap(cols, rows, maxCells);
}

TRepeaterGridCount TRepeaterGrid::Cap(int cols, int rows, int maxCells)
{
    TRepeaterGridCount count;
    count.Cols = std::max(cols, 1);
    count.Rows = std::max(rows, 1);
    maxCells = std::clamp(maxCells, 1, int(MaxCells));
    // The product is taken in 64 bits so that it cannot overflow. With a bound of 10000, 200 x 100
    // becomes 200 x 50, and 20000 x 3 becomes 10000 x 1.
    if (qint64(count.Cols) * count.Rows > maxCells) {
        count.Capped = true;
        count.Cols = std::min(count.Cols, maxCells);
        count.Rows = std::max(1, maxCells / count.Cols);
    }
    return count;
}

QRectF TRepeaterGrid::CellRect(int row, int col, const QSizeF& cell, float horiGap, float vertGap, float border)
{
    return QRectF(col * (cell.width() + horiGap) + border, row * (cell.height() + vertGap) + border, cell.width(),
                  cell.height());
}

QSizeF TRepeaterGrid::FittedSize(int cols, int rows, const QSizeF& cell, float horiGap, float vertGap, float border)
{
    // There is one gap fewer than there are cells: 3 columns of 100 with gap 10 and border 1 give
    // 330 - 10 + 2 = 322.
    return QSizeF((cell.width() + horiGap) * cols - horiGap + 2 * border,
                  (cell.height() + vertGap) * rows - vertGap + 2 * border);
}
