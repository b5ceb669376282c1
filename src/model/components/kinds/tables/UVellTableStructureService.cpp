/*
 * Inserts and deletes table rows and columns and changes their sizes. Rows and columns share one
 * path, picked by a flag. It works on two objects it does not own: the grid, which holds the rows
 * and columns, and the matrix, which makes its deferred cells before the grid changes and is reset
 * afterwards. Sizes go through two small setters that check and truncate them, and their callers
 * then update the grid's coordinates once.
 */
#include "model/components/kinds/tables/UVellTableStructureService.h"

#include "base/core/Error.h"

#include <algorithm>
#include <cmath>

namespace UVellTable {

bool TStructureService::InsertRow(QList<int>& indexes, TTableInsertMode mode)
{
    return Insert(indexes, mode, true);
}

bool TStructureService::InsertCol(QList<int>& indexes, TTableInsertMode mode)
{
    return Insert(indexes, mode, false);
}

int TStructureService::InsertTimes(TTableInsertMode mode)
{
    switch (mode) {
    case TTableInsertMode::timBeforeOne:
    case TTableInsertMode::timAfterOne:
        return 1;
    case TTableInsertMode::timBeforeThree:
    case TTableInsertMode::timAfterThree:
        return 3;
    }
    throw EPlainError(QStringLiteral("UnKnown Error."));
}

QString TStructureService::InsertRefusal(TTableInsertMode mode, bool rows) const
{
    // Counted in 64 bits, so the product of rows and columns below cannot overflow an int. Only
    // the side that grows is held to its own limit, while the cell limit applies to both.
    const qint64 times = InsertTimes(mode);
    const qint64 rowCount = FGrid.RowListCount() + (rows ? times : 0);
    const qint64 colCount = FGrid.ColListCount() + (rows ? 0 : times);
    if (rows && rowCount > MaxRows)
        return QStringLiteral("A table holds at most %1 rows.").arg(MaxRows);
    if (!rows && colCount > MaxCols)
        return QStringLiteral("A table holds at most %1 columns.").arg(MaxCols);
    if (rowCount * colCount > MaxCells)
        return QStringLiteral("A table holds at most %1 cells.").arg(MaxCells);
    return {};
}

bool TStructureService::Insert(QList<int>& indexes, TTableInsertMode mode, bool rows)
{
    if (indexes.isEmpty())
        return false;
    const int times = InsertTimes(mode);
    if (!InsertRefusal(mode, rows).isEmpty())
        return false;
    std::sort(indexes.begin(), indexes.end());
    const bool before = mode == TTableInsertMode::timBeforeOne || mode == TTableInsertMode::timBeforeThree;
    // Every new row goes to the same index, so they form one block: with indexes 4 and 2 and
    // timAfterThree, the sorted list ends in 4 and all three rows are inserted at 5.
    const int at = before ? indexes.first() : indexes.last() + 1;
    // Cells not made yet belong to the rows and columns as they stand.
    FMatrix.MakeDeferredCells();
    bool inserted = false;
    for (int i = 0; i < times; ++i)
        inserted = (rows ? FGrid.DoInsertRow(at) : FGrid.DoInsertCol(at)) || inserted;
    if (inserted)
        FMatrix.Reset();
    return inserted;
}

bool TStructureService::DeleteRow(QList<int>& indexes)
{
    return Delete(indexes, true);
}

bool TStructureService::DeleteCol(QList<int>& indexes)
{
    return Delete(indexes, false);
}

bool TStructureService::Delete(QList<int>& indexes, bool rows)
{
    std::sort(indexes.begin(), indexes.end());
    FMatrix.MakeDeferredCells();
    bool deleted = false;
    // From the highest index down, so a deletion does not shift the indexes still to come: for 1
    // and 3, row 3 goes first and row 1 is still row 1.
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        deleted = (rows ? FGrid.DoDeleteRow(*it) : FGrid.DoDeleteCol(*it)) || deleted;
    if (deleted)
        FMatrix.Reset();
    return deleted;
}

// A height of 24.9 becomes 24. NaN, infinities, values below 1 and the height the row already has
// are refused with false. The coordinates are not updated here, so the caller must run
// UpdateCoords.
bool TStructureService::SetRowHeight(int rowIndex, float height)
{
    TTableRow* row = FGrid.GetRow(rowIndex);
    const float value = std::trunc(height);
    if (!row || !std::isfinite(value) || value < 1 || value == row->RowHeight())
        return false;
    row->SetRowHeight(value);
    return true;
}

bool TStructureService::SetColWidth(int colIndex, float width)
{
    TTableCol* col = FGrid.GetCol(colIndex);
    const float value = std::trunc(width);
    if (!col || !std::isfinite(value) || value < 1 || value == col->ColWidth())
        return false;
    col->SetColWidth(value);
    return true;
}

bool TStructureService::ChangeRowHeights(const QList<int>& indexes, float newHeight)
{
    bool changed = false;
    for (int index : indexes)
        if (SetRowHeight(index, newHeight)) {
            FGrid.GetRow(index)->SetIsAutoHeight(false);
            changed = true;
        }
    if (changed)
        FGrid.UpdateCoords();
    return changed;
}

bool TStructureService::ChangeColWidths(int colIndex, float newWidth)
{
    TTableCol* col = FGrid.GetCol(colIndex);
    if (!col)
        return false;
    // Taken before SetColWidth overwrites the old width. Columns of 100 and 80 with a new width of
    // 120 give 20, and the neighbour shrinks to 60.
    const float diff = newWidth - col->ColWidth();
    if (diff == 0)
        return false;
    SetColWidth(colIndex, newWidth);
    if (TTableCol* next = FGrid.GetCol(colIndex + 1))
        SetColWidth(colIndex + 1, next->ColWidth() - diff);
    FGrid.UpdateCoords();
    return true;
}

bool TStructureService::ChangeTableHeight(float height)
{
    const float diff = height - FGrid.TableHeight();
    const int last = FGrid.RowListCount() - 1;
    if (diff == 0 || last < 0)
        return false;
    TTableRow* row = FGrid.GetRow(last);
    // The last row takes the whole difference: a table 200 high with a last row of 40 gets a row
    // of 70 for 230, while 150 would need -10 and is refused.
    if (!SetRowHeight(last, row->RowHeight() + diff))
        return false;
    row->SetIsAutoHeight(false);
    FGrid.UpdateCoords();
    return true;
}

bool TStructureService::ChangeTableWidth(float width)
{
    const float tableWidth = FGrid.TableWidth();
    if (width == tableWidth || tableWidth <= 0 || !std::isfinite(width))
        return false;
    const float ratio = width / tableWidth;
    const int count = FGrid.ColListCount();
    QList<float> widths;
    float running = 0;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        // Scaled widths are summed before truncating, so lost fractions pass to the next column:
        // 25, 25 and 50 scaled by 1.5 give 37, 38 and 75, which is 150 again.
        running += FGrid.GetCol(i)->ColWidth() * ratio;
        const float w = std::max(std::trunc(running - sum), MinColWidth);
        widths.append(w);
        sum += w;
    }
    // Columns raised to the minimum can push the sum over the target, and the first columns give
    // it back. Columns of 180 and 20 scaled to 100 become 90 and 20, then 80 and 20.
    float excess = sum - width;
    for (int i = 0; i < count && excess > 0; ++i) {
        const float w = widths[i];
        widths[i] = w - excess > MinColWidth ? w - excess : MinColWidth;
        excess -= w - widths[i];
    }
    bool changed = false;
    for (int i = 0; i < count; ++i)
        changed = SetColWidth(i, widths[i]) || changed;
    if (changed)
        FGrid.UpdateCoords();
    return changed;
}

float TStructureService::GetFitRowHeight(int rowIndex) const
{
    float height = DefaultRowHeight;
    for (const TTableCell* cell : FMatrix.GetRowCells(rowIndex))
        height = std::max(height, cell->TextHeight());
    return height;
}

bool TStructureService::AdjustRowHeights(const QList<int>& indexes)
{
    bool changed = false;
    for (int index : indexes) {
        TTableRow* row = FGrid.GetRow(index);
        if (row && row->IsAutoHeight())
            changed = SetRowHeight(index, GetFitRowHeight(index)) || changed;
    }
    if (changed)
        FGrid.UpdateCoords();
    return changed;
}

// The result tells only whether a height changed, not whether auto height was switched on.
bool TStructureService::RecoveryAutoHeight(const QList<int>& indexes)
{
    for (int index : indexes)
        if (TTableRow* row = FGrid.GetRow(index))
            row->SetIsAutoHeight(true);
    return AdjustRowHeights(indexes);
}

} // namespace UVellTable
