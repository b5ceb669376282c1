#pragma once
// The small table a chart is typed as: one line per value or per series,
// the numbers first and an optional colour last. Numbers are read the same
// way on every machine ("." as the decimal point, no group separators), so a
// project draws alike whatever the desktop's language.
#include "platform/fmx/TCanvas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ChartText {

// No chart lays out more lines, or more points of one series, than this.
inline constexpr int MaxLines = 1000;

struct TChartRow {
    // 0 when the text gives no colour.
    Fmx::TAlphaColor Color = 0;
    float Value = 0;
    // Line-chart points; an empty optional is a gap ("-").
    QList<std::optional<float>> Points;
};

// The number of a trimmed text, or nothing for a text that is no number, is
// not finite or lies beyond 1e9 in size.
std::optional<double> ParseNumber(const QString& text);
// The number clamped to 0..max; 0 for what ParseNumber refuses.
float ClampedValue(const QString& text, float max);
// The text's non-empty lines, at most MaxLines of them.
QStringList ChartLines(const QString& text);
// Value rows (column, bar and pie): the first item is the value, clamped to
// 0..max; a second, non-empty item is the colour. Rows of value 0 are left
// out.
QList<TChartRow> ParseValueRows(const QStringList& lines, float max);
// Series of the line chart: the last item is the colour when it names one;
// every other item is a point clamped to 0..100, "-" a gap.
QList<TChartRow> ParseSeries(const QStringList& lines);
// Gives rows without a colour the next table colour that differs from both
// neighbours (the first and the last row are neighbours).
void GiveColours(QList<TChartRow>& rows);

} // namespace ChartText
