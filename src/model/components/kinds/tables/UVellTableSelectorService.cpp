/*
 * Turns clicks and drags on a table into a selection, held as raw lists of single cells, chosen
 * rows and columns, and ranges. Each selecting method first resolves or checks its position
 * against the grid, then edits the raw lists and lets Recompute flatten them into FSelected, which
 * holds each position once. Every path that fills a range list clears all lists first, so at most
 * one of the three range lists is ever non-empty. Anchors outlive that clearing and serve Shift
 * clicks; the drag start and the last hovered row and column serve SelectRangeByMove until
 * MoveOver drops them.
 */
#include "model/components/kinds/tables/UVellTableSelectorService.h"

#include "base/core/Error.h"

#include <QSet>

#include <algorithm>

namespace UVellTable {

namespace {

// Left and top edges inside, right and bottom ones outside.
bool HalfOpenContains(const QRectF& rect, float x, float y)
{
    // QRectF::contains would also accept the right and bottom edges, so a point on the border of
    // two neighbours would match both. Here it belongs to the right or lower one.
    return !rect.isEmpty() && x >= rect.left() && x < rect.right() && y >= rect.top() && y < rect.bottom();
}

// Packs a position into one integer for the set in Recompute: row in the high 32 bits, column in
// the low ones, so row 2, column 3 gives 2 * 2^32 + 3. The quint32 cast keeps a negative column
// from spreading its sign into the row half.
qint64 Key(const TIndex& index)
{
    return (qint64(index.RowIndex) << 32) | quint32(index.ColIndex);
}

// Both ends are included and their order does not matter: Span(4, 2) gives 2, 3, 4.
QList<int> Span(int from, int to)
{
    QList<int> list;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        list.append(i);
    return list;
}

} // namespace

// Leaves anchors and drag state alone, because the Shift branches call this before reading their
// anchor.
void TSelectorService::ClearLists()
{
    FMultiCells.clear();
    FRangeCells.clear();
    FSelected.clear();
    FMultiRows.clear();
    FRangeRows.clear();
    FMultiCols.clear();
    FRangeCols.clear();
}

void TSelectorService::ClearSelection()
{
    ClearLists();
}

void TSelectorService::Reset()
{
    ClearLists();
    FAnchorCell = {};
    FAnchorRow = -1;
    FAnchorCol = -1;
    MoveOver();
}

// Adds up widths from the left. Both comparisons are strict, so with widths 20 and 30 an x of 25
// gives column 1, while 0 and 20 give -1.
int TSelectorService::ColIndexAt(float x) const
{
    float start = 0;
    for (int c = 0; c < FGrid.ColCount(); ++c) {
        const float width = FGrid.ColWidths()[c];
        if (start < x && x < start + width)
            return c;
        start += width;
    }
    return -1;
}

int TSelectorService::RowIndexAt(float y) const
{
    float start = 0;
    for (int r = 0; r < FGrid.RowCount(); ++r) {
        const float height = FGrid.RowHeights()[r];
        if (start < y && y < start + height)
            return r;
        start += height;
    }
    return -1;
}

// For drags: tries the last hovered column and its two neighbours first, with the left edge
// included, so a pointer exactly on a divider still finds a column. A pointer that jumped farther
// falls back to the strict scan. The rectangle's own centre serves as y, so only x decides.
int TSelectorService::ColIndexNear(float x) const
{
    if (FMouseOnCol >= 0)
        for (int c : {FMouseOnCol, FMouseOnCol - 1, FMouseOnCol + 1}) {
            const QRectF rect = FGrid.GetColArea(c);
            if (HalfOpenContains(rect, x, float(rect.center().y())))
                return c;
        }
    return ColIndexAt(x);
}

int TSelectorService::RowIndexNear(float y) const
{
    if (FMouseOnRow >= 0)
        for (int r : {FMouseOnRow, FMouseOnRow - 1, FMouseOnRow + 1}) {
            const QRectF rect = FGrid.GetRowArea(r);
            if (HalfOpenContains(rect, float(rect.center().x()), y))
                return r;
        }
    return RowIndexAt(y);
}

void TSelectorService::SelectCell(float x, float y, TTableSelectMode mode)
{
    const int r = RowIndexAt(y);
    const int c = ColIndexAt(x);
    // A position for which the matrix has no cell leaves the selection untouched.
    if (r < 0 || c < 0 || !FMatrix.GetCell(r, c))
        return;
    const TIndex pos{r, c};
    switch (mode) {
    case TTableSelectMode::tsmNormal:
        ClearLists();
        FAnchorCell = pos;
        // The clicked cell also becomes the start from which CellStep stretches a drag.
        FDragRow = r;
        FDragCol = c;
        FMultiCells = {pos};
        break;
    case TTableSelectMode::tsmCtrl:
        // A cell covered by a chosen row or column cannot be toggled on its own.
        if (FMultiRows.contains(r) || FMultiCols.contains(c))
            return;
        // A range cannot lose a single cell, so it is first dissolved into single cells; the
        // toggle below then removes just the clicked one.
        if (FRangeCells.contains(pos)) {
            FMultiCells += FRangeCells;
            FRangeCells.clear();
        }
        if (FMultiCells.removeAll(pos) == 0) {
            FMultiCells.append(pos);
            FAnchorCell = pos;
        }
        break;
    case TTableSelectMode::tsmShift:
        ClearLists();
        // The anchor is not moved when it still names a cell, so repeated Shift clicks pivot
        // around the same one.
        if (FMatrix.GetCell(FAnchorCell.RowIndex, FAnchorCell.ColIndex)) {
            // Columns travel as x and rows as y, and QRect built from two points includes both
            // corners: anchor row 1, column 0 and a click on row 3, column 2 cover rows 1 to 3 and
            // columns 0 to 2.
            const QRect range = QRect(QPoint(FAnchorCell.ColIndex, FAnchorCell.RowIndex), QPoint(c, r)).normalized();
            for (const TTableCell* cell : FMatrix.GetRangeCells(range))
                FRangeCells.append({cell->GetRowIndex(), cell->GetColIndex()});
        } else {
            FAnchorCell = pos;
            FRangeCells = {pos};
        }
        break;
    }
    Recompute();
}

// An added index becomes the anchor. Removing one drops the anchor, so the next Shift click starts
// a new range at the clicked line.
void TSelectorService::Toggle(QList<int>& list, int index, int& anchor)
{
    if (list.removeAll(index) == 0) {
        list.append(index);
        anchor = index;
    } else {
        anchor = -1;
    }
}

void TSelectorService::SelectRow(int rowIndex, TTableSelectMode mode)
{
    if (rowIndex < 0 || rowIndex >= FGrid.RowCount())
        return;
    switch (mode) {
    case TTableSelectMode::tsmNormal:
        ClearLists();
        FMultiRows = {rowIndex};
        FAnchorRow = rowIndex;
        FDragRow = rowIndex;
        break;
    case TTableSelectMode::tsmCtrl:
        // As with cells, a range is turned into individually chosen rows before one of them is
        // toggled off.
        if (FRangeRows.contains(rowIndex)) {
            FMultiRows += FRangeRows;
            FRangeRows.clear();
        }
        Toggle(FMultiRows, rowIndex, FAnchorRow);
        break;
    case TTableSelectMode::tsmShift:
        ClearLists();
        // The row count may have changed since the anchor was set, hence the upper bound. With
        // anchor 4, a Shift click on row 2 selects 2, 3 and 4 and keeps 4 as anchor.
        if (FAnchorRow >= 0 && FAnchorRow < FGrid.RowCount()) {
            FRangeRows = Span(FAnchorRow, rowIndex);
        } else {
            FAnchorRow = rowIndex;
            FRangeRows = {rowIndex};
        }
        break;
    }
    Recompute();
}

void TSelectorService::SelectCol(int colIndex, TTableSelectMode mode)
{
    if (colIndex < 0 || colIndex >= FGrid.ColCount())
        return;
    switch (mode) {
    case TTableSelectMode::tsmNormal:
        ClearLists();
        FMultiCols = {colIndex};
        FAnchorCol = colIndex;
        FDragCol = colIndex;
        break;
    case TTableSelectMode::tsmCtrl:
        if (FRangeCols.contains(colIndex)) {
            FMultiCols += FRangeCols;
            FRangeCols.clear();
        }
        Toggle(FMultiCols, colIndex, FAnchorCol);
        break;
    case TTableSelectMode::tsmShift:
        ClearLists();
        if (FAnchorCol >= 0 && FAnchorCol < FGrid.ColCount()) {
            FRangeCols = Span(FAnchorCol, colIndex);
        } else {
            FAnchorCol = colIndex;
            FRangeCols = {colIndex};
        }
        break;
    }
    Recompute();
}

void TSelectorService::SelectAll()
{
    ClearLists();
    FAnchorCell = {};
    FAnchorRow = -1;
    FAnchorCol = -1;
    // Positions are listed without asking the matrix; Recompute drops those that have no cell.
    for (int r = 0; r < FGrid.RowCount(); ++r)
        for (int c = 0; c < FGrid.ColCount(); ++c)
            FRangeCells.append({r, c});
    Recompute();
}

bool TSelectorService::SelectRangeByMove(float x, float y, TTableSelectType type)
{
    bool changed = false;
    switch (type) {
    case TTableSelectType::tstCell:
        changed = CellStep(x, y);
        break;
    case TTableSelectType::tstRow:
        changed = LineStep(y, true);
        break;
    case TTableSelectType::tstCol:
        changed = LineStep(x, false);
        break;
    default:
        throw EPlainError(QStringLiteral("Unknown table selection type."));
    }
    // The step methods change only the raw lists, so FSelected must be rebuilt here.
    Recompute();
    return changed;
}

bool TSelectorService::CellStep(float x, float y)
{
    // On the first step after a click the pointer counts as being over the clicked cell, so small
    // movements inside it return false and keep the click's selection.
    if (FMouseOnRow < 0)
        FMouseOnRow = FDragRow;
    if (FMouseOnCol < 0)
        FMouseOnCol = FDragCol;
    if (HalfOpenContains(FGrid.GetCellArea(FMouseOnRow, FMouseOnCol), x, y))
        return false;
    const int c = ColIndexNear(x);
    const int r = RowIndexNear(y);
    // Outside the table the last range stays as it is.
    if (r < 0 || c < 0)
        return false;
    ClearLists();
    // With no usable start, as after MoveOver, the first cell hit becomes the start of the drag.
    if (FDragRow < 0 || FDragCol < 0 || FDragRow >= FGrid.RowCount() || FDragCol >= FGrid.ColCount()) {
        FDragRow = r;
        FDragCol = c;
    }
    FMouseOnRow = r;
    FMouseOnCol = c;
    // The range is rebuilt from the drag start on every step, so it shrinks again when the pointer
    // moves back.
    const QRect range = QRect(QPoint(FDragCol, FDragRow), QPoint(c, r)).normalized();
    for (const TTableCell* cell : FMatrix.GetRangeCells(range))
        FRangeCells.append({cell->GetRowIndex(), cell->GetColIndex()});
    return true;
}

// One body for both directions: with rows set, v is a y coordinate and the references bind to the
// row fields, otherwise v is an x and they bind to the column fields.
bool TSelectorService::LineStep(float v, bool rows)
{
    int& mouseOn = rows ? FMouseOnRow : FMouseOnCol;
    int& drag = rows ? FDragRow : FDragCol;
    const int count = rows ? FGrid.RowCount() : FGrid.ColCount();
    if (mouseOn < 0)
        mouseOn = drag;
    const QRectF rect = rows ? FGrid.GetRowArea(mouseOn) : FGrid.GetColArea(mouseOn);
    const bool inside = rows ? HalfOpenContains(rect, float(rect.center().x()), v)
                             : HalfOpenContains(rect, v, float(rect.center().y()));
    if (inside)
        return false;
    const int index = rows ? RowIndexNear(v) : ColIndexNear(v);
    if (index < 0)
        return false;
    ClearLists();
    if (drag < 0 || drag >= count)
        drag = index;
    mouseOn = index;
    (rows ? FRangeRows : FRangeCols) = Span(drag, index);
    return true;
}

void TSelectorService::MoveOver()
{
    FMouseOnRow = -1;
    FMouseOnCol = -1;
    FDragRow = -1;
    FDragCol = -1;
}

// Derives FSelected from the raw lists, so it must run after every change to them. Positions
// without a cell are skipped, and seen removes overlaps: a chosen row 1 and column 2 share (1, 2),
// which is added once.
void TSelectorService::Recompute()
{
    FSelected.clear();
    QSet<qint64> seen;
    auto add = [&](const TIndex& pos) {
        if (FMatrix.GetCell(pos.RowIndex, pos.ColIndex) && !seen.contains(Key(pos))) {
            seen.insert(Key(pos));
            FSelected.append(pos);
        }
    };
    auto addLine = [&](int index, bool rows, bool chosen) {
        const int count = rows ? FGrid.ColCount() : FGrid.RowCount();
        for (int i = 0; i < count; ++i) {
            const TIndex pos = rows ? TIndex{index, i} : TIndex{i, index};
            // Single cells inside a chosen row or column are absorbed by it, so taking that line
            // out later does not leave them selected. Range lines do not absorb.
            if (chosen)
                FMultiCells.removeAll(pos);
            add(pos);
        }
    };
    for (int r : FMultiRows)
        addLine(r, true, true);
    for (int r : FRangeRows)
        addLine(r, true, false);
    for (int c : FMultiCols)
        addLine(c, false, true);
    for (int c : FRangeCols)
        addLine(c, false, false);
    for (const TIndex& pos : FRangeCells)
        add(pos);
    // Must come after the chosen lines, which have pruned this list by now.
    for (const TIndex& pos : FMultiCells)
        add(pos);
}

// Looks the cells up afresh on each call; the pointers are good only until the table's cells are
// rebuilt.
TCellList TSelectorService::SelectedCells() const
{
    TCellList cells;
    for (const TIndex& pos : FSelected)
        if (TTableCell* cell = FMatrix.GetCell(pos.RowIndex, pos.ColIndex))
            cells.append(cell);
    return cells;
}

TTableCell* TSelectorService::GetEditingCell() const
{
    const TCellList cells = SelectedCells();
    return cells.size() == 1 ? cells.first() : nullptr;
}

bool TSelectorService::IsSelectedAll() const
{
    // Widened before multiplying so that the product cannot overflow int. The test for more than
    // zero keeps an empty grid from counting as fully selected.
    const qint64 all = qint64(FGrid.RowCount()) * FGrid.ColCount();
    return all > 0 && SelectedCells().size() == all;
}

QList<int> TSelectorService::SelectedRowIndexes() const
{
    QList<int> rows = FMultiRows + FRangeRows;
    // Counts selected positions per row, which works because FSelected has no duplicates: in a
    // three-column table a row is added once its count reaches 3.
    QList<int> perRow(FGrid.RowCount(), 0);
    for (const TIndex& pos : FSelected)
        if (pos.RowIndex >= 0 && pos.RowIndex < perRow.size())
            ++perRow[pos.RowIndex];
    for (int r = 0; r < perRow.size(); ++r)
        if (perRow[r] == FGrid.ColCount() && !rows.contains(r))
            rows.append(r);
    return rows;
}

QList<int> TSelectorService::SelectedColIndexes() const
{
    QList<int> cols = FMultiCols + FRangeCols;
    QList<int> perCol(FGrid.ColCount(), 0);
    for (const TIndex& pos : FSelected)
        if (pos.ColIndex >= 0 && pos.ColIndex < perCol.size())
            ++perCol[pos.ColIndex];
    for (int c = 0; c < perCol.size(); ++c)
        if (perCol[c] == FGrid.RowCount() && !cols.contains(c))
            cols.append(c);
    return cols;
}

QList<int> TSelectorService::GetRowIndexesByCells() const
{
    // A selected column crosses every row. Without one, the result has an entry per selected cell
    // and may repeat: three cells in row 2 give 2, 2, 2.
    if (!FMultiCols.isEmpty() || !FRangeCols.isEmpty())
        return Span(0, FGrid.RowCount() - 1);
    QList<int> rows;
    for (const TIndex& pos : FSelected)
        rows.append(pos.RowIndex);
    return rows;
}

QList<int> TSelectorService::GetColIndexesByCells() const
{
    if (!FMultiRows.isEmpty() || !FRangeRows.isEmpty())
        return Span(0, FGrid.ColCount() - 1);
    QList<int> cols;
    for (const TIndex& pos : FSelected)
        cols.append(pos.ColIndex);
    return cols;
}

// Ranges are left out here; SelectedRangeRect reports them as one rectangle.
QList<QRectF> TSelectorService::SelectedMuitRects() const
{
    QList<QRectF> rects;
    for (const TIndex& pos : FMultiCells)
        rects.append(FGrid.GetCellArea(pos.RowIndex, pos.ColIndex));
    for (int r : FMultiRows)
        rects.append(FGrid.GetRowArea(r));
    for (int c : FMultiCols)
        rects.append(FGrid.GetColArea(c));
    return rects;
}

QRectF TSelectorService::SelectedRangeRect() const
{
    QRectF rect;
    // United with a null rectangle the other one is returned unchanged, so the first area sets the
    // start and the result is the bounding box of the range. Rows, then columns, are consulted
    // only while no area has been found.
    for (const TIndex& pos : FRangeCells)
        rect = rect.united(FGrid.GetCellArea(pos.RowIndex, pos.ColIndex));
    if (rect.isEmpty())
        for (int r : FRangeRows)
            rect = rect.united(FGrid.GetRowArea(r));
    if (rect.isEmpty())
        for (int c : FRangeCols)
            rect = rect.united(FGrid.GetColArea(c));
    return rect;
}

} // namespace UVellTable
