/*
 * Draws the header bars, buttons and selection over one table and turns mouse input on them into
 * selection calls and recorded table edits. Follow binds the table and Refresh places the overlay
 * on it; Layout copies the row and column sizes from which the hit rectangles and the painting are
 * worked out. A press goes through HitAt to an action, a menu or a drag state, which MouseMove
 * advances and MouseUp ends. Changes to the table's content pass through RecordTableEdit, which
 * compares the table before and after and then calls Refresh, so the cached sizes match the table
 * again.
 */
#include "ui/editor/UTableEditor.h"
#include "ui/editor/UPageKeyEdits.h"

#include "base/texts/UMessageID.h"
#include "base/core/Error.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/tables/UVellTableModel.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellPageWorker.h"

#include <QMenu>
#include <QPainterPath>

#include <cmath>

using UVellTable::TTableInsertMode;
using UVellTable::TTableSelectMode;
using UVellTable::TTableSelectType;

namespace {

constexpr Fmx::TAlphaColor TableEdBarColor = 0xFFEEEEEE;
constexpr Fmx::TAlphaColor TableEdHoverColor = 0xFFDDDDDD;
constexpr Fmx::TAlphaColor TableEdPlusHoverColor = 0xFF41C7D6;
constexpr Fmx::TAlphaColor TableEdLightedColor = 0xFFB7EBF0;
constexpr Fmx::TAlphaColor TableEdDividerColor = 0xFFC5C5C5;
constexpr Fmx::TAlphaColor TableEdOutlineColor = 0xFF666666;
// The high byte is the alpha: at 0xAA the frame is about two thirds opaque, so the cells under it
// still show.
constexpr Fmx::TAlphaColor TableEdSelectionColor = 0xAA41C7D6;
constexpr Fmx::TAlphaColor TableEdGuideColor = 0xFFFF0000;
// Half the height of a separator's hot strip.
constexpr qreal TableEdSeparatorReach = 4;
// Presses this close to the table's edge belong to the selection frame's
// grips.
constexpr qreal TableEdGripMargin = 4;

// One line of a header's context menu. OpenMenu tells a separator by the action eaNone, not by the
// dash in the text, and reads the text as Latin-1.
struct TableEdTMenuEntry {
    TTableEditor::TEditAction Action;
    const char* Text;
};

// This array and TableEdColMenu must keep the same number of entries. OpenMenu picks one of them
// with a conditional expression, and arrays of different lengths would decay to pointers there,
// which its range loop cannot walk.
const TableEdTMenuEntry TableEdRowMenu[] = {
    {TTableEditor::TEditAction::eaPrependRow, "Insert row above"},
    {TTableEditor::TEditAction::eaAppendRow, "Insert row below"},
    {TTableEditor::TEditAction::eaNone, "-"},
    {TTableEditor::TEditAction::eaPrepend3Rows, "Insert 3 rows above"},
    {TTableEditor::TEditAction::eaAppend3Rows, "Insert 3 rows below"},
    {TTableEditor::TEditAction::eaNone, "-"},
    {TTableEditor::TEditAction::eaRemoveRow, "Delete"},
};

const TableEdTMenuEntry TableEdColMenu[] = {
    {TTableEditor::TEditAction::eaPrependColumn, "Insert column left"},
    {TTableEditor::TEditAction::eaAppendColumn, "Insert column right"},
    {TTableEditor::TEditAction::eaNone, "-"},
    {TTableEditor::TEditAction::eaPrepend3Columns, "Insert 3 columns left"},
    {TTableEditor::TEditAction::eaAppend3Columns, "Insert 3 columns right"},
    {TTableEditor::TEditAction::eaNone, "-"},
    {TTableEditor::TEditAction::eaRemoveColumn, "Delete"},
};

TTableSelectMode TableEdModeOf(Fmx::TShiftState shift)
{
    // Shift is tested first, so with Shift and Ctrl held together the press counts as a Shift
    // press.
    if (shift.testFlag(Fmx::TShiftStateFlag::Shift))
        return TTableSelectMode::tsmShift;
    if (shift.testFlag(Fmx::TShiftStateFlag::Ctrl))
        return TTableSelectMode::tsmCtrl;
    return TTableSelectMode::tsmNormal;
}

// Rounded sizes laid end to end: the starts, one more than the sizes.
QList<qreal> TableEdStarts(const QList<float>& sizes)
{
    // The leading 0 keeps last() valid for an empty list and lets callers read starts[i + 1] for
    // the last item. Sizes are rounded one by one before they are added: 30.4 and 20.6 give 0, 30,
    // 51.
    QList<qreal> starts{0};
    for (float size : sizes)
        starts.append(starts.last() + std::nearbyint(size));
    return starts;
}

} // namespace

TTableEditor::TTableEditor(TVellPageWorker& worker) : FWorker(worker)
{
    SetName(QStringLiteral("TableEditor"));
    SetVisible(false);
    // Keeps the mouse with the overlay while a button is down, so a drag that leaves the bars or
    // the table still gets its moves and its release.
    SetAutoCapture(true);
    SetShowHint(true);
    FSeparatorTimer.setSingleShot(true);
    FSeparatorTimer.setInterval(SeparatorGuideDelay);
    // The timer is a member, so the connection ends with the editor and the captured this stays
    // valid. The guide appears when a separator is held still; StepSeparator shows it at once when
    // the pointer moves.
    QObject::connect(&FSeparatorTimer, &QTimer::timeout, [this] {
        FGuideShown = true;
        Repaint();
    });
}

TTableEditor::~TTableEditor()
{
    // The table holds a pointer back to this overlay, which has to be cleared before the overlay
    // is gone.
    if (ITable* table = Table())
        table->SetTableEditor(nullptr);
}

ITable* TTableEditor::Table() const
{
    // Casts across from the component to its table interface. The result is null when nothing is
    // followed, and callers rely on that as their test for a bound table.
    return dynamic_cast<ITable*>(FMasterCom);
}

void TTableEditor::Follow(TVellComponent* single)
{
    // A component that is not a table counts as no selection, so the overlay lets go of its old
    // table and hides.
    TVellComponent* table = dynamic_cast<ITable*>(single) ? single : nullptr;
    if (table != FMasterCom) {
        if (ITable* old = Table()) {
            old->SetTableEditor(nullptr);
            // A table that is no longer selected shows no selected cells.
            old->ClearSelected();
        }
        FMasterCom = table;
        // The actions of an open menu carry a row or column index of the old table, so the menu
        // must not outlive the change of table.
        FMenu.reset();
        if (ITable* now = Table())
            now->SetTableEditor(this);
    }
    // Runs for an unchanged table too, since its place, size or visibility may differ from the
    // last call.
    Refresh();
}

// Drops the table without calling it, unlike Follow. From here on Table() gives null, so the mouse
// handlers, Paint and a menu item chosen late do nothing to a table.
void TTableEditor::Unbundling()
{
    FMasterCom = nullptr;
    StopSeparator();
    FDrag = TDrag::None;
    SetVisible(false);
}

void TTableEditor::Refresh()
{
    ITable* table = Table();
    // The order matters: a non-null table proves that FMasterCom is set before it is asked for its
    // visibility.
    if (!table || !Parent() || !FMasterCom->ParentedVisible()) {
        SetVisible(false);
        return;
    }
    // A separator drag holds an index and a start size taken from the old layout, and neither need
    // fit the table now. Selection drags hold no such values and go on.
    if (FDrag == TDrag::RowSeparator || FDrag == TDrag::ColSeparator) {
        StopSeparator();
        FDrag = TDrag::None;
    }
    // The table and the overlay may have different parents, so the rectangle goes through absolute
    // coordinates. The bounds cover the table alone; the bars lie outside them at negative
    // coordinates.
    const QRectF rect = Parent()->AbsoluteToLocal(FMasterCom->LocalToAbsolute(FMasterCom->LocalRect()));
    SetBounds(rect.x(), rect.y(), rect.width(), rect.height());
    Layout();
    SetVisible(true);
    BringToFront();
    Repaint();
}

// Caches the sizes as the table gives them. The totals are sums of rounded sizes, as in the header
// rectangles, so the append buttons and the outline meet the last header exactly. Without a table
// the lists are empty and both totals are 0.
void TTableEditor::Layout()
{
    ITable* table = Table();
    FRowHeights = table ? table->RowHeights() : QList<float>();
    FColWidths = table ? table->ColumnWidths() : QList<float>();
    FEditorHeight = TableEdStarts(FRowHeights).last();
    FEditorWidth = TableEdStarts(FColWidths).last();
}

// ---------------------------------------------------------------- geometry

QRectF TTableEditor::GlobalBtnRect() const
{
    return QRectF(-RowBarWidth - BarGap, -ColBarHeight - BarGap, RowBarWidth, ColBarHeight);
}

QRectF TTableEditor::AppendRowBtnRect() const
{
    // Centred across the row bar, 4 units below the last row: -40 - 8 + (40 - 16) / 2 puts the
    // left edge at -36.
    return QRectF(std::nearbyint(-RowBarWidth - BarGap + (RowBarWidth - ButtonSize) / 2), FEditorHeight + 4,
                  ButtonSize, ButtonSize);
}

QRectF TTableEditor::AppendColBtnRect() const
{
    return QRectF(FEditorWidth + 4, std::nearbyint(-ColBarHeight - BarGap + (ColBarHeight - ButtonSize) / 2),
                  ButtonSize, ButtonSize);
}

// Gives an empty rectangle for an index out of range, including the -1 of SingleSelected. With
// heights 30.4 and 20.6, row 1 runs from 30 to 51.
QRectF TTableEditor::RowItemRect(int index) const
{
    const QList<qreal> starts = TableEdStarts(FRowHeights);
    if (index < 0 || index >= FRowHeights.size())
        return {};
    return QRectF(-RowBarWidth - BarGap, starts[index], RowBarWidth, starts[index + 1] - starts[index]);
}

QRectF TTableEditor::ColItemRect(int index) const
{
    const QList<qreal> starts = TableEdStarts(FColWidths);
    if (index < 0 || index >= FColWidths.size())
        return {};
    return QRectF(starts[index], -ColBarHeight - BarGap, starts[index + 1] - starts[index], ColBarHeight);
}

// Gives -1 when there is no table and when none or several are selected. That -1 yields an empty
// header rectangle, then an empty triangle rectangle, which HitAt cannot hit and PaintPopupBtns
// skips.
int TTableEditor::SingleSelected(bool rows) const
{
    ITable* table = Table();
    const QList<int> selected = !table ? QList<int>() : rows ? table->SelectedRowIndexes() : table->SelectedColIndexes();
    return selected.size() == 1 ? selected.first() : -1;
}

QRectF TTableEditor::RowPopupBtnRect() const
{
    const QRectF item = RowItemRect(SingleSelected(true));
    return item.isEmpty() ? QRectF()
                          : QRectF(item.right() - PopupBtnSize, item.bottom() - PopupBtnSize, PopupBtnSize, PopupBtnSize);
}

QRectF TTableEditor::ColPopupBtnRect() const
{
    const QRectF item = ColItemRect(SingleSelected(false));
    return item.isEmpty() ? QRectF()
                          : QRectF(item.right() - PopupBtnSize, item.bottom() - PopupBtnSize, PopupBtnSize, PopupBtnSize);
}

// The tests run from the smallest or topmost part down, because the areas overlap: a triangle lies
// on its header, and a separator's strip covers the ends of two headers. Testing headers before
// separators would leave the separators out of reach.
TTableEditor::THit TTableEditor::HitAt(const QPointF& p) const
{
    if (GlobalBtnRect().contains(p))
        return {TPart::GlobalBtn, -1};
    // The triangle lies over the end of its header's separator, which is
    // that much shorter.
    if (RowPopupBtnRect().contains(p))
        return {TPart::RowPopupBtn, SingleSelected(true)};
    if (ColPopupBtnRect().contains(p))
        return {TPart::ColPopupBtn, SingleSelected(false)};
    if (AppendRowBtnRect().contains(p))
        return {TPart::AppendRowBtn, int(FRowHeights.size()) - 1};
    if (AppendColBtnRect().contains(p))
        return {TPart::AppendColBtn, int(FColWidths.size()) - 1};
    const QList<qreal> rows = TableEdStarts(FRowHeights);
    const QList<qreal> cols = TableEdStarts(FColWidths);
    // The row bar spans x from -48 up to, but not including, -8. In it, a first row 30 high gives
    // its separator y from 26 to 34; the rest of the row's height selects the row.
    if (p.x() >= -RowBarWidth - BarGap && p.x() < -BarGap) {
        for (int i = 0; i < FRowHeights.size(); ++i)
            if (std::abs(p.y() - rows[i + 1]) <= TableEdSeparatorReach)
                return {TPart::RowSeparator, i};
        for (int i = 0; i < FRowHeights.size(); ++i)
            if (p.y() >= rows[i] && p.y() < rows[i + 1])
                return {TPart::RowItem, i};
    }
    if (p.y() >= -ColBarHeight - BarGap && p.y() < -BarGap) {
        for (int i = 0; i < FColWidths.size(); ++i)
            if (std::abs(p.x() - cols[i + 1]) <= TableEdSeparatorReach)
                return {TPart::ColSeparator, i};
        for (int i = 0; i < FColWidths.size(); ++i)
            if (p.x() >= cols[i] && p.x() < cols[i + 1])
                return {TPart::ColItem, i};
    }
    // The inset leaves a border of 4 units inside the table that gives no hit, so
    // PointInObjectLocal declines the point there.
    if (LocalRect().adjusted(TableEdGripMargin, TableEdGripMargin, -TableEdGripMargin, -TableEdGripMargin).contains(p))
        return {TPart::Table, -1};
    return {};
}

// Extends the overlay past its bounds to the bars and append buttons, and leaves out the gap
// between the bars and the table.
bool TTableEditor::PointInObjectLocal(qreal x, qreal y) const
{
    return Visible() && HitAt(QPointF(x, y)).Part != TPart::None;
}

// ---------------------------------------------------------------- edits

// The page is asked before the table changes: a refused edit (a locked
// page, an export drawing it) would otherwise stay on the canvas unrecorded
// and be written with the page's next save.
bool TTableEditor::RecordTableEdit(const std::function<bool()>& edit)
{
    // The edit callback works on the table in place and returns whether it changed something; on
    // false no command is made and the layout is left alone. It runs before this method returns,
    // so callers may capture locals by reference.
    ITable* table = Table();
    if (!table || FWorker.RefuseLockedPageEdit())
        return false;
    TVellComponent* com = FMasterCom;
    // Content and size must be read before the edit runs, as they become the old values of the
    // undo command.
    const QString before = table->TableContent();
    const QSizeF sizeBefore = com->Size();
    if (!edit())
        return false;
    auto command = std::make_unique<TPropertyCmd>();
    // The whole table first: restoring it sizes the component, and the size
    // entries then only tell the frame.
    command->AddPropValue(com, QStringLiteral("TableContent"), before, table->TableContent(), true, false);
    command->AddPropValue(com, QStringLiteral("Width"), float(sizeBefore.width()), float(com->Width()), false, true);
    command->AddPropValue(com, QStringLiteral("Height"), float(sizeBefore.height()), float(com->Height()), false,
                          true);
    FWorker.RecordEdit(std::move(command), TPageContentChangedType::CcComProperyChanged);
    FWorker.RefreshSelectFrame();
    // Rereads the row and column sizes, which the edit may have changed in number as well as in
    // value.
    Refresh();
    return true;
}

bool TTableEditor::ClearSelectedCells()
{
    ITable* table = Table();
    return table && RecordTableEdit([table] { return table->ClearSelectedCells(); });
}

// Selection actions call the table directly and leave no undo step; the inserts and deletes go
// through RecordTableEdit. The mode matters to row and column selection alone, and eaSelAll
// ignores the index too.
void TTableEditor::ExecuteAction(TEditAction action, int index, TTableSelectMode mode)
{
    ITable* table = Table();
    if (!table)
        return;
    auto insertRow = [&](TTableInsertMode m) { RecordTableEdit([&] { return table->InsertRow(index, m); }); };
    auto insertCol = [&](TTableInsertMode m) { RecordTableEdit([&] { return table->InsertCol(index, m); }); };
    switch (action) {
    case TEditAction::eaSelRow:
        table->SelectRow(index, mode);
        break;
    case TEditAction::eaSelColumn:
        table->SelectCol(index, mode);
        break;
    case TEditAction::eaSelAll:
        table->SelectAll();
        break;
    case TEditAction::eaPrependRow:
        insertRow(TTableInsertMode::timBeforeOne);
        break;
    case TEditAction::eaAppendRow:
        insertRow(TTableInsertMode::timAfterOne);
        break;
    case TEditAction::eaPrepend3Rows:
        insertRow(TTableInsertMode::timBeforeThree);
        break;
    case TEditAction::eaAppend3Rows:
        insertRow(TTableInsertMode::timAfterThree);
        break;
    case TEditAction::eaRemoveRow:
        RecordTableEdit([&] { return table->DeleteRow(index); });
        break;
    case TEditAction::eaPrependColumn:
        insertCol(TTableInsertMode::timBeforeOne);
        break;
    case TEditAction::eaAppendColumn:
        insertCol(TTableInsertMode::timAfterOne);
        break;
    case TEditAction::eaPrepend3Columns:
        insertCol(TTableInsertMode::timBeforeThree);
        break;
    case TEditAction::eaAppend3Columns:
        insertCol(TTableInsertMode::timAfterThree);
        break;
    case TEditAction::eaRemoveColumn:
        RecordTableEdit([&] { return table->DeleteCol(index); });
        break;
    // The separator entries of the menus carry this value; it is accepted and does nothing, while
    // a value outside the enum raises the error below.
    case TEditAction::eaNone:
        break;
    default:
        throw EPlainError(QStringLiteral("Unknown table edit action."));
    }
    Repaint();
}

// ---------------------------------------------------------------- mouse

void TTableEditor::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    ITable* table = Table();
    if (!table)
        return;
    const QPointF local(x, y);
    const THit hit = HitAt(local);
    const TTableSelectMode mode = TableEdModeOf(shift);
    // The press point is the origin for the drag threshold and the separator's travel, and
    // DblClick uses it as the place clicked.
    FDownPos = local;
    FMoved = false;
    switch (hit.Part) {
    case TPart::GlobalBtn:
        ExecuteAction(TEditAction::eaSelAll, -1, mode);
        break;
    // The hit carries the index of the last row, so inserting after it adds at the end: with three
    // rows the index is 2.
    case TPart::AppendRowBtn:
        if (button == Fmx::TMouseButton::Left)
            ExecuteAction(TEditAction::eaAppendRow, hit.Index, mode);
        break;
    case TPart::AppendColBtn:
        if (button == Fmx::TMouseButton::Left)
            ExecuteAction(TEditAction::eaAppendColumn, hit.Index, mode);
        break;
    case TPart::RowItem:
    case TPart::ColItem:
        PressHeader(hit, button, mode, local);
        break;
    case TPart::RowPopupBtn:
    case TPart::ColPopupBtn: {
        const QRectF triangle = hit.Part == TPart::RowPopupBtn ? RowPopupBtnRect() : ColPopupBtnRect();
        OpenMenu(hit.Part == TPart::RowPopupBtn, hit.Index, triangle.bottomLeft());
        break;
    }
    case TPart::RowSeparator:
    case TPart::ColSeparator: {
        const bool rows = hit.Part == TPart::RowSeparator;
        FDrag = rows ? TDrag::RowSeparator : TDrag::ColSeparator;
        FSeparator = hit.Index;
        // Rounded like the header rectangles, so the guide starts exactly on the drawn edge. The
        // current size starts equal to it, so a press and release without a move makes no edit.
        FSeparatorStart = std::nearbyint(rows ? FRowHeights[hit.Index] : FColWidths[hit.Index]);
        FSeparatorSize = FSeparatorStart;
        // The guide stays hidden until the timer fires or the pointer moves, so a short click on a
        // separator does not flash a line.
        FGuideShown = false;
        FSeparatorTimer.start();
        break;
    }
    case TPart::Table:
        table->SelectCell(float(x), float(y), mode);
        // A Shift or Ctrl press, or one with another button, selects a cell but starts no range
        // drag.
        if (mode == TTableSelectMode::tsmNormal && button == Fmx::TMouseButton::Left)
            FDrag = TDrag::Cells;
        break;
    case TPart::None:
        break;
    }
    Repaint();
}

void TTableEditor::PressHeader(const THit& hit, Fmx::TMouseButton button, TTableSelectMode mode, QPointF local)
{
    ITable* table = Table();
    const bool rows = hit.Part == TPart::RowItem;
    const TEditAction select = rows ? TEditAction::eaSelRow : TEditAction::eaSelColumn;
    if (button == Fmx::TMouseButton::Right) {
        // A right press on a header that is already selected keeps the selection, several rows or
        // columns included; on another header it selects that one first. The menu acts on the
        // pressed index either way, and no drag starts.
        const QList<int> selected = rows ? table->SelectedRowIndexes() : table->SelectedColIndexes();
        if (!selected.contains(hit.Index))
            ExecuteAction(select, hit.Index, TTableSelectMode::tsmNormal);
        OpenMenu(rows, hit.Index, local);
        return;
    }
    ExecuteAction(select, hit.Index, mode);
    FDrag = rows ? TDrag::Rows : TDrag::Cols;
}

void TTableEditor::OpenMenu(bool rows, int index, QPointF local)
{
    // popup() returns while the menu is still open, so the menu has to be a member to stay alive.
    // Assigning a new one deletes the previous menu with its actions and their connections.
    FMenu = std::make_unique<QMenu>();
    FMenu->setObjectName(QStringLiteral("TableEditorMenu"));
    for (const TableEdTMenuEntry& entry : rows ? TableEdRowMenu : TableEdColMenu) {
        if (entry.Action == TEditAction::eaNone) {
            FMenu->addSeparator();
            continue;
        }
        QAction* item = FMenu->addAction(QString::fromLatin1(entry.Text));
        // Action and index are copied into the handler, since it runs after this loop and this
        // call have ended.
        const TEditAction action = entry.Action;
        QObject::connect(item, &QAction::triggered, [this, action, index] {
            ExecuteAction(action, index, TTableSelectMode::tsmNormal);
        });
    }
    FMenu->popup(LocalToScreen(local).toPoint());
}

void TTableEditor::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseMove(shift, x, y);
    ITable* table = Table();
    const QPointF local(x, y);
    if (!table)
        return;
    if (FDrag == TDrag::None) {
        Hover(HitAt(local));
        return;
    }
    if (FDrag == TDrag::RowSeparator || FDrag == TDrag::ColSeparator) {
        StepSeparator(local);
        return;
    }
    // Small jitter does not turn a click into a drag: both distances must round to less than 2 to
    // be ignored, so 1.4 is and 2 is not. Once FMoved is set, moves back near the press point
    // count as well.
    if (!FMoved && std::abs(std::nearbyint(x - FDownPos.x())) < 2 && std::abs(std::nearbyint(y - FDownPos.y())) < 2)
        return;
    FMoved = true;
    const TTableSelectType type = FDrag == TDrag::Cells  ? TTableSelectType::tstCell
                                  : FDrag == TDrag::Rows ? TTableSelectType::tstRow
                                                         : TTableSelectType::tstCol;
    if (table->SelectRangeByMove(float(x), float(y), type))
        Repaint();
}

// Works out the size from the press point and not from the last move, so refused sizes leave no
// drift. The table itself stays as it is until the release.
void TTableEditor::StepSeparator(QPointF local)
{
    const bool rows = FDrag == TDrag::RowSeparator;
    const qreal d = rows ? local.y() - FDownPos.y() : local.x() - FDownPos.x();
    qreal maxSize = 1000;
    // A column with a right neighbour may grow by that neighbour's width less MinSize. With widths
    // 80 and 100 the limit is 160: a drag of 70 gives 150 and is taken, one of 90 gives 170 and is
    // not. Rows and the last column use 1000.
    if (!rows && FSeparator + 1 < FColWidths.size())
        maxSize = FSeparatorStart + std::nearbyint(FColWidths[FSeparator + 1]) - MinSize;
    const qreal size = FSeparatorStart + d;
    FMoved = FMoved || std::abs(d) > 1;
    FGuideShown = true;
    // Sizes of 20 or less and past the maximum are not taken: the last
    // accepted size stays.
    if (size > MinSize && (rows ? size < maxSize : size <= maxSize))
        FSeparatorSize = std::nearbyint(size);
    Repaint();
}

void TTableEditor::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseUp(button, shift, x, y);
    ITable* table = Table();
    // The drag is copied and ended before the table is tested and before an edit runs, so no drag
    // state outlives the release, even when the table has gone meanwhile.
    const TDrag drag = FDrag;
    FDrag = TDrag::None;
    StopSeparator();
    if (!table)
        return;
    if ((drag == TDrag::Cells || drag == TDrag::Rows || drag == TDrag::Cols) && FMoved)
        table->MoveOver();
    // A release within one unit of the press records nothing.
    if ((drag == TDrag::RowSeparator || drag == TDrag::ColSeparator) && std::abs(FSeparatorSize - FSeparatorStart) > 1) {
        // Both sizes are whole numbers here, so a change of at least 2 is needed to get this far:
        // from 30, a size of 31 records nothing and 32 does.
        const int index = FSeparator;
        const float size = float(FSeparatorSize);
        if (drag == TDrag::RowSeparator)
            RecordTableEdit([&] { return table->ChangeRowHeight(index, size); });
        else
            RecordTableEdit([&] { return table->ChangeColWidth(index, size); });
    }
    Repaint();
}

void TTableEditor::StopSeparator()
{
    FSeparatorTimer.stop();
    FGuideShown = false;
}

void TTableEditor::Hover(const THit& hit)
{
    // Moves within the same part and index end here, which spares a repaint per mouse move.
    if (hit.Part == FHover.Part && hit.Index == FHover.Index)
        return;
    FHover = hit;
    switch (hit.Part) {
    case TPart::GlobalBtn:
        SetHint(MessageText(TVellMessageID::msgSelectAll));
        break;
    case TPart::AppendRowBtn:
        SetHint(MessageText(TVellMessageID::msgTableAddRow));
        break;
    case TPart::AppendColBtn:
        SetHint(MessageText(TVellMessageID::msgTableAddColumn));
        break;
    default:
        SetHint({});
    }
    SetCursor(hit.Part == TPart::RowSeparator   ? Fmx::TCursor::SizeNS
              : hit.Part == TPart::ColSeparator ? Fmx::TCursor::SizeWE
                                                : Fmx::TCursor::Default);
    Repaint();
}

void TTableEditor::DoMouseLeave()
{
    TControl::DoMouseLeave();
    // An empty hit clears the highlight and the hint and brings back the default cursor.
    Hover({});
}

void TTableEditor::DblClick()
{
    TControl::DblClick();
    // The event brings no position, so the last press point stands in. Double clicks on the bars
    // and buttons are ignored here.
    if (FMasterCom && HitAt(FDownPos).Part == TPart::Table)
        FWorker.KeyEdits().OpenSelectedAt(*FMasterCom, FDownPos);
}

// ---------------------------------------------------------------- drawing

void TTableEditor::Paint(Fmx::TCanvas& canvas)
{
    if (!Table())
        return;
    // Later calls paint over earlier ones: the guide comes last so that its line crosses the bars
    // unbroken.
    PaintSelection(canvas);
    PaintBars(canvas);
    PaintGuide(canvas);
}

void TTableEditor::PaintSelection(Fmx::TCanvas& canvas)
{
    ITable* table = Table();
    QList<QRectF> rects = table->SelectedMuitRects();
    rects.append(table->SelectedRangeRect());
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, TableEdSelectionColor);
    stroke.SetThickness(3);
    for (const QRectF& rect : rects) {
        if (rect.isEmpty())
            continue;
        // Whole units moved in by half a unit: a rectangle 80.4 wide at 0 is drawn from 0.5 to
        // 79.5.
        const QRectF r = QRectF(rect.toRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        canvas.DrawRect(r, 0, 0, Fmx::AllCorners, 1, stroke);
    }
}

void TTableEditor::PaintBars(Fmx::TCanvas& canvas)
{
    ITable* table = Table();
    const QList<int> lightedRows = table->LightedRowIndexes();
    const QList<int> lightedCols = table->LightedColIndexes();
    canvas.Font() = Fmx::TFont();
    canvas.Font().Size = 14;
    // The table's own highlight wins over hovering. Part and index must both match, as row 2 and
    // column 2 share an index.
    auto background = [&](bool lighted, TPart part, int index) {
        if (lighted)
            return TableEdLightedColor;
        return FHover.Part == part && FHover.Index == index ? TableEdHoverColor : TableEdBarColor;
    };
    auto item = [&](const QRectF& rect, Fmx::TAlphaColor color, const QString& text) {
        canvas.FillRect(rect, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, color));
        // The text takes its colour from the canvas fill, which has to be set again to black after
        // the header's background.
        canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
        canvas.FillText(rect, text, false, 1, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
    };
    for (int i = 0; i < FRowHeights.size(); ++i)
        item(RowItemRect(i), background(lightedRows.contains(i), TPart::RowItem, i), QString::number(i + 1));
    for (int i = 0; i < FColWidths.size(); ++i)
        item(ColItemRect(i), background(lightedCols.contains(i), TPart::ColItem, i),
             UVellTable::TTableHelper::ColumnLetters(i));
    // Painted after the headers, whose background would otherwise cover the triangles.
    PaintPopupBtns(canvas);
    const QRectF global = GlobalBtnRect();
    canvas.FillRect(global, 0, 0, Fmx::AllCorners, 1,
                    Fmx::TBrush(Fmx::TBrushKind::Solid, background(table->IsSelectedAll(), TPart::GlobalBtn, -1)));
    const QPointF corner = global.bottomRight();
    canvas.FillPolygon(QPolygonF({corner, corner - QPointF(8, 0), corner - QPointF(0, 8)}), 1,
                       Fmx::TBrush(Fmx::TBrushKind::Solid, TableEdOutlineColor));
    Fmx::TStrokeBrush divider(Fmx::TBrushKind::Solid, TableEdDividerColor);
    // Stops before the last header, where the outline drawn below closes the bar.
    for (int i = 0; i + 1 < FRowHeights.size(); ++i) {
        const qreal y = RowItemRect(i).bottom() + 0.5;
        canvas.DrawLine(QPointF(-RowBarWidth - BarGap + 1.5, y), QPointF(-BarGap - 0.5, y), 1, divider);
    }
    for (int i = 0; i + 1 < FColWidths.size(); ++i) {
        const qreal x = ColItemRect(i).right() + 0.5;
        canvas.DrawLine(QPointF(x, -ColBarHeight - BarGap + 1.5), QPointF(x, -BarGap - 0.5), 1, divider);
    }
    for (TPart part : {TPart::AppendRowBtn, TPart::AppendColBtn}) {
        Fmx::TStrokeBrush plus(Fmx::TBrushKind::Solid, FHover.Part == part ? TableEdPlusHoverColor : 0xFF000000);
        plus.SetThickness(2);
        const QPointF c = (part == TPart::AppendRowBtn ? AppendRowBtnRect() : AppendColBtnRect()).center();
        canvas.DrawLine(c - QPointF(6, 0), c + QPointF(6, 0), 1, plus);
        canvas.DrawLine(c - QPointF(0, 6), c + QPointF(0, 6), 1, plus);
    }
    Fmx::TStrokeBrush outline(Fmx::TBrushKind::Solid, TableEdOutlineColor);
    const qreal left = -RowBarWidth - BarGap + 0.5, top = -ColBarHeight - BarGap + 0.5;
    // An open line around the bars, from below the row bar to the end of
    // the column bar.
    QPainterPath around;
    // The half units keep the line inside the bars' edges: with a gap of 8 it starts at x -8.5 and
    // turns at x -47.5.
    around.moveTo(-BarGap - 0.5, FEditorHeight - 0.5);
    around.lineTo(left, FEditorHeight - 0.5);
    around.lineTo(left, top);
    around.lineTo(FEditorWidth - 0.5, top);
    around.lineTo(FEditorWidth - 0.5, -BarGap - 0.5);
    canvas.DrawPath(around, 1, outline);
}

void TTableEditor::PaintPopupBtns(Fmx::TCanvas& canvas)
{
    for (TPart part : {TPart::RowPopupBtn, TPart::ColPopupBtn}) {
        const QRectF r = part == TPart::RowPopupBtn ? RowPopupBtnRect() : ColPopupBtnRect();
        if (r.isEmpty())
            continue;
        const Fmx::TAlphaColor color = FHover.Part == part ? 0xFF000000 : TableEdOutlineColor;
        // Fills the lower right half of the 8 by 8 square, while HitAt accepts a press on the
        // whole square.
        canvas.FillPolygon(QPolygonF({r.topRight(), r.bottomRight(), r.bottomLeft()}), 1,
                           Fmx::TBrush(Fmx::TBrushKind::Solid, color));
    }
}

void TTableEditor::PaintGuide(Fmx::TCanvas& canvas)
{
    if ((FDrag != TDrag::RowSeparator && FDrag != TDrag::ColSeparator) || !FGuideShown)
        return;
    Fmx::TStrokeBrush guide(Fmx::TBrushKind::Solid, TableEdGuideColor);
    if (FDrag == TDrag::RowSeparator) {
        // The line marks where the edge would land: a row starting at 30 with a pending size of 45
        // puts it at 75.5. It runs across the bar and the full width of the table.
        const qreal y = RowItemRect(FSeparator).top() + FSeparatorSize + 0.5;
        canvas.DrawLine(QPointF(-RowBarWidth - BarGap, y), QPointF(FEditorWidth, y), 1, guide);
    } else {
        const qreal x = ColItemRect(FSeparator).left() + FSeparatorSize + 0.5;
        canvas.DrawLine(QPointF(x, -ColBarHeight - BarGap), QPointF(x, FEditorHeight), 1, guide);
    }
}
