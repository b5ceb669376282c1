#pragma once
// Which cells, rows and columns of a table are selected while it is edited on
// the canvas: clicks with Ctrl and Shift, whole rows and columns, drags, and
// the questions the overlay and the property panel ask of the selection.
//
// Cells are held by position, rows and columns by index: a structure change
// rebuilds the cells, and a selection that named freed cells would be a
// hazard. The table clears the selection after every structure change.
#include "model/components/kinds/tables/UVellTableMatrix.h"
#include "model/components/core/UVellTableTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace UVellTable {

class TSelectorService {
public:
    TSelectorService(const TBraceGrid& grid, const TMatrixMap& matrix) : FGrid(grid), FMatrix(matrix) {}

    void SelectCell(float x, float y, TTableSelectMode mode);
    void SelectRow(int rowIndex, TTableSelectMode mode);
    void SelectCol(int colIndex, TTableSelectMode mode);
    void SelectAll();
    // Extends a drag to the point; true when the selection changed. Raises
    // EPlainError for a type other than cell, row or column.
    bool SelectRangeByMove(float x, float y, TTableSelectType type);
    // The end of a drag: the next one starts where the mouse first hits.
    void MoveOver();
    // Empties every list; anchors stay.
    void ClearSelection();
    // Empties every list and drops all anchors: after a structure change.
    void Reset();

    TCellList SelectedCells() const;
    // The only selected cell, or null.
    TTableCell* GetEditingCell() const;
    bool IsSelectedAll() const;
    // Chosen, then range, then every other row (column) all of whose cells
    // are selected.
    QList<int> SelectedRowIndexes() const;
    QList<int> SelectedColIndexes() const;
    // The rows (columns) the selection touches.
    QList<int> GetRowIndexesByCells() const;
    QList<int> GetColIndexesByCells() const;
    // The single cells' areas, then the chosen rows' and columns' rectangles.
    QList<QRectF> SelectedMuitRects() const;
    QRectF SelectedRangeRect() const;

    // Hit testing, strictly inside; -1 for none.
    int ColIndexAt(float x) const;
    int RowIndexAt(float y) const;

private:
    using TPositions = QList<TIndex>;
    int ColIndexNear(float x) const;
    int RowIndexNear(float y) const;
    void ClearLists();
    void Recompute();
    void AddLine(const TCellList& cells);
    bool CellStep(float x, float y);
    bool LineStep(float v, bool rows);
    static void Toggle(QList<int>& list, int index, int& anchor);

    const TBraceGrid& FGrid;
    const TMatrixMap& FMatrix;
    TIndex FAnchorCell;
    TPositions FMultiCells;
    TPositions FRangeCells;
    TPositions FSelected;
    int FMouseOnRow = -1;
    int FMouseOnCol = -1;
    int FDragRow = 0;
    int FDragCol = 0;
    int FAnchorRow = -1;
    QList<int> FMultiRows;
    QList<int> FRangeRows;
    int FAnchorCol = -1;
    QList<int> FMultiCols;
    QList<int> FRangeCols;
};

} // namespace UVellTable
