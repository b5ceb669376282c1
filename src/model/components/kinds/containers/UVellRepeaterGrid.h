#pragma once
// The arithmetic of a repeater's grid: how many rows and columns a size
// holds, where a cell stands and how large the whole grid is. Kept apart from
// the kind so that the bounds that protect the page (a smallest cell, no
// negative gap, a largest grid) are decided in one place.
#include "model/components/core/UVellTypes.h"

#include <QRectF>
#include <QSizeF>

struct TRepeaterGridCount {
    int Cols = 1;
    int Rows = 1;
    // The size asked for more cells than a grid may hold; the counts are cut
    // down to the largest grid of the same shape within the bound.
    bool Capped = false;
};

class TRepeaterGrid {
public:
    // A cell is never smaller than the gap handle lets it become.
    static constexpr float MinCell = 10;
    static constexpr float MaxCell = 10000;
    static constexpr float MaxGap = 1000;
    // A file or a drag asking for more cells gets no more: each cell is a
    // full copy of the seed's components.
    static constexpr int MaxCells = 10000;

    static float ClampCell(float value);
    static float ClampGap(float value);

    // Columns and rows that cover size (the last ones may be cut off): one
    // row in rlHori, one column in rlVert.
    static TRepeaterGridCount Count(TRepeatLayout layout, const QSizeF& size, const QSizeF& cell, float horiGap,
                                    float vertGap, int maxCells = MaxCells);
    // cols x rows cut down, when it holds more cells than the bound, to the
    // largest grid of the same width within it.
    static TRepeaterGridCount Cap(int cols, int rows, int maxCells = MaxCells);
    // Where the cell of (row, col) stands inside the repeater; border is the
    // width of a visible border, else 0.
    static QRectF CellRect(int row, int col, const QSizeF& cell, float horiGap, float vertGap, float border);
    // The size of exactly cols x rows cells.
    static QSizeF FittedSize(int cols, int rows, const QSizeF& cell, float horiGap, float vertGap, float border);
    // The number of whole and cut-off tracks of a length.
    static int Tracks(float length, float cell, float gap);
};
