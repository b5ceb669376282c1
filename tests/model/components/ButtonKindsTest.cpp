/*
 * Checks the button, radio button and radio group kinds as whole components on a test page. Each
 * one is created there, changed through its setters, and judged by its XML element, its drawn
 * pixels or the state a run-mode click leaves behind. Several tests draw a component first,
 * because drawing settles the item rectangles that are stored in the element and aimed at by
 * clicks. The samples from BuildButtons serve both the round trip and the look test.
 */
#include "KindSamples.h"
#include "KindTestSupport.h"

#include "model/components/kinds/buttons/UVellComExtsButton.h"

#include <gtest/gtest.h>

using namespace KindTest;

TEST(ButtonKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TKindPage page;
    const QList<TVellComponent*> coms = BuildButtons(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1); // item rectangles are stored as drawn
        // The text is taken after drawing, and the copy is drawn before its own text is compared,
        // so both contain rectangles from a draw.
        const std::string first = XmlText(com->XmlNode());
        TVellComponent* copy = ExpectSameElementAfterReadBack(page, *com);
        Draw(*copy, 1);
        EXPECT_EQ(first, XmlText(copy->XmlNode())) << "and again once drawn";
    }
    // The indexes below rely on the order in which BuildButtons returns its samples.
    EXPECT_EQ("BsSelected", Child(coms[1]->XmlNode(), "buttonStatus"));
    EXPECT_EQ("MfEnabled", Child(coms[2]->XmlNode(), "state"));
    const QString rects = Child(coms[4]->XmlNode(), "itemRect");
    EXPECT_TRUE(rects.startsWith(R"([{"left":0,"top":0,"right":)")) << rects.toStdString();
    // Each item's rectangle has one "left" key, so five occurrences stand for five items.
    EXPECT_EQ(5, rects.count("left"));

    pugi::xml_document doc;
    // The element is copied into a separate document, so changing its status leaves the sample's
    // own element as it was.
    pugi::xml_node element = doc.append_copy(coms[1]->XmlNode());
    // BsPressed in an element is read as BsNormal. The copied element said BsSelected before, so
    // that value cannot be the source of the result.
    element.child("buttonStatus").text().set("BsPressed");
    auto* read = page.New<TVellButton>("Button");
    read->ComXMLToProperty(element);
    EXPECT_EQ(TButtonStatus::BsNormal, read->ButtonStatus());
}

TEST(ButtonKinds, NewButtonsByPlatform)
{
    // The desktop button writes its radius of 4 into the element, while the mobile one has no
    // radius element at all.
    struct {
        TVellPlatform platform;
        QSizeF size;
        const char* radiusElement;
    } cases[] = {{TVellPlatform::MtDesktop, {70, 28}, "4"}, {TVellPlatform::MtMobile, {120, 48}, "<missing>"}};
    for (const auto& c : cases) {
        TKindPage page(c.platform);
        auto* button = page.New<TVellButton>("Button");
        EXPECT_EQ(c.size, button->Size());
        EXPECT_EQ(c.radiusElement, Child(button->XmlNode(), "radius"));
        EXPECT_EQ("OK", button->Text());
        button->SetText("");
        EXPECT_EQ("", button->Text()) << "an emptied button stays empty";
    }
}

TEST(ButtonKinds, AutomaticTextColourAndSize)
{
    TKindPage page;
    auto* button = page.New<TVellButton>("Button");
    button->SetIsAutoTextColor(true);
    // Once the colour is chosen automatically, the layer is told to disable the TextColor entry.
    EXPECT_TRUE(page.Layer.Enabled.contains("TextColor=0"));
    // A white fill gives black text and a dark one white. The selected row repeats the dark fill
    // to show that its text is white as well.
    struct {
        Fmx::TAlphaColor fill;
        TButtonStatus status;
        Fmx::TAlphaColor text;
    } cases[] = {{0xFFFFFFFF, TButtonStatus::BsNormal, 0xFF000000},
                 {0xFF333333, TButtonStatus::BsNormal, 0xFFFFFFFF},
                 {0xFF333333, TButtonStatus::BsSelected, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        button->SetColor(c.fill);
        button->SetButtonStatus(c.status);
        EXPECT_EQ(c.text, button->DrawnTextColor());
    }
    button->SetBorderVisible(false);
    // The colour set last was 0xFF333333, so finding another one here shows that the selected
    // state draws a fill of its own. The border was hidden first so that it cannot colour a pixel
    // this close to the top edge.
    EXPECT_EQ(0xFF41C7DBu, Draw(*button, 1).pixel(35, 2)) << "selected fill";

    button->SetIsAutoSize(true);
    EXPECT_TRUE(button->SizeModes().IsEmpty());
    // Measured while the border is hidden, so the difference below is the border alone: a
    // thickness of 3 on two opposite sides adds 6 in each direction.
    const QSizeF small = button->Size();
    button->SetBorderVisible(true);
    TRange thick(3, 1, 16, 1);
    button->SetThickness(&thick);
    EXPECT_EQ(small + QSizeF(6, 6), button->Size()) << "the border adds twice its thickness";
    button->SetIsAutoSize(false);
    EXPECT_TRUE(button->SizeModes().Contains(TComSizeMode::SmVert));
}

TEST(ButtonKinds, RadioButtonGrowsAndSelectsInRunMode)
{
    TKindPage page;
    auto* radio = page.New<TVellRadioButton>("RadioButton");
    EXPECT_EQ(QSizeF(120, 16), QSizeF(radio->Width(), radio->Height()));
    radio->SetText("A much longer caption than the box is wide");
    const float wide = radio->Width();
    EXPECT_GT(wide, 120);
    radio->SetText("Short");
    EXPECT_EQ(wide, radio->Width()) << "never narrows";

    // A new radio button is already selected, as the untouched second one shows further down, so
    // this one is switched off to give the click something to change.
    radio->SetCheckBoxStatus(TVellComStatus::MfEnabled);
    auto* other = page.New<TVellRadioButton>("RadioButton");
    ClickInRunMode(page, *radio, {5, 5});
    EXPECT_EQ(TVellComStatus::MfSelected, radio->CheckBoxStatus());
    // Both are selected now: single radio buttons on a page do not exclude one another.
    EXPECT_EQ(TVellComStatus::MfSelected, other->CheckBoxStatus()) << "others keep theirs";
    ClickInRunMode(page, *radio, {5, 5});
    EXPECT_EQ(TVellComStatus::MfSelected, radio->CheckBoxStatus()) << "no way back by clicking";
    other->SetCheckBoxStatus(TVellComStatus::MfDisabled);
    ClickInRunMode(page, *other, {5, 5});
    EXPECT_EQ(TVellComStatus::MfDisabled, other->CheckBoxStatus());
}

TEST(ButtonKinds, RadioGroupItemsLayoutAndRunMode)
{
    // A mark in round brackets is removed whether it holds o, O, a blank or nothing. Outer dashes
    // go only as a pair, so "-(o)Half", which lacks the closing dash, stays whole as the label.
    struct {
        const char* line;
        const char* label;
    } labels[] = {{"(o)Small", "Small"},   {"( ) Medium", "Medium"}, {"()Large", "Large"},
                  {"-(o)Gone-", "Gone"},    {"-( )Off-", "Off"},      {"-()Out-", "Out"},
                  {"-(o)Half", "-(o)Half"}, {"  (O) Upper ", "Upper"}, {"Plain", "Plain"}};
    for (const auto& l : labels)
        EXPECT_EQ(l.label, ParseRadioItemText(QString::fromLatin1(l.line))) << l.line;

    TKindPage page;
    auto* group = page.New<TVellRadioButtonGroup>("RadioButtonGroup");
    EXPECT_EQ(QStringList({"RadioButton1", "RadioButton2", "RadioButton3"}), group->Items());
    group->SetMultiLineText("a\r\nb\r\nc\r\nd\r\ne");
    // Five items in 2 columns need 3 rows, and the height is three item heights plus the two gaps
    // between them.
    TRange columns(2, 1, 1000, 1);
    group->SetColumnCount(&columns);
    EXPECT_EQ(3, group->RowCount());
    const float h = group->ItemHeight()->Value();
    EXPECT_EQ(3 * h + 2 * group->RowGap()->Value(), group->Height());
    EXPECT_TRUE(group->IsInvalidDragButtonOverRight());

    TRange low(10, 10, 1000, 1);
    // Cleared so that the notification found below can only come from setting the item height.
    page.Layer.Notified.clear();
    // The range itself allows 10, but the text line needs more, so the group stores a larger value
    // and notifies the layer that it differs from what was asked.
    group->SetItemHeight(&low);
    EXPECT_GT(group->ItemHeight()->Value(), 10) << "raised to the line height";
    EXPECT_TRUE(page.Layer.Notified.contains("ItemHeight"));

    TInteractiveEventList events;
    group->FillSupportedEvents(events);
    // Must stop the test on a wrong count, because the entries are indexed next.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("atClick", events[0].EventType);
    EXPECT_EQ("atLoad", events[1].EventType);

    // A press on the second item selects it.
    Draw(*group, 1);
    const QRectF second = group->ItemRects().at(1);
    ClickInRunMode(page, *group, second.center());
    EXPECT_EQ(1, group->SelectedIndex());
    // The link area with index 1 is the rectangle of item 1, so areas and items share their
    // numbering.
    EXPECT_EQ(second, TTitledInteractions::LinksOf(*group).AreaRect(1));

    group->SetMultiLineText("");
    EXPECT_EQ(3, group->Items().size()) << "empty text restores the default items";
}

TEST(ButtonKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds (a round-ended button
    // with automatic text colour, a selected borderless button, a radio button
    // with its caption on the left, a faded checked radio button and a radio
    // group in two columns).
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildButtons), QStringLiteral("buttons"));
}
