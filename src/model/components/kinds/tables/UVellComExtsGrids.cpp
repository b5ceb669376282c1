/*
 * Implements a table component whose work is split over three services: one holds the grid, the
 * matrix map and the cell values, one changes rows, columns and sizes, one keeps the selection.
 * Cell setters write to the selected cells, then fit the row heights or just repaint. Row and
 * column edits run through one wrapper that also puts the per-row links and interaction entries in
 * step with the new rows. The component's size and the table's size follow each other, and
 * FIsLoaded stops that exchange from looping. A table that fails to load leaves its reason in
 * FLoadProblem and its stored text in FStoredTable; edits are then refused, and saving writes the
 * stored text back.
 */
#include "model/components/kinds/tables/UVellComExtsGrids.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlKey.h"
#include "base/texts/UMessageFormat.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellUnmadeItemLinks.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <sstream>

using UVellTable::TBraceGrid;
using UVellTable::TCellList;
using UVellTable::TPropertyService;
using UVellTable::TSelectorService;
using UVellTable::TStructureService;
using UVellTable::TTableCell;
using UVellTable::TTableLine;
using UVellTable::TTableRow;

namespace {

// PropertyToXML writes under these two keys and XMLToProperty reads under them, so a renamed key
// would lose the value in pages already saved.
constexpr TXmlKey GridThicknessName = "thickness";
constexpr TXmlKey GridDashModeName = "dashMode";
// The model's children of the element, as the component notes them read:
// texts of static data, kept by every table without a copy.
const QString GridModelNames[] = {QStringLiteral("rows"), QStringLiteral("cols"), QStringLiteral("cells")};

// The properties the panel reads again when the selected cells change.
const QStringList GridCellPropNames = {
    QStringLiteral("FontWeightStyle"), QStringLiteral("TextFontFamily"),   QStringLiteral("TextSize"),
    QStringLiteral("TextColor"),       QStringLiteral("TextHAlignEnum"),   QStringLiteral("TextVAlignEnum"),
    QStringLiteral("StylesEnum"),      QStringLiteral("CellLineVisible"),  QStringLiteral("CellLineColor"),
    QStringLiteral("CellLineDashMode"), QStringLiteral("CellLineWidth"),   QStringLiteral("Color"),
    QStringLiteral("TextWordWrap"),    QStringLiteral("Width"),            QStringLiteral("Height")};
// Enabled only while a cell is selected.
const QStringList GridCellOnlyPropNames = {QStringLiteral("Color"),           QStringLiteral("CellLineVisible"),
                                           QStringLiteral("CellLineColor"),   QStringLiteral("CellLineDashMode"),
                                           QStringLiteral("CellLineWidth"),   QStringLiteral("TextWordWrap")};

// Fmx names the ends of the text axis, so top becomes Leading and bottom Trailing. Middle, like a
// value outside the enum, ends up centred.
Fmx::TTextAlign GridVertAlign(TVertAlign align)
{
    switch (align) {
    case TVertAlign::VaTop:
        return Fmx::TTextAlign::Leading;
    case TVertAlign::VaBottom:
        return Fmx::TTextAlign::Trailing;
    default:
        return Fmx::TTextAlign::Center;
    }
}

// Prints the node with its children as one string. format_raw adds no indentation or line breaks,
// so the text holds nothing that is not in the node.
std::string GridNodeText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Moves the links and interaction entries so that item i takes what was
// item order[i]; -1 takes a new empty item, appended first as the lists
// append items. Done through their XML, which carries all an item holds.
void GridReorderXml(pugi::xml_node old, pugi::xml_node fresh, const QList<int>& order, int firstNew)
{
    // The children are gathered into a list because order addresses them by index. This relies on
    // the element having one child per item, in the list's order.
    QList<pugi::xml_node> items;
    for (pugi::xml_node item = old.first_child(); item; item = item.next_sibling())
        items.append(item);
    // Attributes on the list element itself belong to no item and would be lost if only the
    // children were copied.
    for (pugi::xml_attribute a = old.first_attribute(); a; a = a.next_attribute())
        fresh.append_copy(a);
    // With three old items and a blank one appended as item 3, order {0, -1, 1, 2} copies items 0,
    // 3, 1, 2. An old item that order does not name is dropped, which is how a deleted row loses
    // its link. An index past the end is skipped, and GridReorderItems fills up the count
    // afterwards.
    int next = firstNew;
    for (int from : order) {
        const int index = from >= 0 ? from : next++;
        if (index < items.size())
            fresh.append_copy(items[index]);
    }
}

// Takes one order entry per row of the changed table and treats links and entries alike: append
// blanks for the new rows, export, rearrange the XML, import. Either list may be null and is then
// passed over.
void GridReorderItems(TVellComponent& com, const QList<int>& order)
{
    const int added = int(order.count(-1));
    if (IVellComLinks* links = com.Links()) {
        // The count is taken before the blanks are added, so it is the index of the first blank
        // and serves as firstNew below.
        const int before = links->Count();
        for (int i = 0; i < added; ++i)
            links->AddLink(QString(), QRectF());
        // Both elements live in this scratch document, since the list of old items holds only node
        // handles, which are valid just as long as the document exists.
        pugi::xml_document doc;
        pugi::xml_node old = doc.append_child("links");
        links->ExportToXML(old);
        pugi::xml_node fresh = doc.append_child("links");
        GridReorderXml(old, fresh, order, before);
        links->ImportFromXML(fresh);
    }
    if (IVellInteractiveEntries* entries = com.InteractiveEntries()) {
        const int before = entries->Count();
        for (int i = 0; i < added; ++i)
            entries->AddEntry(QRectF());
        pugi::xml_document doc;
        pugi::xml_node old = doc.append_child("interactiveData");
        entries->ExportXml(old, com.ID());
        pugi::xml_node fresh = doc.append_child("interactiveData");
        GridReorderXml(old, fresh, order, before);
        entries->ImportXml(fresh, com.ID());
    }
    // Lists that cannot be rebuilt from XML still get an item per row.
    if (IVellComLinks* links = com.Links())
        while (links->Count() < order.size())
            links->AddLink(QString(), QRectF());
    if (IVellInteractiveEntries* entries = com.InteractiveEntries())
        while (entries->Count() < order.size())
            entries->AddEntry(QRectF());
}

} // namespace

// The property service has to exist before the other two, because both are built from its grid and
// matrix map and so work on the same table.
TVellTable::TVellTable(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder),
      FPropertyService(std::make_unique<TPropertyService>()),
      FStructureService(std::make_unique<TStructureService>(FPropertyService->BraceGrid(),
                                                            FPropertyService->MatrixMap())),
      FSelectorService(std::make_unique<TSelectorService>(FPropertyService->BraceGrid(),
                                                          FPropertyService->MatrixMap()))
{
    // The kind draws itself in every skin.
    FIsAutoDrawlSkin = false;
    // The empty list says there are no earlier rows to match, so each row simply takes the item at
    // its own index.
    RebuildRowLinks({});
    SetSize(QSizeF(540, 90));
    SetBorderVisible(true);
    FPropertyService->InitTableProperty();
    SetComMinSize(FPropertyService->GetTableMinSize());
    // Raised last: Resize passes a new size on to the rows and columns only while this flag is
    // true.
    FIsLoaded = true;
}

TVellTable::~TVellTable()
{
    // The destructor body runs before the members are destroyed, so the services are still there
    // if the editor calls back into the table while letting go.
    if (FEditor)
        FEditor->Unbundling();
}

// ---------------------------------------------------------------- cells

QVariant TVellTable::CellValue(const QString& name) const
{
    // Common source of the cell getters below, which convert the variant themselves. A variant
    // without a value converts to false, 0 or an empty string, so the getters need no check of
    // their own.
    return FPropertyService->CheckVariantProperty(FSelectorService->SelectedCells(), name);
}

// Common path of the cell setters. Callers pass fitRows as true for values that change the room a
// text needs, such as font, size or wrapping, and false for colours, lines and alignment.
void TVellTable::ApplyCellValue(const QString& name, const QVariant& value, bool fitRows)
{
    const TCellList cells = FSelectorService->SelectedCells();
    // The selection is tested first, so a user with no cell selected gets no notice about an
    // unreadable table.
    if (cells.isEmpty() || RefuseUnreadTableEdit())
        return;
    FPropertyService->AplayVariantProperty(cells, name, value);
    if (fitRows)
        AdjustSelectedRowHeights();
    else
        RepaintCom();
}

bool TVellTable::CellWordWrap() const
{
    return CellValue(QStringLiteral("TextWordWrap")).toBool();
}

void TVellTable::SetCellWordWrap(bool value)
{
    ApplyCellValue(QStringLiteral("TextWordWrap"), value, true);
}

Fmx::TAlphaColor TVellTable::CellColor() const
{
    return Fmx::TAlphaColor(CellValue(QStringLiteral("Color")).toUInt());
}

void TVellTable::SetCellColor(Fmx::TAlphaColor value)
{
    // The colour goes into the variant as a quint32 and the getter takes it out with toUInt, so
    // the full 32 bits, alpha included, fit without a sign.
    ApplyCellValue(QStringLiteral("Color"), QVariant::fromValue(quint32(value)), false);
}

bool TVellTable::CellLineVisible() const
{
    return CellValue(QStringLiteral("CellLineVisible")).toBool();
}

void TVellTable::SetCellLineVisible(bool value)
{
    ApplyCellValue(QStringLiteral("CellLineVisible"), value, false);
}

Fmx::TAlphaColor TVellTable::CellLineColor() const
{
    return Fmx::TAlphaColor(CellValue(QStringLiteral("CellLineColor")).toUInt());
}

void TVellTable::SetCellLineColor(Fmx::TAlphaColor value)
{
    ApplyCellValue(QStringLiteral("CellLineColor"), QVariant::fromValue(quint32(value)), false);
}

TVellStrokeDash TVellTable::CellLineDashMode() const
{
    return TVellStrokeDash(CellValue(QStringLiteral("CellLineDashMode")).toInt());
}

void TVellTable::SetCellLineDashMode(TVellStrokeDash value)
{
    ApplyCellValue(QStringLiteral("CellLineDashMode"), int(value), false);
}

TRange* TVellTable::CellLineWidth() const
{
    // The result points to a member of the table, refreshed from the selection at each call.
    // Callers must not delete it, and a later call overwrites the value they see.
    FCellLineWidth.SetValue(CellValue(QStringLiteral("CellLineWidth")).toFloat());
    return &FCellLineWidth;
}

void TVellTable::SetCellLineWidth(TRange* value)
{
    if (value)
        ApplyCellValue(QStringLiteral("CellLineWidth"), value->Value(), false);
}

QString TVellTable::CellFontFamily() const
{
    return CellValue(QStringLiteral("TextFontFamily")).toString();
}

void TVellTable::SetCellFontFamily(const QString& value)
{
    ApplyCellValue(QStringLiteral("TextFontFamily"), value, true);
}

Fmx::TAlphaColor TVellTable::CellTextColor() const
{
    return Fmx::TAlphaColor(CellValue(QStringLiteral("TextColor")).toUInt());
}

void TVellTable::SetCellTextColor(Fmx::TAlphaColor value)
{
    ApplyCellValue(QStringLiteral("TextColor"), QVariant::fromValue(quint32(value)), false);
}

int TVellTable::CellTextSize() const
{
    return CellValue(QStringLiteral("TextSize")).toInt();
}

void TVellTable::SetCellTextSize(int value)
{
    ApplyCellValue(QStringLiteral("TextSize"), value, true);
}

TFontStylesEnum* TVellTable::CellStylesEnum() const
{
    TFontStyles styles;
    // A styles text that cannot be parsed must not break the panel: the assignment never happens
    // and the default-constructed set is shown.
    try {
        styles = FontStylesFromText(CellValue(QStringLiteral("TextFontStyles")).toString());
    } catch (const std::exception&) {
    }
    FCellStylesEnum.SetFontStyles(styles);
    return &FCellStylesEnum;
}

void TVellTable::SetCellStylesEnum(TFontStylesEnum* value)
{
    if (value)
        ApplyCellValue(QStringLiteral("TextFontStyles"), FontStylesToText(value->FontStyles()), true);
}

QString TVellTable::GetFontWeightStyle() const
{
    return CellValue(QStringLiteral("FontWeightStyle")).toString();
}

void TVellTable::DoSetFontWeightStyle(const QString& value)
{
    ApplyCellValue(QStringLiteral("FontWeightStyle"), value, true);
}

void TVellTable::DoSetTextHAlign(THoriAlign value)
{
    // The property service is asked for TextAlign, while the panel is notified of the same setting
    // as TextHAlignEnum. The two names are not interchangeable.
    ApplyCellValue(QStringLiteral("TextAlign"), int(value), false);
}

void TVellTable::DoSetTextVAlign(TVertAlign value)
{
    ApplyCellValue(QStringLiteral("TextVAlign"), int(value), false);
}

THoriAlign TVellTable::GetTextHAlign() const
{
    return THoriAlign(CellValue(QStringLiteral("TextAlign")).toInt());
}

TVertAlign TVellTable::GetTextVAlign() const
{
    return TVertAlign(CellValue(QStringLiteral("TextVAlign")).toInt());
}

// Returns false when nothing was cleared, either for want of a selection or because the table is
// unreadable. Heights are fitted once after the loop, not per cell, as cells of one row share its
// height.
bool TVellTable::ClearSelectedCells()
{
    const TCellList cells = FSelectorService->SelectedCells();
    if (cells.isEmpty() || RefuseUnreadTableEdit())
        return false;
    for (TTableCell* cell : cells)
        cell->InitContentData();
    AdjustSelectedRowHeights();
    RepaintCom();
    return true;
}

// ---------------------------------------------------------------- typing

TTableCell* TVellTable::GetEditingCell() const
{
    // A held place wins over the selection. It is looked up by row and column on each call instead
    // of keeping a cell pointer, which would dangle once the cells are replaced. The result may be
    // null, and the callers test for that.
    if (FHeldRow >= 0)
        return FPropertyService->MatrixMap().GetCell(FHeldRow, FHeldCol);
    return FSelectorService->GetEditingCell();
}

// Pins the text methods to the cell being edited now. If that is row 2, column 1, GetText and
// SetText keep working on that place when the selection moves elsewhere, until this is called with
// false.
void TVellTable::HoldEditedPart(bool hold)
{
    // Cleared before anything else, so a release, a missing editing cell and a cell outside the
    // grid all end with nothing held. GetEditingCell reads -1 in FHeldRow as that state.
    FHeldRow = -1;
    FHeldCol = -1;
    const TTableCell* cell = hold ? FSelectorService->GetEditingCell() : nullptr;
    if (cell && cell->IsInGrid()) {
        FHeldRow = cell->GetRowIndex();
        FHeldCol = cell->GetColIndex();
    }
}

void TVellTable::GetTextStyles(TTextStyles& styles) const
{
    const TTableCell* cell = GetEditingCell();
    // Without an editing cell the caller's styles stay as they were passed in.
    if (!cell)
        return;
    const QRectF area = cell->GetArea();
    styles.Width = float(area.width());
    styles.Height = float(area.height());
    styles.FontFamily = cell->Font().Family;
    styles.FontSize = cell->FontSize;
    styles.FontColor = cell->TextColor;
}

QRectF TVellTable::GetEditingRect() const
{
    const TTableCell* cell = GetEditingCell();
    return cell ? cell->GetArea() : QRectF();
}

QPointF TVellTable::GetTextInputPos() const
{
    return GetEditingRect().topLeft();
}

QString TVellTable::GetText() const
{
    const TTableCell* cell = GetEditingCell();
    return cell ? cell->Text : QString();
}

void TVellTable::SetText(const QString& value)
{
    TTableCell* cell = GetEditingCell();
    if (!cell || RefuseUnreadTableEdit())
        return;
    cell->Text = TrimControls(value);
    // With no held cell the text went to the selector's editing cell, so fitting the rows of the
    // selected cells is enough.
    if (FHeldRow < 0) {
        AdjustSelectedRowHeights();
        return;
    }
    // The held cell's row fits its text, whatever is selected.
    if (FStructureService->AdjustRowHeights({FHeldRow})) {
        FollowTableSize();
        TableAreaChanged();
    } else {
        RepaintCom();
    }
}

// With no editing cell the rectangle is empty, and an empty QRectF contains no point, so the
// answer is false then too.
bool TVellTable::CanInputAt(float x, float y) const
{
    // Typing into the stand-in of a refused table would be lost.
    return FLoadProblem.isEmpty() && GetEditingRect().contains(QPointF(x, y));
}

// ---------------------------------------------------------------- sizes and links

void TVellTable::AdjustSelectedRowHeights()
{
    // A true result means some height changed, so the component's size, minimum and link areas
    // have to follow. Otherwise only the look of the cells can differ and a repaint will do.
    if (FStructureService->AdjustRowHeights(FSelectorService->GetRowIndexesByCells())) {
        FollowTableSize();
        TableAreaChanged();
    } else {
        RepaintCom();
    }
}

// Makes the component as large as the table. The minimum is lowered to 4 x 4 first, since the old
// one could stop the component from shrinking with a smaller table. Callers must go on to
// TableAreaChanged or MatrixChanged, which set the proper minimum again.
void TVellTable::FollowTableSize()
{
    SetComMinSize(QSizeF(4, 4));
    // The former value is put back instead of a plain true, so that a call made while the flag is
    // down does not raise it early.
    const bool wasLoaded = FIsLoaded;
    // The size follows the table here; Resize must not push it back.
    FIsLoaded = false;
    // The component gets whole numbers while the table may keep fractions: a table 540.4 wide
    // gives a component 540 wide. Resize rounds in the same way when it compares the two.
    SetSize(QSizeF(std::nearbyint(FPropertyService->TableWidth()), std::nearbyint(FPropertyService->TableHeight())));
    FIsLoaded = wasLoaded;
    NotifyInspector(QStringLiteral("Width"));
    NotifyInspector(QStringLiteral("Height"));
}

// For changes of size alone, where rows and columns stay the same ones. Changes to the structure
// or the whole content go through MatrixChanged.
void TVellTable::TableAreaChanged()
{
    SetComMinSize(FPropertyService->GetTableMinSize());
    UpdateRowLinkAreas();
    NotifyEditor();
    RepaintCom();
}

// Does what TableAreaChanged does and also has the property service set up its table data again,
// before the link areas are read from the grid.
void TVellTable::MatrixChanged()
{
    SetComMinSize(FPropertyService->GetTableMinSize());
    FPropertyService->InitTableProperty();
    UpdateRowLinkAreas();
    NotifyEditor();
    RepaintCom();
}

void TVellTable::NotifyEditor()
{
    if (FEditor)
        FEditor->Refresh();
}

// The pointers act as row identities. A list taken before an edit may name rows that are gone
// afterwards, so it may only be compared with, not dereferenced.
QList<const TTableRow*> TVellTable::CurrentRows() const
{
    QList<const TTableRow*> rows;
    const TBraceGrid& grid = FPropertyService->BraceGrid();
    rows.reserve(grid.RowListCount());
    for (int i = 0; i < grid.RowListCount(); ++i)
        rows.append(grid.GetRow(i));
    return rows;
}

// Makes the per-row items match the present rows. rowsBefore is the result of CurrentRows from
// before the edit, or empty when the rows were replaced as a whole. Titles count from 1, so row
// index 0 is titled with 1.
void TVellTable::RebuildRowLinks(const QList<const TTableRow*>& rowsBefore)
{
    const QList<const TTableRow*> rows = CurrentRows();
    FTextItemsList.clear();
    FTextItemsList.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        FTextItemsList.append(MessageFormat(TVellMessageID::msgComInteractiveTextTable, {QString::number(i + 1)}));
    // Links not made yet are all alike but for their titles and areas, both
    // given again below: there is nothing to keep with its row.
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks())
        unmade->Match(FTextItemsList);
    else
        ReorderRowLinks(rows, rowsBefore);
    // Comes last because areas are set by row index, and only now do the items stand in row order.
    UpdateRowLinkAreas();
}

void TVellTable::ReorderRowLinks(const QList<const TTableRow*>& rows, const QList<const TTableRow*>& rowsBefore)
{
    QList<int> order;
    // indexOf gives -1 for a row that did not exist before, which is the mark GridReorderItems
    // reads as a new item. Rows A, B, C with X inserted after A give {0, -1, 1, 2}; deleting B
    // instead gives {0, 2}. With no earlier rows the list is 0, 1, 2 and so on.
    for (const TTableRow* row : rows)
        order.append(rowsBefore.isEmpty() ? int(order.size()) : int(rowsBefore.indexOf(row)));
    GridReorderItems(*this, order);
    // Moved items bring their old titles along, so a link that was second and is now third needs
    // its number again. The casts give null for a missing list or one without titles, and that
    // list is skipped.
    auto* linkTitles = dynamic_cast<IVellTitledItems*>(Links());
    auto* entryTitles = dynamic_cast<IVellTitledItems*>(InteractiveEntries());
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        if (linkTitles)
            linkTitles->SetItemTitle(i, FTextItemsList.at(i));
        if (entryTitles)
            entryTitles->SetItemTitle(i, FTextItemsList.at(i));
    }
}

void TVellTable::UpdateRowLinkAreas()
{
    const TBraceGrid& grid = FPropertyService->BraceGrid();
    // Links that are not made yet only record the areas. Asking for Links() is left to the other
    // path.
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks()) {
        for (int r = 0; r < grid.RowCount(); ++r)
            unmade->SetArea(r, grid.GetRowArea(r));
        return;
    }
    IVellComLinks* links = Links();
    if (!links)
        return;
    // Bounded by both counts, since the list may hold fewer links than the table has rows. The
    // entry is synchronised after its link has received the new area.
    for (int r = 0; r < grid.RowCount() && r < links->Count(); ++r) {
        links->SetAreaRect(r, grid.GetRowArea(r));
        SyncEntryLinkArea(r);
    }
}

// Frame for inserting and deleting rows and columns. The edit returns whether it changed the
// table; on false nothing else is touched, so selection, links and size stay as they were.
bool TVellTable::StructureEdit(const std::function<bool()>& edit)
{
    if (RefuseUnreadTableEdit())
        return false;
    // Must be taken before the edit runs, as it is the only record of which link belonged to which
    // row.
    const QList<const TTableRow*> before = CurrentRows();
    const bool changed = edit();
    if (!changed)
        return false;
    // The selection is dropped first because it may refer to cells or indexes that the edit
    // removed. FollowTableSize has to precede MatrixChanged, which restores the minimum size
    // lowered there.
    FSelectorService->Reset();
    RebuildRowLinks(before);
    FollowTableSize();
    MatrixChanged();
    return true;
}

// An empty refusal means the insertion fits. It is called inside the edit given to StructureEdit,
// after the unreadable-table check, so the user gets one notice and not two.
bool TVellTable::WithinLimits(UVellTable::TTableInsertMode mode, bool rows)
{
    const QString refusal = FStructureService->InsertRefusal(mode, rows);
    // arg applies to the literal only, before the two strings are joined, so a percent sign in the
    // refusal text is left alone.
    if (!refusal.isEmpty())
        TellUser(refusal + QStringLiteral(" Nothing was inserted into the table \"%1\".").arg(Caption()));
    return refusal.isEmpty();
}

// Returns true when the caller must stop. It is more than a query: each refusal also notifies the
// user, so callers test it once per action, mostly after their own silent checks.
bool TVellTable::RefuseUnreadTableEdit()
{
    if (FLoadProblem.isEmpty())
        return false;
    // Both values go into a single arg call, which replaces them in one pass; a caption that
    // contains %2 is therefore not filled in by mistake.
    TellUser(QStringLiteral("The table \"%1\" could not be read (%2), so it cannot be edited: the stored table is "
                            "kept unchanged. Delete it and insert a new table to replace it.")
                 .arg(Caption(), FLoadProblem));
    return true;
}

void TVellTable::Resize()
{
    TVellTextComponent::Resize();
    // The flag is down during loading and inside FollowTableSize, when the component's size must
    // not be pushed onto the rows and columns.
    if (!FIsLoaded || !FPropertyService)
        return;
    const float width = float(Width());
    const float height = float(Height());
    // A difference due only to rounding is no resize. A table 540.4 wide in a component 540 wide
    // counts as equal, which keeps its fractions from being lost by rescaling.
    if (std::nearbyint(FPropertyService->TableWidth()) == width &&
        std::nearbyint(FPropertyService->TableHeight()) == height)
        return;
    if (FPropertyService->TableWidth() != width)
        FStructureService->ChangeTableWidth(width);
    if (FPropertyService->TableHeight() != height)
        FStructureService->ChangeTableHeight(height);
    UpdateRowLinkAreas();
    NotifyEditor();
}

// ---------------------------------------------------------------- ITable

QList<float> TVellTable::RowHeights() const
{
    return FPropertyService->BraceGrid().RowHeights();
}

QList<float> TVellTable::ColumnWidths() const
{
    return FPropertyService->BraceGrid().ColWidths();
}

bool TVellTable::InsertRow(int rowIndex, TTableInsertMode mode)
{
    // The given row joins the selected ones: with rows 1 and 2 selected, a call for row 4 passes
    // {1, 2, 4}. The list is in no particular order, as the added row stands last.
    QList<int> rows = FSelectorService->SelectedRowIndexes();
    if (!rows.contains(rowIndex))
        rows.append(rowIndex);
    return StructureEdit([&] { return WithinLimits(mode, true) && FStructureService->InsertRow(rows, mode); });
}

bool TVellTable::InsertCol(int colIndex, TTableInsertMode mode)
{
    QList<int> cols = FSelectorService->SelectedColIndexes();
    if (!cols.contains(colIndex))
        cols.append(colIndex);
    return StructureEdit([&] { return WithinLimits(mode, false) && FStructureService->InsertCol(cols, mode); });
}

bool TVellTable::DeleteRow(int rowIndex)
{
    // Unlike inserting, a row outside the selection replaces it. With rows 1 and 2 selected, a
    // call for row 4 deletes row 4 alone, while a call for row 2 deletes both.
    QList<int> rows = FSelectorService->SelectedRowIndexes();
    if (!rows.contains(rowIndex))
        rows = {rowIndex};
    return StructureEdit([&] { return FStructureService->DeleteRow(rows); });
}

bool TVellTable::DeleteCol(int colIndex)
{
    QList<int> cols = FSelectorService->SelectedColIndexes();
    if (!cols.contains(colIndex))
        cols = {colIndex};
    return StructureEdit([&] { return FStructureService->DeleteCol(cols); });
}

bool TVellTable::ChangeRowHeight(int rowIndex, float newHeight)
{
    if (!FIsLoaded || RefuseUnreadTableEdit())
        return false;
    // Dragging a row within the selection gives the new height to the selected rows together; a
    // row outside it changes alone. The height is raised to the minimum before it reaches the
    // structure service.
    QList<int> rows = FSelectorService->SelectedRowIndexes();
    if (!rows.contains(rowIndex))
        rows = {rowIndex};
    if (!FStructureService->ChangeRowHeights(rows, std::max(newHeight, UVellTable::MinLastRowHeight)))
        return false;
    FollowTableSize();
    TableAreaChanged();
    return true;
}

bool TVellTable::ChangeColWidth(int colIndex, float newWidth)
{
    // The overlay keeps both columns of a divider at least 20 wide; a call
    // from elsewhere is held to that too.
    const QList<float> widths = ColumnWidths();
    // The index is checked first, so a wrong one fails silently and does not raise the notice
    // about an unreadable table.
    if (colIndex < 0 || colIndex >= widths.size() || RefuseUnreadTableEdit())
        return false;
    // The right neighbour must keep its own minimum out of the pair's shared width. For columns of
    // 100 and 60 with a minimum of 20, the left one may reach 140: a request for 200 becomes 140,
    // one for 5 becomes 20. The last column has no neighbour and so no upper limit here.
    float width = std::max(newWidth, UVellTable::MinColWidth);
    if (colIndex + 1 < widths.size())
        width = std::min(width, widths[colIndex] + widths[colIndex + 1] - UVellTable::MinColWidth);
    if (!FStructureService->ChangeColWidths(colIndex, width))
        return false;
    FollowTableSize();
    TableAreaChanged();
    return true;
}

bool TVellTable::AdjustRowByText(int rowIndex)
{
    if (RefuseUnreadTableEdit())
        return false;
    QList<int> rows = FSelectorService->SelectedRowIndexes();
    if (!rows.contains(rowIndex))
        rows = {rowIndex};
    if (!FStructureService->RecoveryAutoHeight(rows))
        return false;
    FollowTableSize();
    TableAreaChanged();
    return true;
}

bool TVellTable::SelectRangeByMove(float x, float y, TTableSelectType type)
{
    // Moves that stay within the same range report no change, which spares the panel refresh and
    // repaint for each small step of the pointer.
    const bool changed = FSelectorService->SelectRangeByMove(x, y, type);
    if (changed)
        SelectChanged();
    return changed;
}

void TVellTable::SelectAll()
{
    FSelectorService->SelectAll();
    SelectChanged();
}

void TVellTable::SelectRow(int rowIndex, TTableSelectMode mode)
{
    FSelectorService->SelectRow(rowIndex, mode);
    SelectChanged();
}

void TVellTable::SelectCol(int colIndex, TTableSelectMode mode)
{
    FSelectorService->SelectCol(colIndex, mode);
    SelectChanged();
}

void TVellTable::SelectCell(float x, float y, TTableSelectMode mode)
{
    FSelectorService->SelectCell(x, y, mode);
    SelectChanged();
}

void TVellTable::MoveOver()
{
    FSelectorService->MoveOver();
}

void TVellTable::ClearSelected()
{
    FSelectorService->ClearSelection();
    SelectChanged();
}

QList<int> TVellTable::SelectedRowIndexes() const
{
    return FSelectorService->SelectedRowIndexes();
}

QList<int> TVellTable::SelectedColIndexes() const
{
    return FSelectorService->SelectedColIndexes();
}

QList<int> TVellTable::LightedRowIndexes() const
{
    // Asks for the rows by way of the cells, the same query that decides which rows are fitted to
    // their text. The row commands use SelectedRowIndexes instead.
    return FSelectorService->GetRowIndexesByCells();
}

QList<int> TVellTable::LightedColIndexes() const
{
    return FSelectorService->GetColIndexesByCells();
}

bool TVellTable::IsSelectedAll() const
{
    return FSelectorService->IsSelectedAll();
}

QList<QRectF> TVellTable::SelectedMuitRects() const
{
    return FSelectorService->SelectedMuitRects();
}

QRectF TVellTable::SelectedRangeRect() const
{
    return FSelectorService->SelectedRangeRect();
}

void TVellTable::SetTableEditor(ITableEditor* editor)
{
    // Null detaches the editor; NotifyEditor and the destructor both test for it.
    FEditor = editor;
}

QString TVellTable::TableContent() const
{
    // What the table holds is the stored table, not the stand-in shown.
    if (!FLoadProblem.isEmpty())
        return FStoredTable;
    pugi::xml_document doc;
    pugi::xml_node table = doc.append_child("table");
    FPropertyService->SaveToXML(table);
    return QString::fromStdString(GridNodeText(table));
}

void TVellTable::SetTableContent(const QString& value)
{
    pugi::xml_document doc;
    const QByteArray bytes = value.toUtf8();
    // Text that is not well-formed XML is dropped here, before the present table or its stored
    // text is touched.
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return;
    // Undo and redo give a refused table back what it held: nothing changes.
    if (!FLoadProblem.isEmpty() && value == FStoredTable)
        return;
    // ReadFromXML returns the reason for a refusal, or an empty string on success. On refusal the
    // text is kept exactly as given, so that TableContent returns it unchanged and the comparison
    // above recognises it.
    FLoadProblem = FPropertyService->ReadFromXML(doc.document_element());
    FStoredTable = FLoadProblem.isEmpty() ? QString() : value;
    FSelectorService->Reset();
    RebuildRowLinks({});
    FollowTableSize();
    MatrixChanged();
}

// ---------------------------------------------------------------- drawing

void TVellTable::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    if (!IsShow())
        return;
    // The order decides what lies on top: cells first, divider lines over their fills, the outer
    // border last.
    DrawCells(canvas);
    DrawDividerLines(canvas);
    DrawOuterBorder(canvas);
}

void TVellTable::DrawCells(Fmx::TCanvas& canvas)
{
    const float opacity = float(AbsoluteOpacity());
    if (opacity <= 0)
        return;
    // Thousands of plain square cells: filled straight on the painter, which
    // spares a path and a painter state for each.
    QPainter& painter = canvas.Painter();
    painter.save();
    // Direct painter calls know nothing of the component's opacity, so it is multiplied in here.
    // The state is restored before the texts are drawn, because FillText takes the opacity as an
    // argument and would otherwise apply it twice.
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0f));
    for (const TTableCell* cell : FPropertyService->GetAllCells())
        if (cell->IsShow)
            painter.fillRect(cell->GetArea(), Fmx::AlphaColorToQColor(cell->BackColor));
    painter.restore();
    // Texts get a second pass after the backgrounds, so a text reaching beyond its cell is not
    // covered by the fill of the next one.
    for (const TTableCell* cell : FPropertyService->GetAllCells()) {
        if (!cell->IsShow || cell->Text.isEmpty())
            continue;
        const QRectF area = cell->GetArea();
        canvas.Font() = cell->Font();
        canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, cell->TextColor);
        canvas.FillText(area.adjusted(UVellTable::TextInset, UVellTable::TextInset, -UVellTable::TextInset, -UVellTable::TextInset), cell->Text, cell->TextWordWrap,
                        opacity, {}, HoriAlignToTextAlign(cell->TextHAlign), GridVertAlign(cell->TextVAlign));
    }
}

void TVellTable::DrawDividerLines(Fmx::TCanvas& canvas)
{
    const float opacity = float(AbsoluteOpacity());
    if (opacity <= 0)
        return;
    const QList<TTableLine*> horizontal = FPropertyService->GetDiliverHoriLine();
    const QList<TTableLine*> vertical = FPropertyService->GetDiliverVertLine();
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0f));
    painter.setBrush(Qt::NoBrush);
    // Most lines share one look: the pen is made again only where it changes.
    const TTableLine* penOf = nullptr;
    auto draw = [&](const TTableLine& line, bool isHorizontal) {
        if (!line.IsShow)
            return;
        const float thickness = line.Thickness;
        // penOf is the line the current pen was made for. Colour, thickness and dash mode are
        // compared with it, so a new property that affects the look has to be added to this test.
        if (!penOf || penOf->Color != line.Color || penOf->Thickness != thickness ||
            penOf->DashMode != line.DashMode) {
            Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, line.Color);
            stroke.SetThickness(thickness);
            stroke.SetDash(StrokeDashToFmx(line.DashMode));
            painter.setPen(stroke.ToQPen(QRectF()));
            penOf = &line;
        }
        // Odd widths sit on the half pixel so that they stay crisp.
        const qreal s = int(std::nearbyint(thickness)) % 2 ? 0.5 : 0;
        // With thickness 1, a start at (10.3, 29.8) is rounded to (10, 30) and moved to (10.5,
        // 30.5). With thickness 2 it stays at (10, 30).
        QPointF a(std::nearbyint(line.StartPoint.x()) + s, std::nearbyint(line.StartPoint.y()) + s);
        QPointF b(std::nearbyint(line.EndPoint.x()) + s, std::nearbyint(line.EndPoint.y()) + s);
        // Pulls the ends in along the line's own direction by half its thickness. A horizontal
        // line of thickness 2 in a table 540 wide runs at most from x 1 to x 539.
        if (isHorizontal) {
            a.setX(std::max(a.x(), qreal(thickness) / 2));
            b.setX(std::min(b.x(), Width() - qreal(thickness) / 2));
        } else {
            a.setY(std::max(a.y(), qreal(thickness) / 2));
            b.setY(std::min(b.y(), Height() - qreal(thickness) / 2));
        }
        painter.drawLine(a, b);
    };
    for (const TTableLine* line : horizontal)
        draw(*line, true);
    for (const TTableLine* line : vertical)
        draw(*line, false);
    painter.restore();
}

void TVellTable::DrawOuterBorder(Fmx::TCanvas& canvas)
{
    if (!BorderVisible())
        return;
    const float thickness = FThickness.Value();
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
    stroke.SetThickness(thickness);
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    // A stroke is centred on its path, so the rectangle is inset by half the thickness: at
    // thickness 4 it moves in by 2 and the border stays within the component's bounds.
    const qreal half = thickness / 2;
    canvas.DrawRect(LocalRect().adjusted(half, half, -half, -half), 0, 0, Fmx::AllCorners, float(AbsoluteOpacity()),
                    stroke, Fmx::TCornerType::Round);
}

// ---------------------------------------------------------------- panel and commands

void TVellTable::RefreshInspectorPropStates()
{
    // The base class goes first so that its own settings cannot override the ones made here.
    TVellTextComponent::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("MultilineText"), false, true);
    ShowPropInInspector(QStringLiteral("TableContent"), false, true);
    EnableCellProperties();
}

void TVellTable::EnableCellProperties()
{
    const bool anyCell = !FSelectorService->SelectedCells().isEmpty();
    for (const QString& name : GridCellOnlyPropNames)
        EnablePropInInspector(name, anyCell);
}

// Called after the selection changed. Without a page layer or editor the panel part is skipped,
// but the overlay is still refreshed and the table repainted.
void TVellTable::SelectChanged()
{
    // The panel shows the values of the newly selected cells; nothing of the
    // page changed.
    if (IPageWorkerLayer* layer = PageLayer())
        if (IWorkerEditor* editor = layer->GetWorkerEditor())
            editor->NotifyPropertiesChange(this, GridCellPropNames);
    EnableCellProperties();
    NotifyEditor();
    RepaintCom();
}

void TVellTable::InitSupportedCommands()
{
    if (IVellInteractiveCommandList* commands = InteractiveCmdsSupported()) {
        commands->InitVisibilityCmd();
        commands->InitMoveCmd();
        commands->InitScaleCmd();
        commands->InitResizeCmd();
        commands->InitRotateCmd();
    }
}

void TVellTable::DoSetIsShow(bool value)
{
    TVellTextComponent::DoSetIsShow(value);
    // The property service keeps a visibility of its own and must be told before InitTableProperty
    // runs. XMLToProperty repeats the same pair after loading.
    FPropertyService->SetIsShow(value);
    FPropertyService->InitTableProperty();
    RepaintCom();
}

// ---------------------------------------------------------------- XML

void TVellTable::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    // Rounded because XMLToProperty reads an integer: a thickness of 1.6 is stored as 2.
    WriteXmlPropInt(GridThicknessName, qint64(std::nearbyint(FThickness.Value())));
    WriteXmlPropString(GridDashModeName, EnumToText(FDashMode));
    if (FLoadProblem.isEmpty())
        FPropertyService->SaveToXML(comNode);
    else
        WriteStoredTable(comNode);
}

void TVellTable::WriteStoredTable(pugi::xml_node comNode) const
{
    pugi::xml_document stored;
    const QByteArray bytes = FStoredTable.toUtf8();
    if (!stored.load_buffer(bytes.constData(), size_t(bytes.size())))
        return;
    // Only the children are copied. The root is a wrapper that exists in the kept text but not in
    // the component's element.
    for (pugi::xml_node child = stored.document_element().first_child(); child; child = child.next_sibling())
        comNode.append_copy(child);
}

// Gathers the table's elements under a table root, the same shape TableContent produces, so
// WriteStoredTable can unwrap either. Elements of the same name keep their order, but the result
// is grouped as rows, cols, cells.
QString TVellTable::StoredTableText(pugi::xml_node comNode)
{
    pugi::xml_document doc;
    pugi::xml_node table = doc.append_child("table");
    for (const QString& name : GridModelNames) {
        // The bytes need a variable of their own: constData points into them for the length of the
        // loop.
        const QByteArray element = name.toUtf8();
        for (pugi::xml_node child = comNode.child(element.constData()); child;
             child = child.next_sibling(element.constData()))
            table.append_copy(child);
    }
    return QString::fromStdString(GridNodeText(table));
}

void TVellTable::XMLToProperty(pugi::xml_node comNode)
{
    // With the flag down, a size set while the base class reads its properties does not rescale
    // the old table. The low minimum lets a small stored size through.
    FIsLoaded = false;
    SetComMinSize(QSizeF(4, 4));
    TVellTextComponent::XMLToProperty(comNode);
    // A missing or unreadable thickness is the range's smallest, not 0.
    const qint64 thickness = ReadXmlPropInt64(GridThicknessName);
    // Keeps the value within 1 to 5: a stored 9 becomes 5.
    FThickness.SetValue(float(std::clamp<qint64>(thickness, 1, 5)));
    // Clears the mode left by an earlier load before the stored text is read over it.
    FDashMode = TVellStrokeDash::SdSolid;
    EnumFromText(ReadXmlPropString(GridDashModeName), FDashMode);
    FLoadProblem = FPropertyService->ReadFromXML(comNode);
    // The stored table is the component's, written back whole, so the page's
    // element keeps no second copy of it.
    for (const QString& name : GridModelNames)
        MarkXmlNameUsed(name);
    FStoredTable = FLoadProblem.isEmpty() ? QString() : StoredTableText(comNode);
    if (!FLoadProblem.isEmpty())
        TellUnreadTable();
    // The cells were replaced, so the selection goes first and the links are matched by index.
    // Unlike SetTableContent, this does not call FollowTableSize: the component keeps the size it
    // has after the base class read its properties.
    FSelectorService->Reset();
    RebuildRowLinks({});
    FPropertyService->SetIsShow(IsShow());
    FPropertyService->InitTableProperty();
    // Read after the grid is filled and initialised, and it replaces the 4 x 4 set at the start.
    SetComMinSize(FPropertyService->GetTableMinSize());
    FIsLoaded = true;
}

void TVellTable::TellUnreadTable()
{
    TellUser(QStringLiteral("The table \"%1\" could not be read (%2). It shows as an empty 3 x 3 table that "
                            "cannot be edited; the stored table is kept and saved unchanged.")
                 .arg(Caption(), FLoadProblem));
}

// Without a layer or a page worker there is nobody to show the notice, so it goes to the log.
// noquote keeps the quotation marks in the text from being escaped.
void TVellTable::TellUser(const QString& text)
{
    IPageWorkerLayer* layer = PageLayer();
    if (IVellPageWorker* worker = layer ? layer->GetPageWorker() : nullptr)
        worker->NoticeUser(text);
    else
        qWarning().noquote() << text;
}

// Registers the table and, under a type ID of their own, the defaults of its cells. The keys,
// spelling included, are the names the cell values are matched by, so leftBorderThinckness must
// not be respelled here alone.
void RegisterTableKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Table", TVellTable, PLV_SHOWS_BORDER, "TextHAlignEnum", "TextVAlignEnum", "MultilineText", "Thickness");
    PLV_COM_DEFAULTS(registry, "Table");
    // A table's cells are stored as elements of their own, each written
    // against these.
    registry.ElementDefaults<TVellTextComponent>(
        UVellTable::TTableHelper::CellTypeID(),
        {{"fontSize", "12"}, {"backColor", "0xFFFFFFFF"}, {"textHAlign", "HaCenter"}, {"textVAlign", "VaMiddle"},
         {"textColor", "0xFF000000"}, {"fontFamily", ""}, {"textStyles", "[]"}, {"fontWeight", "Regular"},
         {"leftBorderVisible", "True"}, {"topBorderVisible", "True"}, {"rightBorderVisible", "True"},
         {"bottomBorderVisible", "True"}, {"leftBorderThinckness", "1"}, {"topBorderThinckness", "1"},
         {"rightBorderThinckness", "1"}, {"bottomBorderThinckness", "1"}, {"leftBorderColor", "0xFFC5C5C5"},
         {"topBorderColor", "0xFFC5C5C5"}, {"rightBorderColor", "0xFFC5C5C5"}, {"bottomBorderColor", "0xFFC5C5C5"},
         {"leftBorderDashMode", "SdSolid"}, {"topBorderDashMode", "SdSolid"}, {"rightBorderDashMode", "SdSolid"},
         {"bottomBorderDashMode", "SdSolid"}});
}
