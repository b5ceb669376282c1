// The data grid's text language: cells, marks, sort arrows and the
// configuration line with its column ratios.
#include "model/components/kinds/tables/UVellDataGridModel.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace UVellDataGrid;

TEST(DataGridTextTest, CellsMarksAndSortArrows)
{
    const QChar fullWidth(0xFF0C);
    EXPECT_EQ(QStringList({"a", QString("b") + fullWidth + "c"}), SplitCells(QString("a,b") + fullWidth + "c"))
        << "a line with an ASCII comma splits there only";
    // The full-width comma separates cells when the line has no ASCII comma.
    EXPECT_EQ(QStringList({"a", "b"}), SplitCells(QString("a") + fullWidth + "b"));
    EXPECT_EQ(QStringList({"two\nlines", "x\ny"}), SplitCells("two\\rlines,x\\Ry"));

    // Blanks around a mark and the case of its letter do not count, but a blank inside the
    // brackets makes it plain text.
    const std::pair<const char*, TCellMark> marks[] = {
        {"[]", TCellMark::Check},   {"[x]", TCellMark::Checked},      {" [X] ", TCellMark::Checked},
        {"()", TCellMark::Radio},   {"(O)", TCellMark::RadioChecked}, {"[ ]", TCellMark::None},
        {"x", TCellMark::None},
    };
    for (const auto& [text, mark] : marks)
        EXPECT_EQ(mark, MarkOf(text)) << text;

    struct TSortCase {
        const char* Cell;
        TSortMark Mark;
        const char* Shown;
    };
    // The arrows are cut from the end and the blank before them stays. A small v counts even at
    // the end of a word, so "Nav" sorts down and shows "Na", whereas "NAV" is plain text.
    const TSortCase sorts[] = {
        {"Name ^", TSortMark::Up, "Name "}, {"Nav", TSortMark::Down, "Na"},   {"Age ^V", TSortMark::Both, "Age "},
        {"Age v^", TSortMark::Both, "Age "}, {"NAV", TSortMark::None, "NAV"}, {"Plain", TSortMark::None, "Plain"},
    };
    for (const TSortCase& c : sorts) {
        QString shown;
        EXPECT_EQ(c.Mark, SortMarkOf(c.Cell, &shown)) << c.Cell;
        EXPECT_EQ(c.Shown, shown) << c.Cell;
    }
    EXPECT_TRUE(IsConfigLine(" {4,2R,4R,2C} "));
    EXPECT_FALSE(IsConfigLine("{4,2"));
}

TEST(DataGridTextTest, ConfigurationLineSetsRatiosAlignmentsAndFixedColumns)
{
    struct TCase {
        const char* Name;
        QList<int> Measured;
        const char* Config;
        double Width;
        QList<int> Expected;
    };
    // Fixed widths come off first, the rest is shared by ratio. {4,2R,4R,2C} has 12 parts, so 600
    // gives 50 each; {1,0,1} shares 430 - 30 = 400. A column with an asterisk keeps its 30 without
    // reducing the rest, so the others get 215 each and the sum passes 430. The ratio 1e300 has
    // the same effect.
    const TCase cases[] = {
        {"ratios 4:2:4:2", {50, 30, 60, 20}, "{4,2R,4R,2C}", 600, {200, 100, 200, 100}},
        {"a zero keeps the measured width", {50, 30, 60}, "{1,0,1}", 430, {200, 30, 200}},
        {"an asterisk has no share but is not fixed", {50, 30, 60}, "{1,*,1}", 430, {215, 30, 215}},
        {"columns past the entries are fixed", {50, 30, 60}, "{1}", 500, {410, 30, 60}},
        {"no configuration: measured shares", {100, 300}, "", 800, {200, 600}},
        {"all zero: measured shares", {100, 300}, "{0,0}", 800, {200, 600}},
        {"a ratio past 1000 is no number", {50, 50}, "{1e300,1}", 200, {50, 200}},
        {"full-width commas", {50, 50}, "{1\xEF\xBC\x8C" "3}", 200, {50, 150}},
    };
    for (const TCase& c : cases) {
        const QList<TColumnConfig> columns = ConfigureColumns(c.Measured, QString::fromUtf8(c.Config));
        EXPECT_EQ(c.Expected, ColumnWidths(c.Measured, columns, c.Width)) << c.Name;
    }
    // An alignment letter is read in either case and given back as a capital; an entry without one
    // gives a null character.
    const QList<TColumnConfig> columns = ConfigureColumns({50, 30, 60, 20}, "{4,2R,4r,2C}");
    EXPECT_EQ(QChar(), columns[0].Align);
    EXPECT_EQ(QChar('R'), columns[2].Align);
    EXPECT_EQ(QChar('C'), columns[3].Align);

    // "." is the decimal separator whatever the locale says.
    const QLocale before;
    // The default locale belongs to the whole process, so it is put back below for later tests.
    // German writes a decimal comma, which would break up 1.5 if the locale were asked.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(QList<int>({150, 50}), ColumnWidths({10, 10}, ConfigureColumns({10, 10}, "{1.5,0.5}"), 200));
    QLocale::setDefault(before);
}
