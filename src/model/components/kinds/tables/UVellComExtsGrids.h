#pragma once
// The table kind: a grid of rows and columns whose cells each carry their own
// text, font, colours, alignment, word wrap and border lines. The model lives
// in three services (properties, structure, selection); the component draws
// the cells and their dividers, routes the property panel's cell properties
// to the selected cells, offers the in-place editor the selected cell, keeps
// one page link and interaction entry per row, and is edited on the canvas
// through ITable by the table editing overlay.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComTextStylesInputer.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/kinds/tables/UVellTablePropertyService.h"
#include "model/components/kinds/tables/UVellTableSelectorService.h"
#include "model/components/kinds/tables/UVellTableStructureService.h"
#include "model/components/core/UVellTextComponent.h"

#include <memory>

class TVellTable : public TVellTextComponent, public ITable, public IComTextStylesInputer {
    Q_GADGET
    PLV_PUBLISHED
    PLV_RANGE_FIELD(Thickness, 1, 1, 5, 1)
    PLV_TRAITS(Thickness, "PerState StyleCopy Repaints")
public:
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }

private:
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    Q_PROPERTY(bool TextWordWrap READ CellWordWrap WRITE SetCellWordWrap)
    PLV_TRAITS(TextWordWrap, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor Color READ CellColor WRITE SetCellColor)
    PLV_TRAITS(Color, "PerState StyleCopy")
    Q_PROPERTY(bool CellLineVisible READ CellLineVisible WRITE SetCellLineVisible)
    PLV_TRAITS(CellLineVisible, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor CellLineColor READ CellLineColor WRITE SetCellLineColor)
    PLV_TRAITS(CellLineColor, "StyleCopy")
    Q_PROPERTY(UVellTypes::TVellStrokeDash CellLineDashMode READ CellLineDashMode WRITE SetCellLineDashMode)
    PLV_TRAITS(CellLineDashMode, "StyleCopy")
    Q_PROPERTY(TRange* CellLineWidth READ CellLineWidth WRITE SetCellLineWidth)
    PLV_TRAITS(CellLineWidth, "StyleCopy")
    Q_PROPERTY(QString TextFontFamily READ CellFontFamily WRITE SetCellFontFamily)
    PLV_TRAITS(TextFontFamily, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor TextColor READ CellTextColor WRITE SetCellTextColor)
    PLV_TRAITS(TextColor, "PerState StyleCopy")
    Q_PROPERTY(int TextSize READ CellTextSize WRITE SetCellTextSize)
    PLV_TRAITS(TextSize, "PerState StyleCopy")
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ CellStylesEnum WRITE SetCellStylesEnum)
    PLV_TRAITS(StylesEnum, "StyleCopy")
    Q_PROPERTY(QString TableContent READ TableContent WRITE SetTableContent)

public:
    TVellTable(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellTable() override;

    UVellTable::TPropertyService& PropertyService() { return *FPropertyService; }
    const UVellTable::TPropertyService& PropertyService() const { return *FPropertyService; }
    UVellTable::TSelectorService& SelectorService() { return *FSelectorService; }
    // Empty unless the stored table was refused when the page was read. The
    // table then shows the default table as a stand-in, refuses every edit
    // of its cells and structure, and writes the stored table back; only
    // TableContent given a table that reads replaces it.
    const QString& TableLoadProblem() const { return FLoadProblem; }

    // ---- Cell properties: read from the last selected cell (the default
    // without one), written to every selected cell.
    bool CellWordWrap() const;
    void SetCellWordWrap(bool value);
    Fmx::TAlphaColor CellColor() const;
    void SetCellColor(Fmx::TAlphaColor value);
    bool CellLineVisible() const;
    void SetCellLineVisible(bool value);
    Fmx::TAlphaColor CellLineColor() const;
    void SetCellLineColor(Fmx::TAlphaColor value);
    TVellStrokeDash CellLineDashMode() const;
    void SetCellLineDashMode(TVellStrokeDash value);
    TRange* CellLineWidth() const;
    void SetCellLineWidth(TRange* value);
    QString CellFontFamily() const;
    void SetCellFontFamily(const QString& value);
    Fmx::TAlphaColor CellTextColor() const;
    void SetCellTextColor(Fmx::TAlphaColor value);
    int CellTextSize() const;
    void SetCellTextSize(int value);
    TFontStylesEnum* CellStylesEnum() const;
    void SetCellStylesEnum(TFontStylesEnum* value);
    void SetTableContent(const QString& value);

    // ---- In-place editing of the one selected cell, or of the cell held
    // for the editor that was opened on it.
    UVellTable::TTableCell* GetEditingCell() const;
    QRectF GetEditingRect() const;
    QString GetText() const override;
    void SetText(const QString& value) override;
    QString GetTextPropName() const override { return QStringLiteral("TableContent"); }
    bool IsMultiLine() const override { return true; }
    bool CanInputAt(float x, float y) const override;
    // ---- IComTextStylesInputer.
    void GetTextStyles(TTextStyles& styles) const override;
    void HoldEditedPart(bool hold) override;

    // ---- ITable.
    bool ClearSelectedCells() override;
    QList<float> RowHeights() const override;
    QList<float> ColumnWidths() const override;
    bool InsertRow(int rowIndex, UVellTable::TTableInsertMode mode) override;
    bool InsertCol(int colIndex, UVellTable::TTableInsertMode mode) override;
    bool DeleteRow(int rowIndex) override;
    bool DeleteCol(int colIndex) override;
    void ComboCell() override {}
    bool ChangeRowHeight(int rowIndex, float newHeight) override;
    bool ChangeColWidth(int colIndex, float newWidth) override;
    bool AdjustRowByText(int rowIndex) override;
    bool SelectRangeByMove(float x, float y, UVellTable::TTableSelectType type) override;
    void SelectAll() override;
    void SelectRow(int rowIndex, UVellTable::TTableSelectMode mode) override;
    void SelectCol(int colIndex, UVellTable::TTableSelectMode mode) override;
    void SelectCell(float x, float y, UVellTable::TTableSelectMode mode) override;
    void MoveOver() override;
    void ClearSelected() override;
    QList<int> SelectedRowIndexes() const override;
    QList<int> SelectedColIndexes() const override;
    QList<int> LightedRowIndexes() const override;
    QList<int> LightedColIndexes() const override;
    bool IsSelectedAll() const override;
    QList<QRectF> SelectedMuitRects() const override;
    QRectF SelectedRangeRect() const override;
    void SetTableEditor(ITableEditor* editor) override;
    ITableEditor* GetEditor() const override { return FEditor; }
    QString TableContent() const override;

    void Resize() override;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void SyncDefaultLinkArea(Fmx::TCanvas&) override {}
    void RefreshInspectorPropStates() override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void DoSetIsShow(bool value) override;
    QString GetFontWeightStyle() const override;
    void DoSetFontWeightStyle(const QString& value) override;
    void DoSetTextHAlign(THoriAlign value) override;
    void DoSetTextVAlign(TVertAlign value) override;
    THoriAlign GetTextHAlign() const override;
    TVertAlign GetTextVAlign() const override;
    bool GetTextWordwrap() const override { return CellWordWrap(); }
    QPointF GetTextInputPos() const override;

private:
    QVariant CellValue(const QString& name) const;
    // Applies to the selected cells, then repaints or fits the rows.
    void ApplyCellValue(const QString& name, const QVariant& value, bool fitRows);
    void AdjustSelectedRowHeights();
    // Sizes follow the table; the minimum size is relaxed first so that a
    // smaller table is not held at the old minimum.
    void FollowTableSize();
    // After sizes changed (structure unchanged) and after rows, columns or
    // cells changed.
    void TableAreaChanged();
    void MatrixChanged();
    void UpdateRowLinkAreas();
    // Each row keeps its link and interaction entry across a structure
    // change; new rows get empty ones. rowsBefore are the rows as they were.
    void RebuildRowLinks(const QList<const UVellTable::TTableRow*>& rowsBefore);
    // Made links follow their rows through the lists' XML, which carries
    // all an item holds.
    void ReorderRowLinks(const QList<const UVellTable::TTableRow*>& rows,
                         const QList<const UVellTable::TTableRow*>& rowsBefore);
    QList<const UVellTable::TTableRow*> CurrentRows() const;
    // A structure edit: runs it, keeps the row links with their rows and
    // clears the selection, so that nothing selected names a removed row.
    bool StructureEdit(const std::function<bool()>& edit);
    // False, telling the user why, when inserting would pass the table's limits.
    bool WithinLimits(UVellTable::TTableInsertMode mode, bool rows);
    // True, telling the user why, while the stored table is refused.
    bool RefuseUnreadTableEdit();
    // Tells the user that the stored table was refused and what opens instead.
    void TellUnreadTable();
    void TellUser(const QString& text);
    void WriteStoredTable(pugi::xml_node comNode) const;
    // The table model's elements of a component's element, as TableContent
    // gives them.
    static QString StoredTableText(pugi::xml_node comNode);
    void DrawCells(Fmx::TCanvas& canvas);
    void DrawDividerLines(Fmx::TCanvas& canvas);
    void DrawOuterBorder(Fmx::TCanvas& canvas);
    void NotifyEditor();
    // After every change of the selection.
    void SelectChanged();
    void EnableCellProperties();

    std::unique_ptr<UVellTable::TPropertyService> FPropertyService;
    std::unique_ptr<UVellTable::TStructureService> FStructureService;
    std::unique_ptr<UVellTable::TSelectorService> FSelectorService;
    ITableEditor* FEditor = nullptr;
    bool FIsLoaded = false;
    mutable TRange FCellLineWidth{1, 1, 5, 1};
    mutable TFontStylesEnum FCellStylesEnum;
    QString FLoadProblem;
    // The refused stored table, as TableContent gives a table.
    QString FStoredTable;
    // The cell an open editor types into (row and column); -1 when no
    // editor holds one.
    int FHeldRow = -1;
    int FHeldCol = -1;
};

class TVellComKindRegistry;
void RegisterTableKinds(TVellComKindRegistry& registry);
