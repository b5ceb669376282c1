/*
 * Repeats one cell over a grid, so that a component designed once shows in many places. A source
 * cell, the first one not detached, is written as seed XML; RebuildGrid makes missing cells from
 * that text, and the mirror listens to the cells for edits. Control runs two ways: a resize works
 * out a new grid from the size, while a change of gap, cell size, border or layout fits the size
 * to the grid. FIsLayingOut keeps the second from setting off the first. Cells are made on a
 * resize just after CreateSeed or XMLToProperty has set FCanCreateItems.
 */
#include "model/components/kinds/containers/UVellRepeater.h"

#include "base/core/Error.h"
#include "base/core/NestingLimits.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/kinds/containers/UVellRepeaterMirror.h"

#include <pugixml.hpp>

#include <QSet>

#include <algorithm>
#include <sstream>
#include <cmath>

namespace {

const QString CellTypeID = QStringLiteral("RepeaterItem");

// Whole numbers in the file, halves to even.
qint64 Rounded(float value)
{
    return qint64(std::nearbyint(value));
}

// A text of component elements below one root, as the group creates from.
QString ControlsText(const QList<TVellComponent*>& coms)
{
    QString text = QStringLiteral("<controls>");
    for (TVellComponent* com : coms)
        text += TVellGroup::ElementText(com);
    return text + QStringLiteral("</controls>");
}

// One number per place of the grid; rows and columns are read within the
// cell bound.
qint64 CellKey(int row, int col)
{
    // The factor is one more than MaxCells because a stored column may equal MaxCells. Row 1,
    // column 0 thus gives MaxCells + 1, just past the last key of row 0, and no two places share a
    // key. The product is taken in 64 bits, as two numbers near the bound could overflow 32.
    return qint64(row) * (qint64(TRepeaterGrid::MaxCells) + 1) + col;
}

void SetRangeValue(TRange& range, float value)
{
    range.SetValue(value);
}

// Renumbering held for the life of the object.
class TRenumberingHold {
public:
    explicit TRenumberingHold(TVellGroup& group) : FGroup(group) { FGroup.HoldRenumbering(); }
    ~TRenumberingHold() { FGroup.ResumeRenumbering(); }
    // A copy would resume the renumbering a second time when it went out of scope.
    TRenumberingHold(const TRenumberingHold&) = delete;
    TRenumberingHold& operator=(const TRenumberingHold&) = delete;

private:
    TVellGroup& FGroup;
};

// Every child goes, without a record: the caller records the whole change.
void DropAllChildren(TVellGroup& group)
{
    // The list is a copy, as deleting changes the group's own list during the walk. Going from the
    // end leaves the places of the remaining children as they are.
    const QList<TVellComponent*> children = group.Items();
    for (int i = int(children.size()) - 1; i >= 0; --i)
        group.DeleteCom2(children[i], false, false, false);
}

} // namespace

// ---------------------------------------------------------------- cell

TVellRepeaterItem::TVellRepeaterItem(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCreateChildableGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // A cell is an invisible frame run by the repeater: transparent, locked, not movable, and
    // neither source nor target of interactions. Children use coordinates relative to the cell, so
    // the same stored content fits a cell at any place of the grid.
    SetColor(0);
    SetIsAutoSize(true);
    SetIsIgnoreParentGroupEdit(true);
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    SetChildrenCoordinateMode(TGroupChildCoordinateMode::cmRelative);
    SetIsChildrenLayoutAutoSize(false);
    SetIsAllowChildChangeByResize(false);
    SetIsAllowEmpty(true);
    SetCanEdited(false);
    SetCanMove(false);
    // The cell keeps its content within it, not the content's shadow: a
    // repeated component looks as it does outside the repeater.
    SetClipChildren(true);
    SetShadowsPassClip(true);
    SetIsLocked(true, false);
}

TVellRepeater* TVellRepeaterItem::Repeater() const
{
    // Null for a cell that stands outside a repeater, so callers have to check it.
    return ParentGroup() ? dynamic_cast<TVellRepeater*>(&ParentGroup()->GroupCom()) : nullptr;
}

bool TVellRepeaterItem::CanDetach() const
{
    const TVellRepeater* repeater = Repeater();
    // One attached cell has to remain as the source of the others. With three cells and one
    // detached, two are attached and one more may go; after that the answer is no.
    return repeater && repeater->AttachedCount() >= 2;
}

void TVellRepeaterItem::SetIsDetached(bool value)
{
    if (value == FIsDetached)
        return;
    if (value) {
        // A refusal is silent: the flag stays as it was and nothing is repainted.
        if (!CanDetach())
            return;
        FIsDetached = true;
    } else {
        FIsDetached = false;
        if (TVellRepeater* repeater = Repeater())
            repeater->ReloadFromSource(*this);
    }
    Repaint();
}

void TVellRepeaterItem::SetIsMouseDown(bool value)
{
    if (FIsMouseDown == value)
        return;
    FIsMouseDown = value;
    Repaint();
}

void TVellRepeaterItem::PropertyToXML(pugi::xml_node comNode)
{
    TVellCreateChildableGroup::PropertyToXML(comNode);
    WriteXmlPropInt("row", FRow);
    WriteXmlPropInt("col", FCol);
    // The attribute is spelled this way here, in XMLToProperty and in the registered defaults. A
    // corrected spelling in one place would lose the flag of stored cells.
    WriteXmlPropBool("isDetched", FIsDetached);
}

void TVellRepeaterItem::XMLToProperty(pugi::xml_node comNode)
{
    TVellCreateChildableGroup::XMLToProperty(comNode);
    // Read in 64 bits and clamped before the cast, so that a huge stored number cannot wrap round
    // to a small or negative index. The range also keeps CellKey free of clashes and leaves room
    // for the index + 1 in NormalizeItems.
    FRow = int(std::clamp<qint64>(ReadXmlPropInt64("row"), 0, TRepeaterGrid::MaxCells));
    FCol = int(std::clamp<qint64>(ReadXmlPropInt64("col"), 0, TRepeaterGrid::MaxCells));
    FIsDetached = ReadXmlPropBool("isDetched");
}

QString TVellRepeaterItem::GetDisplayName() const
{
    return QStringLiteral("Cell");
}

void TVellRepeaterItem::DrawSelectionState(Fmx::TCanvas& canvas)
{
    TVellCreateChildableGroup::DrawSelectionState(canvas);
    const TVellRepeater* repeater = Repeater();
    if (IsPreview() || !repeater || !repeater->IsSelected())
        return;
    Fmx::TBrush mark(Fmx::TBrushKind::Solid, 0xFF007FFF);
    // Marks are drawn while the repeater is selected and not in preview: a blue triangle of 8
    // pixels in the corner for a detached cell, and a tint of 10 percent over a pressed one.
    if (FIsDetached)
        canvas.FillPolygon(QPolygonF({QPointF(0, 0), QPointF(8, 0), QPointF(0, 8)}), 1, mark);
    if (FIsMouseDown)
        canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, 0.1f, mark);
}

// ---------------------------------------------------------------- repeater

TVellRepeater::TVellRepeater(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellPanelGroupBase(AParentGroup, AComTypeID, APageLayer, AZOrder),
      FMirror(std::make_unique<TRepeaterMirror>(*this))
{
    // A cell cut by the edge of the repeater stays cut; the shadows of the
    // cells' content fall past the edge as past the cells'.
    SetClipChildren(true);
    SetShadowsPassClip(true);
    SetChildrenCoordinateMode(TGroupChildCoordinateMode::cmRelative);
    SetIsChildrenLayoutAutoSize(false);
    SetIsAllowChildChangeByResize(false);
    // Cells come and go with the grid, through the repeater's own calls, and not as single
    // children the user adds or deletes.
    SetEditMode(TModeGroupEditMode::emCreateDeleteChildDeny);
    SetComMinSize(QSizeF(10, 10));
    SetColor(0x00FFFFFF);
    SetBorderVisible(false);
    SetIsSupportSetAsSource(false);
}

// Defined here, where TRepeaterMirror is a complete type, which the unique pointer needs to delete
// it.
TVellRepeater::~TVellRepeater() = default;

QString TVellRepeater::GridLimitText() const
{
    return QStringLiteral("A repeater holds at most %1 cells.").arg(FMaxCells);
}

QString TVellRepeater::SeedErrorText()
{
    return QStringLiteral("Error. Repeater's seed cannot create.");
}

QString TVellRepeater::GetDisplayName() const
{
    return QStringLiteral("Repeater");
}

float TVellRepeater::BorderWidth() const
{
    // A hidden border takes no room, whatever its stored thickness. A single row of cells 50 high
    // is 56 high with a border of 3 and 50 without, so showing or hiding the border needs a new
    // layout.
    return BorderVisible() ? FThickness.Value() : 0;
}

QList<TVellRepeaterItem*> TVellRepeater::Cells() const
{
    // The list is built anew on each call, in the order of the children. SourceItem takes the
    // first match from it, so that order decides which cell is the source.
    QList<TVellRepeaterItem*> cells;
    for (TVellComponent* child : Items())
        if (auto* cell = dynamic_cast<TVellRepeaterItem*>(child))
            cells.append(cell);
    return cells;
}

TVellRepeaterItem* TVellRepeater::CellAt(int row, int col) const
{
    for (TVellRepeaterItem* cell : Cells())
        if (cell->RowIndex() == row && cell->ColIndex() == col)
            return cell;
    return nullptr;
}

TVellRepeaterItem* TVellRepeater::SourceItem() const
{
    // When every cell is detached the first one serves, so the answer is null just for a repeater
    // without cells.
    const QList<TVellRepeaterItem*> cells = Cells();
    for (TVellRepeaterItem* cell : cells)
        if (!cell->IsDetached())
            return cell;
    return cells.isEmpty() ? nullptr : cells.first();
}

int TVellRepeater::AttachedCount() const
{
    int count = 0;
    for (TVellRepeaterItem* cell : Cells())
        count += cell->IsDetached() ? 0 : 1;
    return count;
}

const QString& TVellRepeater::SeedXML() const
{
    // The seed is written when it is asked for, not at each edit, so a run of edits costs one
    // writing. The flag, the text and the writer are used from const methods, as the text is a
    // cache of what the source cell holds.
    if (FSeedStale) {
        FSeedStale = false;
        WriteSeedXML();
    }
    return FSeedXML;
}

void TVellRepeater::WriteSeedXML() const
{
    TVellRepeaterItem* source = SourceItem();
    // Without a cell the former text stays, and new cells can still be made from it.
    if (!source)
        return;
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    pugi::xml_node element = controls.append_child("control");
    source->ComPropertyToXML(element);
    // New cells stand where the grid puts them; the seed's own place and
    // state would only be undone.
    element.attribute("x").set_value(0);
    element.attribute("y").set_value(0);
    std::ostringstream out;
    // The outer "controls" element is printed too, which gives the text the same shape as
    // ControlsText and suits CreateComItemsByXMLStr.
    controls.print(out, "", pugi::format_raw);
    FSeedXML = QString::fromStdString(out.str());
}

// ---------------------------------------------------------------- values

void TVellRepeater::SetItemWidth(float value)
{
    // The size is held twice, as a plain number for the geometry and as a range for the property,
    // and this setter keeps both equal. It does no layout: Resize, CreateSeed and XMLToProperty
    // call it in the midst of their own steps. SetCellWidth is the entry that lays out as well.
    FItemWidth = TRepeaterGrid::ClampCell(value);
    SetRangeValue(FCellWidth, FItemWidth);
}

void TVellRepeater::SetItemHeight(float value)
{
    FItemHeight = TRepeaterGrid::ClampCell(value);
    SetRangeValue(FCellHeight, FItemHeight);
}

void TVellRepeater::SetCellWidth(TRange* value)
{
    if (!value)
        return;
    SetItemWidth(value->Value());
    LayoutAndFit();
}

void TVellRepeater::SetCellHeight(TRange* value)
{
    if (!value)
        return;
    SetItemHeight(value->Value());
    LayoutAndFit();
}

void TVellRepeater::SetHoriGap(float value)
{
    // Clamped first, then copied to the range, so the inspector shows the gap in use and not the
    // one typed.
    FHoriGap = TRepeaterGrid::ClampGap(value);
    SetRangeValue(FColumnGap, FHoriGap);
    LayoutAndFit();
}

void TVellRepeater::SetVertGap(float value)
{
    FVertGap = TRepeaterGrid::ClampGap(value);
    SetRangeValue(FRowGap, FVertGap);
    LayoutAndFit();
}

void TVellRepeater::SetColumnGap(TRange* value)
{
    if (value)
        SetHoriGap(value->Value());
}

void TVellRepeater::SetRowGap(TRange* value)
{
    if (value)
        SetVertGap(value->Value());
}

void TVellRepeater::SetThickness(TRange* value)
{
    if (!value)
        return;
    // Tested for a finite number first, because std::clamp would let NaN through: every comparison
    // with it is false. NaN and infinity give 1, 0.4 gives 1 and 9 gives 5, the same range that
    // XMLToProperty allows.
    FThickness.SetValue(std::clamp(std::isfinite(value->Value()) ? value->Value() : 1.0f, 1.0f, 5.0f));
    LayoutAndFit();
}

void TVellRepeater::SetBorderVisible(bool value)
{
    // Compared before the base stores the new value; afterwards the two would be equal and the
    // size would not follow the border.
    const bool changed = value != BorderVisible();
    TVellPanelGroupBase::SetBorderVisible(value);
    if (!changed)
        return;
    LayoutAndFit();
    RefreshInspectorPropStates();
}

void TVellRepeater::SetShowSeparator(bool value)
{
    if (FShowSeparator == value)
        return;
    FShowSeparator = value;
    RefreshInspectorPropStates();
    RepaintCom();
}

void TVellRepeater::RefreshInspectorPropStates()
{
    TVellPanelGroupBase::RefreshInspectorPropStates();
    // One row has no gap between rows, and one column none between columns, so the property that
    // would change nothing is greyed out.
    EnablePropInInspector(QStringLiteral("RowGap"), FRepeatLayout != TRepeatLayout::rlHori);
    EnablePropInInspector(QStringLiteral("ColumnGap"), FRepeatLayout != TRepeatLayout::rlVert);
    for (const char* name : {"SeparatorColor", "SeparatorThickness", "SeparatorMargin", "SeparatorDashMode"})
        EnablePropInInspector(QLatin1String(name), FShowSeparator);
    for (const char* name : {"BorderColor", "DashMode", "Thickness"})
        EnablePropInInspector(QLatin1String(name), BorderVisible());
}

// Turning a tile of 3 rows and 4 columns into one column asks for 1 by 3, which keeps the first
// cell of each row and deletes the other nine. Turning back to a tile keeps the 3 by 1 grid; the
// deleted cells return with a resize that has room for them.
void TVellRepeater::SetRepeatLayout(TRepeatLayout value)
{
    if (FRepeatLayout == value)
        return;
    FRepeatLayout = value;
    RefreshInspectorPropStates();
    // Before there is a seed or stored properties the grid cannot be rebuilt, so just the layout
    // is applied.
    if (!FCanCreateItems) {
        ResetLayout();
        return;
    }
    // One row keeps the first row's cells, one column the first column's:
    // folding the others into it would stack cells on each other.
    const int cols = value == TRepeatLayout::rlVert ? 1 : FCols;
    const int rows = value == TRepeatLayout::rlHori ? 1 : FRows;
    // Stored cells far apart make a grid far beyond the bound.
    FGridCapped = RebuildGrid(cols, rows);
    LayoutAndFit();
    if (FGridCapped && OnNotice)
        OnNotice(GridLimitText());
}

// ---------------------------------------------------------------- layout

void TVellRepeater::ResetLayout()
{
    // The former value is put back at the end, not false, as this method also runs inside a layout
    // already under way. With the flag down, SetHeight and SetWidth could enter Resize, which
    // would read the cell size back and count the grid again.
    const bool wasLayingOut = FIsLayingOut;
    FIsLayingOut = true;
    const float t = BorderWidth();
    if (FRepeatLayout == TRepeatLayout::rlHori)
        SetHeight(FItemHeight + 2 * t);
    else if (FRepeatLayout == TRepeatLayout::rlVert)
        SetWidth(FItemWidth + 2 * t);
    // The border moves the cells inwards and is handed to CellRect with the gaps, so a cell's
    // place follows from its row and column alone. That is why indices are settled first and
    // bounds set after.
    const QSizeF cell(FItemWidth, FItemHeight);
    for (TVellRepeaterItem* item : Cells()) {
        if (FRepeatLayout == TRepeatLayout::rlVert)
            item->SetCell(item->RowIndex(), 0);
        else if (FRepeatLayout == TRepeatLayout::rlHori)
            item->SetCell(0, item->ColIndex());
        item->SetBoundsRect(
            TRepeaterGrid::CellRect(item->RowIndex(), item->ColIndex(), cell, FHoriGap, FVertGap, t));
    }
    if (FRepeatLayout == TRepeatLayout::rlVert)
        FCols = 1;
    else if (FRepeatLayout == TRepeatLayout::rlHori)
        FRows = 1;
    FIsLayingOut = wasLayingOut;
    Repaint();
}

QSizeF TVellRepeater::FittedSize() const
{
    return TRepeaterGrid::FittedSize(FCols, FRows, QSizeF(FItemWidth, FItemHeight), FHoriGap, FVertGap,
                                     BorderWidth());
}

void TVellRepeater::FitSize()
{
    // SetSize is held off from Resize in the same way: the size follows from the grid here, and
    // the grid must not be counted from it again.
    const bool wasLayingOut = FIsLayingOut;
    FIsLayingOut = true;
    SetSize(FittedSize());
    SetOldBoundBeforeEdit(BoundsRect());
    FIsLayingOut = wasLayingOut;
}

void TVellRepeater::LayoutAndFit()
{
    if (IsPreview())
        return;
    ResetLayout();
    // Without cells the counts say nothing about the content, so the repeater keeps the size it
    // has.
    if (!Cells().isEmpty())
        FitSize();
}

void TVellRepeater::Relayout()
{
    LayoutAndFit();
}

void TVellRepeater::Resize()
{
    TVellPanelGroupBase::Resize();
    // Passed over while the repeater sets its own size, and in preview, where the grid stays as
    // stored.
    if (FIsLayingOut || IsPreview())
        return;
    const float t = BorderWidth();
    // In one row the height belongs to the cell: a repeater 106 high with a border of 3 gives
    // cells 100 high. In one column the width does. A tile leaves the cell size alone and changes
    // just the number of cells.
    if (FRepeatLayout == TRepeatLayout::rlHori)
        SetItemHeight(Height() - 2 * t);
    else if (FRepeatLayout == TRepeatLayout::rlVert)
        SetItemWidth(Width() - 2 * t);
    // The cell size has to be settled by now, as the count of rows and columns is taken from it;
    // the layout comes last, once the new cells exist.
    if (FCanCreateItems)
        RebuildGridForSize();
    ResetLayout();
    QList<TVellRepeaterItem*> cells = Cells();
    // Shrinking can delete the last attached cell while detached ones remain.
    if (!cells.isEmpty() && AttachedCount() == 0) {
        // A grid of detached cells would have no source for new cells.
        cells.first()->SetDetachedFlag(false);
        cells.first()->Repaint();
        UpdateSeedXML();
    }
}

void TVellRepeater::RebuildGridForSize()
{
    const TRepeaterGridCount count =
        TRepeaterGrid::Count(FRepeatLayout, Size(), QSizeF(FItemWidth, FItemHeight), FHoriGap, FVertGap, FMaxCells);
    // RebuildGrid gets counts already within the bound, so the flag is taken from this count and
    // its own answer is not needed.
    FGridCapped = count.Capped;
    RebuildGrid(count.Cols, count.Rows);
    if (!count.Capped)
        return;
    // The resize stops at the largest grid allowed.
    FitSize();
    if (OnNotice)
        OnNotice(GridLimitText());
}

bool TVellRepeater::RebuildGrid(int cols, int rows)
{
    const TRepeaterGridCount count = TRepeaterGrid::Cap(cols, rows, FMaxCells);
    // Asking for the seed here also writes it if it is stale, while the source cell still exists;
    // the deletions below may take that cell away. Without a seed or without cells nothing
    // changes, the counts included, and just the capping is reported.
    if (SeedXML().isEmpty() || Cells().isEmpty())
        return count.Capped;
    cols = count.Cols;
    rows = count.Rows;
    BeginUpdate();
    try {
        FCols = cols;
        FRows = rows;
        QList<TVellRepeaterItem*> cells = Cells();
        QSet<qint64> kept;
        // Cells that still fit stay with their content, detached ones too, and just those outside
        // the new grid go. From 2 by 2 to 3 columns and 2 rows, four cells are kept and (0, 2) and
        // (1, 2) are made.
        for (int i = int(cells.size()) - 1; i >= 0; --i) {
            TVellRepeaterItem* cell = cells[i];
            if (cell->RowIndex() < rows && cell->ColIndex() < cols) {
                kept.insert(CellKey(cell->RowIndex(), cell->ColIndex()));
                continue;
            }
            // Both pointers are plain and own nothing; they are cleared before the cell goes, or
            // they would point at a deleted one.
            if (cell == FDownItem)
                FDownItem = nullptr;
            if (cell == FEditingItem)
                FEditingItem = nullptr;
            DeleteCom2(cell, false, false, false);
        }
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (!kept.contains(CellKey(row, col)))
                    CreateCell(row, col);
    } catch (...) {
        // The update is closed on a failure too, so that its count stays even, and the exception
        // goes on to the caller.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return count.Capped;
}

TVellRepeaterItem* TVellRepeater::CreateCell(int row, int col)
{
    QList<TVellComponent*> created;
    // A first place without the border: with cells 100 wide and a gap of 20, column 2 stands at x
    // = 240. The callers of RebuildGrid lay out afterwards and set the exact bounds.
    const QPointF at((FItemWidth + FHoriGap) * col, (FItemHeight + FVertGap) * row);
    CreateComItemsByXMLStr(SeedXML(), created, at, TCreateComFromXMLZOrderMode::zmAuto, false);
    auto* cell = created.isEmpty() ? nullptr : dynamic_cast<TVellRepeaterItem*>(created.first());
    // Null when the seed gave nothing or its first component is not a cell; RebuildGrid then goes
    // on with the next place.
    if (!cell)
        return nullptr;
    cell->SetHitTest(false);
    cell->SetCell(row, col);
    // The seed text comes from another cell, so identity and state are set anew: IDs from the
    // repeater and the place, no detaching, no press. The mirror listens last, when these changes
    // are over.
    TRepeaterMirror::AssignCellIDs(*cell, ID(), row, col);
    cell->SetDetachedFlag(false);
    cell->SetIsMouseDown(false);
    FMirror->ListenTo(*cell);
    return cell;
}

// The height comes before the width in the parameters, against the usual order; swapped arguments
// would compile without a word.
void TVellRepeater::CreateSeed(const QString& seedXml, float seedHeight, float seedWidth)
{
    try {
        FSeedXML = seedXml;
        FSeedStale = false;
        SetItemWidth(seedWidth);
        SetItemHeight(seedHeight);
        QList<TVellComponent*> created;
        CreateComItemsByXMLStr(seedXml, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmAuto, true);
        auto* cell = created.isEmpty() ? nullptr : dynamic_cast<TVellRepeaterItem*>(created.first());
        if (!cell)
            throw EPlainError(SeedErrorText());
        // The repeat IDs are given before the seed is renewed, so that text written from the cell
        // from then on can carry them to its copies. They are what ties equal components in
        // different cells.
        TRepeaterMirror::EnsureRepeatIDs(*cell);
        FMirror->ListenTo(*cell);
        cell->SetCell(0, 0);
        cell->SetHitTest(false);
        UpdateSeedXML();
        FRows = 1;
        FCols = 1;
    } catch (const std::exception&) {
        // A failure leaves no part of the seed: text and children are dropped, and whatever the
        // cause was, the caller gets EPlainError with one fixed message. As creation is enabled
        // below, a failed seed does not enable it.
        FSeedXML.clear();
        FSeedStale = false;
        DropAllChildren(*this);
        throw EPlainError(SeedErrorText());
    }
    FCanCreateItems = true;
    ResetLayout();
}

float TVellRepeater::WidthWithAnotherColumn() const
{
    float x = FittedSize().width();
    // A width short of the fitted one first fills up the cut column; one that already fits gains a
    // cell and a gap. With a fitted width of 220, cells of 100 and a gap of 20, a width of 200
    // gives 220 and a width of 220 gives 340. The 0.01 absorbs float rounding.
    if (Width() >= x - 0.01f)
        x += FItemWidth + FHoriGap;
    return x;
}

float TVellRepeater::HeightWithAnotherRow() const
{
    float y = FittedSize().height();
    if (Height() >= y - 0.01f)
        y += FItemHeight + FVertGap;
    return y;
}

void TVellRepeater::ReloadFromSource(TVellRepeaterItem& cell)
{
    TVellRepeaterItem* source = SourceItem();
    if (!source || source == &cell)
        return;
    RestoreCellContent(cell, ControlsText(source->Items()));
}

void TVellRepeater::ReleaseRepeat()
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (!worker)
        return;
    // Listening ends before anything is changed, so that taking the grid apart is not repeated as
    // an edit. Then the IDs and the two cell pointers go, as the cells are about to be dissolved.
    FMirror->StopListening(*this);
    TRepeaterMirror::ClearRepeatIDs(*this);
    FEditingItem = nullptr;
    FDownItem = nullptr;
    const QList<TVellRepeaterItem*> cells = Cells();
    // The list was copied beforehand, so cells can leave the repeater during the walk.
    for (qsizetype i = cells.size(); i-- > 0;) {
        cells[i]->SetIsAllowEmpty(false);
        worker->UnGroupItem(cells[i], false, false, nullptr);
    }
}

QString TVellRepeater::CellContentXml(const TVellRepeaterItem& cell)
{
    // The text has the form RestoreCellContent takes, so a cell's content can be kept and put back
    // later.
    return ControlsText(cell.Items());
}

void TVellRepeater::RestoreCellContent(TVellRepeaterItem& cell, const QString& xml)
{
    // The mirror is silent while the content is replaced; otherwise emptying this cell could be
    // taken for an edit and repeated in the others. It listens again once the new children have
    // their IDs.
    FMirror->StopListening(cell);
    DropAllChildren(cell);
    QList<TVellComponent*> created;
    cell.CreateComItemsByXMLStr(xml, created, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmAuto, false);
    for (TVellComponent* com : created) {
        // The children leave the mouse to the repeater, as the cells do, and get IDs that belong
        // to this cell's place, since the text may come from another cell.
        com->SetHitTest(false);
        TRepeaterMirror::AssignCellIDs(*com, ID(), cell.RowIndex(), cell.ColIndex());
    }
    FMirror->ListenTo(cell);
}

// ---------------------------------------------------------------- editing aids

TVellRepeaterItem* TVellRepeater::TriggerMouseDown(const QPointF& localPoint)
{
    FDownItem = nullptr;
    // Every cell is told, not just the one hit, so that the cell pressed before loses its tint.
    // With a gap of zero a point on a shared edge lies in two cells, and the first one takes it. A
    // press in a gap gives null.
    for (TVellRepeaterItem* cell : Cells()) {
        const bool hit = !FDownItem && cell->BoundsRect().contains(localPoint);
        if (hit)
            FDownItem = cell;
        cell->SetIsMouseDown(hit);
    }
    return FDownItem;
}

TVellRepeaterItem* TVellRepeater::CellForDoubleClick(const QPointF& localPoint) const
{
    for (TVellRepeaterItem* cell : Cells())
        if (cell->BoundsRect().adjusted(0, 0, FHoriGap, FVertGap).contains(localPoint))
            return cell;
    return nullptr;
}

void TVellRepeater::DoDoubleClickAfterSelected(float mouseX, float mouseY)
{
    TVellPanelGroupBase::DoDoubleClickAfterSelected(mouseX, mouseY);
    FEditingItem = CellForDoubleClick(QPointF(mouseX, mouseY));
}

TVellGroup* TVellRepeater::GetChildGroupIfIgnoreSelfEdit() const
{
    // The cell last double-clicked is the group to edit. A double-click that met no cell leaves
    // the pointer null, and the first cell stands in.
    if (FEditingItem)
        return FEditingItem;
    const QList<TVellRepeaterItem*> cells = Cells();
    return cells.isEmpty() ? nullptr : cells.first();
}

// ---------------------------------------------------------------- insertion

bool TVellRepeater::ValidateInsertComType(const QString& typeID)
{
    // The names are compared exactly, and a type that is not on the list is accepted, so a new
    // container kind that must stay out has to be added here.
    static const QStringList refused = {
        QStringLiteral("Panel"),        QStringLiteral("ImageCarousel"), QStringLiteral("ContentPanel"),
        QStringLiteral("PopupPanel"),   QStringLiteral("PopupMenu"),     QStringLiteral("AlertWindow"),
        QStringLiteral("SlidingDrawer"), QStringLiteral("StackPanel"),   QStringLiteral("ImageSlider"),
        QStringLiteral("ScrollView"),   QStringLiteral("Repeater"),      QStringLiteral("RepeaterItem")};
    return !refused.contains(typeID);
}

bool TVellRepeater::ValidateInsertXML(const QString& xml)
{
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    if (!doc.load_buffer(utf8.constData(), size_t(utf8.size())))
        return false;
    // The depth is checked before the tree is searched. Text that cannot be parsed and text nested
    // too deeply are both answered with false, so no exception reaches the paste.
    try {
        CheckXmlNesting(doc, QStringLiteral("The pasted XML"));
    } catch (const std::exception&) {
        return false;
    }
    return ValidateInsertXML(doc.document_element());
}

bool TVellRepeater::ValidateInsertXML(pugi::xml_node node)
{
    // Elements at any depth below the node are looked at, so a refused type inside a harmless
    // group is found too. One refusal rejects the whole text, and so does a text without a single
    // control. The node itself is not tested.
    const pugi::xpath_node_set controls = node.select_nodes(".//control");
    if (controls.empty())
        return false;
    for (const pugi::xpath_node& control : controls)
        if (!ValidateInsertComType(QString::fromUtf8(control.node().attribute("controlTypeID").value())))
            return false;
    return true;
}

// ---------------------------------------------------------------- XML

void TVellRepeater::PropertyToXML(pugi::xml_node comNode)
{
    TVellPanelGroupBase::PropertyToXML(comNode);
    WriteXmlPropInt("horiGap", Rounded(FHoriGap));
    WriteXmlPropInt("vertGap", Rounded(FVertGap));
    WriteXmlPropString("layout", EnumToText(FRepeatLayout));
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
    WriteXmlPropBool("showSeparator", FShowSeparator);
    WriteXmlPropInt("separatorThickness", Rounded(FSeparatorThickness.Value()));
    // Made unsigned before it is widened, so that an opaque colour is written as a positive
    // number: 0xFF999999 becomes 4288256409.
    WriteXmlPropInt("separatorColor", qint64(quint32(FSeparatorColor)));
    WriteXmlPropInt("separatorMargin", Rounded(FSeparatorMargin.Value()));
    WriteXmlPropString("separatorDashMode", EnumToText(FSeparatorDashMode));
    WriteXmlPropInt("thickness", Rounded(FThickness.Value()));
    WriteXmlPropInt("itemWidth", Rounded(FItemWidth));
    WriteXmlPropInt("itemHeight", Rounded(FItemHeight));
}

void TVellRepeater::XMLToProperty(pugi::xml_node comNode)
{
    const bool wasLayingOut = FIsLayingOut;
    // Held for the whole read: bounds set by the base would otherwise reach Resize while gaps,
    // layout and cell size are still the old ones. For the same reason the gaps go straight into
    // the members and not through their setters, which lay out.
    FIsLayingOut = true;
    TVellPanelGroupBase::XMLToProperty(comNode);
    FHoriGap = TRepeaterGrid::ClampGap(ReadXmlPropFloat("horiGap"));
    FVertGap = TRepeaterGrid::ClampGap(ReadXmlPropFloat("vertGap"));
    FColumnGap.SetValue(FHoriGap);
    FRowGap.SetValue(FVertGap);
    FRepeatLayout = EnumOrFirst<TRepeatLayout>(ReadXmlPropString("layout"));
    FDashMode = EnumOrFirst<TVellStrokeDash>(ReadXmlPropString("dashMode"));
    FShowSeparator = ReadXmlPropBool("showSeparator");
    FSeparatorThickness.SetValue(
        float(std::clamp<qint64>(ReadXmlPropInt64("separatorThickness"), 1, 5)));
    // The mask keeps the low 32 bits, so a colour stored as a negative number reads the same:
    // -6710887 gives 0xFF999999.
    FSeparatorColor = Fmx::TAlphaColor(quint64(ReadXmlPropInt64("separatorColor")) & 0xFFFFFFFFu);
    FSeparatorMargin.SetValue(
        float(std::clamp<qint64>(ReadXmlPropInt64("separatorMargin"), 0, 10000)));
    FSeparatorDashMode = EnumOrFirst<TVellStrokeDash>(ReadXmlPropString("separatorDashMode"));
    FThickness.SetValue(float(std::clamp<qint64>(ReadXmlPropInt64("thickness"), 1, 5)));
    SetItemWidth(ReadXmlPropFloat("itemWidth"));
    SetItemHeight(ReadXmlPropFloat("itemHeight"));
    // From here on a resize may make cells, as the cell size and the layout are known.
    FCanCreateItems = true;
    FIsLayingOut = wasLayingOut;
}

void TVellRepeater::doAfterNewComCreated()
{
    TVellPanelGroupBase::doAfterNewComCreated();
    // The stored children are put in order before the seed is taken and the mirror listens, so
    // that leftovers reach neither. Preview needs no seed and no mirror, as the grid is not
    // rebuilt there.
    NormalizeItems();
    if (!IsPreview()) {
        UpdateSeedXML();
        for (TVellRepeaterItem* cell : Cells())
            FMirror->ListenTo(*cell);
    }
}

void TVellRepeater::NormalizeItems()
{
    // Taken out from the end, and renumbered once: a stored repeater may
    // hold thousands of leftovers.
    const TRenumberingHold hold(*this);
    const QList<TVellComponent*> children = Items();
    for (int i = int(children.size()) - 1; i >= 0; --i)
        if (!dynamic_cast<TVellRepeaterItem*>(children[i]))
            DeleteCom2(children[i], false, false, false);
    // Two cells of one place: the later one is a leftover.
    QList<TVellRepeaterItem*> cells = Cells();
    QSet<qint64> places;
    places.reserve(cells.size());
    QList<TVellRepeaterItem*> leftovers;
    // The first cell of a place stays. Later ones are collected and deleted after the loop, again
    // from the end.
    for (TVellRepeaterItem* cell : cells) {
        const qint64 place = CellKey(cell->RowIndex(), cell->ColIndex());
        if (places.contains(place))
            leftovers.append(cell);
        else
            places.insert(place);
    }
    for (qsizetype i = leftovers.size(); i-- > 0;)
        DeleteCom2(leftovers[i], false, false, false);
    cells = Cells();
    // The grid is what the stored cells make up: counting it from the size
    // would, for a huge repeater, ask for millions of cells.
    FCols = 1;
    FRows = 1;
    // The counts come from the highest indices, gaps in the grid included: cells at (0, 0) and (1,
    // 2) make 2 rows and 3 columns. Without cells both stay 1.
    for (TVellRepeaterItem* cell : cells) {
        FCols = std::max(FCols, cell->ColIndex() + 1);
        FRows = std::max(FRows, cell->RowIndex() + 1);
        cell->SetHitTest(false);
        // A detached cell without an ID gets IDs of its own here, before TieCellsToSource gives
        // the cell itself the source's.
        if (cell->IsDetached() && cell->RepeatID().isEmpty())
            TRepeaterMirror::EnsureRepeatIDs(*cell);
    }
    TieCellsToSource();
}

// A repeater stored before cells carried repeat IDs (or one whose cells
// lost them) shows attached cells that no edit could reach: the source's
// IDs go into every attached cell of the same content. A cell whose content
// differs keeps it, detached, as an edit of the source could not be
// repeated in it.
void TVellRepeater::TieCellsToSource()
{
    TVellRepeaterItem* source = SourceItem();
    if (!source)
        return;
    // The source needs its ID before the loop, as the other cells are compared with it and take it
    // over.
    if (source->RepeatID().isEmpty())
        TRepeaterMirror::EnsureRepeatIDs(*source);
    for (TVellRepeaterItem* cell : Cells()) {
        if (cell == source)
            continue;
        if (!cell->IsDetached() && cell->RepeatID() != source->RepeatID()) {
            if (TRepeaterMirror::SameStructure(*source, *cell)) {
                TRepeaterMirror::CopyRepeatIDs(*source, *cell);
                continue;
            }
            if (cell->CanDetach())
                cell->SetDetachedFlag(true);
            TRepeaterMirror::EnsureRepeatIDs(*cell);
        }
        // Just the cell's own ID is made equal to the source's; the components inside a detached
        // cell keep theirs, so edits of the source do not match them.
        if (cell->IsDetached())
            cell->SetRepeatID(source->RepeatID());
    }
}

// ---------------------------------------------------------------- drawing

void TVellRepeater::DrawContent(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawContent(canvas);
    // While a cell is edited, its content alone is shown, without separators and border.
    if (FEditingItem && FEditingItem->IsEditing())
        return;
    if (FShowSeparator)
        DrawSeparators(canvas);
    if (BorderVisible()) {
        const float t = FThickness.Value();
        Fmx::TStrokeBrush pen(Fmx::TBrushKind::Solid, BorderColor());
        pen.SetThickness(t);
        pen.SetDash(StrokeDashToFmx(FDashMode));
        // A stroke lies half on each side of its line, so the rectangle moves in by half the
        // thickness: a border of 3 is drawn 1.5 inside and fills exactly the 3 pixels the layout
        // left free.
        canvas.DrawRect(LocalRect().adjusted(t / 2, t / 2, -t / 2, -t / 2), 0, 0, Fmx::AllCorners,
                        float(AbsoluteOpacity()), pen);
    }
}

void TVellRepeater::DrawSeparators(Fmx::TCanvas& canvas)
{
    const float thickness = FSeparatorThickness.Value();
    const float margin = FSeparatorMargin.Value();
    const float t = BorderWidth();
    Fmx::TStrokeBrush pen(Fmx::TBrushKind::Solid, FSeparatorColor);
    pen.SetThickness(thickness);
    pen.SetDash(StrokeDashToFmx(FSeparatorDashMode));
    const float opacity = float(AbsoluteOpacity());
    // The shift is 0.5 for an odd thickness and 0 for an even one, so that the edges of the line
    // fall on whole pixels: a line of 1 centred on 59.5 fills 59 to 60.
    const float shift = thickness / 2 - std::floor(thickness / 2);
    const float x1 = thickness / 2 + margin + t, x2 = Width() - margin - thickness / 2 - t;
    // Lines stand between cells, hence one fewer than rows. With cells 50 high, a gap of 20 and no
    // border, the first is at 70 - 10 - 0.5 = 59.5, the middle of the gap. A margin that leaves no
    // length draws none, and a line below the repeater's edge is left out.
    for (int i = 1; x1 < x2 && i < FRows; ++i) {
        const float y = (FItemHeight + FVertGap) * i - std::round(FVertGap / 2) + t - shift;
        if (y < Height())
            canvas.DrawLine(QPointF(x1, y), QPointF(x2, y), opacity, pen);
    }
    const float y1 = thickness / 2 + margin + t, y2 = Height() - margin - thickness / 2 - t;
    for (int i = 1; y1 < y2 && i < FCols; ++i) {
        const float x = (FItemWidth + FHoriGap) * i - std::round(FHoriGap / 2) + t - shift;
        if (x < Width())
            canvas.DrawLine(QPointF(x, y1), QPointF(x, y2), opacity, pen);
    }
}

void TVellRepeater::DrawSelectionState(Fmx::TCanvas& canvas)
{
    TVellPanelGroupBase::DrawSelectionState(canvas);
    // Guides help to drag the gaps, so they are left out when the repeater is not selected or one
    // of its cells is being edited.
    if (IsPreview() || !IsSelected() || (FEditingItem && FEditingItem->IsEditing()))
        return;
    DrawGapGuides(canvas);
}

// Red lines where a cell ends, grey where the next one begins: the places
// the gap handle can be taken.
void TVellRepeater::DrawGapGuides(Fmx::TCanvas& canvas)
{
    const float t = BorderWidth();
    Fmx::TStrokeBrush red(Fmx::TBrushKind::Solid, 0xFFFF0000), grey(Fmx::TBrushKind::Solid, 0x40000000);
    if (FRepeatLayout != TRepeatLayout::rlVert) {
        // Steps alternate between gap and cell: with cells of 100, a gap of 20 and no border, red
        // stands at 100, grey at 120, red at 220, grey at 240. The loop ends at the repeater's
        // inner edge and needs cell and gap together to be above zero to get there.
        float x = FItemWidth + t;
        for (int i = 0; x < Width() - t; ++i) {
            canvas.DrawLine(QPointF(x, 0), QPointF(x, Height()), 1, i % 2 == 0 ? red : grey);
            x += i % 2 == 0 ? FHoriGap : FItemWidth;
        }
    }
    if (FRepeatLayout != TRepeatLayout::rlHori) {
        float y = FItemHeight + t;
        for (int i = 0; y < Height() - t; ++i) {
            canvas.DrawLine(QPointF(0, y), QPointF(Width(), y), 1, i % 2 == 0 ? red : grey);
            y += i % 2 == 0 ? FVertGap : FItemHeight;
        }
    }
}

// ---------------------------------------------------------------- lookups

TVellRepeaterItem* CellAbove(const TVellComponent* com)
{
    // The walk begins at the parent, so a cell handed in does not answer itself, and it stops at
    // the nearest cell. Null goes through as null.
    for (IVellGroup* parent = com ? com->ParentGroup() : nullptr; parent;
         parent = parent->GroupCom().ParentGroup())
        if (auto* cell = dynamic_cast<TVellRepeaterItem*>(&parent->GroupCom()))
            return cell;
    return nullptr;
}

TVellRepeater* RepeaterAbove(const TVellComponent* com)
{
    // Null also when the nearest cell has no repeater as its parent.
    TVellRepeaterItem* cell = CellAbove(com);
    return cell ? cell->Repeater() : nullptr;
}

void TVellRepeater::ShowTips()
{
    // A reference to the shared options, so the answer given in the box is kept there and a user
    // who turned the prompt off is not asked again.
    TWorkerData& options = *AppOption()->Worker();
    if (!options.IsPromptWhenRepeaterEdited)
        return;
    bool promptAgain = true;
    TAlert::PromptAgain(TDialogButtonTypes{TDialogButtonType::BtOk},
                        MessageText(TVellMessageID::msgComRepeaterEditingPrompt), promptAgain, QString(), QString());
    options.IsPromptWhenRepeaterEdited = promptAgain;
}

void RegisterRepeaterKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Repeater", TVellRepeater, PLV_SHOWS_BORDER, "Thickness");
    // The names have to match those that PropertyToXML writes. The cell size of 10 by 10 equals
    // the repeater's smallest size set in its constructor.
    PLV_COM_DEFAULTS(registry, "Repeater", {"borderVisible", "False"}, {"layout", "rlTile"}, {"horiGap", "20"},
                     {"vertGap", "20"}, {"thickness", "1"}, {"showSeparator", "False"},
                     {"separatorColor", "0xFF999999"}, {"separatorThickness", "1"}, {"separatorMargin", "0"},
                     {"separatorDashMode", "sdSolid"}, {"dashMode", "sdSolid"}, {"itemWidth", "10"},
                     {"itemHeight", "10"});
    PLV_COM_KIND(registry, "RepeaterItem", TVellRepeaterItem);
    PLV_COM_DEFAULTS(registry, "RepeaterItem", {"locked", "True"}, {"isDetched", "False"}, {"row", "0"},
                     {"col", "0"});
}
