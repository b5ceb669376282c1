#include "model/components/kinds/tables/UVellTablePropertyService.h"

#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComXmlReader.h"

#include <QSet>
#include <QVarLengthArray>

#include <string_view>

#include <algorithm>
#include <cmath>
#include <limits>

namespace UVellTable {

namespace {

const QString PropTextSize = QStringLiteral("TextSize");
const QString PropFontFamily = QStringLiteral("TextFontFamily");
const QString PropWordWrap = QStringLiteral("TextWordWrap");
const QString PropFontWeight = QStringLiteral("FontWeightStyle");
const QString PropColor = QStringLiteral("Color");
const QString PropTextColor = QStringLiteral("TextColor");
const QString PropHAlign = QStringLiteral("TextAlign");
const QString PropVAlign = QStringLiteral("TextVAlign");
const QString PropFontStyles = QStringLiteral("TextFontStyles");
const QString PropLineColor = QStringLiteral("CellLineColor");
const QString PropLineDash = QStringLiteral("CellLineDashMode");
const QString PropLineVisible = QStringLiteral("CellLineVisible");
const QString PropLineWidth = QStringLiteral("CellLineWidth");

QVariant LineValue(const TTableLine& line, const QString& name)
{
    if (name == PropLineColor)
        return QVariant::fromValue(quint32(line.Color));
    if (name == PropLineWidth)
        return QVariant(line.Thickness);
    if (name == PropLineVisible)
        return QVariant(line.IsShow);
    if (name == PropLineDash)
        return QVariant(int(line.DashMode));
    return {};
}

QVariant LineDefault(const QString& name)
{
    return LineValue(TTableLine(), name);
}

// The positions a stored table may leave without a cell of their own (they
// get default cells) beyond as many as it stores.
constexpr qint64 MaxUnstoredCells = 1000;

// The rows' heights (columns' widths) as stored.
using TStoredSizes = QVarLengthArray<float, 32>;

bool IsFiniteSize(float value)
{
    return std::isfinite(value) && value >= 1;
}

// A whole number of one to nine plain digits at the start of the bytes
// (no sign, no blanks): what a table writes. -1 for anything else, which the
// text reading then decides.
int PlainDigits(const char*& utf8)
{
    int value = 0, count = 0;
    for (; *utf8 >= '0' && *utf8 <= '9'; ++utf8, ++count) {
        if (count == 9)
            return -1;
        value = value * 10 + (*utf8 - '0');
    }
    return count > 0 ? value : -1;
}

// The first and last index of a stored "rows"/"cols" text such as "2,2".
struct TSpan {
    int First = -1;
    int Last = -1;
    bool IsValid() const { return First >= 0; }
};

// Whole numbers, the first not after the last, the last inside count; an
// invalid span when the text breaks any of these.
TSpan SpanOfText(const QString& text, int count)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 2)
        return {};
    bool okFirst = false, okLast = true;
    const int first = parts[0].trimmed().toInt(&okFirst);
    const int last = parts.size() == 2 ? parts[1].trimmed().toInt(&okLast) : first;
    if (!okFirst || !okLast || first < 0 || last < first || last >= count)
        return {};
    return {first, last};
}

// The same from the stored bytes (nullptr for a missing attribute, which
// reads as "0,0"). A table writes "n,n" for every cell: those are read
// without making a text; any other form goes through the text reading.
TSpan SpanOf(const char* utf8, int count)
{
    if (!utf8)
        return count > 0 ? TSpan{0, 0} : TSpan{};
    const char* at = utf8;
    const int first = PlainDigits(at);
    int last = first;
    if (first >= 0 && *at == ',') {
        ++at;
        last = PlainDigits(at);
    }
    if (first < 0 || last < 0 || *at != 0)
        return SpanOfText(QString::fromUtf8(utf8), count);
    return last < first || last >= count ? TSpan{} : TSpan{first, last};
}

const char* AttrValue(pugi::xml_node node, const char* name)
{
    const pugi::xml_attribute attr = node.attribute(name);
    return attr ? attr.value() : nullptr;
}

QString ReadSizes(pugi::xml_node list, const char* itemName, const char* attribute, const char* fallback,
                  int maxCount, TStoredSizes& sizes)
{
    for (pugi::xml_node item = list.child(itemName); item; item = item.next_sibling(itemName)) {
        if (sizes.size() >= maxCount)
            return QStringLiteral("it has more than %1 %2 elements").arg(maxCount).arg(QLatin1String(itemName));
        const char* utf8 = AttrValue(item, attribute);
        const char* at = utf8 ? utf8 : fallback;
        // Sizes are written as whole numbers, which a float holds exactly
        // below 2^24 and rounds as the text reading would above.
        const int whole = PlainDigits(at);
        if (whole >= 1 && *at == 0) {
            sizes.append(float(whole));
            continue;
        }
        const QString text = QString::fromUtf8(utf8 ? utf8 : fallback);
        bool ok = false;
        const float value = text.trimmed().toFloat(&ok);
        if (!ok || !IsFiniteSize(value))
            return QStringLiteral("a %1 %2 of \"%3\" is not a number of at least 1")
                .arg(QLatin1String(itemName), QLatin1String(attribute), text);
        sizes.append(value);
    }
    if (sizes.isEmpty())
        return QStringLiteral("it has no %1 element").arg(QLatin1String(itemName));
    return {};
}

// The header texts of a new table. Every table is made with them, also one
// that is about to be read: the texts of the message last split are kept
// per thread, and shared by the cells, while the message stays the same.
const QStringList& TableDefaultTitles()
{
    thread_local QString splitText;
    thread_local QStringList titles;
    const QString text = MessageText(TVellMessageID::msgComDefaultTextTable);
    if (titles.isEmpty() || text != splitText) {
        titles = text.split(QLatin1Char(','));
        splitText = text;
    }
    return titles;
}

} // namespace

TPropertyService::TPropertyService()
{
    // The grid starts as the default one. Its cells are made when first
    // wanted: most tables are made to be read at once, which replaces them.
    // What they are made with is taken now, as making them now would.
    DeferDefaultCells();
}

void TPropertyService::DeferDefaultCells()
{
    TTableRow* const rows[] = {FGrid.GetRow(0), FGrid.GetRow(1), FGrid.GetRow(2)};
    TTableCol* const cols[] = {FGrid.GetCol(0), FGrid.GetCol(1), FGrid.GetCol(2)};
    FMatrix.DeferCells([this, rows, cols, titles = TableDefaultTitles(), font = TTableCell::NewCellFont()] {
        TMatrixMap::TCells cells;
        cells.reserve(9);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                auto cell = std::make_unique<TTableCell>(rows[r], cols[c], FGrid, font);
                if (r == 0 && c < titles.size())
                    cell->Text = titles[c];
                cell->IsShow = FDeferredIsShow;
                cells.push_back(std::move(cell));
            }
        return cells;
    });
}

void TPropertyService::MakeDefaultTable()
{
    FGrid.ClearRowsAndCols();
    for (int i = 0; i < 3; ++i) {
        FGrid.AppendRow(DefaultRowHeight);
        FGrid.AppendCol(DefaultColWidth);
    }
    FGrid.UpdateCoords();
    MakeDefaultCells();
}

void TPropertyService::MakeDefaultCells()
{
    std::vector<std::unique_ptr<TTableCell>> cells;
    cells.reserve(9);
    const QStringList& titles = TableDefaultTitles();
    const TVellFontInfo font = TTableCell::NewCellFont();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto cell = std::make_unique<TTableCell>(FGrid.GetRow(r), FGrid.GetCol(c), FGrid, font);
            if (r == 0 && c < titles.size())
                cell->Text = titles[c];
            cells.push_back(std::move(cell));
        }
    FMatrix.ReBuildMatrix(std::move(cells));
}

bool TPropertyService::IsCellProperty(const QString& name)
{
    static const QSet<QString> names = {PropTextSize,  PropFontFamily, PropWordWrap,  PropFontWeight, PropColor,
                                        PropTextColor, PropHAlign,     PropVAlign,    PropFontStyles, PropLineColor,
                                        PropLineDash,  PropLineVisible, PropLineWidth};
    return names.contains(name);
}

QVariant TPropertyService::CheckVariantProperty(const TCellList& cells, const QString& name) const
{
    if (!IsCellProperty(name))
        return {};
    TTableCell* cell = cells.isEmpty() ? nullptr : cells.last();
    if (!cell) {
        if (name == PropTextSize)
            return 12;
        if (name == PropFontFamily)
            return ComModelManager().FontFamily();
        if (name == PropWordWrap)
            return true;
        if (name == PropFontWeight)
            return QString();
        if (name == PropColor)
            return QVariant::fromValue(quint32(0xFFFFFFFF));
        if (name == PropTextColor)
            return QVariant::fromValue(quint32(0xFF000000));
        if (name == PropHAlign || name == PropVAlign)
            return 1;
        if (name == PropFontStyles)
            return QStringLiteral("[]");
        return LineDefault(name);
    }
    if (name == PropTextSize)
        return cell->FontSize;
    if (name == PropFontFamily)
        return cell->FontInfo().Family();
    if (name == PropWordWrap)
        return cell->TextWordWrap;
    if (name == PropFontWeight)
        return cell->FontInfo().WeightStyle();
    if (name == PropColor)
        return QVariant::fromValue(quint32(cell->BackColor));
    if (name == PropTextColor)
        return QVariant::fromValue(quint32(cell->TextColor));
    if (name == PropHAlign)
        return int(cell->TextHAlign);
    if (name == PropVAlign)
        return int(cell->TextVAlign);
    if (name == PropFontStyles)
        return FontStylesToText(cell->FontStyles());
    if (name == PropLineColor)
        return QVariant::fromValue(quint32(cell->BorderColor()));
    if (name == PropLineDash)
        return int(cell->BorderDashMode());
    if (name == PropLineVisible)
        return cell->BorderVisible();
    return QVariant(cell->BorderLineWidth());
}

void TPropertyService::AplayVariantProperty(const TCellList& cells, const QString& name, const QVariant& value)
{
    for (TTableCell* cell : cells) {
        if (!cell)
            continue;
        if (name == PropTextSize)
            cell->FontSize = std::clamp(value.toInt(), 1, 1000);
        else if (name == PropFontFamily)
            cell->FontInfo().SetFamily(value.toString());
        else if (name == PropWordWrap)
            cell->TextWordWrap = value.toBool();
        else if (name == PropFontWeight)
            cell->FontInfo().SetWeightStyle(value.toString());
        else if (name == PropColor)
            cell->BackColor = Fmx::TAlphaColor(value.toULongLong() & 0xFFFFFFFFu);
        else if (name == PropTextColor)
            cell->TextColor = Fmx::TAlphaColor(value.toULongLong() & 0xFFFFFFFFu);
        else if (name == PropHAlign)
            cell->TextHAlign = THoriAlign(std::clamp(value.toInt(), 0, 2));
        else if (name == PropVAlign)
            cell->TextVAlign = TVertAlign(std::clamp(value.toInt(), 0, 2));
        else if (name == PropFontStyles)
            cell->SetFontStyles(FontStylesFromText(value.toString()));
        else if (name == PropLineColor)
            cell->SetBorderColor(Fmx::TAlphaColor(value.toULongLong() & 0xFFFFFFFFu));
        else if (name == PropLineDash)
            cell->SetBorderDashMode(TVellStrokeDash(std::clamp(value.toInt(), 0, 4)));
        else if (name == PropLineVisible)
            cell->SetBorderVisible(value.toBool());
        else if (name == PropLineWidth)
            cell->SetBorderLineWidth(value.toFloat());
        else
            return;
    }
}

QList<TTableLine*> TPropertyService::GetDiliverHoriLine() const
{
    QList<TTableLine*> lines;
    for (int r = 0; r + 1 < FGrid.RowCount(); ++r)
        for (int c = 0; c < FGrid.ColCount(); ++c) {
            TTableCell* cell = FMatrix.GetCell(r, c);
            if (cell == FMatrix.GetCell(r + 1, c))
                continue;
            const QRectF below = FGrid.GetCellArea(r + 1, c);
            TTableLine* line = cell->BottomBorderLine().get();
            line->StartPoint = below.topLeft();
            line->EndPoint = below.topRight();
            lines.append(line);
        }
    return lines;
}

QList<TTableLine*> TPropertyService::GetDiliverVertLine() const
{
    QList<TTableLine*> lines;
    for (int r = 0; r < FGrid.RowCount(); ++r)
        for (int c = 0; c + 1 < FGrid.ColCount(); ++c) {
            TTableCell* cell = FMatrix.GetCell(r, c);
            if (cell == FMatrix.GetCell(r, c + 1))
                continue;
            const QRectF right = FGrid.GetCellArea(r, c + 1);
            TTableLine* line = cell->RightBorderLine().get();
            line->StartPoint = right.topLeft();
            line->EndPoint = right.bottomLeft();
            lines.append(line);
        }
    return lines;
}

void TPropertyService::InitTableProperty()
{
    // Cells not made yet are made with the value given now; asking for the
    // cells would make them.
    FDeferredIsShow = FIsShow;
    if (FMatrix.HasDeferredCells())
        return;
    for (TTableCell* cell : FMatrix.GetTableCells())
        cell->IsShow = FIsShow;
}

QSizeF TPropertyService::GetTableMinSize() const
{
    return QSizeF(MinColWidth * FGrid.ColCount(), FGrid.TableMinHeight());
}

void TPropertyService::SaveToXML(pugi::xml_node element) const
{
    FGrid.SaveToXML(element);
    pugi::xml_node cells = element.append_child("cells");
    for (const TTableCell* cell : FMatrix.GetTableCells())
        cell->SaveToXML(cells);
}

QString TPropertyService::ReadFromXML(pugi::xml_node element)
{
    const QString problem = BuildFromXML(element);
    if (!problem.isEmpty())
        MakeDefaultTable();
    return problem;
}

QString TPropertyService::BuildFromXML(pugi::xml_node element)
{
    // Everything is checked before the first row is made, so that a bad
    // table costs no allocation beyond its own text.
    TStoredSizes heights, widths;
    QString problem = ReadSizes(element.child("rows"), "row", "height", "30", MaxRows, heights);
    if (problem.isEmpty())
        problem = ReadSizes(element.child("cols"), "col", "width", "100", MaxCols, widths);
    if (!problem.isEmpty())
        return problem;
    if (qint64(heights.size()) * widths.size() > MaxCells)
        return QStringLiteral("it has more than %1 cells").arg(MaxCells);
    struct TStoredCell {
        int Row;
        int Col;
        // Another writer's merged cell covers positions up to these.
        int LastRow;
        int LastCol;
        pugi::xml_node Element;
    };
    // A table of a few dozen cells is read without a block of the heap.
    QVarLengthArray<TStoredCell, 64> stored;
    // One flag per position, row-major: the grid's size is checked above.
    QVarLengthArray<bool, 256> taken(heights.size() * widths.size());
    std::fill(taken.begin(), taken.end(), false);
    qint64 covered = 0;
    for (pugi::xml_node cell = element.child("cells").first_child(); cell; cell = cell.next_sibling()) {
        if (std::string_view(cell.name()) != "cell")
            continue;
        const char* rows = AttrValue(cell, "rows");
        const char* cols = AttrValue(cell, "cols");
        const TSpan rowSpan = SpanOf(rows, int(heights.size()));
        const TSpan colSpan = SpanOf(cols, int(widths.size()));
        const int row = rowSpan.First;
        const int col = colSpan.First;
        if (row < 0 || col < 0)
            return QStringLiteral("a cell's position rows=\"%1\" cols=\"%2\" lies outside the %3 x %4 grid")
                .arg(QString::fromUtf8(rows ? rows : "0,0"), QString::fromUtf8(cols ? cols : "0,0"))
                .arg(heights.size())
                .arg(widths.size());
        const size_t position = size_t(row) * size_t(widths.size()) + size_t(col);
        if (taken[position])
            return QStringLiteral("two cells stand at row %1, column %2").arg(row).arg(col);
        taken[position] = true;
        stored.push_back({row, col, rowSpan.Last, colSpan.Last, cell});
        covered += qint64(rowSpan.Last - row + 1) * (colSpan.Last - col + 1);
    }
    // Every position without a stored cell gets a cell of its own, and a
    // cell costs far more than the bytes of a row or column element: a grid
    // declared far beyond its cells would cost out of all proportion to the
    // file. This program stores a cell for every position; a few positions
    // freed by another writer's merged cells are still made.
    const qint64 unstored = qint64(heights.size()) * widths.size() - stored.size();
    if (unstored > std::max<qint64>(MaxUnstoredCells, stored.size()))
        return QStringLiteral("it declares %1 x %2 cells but stores only %3")
            .arg(heights.size())
            .arg(widths.size())
            .arg(stored.size());
    FGrid.ClearRowsAndCols();
    FGrid.ReserveRowsAndCols(int(heights.size()), int(widths.size()));
    for (float height : heights)
        FGrid.AppendRow(height);
    for (float width : widths)
        FGrid.AppendCol(width);
    FGrid.UpdateCoords();
    std::vector<std::unique_ptr<TTableCell>> cells;
    cells.reserve(stored.size());
    TVellComXmlReader bag(TTableHelper::CellTypeID());
    TTableCellsReading reading(bag);
    for (const TStoredCell& item : stored)
        cells.push_back(
            TTableCell::ReadNew(FGrid.GetRow(item.Row), FGrid.GetCol(item.Col), FGrid, item.Element, reading));
    // A merged cell is read as its first position; the positions it freed
    // keep its font rather than the system's, as they showed it. Merged
    // cells that do not overlap cover the grid at most once, which keeps
    // this linear in the grid; overlapping ones free nothing.
    const bool fillFreed = covered <= qint64(heights.size()) * widths.size();
    for (size_t i = 0; fillFreed && i < size_t(stored.size()); ++i)
        for (int r = stored[i].Row; r <= stored[i].LastRow; ++r)
            for (int c = stored[i].Col; c <= stored[i].LastCol; ++c)
                if (bool& isTaken = taken[size_t(r) * size_t(widths.size()) + size_t(c)]; !isTaken) {
                    isTaken = true;
                    cells.push_back(std::make_unique<TTableCell>(FGrid.GetRow(r), FGrid.GetCol(c), FGrid,
                                                                 cells[i]->FontInfo()));
                }
    FMatrix.ReBuildMatrix(std::move(cells));
    return {};
}

} // namespace UVellTable
