#pragma once
// The repeater: a container that shows a grid of cells, each a copy of one
// seed cell. Resizing adds or removes whole rows and columns; the gaps and
// the cell size lay the cells out. Edits inside one cell are repeated in the
// others by the repeater's mirror (UVellRepeaterMirror).
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPanelGroupBase.h"
#include "model/components/kinds/containers/UVellRepeaterGrid.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

class TVellRepeater;
class TRepeaterMirror;

// One cell of a repeater. It is laid out by the repeater and cannot be moved
// or edited as a component; its content is what the user edits.
class TVellRepeaterItem : public TVellCreateChildableGroup {
public:
    TVellRepeaterItem(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    TVellRepeater* Repeater() const;
    int ColIndex() const { return FCol; }
    int RowIndex() const { return FRow; }
    void SetCell(int row, int col)
    {
        FRow = row;
        FCol = col;
    }
    bool IsDetached() const { return FIsDetached; }
    // Detaching needs another attached cell to stay the source; attaching a
    // detached cell replaces its content by a copy of the source cell's.
    void SetIsDetached(bool value);
    // Sets the flag alone, as a file or the normalisation of a loaded
    // repeater does.
    void SetDetachedFlag(bool value) { FIsDetached = value; }
    bool CanDetach() const;
    bool IsMouseDown() const { return FIsMouseDown; }
    void SetIsMouseDown(bool value);

protected:
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    QString GetDisplayName() const override;
    void DrawSelectionState(Fmx::TCanvas& canvas) override;

private:
    int FCol = 0;
    int FRow = 0;
    bool FIsMouseDown = false;
    bool FIsDetached = false;
};

class TVellRepeater : public TVellPanelGroupBase {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* CellWidth READ CellWidth WRITE SetCellWidth)
    PLV_TRAITS(CellWidth, "StyleCopy")
    Q_PROPERTY(TRange* CellHeight READ CellHeight WRITE SetCellHeight)
    PLV_TRAITS(CellHeight, "StyleCopy")
    // A smaller repeater drops the cells outside it.
    PLV_TRAITS(Width, "PerState Restructures")
    PLV_TRAITS(Height, "PerState Restructures")
    Q_PROPERTY(UVellTypes::TRepeatLayout RepeatLayout READ RepeatLayout WRITE SetRepeatLayout)
    PLV_TRAITS(RepeatLayout, "StyleCopy Restructures")
    Q_PROPERTY(TRange* RowGap READ RowGap WRITE SetRowGap)
    PLV_TRAITS(RowGap, "StyleCopy")
    Q_PROPERTY(TRange* ColumnGap READ ColumnGap WRITE SetColumnGap)
    PLV_TRAITS(ColumnGap, "StyleCopy")
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    PLV_TRAITS(ShowSeparator, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFFD0D0D0)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
    PLV_RANGE(SeparatorThickness, 1, 1, 5, 1)
    PLV_TRAITS(SeparatorThickness, "StyleCopy Repaints")
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, SeparatorDashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(SeparatorDashMode, "StyleCopy Repaints")
    PLV_RANGE(SeparatorMargin, 0, 0, 10000, 1)
    PLV_TRAITS(SeparatorMargin, "StyleCopy Repaints")
public:
    TVellRepeater(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    ~TVellRepeater() override;

    // The text of a resize that would make more cells than a grid may hold.
    QString GridLimitText() const;
    // The largest grid; a smaller bound serves tests and small devices.
    int MaxCells() const { return FMaxCells; }
    void SetMaxCells(int value) { FMaxCells = std::clamp(value, 1, TRepeaterGrid::MaxCells); }
    // The text raised when the seed cannot be built.
    static QString SeedErrorText();

    // ---- Published values.
    TRange* CellWidth() const { return &FCellWidth; }
    void SetCellWidth(TRange* value);
    TRange* CellHeight() const { return &FCellHeight; }
    void SetCellHeight(TRange* value);
    TRepeatLayout RepeatLayout() const { return FRepeatLayout; }
    void SetRepeatLayout(TRepeatLayout value);
    TRange* RowGap() const { return &FRowGap; }
    void SetRowGap(TRange* value);
    TRange* ColumnGap() const { return &FColumnGap; }
    void SetColumnGap(TRange* value);
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    void SetBorderVisible(bool value) override;
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);
    // The gap rows apply only where the layout has such gaps, the
    // separators' rows only with separators, the border's only with a border.
    void RefreshInspectorPropStates() override;

    // ---- Grid.
    float ItemWidth() const { return FItemWidth; }
    float ItemHeight() const { return FItemHeight; }
    float HoriGap() const { return FHoriGap; }
    float VertGap() const { return FVertGap; }
    void SetHoriGap(float value);
    void SetVertGap(float value);
    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    // The width of the visible border, else 0.
    float BorderWidth() const;
    QList<TVellRepeaterItem*> Cells() const;
    TVellRepeaterItem* CellAt(int row, int col) const;
    // The first attached cell, else the first cell; null without cells.
    TVellRepeaterItem* SourceItem() const;
    int AttachedCount() const;
    // The XML new cells are made of: the source cell as it is now.
    const QString& SeedXML() const;
    // Tells the repeater its source cell changed. The seed is written again
    // only when it is next read, so that an edit repeated in hundreds of
    // cells (or many edits in a row) costs no writing at all.
    void UpdateSeedXML() { FSeedStale = true; }
    // Whether the last resize or layout switch asked for more cells than a
    // grid may hold.
    bool IsGridCapped() const { return FGridCapped; }
    // Told, with GridLimitText, when a resize or a layout switch stops at the
    // bound.
    std::function<void(const QString& text)> OnNotice;

    // Builds the first cell from component XML (a "__group__" becomes the
    // cell) sized width x height. Raises SeedErrorText on failure, leaving
    // the repeater without cells.
    void CreateSeed(const QString& seedXml, float seedHeight, float seedWidth);
    // Places every cell, then sets the size to the whole grid.
    void Relayout();
    // Places the cells without changing the grid.
    void ResetLayout();
    // The size the repeater takes to show exactly its grid.
    QSizeF FittedSize() const;
    // The width (height) with one more column (row): a cut-off column is
    // first made whole.
    float WidthWithAnotherColumn() const;
    float HeightWithAnotherRow() const;
    // Dissolves every cell into the repeater, its components no longer
    // repeated; the page editor then dissolves the repeater itself.
    void ReleaseRepeat();
    // Replaces the cell's content by a copy of the source cell's.
    void ReloadFromSource(TVellRepeaterItem& cell);
    // The cell's components as one text, and the content put back from such
    // a text (undoing a re-attach gives a detached cell its own content).
    static QString CellContentXml(const TVellRepeaterItem& cell);
    void RestoreCellContent(TVellRepeaterItem& cell, const QString& contentXml);

    // ---- Editing aids.
    // The cell a press at the local point makes the pressed cell (null when
    // none); the others lose the mark.
    TVellRepeaterItem* TriggerMouseDown(const QPointF& localPoint);
    TVellRepeaterItem* DownItem() const { return FDownItem; }
    // The cell a double click at the local point opens: its rectangle counts
    // with the gap to its right and below.
    TVellRepeaterItem* CellForDoubleClick(const QPointF& localPoint) const;
    TVellRepeaterItem* EditingItem() const { return FEditingItem; }
    void SetEditingItem(TVellRepeaterItem* cell) { FEditingItem = cell; }
    // A double click chooses the cell that opening the repeater edits.
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    TRepeaterMirror& Mirror() { return *FMirror; }
    // The notice shown when the user starts editing the repeater, unless
    // the user asked not to see it again. Edits stay recorded while a cell
    // is edited: each mirrored edit is one undo step.
    static void ShowTips();

    // ---- What may be put into a cell.
    static bool ValidateInsertComType(const QString& typeID);
    // False for text that does not parse (within the nesting limit), holds
    // no component, or holds a kind a cell refuses at any depth.
    static bool ValidateInsertXML(const QString& xml);
    static bool ValidateInsertXML(pugi::xml_node node);

protected:
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DrawSelectionState(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    QString GetDisplayName() const override;
    void doAfterNewComCreated() override;
    TVellGroup* GetChildGroupIfIgnoreSelfEdit() const override;

private:
    void SetItemWidth(float value);
    void SetItemHeight(float value);
    void LayoutAndFit();
    void FitSize();
    // Adds and deletes cells so that the grid is cols x rows, or the largest
    // grid of that width within the cell bound: true when it was cut down.
    bool RebuildGrid(int cols, int rows);
    void RebuildGridForSize();
    void WriteSeedXML() const;
    TVellRepeaterItem* CreateCell(int row, int col);
    void NormalizeItems();
    // Gives the attached cells the source cell's repeat IDs; detaches those
    // whose content does not match it.
    void TieCellsToSource();
    void DrawSeparators(Fmx::TCanvas& canvas);
    void DrawGapGuides(Fmx::TCanvas& canvas);

    float FItemWidth = 10;
    float FItemHeight = 10;
    float FHoriGap = 20;
    float FVertGap = 20;
    mutable TRange FCellWidth{10, 10, 10000, 1};
    mutable TRange FCellHeight{10, 10, 10000, 1};
    mutable QString FSeedXML;
    mutable bool FSeedStale = false;
    TVellRepeaterItem* FEditingItem = nullptr;
    int FCols = 1;
    int FRows = 1;
    TRepeatLayout FRepeatLayout = TRepeatLayout::rlTile;
    bool FCanCreateItems = false;
    bool FShowSeparator = false;
    mutable TRange FRowGap{20, 0, 1000, 1};
    mutable TRange FColumnGap{20, 0, 1000, 1};
    mutable TRange FThickness{1, 1, 5, 1};
    TVellRepeaterItem* FDownItem = nullptr;
    bool FIsLayingOut = false;
    bool FGridCapped = false;
    int FMaxCells = TRepeaterGrid::MaxCells;
    std::unique_ptr<TRepeaterMirror> FMirror;
};

// The repeater a component lies in (at any depth), or null.
TVellRepeater* RepeaterAbove(const TVellComponent* com);
// The cell a component lies in (at any depth), or null.
TVellRepeaterItem* CellAbove(const TVellComponent* com);

class TVellComKindRegistry;
void RegisterRepeaterKinds(TVellComKindRegistry& registry);
