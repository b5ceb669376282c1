/*
 * Keeps a table's cells in step with its grid. FCells owns the cells row by row, while FMatrix
 * points at the same objects by row and column for lookup. A rebuild puts surviving cells in their
 * places, fills the gaps with new ones and then makes neighbours share their border lines. The
 * queries hand out plain pointers, which end with the cell when a later rebuild drops it.
 */
#include "components/UVellTableMatrix.h"

namespace UVellTable {

// Takes over the cells, none of which may be null. Survivors stay the same objects, so pointers to
// them remain good: a 2 by 2 table that gains a column keeps its four cells and gets two new ones.
void TMatrixMap::ReBuildMatrix(std::vector<std::unique_ptr<TTableCell>> cells)
{
    const int rows = FGrid.RowCount();
    const int cols = FGrid.ColCount();
    std::vector<std::vector<std::unique_ptr<TTableCell>>> placed(rows);
    for (auto& row : placed)
        row.resize(cols);
    // A cell whose row or column was deleted, or that a later cell replaces,
    // is freed here; the lines it lent to neighbours live on with them.
    for (auto& cell : cells) {
        const int r = cell->GetRowIndex();
        const int c = cell->GetColIndex();
        if (r >= 0 && r < rows && c >= 0 && c < cols)
            placed[r][c] = std::move(cell);
    }
    FCells.clear();
    FMatrix.assign(rows, std::vector<TTableCell*>(cols, nullptr));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<TTableCell>& cell = placed[r][c];
            // Every slot gets a cell, which is why GetRowCells and GetColCells can append entries
            // without a null test.
            if (!cell)
                cell = std::make_unique<TTableCell>(FGrid.GetRow(r), FGrid.GetCol(c), FGrid);
            FMatrix[r][c] = cell.get();
            // Moving the owner leaves the cell where it is, so the pointer just stored in FMatrix
            // holds. With 3 columns the cell at row 1, column 2 lands at index 5.
            FCells.push_back(std::move(cell));
        }
    LinkBorderLines();
}

// Adjoining cells share one line object, and the left or upper cell's line wins. When the middle
// of three columns is deleted, the last column takes the first one's right line as its left line.
void TMatrixMap::LinkBorderLines()
{
    const int rows = int(FMatrix.size());
    const int cols = rows ? int(FMatrix[0].size()) : 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TTableCell* cell = FMatrix[r][c];
            if (c + 1 < cols)
                FMatrix[r][c + 1]->SetLeftBorderLine(cell->RightBorderLine());
            if (r + 1 < rows)
                FMatrix[r + 1][c]->SetTopBorderLine(cell->BottomBorderLine());
            // At the table's edges a cell keeps the line it has; a new one
            // gets a line of its own.
            if (c == 0 && !cell->LeftBorderLine())
                cell->SetLeftBorderLine(std::make_shared<TTableLine>());
            if (r == 0 && !cell->TopBorderLine())
                cell->SetTopBorderLine(std::make_shared<TTableLine>());
        }
}

void TMatrixMap::Reset()
{
    // Must come before the rebuild, which takes its row and column counts from the grid.
    FGrid.UpdateCoords();
    ReBuildMatrix(std::move(FCells));
}

TTableCell* TMatrixMap::GetCell(int rowIndex, int colIndex) const
{
    if (rowIndex < 0 || rowIndex >= int(FMatrix.size()))
        return nullptr;
    const auto& row = FMatrix[rowIndex];
    return colIndex >= 0 && colIndex < int(row.size()) ? row[colIndex] : nullptr;
}

// A cell covers just its own place: row 2, column 1 gives left = right = 1 and top = bottom = 2. A
// cell outside the grid gives an inverted rectangle, for which GetRangeCells and GetSideCells find
// nothing.
QRect TMatrixMap::GetCellRange(const TTableCell& cell)
{
    if (!cell.IsInGrid())
        return QRect(QPoint(1000000, 1000000), QPoint(0, 0));
    return QRect(QPoint(cell.GetColIndex(), cell.GetRowIndex()), QPoint(cell.GetColIndex(), cell.GetRowIndex()));
}

TCellList TMatrixMap::GetRowCells(int rowIndex) const
{
    TCellList list;
    if (rowIndex >= 0 && rowIndex < int(FMatrix.size()))
        for (TTableCell* cell : FMatrix[rowIndex])
            list.append(cell);
    return list;
}

TCellList TMatrixMap::GetColCells(int colIndex) const
{
    TCellList list;
    for (const auto& row : FMatrix)
        if (colIndex >= 0 && colIndex < int(row.size()))
            list.append(row[colIndex]);
    return list;
}

TCellList TMatrixMap::GetTableCells() const
{
    TCellList list;
    list.reserve(qsizetype(FCells.size()));
    for (const auto& cell : FCells)
        list.append(cell.get());
    return list;
}

// Both corners are inclusive. Parts of the range beyond the table are skipped, as GetCell returns
// null there.
TCellList TMatrixMap::GetRangeCells(const QRect& range) const
{
    TCellList list;
    if (range.bottom() < range.top() || range.right() < range.left())
        return list;
    for (int r = range.top(); r <= range.bottom(); ++r)
        for (int c = range.left(); c <= range.right(); ++c)
            if (TTableCell* cell = GetCell(r, c))
                list.append(cell);
    return list;
}

// Appends to cells without clearing it, so several sides can be gathered in one list. For rows 1
// to 2 of column 1, smLeftOut adds (1, 0) and (2, 0), and smLeftInner adds (1, 1) and (2, 1). A
// range with a negative edge, such as a default QRect, adds nothing.
void TMatrixMap::GetSideCells(const QRect& range, TSideMode side, TCellList& cells) const
{
    const int L = range.left(), T = range.top(), R = range.right(), B = range.bottom();
    if (L < 0 || T < 0 || R < 0 || B < 0)
        return;
    auto column = [&](int c) {
        for (int r = T; r <= B; ++r)
            if (TTableCell* cell = GetCell(r, c))
                cells.append(cell);
    };
    auto row = [&](int r) {
        for (int c = L; c <= R; ++c)
            if (TTableCell* cell = GetCell(r, c))
                cells.append(cell);
    };
    switch (side) {
    case TSideMode::smLeftOut:
        if (L > 0)
            column(L - 1);
        break;
    case TSideMode::smLeftInner:
        column(L);
        break;
    case TSideMode::smTopOut:
        if (T > 0)
            row(T - 1);
        break;
    case TSideMode::smTopInner:
        row(T);
        break;
    case TSideMode::smRightOut:
        if (R < FGrid.ColCount() - 1)
            column(R + 1);
        break;
    case TSideMode::smRightInner:
        column(R);
        break;
    case TSideMode::smBottomOut:
        if (B < FGrid.RowCount() - 1)
            row(B + 1);
        break;
    case TSideMode::smBottomInner:
        row(B);
        break;
    }
}

} // namespace UVellTable
