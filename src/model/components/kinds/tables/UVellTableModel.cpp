/*
 * Holds the cells of a table and the grid of rows and columns they stand in, and reads and writes
 * both as XML. A cell finds its place through its row and column, whose numbers and positions are
 * set by UpdateCoords, so that call must follow a change of rows or columns. Each cell makes its
 * own right and bottom lines, while the left and top ones are given to it later. When a table is
 * read, one TTableCellsReading serves its cells with a shared reader, ready default values and the
 * last font, so that a cell reads little beyond what its element stores.
 */
#include "model/components/kinds/tables/UVellTableModel.h"

#include "base/core/NumberText.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlKey.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComXmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>

namespace UVellTable {

namespace {

// Thickness and font size as a file may hold them: kept inside what the
// property panel offers, since a stray huge value would make every paint of
// the page slow.
float ClampThickness(qint64 value)
{
    // Clamped while still 64 bits wide, so a huge number cannot wrap into the range: 0 gives 1 and
    // 900 gives 5.
    return float(std::clamp<qint64>(value, 1, 5));
}

int ClampFontSize(qint64 value)
{
    return int(std::clamp<qint64>(value, 1, 1000));
}

Fmx::TAlphaColor ColorOf(qint64 value)
{
    // Just the low 32 bits are kept, so a colour stored as a negative number reads too: -1 becomes
    // 0xFFFFFFFF.
    return Fmx::TAlphaColor(quint64(value) & 0xFFFFFFFFu);
}

// The property names of one side's line. Written in the source, they are
// keys whose lookups follow the cell kind's plan: a table reads and writes
// them for every one of its cells.
struct TLineNames {
    TXmlKey Visible;
    TXmlKey Thickness;
    TXmlKey Color;
    TXmlKey DashMode;
};

constexpr TLineNames LeftLineNames{"leftBorderVisible", "leftBorderThinckness", "leftBorderColor",
                                   "leftBorderDashMode"};
constexpr TLineNames TopLineNames{"topBorderVisible", "topBorderThinckness", "topBorderColor", "topBorderDashMode"};
constexpr TLineNames RightLineNames{"rightBorderVisible", "rightBorderThinckness", "rightBorderColor",
                                    "rightBorderDashMode"};
constexpr TLineNames BottomLineNames{"bottomBorderVisible", "bottomBorderThinckness", "bottomBorderColor",
                                     "bottomBorderDashMode"};

// Pairs a side's property names with the getter of its line, so that SaveToXML can handle the four
// sides in one loop.
struct TSideNames {
    const TLineNames& Names;
    const TLinePtr& (TTableCell::*Line)() const;
};

const TSideNames Sides[] = {
    {LeftLineNames, &TTableCell::LeftBorderLine},
    {TopLineNames, &TTableCell::TopBorderLine},
    {RightLineNames, &TTableCell::RightBorderLine},
    {BottomLineNames, &TTableCell::BottomBorderLine},
};

void WriteLine(TVellComXmlReader& bag, const TLineNames& names, const TTableLine& line)
{
    bag.WriteXmlBoolean(names.Visible, line.IsShow);
    // The file holds whole numbers, so a thickness of 2.6 is stored as 3.
    bag.WriteXmlInteger(names.Thickness, qint64(std::nearbyint(line.Thickness)));
    bag.WriteXmlInteger(names.Color, qint64(line.Color));
    bag.WriteXmlString(names.DashMode, EnumToText(line.DashMode));
}

// The values a cell reads, in the order a whole cell reads them.
enum class TCellValue {
    RightVisible, RightThickness, RightColor, RightDashMode,
    BottomVisible, BottomThickness, BottomColor, BottomDashMode,
    Text, BackColor, FontSize, TextHAlign, TextVAlign, TextColor, TextWordWrap, TextStyles,
    Count
};

constexpr TXmlKey CellValueNames[] = {
    RightLineNames.Visible, RightLineNames.Thickness, RightLineNames.Color, RightLineNames.DashMode,
    BottomLineNames.Visible, BottomLineNames.Thickness, BottomLineNames.Color, BottomLineNames.DashMode,
    "text", "backColor", "fontSize", "textHAlign", "textVAlign", "textColor", "textWordWrap", "textStyles",
};
// This catches a missing name but not a wrong order: the names must follow TCellValue one by one.
static_assert(std::size(CellValueNames) == size_t(TCellValue::Count));

// The value a child of that stored name holds; Count for any other child
// (nearly every cell holds a font element). The names are plain ASCII, the
// same in their bytes as in their text.
TCellValue CellValueOf(const char* storedName)
{
    if (std::strcmp(storedName, "font") == 0)
        return TCellValue::Count;
    for (size_t i = 0; i < std::size(CellValueNames); ++i)
        if (std::strcmp(storedName, CellValueNames[i].Literal()) == 0)
            return TCellValue(i);
    return TCellValue::Count;
}

// One of a line's four values, which come in the order of TLineNames.
void ReadLineValue(TVellComXmlReader& bag, TCellValue value, TTableLine& line)
{
    // The name tells right from bottom, and the caller must pass the matching line.
    const TXmlKey& name = CellValueNames[size_t(value)];
    switch (int(value) % 4) {
    case 0:
        line.IsShow = bag.ReadXmlBoolean(name);
        break;
    case 1:
        line.Thickness = ClampThickness(bag.ReadXmlInteger(name));
        break;
    case 2:
        line.Color = ColorOf(bag.ReadXmlInteger(name));
        break;
    default:
        // The result of EnumFromText is not looked at, so solid is set first and stands unless the
        // text puts another value in its place.
        line.DashMode = TVellStrokeDash::SdSolid;
        EnumFromText(bag.ReadXmlString(name), line.DashMode);
    }
}

TFontStyles StylesOf(const QString& text)
{
    try {
        return FontStylesFromText(text);
    } catch (const std::exception&) {
        // A style name we do not know reads as plain text.
        return {};
    }
}

// An element without children: a cell read from it takes every default.
pugi::xml_node ElementWithoutValues()
{
    // The element lives in its document, so both last as long as the thread and the returned node
    // stays valid between calls. The document is declared first because the element is made from
    // it.
    thread_local pugi::xml_document document;
    thread_local const pugi::xml_node element = document.append_child("cell");
    return element;
}

} // namespace

// ---------------------------------------------------------------- cell

TTableCell::TTableCell(TTableRow* row, TTableCol* col, const TBraceGrid& grid)
    : FRow(row), FCol(col), FGrid(grid)
{
    // The left and top lines stay null until the matrix links the cell with its neighbours.
    std::tie(FRight, FBottom) = MakeOwnLines();
    FFontInfo.SetDefaultFontFamily(ComModelManager().FontFamily());
}

TTableCell::TTableCell(TTableRow* row, TTableCol* col, const TBraceGrid& grid, const TVellFontInfo& newCellFont)
    : FRow(row), FCol(col), FGrid(grid), FFontInfo(newCellFont)
{
    // The font was copied from the caller, which spares a lookup of the default family for each
    // cell of a large table.
    std::tie(FRight, FBottom) = MakeOwnLines();
}

TVellFontInfo TTableCell::NewCellFont()
{
    // Must stay in step with the constructor that takes no font, or read cells would start from
    // another font than new ones.
    TVellFontInfo font;
    font.SetDefaultFontFamily(ComModelManager().FontFamily());
    return font;
}

std::pair<TLinePtr, TLinePtr> TTableCell::MakeOwnLines()
{
    // Both lines share one allocation. Either pointer keeps the pair alive, so a line lent to a
    // neighbour outlives the cell that made it.
    const auto lines = std::make_shared<TOwnLines>();
    return {TLinePtr(lines, &lines->Right), TLinePtr(lines, &lines->Bottom)};
}

QRectF TTableCell::GetArea() const
{
    // A cell whose row or column was deleted has index -1 there and gets an empty rectangle.
    return FGrid.GetCellArea(GetRowIndex(), GetColIndex());
}

bool TTableCell::AllLines(const std::function<bool(const TTableLine&, const TTableLine&)>& same) const
{
    // A cell not yet linked counts as having mixed lines, so the getters below fall back to their
    // defaults. A true result also means that FLeft is set, which lets them read it without a
    // check of their own.
    if (!FLeft || !FTop || !FRight || !FBottom)
        return false;
    return same(*FLeft, *FTop) && same(*FLeft, *FRight) && same(*FLeft, *FBottom);
}

void TTableCell::ForEachLine(const std::function<void(TTableLine&)>& action)
{
    // Lines are shared with the neighbours, so the border setters change the adjoining cells'
    // borders as well. Lines not linked yet are skipped.
    for (TTableLine* line : {FLeft.get(), FTop.get(), FRight.get(), FBottom.get()})
        if (line)
            action(*line);
}

bool TTableCell::BorderVisible() const
{
    // Lines that differ read as visible, so one hidden border among four does not make the cell
    // report hidden borders.
    return AllLines([](const TTableLine& a, const TTableLine& b) { return a.IsShow == b.IsShow; }) ? FLeft->IsShow
                                                                                                   : true;
}

void TTableCell::SetBorderVisible(bool value)
{
    ForEachLine([value](TTableLine& line) { line.IsShow = value; });
}

Fmx::TAlphaColor TTableCell::BorderColor() const
{
    return AllLines([](const TTableLine& a, const TTableLine& b) { return a.Color == b.Color; }) ? FLeft->Color
                                                                                                 : DefaultLineColor;
}

void TTableCell::SetBorderColor(Fmx::TAlphaColor value)
{
    ForEachLine([value](TTableLine& line) { line.Color = value; });
}

float TTableCell::BorderLineWidth() const
{
    return AllLines([](const TTableLine& a, const TTableLine& b) { return a.Thickness == b.Thickness; })
               ? FLeft->Thickness
               : 1;
}

void TTableCell::SetBorderLineWidth(float value)
{
    // The same limits as ClampThickness applies to stored values, so a width set here survives
    // saving and reading apart from its rounding.
    const float width = std::clamp(value, 1.0f, 5.0f);
    ForEachLine([width](TTableLine& line) { line.Thickness = width; });
}

TVellStrokeDash TTableCell::BorderDashMode() const
{
    return AllLines([](const TTableLine& a, const TTableLine& b) { return a.DashMode == b.DashMode; })
               ? FLeft->DashMode
               : TVellStrokeDash::SdSolid;
}

void TTableCell::SetBorderDashMode(TVellStrokeDash value)
{
    ForEachLine([value](TTableLine& line) { line.DashMode = value; });
}

void TTableCell::SetFontStyles(TFontStyles value)
{
    // The styles are held twice and must change together: FStyles is what gets saved and painted
    // with, while FFontInfo carries its own copy.
    FStyles = value;
    FFontInfo.SetFontStyle(ToFmxFontStyles(value));
}

Fmx::TFont TTableCell::Font() const
{
    // The application's family is looked up only when none is set: it is
    // asked for each text painted.
    Fmx::TFont font{.Family = FFontInfo.Family().isEmpty() ? Fmx::TFont::DefaultFamily() : FFontInfo.Family()};
    // Size and style come from the cell's own fields, while family and weight come from FFontInfo.
    font.Size = float(FontSize);
    font.Style = ToFmxFontStyles(FStyles);
    font.Weight = FFontInfo.GetFontWeight();
    return font;
}

float TTableCell::TextHeight() const
{
    // Without text there is nothing to measure, and the padding alone is the height.
    if (Text.isEmpty())
        return TextHeightPadding;
    const QRectF area = GetArea();
    // Text that does not wrap is measured on a practically endless line. So is wrapping text in a
    // cell without a width, which would otherwise be measured against a width of 0.
    const float width = TextWordWrap && area.width() > 0 ? float(area.width()) : 1000000.0f;
    const Fmx::TFont font = Font();
    // A measurement is reused while all it depends on is unchanged, so no setter has to reset it.
    // Narrowing a column from 100 to 80 measures wrapped text again but not unwrapped text, whose
    // width stays 1000000. Colour and alignment do not matter here.
    if (FMeasured && FMeasured->Width == width && FMeasured->WordWrap == TextWordWrap && FMeasured->Text == Text &&
        FMeasured->Font == font)
        return FMeasured->Height;
    const QRectF measured = Fmx::TCanvas::MeasureText(font, QRectF(0, 0, width, 1000000), Text, TextWordWrap, {},
                                                      Fmx::TTextAlign::Leading, Fmx::TTextAlign::Leading);
    FMeasured = TMeasured{Text, font, width, TextWordWrap, float(measured.height()) + TextHeightPadding};
    return FMeasured->Height;
}

void TTableCell::InitContentData()
{
    // Resets the content only: the border lines keep their look, since they also belong to the
    // neighbours.
    Text.clear();
    BackColor = 0xFFFFFFFF;
    TextColor = 0xFF000000;
    SetFontStyles({});
    FFontInfo.SetFamily(ComModelManager().FontFamily());
    FontSize = 12;
    TextHAlign = THoriAlign::HaCenter;
    TextVAlign = TVertAlign::VaMiddle;
    TextWordWrap = true;
}

void TTableCell::SaveToXML(pugi::xml_node cells) const
{
    pugi::xml_node element = cells.append_child("cell");
    const QString row = QString::number(GetRowIndex());
    const QString col = QString::number(GetColIndex());
    // The index is written twice, so a cell in row 2 gets "2,2".
    SetXmlAttrText(element, QStringLiteral("rows"), row + QLatin1Char(',') + row);
    SetXmlAttrText(element, QStringLiteral("cols"), col + QLatin1Char(',') + col);
    TVellComXmlReader bag(TTableHelper::CellTypeID());
    // The writes below go to the element set here, so this must come first.
    bag.SetComXmlNode(element);
    // A shared line is written by both of its cells, as the right side of one and the left side of
    // the other. Reading takes just the right and bottom ones. Lines still null are left out.
    for (const TSideNames& side : Sides)
        if (const TLinePtr& line = (this->*side.Line)())
            WriteLine(bag, side.Names, *line);
    // The text is encoded here and decoded again in ReadValue; the two must change together.
    bag.WriteXmlString("text", URLEncodeSafe(Text));
    bag.WriteXmlInteger("backColor", qint64(BackColor));
    bag.WriteXmlInteger("fontSize", FontSize);
    bag.WriteXmlString("textHAlign", EnumToText(TextHAlign));
    bag.WriteXmlString("textVAlign", EnumToText(TextVAlign));
    bag.WriteXmlInteger("textColor", qint64(TextColor));
    bag.WriteXmlString("textStyles", FontStylesToText(FStyles));
    bag.WriteXmlBoolean("textWordWrap", TextWordWrap);
    FFontInfo.PropertyToXML(element.append_child("font"));
}

void TTableCell::ReadFromXML(pugi::xml_node cell, TVellComXmlReader& bag)
{
    bag.SetComXmlNode(cell);
    TFontStyles styles;
    // Asks for each value whether the element holds it or not, so that missing ones get what the
    // reader gives for them. ReadValues reaches the same result by copying those defaults from a
    // cell read this way.
    for (int value = 0; value < int(TCellValue::Count); ++value)
        ReadValue(bag, value, styles);
    // The styles are collected first and applied after the font is loaded, since both write to
    // FFontInfo and the stored text styles have to win.
    ReadFont(cell, styles);
}

std::unique_ptr<TTableCell> TTableCell::ReadNew(TTableRow* row, TTableCol* col, const TBraceGrid& grid,
                                               pugi::xml_node cell, TTableCellsReading& reading)
{
    // The constructor copies the font, so the cell does not depend on the reading's LastFont,
    // which a later cell may replace. The font has to be in place before ReadValues applies the
    // styles to it.
    auto made = std::make_unique<TTableCell>(row, col, grid, reading.FontOf(cell));
    made->ReadValues(cell, reading);
    return made;
}

void TTableCell::ReadValues(pugi::xml_node cell, TTableCellsReading& reading)
{
    const TTableCell& defaults = reading.Defaults;
    reading.Bag.SetComXmlNode(cell);
    // The fields are copied, not the pointers: sharing the default cell's lines would tie the
    // borders of all read cells together.
    FRight->IsShow = defaults.FRight->IsShow;
    FRight->Thickness = defaults.FRight->Thickness;
    FRight->Color = defaults.FRight->Color;
    FRight->DashMode = defaults.FRight->DashMode;
    FBottom->IsShow = defaults.FBottom->IsShow;
    FBottom->Thickness = defaults.FBottom->Thickness;
    FBottom->Color = defaults.FBottom->Color;
    FBottom->DashMode = defaults.FBottom->DashMode;
    Text = defaults.Text;
    BackColor = defaults.BackColor;
    FontSize = defaults.FontSize;
    TextHAlign = defaults.TextHAlign;
    TextVAlign = defaults.TextVAlign;
    TextColor = defaults.TextColor;
    TextWordWrap = defaults.TextWordWrap;
    TFontStyles styles = defaults.FStyles;
    // Each value the element holds, read once (from its first child of the
    // name, as a whole read finds it).
    uint32_t read = 0;
    // Walks the children that exist instead of searching for all sixteen names, so an element that
    // stores few values costs little.
    for (pugi::xml_node child = cell.first_child(); child; child = child.next_sibling()) {
        const TCellValue value = CellValueOf(child.name());
        // Count is 16, so even the shift for a child without a value fits into 32 bits. TextColor
        // is value 13 and marks bit 8192; a second textColor child then finds that bit set and is
        // skipped.
        const uint32_t bit = 1u << uint32_t(value);
        if (value == TCellValue::Count || (read & bit))
            continue;
        read |= bit;
        ReadValue(reading.Bag, int(value), styles);
    }
    // Runs even when no styles were stored, so that the font's style follows the default.
    SetFontStyles(styles);
}

void TTableCell::ReadValue(TVellComXmlReader& bag, int value, TFontStyles& styles)
{
    // A new cell has only its own lines: the left and top ones come from the
    // neighbours (or the matrix at the table's edges) and are not read.
    const auto which = TCellValue(value);
    if (which < TCellValue::BottomVisible) {
        ReadLineValue(bag, which, *FRight);
        return;
    }
    if (which < TCellValue::Text) {
        ReadLineValue(bag, which, *FBottom);
        return;
    }
    const TXmlKey& name = CellValueNames[size_t(value)];
    switch (which) {
    case TCellValue::Text:
        Text = URLDecodeSafe(bag.ReadXmlString(name));
        break;
    case TCellValue::BackColor:
        BackColor = ColorOf(bag.ReadXmlInteger(name));
        break;
    case TCellValue::FontSize:
        // A stored 0 becomes size 1, and 5000 becomes 1000.
        FontSize = ClampFontSize(bag.ReadXmlInteger(name));
        break;
    case TCellValue::TextHAlign:
        // The start value for reading is left, and top for the vertical alignment, not the centre
        // and middle that InitContentData sets.
        TextHAlign = THoriAlign::HaLeft;
        EnumFromText(bag.ReadXmlString(name), TextHAlign);
        break;
    case TCellValue::TextVAlign:
        TextVAlign = TVertAlign::VaTop;
        EnumFromText(bag.ReadXmlString(name), TextVAlign);
        break;
    case TCellValue::TextColor:
        TextColor = ColorOf(bag.ReadXmlInteger(name));
        break;
    case TCellValue::TextWordWrap:
        TextWordWrap = bag.ReadXmlBoolean(name);
        break;
    default:
        // The styles go back to the caller instead of into the cell, because ReadFromXML has not
        // loaded the font yet at this point.
        styles = StylesOf(bag.ReadXmlString(name));
    }
}

void TTableCell::ReadFont(pugi::xml_node cell, TFontStyles styles)
{
    // A missing font element reads as one without attributes.
    FFontInfo.LoadFromXML(cell.child("font"));
    FFontInfo.KeepAsRead();
    SetFontStyles(styles);
}

// ---------------------------------------------------------------- reading

TTableCellsReading::TTableCellsReading(TVellComXmlReader& bag)
    : Bag(bag), NewCellFont(TTableCell::NewCellFont()), Defaults(DefaultsOnce())
{
}

const TTableCell& TTableCellsReading::DefaultsOnce()
{
    // Made on first use under the guard of a function's static, then only
    // read. The cell and its grid are never freed: a font freed after the
    // application would be freed too late.
    struct TDefaultCell {
        // The grid must be declared before the cell, which takes its row and column from it and
        // keeps a reference to it.
        TBraceGrid Grid;
        TTableCell Cell{Grid.GetRow(0), Grid.GetCol(0), Grid, TTableCell::NewCellFont()};
        TDefaultCell()
        {
            TVellComXmlReader bag(TTableHelper::CellTypeID());
            // Reading an element without values gives the cell what the reader returns for each
            // missing one, and ReadValues copies exactly that into new cells.
            Cell.ReadFromXML(ElementWithoutValues(), bag);
        }
    };
    static const TDefaultCell* const made = new TDefaultCell;
    return made->Cell;
}

const TVellFontInfo& TTableCellsReading::FontOf(pugi::xml_node cell)
{
    // What a font reads depends on the element's attributes alone, and on
    // the new cell's font every cell starts from: one read serves every cell
    // that stores the same attributes after it.
    const pugi::xml_node font = cell.child("font");
    // Just the last font is remembered. Cells with fonts A, A, B, A cost three reads, as the
    // second A alone finds its font ready. The returned reference changes with the next different
    // font, so callers must copy it.
    if (HasLastFont && HoldsLastFontAttrs(font))
        return LastFont;
    // Starting again from the new cell's font keeps attributes of the previous one from leaking
    // into a font that does not store them.
    LastFont = NewCellFont;
    LastFont.LoadFromXML(font);
    LastFont.KeepAsRead();
    LastFontAttrs.clear();
    for (pugi::xml_attribute attr = font.first_attribute(); attr; attr = attr.next_attribute())
        LastFontAttrs.append({attr.name(), attr.value()});
    HasLastFont = true;
    return LastFont;
}

// The texts stay where the document keeps them while its table is read.
bool TTableCellsReading::HoldsLastFontAttrs(pugi::xml_node font) const
{
    // Names and values are compared in document order. The same attributes in another order count
    // as different, which costs a read but gives no wrong font. A missing font element has no
    // attributes and matches an empty list.
    qsizetype i = 0;
    for (pugi::xml_attribute attr = font.first_attribute(); attr; attr = attr.next_attribute(), ++i)
        if (i == LastFontAttrs.size() || std::strcmp(attr.value(), LastFontAttrs[i].Value) != 0 ||
            std::strcmp(attr.name(), LastFontAttrs[i].Name) != 0)
            return false;
    // Catches the opposite case, a font that matches so far but has fewer attributes.
    return i == LastFontAttrs.size();
}

// ---------------------------------------------------------------- grid

TBraceGrid::TBraceGrid()
{
    // A new grid is never empty. Code that appends rows and columns of its own has to call
    // ClearRowsAndCols first, or they land behind these three.
    ReserveRowsAndCols(3, 3);
    for (int i = 0; i < 3; ++i) {
        AppendRow(DefaultRowHeight);
        AppendCol(DefaultColWidth);
    }
    UpdateCoords();
}

TBraceGrid::~TBraceGrid() = default;

void TBraceGrid::UpdateCoords()
{
    // Rebuilds all positions from the sizes as running sums: heights 30, 40 and 50 give the tops
    // 0, 30 and 70 and a table height of 120.
    FRowHeights.clear();
    FColWidths.clear();
    FRowTops.clear();
    FColLefts.clear();
    FRowHeights.reserve(qsizetype(FRows.size()));
    FRowTops.reserve(qsizetype(FRows.size()));
    FColWidths.reserve(qsizetype(FCols.size()));
    FColLefts.reserve(qsizetype(FCols.size()));
    float y = 0;
    for (int i = 0; i < int(FRows.size()); ++i) {
        // Numbering happens here, so rows just inserted or moved by a deletion carry no valid
        // index before this has run.
        FRows[i]->FIndex = i;
        FRowTops.append(y);
        FRowHeights.append(FRows[i]->RowHeight());
        y += FRows[i]->RowHeight();
    }
    float x = 0;
    for (int j = 0; j < int(FCols.size()); ++j) {
        FCols[j]->FIndex = j;
        FColLefts.append(x);
        FColWidths.append(FCols[j]->ColWidth());
        x += FCols[j]->ColWidth();
    }
    FTableWidth = x;
    FTableHeight = y;
    // The rows above the last keep their height and the last one may shrink to MinLastRowHeight:
    // heights 30, 40 and 50 give 70 plus that minimum.
    FTableMinHeight = FRowHeights.isEmpty() ? MinLastRowHeight : y - FRowHeights.last() + MinLastRowHeight;
}

void TBraceGrid::ClearRowsAndCols()
{
    // Frees the rows and columns, deleted ones included. Cells point at them, so cells made before
    // must not be asked for their index or area after this.
    FRows.clear();
    FCols.clear();
    FDeletedRows.clear();
    FDeletedCols.clear();
}

void TBraceGrid::ReserveRowsAndCols(int rows, int cols)
{
    // A negative count is raised to 0, since as size_t it would turn into an enormous reservation.
    FRows.reserve(size_t(std::max(rows, 0)));
    FCols.reserve(size_t(std::max(cols, 0)));
}

void TBraceGrid::AppendRow(float height)
{
    // The row gets its index and position with the next UpdateCoords, so several can be added
    // before one call.
    FRows.push_back(std::make_unique<TTableRow>(height));
}

void TBraceGrid::AppendCol(float width)
{
    FCols.push_back(std::make_unique<TTableCol>(width));
}

bool TBraceGrid::DoInsertRow(int index)
{
    // An index equal to the count is valid and adds the row at the end. An empty grid is refused,
    // as it has no row to copy a height from.
    if (index < 0 || index > int(FRows.size()) || FRows.empty())
        return false;
    // The new row takes the height of the row above it, or of the first row when put on top. With
    // heights 30 and 40, index 0 and 1 copy 30 and index 2 copies 40.
    const float height = FRows[index == 0 ? 0 : index - 1]->RowHeight();
    FRows.insert(FRows.begin() + index, std::make_unique<TTableRow>(height));
    return true;
}

bool TBraceGrid::DoInsertCol(int index)
{
    if (index < 0 || index > int(FCols.size()) || FCols.empty())
        return false;
    // As with rows: the width comes from the column to the left, or from the first column at index
    // 0.
    const float width = FCols[index == 0 ? 0 : index - 1]->ColWidth();
    FCols.insert(FCols.begin() + index, std::make_unique<TTableCol>(width));
    return true;
}

bool TBraceGrid::DoDeleteRow(int index)
{
    // The last remaining row cannot be deleted, so a table keeps at least one.
    if (index < 0 || index >= int(FRows.size()) || FRows.size() <= 1)
        return false;
    // The row is set aside, not freed, because its cells still point at it. The index -1 is what
    // makes the matrix drop those cells at its next rebuild.
    FRows[index]->FIndex = -1;
    FDeletedRows.push_back(std::move(FRows[index]));
    FRows.erase(FRows.begin() + index);
    return true;
}

bool TBraceGrid::DoDeleteCol(int index)
{
    if (index < 0 || index >= int(FCols.size()) || FCols.size() <= 1)
        return false;
    // The same for columns: marked with -1 and kept alive for the cells that still refer to them.
    FCols[index]->FIndex = -1;
    FDeletedCols.push_back(std::move(FCols[index]));
    FCols.erase(FCols.begin() + index);
    return true;
}

TTableRow* TBraceGrid::GetRow(int index) const
{
    // Each row is allocated by itself, so the pointer stays valid when rows are inserted or others
    // are deleted.
    return index >= 0 && index < int(FRows.size()) ? FRows[index].get() : nullptr;
}

TTableCol* TBraceGrid::GetCol(int index) const
{
    return index >= 0 && index < int(FCols.size()) ? FCols[index].get() : nullptr;
}

QRectF TBraceGrid::GetRowArea(int index) const
{
    // The check uses the present number of rows but the positions come from the last UpdateCoords,
    // so that call must lie between an insertion and this one.
    if (index < 0 || index >= RowCount())
        return {};
    return QRectF(0, FRowTops[index], FTableWidth, FRowHeights[index]);
}

QRectF TBraceGrid::GetColArea(int index) const
{
    if (index < 0 || index >= ColCount())
        return {};
    return QRectF(FColLefts[index], 0, FColWidths[index], FTableHeight);
}

QRectF TBraceGrid::GetCellArea(int rowIndex, int colIndex) const
{
    if (rowIndex < 0 || rowIndex >= RowCount() || colIndex < 0 || colIndex >= ColCount())
        return {};
    // With column widths 100 and 80 and row heights 30 and 40, the cell at row 1, column 1 lies at
    // (100, 30) and measures 80 by 40.
    return QRectF(FColLefts[colIndex], FRowTops[rowIndex], FColWidths[colIndex], FRowHeights[rowIndex]);
}

void TBraceGrid::SaveToXML(pugi::xml_node element) const
{
    // Only sizes are stored, and a row's place in the list is its index. Rows set aside by a
    // deletion are not written.
    pugi::xml_node rows = element.append_child("rows");
    for (const auto& row : FRows)
        SetXmlAttrText(rows.append_child("row"), QStringLiteral("height"), TTableHelper::SizeText(row->RowHeight()));
    pugi::xml_node cols = element.append_child("cols");
    for (const auto& col : FCols)
        SetXmlAttrText(cols.append_child("col"), QStringLiteral("width"), TTableHelper::SizeText(col->ColWidth()));
}

// ---------------------------------------------------------------- helper

const QString& TTableHelper::CellTypeID()
{
    static const QString typeID = QStringLiteral("TableCell");
    return typeID;
}

QString TTableHelper::SizeText(float value)
{
    return FloatToTextInvariant(double(value));
}

QString TTableHelper::ColumnLetters(int index)
{
    QString letters;
    // Counts like spreadsheet columns, without a zero digit, which is why 1 is subtracted at each
    // step: index 0 gives "A", 25 gives "Z", 26 gives "AA" and 702 gives "AAA". The wider type
    // keeps the + 1 from overflowing, and a negative index gives an empty text.
    for (qint64 n = qint64(index) + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
    return letters;
}

} // namespace UVellTable
