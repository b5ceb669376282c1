// The table's model: grid layout, structure edits, shared border lines,
// property application, selection and the stored form.
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellComXmlReader.h"
#include "model/components/kinds/tables/UVellTablePropertyService.h"
#include "model/components/kinds/tables/UVellTableSelectorService.h"
#include "model/components/kinds/tables/UVellTableStructureService.h"

#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace UVellTable;

namespace {

// The English texts the table kinds use, when no language is loaded.
void UseEnglishTableTexts()
{
    const std::pair<TVellMessageID, const char*> texts[] = {
        {TVellMessageID::msgComDefaultTextTable, "Column 1,Column 2,Column 3"},
        {TVellMessageID::msgComInteractiveTextTable, "Row %d"},
        {TVellMessageID::msgComDefaultTextDataGrid,
         "Name ^, Age ^v, Date of Birth v\r\nAnna, 28, 05/12/1996, [x]\r\nBen, 35, 11/03/1989, [x]\r\n"
         "Carla, 42, 07/21/1982, []\r\nDavid, 19, 01/30/2005, [x]\r\nEmma, 31, 09/08/1993, [x]\r\n{4,2R,4R,2C}"},
    };
    // A text that is already present is kept, so a loaded language wins. MessageTexts outlives the
    // fixture, and later fixtures find the entries filled.
    for (const auto& [id, text] : texts)
        if (MessageText(id).isEmpty())
            MessageTexts[MessageIndex(id)] = QString::fromUtf8(text);
}

QList<float> RowHeights(const TBraceGrid& grid)
{
    return grid.RowHeights();
}

// A model read from the "rows", "cols" and "cells" children given.
struct TEnglishTexts {
    TEnglishTexts() { UseEnglishTableTexts(); }
};

// The order here matters. The base class sets the texts before Service is constructed, because a
// new table takes its header texts from them, and Service comes before Structure and Selector,
// which are built from its grid and matrix.
struct TModelFixture : TEnglishTexts {
    TPropertyService Service;
    TStructureService Structure{Service.BraceGrid(), Service.MatrixMap()};
    TSelectorService Selector{Service.BraceGrid(), Service.MatrixMap()};
    QString Problem;

    // Without XML the fixture keeps the new table of the service: three rows of 30 and three
    // columns of 180.
    TModelFixture() = default;
    explicit TModelFixture(const char* xml) { Read(xml); }
    // Problem is empty when the table was accepted and holds the reason when it was refused. The
    // document dies at the end of this call, so the model is used afterwards without its source.
    void Read(const char* xml)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml));
        Problem = Service.ReadFromXML(doc.first_child());
    }
    // Sizes are cut to whole numbers, so a test that needs 45.5 has to write its own XML. No cells
    // are stored; the table makes them for the positions.
    void Sizes(std::initializer_list<float> heights, std::initializer_list<float> widths)
    {
        std::string xml = "<c><rows>";
        for (float h : heights)
            xml += "<row height=\"" + std::to_string(int(h)) + "\"/>";
        xml += "</rows><cols>";
        for (float w : widths)
            xml += "<col width=\"" + std::to_string(int(w)) + "\"/>";
        xml += "</cols></c>";
        Read(xml.c_str());
        EXPECT_TRUE(Problem.isEmpty()) << Problem.toStdString();
    }
    // The raw format puts no blanks or line breaks between elements, which lets tests compare
    // whole tables as strings and search for one tag directly after another.
    std::string Xml() const
    {
        pugi::xml_document doc;
        Service.SaveToXML(doc.append_child("c"));
        std::ostringstream out;
        doc.first_child().print(out, "", pugi::format_raw);
        return out.str();
    }
    TTableCell* Cell(int r, int c) const { return Service.MatrixMap().GetCell(r, c); }
    QPointF Centre(int r, int c) const { return Service.BraceGrid().GetCellArea(r, c).center(); }
    // Goes through coordinates, as a mouse click does. The centre is taken from the present
    // layout, so the click still hits the cell after sizes have changed and stays clear of the
    // dividers.
    void Click(int r, int c, TTableSelectMode mode = TTableSelectMode::tsmNormal)
    {
        Selector.SelectCell(float(Centre(r, c).x()), float(Centre(r, c).y()), mode);
    }
    // Keeps the order in which the selector gives the cells; tests that compare whole lists rely
    // on it.
    QList<TIndex> Selected() const
    {
        QList<TIndex> list;
        for (TTableCell* cell : Selector.SelectedCells())
            list.append({cell->GetRowIndex(), cell->GetColIndex()});
        return list;
    }
};

} // namespace

TEST(TableGridTest, NewTableAndItsMinimumHeight)
{
    TModelFixture m;
    const TBraceGrid& grid = m.Service.BraceGrid();
    EXPECT_EQ(540, grid.TableWidth());
    EXPECT_EQ(90, grid.TableHeight());
    // The last row can shrink to 20 while the others keep their height: 30 + 30 + 20 = 80. For
    // rows of 30, 40 and 25 it is 30 + 40 + 20 = 90.
    EXPECT_EQ(80, grid.TableMinHeight());
    EXPECT_EQ("Column 1", m.Cell(0, 0)->Text);
    EXPECT_EQ("Column 3", m.Cell(0, 2)->Text);
    EXPECT_TRUE(m.Cell(1, 1)->Text.isEmpty());
    m.Sizes({30, 40, 25}, {100});
    EXPECT_EQ(90, m.Service.BraceGrid().TableMinHeight());
    // The one column of 100 could shrink to 20, which gives the least width.
    EXPECT_EQ(QSizeF(20, 90), m.Service.GetTableMinSize());
}

TEST(TableGridTest, ColumnLettersAreBijectiveBase26)
{
    // There is no digit for zero, so AA follows Z. One and two letters cover 26 + 676 = 702
    // columns, which makes ZZ index 701 and AAA index 702; the 17576 names of three letters end at
    // 18277.
    const std::pair<int, const char*> cases[] = {{0, "A"},     {25, "Z"},    {26, "AA"}, {27, "AB"},
                                                 {701, "ZZ"},  {702, "AAA"}, {18277, "ZZZ"}, {18278, "AAAA"}};
    for (const auto& [index, letters] : cases)
        EXPECT_EQ(letters, TTableHelper::ColumnLetters(index)) << index;
}

TEST(TableStructureTest, InsertAndDeleteRowsAndColumns)
{
    struct TCase {
        const char* Name;
        std::initializer_list<float> Heights;
        QList<int> Indexes;
        TTableInsertMode Mode;
        QList<float> Expected;
    };
    // New rows copy the height of the row above the place where they go in, and at the top, where
    // there is none, that of row 0. With several indexes the insertion point comes from the
    // highest for the "after" modes, in whatever order they are listed: {2, 0} adds a row of 40 at
    // the end.
    const TCase cases[] = {
        {"before one copies the row above", {30, 50, 40}, {1}, TTableInsertMode::timBeforeOne, {30, 30, 50, 40}},
        {"before three at the top copy row 0", {30, 50}, {0}, TTableInsertMode::timBeforeThree, {30, 30, 30, 30, 50}},
        {"after one goes below the highest", {30, 50, 40}, {2, 0}, TTableInsertMode::timAfterOne, {30, 50, 40, 40}},
        {"after three", {30, 50}, {0}, TTableInsertMode::timAfterThree, {30, 30, 30, 30, 50}},
    };
    for (const TCase& c : cases) {
        TModelFixture m;
        m.Sizes(c.Heights, {100});
        QList<int> indexes = c.Indexes;
        EXPECT_TRUE(m.Structure.InsertRow(indexes, c.Mode)) << c.Name;
        EXPECT_EQ(c.Expected, RowHeights(m.Service.BraceGrid())) << c.Name;
        EXPECT_TRUE(m.Cell(int(c.Expected.size()) - 1, 0)) << c.Name << ": new positions get cells";
    }
    TModelFixture m;
    m.Sizes({30}, {100, 50, 70});
    // Column 2 is the highest index, so the copy has its width of 70 and not the 100 of column 0.
    QList<int> cols{0, 2};
    EXPECT_TRUE(m.Structure.InsertCol(cols, TTableInsertMode::timAfterOne));
    EXPECT_EQ(QList<float>({100, 50, 70, 70}), m.Service.BraceGrid().ColWidths());

    TModelFixture d;
    // A table keeps at least one row. With all three chosen the first one survives, and its text
    // shows that it is the old row and not a new one.
    QList<int> all{0, 1, 2};
    d.Cell(0, 0)->Text = "keep";
    EXPECT_TRUE(d.Structure.DeleteRow(all)) << "deletes rows 2 and 1";
    EXPECT_EQ(1, d.Service.BraceGrid().RowCount());
    EXPECT_EQ("keep", d.Cell(0, 0)->Text);
    QList<int> last{0};
    EXPECT_FALSE(d.Structure.DeleteRow(last)) << "the last row stays";
    // An index outside the table is answered with false, while a mode that is no enumerator
    // throws.
    QList<int> outside{7};
    EXPECT_FALSE(d.Structure.DeleteCol(outside));
    QList<int> badMode{0};
    EXPECT_THROW(d.Structure.InsertRow(badMode, TTableInsertMode(9)), std::exception);
}

TEST(TableStructureTest, CellsMoveWithTheirRows)
{
    TModelFixture m;
    m.Cell(1, 1)->Text = "b";
    QList<int> rows{1};
    ASSERT_TRUE(m.Structure.InsertRow(rows, TTableInsertMode::timBeforeOne));
    EXPECT_EQ("b", m.Cell(2, 1)->Text);
    EXPECT_TRUE(m.Cell(1, 1)->Text.isEmpty());
    QList<int> cols{0};
    ASSERT_TRUE(m.Structure.DeleteCol(cols));
    EXPECT_EQ("b", m.Cell(2, 0)->Text);
    EXPECT_EQ(2, m.Service.BraceGrid().ColCount());
    // Two rows of 30 lie above, the inserted one among them, so the cell starts at 60. It moved to
    // the left edge when column 0 went.
    EXPECT_EQ(QRectF(0, 60, 180, 30), m.Cell(2, 0)->GetArea());
}

// A new table makes its cells only when they are first wanted; whatever is
// done to it before, it ends as a table whose cells were there from the
// start: the header texts stay with their row, new positions are empty.
TEST(TableStructureTest, ANewTablesCellsFollowEditsMadeBeforeTheyAreWanted)
{
    using TEdit = std::function<void(TModelFixture&)>;
    // The list is captured by value, and mutable is needed because the captured copy would
    // otherwise be const when it is handed to InsertRow.
    const auto rows = [](QList<int> at, TTableInsertMode mode) {
        return [=](TModelFixture& m) mutable { m.Structure.InsertRow(at, mode); };
    };
    const struct {
        const char* Name;
        TEdit Edit;
    } cases[] = {
        {"nothing", [](TModelFixture&) {}},
        {"a row inserted above the header", rows({0}, TTableInsertMode::timBeforeOne)},
        {"three rows inserted below", rows({2}, TTableInsertMode::timAfterThree)},
        {"the header row deleted", [](TModelFixture& m) { QList<int> at{0}; m.Structure.DeleteRow(at); }},
        {"a column deleted", [](TModelFixture& m) { QList<int> at{1}; m.Structure.DeleteCol(at); }},
        {"a column inserted", [](TModelFixture& m) { QList<int> at{0}; m.Structure.InsertCol(at, TTableInsertMode::timBeforeOne); }},
        {"the table widened", [](TModelFixture& m) { m.Structure.ChangeTableWidth(900); }},
    };
    for (const auto& c : cases) {
        TModelFixture made;
        // Asking for one cell makes the cells exist before the edit. The second model gets the
        // same edit without being asked, and its cells are first needed when Xml writes them; both
        // stored forms must agree.
        ASSERT_TRUE(made.Cell(0, 0)) << "cells wanted at once";
        c.Edit(made);
        TModelFixture deferred;
        c.Edit(deferred);
        EXPECT_EQ(made.Xml(), deferred.Xml()) << c.Name;
    }
    // Hidden before its cells are made: they are made hidden, and only the
    // next InitTableProperty shows them again.
    TModelFixture hidden;
    hidden.Service.SetIsShow(false);
    hidden.Service.InitTableProperty();
    // Showing the table comes before the first cell is asked for, yet the cell is made hidden: it
    // takes the state of the last InitTableProperty, not the present one.
    hidden.Service.SetIsShow(true);
    EXPECT_FALSE(hidden.Cell(2, 2)->IsShow);
    hidden.Service.InitTableProperty();
    EXPECT_TRUE(hidden.Cell(2, 2)->IsShow);
}

TEST(TableStructureTest, TableAndColumnWidths)
{
    struct TCase {
        std::initializer_list<float> Widths;
        float NewWidth;
        QList<float> Expected;
    };
    // Columns scale in proportion and are cut to whole numbers. From 540 to 100 each becomes 33
    // and the last takes the remainder, 34; at 1000 all three get 333, one short of the request.
    // No column goes below 20, so a request of 50 ends at 60. In the last case halving gives 50,
    // 25 and 15; the 15 is raised to 20 and the first column pays with 5.
    const TCase cases[] = {
        {{180, 180, 180}, 600, {200, 200, 200}}, {{180, 180, 180}, 100, {33, 33, 34}},
        {{180, 180, 180}, 1000, {333, 333, 333}}, {{180, 180, 180}, 50, {20, 20, 20}},
        {{100, 50, 30}, 90, {45, 25, 20}},
    };
    for (const TCase& c : cases) {
        TModelFixture m;
        m.Sizes({30}, c.Widths);
        EXPECT_TRUE(m.Structure.ChangeTableWidth(c.NewWidth)) << c.NewWidth;
        EXPECT_EQ(c.Expected, m.Service.BraceGrid().ColWidths()) << c.NewWidth;
    }
    TModelFixture m;
    // A size that is already in place counts as no change and gives false, here as for column 1
    // below.
    EXPECT_FALSE(m.Structure.ChangeTableWidth(540));
    // A divider between two columns moves width from one to the other: column 0 gains 20, column 1
    // loses 20, and the table stays 540 wide.
    EXPECT_TRUE(m.Structure.ChangeColWidths(0, 200));
    EXPECT_EQ(QList<float>({200, 160, 180}), m.Service.BraceGrid().ColWidths());
    EXPECT_TRUE(m.Structure.ChangeColWidths(2, 200));
    EXPECT_EQ(QList<float>({200, 160, 200}), m.Service.BraceGrid().ColWidths()) << "the last column widens the table";
    EXPECT_FALSE(m.Structure.ChangeColWidths(1, 160));
}

TEST(TableStructureTest, RowHeightsAndFittingToText)
{
    TModelFixture m;
    EXPECT_FALSE(m.Structure.ChangeTableHeight(90));
    EXPECT_TRUE(m.Service.BraceGrid().GetRow(2)->IsAutoHeight());
    // The 10 extra go to the last row alone. Setting its height also ends its automatic height,
    // which the check below shows.
    EXPECT_TRUE(m.Structure.ChangeTableHeight(100));
    EXPECT_EQ(QList<float>({30, 30, 40}), RowHeights(m.Service.BraceGrid()));
    EXPECT_FALSE(m.Service.BraceGrid().GetRow(2)->IsAutoHeight());

    // A height is cut to a whole number, so 45.9 becomes 45. From here on the row counts as sized
    // by hand, and five lines of text do not make it grow until automatic height is restored.
    EXPECT_TRUE(m.Structure.ChangeRowHeights({1}, 45.9f));
    EXPECT_EQ(45, m.Service.BraceGrid().RowHeights()[1]);
    m.Cell(1, 0)->Text = "one\ntwo\nthree\nfour\nfive";
    EXPECT_FALSE(m.Structure.AdjustRowHeights({1})) << "a sized row keeps its height";
    EXPECT_EQ(45, m.Service.BraceGrid().RowHeights()[1]);
    EXPECT_TRUE(m.Structure.RecoveryAutoHeight({1}));
    EXPECT_GT(m.Service.BraceGrid().RowHeights()[1], 60);
    // Row 2 is 40 high at this point. The fitted height depends on the contents and not on the
    // present height, so it is still 30.
    EXPECT_EQ(30, m.Structure.GetFitRowHeight(0 + 2)) << "a row of empty cells fits to 30";
}

// The fitted height is remembered per cell; each thing it depends on must
// make it measure again, or a row keeps the height of an older state.
TEST(TableStructureTest, FitHeightFollowsTextFontAndWidth)
{
    TModelFixture m;
    TTableCell& cell = *m.Cell(0, 0);
    // Each step below changes one thing that the height depends on and expects another result than
    // the step before, so a remembered height that was not dropped shows up at the step that
    // should have dropped it.
    cell.Text = "several words that wrap in a narrow column";
    const float wide = m.Structure.GetFitRowHeight(0);

    EXPECT_TRUE(m.Structure.ChangeColWidths(0, 40));
    const float narrow = m.Structure.GetFitRowHeight(0);
    EXPECT_GT(narrow, wide) << "a narrower column wraps into more lines";

    cell.FontSize = 30;
    const float large = m.Structure.GetFitRowHeight(0);
    EXPECT_GT(large, narrow);

    // Only wrapping changes here; width and font size stay as they were, so the lower height comes
    // from the single line.
    cell.TextWordWrap = false;
    EXPECT_LT(m.Structure.GetFitRowHeight(0), large) << "one line without wrapping";

    cell.Text = "x";
    cell.TextWordWrap = true;
    cell.FontSize = 12;
    EXPECT_EQ(30, m.Structure.GetFitRowHeight(0)) << "a short text fits the default row again";
}

TEST(TableMatrixTest, NeighboursShareOneLinePerBorder)
{
    TModelFixture m;
    // Compares the line objects and not their values: the right line of one cell is the left line
    // of the next. Changing it through either cell changes both.
    EXPECT_EQ(m.Cell(0, 0)->RightBorderLine(), m.Cell(0, 1)->LeftBorderLine());
    EXPECT_EQ(m.Cell(0, 0)->BottomBorderLine(), m.Cell(1, 0)->TopBorderLine());
    ASSERT_TRUE(m.Cell(0, 0)->LeftBorderLine());
    // The lines stop at each row, so cells below each other have separate left lines.
    EXPECT_NE(m.Cell(0, 0)->LeftBorderLine(), m.Cell(1, 0)->LeftBorderLine());

    // Colouring the middle cell's lines reaches its neighbours without naming them, since the
    // lines are shared. The outer left line of its left neighbour is not touched.
    m.Service.AplayVariantProperty({m.Cell(1, 1)}, "CellLineColor", QVariant::fromValue(quint32(0xFFFF0000)));
    EXPECT_EQ(0xFFFF0000u, m.Cell(1, 0)->RightBorderLine()->Color) << "the left neighbour's right line";
    EXPECT_EQ(0xFFFF0000u, m.Cell(0, 1)->BottomBorderLine()->Color) << "the upper neighbour's bottom line";
    EXPECT_EQ(DefaultLineColor, m.Cell(1, 0)->LeftBorderLine()->Color);

    // Structure changes link the lines again; cells keep their own lines.
    const TLinePtr ownRight = m.Cell(1, 1)->RightBorderLine();
    QList<int> cols{0};
    // The cell at (1, 1) moves to (1, 0). Its right line must be the same object as before, and
    // its left line stays red although the cell it was shared with is gone.
    ASSERT_TRUE(m.Structure.DeleteCol(cols));
    EXPECT_EQ(ownRight, m.Cell(1, 0)->RightBorderLine());
    EXPECT_EQ(0xFFFF0000u, m.Cell(1, 0)->LeftBorderLine()->Color) << "the new first column keeps its left lines";
    QList<int> rows{1};
    ASSERT_TRUE(m.Structure.InsertRow(rows, TTableInsertMode::timBeforeOne));
    // Inserting one row made four, so there are three pairs of neighbours to compare. The new row
    // has to share lines upwards and downwards.
    for (int r = 0; r + 1 < 4; ++r)
        EXPECT_EQ(m.Cell(r, 1)->BottomBorderLine(), m.Cell(r + 1, 1)->TopBorderLine()) << r;
}

TEST(TablePropertyTest, CellValuesComeFromTheLastCellOrTheDefaults)
{
    TModelFixture m;
    m.Cell(0, 0)->FontSize = 10;
    m.Cell(0, 1)->FontSize = 20;
    m.Cell(0, 2)->FontSize = 30;
    // With sizes 10, 20 and 30 the last cell of the list decides. Without cells the default of 12
    // is given, and an unknown name gives an invalid variant rather than an error.
    EXPECT_EQ(30, m.Service.CheckVariantProperty({m.Cell(0, 0), m.Cell(0, 1), m.Cell(0, 2)}, "TextSize").toInt());
    EXPECT_EQ(12, m.Service.CheckVariantProperty({}, "TextSize").toInt());
    EXPECT_FALSE(m.Service.CheckVariantProperty({}, "NoSuchName").isValid());
}

TEST(TableXmlTest, CellsAreWrittenByPositionWithSharedBorders)
{
    TModelFixture m;
    m.Cell(0, 0)->Text.clear();
    m.Cell(0, 1)->Text.clear();
    m.Cell(0, 2)->Text.clear();
    const std::string plain = m.Xml();
    // A position is written as first and last index, the same number twice for a single cell. The
    // font tag follows directly because the cell has no text or other value to store.
    EXPECT_NE(std::string::npos, plain.find("<cell rows=\"2,2\" cols=\"1,1\"><font ")) << plain;
    EXPECT_EQ(std::string::npos, plain.find("BorderColor")) << "a default cell stores no values";
    EXPECT_NE(std::string::npos, plain.find("<rows><row height=\"30\"/>")) << plain;

    // This one line is the right border of (1, 0) and the left border of (1, 1), so it is stored
    // twice, once under each cell.
    m.Cell(1, 0)->RightBorderLine()->DashMode = TVellStrokeDash::SdDash;
    m.Cell(2, 1)->Text = "a b&c";
    m.Cell(2, 1)->BackColor = 0xFFC5C5C5;
    const std::string xml = m.Xml();
    EXPECT_NE(std::string::npos, xml.find("<rightBorderDashMode>SdDash</rightBorderDashMode>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<leftBorderDashMode>SdDash</leftBorderDashMode>")) << "the neighbour too";
    // Stored texts are URL-encoded, with a plus for a blank and %26 for the ampersand. Colours are
    // written in decimal: 0xFFC5C5C5 is 4291151301.
    EXPECT_NE(std::string::npos, xml.find("<text>a+b%26c</text>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<backColor>4291151301</backColor>")) << xml;

    TModelFixture back(xml.c_str());
    EXPECT_TRUE(back.Problem.isEmpty());
    // Writing what was read must give the same bytes, which catches a value that is stored but not
    // read as well as one that changes on the way.
    EXPECT_EQ(xml, back.Xml());
    EXPECT_EQ("a b&c", back.Cell(2, 1)->Text);
}

// The cell stored for rows 1 to 3 is placed at row 1, and the other rows get empty cells of their
// own. Colour and visibility stored for the table's left and top edge are passed over, and those
// lines keep their defaults.
TEST(TableXmlTest, StoredSpansAndEdgeLinesAreReadAsTheirFirstPosition)
{
    TModelFixture m(R"(<c><rows><row height="30"/><row height="40"/><row/><row height="25"/></rows>
        <cols><col width="50"/><col/></cols>
        <cells><cell rows="1,3" cols="1,1"><text>x</text></cell>
        <cell rows="0,0" cols="0,0"><leftBorderColor>4278190335</leftBorderColor><topBorderVisible>False</topBorderVisible></cell></cells></c>)");
    ASSERT_TRUE(m.Problem.isEmpty()) << m.Problem.toStdString();
    EXPECT_EQ(QList<float>({30, 40, 30, 25}), m.Service.BraceGrid().RowHeights()) << "a row without height reads 30";
    EXPECT_EQ(QList<float>({50, 100}), m.Service.BraceGrid().ColWidths()) << "a column without width reads 100";
    EXPECT_EQ("x", m.Cell(1, 1)->Text);
    EXPECT_TRUE(m.Cell(2, 1)->Text.isEmpty());
    EXPECT_EQ(DefaultLineColor, m.Cell(0, 0)->LeftBorderLine()->Color) << "edge lines are not read";
    EXPECT_TRUE(m.Cell(0, 0)->TopBorderLine()->IsShow);
}

// Everything a cell reads, as one text to compare.
std::string CellValues(const TTableCell& cell)
{
    // Left and top lines are left out on purpose. In a table they are the neighbours' lines, as
    // (0, 1) has the changed right line of (0, 0) on its left, while a cell read alone has no
    // neighbours.
    std::ostringstream out;
    for (const TTableLine* line : {cell.RightBorderLine().get(), cell.BottomBorderLine().get()})
        out << line->IsShow << ' ' << line->Thickness << ' ' << line->Color << ' ' << int(line->DashMode) << " | ";
    out << cell.Text.toStdString() << " | " << cell.BackColor << ' ' << cell.FontSize << ' ' << int(cell.TextHAlign)
        << ' ' << int(cell.TextVAlign) << ' ' << cell.TextColor << ' ' << cell.TextWordWrap << ' '
        << int(cell.FontStyles()) << " | " << cell.FontInfo().Family().toStdString() << ' '
        << cell.FontInfo().WeightStyle().toStdString();
    return out.str();
}

TEST(TableXmlTest, CellsOfATableReadAsACellReadAlone)
{
    // A table looks its cells' defaults up once, reads only the values a
    // cell holds, and reads a font once for the cells after it that store
    // the same one: each cell must come out as the cell read on its own.
    const char* xml = R"(<c><rows><row/><row/></rows><cols><col/><col/><col/><col/></cols><cells>
        <cell rows="0,0" cols="0,0"><rightBorderVisible>False</rightBorderVisible>
          <rightBorderThinckness>3</rightBorderThinckness><rightBorderColor>4278190335</rightBorderColor>
          <rightBorderDashMode>SdDot</rightBorderDashMode><bottomBorderVisible>false</bottomBorderVisible>
          <bottomBorderThinckness>9</bottomBorderThinckness><bottomBorderColor>-1</bottomBorderColor>
          <bottomBorderDashMode>SdDashDot</bottomBorderDashMode><text>%C3%A9t%C3%A9+%E2%80%94%2C+x%0D%0Ay</text>
          <backColor>4291151301</backColor><fontSize>99999</fontSize><textHAlign>HaRight</textHAlign>
          <textVAlign>Sideways</textVAlign><textColor>4278255360</textColor><textWordWrap>False</textWordWrap>
          <textStyles>[fsBold,fsUnderline]</textStyles><font family="DejaVu+Serif" weightStyle="Bold"/></cell>
        <cell rows="0,0" cols="1,1"><textStyles>[fsItalic]</textStyles>
          <font family="DejaVu+Serif" weightStyle="Bold"/></cell>
        <cell rows="0,0" cols="2,2">between<text>first</text><mystery>1</mystery><text>second</text>
          <fontSize>abc</fontSize><!-- a remark --><textHAlign></textHAlign></cell>
        <cell rows="0,0" cols="3,3"/>
        <cell rows="1,1" cols="0,0"><font family="DejaVu+Sans+Mono" weightStyle="Bold"/></cell>
        <cell rows="1,1" cols="1,1"><text>mono</text><font family="DejaVu+Sans+Mono" weightStyle="Bold"/></cell>
        <cell rows="1,1" cols="2,2"><textStyles>[fsWobbly]</textStyles><text></text>
          <font weightStyle="Bold" family="DejaVu+Sans+Mono"/></cell>
        </cells></c>)";
    TModelFixture m(xml);
    ASSERT_TRUE(m.Problem.isEmpty()) << m.Problem.toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    const TBraceGrid& grid = m.Service.BraceGrid();
    // Reads every stored element a second time, alone, and compares it with the table's cell at
    // that position. The third cell of row 1 writes the font's attributes in the other order,
    // which must not matter.
    for (pugi::xml_node element : doc.first_child().child("cells").children("cell")) {
        // The first character is enough because the grid has two rows and four columns, so an
        // index has one digit.
        const int r = GetXmlAttrText(element, "rows", "").left(1).toInt();
        const int c = GetXmlAttrText(element, "cols", "").left(1).toInt();
        SCOPED_TRACE(r * 10 + c);
        TTableCell alone(grid.GetRow(r), grid.GetCol(c), grid);
        // A new reader for each cell keeps anything remembered from an earlier one out of the
        // comparison.
        TVellComXmlReader bag(TTableHelper::CellTypeID());
        alone.ReadFromXML(element, bag);
        ASSERT_TRUE(m.Cell(r, c));
        EXPECT_EQ(CellValues(alone), CellValues(*m.Cell(r, c)));
        // The font is written back as the cell read alone writes it.
        pugi::xml_document written;
        m.Cell(r, c)->FontInfo().PropertyToXML(written.append_child("font"));
        alone.FontInfo().PropertyToXML(written.append_child("font"));
        std::ostringstream inTable, byItself;
        written.first_child().print(inTable, "", pugi::format_raw);
        written.last_child().print(byItself, "", pugi::format_raw);
        // CellValues covers family and weight; comparing the written elements also covers whatever
        // else the font stores.
        EXPECT_EQ(byItself.str(), inTable.str());
    }
    // The text was stored as percent-encoded UTF-8. The plus signs become blanks, and %0D%0A comes
    // back as both characters of the line break.
    EXPECT_EQ("\xC3\xA9t\xC3\xA9 \xE2\x80\x94, x\r\ny", m.Cell(0, 0)->Text.toStdString());
    EXPECT_EQ(5, m.Cell(0, 0)->BottomBorderLine()->Thickness) << "thickness is kept inside 1..5";
    EXPECT_EQ("first", m.Cell(0, 2)->Text.toStdString()) << "the first child of a name counts";
    EXPECT_NE(m.Cell(0, 0)->FontStyles(), m.Cell(0, 1)->FontStyles()) << "the same font, each cell's styles";
}

TEST(TableXmlTest, PositionsAndSizesInEveryForm)
{
    // What a table writes is read from its bytes; every other form as its
    // text reads.
    const std::pair<const char*, int> positions[] = {
        {"1,1", 1}, {"1", 1}, {"01,1", 1}, {" 1 , 1 ", 1}, {"+1,1", 1}, {"1,2", 1}, {"2,2", 2},
        {"0", 0}, {"000000000000002,2", 2}, {"1,", -1}, {",1", -1}, {"1,1,1", -1}, {"", -1}, {"1.0,1", -1},
        {"2,1", -1}, {"3,3", -1}, {"１,1", -1}, {"1 1", -1},
    };
    // A row of -1 marks a text that has to be refused. A single number serves as first and last;
    // blanks, a plus sign and leading zeros are accepted, whereas a first index above the last, a
    // third number or a full-width digit is not. "1,2" places the cell at row 1, its first
    // position.
    for (const auto& [text, row] : positions) {
        const std::string xml = std::string(R"(<c><rows><row/><row/><row/></rows><cols><col/></cols><cells>)") +
                                "<cell rows=\"" + text + R"(" cols="0"><text>x</text></cell></cells></c>)";
        TModelFixture m(xml.c_str());
        EXPECT_EQ(row < 0, !m.Problem.isEmpty()) << text;
        if (row >= 0)
            EXPECT_EQ("x", m.Cell(row, 0)->Text.toStdString()) << text;
    }
    const std::pair<const char*, float> sizes[] = {
        {"30", 30}, {"1", 1}, {"007", 7}, {" 45 ", 45}, {"45.5", 45.5f}, {"1e2", 100}, {"123456789", 123456792.0f},
        {"1234567890", 1234567936.0f}, {"0.5", -1}, {"0", -1}, {"-5", -1}, {"", -1}, {"4 5", -1},
    };
    // A height of -1 again marks a refusal, and sizes below 1 are refused. The two long numbers
    // are rounded to the nearest float: around 123 million floats lie 8 apart, so 123456789
    // becomes 123456792, and around 1.2 billion they lie 128 apart.
    for (const auto& [text, height] : sizes) {
        const std::string xml =
            std::string(R"(<c><rows><row height=")") + text + R"("/></rows><cols><col/></cols></c>)";
        TModelFixture m(xml.c_str());
        EXPECT_EQ(height < 0, !m.Problem.isEmpty()) << text;
        if (height >= 0)
            EXPECT_EQ(QList<float>({height}), m.Service.BraceGrid().RowHeights()) << text;
    }
}

// A table of rows x cols, with a cell stored at every position when
// withCells, as this program writes it, or none at all.
std::string GridXml(int rows, int cols, bool withCells)
{
    std::string xml = "<c><rows>";
    for (int i = 0; i < rows; ++i)
        xml += "<row/>";
    xml += "</rows><cols>";
    for (int i = 0; i < cols; ++i)
        xml += "<col/>";
    xml += "</cols><cells>";
    // Without withCells the condition fails at once and the cells element stays empty. Each
    // position is a single number, which reads as both first and last.
    for (int r = 0; withCells && r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            xml += "<cell rows=\"" + std::to_string(r) + "\" cols=\"" + std::to_string(c) + "\"/>";
    return xml + "</cells></c>";
}

TEST(TableXmlTest, HostileTablesOpenAsTheDefaultTable)
{
    std::string manyRows = "<c><rows>";
    for (int i = 0; i < 10001; ++i)
        manyRows += "<row/>";
    manyRows += "</rows><cols><col/></cols></c>";
    // 1001 rows of 100 columns make 100,100 positions, just past the 100,000 that the insertion
    // test below still opens when each cell is stored.
    std::string manyCells = "<c><rows>";
    for (int i = 0; i < 1001; ++i)
        manyCells += "<row/>";
    manyCells += "</rows><cols>";
    for (int i = 0; i < 100; ++i)
        manyCells += "<col/>";
    manyCells += "</cols></c>";
    const std::pair<const char*, std::string> cases[] = {
        {"non-numeric rows", R"(<c><rows><row/></rows><cols><col/></cols><cells><cell rows="x,0" cols="0,0"/></cells></c>)"},
        {"range outside", R"(<c><rows><row/></rows><cols><col/></cols><cells><cell rows="0,0" cols="0,1"/></cells></c>)"},
        {"negative index", R"(<c><rows><row/></rows><cols><col/></cols><cells><cell rows="-1,0" cols="0,0"/></cells></c>)"},
        {"first after last", R"(<c><rows><row/><row/></rows><cols><col/></cols><cells><cell rows="1,0" cols="0,0"/></cells></c>)"},
        {"huge index", R"(<c><rows><row/></rows><cols><col/></cols><cells><cell rows="99999999999,0" cols="0,0"/></cells></c>)"},
        {"duplicate cells", R"(<c><rows><row/></rows><cols><col/></cols><cells><cell rows="0,0" cols="0,0"/><cell/></cells></c>)"},
        {"no row elements", R"(<c><rows/><cols><col/></cols></c>)"},
        {"no cols element", R"(<c><rows><row/></rows></c>)"},
        {"zero height", R"(<c><rows><row height="0"/></rows><cols><col/></cols></c>)"},
        {"infinite width", R"(<c><rows><row/></rows><cols><col width="inf"/></cols></c>)"},
        {"not a number width", R"(<c><rows><row/></rows><cols><col width="nan"/></cols></c>)"},
        {"too many rows", manyRows},
        {"too many cells", manyCells},
        // 19 KB that would make 100,000 cells of several KB each.
        {"a grid declared far beyond its cells", GridXml(100, 1000, false)},
    };
    for (const auto& [name, xml] : cases) {
        TModelFixture m(xml.c_str());
        EXPECT_FALSE(m.Problem.isEmpty()) << name;
        // A refused table is not kept in part: whatever was read up to the problem, the model
        // shows the new table of three by three, 540 wide.
        EXPECT_EQ(3, m.Service.BraceGrid().RowCount()) << name;
        EXPECT_EQ(3, m.Service.BraceGrid().ColCount()) << name;
        EXPECT_EQ(540, m.Service.TableWidth()) << name;
    }
    // Positions another writer's merged cells freed are made, up to a bound.
    EXPECT_TRUE(TModelFixture(GridXml(10, 100, false).c_str()).Problem.isEmpty());
    // Ten rows of 100 columns leave 1000 positions without a stored cell and are accepted; one
    // more column makes 1010 and is refused.
    EXPECT_FALSE(TModelFixture(GridXml(10, 101, false).c_str()).Problem.isEmpty());
}

// Editing stops where reading does, so every table the user builds reads
// again: each case starts just below or at a limit of reading.
TEST(TableXmlTest, InsertingStopsAtTheLimitsOfReading)
{
    struct TCase {
        const char* Name;
        int Rows;
        int Cols;
        bool InsertRows;
        TTableInsertMode Mode;
        bool Inserted;
    };
    using M = TTableInsertMode;
    // An insertion is done whole or not at all: three columns added to MaxCols - 2 would pass the
    // limit by one, so not even the two that fit go in. The cell limit counts both ways: 1000 by
    // 100 and 200 by 500 both hold 100,000 cells, and one more row or column is too many.
    const TCase cases[] = {
        {"the last column that fits", 1, UVellTable::MaxCols - 1, false, M::timAfterOne, true},
        {"a column past the column limit", 1, UVellTable::MaxCols, false, M::timBeforeOne, false},
        {"three columns where two fit", 1, UVellTable::MaxCols - 2, false, M::timAfterThree, false},
        {"the last row that fits", UVellTable::MaxRows - 3, 1, true, M::timBeforeThree, true},
        {"a row past the row limit", UVellTable::MaxRows, 1, true, M::timAfterOne, false},
        {"a row past the cell limit", 1000, 100, true, M::timAfterOne, false},
        {"a column past the cell limit", 200, 500, false, M::timAfterOne, false},
    };
    for (const TCase& c : cases) {
        // The cells are stored here because a large grid without them would be refused by reading
        // before the insertion is tried.
        TModelFixture m(GridXml(c.Rows, c.Cols, true).c_str());
        ASSERT_TRUE(m.Problem.isEmpty()) << c.Name << ": " << m.Problem.toStdString();
        // InsertRefusal gives an empty text when the insertion is allowed, and it has to agree
        // with what InsertRow and InsertCol then do.
        EXPECT_EQ(m.Structure.InsertRefusal(c.Mode, c.InsertRows).isEmpty(), c.Inserted) << c.Name;
        QList<int> at{0};
        EXPECT_EQ(c.InsertRows ? m.Structure.InsertRow(at, c.Mode) : m.Structure.InsertCol(at, c.Mode), c.Inserted)
            << c.Name;
        const int added = !c.Inserted ? 0 : (c.Mode == M::timAfterThree || c.Mode == M::timBeforeThree) ? 3 : 1;
        EXPECT_EQ(m.Service.BraceGrid().RowCount(), c.Rows + (c.InsertRows ? added : 0)) << c.Name;
        EXPECT_EQ(m.Service.BraceGrid().ColCount(), c.Cols + (c.InsertRows ? 0 : added)) << c.Name;
        // Holds for refused insertions too: they leave a table that still writes and reads.
        TModelFixture again(m.Xml().c_str());
        EXPECT_TRUE(again.Problem.isEmpty()) << c.Name << ": " << again.Problem.toStdString();
    }
}

// A row or column never becomes lower or narrower than reading accepts.
TEST(TableXmlTest, SizesStayWhatReadingAccepts)
{
    TModelFixture m;
    m.Sizes({30, 30}, {100, 100});
    EXPECT_FALSE(m.Structure.ChangeRowHeights({0}, 0.5f));
    m.Structure.ChangeColWidths(0, 0.5f);
    EXPECT_EQ(100, m.Service.BraceGrid().ColWidths().front()) << "a divider drag stops at the narrowest column";
    // The last row takes the whole difference: a table of 60 brought to 10 would leave it 30 - 50
    // = -20.
    EXPECT_FALSE(m.Structure.ChangeTableHeight(10)) << "the last row would be -20 high";
    // A height of 1 is the lowest that reading accepts, so it has to come back unchanged after
    // writing.
    EXPECT_TRUE(m.Structure.ChangeRowHeights({1}, 1));
    TModelFixture again(m.Xml().c_str());
    EXPECT_TRUE(again.Problem.isEmpty()) << again.Problem.toStdString();
    EXPECT_EQ(QList<float>({30, 1}), again.Service.BraceGrid().RowHeights());
}

TEST(TableSelectionTest, ClickShiftAndCtrl)
{
    TModelFixture m;
    QList<int> cols{2};
    m.Structure.InsertCol(cols, TTableInsertMode::timAfterThree);
    ASSERT_EQ(6, m.Service.BraceGrid().ColCount());

    // Column 0 ends at 180, so this point lies exactly on the divider, halfway down row 0.
    m.Selector.SelectCell(180, 15, TTableSelectMode::tsmNormal);
    EXPECT_TRUE(m.Selected().isEmpty()) << "a click on a divider selects nothing";
    m.Click(0, 1);
    EXPECT_EQ(m.Cell(0, 1), m.Selector.GetEditingCell());
    // The plain click on (0, 1) set the anchor, and each shift click spans from there: first four
    // cells of row 0, then two rows of four. With a range chosen there is no cell being edited.
    m.Click(0, 4, TTableSelectMode::tsmShift);
    EXPECT_EQ(QList<TIndex>({{0, 1}, {0, 2}, {0, 3}, {0, 4}}), m.Selected());
    m.Click(1, 4, TTableSelectMode::tsmShift);
    EXPECT_EQ(8, m.Selected().size()) << "extends from the same anchor";
    EXPECT_FALSE(m.Selector.GetEditingCell());

    // A ctrl click inside a range takes the clicked cell out, 8 - 1 = 7, and a second one puts it
    // back.
    m.Click(1, 2, TTableSelectMode::tsmCtrl);
    EXPECT_EQ(7, m.Selected().size()) << "the range became single cells without the clicked one";
    EXPECT_FALSE(m.Selected().contains(TIndex{1, 2}));
    m.Click(1, 2, TTableSelectMode::tsmCtrl);
    EXPECT_TRUE(m.Selected().contains(TIndex{1, 2}));

    m.Selector.SelectRow(2, TTableSelectMode::tsmNormal);
    // Row 2 was chosen as a row, so its six cells stay together and the row still counts as
    // selected.
    m.Click(2, 0, TTableSelectMode::tsmCtrl);
    EXPECT_EQ(6, m.Selected().size()) << "a cell of a chosen row does not toggle";
    EXPECT_EQ(QList<int>({2}), m.Selector.SelectedRowIndexes());

    m.Selector.SelectCol(3, TTableSelectMode::tsmNormal);
    // A chosen column runs through all three rows, so the row indexes taken from its cells name
    // each of them.
    EXPECT_EQ(QList<int>({0, 1, 2}), m.Selector.GetRowIndexesByCells());
    m.Selector.SelectAll();
    EXPECT_TRUE(m.Selector.IsSelectedAll());
    EXPECT_EQ(18, m.Selected().size());
}

TEST(TableSelectionTest, DragsAndUnknownTypes)
{
    TModelFixture m;
    // The click sets the cell from which the drag below starts.
    m.Click(1, 0);
    const QPointF start = m.Centre(1, 0);
    // Three to the side of the centre is still inside the column of 180, so the selection does not
    // change and the answer is false.
    EXPECT_FALSE(m.Selector.SelectRangeByMove(float(start.x() + 3), float(start.y()), TTableSelectType::tstCell))
        << "still inside the first cell";
    const QPointF end = m.Centre(1, 2);
    EXPECT_TRUE(m.Selector.SelectRangeByMove(float(end.x()), float(end.y()), TTableSelectType::tstCell));
    EXPECT_EQ(QList<int>({1}), m.Selector.SelectedRowIndexes()) << "a dragged whole row counts as selected";
    EXPECT_EQ(QRectF(0, 30, 540, 30), m.Selector.SelectedRangeRect());
    // Ends the drag before another one is tried. Dragging works for cells and rows here; tstAll is
    // no type to drag with and throws.
    m.Selector.MoveOver();
    EXPECT_THROW(m.Selector.SelectRangeByMove(1, 1, TTableSelectType::tstAll), std::exception);

    m.Selector.SelectRow(0, TTableSelectMode::tsmNormal);
    // The height of 75 falls into row 2, which runs from 60 to 90. The drag began at the chosen
    // row 0, so row 1 between them is taken as well.
    EXPECT_TRUE(m.Selector.SelectRangeByMove(10, 75, TTableSelectType::tstRow));
    EXPECT_EQ(QList<int>({0, 1, 2}), m.Selector.SelectedRowIndexes());
}
