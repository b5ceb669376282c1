#pragma once
// The data grid's text mini-language: each line a row, cells split at ","
// (or at the full-width comma when a line has no ","), check and radio
// marks, sort arrows on header cells, and an optional last line in braces
// with column ratios and alignments. Plain text work, free of drawing.
#include <QList>
#include <QString>
#include <QStringList>

namespace UVellDataGrid {

// The most rows and columns laid out; a longer text draws its first ones.
constexpr int MaxRows = 1000;
constexpr int MaxColumns = 100;

enum class TCellMark { None, Check, Checked, Radio, RadioChecked };
enum class TSortMark { None, Down, Up, Both };

// A last line in braces (trimmed).
bool IsConfigLine(const QString& line);
// The cells of one line; "\r" or "\R" inside it become line breaks.
QStringList SplitCells(const QString& line);
// "[]", "[x]", "()", "(o)" as a whole trimmed cell, any case of x and o.
TCellMark MarkOf(const QString& cell);
// The sort mark a header cell ends with, and the text shown without it.
TSortMark SortMarkOf(const QString& cell, QString* shown = nullptr);

struct TColumnConfig {
    // 'C', 'L', 'R' or null: follow the component's alignment.
    QChar Align;
    // The share in percent of the width left for proportional columns; 0 for
    // a column drawn at its measured width.
    double Scale = 0;
    // Counted in the width the proportional columns leave free.
    bool Fixed = false;
};

// The columns' configuration from the measured widths and the configuration
// line (empty without one). Numbers are read with "." in every locale; one
// that is not a finite number in 0..1000 counts as no number.
QList<TColumnConfig> ConfigureColumns(const QList<int>& measuredWidths, const QString& configLine);
// The fixed columns' total measured width.
int LockedWidth(const QList<int>& measuredWidths, const QList<TColumnConfig>& columns);
// Drawn widths for a component width (minus the scroll bar's room).
QList<int> ColumnWidths(const QList<int>& measuredWidths, const QList<TColumnConfig>& columns, double width);

} // namespace UVellDataGrid
