/*
 * Checks the form, icon button, icon label, alarm icon and combo box through their public setters,
 * their drawn image and the XML element they write. Each test makes components on a page object,
 * changes properties and compares geometry or text with worked numbers. Round trips go from a
 * component to its element and into a second component, which must then agree with the first. Some
 * tests edit a copy of the element before it is read, to stand for XML from another writer. The
 * last test loads a whole stored page into a fake worker, paints it and compares what is saved
 * with what was loaded.
 */
#include "GroupTestWorker.h"
#include "LayoutKindSamples.h"

#include "common/TestSupport.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"

#include <QFile>
#include <bit>
#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// A page whose constructor switches the layout kinds to their English texts. It runs before a test
// can make a component on the page, which matters because tests below compare default texts
// literally, such as the form's six rows.
struct TOlderPage : TKindPage {
    explicit TOlderPage(TVellPlatform platform = TVellPlatform::MtDesktop) : TKindPage(platform)
    {
        UseEnglishLayoutKindTexts();
    }
};

} // namespace

TEST(OlderKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TOlderPage page;
    const QList<TVellComponent*> coms = BuildOlderKinds(page);
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1);
        ExpectSameElementAfterReadBack(page, *com);
    }
    // The indexes follow the order in which BuildOlderKinds returns its samples. Inserting a
    // sample anywhere but at the end shifts them, and these checks would then read another kind's
    // element.
    const pugi::xml_node button = coms[5]->XmlNode();
    EXPECT_EQ("60", Child(button, "size"));
    EXPECT_EQ("ISRoundRectangle", Child(button, "buttonStyle"));
    EXPECT_EQ("TdNinety", Child(button, "rotationAngle"));
    // Element names are compared with their exact case, and they differ between kinds: the button
    // writes "size", while this sample and the next write "FlipHorizontal" and "Size".
    EXPECT_EQ("True", Child(coms[6]->XmlNode(), "FlipHorizontal"));
    EXPECT_EQ("56", Child(coms[7]->XmlNode(), "Size"));
    EXPECT_EQ("True", Child(coms[3]->XmlNode(), "unfolded"));
    EXPECT_EQ("MsDisabled", Child(coms[4]->XmlNode(), "state"));

    // The default style name names no style, so every style is written.
    auto* circle = page.New<TVellIconButton>("IconButton");
    EXPECT_EQ("ISCircle", Child(circle->XmlNode(), "buttonStyle"));
}

TEST(OlderKinds, DefaultFormTextGivesSixRows)
{
    TOlderPage page;
    auto* form = page.New<TVellFormComponent>("Form");
    const QList<TFormRow>& rows = form->Rows();
    ASSERT_EQ(6, rows.size());
    // One entry for each line of the default text, in order. Leading blanks belong to the value,
    // as in " John Smith", and the radio and check rows have width 0.
    const struct {
        const char* label;
        TFormType type;
        const char* value;
        int width;
    } expected[] = {
        {"Name", TFormType::FmInput, " John Smith", 50},
        {"Sex", TFormType::FmRadioSelect, "male,female", 0},
        {"Education", TFormType::FmCombo, " Junior college", 80},
        {"Address", TFormType::FmInput, " Colombia, United States", 100},
        {"Hobbies", TFormType::FmCheck, " basketball, swimming and others", 0},
        {"Introduction", TFormType::FmArea, "", 100},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].label, rows[i].Label) << i;
        EXPECT_EQ(expected[i].type, rows[i].Type) << i;
        EXPECT_EQ(expected[i].value, rows[i].Value) << i;
        EXPECT_EQ(expected[i].width, rows[i].Width) << i;
    }
    // Options() splits the value at its comma and keeps the blank after it, so both items start
    // with a space.
    EXPECT_EQ(QStringList({" basketball", " swimming and others"}), rows[4].Options());
    EXPECT_EQ(6, TTitledInteractions::LinksOf(*form).Items.size()) << "one link per line";
}

TEST(OlderKinds, FormLinesTable)
{
    // Handed to the parser as its second argument. The table shows it coming back as the width of
    // a combo line whose own width is 0 or unreadable: "City,Lisbon,v0" and "City,Lisbon,vx1" give
    // 25, while v250 gives 100.
    const int aaa = 25;
    // Small differences in a line pick another type. "City,v0" has a single part after the label,
    // so "v0" is the value of a text input and not a width. A closing "=" makes an area, but with
    // a backslash before it the line stays an input and the label keeps both characters. "()"
    // makes radio buttons and "[X]" a selected check, and neither marker stays in the value.
    const struct {
        const char* line;
        const char* label;
        TFormType type;
        const char* value;
        int width;
    } cases[] = {
        {"City,v0", "City", TFormType::FmInput, "v0", 100},
        {"City,Lisbon,v0", "City", TFormType::FmCombo, "Lisbon", aaa},
        {"City,Lisbon,v250", "City", TFormType::FmCombo, "Lisbon", 100},
        {"City,Lisbon,vx1", "City", TFormType::FmCombo, "Lisbon", aaa},
        {"Notes=", "Notes", TFormType::FmArea, "", 100},
        {"Notes\\=", "Notes\\=", TFormType::FmInput, "", 100},
        {"Notes,some=", "Notes", TFormType::FmArea, "some", 100},
        {"Agree,yes,no,()", "Agree", TFormType::FmRadio, "yes,no", 0},
        {"Agree,yes,[X]", "Agree", TFormType::FmCheckSelect, "yes", 0},
        {"Only a label", "Only a label", TFormType::FmInput, "", 100},
        {"", "", TFormType::FmNone, "", 0},
    };
    for (const auto& c : cases) {
        const TFormRow row = ParseFormLine(QString::fromLatin1(c.line), aaa);
        EXPECT_EQ(c.label, row.Label) << c.line;
        EXPECT_EQ(c.type, row.Type) << c.line;
        EXPECT_EQ(c.value, row.Value) << c.line;
        EXPECT_EQ(c.width, row.Width) << c.line;
    }
}

TEST(OlderKinds, FormHeightCountsAreaRowsThreeTimes)
{
    TOlderPage page;
    auto* form = page.New<TVellFormComponent>("Form");
    // The "=" at the end makes D an area row, and the blank second line must not count as a row.
    form->SetMultiLineText("A,1\r\n\r\nB,2\r\nC,3\r\nD,=");
    ASSERT_EQ(4, form->Rows().size()) << "empty lines are dropped";
    // Three plain rows of 24, one area row of 3 * 24 = 72 and three gaps of 10 between four rows
    // make 174.
    EXPECT_EQ(24 * 3 + 72 + 3 * 10, form->Height());
    TRange gap(2, 2, 40, 1);
    form->SetGap(&gap);
    // Only the gaps shrink, from 10 to 2 each, so the height falls by 24 to 150.
    EXPECT_EQ(24 * 3 + 72 + 3 * 2, form->Height());

    TOlderPage phone(TVellPlatform::MtMobile);
    auto* mobile = phone.New<TVellFormComponent>("Form");
    // The row height depends on the page's platform: 36 here, against the 24 used in the desktop
    // sums above.
    EXPECT_EQ(36, mobile->RowHeight());
}

TEST(OlderKinds, IconButtonGeometry)
{
    TOlderPage page;
    auto* button = page.New<TVellIconButton>("IconButton");
    EXPECT_EQ(QSizeF(24, 24), QSizeF(button->Width(), button->Height()));
    // The margin of 5 is taken off on both sides, which leaves 24 - 2 * 5 = 14 for the icon.
    EXPECT_EQ(QRectF(5, 5, 14, 14), button->IconRect()) << "24 * 0.2 rounds to 5";
    // The sizes sit around the step in the border: 48 still has a border of 1, and 49 already has
    // 2.
    const struct {
        float size;
        float border;
    } cases[] = {{60, 2}, {48, 1}, {49, 2}};
    for (const auto& c : cases) {
        TRange size(c.size, 8, 128, 2);
        button->SetIconSize(&size);
        EXPECT_EQ(c.size, button->Height());
        EXPECT_EQ(c.border, button->BorderThickness()) << c.size;
    }
}

TEST(OlderKinds, IconLabelSizesAroundItsText)
{
    TOlderPage page;
    auto* label = page.New<TVellIconLabel>("IconLabel");
    label->SetText("Inbox");
    // Both measures are rounded up before the fixed parts are added. Rounding the sum instead
    // could give another result, so the expected values repeat the same order.
    const float tw = std::ceil(PaddedTextWidth(label->TextFont(), "Inbox"));
    const float th = std::ceil(TextBlockHeight(label->TextFont(), "Inbox"));
    // By default text and icon are stacked: the wider of the two sets the width, the heights add
    // up, and 4 is added each way.
    EXPECT_EQ(QSizeF(std::max(24.f, tw) + 4, th + 24 + 4), QSizeF(label->Width(), label->Height()));
    label->SetTextDirection(TVellIconLabelDirection::MiTextLeft);
    // With the text on the left the two stand side by side, so the widths add up. The extra 4 now
    // counts with the text height only, and a low text leaves the height at 24.
    EXPECT_EQ(QSizeF(24 + tw + 4, std::max(24.f, th + 4)), QSizeF(label->Width(), label->Height()));
    EXPECT_EQ(label->Width() - 24, label->IconRect().left());
}

TEST(OlderKinds, AlarmIconBadgeIsTwoSeventhsOfTheHeight)
{
    TOlderPage page;
    auto* alarm = page.New<TVellAlarmIcon>("AlarmIcon");
    TRange size(56, 48, 96, 4);
    alarm->SetSizeRange(&size);
    // 56 * 2 / 7 = 16, and the badge sits in the top right corner, so its left edge is 56 - 16 =
    // 40.
    EXPECT_EQ(QRectF(40, 0, 16, 16), alarm->BadgeRect());
}

// Another writer may leave out "Size" (or write only the default entry's
// "size"): the tile keeps its stored side, and "Size" is written with that
// side, so reading what was written gives the same tile.
TEST(OlderKinds, AlarmIconWithoutStoredSizeKeepsItsSideThroughTwoRoundTrips)
{
    TOlderPage page;
    auto* alarm = page.New<TVellAlarmIcon>("AlarmIcon");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(alarm->XmlNode());
    element.remove_child("Size");
    // The lower-case entry holds a different number on purpose: if it were taken for the side, the
    // tile would come out 29 wide instead of 60.
    element.append_child("size").text().set("29");
    element.attribute("w").set_value(60);
    element.attribute("h").set_value(60);
    auto* first = page.New<TVellAlarmIcon>("AlarmIcon");
    first->ComXMLToProperty(element);
    EXPECT_EQ(QSizeF(60, 60), QSizeF(first->Width(), first->Height()));
    EXPECT_EQ("60", Child(first->XmlNode(), "Size"));
    auto* second = page.New<TVellAlarmIcon>("AlarmIcon");
    // This time the element does hold "Size", written by the first tile, so both ways of finding
    // the side must lead to 60.
    second->ComXMLToProperty(first->XmlNode());
    EXPECT_EQ(QSizeF(60, 60), QSizeF(second->Width(), second->Height()));
}

TEST(OlderKinds, IconKindsIgnoreVectorIcons)
{
    TOlderPage page;
    TIconAssetData bitmap;
    bitmap.ID = "home";
    const TSvgAssetData glyph("FontAwesome", 0xF015, QString());
    for (const char* typeID : {"IconButton", "IconLabel", "AlarmIcon"}) {
        // New returns the component, and the cast reaches its icon interface. A kind that lacks
        // the interface gives null and stops the test here.
        auto* icon = dynamic_cast<IComIconAsset*>(page.New(typeID));
        ASSERT_TRUE(icon) << typeID;
        // The bitmap has to be set first, because the check is that the later vector icon does not
        // replace it.
        icon->SetIconData(&bitmap);
        EXPECT_NO_THROW(icon->SetSvgData(&glyph)) << typeID;
        const QVariant value = dynamic_cast<TVellComponent*>(icon)->GetComponentPropValue("IconData");
        EXPECT_TRUE(value.toString().startsWith("home")) << typeID << ": the bitmap icon stays";
    }
}

TEST(OlderKinds, ComboBoxFoldsAndUnfolds)
{
    TOlderPage page;
    auto* combo = page.New<TVellComboBox>("ComboBox");
    combo->SetMultiLineText("One\r\nTwo\r\nThree");
    // Taken after the text is set and before the box is unfolded, so that it can be compared with
    // the base height and with the height after folding again.
    const float folded = combo->Height();
    EXPECT_EQ(QStringList({"One", "Two", "Three"}), combo->Lines());
    EXPECT_EQ(4, TTitledInteractions::LinksOf(*combo).Items.size()) << "the box and one link per line";
    // The index counts from 0, so 2 is the third line.
    combo->SetSelectedIndex(2);
    EXPECT_EQ("Three", combo->BoxText());
    combo->SetIsUnfolded(true);
    // Unfolding must add more than 10 for each of the three lines, while the base height keeps the
    // folded value.
    EXPECT_GT(combo->Height(), folded + 3 * 10);
    EXPECT_EQ(folded, combo->BaseHeight());
    combo->SetIsUnfolded(false);
    EXPECT_EQ(folded, combo->Height());

    combo->SetMultiLineText("");
    EXPECT_EQ(QStringList({" "}), combo->Lines()) << "an emptied text is one blank item";
}

TEST(OlderKinds, ComboBoxLinesOfOddTextsReadBackAsWritten)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QString::number(i);
    // Each text comes with the index to select. They cover an empty line in the middle, characters
    // outside Latin-1 with a blank last line selected, sixty lines, and an index of 5 where there
    // is one line. The test does not say what such an index shows, only that the copy shows the
    // same.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("One\r\n\r\nThree"), 1},
        {QStringLiteral("\u00e9t\u00e9\r\n\u2014 , ;\r\n  "), 2},
        {many.join(QStringLiteral("\r\n")), 41},
        {QStringLiteral("Only"), 5},
    };
    for (const auto& [text, selected] : cases) {
        SCOPED_TRACE(text.left(20).toStdString());
        TOlderPage page;
        auto* combo = page.New<TVellComboBox>("ComboBox");
        combo->SetMultiLineText(text);
        combo->SetSelectedIndex(selected);
        combo->SetIsUnfolded(true);
        auto* copy = dynamic_cast<TVellComboBox*>(ExpectSameElementAfterReadBack(page, *combo));
        // The copy is null if the element was read back as another kind, and the comparisons below
        // would dereference it.
        ASSERT_TRUE(copy);
        EXPECT_EQ(combo->Lines(), copy->Lines());
        EXPECT_EQ(combo->BoxText(), copy->BoxText());
        EXPECT_EQ(combo->Height(), copy->Height());
        EXPECT_EQ(TTitledInteractions::LinksOf(*combo).Titles, TTitledInteractions::LinksOf(*copy).Titles);
        EXPECT_EQ(Draw(*combo, 1), Draw(*copy, 1));
    }
}

TEST(OlderKinds, UnfoldedComboWithoutBaseHeightTakesTheCatalogueHeight)
{
    TOlderPage page;
    auto* combo = page.New<TVellComboBox>("ComboBox");
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(combo->XmlNode());
    element.append_child("unfolded").text().set("True");
    // The element now says unfolded without telling how high the folded box was, so the reader has
    // to find that height elsewhere.
    element.remove_child("baseHeight");
    auto* copy = page.New<TVellComboBox>("ComboBox");
    copy->ComXMLToProperty(element);
    EXPECT_TRUE(copy->IsUnfolded());
    EXPECT_EQ(24, copy->BaseHeight()) << "the catalogue's desktop height";
}

// A stored base height reads as QString::toFloat reads it, in the plain form
// written and in any other; what it does not read leaves the box's height.
TEST(OlderKinds, ComboBaseHeightReadsAsToFloatDoes)
{
    const char* const texts[] = {"30",    "23.3999996185303", "-0",    "0.1",  "12345678901234567", "7.",
                                 ".5",    "-.5",              "1e2",   " 30 ", "+4",                "3.4e39",
                                 "1.2.3", "-",                "abc",   "",     "0000000000000000000000001.5",
                                 "1,5",   "16777217",         "9.99999999999999999"};
    TOlderPage page;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto* combo = page.New<TVellComboBox>("ComboBox");
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(combo->XmlNode());
        // An entry already there is removed first, so the tested text is the only base height that
        // can be found.
        element.remove_child("baseHeight");
        element.append_child("baseHeight").text().set(text);
        auto* copy = page.New<TVellComboBox>("ComboBox");
        copy->ComXMLToProperty(element);
        bool ok = false;
        // toFloat itself supplies the expected value and decides whether the text counts as a
        // number. "3.4e39" is too large for a float and "1,5" has a comma, so both report failure,
        // while " 30 " is accepted.
        const float expected = QString::fromLatin1(text).toFloat(&ok);
        // The bits are compared because -0 and 0 are equal as floats, and "-0" must keep its sign.
        if (ok)
            EXPECT_EQ(std::bit_cast<quint32>(expected), std::bit_cast<quint32>(copy->BaseHeight()));
        else
            EXPECT_EQ(copy->Height(), copy->BaseHeight());
    }
}

TEST(OlderKinds, StoredPageOpensDrawsAndSavesBackUnchanged)
{
    // Written by hand from the stored form of the older kinds: one element of
    // each, with values away from the defaults.
    QFile file(TestSupport::FixturePath("components/older_kinds_page.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    pugi::xml_document page;
    ASSERT_TRUE(page.load_string(file.readAll().constData()));
    const pugi::xml_node stored = page.child("vellup").child("controls");
    const QString storedText = GroupTest::TFakeGroupWorker::Text(stored);

    // No TOlderPage is made in this test, so the English texts are switched on here, before the
    // worker loads its controls.
    UseEnglishLayoutKindTexts();
    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, 700, 600);
    worker.Load(storedText);
    ASSERT_EQ(8, worker.Root->Items().size());
    QImage screen(700, 600, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    // Painting comes before saving, so a change that drawing makes to a stored property would show
    // up in the comparison.
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node controls = saved.append_child("controls");
    // The worker writes only the children, so the attributes of the stored node are copied over to
    // let the whole texts match at the end.
    for (pugi::xml_attribute attribute : stored.attributes())
        controls.append_attribute(attribute.name()).set_value(attribute.value());
    worker.Root->WriteChildrenXml(controls);
    // Element by element, so that a difference names its control.
    pugi::xml_node written = controls.first_child();
    for (pugi::xml_node control : stored.children("control")) {
        ASSERT_TRUE(written) << control.attribute("controlTypeID").value();
        EXPECT_EQ(XmlText(control), XmlText(written));
        written = written.next_sibling();
    }
    // The loop stops at the last stored control; this comparison also catches an extra control
    // written after it.
    EXPECT_EQ(storedText.toStdString(), GroupTest::TFakeGroupWorker::Text(controls).toStdString());
}
