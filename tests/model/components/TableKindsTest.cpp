// The table kind on a page: its element, drawing, sizing, cell properties
// and row links in run mode.
#include "KindTestSupport.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellLinksData.h"

#include "base/texts/UMessageID.h"
#include "common/InteractionsRegistration.h"

#include <gtest/gtest.h>

using namespace KindTest;
using UVellTable::TTableCell;

namespace {

// The English texts the table kinds use, when no language is loaded.
void UseEnglishTableTexts()
{
    // Tests below compare against these texts: "Row %d" has to yield the items "Row 1", "Row 2"
    // and "Row 3" of a new table.
    const std::pair<TVellMessageID, const char*> texts[] = {
        {TVellMessageID::msgComDefaultTextTable, "Column 1,Column 2,Column 3"},
        {TVellMessageID::msgComInteractiveTextTable, "Row %d"},
        {TVellMessageID::msgComDefaultTextDataGrid,
         "Name ^, Age ^v, Date of Birth v\r\nAnna, 28, 05/12/1996, [x]\r\nBen, 35, 11/03/1989, [x]\r\n"
         "Carla, 42, 07/21/1982, []\r\nDavid, 19, 01/30/2005, [x]\r\nEmma, 31, 09/08/1993, [x]\r\n{4,2R,4R,2C}"},
    };
    // Fills in just the messages that are still empty, so a loaded language keeps its own texts
    // and a repeated call changes nothing. The texts are global and stay set after the test that
    // asked for them.
    for (const auto& [id, text] : texts)
        if (MessageText(id).isEmpty())
            MessageTexts[MessageIndex(id)] = QString::fromUtf8(text);
}

// The colour drawn at a point given in component units. The point is scaled by the zoom and cut to
// whole pixels: (300, 30.2) at zoom 2 reads pixel (600, 60). Alpha is forced to opaque because
// qRgb, which the tests compare with, gives opaque values.
QRgb Pixel(const QImage& image, QPointF at, qreal zoom)
{
    return image.pixel(int(at.x() * zoom), int(at.y() * zoom)) | 0xFF000000;
}

// Selects by position, through the middle of the cell so that the point stays clear of the
// dividers. In a new table of 540 x 90, cell (1, 1) is hit at (270, 45).
void SelectCellAt(TVellTable& table, int row, int col)
{
    const QPointF centre = table.PropertyService().BraceGrid().GetCellArea(row, col).center();
    table.SelectCell(float(centre.x()), float(centre.y()), TTableSelectMode::tsmNormal);
}

} // namespace

TEST(TableKind, NewTableHasThreeTitledRows)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    ASSERT_TRUE(table);
    EXPECT_EQ(QSizeF(540, 90), table->Size());
    EXPECT_EQ(QStringList({"Row 1", "Row 2", "Row 3"}), table->Items());
    EXPECT_EQ(3, table->Links()->Count());
    // A row's link covers the whole width of the table. Link 1 belongs to the second row, so it
    // starts at 1 x 30 and is 30 high.
    EXPECT_EQ(QRectF(0, 30, 540, 30), table->Links()->AreaRect(1));
    EXPECT_TRUE(table->BorderVisible());
    EXPECT_EQ(1, table->Thickness()->Value());
    // Going through the base pointer makes this a run-time lookup, as for code that holds only a
    // component and asks whether it is a table.
    EXPECT_TRUE(dynamic_cast<ITable*>(static_cast<TVellComponent*>(table)));
}

TEST(TableKind, EveryValueSurvivesTheElementRoundTrip)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    TRange thickness(3, 1, 5, 1);
    table->SetThickness(&thickness);
    table->SetDashMode(TVellStrokeDash::SdDash);
    table->SetBorderColor(0xFF112233);
    // The cell setters below act on the selection, so the cell has to be selected before any of
    // them is called.
    SelectCellAt(*table, 1, 1);
    table->SetCellColor(0xFFFFEE00);
    table->SetCellTextColor(0xFF0000FF);
    // Larger than the 12 a table starts with, so the row has to grow. The height of the copy is
    // checked for this at the end.
    table->SetCellTextSize(20);
    table->SetCellLineColor(0xFFFF0000);
    table->SetCellLineDashMode(TVellStrokeDash::SdDot);
    table->SetTextHAlign(THoriAlign::HaRight);
    table->SetTextVAlign(TVertAlign::VaBottom);
    TFontStylesEnum styles;
    styles.SetFontStyles(TFontStyle::fsBold | TFontStyle::fsUnderline);
    table->SetCellStylesEnum(&styles);
    table->SetText("Typed");
    EXPECT_EQ(20, table->CellTextSize());
    EXPECT_EQ(THoriAlign::HaRight, table->TextHAlign());

    const pugi::xml_node element = table->XmlNode();
    EXPECT_EQ("3", Child(element, "thickness"));
    EXPECT_EQ("SdDash", Child(element, "dashMode"));
    TVellComponent* copy = ExpectSameElementAfterReadBack(page, *table);
    auto* back = dynamic_cast<TVellTable*>(copy);
    ASSERT_TRUE(back);
    const TTableCell* cell = back->PropertyService().MatrixMap().GetCell(1, 1);
    EXPECT_EQ("Typed", cell->Text);
    EXPECT_EQ(0xFFFFEE00u, cell->BackColor);
    EXPECT_EQ(TFontStyle::fsBold | TFontStyle::fsUnderline, cell->FontStyles());
    // The line colour was set on cell (1, 1) but is read here as the right border of its left
    // neighbour. The line between two cells must look the same from both sides.
    EXPECT_EQ(0xFFFF0000u, back->PropertyService().MatrixMap().GetCell(1, 0)->RightBorderLine()->Color);
    EXPECT_GT(back->Height(), 90) << "the row grew for the larger text";
}

TEST(TableKind, MissingBorderValuesReadAsTheirLeast)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    pugi::xml_document doc;
    // Works on a copy of the element, so removing children leaves the first table's own element
    // whole.
    pugi::xml_node element = doc.append_copy(table->XmlNode());
    element.remove_child("thickness");
    element.remove_child("dashMode");
    auto* copy = page.New<TVellTable>("Table");
    copy->ComXMLToProperty(element);
    EXPECT_EQ(1, copy->Thickness()->Value()) << "not 0, below the range";
    EXPECT_EQ(TVellStrokeDash::SdSolid, copy->DashMode());
}

TEST(TableKind, CellPropertiesNeedASelectedCell)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    // The content text covers the whole table, so comparing it shows a change in any cell, not
    // just in one that the test happens to look at.
    const QString before = table->TableContent();
    table->SetCellTextSize(30);
    EXPECT_EQ(before, table->TableContent()) << "nothing is selected";
    EXPECT_EQ(90, table->Height());
    EXPECT_EQ(12, table->CellTextSize());
    EXPECT_FALSE(table->ClearSelectedCells());
}

TEST(TableKind, DrawsCellsDividersAndBorderInEachSkinAndZoom)
{
    for (TVellComponentSkinType skin :
         {TVellComponentSkinType::McNone, TVellComponentSkinType::McSketch, TVellComponentSkinType::McWireframe}) {
        UseEnglishTableTexts();
        TKindPage page(TVellPlatform::MtDesktop, skin);
        auto* table = page.New<TVellTable>("Table");
        SelectCellAt(*table, 2, 2);
        table->SetCellColor(0xFF00FF00);
        table->SetBorderColor(0xFF0000FF);
        for (qreal zoom : {1.0, 2.0}) {
            // The tens of the trace number tell the skin and the units the zoom, so a failure
            // inside the loops can be placed.
            SCOPED_TRACE(int(skin) * 10 + int(zoom));
            const QImage image = Draw(*table, zoom);
            EXPECT_EQ(qRgb(0, 255, 0), Pixel(image, {450, 75}, zoom)) << "the cell's own colour";
            EXPECT_EQ(qRgb(255, 255, 255), Pixel(image, {300, 45}, zoom));
            // The first divider lies at y 30. The sample at 30.2 lands on pixel 30 at zoom 1 and
            // on pixel 60 at zoom 2, the first pixel at or below the boundary in both.
            EXPECT_EQ(qRgb(0xC5, 0xC5, 0xC5), Pixel(image, {300, 30.2}, zoom)) << "a divider";
            EXPECT_EQ(qRgb(0, 0, 255), Pixel(image, {300, 0.2}, zoom)) << "the outer border";
        }
    }
}

TEST(TableKind, SizeFollowsTheColumns)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    table->SetWidth(600);
    EXPECT_EQ(QList<float>({200, 200, 200}), table->ColumnWidths());
    // The extra 30 over the height of 90 goes to the last row alone, 30 + 30 = 60, while a new
    // width is shared by the columns.
    table->SetHeight(120);
    EXPECT_EQ(QList<float>({30, 30, 60}), table->RowHeights()) << "through the last row";
    table->SetWidth(600);
    EXPECT_EQ(QList<float>({200, 200, 200}), table->ColumnWidths());
    // Three columns of 20 give the 60. The height is the first two rows as they are plus 20 for
    // the last one: 30 + 30 + 20 = 80.
    EXPECT_EQ(QSizeF(60, 80), table->ComMinSize()) << "20 per column; the last row keeps 20";
    table->SetWidth(10);
    EXPECT_GE(table->Width(), 60);
}

TEST(TableKind, StructureEditsClearTheSelectionAndKeepRowLinks)
{
    // Time moves only when the test advances it, so the length of a press and the gap between
    // clicks do not depend on the machine.
    Rtl::TManualClockScope clock;
    UseEnglishTableTexts();
    TKindPage page;
    RegisterInteractions();
    auto* table = page.New<TVellTable>("Table");
    // Links are made when first asked for, by the interactions registered
    // then.
    auto* links = dynamic_cast<TVellLinks*>(table->Links());
    UnregisterInteractions();
    ASSERT_TRUE(links);
    links->Link(1)->ChangeTargetPageID("PageTwo");
    QList<int> followed;
    table->OnTriggerLinkEvent = [&](TVellComponent*, int index) { followed << index; };
    Draw(*table, 1);
    // A full click in run mode, which both the layer and the table have to be in. The long advance
    // at the end keeps this click apart from the next one, and preview is switched off again so
    // that the structure edits run in editing mode.
    const auto click = [&](QPointF at) {
        page.Layer.Preview = true;
        table->SetIsPreview(true);
        table->MouseMove({}, at.x(), at.y());
        table->MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        clock.Advance(20);
        table->MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        clock.Advance(1000);
        table->SetIsPreview(false);
        page.Layer.Preview = false;
    };
    click({100, 45});
    EXPECT_EQ(QList<int>({1}), followed) << "row 2 fires its own link";

    table->SelectRow(2, TTableSelectMode::tsmNormal);
    // The new row takes index 0 and pushes the others down by one, so the linked row goes from 1
    // to 2.
    ASSERT_TRUE(table->InsertRow(0, TTableInsertMode::timBeforeOne));
    EXPECT_TRUE(table->PropertyService().MatrixMap().GetCell(0, 0)->Text.isEmpty());
    EXPECT_TRUE(table->SelectedRowIndexes().isEmpty()) << "nothing selected names a moved row";
    EXPECT_EQ(4, table->Links()->Count());
    EXPECT_EQ("PageTwo", table->Links()->TargetPageID(2)) << "the link moved with its row";
    // Items are numbered by position, so the inserted row becomes "Row 1" and the linked row is
    // now "Row 3", although its link came along unchanged.
    EXPECT_EQ(QStringList({"Row 1", "Row 2", "Row 3", "Row 4"}), table->Items());
    followed.clear();
    click({100, 75});
    EXPECT_EQ(QList<int>({2}), followed);

    table->SelectRow(1, TTableSelectMode::tsmNormal);
    // Removes the row that was first before the insertion. The linked row below it moves up from 2
    // to 1 and must bring its target page with it.
    ASSERT_TRUE(table->DeleteRow(1));
    EXPECT_EQ(3, table->Links()->Count());
    EXPECT_EQ("PageTwo", table->Links()->TargetPageID(1));
    EXPECT_FALSE(table->IsSelectedAll());
    EXPECT_TRUE(table->SelectedMuitRects().isEmpty());
}

// A refused stored table shows the empty stand-in, but no edit starts from
// it: the stored table is what the table holds, gives and writes back until
// a table that reads replaces it.
TEST(TableKind, RefusedStoredTableOpensEmptyRefusesEditsAndIsWrittenBack)
{
    UseEnglishTableTexts();
    TKindPage page;
    auto* table = page.New<TVellTable>("Table");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(table->XmlNode());
    // A row count that is no number makes the table unreadable. The word "seven" also serves as a
    // marker: finding it later shows that the stored table is still held.
    element.child("cells").first_child().attribute("rows").set_value("seven,7");
    const std::string stored = XmlText(element);
    auto* copy = page.New<TVellTable>("Table");
    copy->ComXMLToProperty(element);
    EXPECT_FALSE(copy->TableLoadProblem().isEmpty());
    EXPECT_EQ(3, copy->RowHeights().size());
    // The copy was created with an ID of its own. Taking over the first table's ID lets the two
    // elements be compared as whole texts.
    copy->_ResetID_(table->ID());
    EXPECT_EQ(stored, XmlText(copy->XmlNode())) << "written back unchanged";
    const QString held = copy->TableContent();
    EXPECT_TRUE(held.contains("seven")) << "the stored table, not the stand-in";
    // These are edits that would work on a table that reads. Here the selection, the text, the new
    // row and the column width must leave the stored table as it is.
    copy->SelectCell(10, 10, TTableSelectMode::tsmNormal);
    copy->SetText("edited");
    EXPECT_FALSE(copy->InsertRow(0, TTableInsertMode::timAfterOne));
    EXPECT_FALSE(copy->ChangeColWidth(0, 90));
    copy->SetSize(QSizeF(700, 120));
    EXPECT_FALSE(copy->TableLoadProblem().isEmpty());
    EXPECT_EQ(3, copy->RowHeights().size());
    EXPECT_NE(std::string::npos, XmlText(copy->XmlNode()).find("seven")) << "edits and a resize keep it";
    EXPECT_EQ(std::string::npos, XmlText(copy->XmlNode()).find("edited"));

    // Undo gives the table what it held: still the stored table.
    copy->SetTableContent(held);
    EXPECT_FALSE(copy->TableLoadProblem().isEmpty());
    EXPECT_EQ(copy->TableContent(), held);
    // A table that reads replaces it on purpose.
    copy->SetTableContent(table->TableContent());
    EXPECT_TRUE(copy->TableLoadProblem().isEmpty());
    EXPECT_EQ(std::string::npos, XmlText(copy->XmlNode()).find("seven"));
}
