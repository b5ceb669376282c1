/*
 * Checks two page indicators: one with fixed dots and one whose dot count, size, gap, shape and
 * selection can be set. Sizes are compared with sums over dots, gaps and margin. For the
 * adjustable kind, the links and entries must follow the number of dots, and their areas are
 * compared after drawing. A click in run mode closes the loop from an area back to the selected
 * index.
 */
#include "KindSamples.h"
#include "KindTestSupport.h"

#include "model/components/kinds/tabs/UVellComExtsPageControl.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(PageControlKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildPageControls(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        ExpectSameElementAfterReadBack(page, *com);
    }
    EXPECT_TRUE(ChildNames(coms[0]->XmlNode()).isEmpty()) << "the fixed dots store nothing of their own";
    // The samples come in a fixed order: the fixed dots, then the adjustable dots, then the
    // squares. The checks rely on that order.
    pugi::xml_node dots = coms[1]->XmlNode();
    EXPECT_EQ("7", Child(dots, "columnCount"));
    EXPECT_EQ("5", Child(dots, "selectedIndex"));
    EXPECT_EQ("stSquare", Child(coms[2]->XmlNode(), "shapeType"));

    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(coms[2]->XmlNode());
    // "stTriangle" names no shape. The reader must accept the element all the same and end with
    // round dots instead of the square ones it was copied from.
    element.child("shapeType").text().set("stTriangle");
    auto* read = page.New<TVellPageControl2>("PageControlEx");
    read->ComXMLToProperty(element);
    EXPECT_EQ(TVellPageControlShape::stRound, read->PageContrlShape());
}

TEST(PageControlKinds, WidthFollowsTheDots)
{
    TKindPage page(TVellPlatform::MtMobile);
    auto* fixed = page.New("PageControl");
    // The fixed kind has one size and an empty set of size modes, unlike the adjustable one below.
    EXPECT_EQ(QSizeF(80, 12), fixed->Size());
    EXPECT_TRUE(fixed->SizeModes().IsEmpty());

    auto* dots = page.New<TVellPageControl2>("PageControlEx");
    EXPECT_EQ(QSizeF(200, 40), QSizeF(dots->Width(), dots->Height())) << "5 dots of 10, 4 gaps of 30 and 30 of margin";
    EXPECT_EQ(3, dots->SelectedIndex());
    EXPECT_EQ(QStringList({"1", "2", "3", "4", "5"}), dots->Items());
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmVert}, dots->SizeModes());
    TRange big(50, 5, 200, 1);
    dots->SetSize(&big);
    // 5 * 50 + 4 * 30 = 370, so the margin of 30 is gone and the first dot starts at 0.
    EXPECT_EQ(370, dots->Width()) << "large dots get no margin";
    EXPECT_EQ(0, dots->StartLeft());
    EXPECT_EQ(50, dots->Height());
}

TEST(PageControlKinds, EachDotHasItsLinkAndArea)
{
    TKindPage page;
    auto* dots = page.New<TVellPageControl2>("PageControlEx");
    // Both are references into the control, so the counts read after SetColumnCount are the
    // current ones.
    TTitledLinks& links = TTitledInteractions::LinksOf(*dots);
    TTitledEntries& entries = TTitledInteractions::EntriesOf(*dots);
    ASSERT_EQ(5, links.Count());
    ASSERT_EQ(5, entries.Count());
    EXPECT_EQ(QStringList({"1", "2", "3", "4", "5"}), links.Titles);
    EXPECT_EQ("5", entries.Items[4].Title);

    TRange three(3, 1, 20, 1);
    dots->SetColumnCount(&three);
    // Index 3 no longer exists with three dots, so the selection falls back to index 2.
    EXPECT_EQ(2, dots->SelectedIndex()) << "the selection moves to the last dot";
    EXPECT_EQ(3, links.Count());
    EXPECT_EQ(3, entries.Count());

    // The area does not grow with the whole gap: a gap of 10 gives 20, but a gap of 50 gives only
    // 40, so part of a wide gap belongs to no dot.
    struct {
        float gap;
        qreal areaWidth;
    } cases[] = {{10, 20}, {50, 40}};
    for (const auto& c : cases) {
        TRange gap(c.gap, 1, 200, 1);
        dots->SetGap(&gap);
        Draw(*dots, 1);
        EXPECT_EQ(c.areaWidth, links.AreaRect(1).width()) << c.gap;
        EXPECT_EQ(dots->Height(), links.AreaRect(1).height());
        // A dot's link and its entry must cover the same area, whatever the gap.
        EXPECT_EQ(links.AreaRect(1), entries.AreaRect(1));
    }

    // In run mode a press on the second dot selects it.
    ClickInRunMode(page, *dots, links.AreaRect(1).center());
    // The selection stood at 2 before the click, so 1 can only come from the press.
    EXPECT_EQ(1, dots->SelectedIndex());
}

// Uses the same builder as the round trip test, so changing a sample there changes this picture
// too.
TEST(PageControlKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (the fixed five dots,
    // seven small dots with the sixth selected in red, five outlined squares).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildPageControls), QStringLiteral("pagecontrols"));
}
