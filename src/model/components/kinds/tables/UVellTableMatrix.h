#pragma once
// The position index of a table: the cell at every (row, column) of the grid.
// It owns the cells. Rebuilt after reading and after every change of rows or
// columns: cells move with their rows and columns, cells whose row or column
// left the grid are dropped, empty positions get new default cells, and
// neighbouring cells are made to share one line object per border.
#include "model/components/kinds/tables/UVellTableModel.h"

#include <QList>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace UVellTable {

using TCellList = QList<TTableCell*>;

class TMatrixMap {
public:
    explicit TMatrixMap(TBraceGrid& grid) : FGrid(grid) {}
    TMatrixMap(const TMatrixMap&) = delete;
    TMatrixMap& operator=(const TMatrixMap&) = delete;

    using TCells = std::vector<std::unique_ptr<TTableCell>>;
    // Takes the cells over. Of two cells at one position the later stays.
    // Cells still deferred are dropped unmade.
    void ReBuildMatrix(TCells cells);
    // The cells make gives are taken over as ReBuildMatrix would now, but
    // only when the cells are first wanted, or before the grid's rows or
    // columns are inserted or deleted (MakeDeferredCells). A table that is
    // read as soon as it is made never makes the default cells it would
    // drop. make must give cells of the grid's rows and columns as of now.
    void DeferCells(std::function<TCells()> make);
    void MakeDeferredCells() const;
    bool HasDeferredCells() const { return bool(FDeferred); }
    // Lays the grid out and rebuilds from the cells held now.
    void Reset();

    // Null outside the grid.
    TTableCell* GetCell(int rowIndex, int colIndex) const;
    // Empty outside the grid.
    TCellList GetRowCells(int rowIndex) const;
    // Every cell, row-major.
    TCellList GetTableCells() const;
    // The cells of a range inside the grid, row-major; empty for an empty or
    // outside range.
    TCellList GetRangeCells(const QRect& range) const;

    const TBraceGrid& Grid() const { return FGrid; }

private:
    void LinkBorderLines();
    TTableCell* At(int rowIndex, int colIndex) const
    {
        return FMatrix[size_t(rowIndex) * size_t(FCols) + size_t(colIndex)];
    }

    TBraceGrid& FGrid;
    // Until made, the cells are wanted by const queries too, which make
    // them; the table is used on one thread at a time.
    mutable std::function<TCells()> FDeferred;
    std::vector<std::unique_ptr<TTableCell>> FCells;
    // The cells by position, row after row, in one block.
    std::vector<TTableCell*> FMatrix;
    int FRows = 0;
    int FCols = 0;
};

} // namespace UVellTable
