#pragma once
// The table's model: rows, columns, cells with their four border lines, and the
// grid skeleton that lays them out. A border between two cells is one shared
// line object, so changing it through either cell changes it for both; the
// lines are shared pointers because a cell may be dropped (its row deleted)
// while its neighbour still borrows its right or bottom line.
//
// Every cell covers exactly one position: nothing in the program creates a
// cell that spans rows or columns, and reading keeps a stored span's first
// position only.
#include "base/utils/UBasicFontInfo.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TBrush.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVarLengthArray>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TVellComXmlReader;

namespace UVellTable {

constexpr Fmx::TAlphaColor DefaultLineColor = 0xFFC5C5C5;
constexpr float DefaultRowHeight = 30;
constexpr float DefaultColWidth = 180;
// The narrowest a column and the lowest the last row may become.
constexpr float MinColWidth = 20;
constexpr float MinLastRowHeight = 20;
// The most a table may hold. A stored table beyond them is refused when it
// is read, and editing stops at them, so that what is written reads again.
constexpr int MaxRows = 10000;
constexpr int MaxCols = 1000;
constexpr qint64 MaxCells = 100000;
// A measured text gets this much room above and below.
constexpr float TextHeightPadding = 12;
constexpr float TextInset = 5;

struct TIndex {
    int RowIndex = -1;
    int ColIndex = -1;
    bool operator==(const TIndex&) const = default;
};

// One border line.
struct TTableLine {
    QPointF StartPoint;
    QPointF EndPoint;
    bool IsShow = true;
    Fmx::TAlphaColor Color = DefaultLineColor;
    TVellStrokeDash DashMode = TVellStrokeDash::SdSolid;
    // The line width, 1 to 5.
    float Thickness = 1;
};
using TLinePtr = std::shared_ptr<TTableLine>;

class TTableRow {
public:
    explicit TTableRow(float height) : FHeight(height) {}
    float RowHeight() const { return FHeight; }
    void SetRowHeight(float value) { FHeight = value; }
    // On while the row's height follows the text of its cells.
    bool IsAutoHeight() const { return FIsAutoHeight; }
    void SetIsAutoHeight(bool value) { FIsAutoHeight = value; }
    // The row's place as of the last layout; -1 once it left the grid.
    int Index() const { return FIndex; }

private:
    friend class TBraceGrid;
    float FHeight;
    bool FIsAutoHeight = true;
    int FIndex = -1;
};

class TTableCol {
public:
    explicit TTableCol(float width) : FWidth(width) {}
    float ColWidth() const { return FWidth; }
    void SetColWidth(float value) { FWidth = value; }
    int Index() const { return FIndex; }

private:
    friend class TBraceGrid;
    float FWidth;
    int FIndex = -1;
};

class TBraceGrid;
class TTableCellsReading;

class TTableCell {
public:
    TTableCell(TTableRow* row, TTableCol* col, const TBraceGrid& grid);
    // The same with the font a new cell has (NewCellFont), made once for
    // the many cells made together.
    TTableCell(TTableRow* row, TTableCol* col, const TBraceGrid& grid, const TVellFontInfo& newCellFont);
    static TVellFontInfo NewCellFont();

    TTableRow* Row() const { return FRow; }
    TTableCol* Col() const { return FCol; }
    // -1 when the row (column) is no longer in the grid.
    int GetRowIndex() const { return FRow->Index(); }
    int GetColIndex() const { return FCol->Index(); }
    bool IsInGrid() const { return GetRowIndex() >= 0 && GetColIndex() >= 0; }
    // The position's rectangle of the last layout; empty outside the grid.
    QRectF GetArea() const;

    const TLinePtr& LeftBorderLine() const { return FLeft; }
    const TLinePtr& TopBorderLine() const { return FTop; }
    const TLinePtr& RightBorderLine() const { return FRight; }
    const TLinePtr& BottomBorderLine() const { return FBottom; }
    void SetLeftBorderLine(TLinePtr line) { FLeft = std::move(line); }
    void SetTopBorderLine(TLinePtr line) { FTop = std::move(line); }

    // The four lines' common value, or that of a new line when they differ;
    // writing sets all four.
    bool BorderVisible() const;
    void SetBorderVisible(bool value);
    Fmx::TAlphaColor BorderColor() const;
    void SetBorderColor(Fmx::TAlphaColor value);
    float BorderLineWidth() const;
    void SetBorderLineWidth(float value);
    TVellStrokeDash BorderDashMode() const;
    void SetBorderDashMode(TVellStrokeDash value);

    QString Text;
    bool IsShow = true;
    Fmx::TAlphaColor BackColor = 0xFFFFFFFF;
    Fmx::TAlphaColor TextColor = 0xFF000000;
    int FontSize = 12;
    THoriAlign TextHAlign = THoriAlign::HaCenter;
    TVertAlign TextVAlign = TVertAlign::VaMiddle;
    bool TextWordWrap = true;

    TVellFontInfo& FontInfo() { return FFontInfo; }
    const TVellFontInfo& FontInfo() const { return FFontInfo; }
    // All four styles; the font info keeps only bold and italic, which
    // choose the face.
    TFontStyles FontStyles() const { return FStyles; }
    void SetFontStyles(TFontStyles value);
    // The font the cell's text is drawn and measured with.
    Fmx::TFont Font() const;

    // The text's height in the cell's width (wrapped when word wrap is on)
    // plus the padding. Measuring is dear and only fitting a row needs it,
    // so it happens when asked and again only once the text, the font or
    // the width changed.
    float TextHeight() const;
    // Back to an empty, default-formatted cell; lines and position stay.
    void InitContentData();

    // The cell's element under cells, and reading one through a bag of the
    // cell kind that reads every cell of a table: a bag looks up the kind's
    // defaults and keeps the element's names, which a bag per cell would do
    // again for each.
    void SaveToXML(pugi::xml_node cells) const;
    void ReadFromXML(pugi::xml_node cell, TVellComXmlReader& bag);
    // A new cell of a table read whole, at that row and column: the values
    // the element leaves out are those of the cells' defaults, and only the
    // values it holds are looked up. The cell is made with the font its
    // element reads as, so that it is not made with a new cell's font first.
    static std::unique_ptr<TTableCell> ReadNew(TTableRow* row, TTableCol* col, const TBraceGrid& grid,
                                               pugi::xml_node cell, TTableCellsReading& reading);

private:
    // One value (TCellValue, in the order a whole cell reads them); the
    // styles are applied with the font.
    void ReadValue(TVellComXmlReader& bag, int value, TFontStyles& styles);
    void ReadFont(pugi::xml_node cell, TFontStyles styles);
    // The values of ReadNew; the font is the cell's already.
    void ReadValues(pugi::xml_node cell, TTableCellsReading& reading);
    bool AllLines(const std::function<bool(const TTableLine&, const TTableLine&)>& same) const;
    void ForEachLine(const std::function<void(TTableLine&)>& action);

    TTableRow* FRow;
    TTableCol* FCol;
    const TBraceGrid& FGrid;
    // The right and bottom lines are the cell's own and are made together,
    // in one block that lives as long as either is held (a neighbour
    // borrows one as its left or top line).
    struct TOwnLines {
        TTableLine Right;
        TTableLine Bottom;
    };
    static std::pair<TLinePtr, TLinePtr> MakeOwnLines();

    TLinePtr FLeft;
    TLinePtr FTop;
    TLinePtr FRight;
    TLinePtr FBottom;
    TVellFontInfo FFontInfo;
    TFontStyles FStyles;

    struct TMeasured {
        QString Text;
        Fmx::TFont Font;
        float Width = -1;
        bool WordWrap = false;
        float Height = 0;
    };
    mutable std::optional<TMeasured> FMeasured;
};

// What the cells of one table share while they are read: most cells leave
// most values out and store the same font element, so the cells' defaults
// are read once, a new cell's font is made once, and the font last read is
// kept for the next cell that stores the same one.
class TTableCellsReading {
public:
    explicit TTableCellsReading(TVellComXmlReader& bag);

    TVellComXmlReader& Bag;
    // A new cell's font, before anything is read into it.
    TVellFontInfo NewCellFont;
    // A cell read from an element without values. Its values are the cell
    // kind's built-in defaults, which never change while the program runs:
    // they are read once and serve every table read after, on any thread.
    const TTableCell& Defaults;
    // The font a cell's element reads as, starting from a new cell's font.
    // A font element of the same attributes as the one read last is taken
    // as read then: what a font reads depends on those alone.
    const TVellFontInfo& FontOf(pugi::xml_node cell);

private:
    // One attribute of a font element, as the parsed document holds it.
    struct TFontAttr {
        const char* Name;
        const char* Value;
    };
    bool HoldsLastFontAttrs(pugi::xml_node font) const;
    static const TTableCell& DefaultsOnce();

    // The attributes of the font element last read, in their order, and the
    // font read: most cells store the same element, compared against these
    // without walking the last element again.
    bool HasLastFont = false;
    QVarLengthArray<TFontAttr, 12> LastFontAttrs;
    TVellFontInfo LastFont;
};

// The rows and columns and every rectangle computed from them.
class TBraceGrid {
public:
    TBraceGrid();
    ~TBraceGrid();
    TBraceGrid(const TBraceGrid&) = delete;
    TBraceGrid& operator=(const TBraceGrid&) = delete;

    // Lays the grid out again; the computed members describe the grid as of
    // the last call.
    void UpdateCoords();
    // Frees every row and column (also those deleted earlier).
    void ClearRowsAndCols();
    // Room for that many rows and columns, appended next.
    void ReserveRowsAndCols(int rows, int cols);
    void AppendRow(float height);
    void AppendCol(float width);

    // False for an index outside 0..count. The new row copies the height of
    // the row before it (row 0 at the top).
    bool DoInsertRow(int index);
    bool DoInsertCol(int index);
    // False outside the grid and for the only remaining row (column). The
    // row leaves the grid but stays alive until the grid is cleared, so that
    // cells still naming it never point at freed memory.
    bool DoDeleteRow(int index);
    bool DoDeleteCol(int index);

    // Null outside the current lists.
    TTableRow* GetRow(int index) const;
    TTableCol* GetCol(int index) const;
    int RowListCount() const { return int(FRows.size()); }
    int ColListCount() const { return int(FCols.size()); }

    // As of the last layout; empty outside it.
    QRectF GetRowArea(int index) const;
    QRectF GetColArea(int index) const;
    QRectF GetCellArea(int rowIndex, int colIndex) const;

    const QList<float>& RowHeights() const { return FRowHeights; }
    const QList<float>& ColWidths() const { return FColWidths; }
    int RowCount() const { return int(FRowHeights.size()); }
    int ColCount() const { return int(FColWidths.size()); }
    float TableWidth() const { return FTableWidth; }
    float TableHeight() const { return FTableHeight; }
    // The smallest table height at which the last row keeps its minimum.
    float TableMinHeight() const { return FTableMinHeight; }

    // The "rows" and "cols" children.
    void SaveToXML(pugi::xml_node element) const;

private:
    std::vector<std::unique_ptr<TTableRow>> FRows;
    std::vector<std::unique_ptr<TTableCol>> FCols;
    std::vector<std::unique_ptr<TTableRow>> FDeletedRows;
    std::vector<std::unique_ptr<TTableCol>> FDeletedCols;
    QList<float> FRowHeights;
    QList<float> FColWidths;
    QList<float> FRowTops;
    QList<float> FColLefts;
    float FTableWidth = 0;
    float FTableHeight = 0;
    float FTableMinHeight = 0;
};

// Routines shared by the table's services, the component and its overlay.
namespace TTableHelper {
// The type id under which the cells' values have their defaults.
const QString& CellTypeID();
// The size text of a row or column: whole numbers without a decimal point.
QString SizeText(float value);
// The header letters of a column: A..Z, AA..ZZ, AAA.. (bijective base 26).
QString ColumnLetters(int index);
} // namespace TTableHelper

} // namespace UVellTable
