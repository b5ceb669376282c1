// The data grid on a page: its default text, its element, drawing, sizing
// and row links in run mode.
#include "KindTestSupport.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/kinds/tables/UVellComExtsDataGrid.h"

#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// The English texts the table kinds use, when no language is loaded.
void UseEnglishDataGridTexts()
{
    // In the grid text the first line is the header, the following lines are rows with cells split
    // at commas, and a last line in braces sets up the columns. The counts and widths expected
    // below depend on this text.
    const std::pair<TVellMessageID, const char*> texts[] = {
        {TVellMessageID::msgComDefaultTextTable, "Column 1,Column 2,Column 3"},
        {TVellMessageID::msgComInteractiveTextTable, "Row %d"},
        {TVellMessageID::msgComDefaultTextDataGrid,
         "Name ^, Age ^v, Date of Birth v\r\nAnna, 28, 05/12/1996, [x]\r\nBen, 35, 11/03/1989, [x]\r\n"
         "Carla, 42, 07/21/1982, []\r\nDavid, 19, 01/30/2005, [x]\r\nEmma, 31, 09/08/1993, [x]\r\n{4,2R,4R,2C}"},
    };
    // A text is filled in only where none is present, so a loaded language is kept and calling
    // this again in each test changes nothing.
    for (const auto& [id, text] : texts)
        if (MessageText(id).isEmpty())
            MessageTexts[MessageIndex(id)] = QString::fromUtf8(text);
}

} // namespace

TEST(DataGridKind, DefaultTextLaysOutRowsColumnsAndLinks)
{
    UseEnglishDataGridTexts();
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    ASSERT_TRUE(grid);
    EXPECT_EQ(QSizeF(400, 200), grid->Size());
    EXPECT_EQ(6, grid->RowCount()) << "a header and five rows; the configuration line is no row";
    EXPECT_EQ(4, grid->ColumnCount());
    // The text has seven lines, but the last one configures the columns, so six rows get a link.
    EXPECT_EQ(6, TTitledInteractions::LinksOf(*grid).Items.size()) << "no link for the configuration line";
    const QList<int> widths = grid->ColumnWidths();
    // The ratios add up to 12, so a width of 400 gives 400 * 4 / 12 = 133.3 and 400 * 2 / 12 =
    // 66.7, rounded to 133 and 67, which together fill the width exactly.
    EXPECT_EQ(QList<int>({133, 67, 133, 67}), widths) << "ratios 4 : 2 : 4 : 2";
    // The R comes from the second entry, 2R, of the configuration line: the number is the width
    // ratio and the letter the alignment.
    EXPECT_EQ(QChar('R'), grid->Columns()[1].Align);

    grid->SetText(QStringLiteral("{1,1}"));
    EXPECT_EQ(1, grid->RowCount()) << "an empty first row";

    EXPECT_EQ(QList<int>({200, 200}), grid->ColumnWidths());
}

// A text of nothing but the configuration line: the grid makes its empty
// row as any row, with a link and an interaction entry.
TEST(DataGridKind, AConfigurationLineAloneGetsAnEmptyRowWithItsLinkAndEntry)
{
    UseEnglishDataGridTexts();
    TTitledInteractions interactions;
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    ASSERT_TRUE(grid);
    grid->SetText(QStringLiteral("{1,1}"));
    EXPECT_EQ(1, grid->RowCount());
    ASSERT_NE(grid->Links(), nullptr);
    EXPECT_EQ(1, grid->Links()->Count()) << "the empty row has its link";
    ASSERT_NE(grid->InteractiveEntries(), nullptr);
    EXPECT_EQ(1, grid->InteractiveEntries()->Count()) << "and its interaction entry";
    // The new empty row goes in front of the configuration line, which has to stay last to be read
    // as one.
    EXPECT_TRUE(grid->Text().endsWith(QStringLiteral("{1,1}")));
}

TEST(DataGridKind, ValuesSurviveTheElementRoundTrip)
{
    UseEnglishDataGridTexts();
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    grid->SetText(QStringLiteral("A ^,B\r\n1,[x]\r\n2,()\r\n{1,0}"));
    grid->SetShowHLine(true);
    grid->SetShowVLine(false);
    grid->SetIsShowHead(false);
    grid->SetIsInterlace(false);
    grid->SetInterlaceColor(0xFF102030);
    grid->SetSeparatorColor(0xFF405060);
    grid->SetHeaderColor(0xFF708090);
    grid->SetHeaderTextColor(0xFFA0B0C0);
    // The range arguments start with the value, then the lowest and highest allowed: 40 within 16
    // to 200 for rows, 30 within 1 to 1000 for the header.
    TRange item(40, 16, 200, 1), header(30, 1, 1000, 1);
    grid->SetItemHeight(&item);
    grid->SetDataGridHeaderHeight(&header);
    Draw(*grid, 1);
    const pugi::xml_node element = grid->XmlNode();
    EXPECT_EQ("True", Child(element, "showHLine"));
    EXPECT_EQ("40", Child(element, "itemHeight"));
    // Colours are stored as unsigned decimal numbers including their alpha: 0xFF405060 is
    // 4282404960.
    EXPECT_EQ("4282404960", Child(element, "separatorColor"));
    EXPECT_EQ("False", Child(element, "showVLine"));
    auto* copy = dynamic_cast<TVellDataGrid*>(ExpectSameElementAfterReadBack(page, *grid));
    ASSERT_TRUE(copy);
    EXPECT_EQ(3, copy->RowCount());
    EXPECT_EQ(40, copy->ItemHeight()->Value());
}

TEST(DataGridKind, AReadGridIsMeasuredWithTheSettingsItWasSavedWith)
{
    // A grid being read gets its text before its font and item height: it
    // is measured once they are all read.
    UseEnglishDataGridTexts();
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    grid->SetIsAutoSize(true);
    grid->SetTextSize(22);
    TRange item(37, 16, 200, 1);
    grid->SetItemHeight(&item);
    // The text mixes padded cells, an accented word and an empty last cell, so trimming and
    // encoding are tested along with the measuring.
    grid->SetText(QStringLiteral("A rather wide heading,B\r\n1,  two  \r\n\u00e9t\u00e9,\r\n{3,1}"));
    const QSizeF size = grid->Size();
    ASSERT_GT(size.width(), 200);
    auto* copy = dynamic_cast<TVellDataGrid*>(ExpectSameElementAfterReadBack(page, *grid));
    ASSERT_TRUE(copy);
    // Had the copy been measured as soon as its text arrived, it would have used the default font
    // instead of size 22, and its size and column widths would differ.
    EXPECT_EQ(size, copy->Size());
    EXPECT_EQ(grid->ColumnWidths(), copy->ColumnWidths());
    EXPECT_EQ(3, copy->RowCount());
    EXPECT_EQ(QStringList({"1", "two"}), copy->CellItems()[1]) << "cells are trimmed";
    EXPECT_EQ(Draw(*grid, 1), Draw(*copy, 1));
}

TEST(DataGridKind, DrawsHeaderInterlaceAndMarksInEachSkin)
{
    for (TVellComponentSkinType skin :
         {TVellComponentSkinType::McNone, TVellComponentSkinType::McSketch, TVellComponentSkinType::McWireframe}) {
        UseEnglishDataGridTexts();
        TKindPage page(TVellPlatform::MtDesktop, skin);
        auto* grid = page.New<TVellDataGrid>("DataGrid");
        for (qreal zoom : {1.0, 2.0}) {
            // The trace packs both loop values into one number: the last digit is the zoom, the
            // digits before it the skin.
            SCOPED_TRACE(int(skin) * 10 + int(zoom));
            const QImage image = Draw(*grid, zoom);
            // The alpha bits are forced on so that only the colour is compared. Sample points are
            // given for zoom 1 and multiplied by the zoom, so both sizes are probed at the same
            // spot of the grid.
            EXPECT_EQ(qRgb(0x99, 0x99, 0x99), image.pixel(int(20 * zoom), int(3 * zoom)) | 0xFF000000)
                << "the header";
            EXPECT_EQ(qRgb(0xEE, 0xEE, 0xEE), image.pixel(int(150 * zoom), int(26 * zoom)) | 0xFF000000)
                << "the first row under the header is interlaced";
            EXPECT_EQ(qRgb(0xFF, 0xFF, 0xFF), image.pixel(int(150 * zoom), int(52 * zoom)) | 0xFF000000);
        }
    }
}

// Time moves only through the manual clock here, so the press, the release and whatever follows
// the click run at fixed moments and the result does not depend on the machine's speed.
TEST(DataGridKind, AutoSizeAndRunModeRowLinks)
{
    Rtl::TManualClockScope clock;
    UseEnglishDataGridTexts();
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    grid->SetText(QStringLiteral("Head\r\nOne\r\nTwo\r\nThree"));
    Draw(*grid, 1);
    ASSERT_EQ(4, grid->RowRects().size());
    // The header takes 22 and a row 25, so the row at index 2 starts at 22 + 25 = 47.
    EXPECT_EQ(QRectF(0, 47, 400, 25), grid->RowRects()[2]);
    TTitledInteractions::LinksOf(*grid).Items[2].TargetPageID = "P2";
    QList<int> followed;
    grid->OnTriggerLinkEvent = [&](TVellComponent*, int index) { followed << index; };
    const QPointF at = grid->RowRects()[2].center();
    page.Layer.Preview = true;
    grid->SetIsPreview(true);
    grid->MouseMove({}, at.x(), at.y());
    grid->MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
    clock.Advance(20);
    grid->MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
    // The link is checked after another 1000 on the clock, so that work scheduled by the click has
    // run. The list must then hold the row index 2 exactly once.
    clock.Advance(1000);
    EXPECT_EQ(QList<int>({2}), followed);
    grid->SetIsPreview(false);
    page.Layer.Preview = false;

    grid->SetIsAutoSize(true);
    grid->SetText(QStringLiteral("A,B\r\n1,2"));
    // With automatic size the header counts as a row of 25 as well: 2 * 25 = 50, and not 22 + 25 =
    // 47.
    EXPECT_EQ(50, grid->Height()) << "two rows of the item height";
    EXPECT_GT(grid->Width(), 20);
    EXPECT_LT(grid->Width(), 80);
}

// The shown bar takes 14 of the 300 on the right, from 286 to 300, and the two equal columns share
// what is left, 286 / 2 = 143 each instead of 150. It runs beside the body rows down to the bottom
// edge and leaves the header free.
TEST(DataGridKind, AShownScrollBarTakesItsStripBesideTheBodyRows)
{
    UseEnglishDataGridTexts();
    TKindPage page;
    auto* grid = page.New<TVellDataGrid>("DataGrid");
    grid->SetText(QStringLiteral("A,B\r\n1,2\r\n{1,1}"));
    grid->SetSize(QSizeF(300, 200));
    EXPECT_EQ(QList<int>({150, 150}), grid->ColumnWidths());
    grid->SetShowVerticalScrollBar(true);
    Draw(*grid, 1);
    EXPECT_EQ(QList<int>({143, 143}), grid->ColumnWidths());
    const QRectF bar = grid->OwnVScrollBarRect();
    EXPECT_EQ(286, bar.left());
    EXPECT_EQ(300, bar.right());
    EXPECT_GE(bar.top(), 22) << "below the header";
    EXPECT_EQ(200, bar.bottom());
}
