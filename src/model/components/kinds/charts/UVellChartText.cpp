/*
 * Turns the text of a chart into rows of numbers and colours. ChartLines picks the lines to use,
 * then ParseValueRows reads one value per line or ParseSeries a list of points. GiveColours can
 * then fill in the rows whose colour is still 0. No state is kept between calls, and an unreadable
 * number becomes 0 instead of stopping the chart.
 */
#include "model/components/kinds/charts/UVellChartText.h"

#include "base/utils/UAppRes.h"
#include "base/utils/USysUtils.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ChartText {

namespace {

constexpr double LargestNumber = 1e9;
const QChar FullWidthComma(0xFF0C);

QStringList ChartItems(const QString& line)
{
    QString text = line.trimmed();
    // Lines typed with the full-width comma split in the same way as those with the plain one.
    text.replace(FullWidthComma, QLatin1Char(','));
    QStringList items;
    SplitText(items, 1, text);
    return items;
}

bool NamesAColour(const QString& item)
{
    return FindNamedColor(item) != 0 || IsHexColorText(item);
}

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    // The C locale: the same digits give the same chart on every desktop.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Texts such as "inf" and "nan" can convert successfully, so finiteness is checked separately.
    if (!ok || !std::isfinite(value) || std::abs(value) > LargestNumber)
        return std::nullopt;
    return value;
}

float ClampedValue(const QString& text, float max)
{
    const std::optional<double> value = ParseNumber(text);
    // With a max of 100, "120" gives 100, while "-5" and "abc" both give 0.
    return value ? float(std::clamp(*value, 0.0, double(max))) : 0.0f;
}

QStringList ChartLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString kept = line;
        kept.remove(QLatin1Char('\r'));
        if (kept.trimmed().isEmpty())
            continue;
        lines << kept;
        // Blank lines are skipped before this point and do not use up the limit.
        if (lines.size() == MaxLines)
            break;
    }
    return lines;
}

QList<TChartRow> ParseValueRows(const QStringList& lines, float max)
{
    QList<TChartRow> rows;
    for (const QString& line : lines) {
        const QStringList items = ChartItems(line);
        TChartRow row;
        row.Value = ClampedValue(items.value(0), max);
        if (items.size() > 1 && !items[1].trimmed().isEmpty())
            row.Color = ColorFromText(items[1]);
        // Drops lines whose value is zero, negative or unreadable, so there can be fewer rows than
        // lines.
        if (row.Value != 0)
            rows << row;
    }
    return rows;
}

QList<TChartRow> ParseSeries(const QStringList& lines)
{
    QList<TChartRow> rows;
    for (const QString& line : lines) {
        QStringList items = ChartItems(line);
        if (items.isEmpty())
            continue;
        TChartRow row;
        // The colour is taken off the list so that it is not read as a point. A lone item stays a
        // point even if it names a colour.
        if (items.size() > 1 && NamesAColour(items.last()))
            row.Color = ColorFromText(items.takeLast());
        for (const QString& item : items) {
            if (row.Points.size() == MaxLines)
                break;
            // A dash keeps its position as an empty point: "10,-,30" gives three points, the
            // middle one without a value.
            if (item.trimmed() == QLatin1String("-"))
                row.Points << std::nullopt;
            else
                row.Points << ClampedValue(item, 100);
        }
        rows << row;
    }
    return rows;
}

void GiveColours(QList<TChartRow>& rows)
{
    int index = 0;
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        if (rows[i].Color != 0)
            continue;
        // Neighbours wrap around, so the first row is also compared with the last. Rows before
        // this one already have their colour, while the next may still be 0.
        const Fmx::TAlphaColor previous = rows[(i + n - 1) % n].Color;
        const Fmx::TAlphaColor next = rows[(i + 1) % n].Color;
        rows[i].Color = NextTableColor(previous, next, index);
    }
}

} // namespace ChartText
