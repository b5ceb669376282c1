// The link-drag controls: the arrow head geometry, the link point's marks
// for the states of its link and entry, and the target page's thumbnail.
#include "common/QtPrinters.h"

#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellArrowLine.h"
#include "ui/editor/UVellLinkDragButton.h"
#include "ui/editor/UVellLinkTargetPageThumbPanel.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellLinksData.h"

#include <QtMath>

#include <gtest/gtest.h>

namespace {

// The head strokes start at the line's end and run back along it, turned by the given angle to
// either side. With length 10 and 30 degrees that is 10 * cos 30 = 8.66 back and 10 * sin 30 = 5
// sideways, so a line ending at (100, 0) gets (91.34, 5) and (91.34, -5).
TEST(ArrowLineTest, HeadStrokesLieAtTheHeadLengthOnBothSides)
{
    struct TCase {
        QPointF Start, End;
        QPointF W1, W2;
    };
    // The order of the two points matters too: W1 and W2 swap sides when the line turns round, as
    // the first and last case show.
    const TCase cases[] = {
        {{0, 0}, {100, 0}, {91.34, 5}, {91.34, -5}},
        // Straight up and straight down in y-down coordinates.
        {{0, 0}, {0, -50}, {5, -41.34}, {-5, -41.34}},
        {{0, 0}, {0, 50}, {-5, 41.34}, {5, 41.34}},
        {{100, 0}, {0, 0}, {8.66, -5}, {8.66, 5}},
    };
    for (const TCase& c : cases) {
        const auto [w1, w2] = ArrowHeadPoints(c.Start, c.End, 10, float(M_PI / 6));
        // The expected points are rounded to two decimals, hence the tolerance of 0.01.
        EXPECT_NEAR(w1.x(), c.W1.x(), 0.01) << ::testing::PrintToString(c.End);
        EXPECT_NEAR(w1.y(), c.W1.y(), 0.01) << ::testing::PrintToString(c.End);
        EXPECT_NEAR(w2.x(), c.W2.x(), 0.01) << ::testing::PrintToString(c.End);
        EXPECT_NEAR(w2.y(), c.W2.y(), 0.01) << ::testing::PrintToString(c.End);
    }
}

class LinkDragButtonTest : public ::testing::Test {
protected:
    // The button gets raw pointers while the fixture keeps ownership, and link and entry share one
    // area.
    LinkDragButtonTest()
    {
        link->Area.SetCoords(QRectF(0, 0, 50, 20));
        entry->Area.SetCoords(QRectF(0, 0, 50, 20));
        button.AttachLink(link.get());
        button.AttachEntry(entry.get());
    }
    // One event in the entry's data is enough for the button to treat the interaction as valid.
    void MakeEntryValid() { entry->Data->EventItems.Add(std::make_unique<TInteractiveEvent>()); }

    // Held by pointer so that a test can free the link while the button is still attached to it.
    // The button is declared last and therefore destroyed before the link and the entry.
    std::unique_ptr<TVellLink> link = std::make_unique<TVellLink>();
    std::unique_ptr<TInteractiveEntry> entry = std::make_unique<TInteractiveEntry>();
    TVellLinkDragButton button;
};

// The states build on each other: target, then pointer, then valid entry, each added without
// resetting the one before.
TEST_F(LinkDragButtonTest, MarkColoursFollowTheLinkTheEntryAndThePointer)
{
    EXPECT_EQ(button.MarkStrokeColor(), 0xFF000000u) << "a link without target is black";
    EXPECT_EQ(button.MarkFillColor(), 0x60000000u);
    EXPECT_EQ(button.MarkRect(), QRectF(2, 2, 9, 9)) << "idle mark is 9 x 9";

    link->ChangeTargetPageID("page");
    button.MouseEnter();
    EXPECT_EQ(button.MarkStrokeColor(), 0xFFFF461Fu);
    EXPECT_EQ(button.MarkFillColor(), 0xFF41C7D6u) << "light blue under the pointer";
    // Hovering grows the mark by one pixel on each side, so its centre stays at (6.5, 6.5).
    EXPECT_EQ(button.MarkRect(), QRectF(1, 1, 11, 11)) << "hovered mark is 11 x 11";

    MakeEntryValid();
    // The pointer is still on the button here, so this also shows that a valid entry's fill wins
    // over the hover fill.
    EXPECT_EQ(button.MarkFillColor(), 0xFFFF461Fu) << "a valid interaction fills the centre";
    button.MouseLeave();
    EXPECT_FALSE(button.IsHovered());
}

TEST_F(LinkDragButtonTest, IncludedPagesAreMarkedSquareOtherLinksRound)
{
    link->ChangeTargetPageID("page");
    // At scale 1 picture pixels equal the button's coordinates, so the top left of MarkRect can be
    // read directly.
    auto cornerAlpha = [this] {
        const QImage picture = button.MakeScreenshot(1);
        return qAlpha(picture.pixel(int(button.MarkRect().left()), int(button.MarkRect().top())));
    };
    EXPECT_LT(cornerAlpha(), 128) << "a round mark leaves its box's corner clear";
    // The type is set on the attached link without telling the button, so the shape has to be
    // taken from the link at drawing time.
    link->LinkType = TVellLinkType::ltIncludePage;
    EXPECT_GT(cornerAlpha(), 128) << "a square mark reaches the corner";
}

TEST_F(LinkDragButtonTest, AFreedLinkIsForgottenAndNothingIsDrawn)
{
    // The entry stays attached and alive, so the empty picture also shows that an entry alone
    // draws no mark.
    link.reset();
    EXPECT_EQ(button.Link(), nullptr);
    const QImage picture = button.MakeScreenshot(1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(qAlpha(picture.pixel(x, y)), 0);
}

TEST(LinkTargetPageThumbPanelTest, ShowsThePageAndIgnoresNoPage)
{
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Checkout");
    TVellLinkTargetPageThumbPanel panel;
    // Hidden first, so that becoming visible can only come from ShowThumb.
    panel.SetVisible(false);
    panel.ShowThumb(nullptr, QPointF(50, 60));
    EXPECT_FALSE(panel.Visible()) << "no page leaves the panel as it was";
    EXPECT_EQ(panel.Position(), QPointF(0, 0));

    QString skipped;
    panel.OnSkip = [&skipped](Fmx::TControl*, const QString&, const QString& pageID) { skipped = pageID; };
    panel.ShowThumb(page, QPointF(50, 60));
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Position(), QPointF(50, 60));
    EXPECT_EQ(panel.Label().Text(), "Checkout");
    // The click reports the id of the page last shown, which is why the callback is set before it.
    panel.Click();
    EXPECT_EQ(skipped, page->ID());
}

} // namespace
