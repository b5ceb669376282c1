/*
 * Turns data grid text into cells, marks and column widths through free functions that keep no
 * state between calls. SplitCells cuts one line into cells, which MarkOf and SortMarkOf then
 * classify. ConfigureColumns turns the measured widths and the brace line into shares that add up
 * to 100, and ColumnWidths turns those shares into drawn widths after LockedWidth has set the
 * fixed columns' room aside. Both take the columns in the same order as the measured widths.
 */
#include "model/components/kinds/tables/UVellDataGridModel.h"

#include <QLocale>

#include <cmath>

namespace UVellDataGrid {

namespace {

const QChar FullWidthComma(0xFF0C);

// The entry's number, or nothing for text that is no finite number in
// 0..1000.
bool ReadRatio(QString text, double& value)
{
    // ASCII letters are dropped wherever they stand, not just at the end: "2C" reads as 2 and
    // "1e3" as 13.
    QString digits;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            digits += c;
    // An entry of letters alone counts as 0, so "C" asks for a column at its measured width and
    // still carries its alignment.
    digits = digits.trimmed();
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    bool ok = false;
    value = QLocale::c().toDouble(digits, &ok);
    return ok && std::isfinite(value) && value >= 0 && value <= 1000;
}

} // namespace

bool IsConfigLine(const QString& line)
{
    const QString t = line.trimmed();
    return !t.isEmpty() && t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'));
}

QStringList SplitCells(const QString& line)
{
    // The escape is two characters, a backslash and an r, not a carriage return. One "," in the
    // line is enough to keep its full-width commas as cell text.
    QString text = line;
    text.replace(QStringLiteral("\\r"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\R"), QStringLiteral("\n"));
    return text.contains(QLatin1Char(',')) ? text.split(QLatin1Char(',')) : text.split(FullWidthComma);
}

TCellMark MarkOf(const QString& cell)
{
    const QString t = cell.trimmed().toLower();
    if (t == QLatin1String("[]"))
        return TCellMark::Check;
    if (t == QLatin1String("[x]"))
        return TCellMark::Checked;
    if (t == QLatin1String("()"))
        return TCellMark::Radio;
    if (t == QLatin1String("(o)"))
        return TCellMark::RadioChecked;
    return TCellMark::None;
}

TSortMark SortMarkOf(const QString& cell, QString* shown)
{
    // The two-character mark is tested first: otherwise "Name^v" would match the single "v" and
    // show "Name^". The cell is not trimmed, so a space after a mark hides it.
    const QString tail = cell.right(2).toLower();
    TSortMark mark = TSortMark::None;
    int cut = 0;
    if (tail == QLatin1String("^v") || tail == QLatin1String("v^")) {
        mark = TSortMark::Both;
        cut = 2;
    } else if (cell.endsWith(QLatin1Char('v'))) {
        mark = TSortMark::Down;
        cut = 1;
    } else if (cell.endsWith(QLatin1Char('^'))) {
        mark = TSortMark::Up;
        cut = 1;
    }
    if (shown)
        *shown = cell.left(cell.size() - cut);
    return mark;
}

QList<TColumnConfig> ConfigureColumns(const QList<int>& measuredWidths, const QString& configLine)
{
    const int count = int(measuredWidths.size());
    QList<TColumnConfig> columns(count);
    double total = 0;
    if (!configLine.isEmpty()) {
        QString content = configLine.trimmed();
        content.remove(QLatin1Char('{'));
        content.remove(QLatin1Char('}'));
        // Unlike in SplitCells, both commas separate entries here, even when mixed in one line.
        content.replace(FullWidthComma, QLatin1Char(','));
        const QStringList entries = content.split(QLatin1Char(','));
        for (int i = 0; i < count; ++i) {
            TColumnConfig& column = columns[i];
            // Columns beyond the last entry keep their measured width.
            if (i >= entries.size()) {
                column.Fixed = true;
                continue;
            }
            const QString entry = entries[i].trimmed();
            const QChar last = entry.isEmpty() ? QChar() : entry.back().toUpper();
            if (last == QLatin1Char('C') || last == QLatin1Char('L') || last == QLatin1Char('R'))
                column.Align = last;
            double value = 0;
            // Text that is no number is not fixed (as if 5) and has no share.
            if (ReadRatio(entry, value)) {
                column.Fixed = value == 0;
                column.Scale = value;
            }
            total += column.Scale;
        }
    }
    // Ratios need not add up to 100: 1 and 3 become 25 and 75.
    if (total != 0 && total != 100)
        for (TColumnConfig& column : columns)
            column.Scale = column.Scale * 100 / total;
    // Without any ratio above 0 the measured widths become the ratios: 50 and 150 give 25 and 75.
    // Equal shares avoid a division by zero when nothing was measured.
    if (total == 0) {
        int measured = 0;
        for (int width : measuredWidths)
            measured += width;
        for (int i = 0; i < count; ++i) {
            columns[i].Fixed = false;
            columns[i].Scale = measured == 0 ? 100.0 / count : measuredWidths[i] * 100.0 / measured;
        }
    }
    return columns;
}

int LockedWidth(const QList<int>& measuredWidths, const QList<TColumnConfig>& columns)
{
    int locked = 0;
    for (int i = 0; i < columns.size() && i < measuredWidths.size(); ++i)
        if (columns[i].Fixed)
            locked += measuredWidths[i];
    return locked;
}

QList<int> ColumnWidths(const QList<int>& measuredWidths, const QList<TColumnConfig>& columns, double width)
{
    // Measured widths 60, 80, 80 with "{0,1,3}" and a width of 460 leave 400 free, which gives 60,
    // 100 and 300. Each width is rounded by itself, so their sum can differ slightly from the
    // component's width.
    const double free = width - LockedWidth(measuredWidths, columns);
    QList<int> widths;
    for (int i = 0; i < columns.size() && i < measuredWidths.size(); ++i)
        widths << (columns[i].Scale == 0 ? measuredWidths[i] : int(std::nearbyint(free * columns[i].Scale / 100)));
    return widths;
}

} // namespace UVellDataGrid
