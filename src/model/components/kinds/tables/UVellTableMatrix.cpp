/*
 * Places a table's cells by row and column and joins neighbours on shared border lines, so that a
 * change to a border shows in both cells. Cells arrive through ReBuildMatrix, or later from a
 * deferred maker that the queries run first. The queries use the row and column counts of the last
 * rebuild, so Reset must follow a change of the grid before they are asked again.
 */
#include "model/components/kinds/tables/UVellTableMatrix.h"

namespace UVellTable {

// Nothing is made here, and the cells held so far stay in place. A second call before the first
// query drops the first maker unrun.
void TMatrixMap::DeferCells(std::function<TCells()> make)
{
    FDeferred = std::move(make);
}

void TMatrixMap::MakeDeferredCells() const
{
    if (!FDeferred)
        return;
    // The maker is taken out before it runs, so a query made while it runs finds nothing deferred
    // and cannot start it again.
    const std::function<TCells()> make = std::move(FDeferred);
    FDeferred = nullptr;
    // The map itself is never const: only the queries that want the cells are.
    const_cast<TMatrixMap*>(this)->ReBuildMatrix(make());
}

void TMatrixMap::ReBuildMatrix(std::vector<std::unique_ptr<TTableCell>> cells)
{
    FDeferred = nullptr;
    const int rows = FGrid.RowCount();
    const int cols = FGrid.ColCount();
    const size_t positions = size_t(rows) * size_t(cols);
    std::vector<std::unique_ptr<TTableCell>> placed(positions);
    // A cell whose row or column was deleted, or that a later cell replaces,
    // is freed here; the lines it lent to neighbours live on with them.
    for (auto& cell : cells) {
        // The indexes come from the cell's row and column, so they must be renumbered before a
        // rebuild. In a grid of 3 columns the cell at row 1, column 2 goes to position 1 * 3 + 2 =
        // 5.
        const int r = cell->GetRowIndex();
        const int c = cell->GetColIndex();
        if (r >= 0 && r < rows && c >= 0 && c < cols)
            placed[size_t(r) * size_t(cols) + size_t(c)] = std::move(cell);
    }
    cells.clear();
    // The cells came in by value, so Reset can hand over FCells itself and it can be refilled
    // here.
    FCells.clear();
    FCells.reserve(positions);
    FMatrix.assign(positions, nullptr);
    FRows = rows;
    FCols = cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            std::unique_ptr<TTableCell>& cell = placed[size_t(r) * size_t(cols) + size_t(c)];
            if (!cell)
                cell = std::make_unique<TTableCell>(FGrid.GetRow(r), FGrid.GetCol(c), FGrid);
            FMatrix[size_t(r) * size_t(cols) + size_t(c)] = cell.get();
            FCells.push_back(std::move(cell));
        }
    LinkBorderLines();
}

void TMatrixMap::LinkBorderLines()
{
    // At the table's edges a cell keeps the line it has; the new cells there
    // get lines of their own, made in one block.
    int edges = 0;
    // The count must match the lines handed out below, or nextEdge would run past the block. A new
    // 3 by 3 table needs 3 left and 3 top lines, so 6.
    for (int r = 0; r < FRows; ++r)
        edges += At(r, 0)->LeftBorderLine() ? 0 : 1;
    for (int c = 0; c < FCols; ++c)
        edges += At(0, c)->TopBorderLine() ? 0 : 1;
    std::shared_ptr<TTableLine[]> edgeLines = edges > 0 ? std::make_shared<TTableLine[]>(size_t(edges)) : nullptr;
    int nextEdge = 0;
    // Each pointer shares ownership of the whole block, which lives until its last line is let go.
    const auto edgeLine = [&] { return TLinePtr(edgeLines, &edgeLines[nextEdge++]); };
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            TTableCell* cell = At(r, c);
            // The left cell's right line replaces whatever left line the neighbour had; rows do
            // the same from top to bottom.
            if (c + 1 < FCols)
                At(r, c + 1)->SetLeftBorderLine(cell->RightBorderLine());
            if (r + 1 < FRows)
                At(r + 1, c)->SetTopBorderLine(cell->BottomBorderLine());
            if (c == 0 && !cell->LeftBorderLine())
                cell->SetLeftBorderLine(edgeLine());
            if (r == 0 && !cell->TopBorderLine())
                cell->SetTopBorderLine(edgeLine());
        }
}

void TMatrixMap::Reset()
{
    // Deferred cells are made first, then the rows and columns are renumbered, because the rebuild
    // places cells by those numbers.
    MakeDeferredCells();
    FGrid.UpdateCoords();
    ReBuildMatrix(std::move(FCells));
}

TTableCell* TMatrixMap::GetCell(int rowIndex, int colIndex) const
{
    MakeDeferredCells();
    if (rowIndex < 0 || rowIndex >= FRows || colIndex < 0 || colIndex >= FCols)
        return nullptr;
    return At(rowIndex, colIndex);
}

TCellList TMatrixMap::GetRowCells(int rowIndex) const
{
    MakeDeferredCells();
    TCellList list;
    if (rowIndex >= 0 && rowIndex < FRows)
        for (int c = 0; c < FCols; ++c)
            list.append(At(rowIndex, c));
    return list;
}

TCellList TMatrixMap::GetTableCells() const
{
    // The map keeps ownership, and a later rebuild can free the cells listed here.
    MakeDeferredCells();
    TCellList list;
    list.reserve(qsizetype(FCells.size()));
    for (const auto& cell : FCells)
        list.append(cell.get());
    return list;
}

TCellList TMatrixMap::GetRangeCells(const QRect& range) const
{
    MakeDeferredCells();
    TCellList list;
    // The rectangle holds columns in x and rows in y, both ends included: QRect(1, 0, 2, 2) covers
    // rows 0 to 1 and columns 1 to 2. Positions outside the grid are skipped, so a range partly
    // outside gives its inner part.
    if (range.bottom() < range.top() || range.right() < range.left())
        return list;
    for (int r = range.top(); r <= range.bottom(); ++r)
        for (int c = range.left(); c <= range.right(); ++c)
            if (TTableCell* cell = GetCell(r, c))
                list.append(cell);
    return list;
}

} // namespace UVellTable
