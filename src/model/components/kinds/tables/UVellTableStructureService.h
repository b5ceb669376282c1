#pragma once
// Changes the shape of a table: inserts and deletes rows and columns, sets
// row heights and column widths, resizes the whole table and fits rows to
// their text. Each operation reports whether it changed anything. Sizes it
// sets are whole numbers (truncated).
#include "model/components/kinds/tables/UVellTableMatrix.h"
#include "model/components/core/UVellTableTypes.h"

#include <QList>

namespace UVellTable {

class TStructureService {
public:
    TStructureService(TBraceGrid& grid, TMatrixMap& matrix) : FGrid(grid), FMatrix(matrix) {}

    // The lists are sorted in place. Insertion needs at least one index and
    // raises EPlainError for a mode outside the four; it inserts nothing
    // where the table would pass its limits (UVellTableModel.h).
    bool InsertRow(QList<int>& indexes, TTableInsertMode mode);
    bool InsertCol(QList<int>& indexes, TTableInsertMode mode);
    // Why inserting in that mode would pass the table's limits; empty when
    // it fits.
    QString InsertRefusal(TTableInsertMode mode, bool rows) const;
    // Never removes the last row (column).
    bool DeleteRow(QList<int>& indexes);
    bool DeleteCol(QList<int>& indexes);

    // Rows whose height changes stop following their text.
    bool ChangeRowHeights(const QList<int>& indexes, float newHeight);
    // A divider drag: the right neighbour gives or takes the difference, so
    // the table keeps its width (the last column changes the width).
    bool ChangeColWidths(int colIndex, float newWidth);
    // Through the last row.
    bool ChangeTableHeight(float height);
    // Scales the columns, each at least 20 wide.
    bool ChangeTableWidth(float width);

    // Fits the listed auto-height rows to the text of their cells.
    bool AdjustRowHeights(const QList<int>& indexes);
    // Auto height back on for the listed rows, then fitted.
    bool RecoveryAutoHeight(const QList<int>& indexes);
    float GetFitRowHeight(int rowIndex) const;

private:
    bool Insert(QList<int>& indexes, TTableInsertMode mode, bool rows);
    static int InsertTimes(TTableInsertMode mode);
    bool Delete(QList<int>& indexes, bool rows);
    bool SetRowHeight(int rowIndex, float height);
    bool SetColWidth(int colIndex, float width);

    TBraceGrid& FGrid;
    TMatrixMap& FMatrix;
};

} // namespace UVellTable
