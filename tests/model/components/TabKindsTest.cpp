/*
 * Checks the tab bar, the vertical tab bar and the accordion, from their text down to pixels and
 * clicks. The text is split into titles, drawing lays these out as rectangles, and presses are
 * aimed at those rectangles, so tests that read positions draw first and draw again after a
 * change. Links and interaction entries of the single titles are reached through
 * TTitledInteractions. Simple clicks go through ClickInRunMode(); where press and release differ,
 * the tests call the mouse methods themselves in preview.
 */
#include "LayoutKindSamples.h"

#include "model/components/kinds/tabs/UVellComExtsTabs.h"

#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// Switches the texts in the constructor, before a test can make a component, so defaults such as
// "Item 1" are the English ones that the expected titles rely on.
struct TTabPage : TKindPage {
    TTabPage() { UseEnglishLayoutKindTexts(); }
};

} // namespace

TEST(TabKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TTabPage page;
    const QList<TVellComponent*> coms = BuildTabKinds(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1);
        ExpectSameElementAfterReadBack(page, *com);
    }
    const pugi::xml_node lean = coms[0]->XmlNode();
    EXPECT_EQ("csLean", Child(lean, "tabStyle"));
    EXPECT_EQ("6", Child(lean, "radius"));
    // This is 0xFFE3F2FD; written as a signed 32-bit number it would come out negative.
    EXPECT_EQ("4293128957", Child(lean, "tabColor")) << "colours as unsigned decimals";
    EXPECT_EQ("<missing>", Child(coms[1]->XmlNode(), "tabColor")) << "the default is not written";
    EXPECT_EQ("VdBottom", Child(coms[1]->XmlNode(), "direction"));
    EXPECT_EQ("SmVert", Child(coms[3]->XmlNode(), "tabDirection"));
    // The same form again: 0xFF1565C0 as an unsigned decimal.
    EXPECT_EQ("4279592384", Child(coms[4]->XmlNode(), "separatorColor"));

    // Unknown names read as the first value.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(coms[1]->XmlNode());
    element.child("direction").text().set("VdSideways");
    auto* copy = page.New<TVellTabBar>("Tab");
    copy->ComXMLToProperty(element);
    EXPECT_EQ(TVertDirection::VdTop, copy->HTabDirection());
}

TEST(TabKinds, TabBarItemsSplitAtCommasOrFullWidthCommas)
{
    TTabPage page;
    auto* tabs = page.New<TVellTabBar>("Tab");
    const struct {
        const char* text;
        int count;
    } cases[] = {{"Left,Right", 2}, {"Ａ\uFF0CＢ\uFF0CＣ", 3}, {"Only", 1}, {"", 4}};
    // The empty text has to stay the last case: the checks after the loop read the default titles
    // it leaves behind.
    for (const auto& c : cases) {
        tabs->SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.count, tabs->Items().size()) << c.text;
        EXPECT_EQ(c.count, TTitledInteractions::LinksOf(*tabs).Items.size()) << "one link per tab: " << c.text;
    }
    EXPECT_EQ("One, Two, Three, Four", tabs->Text()) << "an emptied text takes the default";
    // Splitting keeps blanks, so a title that follows a comma and a space starts with that space.
    EXPECT_EQ(" Two", TTitledInteractions::LinksOf(*tabs).Titles.value(1));
}

TEST(TabKinds, SquareTabsAreTextWideAndOverlapByOnePixel)
{
    TTabPage page;
    auto* tabs = page.New<TVellTabBar>("Tab");
    tabs->SetText("a,bb,ccc");
    Draw(*tabs, 1);
    const QList<QRectF> rects = tabs->TabRects();
    ASSERT_EQ(3, rects.size());
    // A square tab is as wide as its title, rounded to whole pixels, plus 16 in all.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::nearbyint(Fmx::TCanvas::TextWidth(tabs->TextFont(), tabs->Items()[i])) + 16, rects[i].width());
    EXPECT_EQ(rects[0].right() - 1, rects[1].left());
    EXPECT_EQ(rects[1].right() - 1, rects[2].left());
    EXPECT_EQ(0, rects[0].left());

    TRange width(50, 0, 10000, 10);
    tabs->SetTabWidth(&width);
    tabs->SetTabStyle(THoriTabBarTabStyle::csLean);
    tabs->SetTabPosition(THoriAlign::HaRight);
    // The rectangles read above belong to the old style and alignment, so the bar is drawn again
    // before the next checks.
    Draw(*tabs, 1);
    // Aligned to the right, the last tab ends exactly at the bar's edge and the others line up to
    // its left.
    EXPECT_EQ(tabs->Width(), tabs->TabRects()[2].right());
    EXPECT_EQ(tabs->TabRects()[1].right() - 10, tabs->TabRects()[2].left()) << "lean tabs overlap by 10";
}

TEST(TabKinds, LoweringTheTabHeightClampsTheRadius)
{
    TTabPage page;
    auto* tabs = page.New<TVellTabBar>("Tab");
    // The value comes first, then its lower and upper limits: the radius starts at 9 of at most 9,
    // the height at its minimum of 10.
    TRange radius(9, 0, 9, 1), height(10, 10, 100, 1);
    tabs->SetRadius(&radius);
    // Half the tab height is the largest radius, here 10 / 2 = 5. The upper limit drops along with
    // the value. The radius is set first, so that lowering the height has something to clamp.
    tabs->SetTabHeight(&height);
    EXPECT_EQ(5, tabs->Radius()->Value());
    EXPECT_EQ(5, tabs->Radius()->Max());
}

TEST(TabKinds, TabsOutsideTheBarHaveNoAreaAndPressesSwitchTabs)
{
    TTabPage page;
    auto* tabs = page.New<TVellTabBar>("Tab");
    tabs->SetText("First,Second,A third tab that does not fit");
    tabs->SetWidth(150);
    Draw(*tabs, 1);
    const auto& links = TTitledInteractions::LinksOf(*tabs);
    // The third tab keeps its link and its rectangle although the 150-pixel bar has no room for
    // it. Only its press area is empty, which is why the second click below can aim at the
    // rectangle and still change nothing.
    ASSERT_EQ(3, links.Items.size());
    EXPECT_FALSE(links.AreaRect(0).isEmpty());
    EXPECT_TRUE(links.AreaRect(2).isEmpty());

    ClickInRunMode(page, *tabs, tabs->TabRects()[1].center());
    EXPECT_EQ(1, tabs->SelectedIndex());
    ClickInRunMode(page, *tabs, tabs->TabRects()[2].center() - QPointF(0, 0));
    EXPECT_EQ(1, tabs->SelectedIndex()) << "a tab that is not drawn cannot be pressed";
}

TEST(TabKinds, BottomTabsWithoutBorderDrawTheBodyEdgeBelow)
{
    TTabPage page;
    auto* tabs = page.New<TVellTabBar>("Tab");
    tabs->SetHTabDirection(TVertDirection::VdBottom);
    tabs->SetBorderVisible(false);
    tabs->SetBorderColor(0xFFFF0000);
    const QImage image = Draw(*tabs, 1);
    // The tabs hang under the body, so the body's last row lies one pixel above the point where
    // the tab height begins.
    const int edge = int(tabs->Height() - tabs->TabHeight()->Value()) - 1;
    // qRgb() gives a colour with alpha 255, so the sample's alpha is filled in and only red, green
    // and blue are compared.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(int(tabs->Width()) - 3, edge) | 0xFF000000);
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(int(tabs->Width()) - 3, 3) | 0xFF000000) << "no top edge";
}

TEST(TabKinds, VerticalTitlesDecodeLineBreaks)
{
    // In these literals a doubled backslash stands for one character. A backslash followed by r or
    // R becomes a line break, while two backslashes before the letter become one and the letter
    // stays, so a title can still show the pair itself.
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"Two\\rlines", "Two\r\nlines"},
        {"Two\\Rlines", "Two\r\nlines"},
        {"Kept\\\\rtogether", "Kept\\rtogether"},
        {"Kept\\\\Rtogether", "Kept\\Rtogether"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.shown), DecodeTabTitle(QString::fromLatin1(c.title))) << c.title;
}

TEST(TabKinds, VerticalStripFollowsTitlesAndStacksTabs)
{
    TTabPage page;
    auto* bar = page.New<TVellVerticalTabBar>("VerticalTabBar");
    EXPECT_TRUE(bar->IsInvalidDragButtonOverRight());
    bar->SetText("Short,A much longer title");
    Draw(*bar, 1);
    const float widest = float(std::nearbyint(Fmx::TCanvas::TextWidth(bar->TextFont(), "A much longer title")));
    // The strip takes the width of its widest title plus 16, and the short first tab gets that
    // full width too.
    EXPECT_EQ(widest + 16, bar->StripWidth());
    ASSERT_EQ(2, bar->TabRects().size());
    EXPECT_EQ(QRectF(0, 0, widest + 16, 25), bar->TabRects()[0]);
    EXPECT_EQ(24, bar->TabRects()[1].top()) << "neighbours share one border line";

    bar->SetTabDirection(TComSizeMode::SmVert);
    bar->SetVTabDirection(THoriDirection::HdRight);
    Draw(*bar, 1);
    // With turned titles the 25 pixels of tab height count across the strip, so its width no
    // longer depends on the text. On the right side it starts at the bar's width minus 25.
    EXPECT_EQ(25, bar->StripWidth()) << "turned titles: the strip is a tab height wide";
    EXPECT_EQ(bar->Width() - 25, bar->TabRects()[0].left());
}

TEST(TabKinds, AccordionOpensTheGroupOfTheSelectedItem)
{
    TTabPage page;
    auto* accordion = page.New<TVellAccordion>("Accordion");
    // Items 0, 1, 4 and 5 are headers, while 2 and 3 lie under header 1. With header 0 open only
    // the four headers show; opening header 1 adds its two sub-items and makes six rows.
    ASSERT_EQ(6, accordion->Items().size());
    EXPECT_EQ(0, accordion->OpenHeader());
    EXPECT_EQ(4, accordion->VisibleRows()) << "Item 1 has no sub-items";

    accordion->SetSelectedColor(0xFF00FF00);
    accordion->SetSelectedIndex(3); // "- Sub-Item2.2"
    EXPECT_EQ(1, accordion->OpenHeader());
    EXPECT_EQ(6, accordion->VisibleRows());
    const QImage image = Draw(*accordion, 1);
    const QList<QRectF> rows = accordion->ItemRects();
    ASSERT_EQ(6, rows.size());
    // Selecting a sub-item colours its own row and that of its header, but not its sibling in row
    // 2. With all six rows visible, row and item numbers agree.
    for (int highlighted : {1, 3})
        EXPECT_EQ(qRgb(0, 255, 0), image.pixel(rows[highlighted].topLeft().toPoint() + QPoint(2, 3)) | 0xFF000000)
            << highlighted;
    EXPECT_NE(qRgb(0, 255, 0), image.pixel(rows[2].topLeft().toPoint() + QPoint(2, 3)) | 0xFF000000);
    // The headers after the open group stand at the bottom.
    EXPECT_NEAR(accordion->Height() - 1, rows[5].bottom(), 0.5);

    ClickInRunMode(page, *accordion, rows[4].center());
    EXPECT_EQ(4, accordion->SelectedIndex());
    EXPECT_EQ(4, accordion->OpenHeader());
}

// In run mode a release away from the pressed item (the press may have moved
// the rows) clicks nothing; a release on it, or a press beside every item,
// clicks as usual.
TEST(TabKinds, AccordionClicksOnlyWhereTheItemWasPressed)
{
    TTabPage page;
    auto* accordion = page.New<TVellAccordion>("Accordion");
    accordion->SetExternalURL("https://plotvane.example/help");
    int clicks = 0;
    // With an external address set, a completed click ends in this handler, which only counts it.
    accordion->OnTriggerExternalLinkEvent = [&](TVellComponent*) { ++clicks; };
    Draw(*accordion, 1);
    // Taken once and used for both presses. That works because item 0 is the header already open
    // and has no sub-items, so pressing it moves no rows.
    const QList<QRectF> rows = accordion->ItemRects();
    ASSERT_EQ(6, rows.size());
    page.Layer.Preview = true;
    accordion->SetIsPreview(true);
    TVellComponent& com = *accordion;
    // Press and release have positions of their own, so that a release can miss the pressed item.
    const auto press = [&](QPointF down, QPointF up) {
        com.MouseMove({}, down.x(), down.y());
        com.MouseDown(Fmx::TMouseButton::Left, {}, down.x(), down.y());
        com.MouseUp(Fmx::TMouseButton::Left, {}, up.x(), up.y());
    };
    press(rows[0].center(), rows[4].center());
    EXPECT_EQ(0, clicks) << "released on another item";
    // The offset keeps the release inside the pressed row: a small movement still counts as a
    // click.
    press(rows[0].center(), rows[0].center() + QPointF(3, 2));
    EXPECT_EQ(1, clicks);
    EXPECT_FALSE(accordion->IsStopTriggerInteractionByMouseUp) << "the next press clicks again";
}

// Opening a header's group moves the rows under the pointer, so a header's
// click interaction starts on the press, and the release does not start it
// again. A sub-item clicks on the release; a header that leads to a page
// navigates on the release and opens nothing. A release away from the
// pressed item ends the press: no long press follows it.
TEST(TabKinds, AccordionHeaderStartsItsClickOnThePress)
{
    // Declared before the page, so it is in place before a component is made and goes away after
    // them. Time then moves by the Advance() in up(), and a long press needs no real waiting.
    Rtl::TManualClockScope clock;
    TTabPage page;
    auto* accordion = page.New<TVellAccordion>("Accordion");
    Draw(*accordion, 1);
    KindTest::TTitledEntries& entries = TTitledInteractions::EntriesOf(*accordion);
    ASSERT_EQ(6u, entries.Items.size());
    // Offers both events on each item, so a long press that should not come would show up in
    // Started, where entries read as event@item.
    for (ComTest::TFakeEntry& entry : entries.Items)
        entry.Events = {"atClick", "atLongPress"};
    // Makes header 4 lead to a page. The counter below rises only for this link.
    TTitledInteractions::LinksOf(*accordion).Items[4].TargetPageID = "P4";
    int navigations = 0;
    accordion->OnTriggerLinkEvent = [&](TVellComponent*, int link) { navigations += link == 4; };
    page.Layer.Preview = true;
    accordion->SetIsPreview(true);
    TVellComponent& com = *accordion;
    // Each press and release finds the rows as last drawn.
    const auto down = [&](int item) {
        // Opening a group moves the rows, so a press needs a fresh drawing to find its item. up()
        // does not draw and so works with the layout drawn before the press, even if that press
        // has opened a group.
        Draw(*accordion, 1);
        const QPointF at = accordion->ItemRects()[item].center();
        com.MouseMove({}, at.x(), at.y());
        com.MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
    };
    const auto up = [&](int item) {
        const QPointF at = accordion->ItemRects()[item].center();
        com.MouseUp(Fmx::TMouseButton::Left, {}, at.x(), at.y());
        // Runs the clock on after the release, so that a long press left pending would start now
        // and be seen.
        clock.Advance(1000);
    };

    // Header 1 is closed at first. Its press starts the click and opens the group, which also
    // brings item 2 into view for the next step.
    down(1);
    EXPECT_EQ(QStringList({"atClick@1"}), entries.Started) << "on the press";
    EXPECT_EQ(1, accordion->OpenHeader());
    up(1);
    EXPECT_EQ(QStringList({"atClick@1"}), entries.Started) << "not again on the release";

    down(2);
    EXPECT_EQ(1, entries.Started.size()) << "a sub-item waits for the release";
    up(2);
    EXPECT_EQ(QStringList({"atClick@1", "atClick@2"}), entries.Started);

    down(4);
    up(4);
    EXPECT_EQ(2, entries.Started.size());
    EXPECT_EQ(1, navigations);
    EXPECT_EQ(2, accordion->SelectedIndex()) << "the header led to its page instead of opening";

    // Header 0 starts its click on the press, although the release lands on item 5. Only that one
    // entry is added: no click for 5 and no long press for 0.
    down(0);
    up(5);
    EXPECT_EQ(QStringList({"atClick@1", "atClick@2", "atClick@0"}), entries.Started);
}

TEST(TabKinds, BlankAccordionTextTakesTheDefault)
{
    TTabPage page;
    auto* accordion = page.New<TVellAccordion>("Accordion");
    accordion->SetMultiLineText("\r\n \r\n\u3000");
    EXPECT_EQ(6, accordion->Items().size());
    EXPECT_TRUE(accordion->Text().startsWith("Item 1"));
}

TEST(TabKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (lean tabs with a
    // selected second tab, centred bottom tabs without a border, a vertical
    // bar with a two-line title, one with turned titles on the right, and an
    // accordion with its second group open).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildTabKinds), QStringLiteral("tabs"));
}
