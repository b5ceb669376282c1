/*
 * Checks the helpers that fill tables and texts with sample data, draw password dots and hold
 * auto-sized text in position. Grids are compared through Rows, which turns a table into one
 * string per row. The texter test replaces a paragraph list that is shared by the whole program
 * and puts it back at the end. Dots are counted by scanning a rendered image, and the label test
 * compares the position after a width change for each alignment.
 */
#include "ComTestKinds.h"

#include "base/core/Error.h"
#include "model/components/core/UVellAutoFiller.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellTextComponent.h"
#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ComTest;

namespace {

// Joins the cells of each row with blanks and shows an invalid cell as a dash, so a row holding 3,
// two gaps and 9 reads "3 - - 9". Dashes at the end are dropped, which leaves padding after the
// last value out of the comparison.
QStringList Rows(const TGridData& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        // Wider than any row here; a row ends at its last valid cell.
        QStringList cells;
        for (int c = 0; c < 8; ++c) {
            const QVariant cell = grid.GetCell(r, c);
            cells << (cell.isValid() ? cell.toString() : QStringLiteral("-"));
        }
        while (!cells.isEmpty() && cells.last() == QLatin1String("-"))
            cells.removeLast();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

TEST(GridData, FitsRowByRowOrColumnByColumn)
{
    const QList<QVariant> five{1, 2, 3, 4, 5};
    TGridData grid;
    // The count is the number of columns: five values in 2 columns need 3 rows, the last one
    // holding only the 5.
    grid.FitData(five, 2, TGridData::TDataFitMode::dfLefRight);
    EXPECT_EQ(QStringList({"1 2", "3 4", "5"}), Rows(grid));
    // The shape stays 2 columns by 3 rows, but the first column now takes 1, 2, 3 and the second
    // 4, 5.
    grid.FitData(five, 2, TGridData::TDataFitMode::dfTopBottom);
    EXPECT_EQ(QStringList({"1 4", "2 5", "3"}), Rows(grid));

    EXPECT_THROW(grid.FitData(five, 0, TGridData::TDataFitMode::dfLefRight), EPlainError);
    EXPECT_EQ(QStringList({"1 4", "2 5", "3"}), Rows(grid)) << "a bad count leaves the table";
}

TEST(GridData, CellsOutsideAreInvalidAndSettingPadsTheRow)
{
    TGridData grid;
    grid.FitData(QList<QVariant>{1, 2, 3}, 2, TGridData::TDataFitMode::dfLefRight);
    EXPECT_FALSE(grid.GetCell(1, 1).isValid());
    EXPECT_FALSE(grid.GetCell(5, 0).isValid());
    EXPECT_FALSE(grid.GetCell(0, -1).isValid());

    // Row 1 holds only the 3, so setting column 3 fills columns 1 and 2 with invalid cells first.
    grid.SetCell(1, 3, 9);
    EXPECT_EQ(QStringList({"1 2", "3 - - 9"}), Rows(grid));
    // The grid has two rows, so the 8 lands in row 2, directly after them, and not in row 7.
    grid.SetCell(7, 0, 8);
    EXPECT_EQ(QStringList({"1 2", "3 - - 9", "8"}), Rows(grid)) << "a row far past the end adds one row";
}

TEST(AutoFillTexter, GivesOneSampleParagraphWithALineBreak)
{
    // The list is static and other tests see it too. The checks below are EXPECT and not ASSERT,
    // so a failed one still reaches the line that restores it.
    const QStringList saved = TVellAutoFillTexter::Paragraphs();
    // With a single paragraph in the list the result is the same whichever one is picked.
    TVellAutoFillTexter::SetParagraphs({QStringLiteral("Only one.")});
    EXPECT_EQ("Only one.\r\n", TVellAutoFillTexter::MakeText());
    TVellAutoFillTexter::SetParagraphs({});
    EXPECT_EQ("", TVellAutoFillTexter::MakeText());

    const QString folder = TestSupport::NewTempFolder();
    // The blank line must vanish, and the second line must lose its outer blanks and its carriage
    // return.
    TestSupport::WriteAll(folder + "/para.dat", "First line.\n\n  Second line.  \r\n");
    EXPECT_EQ(QStringList({"First line.", "Second line."}), TVellAutoFillTexter::LoadParagraphs(folder + "/para.dat"));
    EXPECT_TRUE(TVellAutoFillTexter::LoadParagraphs(folder + "/missing.dat").isEmpty());
    // The shipped samples are read from the program's "dat" folder.
    EXPECT_GE(TVellAutoFillTexter::LoadParagraphs(TestSupport::FixturePath("../../resources/dat/paraDemo.dat")).size(),
              5);
    TVellAutoFillTexter::SetParagraphs(saved);
}

TEST(PasswordDots, OneDotPerCharacterCutAtTheRightEdge)
{
    // Dots start at 0, 7, 14, 21 and 28 in a width of 40; a sixth would run from 35 to 41 and is
    // left out. Three dots take 3 * 7 = 21, so they start at 40 - 21 = 19 when trailing and at (41
    // - 21) / 2 = 10 when centred.
    struct {
        const char* text;
        Fmx::TTextAlign align;
        int width;
        int dots;
        int firstLeft;
    } cases[] = {
        {"abcdefgh", Fmx::TTextAlign::Leading, 40, 5, 0},
        {"abc", Fmx::TTextAlign::Trailing, 40, 3, 19},
        {"abc", Fmx::TTextAlign::Center, 41, 3, 10},
        {"", Fmx::TTextAlign::Leading, 40, 0, -1},
    };
    for (const auto& c : cases) {
        QImage image(c.width, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read below.
            QPainter painter(&image);
            Fmx::TCanvas canvas(painter);
            canvas.Font().Size = 14; // dots of 6 placed 7 apart
            canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, 0xFF000000);
            DrawPasswordDots(canvas, QRectF(0, 0, c.width, 20), QString::fromLatin1(c.text), c.align, 1);
        }
        // Count dots along the middle row.
        int dots = 0, firstLeft = -1;
        bool inside = false;
        // A dot is counted where ink begins after a gap. Dots 6 wide and 7 apart leave only one
        // pixel between them, so the alpha threshold has to tell a soft edge from real ink.
        for (int x = 0; x < c.width; ++x) {
            const bool ink = image.pixelColor(x, 10).alpha() > 128;
            if (ink && !inside) {
                ++dots;
                if (firstLeft < 0)
                    firstLeft = x;
            }
            inside = ink;
        }
        EXPECT_EQ(c.dots, dots) << c.text << " " << c.width;
        if (c.dots > 0)
            EXPECT_NEAR(c.firstLeft, firstLeft, 1) << c.text;
    }
}

// A text kind that sizes itself to a given width, as auto-sized labels do.
class TAutoLabel : public TVellTextComponent {
public:
    using TVellTextComponent::TVellTextComponent;
};

TEST(AutoSizeAnchor, KeepsTheAlignedEdgeWhenTheWidthChanges)
{
    TFakePageLayer layer;
    auto root = NewRoot(&layer);
    // The text lost 80 - 60 = 20 of its width. Right alignment moves X by all 20 to 120, centring
    // by half to 110, and left alignment leaves it at 100.
    struct {
        THoriAlign align;
        float expectedX;
    } cases[] = {{THoriAlign::HaRight, 120}, {THoriAlign::HaCenter, 110}, {THoriAlign::HaLeft, 100}};
    for (const auto& c : cases) {
        auto* label = NewCom<TAutoLabel>(*root, &layer, QStringLiteral("Label"));
        label->SetTextHAlign(c.align);
        label->SetIsAutoSize(true);
        label->SetX(100);
        label->SetWidth(60); // the text shrank from 80 to 60
        KeepAutoSizeTextAnchor(*label, 80);
        EXPECT_EQ(c.expectedX, label->X()) << int(c.align);
        label->SetIsAutoSize(false);
        label->SetX(100);
        KeepAutoSizeTextAnchor(*label, 80);
        EXPECT_EQ(100, label->X()) << "only auto-sized texts move";
    }
}
