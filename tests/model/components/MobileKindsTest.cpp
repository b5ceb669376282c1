/*
 * Checks mobile, chart and tree components through the values they work out, the pictures they
 * paint and the XML they store. Tests on whole components make a page for a platform and skin,
 * create components by type name, change them and read items, rectangles or pixels, mostly after a
 * Draw that lays them out. Run-mode tests click on such a rectangle, then look at the started
 * events and at what returns when run mode ends. The chart and tree text parsers are also tested
 * alone, with tables of input lines and expected rows.
 */
#include "MobileKindSamples.h"

#include "model/components/kinds/charts/UVellChartText.h"
#include "model/components/kinds/charts/UVellComExtsCharts.h"
#include "model/components/kinds/mobile/UVellComExtsMobileLists.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"
#include "model/components/core/UVellInteractiveEvents.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace KindTest;

namespace {

// Lets a test choose platform and skin. The default texts are set in the constructor, before the
// test can create a component, because several expected items and row counts come from them.
struct TMobilePage : TKindPage {
    explicit TMobilePage(TVellPlatform platform = TVellPlatform::MtMobile,
                         TVellComponentSkinType skin = TVellComponentSkinType::McWireframe)
        : TKindPage(platform, skin)
    {
        UseEnglishMobileKindTexts();
    }
};

// Measures how much is drawn. Alpha is forced to full before the comparison, so transparent white
// counts as white, while a fully transparent black pixel counts as drawn.
int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xFF000000) != 0xFFFFFFFF;
    return count;
}

// The four kinds are tried one by one, as each is asked for its rectangles through its own class.
// The last cast is on a reference and throws std::bad_cast for any other kind, so a wrong type
// cannot pass as an empty list. Callers paint first, then ask.
QList<QRectF> ItemRectsOf(TVellComponent& com)
{
    if (auto* c = dynamic_cast<TVellControlPopOver*>(&com))
        return c->ItemRects();
    if (auto* c = dynamic_cast<TVellScopeBar*>(&com))
        return c->ItemRects();
    if (auto* c = dynamic_cast<TVellTableView*>(&com))
        return c->ItemRects();
    return dynamic_cast<TVellAndroidTabs&>(com).ItemRects();
}

// Restores the desktop's number format after a test that changes it.
struct TLocaleScope {
    // Initialised before the constructor body runs, so it holds the default locale from before the
    // change. The destructor puts it back even when an ASSERT leaves the test early.
    QLocale Saved;
    explicit TLocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~TLocaleScope() { QLocale::setDefault(Saved); }
};

} // namespace

TEST(MobileKinds, EveryKindDrawsInEachSkinAndSurvivesTheElementRoundTrip)
{
    const TVellComponentSkinType skins[] = {TVellComponentSkinType::McNone, TVellComponentSkinType::McSketch,
                                            TVellComponentSkinType::McWireframe};
    for (TVellComponentSkinType skin : skins) {
        TMobilePage page(TVellPlatform::MtMobile, skin);
        for (TVellComponent* com : BuildMobileKinds(page)) {
            SCOPED_TRACE(com->TypeID().toStdString() + " skin " + std::to_string(int(skin)));
            // Compares just the last 14 characters, the length of "TVellComponent", because
            // compilers put different text in front of the class name in typeid.
            EXPECT_NE("TVellComponent", QString::fromLatin1(typeid(*com).name()).right(14))
                << "made by its own class, not the stand-in";
            const QImage one = Draw(*com, 1);
            const QImage two = Draw(*com, 2);
            EXPECT_GT(NonWhitePixels(one), 20) << "something is drawn";
            // A filled shape gets about four times the pixels at zoom 2. A line that grows in
            // length but not in thickness would only double, which is not enough here.
            EXPECT_GT(NonWhitePixels(two), 2 * NonWhitePixels(one)) << "zoom 2 draws the same, larger";
            ExpectSameElementAfterReadBack(page, *com);
        }
    }
}

TEST(MobileKinds, StoredValuesUseTheirOwnNamesAndLeaveDefaultsOut)
{
    TMobilePage page;
    const QList<TVellComponent*> coms = BuildMobileKinds(page);
    // Gives the element of the first component with this type name, or pugixml's null node if
    // there is none.
    auto byType = [&](const char* typeID) {
        for (TVellComponent* com : coms)
            if (com->TypeID() == QLatin1String(typeID))
                return com->XmlNode();
        return pugi::xml_node();
    };
    // Colours are stored as decimal ARGB: 4281236786 is 0xFF2E7D32 and 4289773253 is 0xFFB0BEC5.
    // Flags are written True or False and enum values by name. Tabs and SwitchIOS, which have the
    // "<missing>" rows, also have a row with a value, so a missing element cannot be put down to a
    // component that was not found.
    const struct {
        const char* typeID;
        const char* element;
        const char* value;
    } cases[] = {
        {"ScopeBar", "thickness", "2"},
        {"ScopeBar", "selectedTextColor", "4294967295"},
        {"TableView", "itemHeight", "30"},
        {"TableView", "iconSize", "18"},
        {"TableView", "iconColor", "4281236786"},
        {"Tabs", "dividerPercentHeight", "30"},
        {"Tabs", "thickness", "3"},
        {"Switch", "isOpen", "False"},
        {"SwitchIOS", "offColor", "4289773253"},
        {"StatusBar(Android)", "IsAutoTextColor", "False"},
        {"StatusBar(Android)", "ForegroundColor", "4294961979"},
        {"BarChartEx", "axisvisible", "False"},
        {"Tree", "iconStyle", "isArrow"},
        {"Tree", "checkboxvisible", "True"},
        {"Tabs", "indicatorHeight", "<missing>"},
        {"SwitchIOS", "isOpen", "<missing>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.value), Child(byType(c.typeID), c.element)) << c.typeID << " " << c.element;
}

TEST(MobileKinds, BadValuesInAFileReadAsTheFirstNameOrInsideTheirRange)
{
    TMobilePage page;
    auto* tree = page.New<TVellTreeEx>("Tree");
    auto* tabs = page.New<TVellAndroidTabs>("Tabs");
    pugi::xml_document doc;
    pugi::xml_node treeElement = doc.append_copy(tree->XmlNode());
    // The child can simply be appended because a new tree leaves default values out of its
    // element; an earlier child of the same name would be found first.
    treeElement.append_child("iconStyle").text().set("isHexagon");
    treeElement.append_child("itemHeight").text().set("99999999");
    auto* treeCopy = page.New<TVellTreeEx>("Tree");
    treeCopy->ComXMLToProperty(treeElement);
    EXPECT_EQ(TTreeIconStyle::isSquare, treeCopy->NodeIconStyle());
    // 99999999 is held at the upper bound of 180 instead of being rejected.
    EXPECT_EQ(180, treeCopy->ItemHeight()->Value());

    pugi::xml_node tabsElement = doc.append_copy(tabs->XmlNode());
    // Not-a-number compares false with both bounds, so an ordinary clamp does not catch it; the
    // tabs must still come out with a thickness of 1. The -40 below is an ordinary value under the
    // range and reads as 0.
    tabsElement.append_child("thickness").text().set("nan");
    tabsElement.append_child("indicatorHeight").text().set("-40");
    auto* tabsCopy = page.New<TVellAndroidTabs>("Tabs");
    tabsCopy->ComXMLToProperty(tabsElement);
    EXPECT_EQ(1, tabsCopy->Thickness()->Value());
    EXPECT_EQ(0, tabsCopy->IndicatorHeight()->Value());
    EXPECT_GT(NonWhitePixels(Draw(*tabsCopy, 1)), 0);
}

TEST(MobileKinds, ItemTextsGiveOneItemLinkAndEntryEach)
{
    TMobilePage page;
    const struct {
        const char* typeID;
        const char* text;
        QStringList items;
    } cases[] = {
        {"ScopeBar", "Day\uFF0CWeek", {"Day", "Week"}},
        {"ScopeBar", "Day,Week\uFF0CMonth", {"Day", "Week\uFF0CMonth"}},
        {"ScopeBar", "", {"Label1", " Label2", " Label3"}},
        {"Control PopOver", "Cut,,Paste,", {"Cut", "", "Paste", ""}},
        {"Tabs", "\"A,B\",C", {"A,B", "C"}},
        {"TableView", "One\r\n\r\nThree\r\n", {"One", "", "Three"}},
        {"TableView", " \r\n\u3000", {}},
    };
    for (const auto& c : cases) {
        auto* com = page.New<TVellTextComponent>(c.typeID);
        com->SetText(QString::fromUtf8(c.text));
        SCOPED_TRACE(std::string(c.typeID) + " " + c.text);
        if (!c.items.isEmpty())
            EXPECT_EQ(c.items, com->Items());
        else
            EXPECT_EQ(9, com->Items().size()) << "a blank text takes the default";
        EXPECT_EQ(com->Items().size(), TTitledInteractions::LinksOf(*com).Items.size());
        EXPECT_EQ(com->Items().size(), int(TTitledInteractions::EntriesOf(*com).Items.size()));
        // Titles may be longer than the item list, so only its leading part is compared.
        EXPECT_EQ(com->Items(), TTitledInteractions::LinksOf(*com).Titles.mid(0, com->Items().size()));
    }
}

TEST(MobileKinds, ATapOnAnItemRunsThatItemsInteractionsOnly)
{
    for (const char* typeID : {"Control PopOver", "ScopeBar", "TableView", "Tabs"}) {
        SCOPED_TRACE(typeID);
        TMobilePage page;
        auto* com = page.New<TVellTextComponent>(typeID);
        // The item rectangles are read after a paint, and the second one is used as the place to
        // click.
        Draw(*com, 1);
        const QList<QRectF> rects = ItemRectsOf(*com);
        ASSERT_GE(rects.size(), 3);
        auto& entries = TTitledInteractions::EntriesOf(*com);
        // All entries listen, so a tap that reached the first item as well would leave atClick@0
        // in the list.
        for (auto& entry : entries.Items)
            entry.Events = QStringList{"atClick"};
        ClickInRunMode(page, *com, rects[1].center());
        EXPECT_TRUE(entries.Started.contains("atClick@1")) << entries.Started.join(' ').toStdString();
        EXPECT_FALSE(entries.Started.contains("atClick@0"));
        EXPECT_EQ(0, com->SelectedIndex()) << "a tap does not move the selection";
    }
}

TEST(MobileKinds, TableViewMarksPickIconsWithoutRegardToCase)
{
    // The mark is a dash with its sign at the end of the line; blanks after it do not matter, as
    // in "Dir -F ". The blank before it stays in the label, while a line without a mark is trimmed
    // and gets icon -1. In "a - p" a blank parts dash and letter, so it is plain text.
    const struct {
        const char* line;
        const char* label;
        int icon;
    } cases[] = {
        {"Folder1 ->", "Folder1 ", 6}, {"Doc -P", "Doc ", 1},     {"->", "", 6},        {"Edit -n", "Edit ", 3},
        {"Add-+", "Add", 4},           {"Dir -F ", "Dir ", 2},    {"Play -r", "Play ", 5}, {"Done -V", "Done ", 0},
        {"  Plain  ", "Plain", -1},    {"a - p", "a - p", -1},
    };
    for (const auto& c : cases) {
        const TTableViewRow row = ParseTableViewRow(QString::fromLatin1(c.line));
        EXPECT_EQ(QString::fromLatin1(c.label), row.Label) << c.line;
        EXPECT_EQ(c.icon, row.Icon) << c.line;
    }
}

TEST(MobileKinds, TableViewRowsBelowTheBottomHaveNoHotSpotAndIconsFollowTheRow)
{
    TMobilePage page;
    auto* table = page.New<TVellTableView>("TableView");
    EXPECT_EQ(328, table->Height()) << "nine default rows";
    // Without a border the first row starts at 0, which makes the rectangles below whole multiples
    // of the row height.
    table->SetBorderVisible(false);
    table->SetHeight(100);
    Draw(*table, 1);
    const auto& links = TTitledInteractions::LinksOf(*table);
    // Rows are 36 high, so the third runs from 72 to 108 and is cut at 100, leaving 28. The fourth
    // would start at 108, below the table, and its area is empty.
    EXPECT_EQ(QRectF(0, 72, 340, 28), links.AreaRect(2)) << "the cut row keeps a cut hot spot";
    EXPECT_TRUE(links.AreaRect(3).isEmpty());
    EXPECT_TRUE(links.AreaRect(8).isEmpty());

    EXPECT_TRUE(table->HasCachedIcons());
    table->SetIconColor(0xFFFF0000);
    EXPECT_FALSE(table->HasCachedIcons()) << "a new colour rebuilds the icons";
    // The range takes its value first, then its bounds. A row of 20 limits the icon to 20, in its
    // value and in its maximum, so a later larger size is bounded too.
    TRange height(20, 16, 180, 1);
    table->SetItemHeight(&height);
    EXPECT_EQ(20, table->IconSize()->Value());
    EXPECT_EQ(20, table->IconSize()->Max());
}

TEST(MobileKinds, ScopeBarAndTabsLayOutTheirItems)
{
    TMobilePage page;
    auto* scope = page.New<TVellScopeBar>("ScopeBar");
    // 301 does not divide by three: each segment gets 100 pixels, the third starts at 200, and one
    // pixel is left over at the right.
    scope->SetWidth(301);
    Draw(*scope, 1);
    EXPECT_EQ(QRectF(200, 0, 100, scope->Height()), scope->ItemRects()[2]) << "segments are whole pixels wide";

    auto* tabs = page.New<TVellAndroidTabs>("Tabs");
    Draw(*tabs, 1);
    // Dividers stand only between tabs, so the four default tabs have three.
    EXPECT_EQ(3, tabs->DividerXs().size()) << "none after the last tab";
    // A divider height of 0 per cent means no dividers at all, not dividers of no height.
    TRange none(0, 0, 100, 10);
    tabs->SetDividerPercentHeight(&none);
    Draw(*tabs, 1);
    EXPECT_TRUE(tabs->DividerXs().isEmpty());
    // An index past the end is moved to the last segment, here from 7 to 2.
    scope->SetSelectedIndex(7);
    EXPECT_EQ(2, scope->SelectedIndex());
}

TEST(MobileKinds, SwitchesFlipInRunModeFireTheirEventsAndRestoreOnLeaving)
{
    for (const char* typeID : {"Switch", "SwitchIOS"}) {
        SCOPED_TRACE(typeID);
        TMobilePage page;
        auto* sw = page.New<TVellAbstractSwitch>(typeID);
        auto& entries = TTitledInteractions::EntriesOf(*sw);
        // The whole switch is one item, so its events sit on entry 0 and are reported with @0.
        entries.Items[0].Events = QStringList{"atSwitchOn", "atSwitchOff"};
        TInteractiveEventList events;
        sw->FillSupportedEvents(events);
        ASSERT_EQ(3u, events.size());
        EXPECT_EQ("atSwitchOn", events[0].EventType);
        EXPECT_EQ("atSwitchOff", events[1].EventType);
        EXPECT_EQ("atLoad", events[2].EventType);

        // Set before the first click, while the component is still in the editor, so closed is the
        // stored position that run mode must not touch.
        sw->SetIsOpen(false);
        ClickInRunMode(page, *sw, {5, 5});
        EXPECT_TRUE(sw->IsOpen());
        ClickInRunMode(page, *sw, {5, 5});
        EXPECT_FALSE(sw->IsOpen());
        EXPECT_EQ(QStringList({"atSwitchOn@0", "atSwitchOff@0"}), entries.Started);
        // The third click leaves the switch open on screen while the element says False. After an
        // even number of clicks the two would agree and the checks below would prove nothing.
        ClickInRunMode(page, *sw, {5, 5});
        EXPECT_EQ("False", Child(sw->XmlNode(), "isOpen")) << "run mode writes nothing to the page";
        page.Layer.Preview = false;
        sw->SetIsPreview(false);
        EXPECT_FALSE(sw->IsOpen()) << "the stored position comes back";
    }
}

TEST(MobileKinds, IosSwitchKnobSitsAtTheEndOfItsPosition)
{
    TMobilePage page;
    auto* sw = page.New<TVellIosSwitch>("SwitchIOS");
    sw->SetIsOpen(false);
    Draw(*sw, 1);
    EXPECT_EQ(1.5, sw->KnobRect().left());
    EXPECT_EQ(23, sw->KnobRect().width());
    sw->SetIsOpen(true);
    Draw(*sw, 1);
    // The gap of 1.5 is the same at both ends: closed, the knob of 23 starts at 1.5; open, it ends
    // 1.5 before the right edge.
    EXPECT_EQ(sw->Width() - 23 - 1.5, sw->KnobRect().left());
}

TEST(MobileKinds, StatusBarsStayReadableOnTheirColourAndRecolourOncePerColour)
{
    TMobilePage page;
    // With the automatic colour on, the text is black on white and white on black, and the green
    // set below is ignored. With it off, the green is used although the bar is white.
    auto* bar = page.New<TVellStatusBar>("StatusBar(IOS)");
    const struct {
        Fmx::TAlphaColor colour;
        bool automatic;
        QRgb shown;
    } cases[] = {{0xFFFFFFFF, true, 0xFF000000}, {0xFF000000, true, 0xFFFFFFFF}, {0xFFFFFFFF, false, 0xFF00FF00}};
    bar->SetForegroundColor(0xFF00FF00);
    for (const auto& c : cases) {
        bar->SetColor(c.colour);
        bar->SetIsAutoTextColor(c.automatic);
        Draw(*bar, 1);
        EXPECT_EQ(c.shown, bar->ShownForeground());
        const QImage& picture = bar->DrawingBitmap();
        ASSERT_FALSE(picture.isNull());
        bool found = false;
        // Looks for the first fully opaque pixel, since the edges of the signs may be partly
        // transparent. The flag makes sure that at least one pixel was really compared.
        for (int y = 0; y < picture.height() && !found; ++y)
            for (int x = 0; x < picture.width() && !found; ++x)
                if (qAlpha(picture.pixel(x, y)) == 255) {
                    EXPECT_EQ(c.shown & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF);
                    found = true;
                }
        EXPECT_TRUE(found);
    }
    // Painting again, even at another zoom, must not raise the count, because neither colour nor
    // the automatic flag has changed.
    const int recoloured = bar->RecolourCount();
    Draw(*bar, 1);
    Draw(*bar, 2);
    EXPECT_EQ(recoloured, bar->RecolourCount()) << "the picture is cached until a colour changes";

    // The clock is 0.6 of the height, 9.6 for 16, but no more than 12. The picture is at most 20
    // high and centred, so a bar of 30 leaves 5 above it.
    const struct {
        float height;
        float clock;
        qreal pictureTop;
    } heights[] = {{16, 9.6f, 0}, {30, 12, 5}};
    for (const auto& h : heights) {
        bar->SetHeight(h.height);
        Draw(*bar, 1);
        EXPECT_FLOAT_EQ(h.clock, bar->ClockSize());
        EXPECT_EQ(h.pictureTop, bar->PictureRect().top());
        EXPECT_EQ(std::min<qreal>(h.height, 20), bar->PictureRect().height());
    }
}

TEST(ChartText, NumbersReadTheSameOnEveryDesktop)
{
    // German writes a decimal comma and groups thousands with dots, so a parser that followed the
    // desktop would accept "12,5" and "1.000.000" and fail here.
    TLocaleScope german(QLocale::German);
    // Blanks around a number are ignored. 1e400 overflows a double, and 2e9 is refused although a
    // double can hold it, so there is a limit on size as well.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"12.5", 12.5},   {" 7 ", 7},        {"-7", -7},     {"1e3", 1000},         {"1e400", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"12,5", std::nullopt}, {"1.000.000", std::nullopt},
        {"2e9", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.number, ChartText::ParseNumber(QString::fromLatin1(c.text))) << c.text;
}

TEST(ChartText, ValueRowsClampSkipAndTakeColours)
{
    // Values above the maximum are cut to it, while zero, negative and unreadable ones drop the
    // whole row, colour included. In "1,5" the comma separates value and colour: the value is 1,
    // and "5" is no colour, which gives 0. A short colour doubles its digits, so #0A0 becomes
    // 0xFF00AA00.
    const struct {
        const char* line;
        float max;
        int rows;
        float value;
        Fmx::TAlphaColor colour;
    } cases[] = {
        {"40,orange", 100, 1, 40, 0xFFFC8D52},
        {"150", 100, 1, 100, 0},
        {"-7", 100, 0, 0, 0},
        {"0,red", 100, 0, 0, 0},
        {"abc,red", 100, 0, 0, 0},
        {"1,5", 100, 1, 1, 0},
        {"12.5,#0A0", 100, 1, 12.5f, 0xFF00AA00},
        {"30\uFF0Ccyan", 100, 1, 30, 0xFF48CFAE},
        {"1e400,red", 100, 0, 0, 0},
        {"20000", 10000, 1, 10000, 0},
    };
    for (const auto& c : cases) {
        const QList<ChartText::TChartRow> rows =
            ChartText::ParseValueRows({QString::fromUtf8(c.line)}, c.max);
        ASSERT_EQ(c.rows, rows.size()) << c.line;
        // Value and colour of a dropped row are only placeholders in the table, so they are
        // compared just when a row exists.
        if (c.rows == 1) {
            EXPECT_FLOAT_EQ(c.value, rows[0].Value) << c.line;
            EXPECT_EQ(c.colour, rows[0].Color) << c.line;
        }
    }
}

TEST(ChartText, SeriesKeepGapsAndTakeTheirColourFromTheLastItem)
{
    // Unlike the value rows, a series keeps its positions: a dash is a gap, and negative or
    // unreadable items become 0. The last item is taken away only if it reads as a colour, so
    // "#xyz" stays as a third point of 0.
    const struct {
        const char* line;
        QList<std::optional<float>> points;
        Fmx::TAlphaColor colour;
    } cases[] = {
        {"10,-,30,red", {10, std::nullopt, 30}, 0xFFED5555},
        {"10,20,#xyz", {10, 20, 0}, 0},
        {"50", {50}, 0},
        {"120,-5,nan,#FFF", {100, 0, 0}, 0xFFFFFFFF},
        {"1\uFF0C2\uFF0C3", {1, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        const QList<ChartText::TChartRow> rows = ChartText::ParseSeries({QString::fromUtf8(c.line)});
        ASSERT_EQ(1, rows.size()) << c.line;
        EXPECT_EQ(c.points, rows[0].Points) << c.line;
        EXPECT_EQ(c.colour, rows[0].Color) << c.line;
    }
}

TEST(ChartText, RowsWithoutColourDifferFromTheirNeighbours)
{
    // Colour 0 means none given. Such a row takes a palette colour that differs from the row
    // before and the row after: in the last case the first palette colour belongs to the next row,
    // so the second one is used. Given colours are never changed.
    const struct {
        QList<Fmx::TAlphaColor> given;
        QList<Fmx::TAlphaColor> shown;
    } cases[] = {
        {{0, 0, 0}, {0xFFED5555, 0xFFFC8D52, 0xFFFFCE55}},
        {{0xFFED5555, 0, 0xFFED5555}, {0xFFED5555, 0xFFFC8D52, 0xFFED5555}},
        {{0, 0xFFED5555}, {0xFFFC8D52, 0xFFED5555}},
    };
    for (const auto& c : cases) {
        QList<ChartText::TChartRow> rows;
        for (Fmx::TAlphaColor colour : c.given)
            rows << ChartText::TChartRow{colour, 1, {}};
        ChartText::GiveColours(rows);
        QList<Fmx::TAlphaColor> shown;
        for (const auto& row : rows)
            shown << row.Color;
        EXPECT_EQ(c.shown, shown);
    }
}

TEST(ChartKinds, ColumnsBarsSlicesAndLinesFollowTheText)
{
    TMobilePage page(TVellPlatform::MtDesktop);
    auto* columns = page.New<TVellChartBase>("ColumnChartEx");
    columns->SetText("40,orange\r\n100\r\nx\r\n50");
    Draw(*columns, 1);
    ASSERT_EQ(3, columns->Shapes().size()) << "the row that is not a number is left out";
    const QRectF first = columns->Shapes()[0].boundingRect();
    // The plot is 190 high and the largest value fills 0.9 of it, 171. A value of 40 against 100
    // gives 68.4, rounded to 68, and the column stands on the plot's bottom line.
    EXPECT_EQ(std::round(0.4 * std::round(0.9 * 190)), first.height());
    EXPECT_EQ(190, first.bottom());
    EXPECT_LT(first.left(), columns->Shapes()[1].boundingRect().left()) << "the first line is the leftmost";

    auto* bars = page.New<TVellChartBase>("BarChartEx");
    bars->SetText("100\r\n50");
    Draw(*bars, 1);
    ASSERT_EQ(2, bars->Shapes().size());
    EXPECT_LT(bars->Shapes()[0].boundingRect().top(), bars->Shapes()[1].boundingRect().top())
        << "the first line is the top bar";
    EXPECT_EQ(std::round(0.9 * 190), bars->Shapes()[0].boundingRect().width());

    auto* pie = page.New<TVellPieChartEx>("PieChartEx");
    pie->SetText("1\r\n1\r\n2");
    // The shares are 1, 1 and 2 of 4, so the angles are 90, 90 and 180. They come from the text
    // and can be read before a paint.
    EXPECT_EQ(QList<qreal>({90, 90, 180}), pie->Sweeps());
    const QImage picture = Draw(*pie, 1);
    // Slices run clockwise from 12 o'clock, so the first fills the upper right quarter. Alpha is
    // set to full on both sides, so only the colour itself is compared.
    EXPECT_EQ(pie->Rows()[0].Color | 0xFF000000, picture.pixel(120, 40) | 0xFF000000) << "first slice after 12";
    EXPECT_EQ(pie->Rows()[2].Color | 0xFF000000, picture.pixel(60, 95) | 0xFF000000) << "the half on the left";

    auto* line = page.New<TVellLineChartEx>("LineChartEx");
    line->SetText("10,-,30,red\r\n5");
    // The gap counts as a position, so the longest line has three points, although only two of
    // them have a value.
    EXPECT_EQ(3, line->MaxLineLength());
    Draw(*line, 1);
    ASSERT_EQ(1, line->Shapes().size()) << "a one-point series draws nothing";
    // Two path elements are one move and one line: the path goes straight from 10 to 30.
    EXPECT_EQ(2, line->Shapes()[0].elementCount()) << "the gap joins its neighbours with one line";
}

TEST(ChartKinds, AZeroPieDrawsTheDefaultAndKeepsTheUsersText)
{
    TMobilePage page;
    auto* pie = page.New<TVellPieChartEx>("PieChartEx");
    const QList<qreal> sweeps = pie->Sweeps();
    // The default values 25, 5, 30 and 40 add up to 100, so each unit is 3.6 degrees: 25 gives 90
    // and 5 gives 18.
    const QList<qreal> shares = {90, 18, 108, 144};
    ASSERT_EQ(shares.size(), sweeps.size()) << "a new pie shares out its default text";
    for (int i = 0; i < shares.size(); ++i)
        EXPECT_NEAR(shares[i], sweeps[i], 1e-4);
    EXPECT_EQ(5, page.New<TVellLineChartEx>("LineChartEx")->MaxLineLength()) << "a new line chart reads series";
    // Neither line gives a usable value. The rows then come from the default text, but the typed
    // text stays as it is, unlike the empty text below, which is itself replaced by the default.
    pie->SetText("0\r\nnone");
    EXPECT_EQ("0\r\nnone", pie->Text());
    EXPECT_EQ(4, pie->Rows().size()) << "the default pie";
    EXPECT_FLOAT_EQ(100, pie->Gross());
    pie->SetText("");
    EXPECT_EQ("25,orange\r\n5,cyan\r\n30,pink\r\n40,#FFCE55", pie->Text()) << "cleared, the text is the default";
}

TEST(ChartKinds, HugeTextsAreCutToTheLinesLaidOut)
{
    TMobilePage page;
    auto* line = page.New<TVellLineChartEx>("LineChartEx");
    // One line of 5000 points and 1500 short ones pass the limit in both directions, as MaxLines
    // bounds the rows and also the points in a row. 1e308 fits a double but not a float, so it
    // tests the range check too.
    QStringList points;
    for (int i = 0; i < 5000; ++i)
        points << QString::number(i % 100);
    QStringList lines;
    for (int i = 0; i < 1500; ++i)
        lines << "1e308,5";
    line->SetText(points.join(',') + "\r\n" + lines.join("\r\n"));
    EXPECT_EQ(ChartText::MaxLines, line->Rows().size());
    EXPECT_EQ(ChartText::MaxLines, line->MaxLineLength());
    EXPECT_GT(NonWhitePixels(Draw(*line, 1)), 0);
}

TEST(TreeNodes, LinesBecomeNodesWithDepthsMarkersAndParents)
{
    // Leading dots give the depth, then [-] marks an open folder and [+] a closed one. A dash
    // straight after the dots ends the markers, so ".-[+]Kept" is a file whose text still shows
    // the brackets.
    const struct {
        const char* line;
        int depth;
        bool folder;
        bool closed;
        const char* text;
    } cases[] = {
        {"[-]Open", 0, true, false, "Open"},
        {"..[+]Shut", 2, true, true, "Shut"},
        {".-[+]Kept", 1, false, false, "[+]Kept"},
        {"File", 0, false, false, "File"},
        {"-", 0, false, false, ""},
    };
    for (const auto& c : cases) {
        const TreeNodes::TNode node = TreeNodes::ParseLine(QString::fromLatin1(c.line));
        EXPECT_EQ(c.depth, node.Hierarchy) << c.line;
        EXPECT_EQ(c.folder, node.NodeIcon == TreeNodes::TNodeIcon::NiFolder) << c.line;
        EXPECT_EQ(c.closed, node.NodeType == TreeNodes::TNodeType::NtExpansion) << c.line;
        EXPECT_EQ(QString::fromLatin1(c.text), node.NodeText) << c.line;
    }
    // A line can be at most one level deeper than the line before it, and the first is always a
    // root. Four dots after a root therefore give depth 1, and so do the 200 dots after "Next".
    const QList<TreeNodes::TNode> nodes = TreeNodes::BuildTree({"..Root", "....Deep", "Next", QString(200, '.')});
    EXPECT_EQ(0, nodes[0].Hierarchy) << "the first line is a root";
    EXPECT_EQ(1, nodes[1].Hierarchy) << "lifted to one below the line before";
    EXPECT_EQ(0, nodes[1].ParentIndex);
    EXPECT_FALSE(nodes[0].IsLeaf);
    EXPECT_EQ(1, nodes[3].Hierarchy);
    QStringList deep;
    // Each line is one level deeper than the last, so no step is lifted by the rule above and only
    // MaxDepth stops the growth.
    for (int i = 0; i < 100; ++i)
        deep << QString(i, '.') + "x";
    EXPECT_EQ(TreeNodes::MaxDepth, TreeNodes::BuildTree(deep).last().Hierarchy);
}

TEST(TreeKind, RunModeOpensFoldersAndTicksWithHalfTickedParentsThenForgetsIt)
{
    TMobilePage page(TVellPlatform::MtDesktop);
    auto* tree = page.New<TVellTreeEx>("Tree");
    tree->SetCheckBoxVisible(true);
    ASSERT_EQ(8, tree->Nodes().size());
    Draw(*tree, 1);
    EXPECT_EQ(8, tree->DrawnRows()) << "the editor shows every row";

    // Run mode is switched on by hand here, because the hidden row must be counted before any
    // click has changed the tree.
    page.Layer.Preview = true;
    tree->SetIsPreview(true);
    Draw(*tree, 1);
    EXPECT_EQ(7, tree->DrawnRows()) << "the file in the folded folder is hidden";
    // Row 6 is the folded folder, and its NodeArea is the place that opens and folds it with a
    // single click.
    ClickInRunMode(page, *tree, tree->Nodes()[6].NodeArea.center());
    Draw(*tree, 1);
    EXPECT_EQ(8, tree->DrawnRows()) << "the folded folder opened";
    // DblClick gets no position, so the click before it has to tell the tree which place was
    // meant.
    const auto doubleClick = [&](QPointF point) {
        ClickInRunMode(page, *tree, point);
        tree->DblClick();
    };
    // A copy, kept while the tree changes. It stays right because folding this folder moves only
    // the rows below it. Three pixels in from the right edge is on the text, away from the check
    // box.
    const QRectF folder = tree->Nodes()[6].ItemArea;
    doubleClick(QPointF(folder.right() - 3, folder.center().y()));
    EXPECT_EQ(TreeNodes::TNodeType::NtExpansion, tree->Nodes()[6].NodeType) << "a double click on its text folds it";
    doubleClick(tree->Nodes()[6].CheckBoxArea.center());
    EXPECT_EQ(TreeNodes::TNodeType::NtExpansion, tree->Nodes()[6].NodeType) << "one on its check box does not";
    ClickInRunMode(page, *tree, tree->Nodes()[6].CheckBoxArea.center());
    // Opens the folder again, so that it differs from its stored, folded state when run mode ends.
    doubleClick(QPointF(folder.right() - 3, folder.center().y()));
    Draw(*tree, 1);
    EXPECT_EQ(8, tree->DrawnRows());

    ClickInRunMode(page, *tree, tree->Nodes()[1].CheckBoxArea.center());
    EXPECT_EQ(TreeNodes::TCheckState::Checked, tree->Nodes()[2].CheckState) << "descendants follow";
    // Row 0 is only half ticked because not everything under it is ticked. Unticking row 2 next
    // does the same to row 1, which still has another ticked row below it.
    EXPECT_EQ(TreeNodes::TCheckState::HalfChecked, tree->Nodes()[0].CheckState);
    ClickInRunMode(page, *tree, tree->Nodes()[2].CheckBoxArea.center());
    EXPECT_EQ(TreeNodes::TCheckState::HalfChecked, tree->Nodes()[1].CheckState);
    // Taken while ticks and the opened folder are live, to be compared with the element after run
    // mode has ended.
    const QString written = QString::fromStdString(XmlText(tree->XmlNode()));

    page.Layer.Preview = false;
    tree->SetIsPreview(false);
    EXPECT_EQ(TreeNodes::TCheckState::NoChecked, tree->Nodes()[1].CheckState);
    EXPECT_EQ(TreeNodes::TNodeType::NtExpansion, tree->Nodes()[6].NodeType);
    EXPECT_EQ(written, QString::fromStdString(XmlText(tree->XmlNode()))) << "nothing of run mode is stored";
}

TEST(TreeKind, RowsFollowIconAndCheckBoxAndItemHeightBoundsTheIcon)
{
    TMobilePage page(TVellPlatform::MtDesktop);
    auto* tree = page.New<TVellTreeEx>("Tree");
    TRange icon(20, 5, 30, 1), height(16, 16, 180, 1);
    tree->SetIconSize(&icon);
    tree->SetItemHeight(&height);
    // A row of 16 leaves 14 for the icon, so the 20 set before is reduced when the row height
    // arrives.
    EXPECT_EQ(14, tree->IconSize()->Value());
    // Three rows of 16 need 48 and fit into 50; a fourth would need 64. Row 3 is not drawn and so
    // has no hot spot either.
    tree->SetHeight(50);
    Draw(*tree, 1);
    EXPECT_EQ(3, tree->DrawnRows()) << "rows that do not fit are not drawn";
    EXPECT_TRUE(TTitledInteractions::LinksOf(*tree).AreaRect(3).isEmpty());
}

// The rows' places are kept from one paint to the next: after any change
// that moves them, a tree drawn before must draw exactly as a new tree with
// the same settings, and its rows must be where that tree's are.
TEST(TreeKind, ChangeAfterAPaintDrawsAsAFreshTree)
{
    struct TCase {
        const char* what;
        std::function<void(TVellTreeEx&)> change;
    };
    // Each change is applied to two trees, so it has to be a function of the tree alone. The new
    // text also brings a folded folder and a second level, which alters the number of rows and
    // their indents.
    const std::vector<TCase> cases = {
        {"item height", [](TVellTreeEx& t) { TRange h(24, 16, 180, 1); t.SetItemHeight(&h); }},
        {"icon size", [](TVellTreeEx& t) { TRange s(9, 5, 32, 1); t.SetIconSize(&s); }},
        {"arrow expanders", [](TVellTreeEx& t) { t.SetNodeIconStyle(TTreeIconStyle::isArrow); }},
        {"check boxes", [](TVellTreeEx& t) { t.SetCheckBoxVisible(true); }},
        {"no icons", [](TVellTreeEx& t) { t.SetIconVisible(false); }},
        {"no border", [](TVellTreeEx& t) { t.SetBorderVisible(false); }},
        {"shorter", [](TVellTreeEx& t) { t.SetHeight(100); }},
        {"narrower", [](TVellTreeEx& t) { t.SetWidth(60); }},
        {"new text", [](TVellTreeEx& t) { t.SetText("[+]Closed\r\n.Hidden\r\n[-]Open\r\n.Shown\r\n..Deeper"); }},
    };
    for (const TCase& c : cases) {
        TMobilePage page(TVellPlatform::MtDesktop);
        auto* drawn = page.New<TVellTreeEx>("Tree");
        // This first paint fills the kept places with the old settings, which is what gives the
        // change below something to replace.
        Draw(*drawn, 1);
        c.change(*drawn);
        auto* fresh = page.New<TVellTreeEx>("Tree");
        c.change(*fresh);
        // Both trees are painted inside this check, and the rectangles compared below come from
        // these paints. QImage compares the pictures pixel by pixel.
        EXPECT_EQ(Draw(*fresh, 1), Draw(*drawn, 1)) << c.what;
        // The loop uses one index for both lists, so different lengths must end the test here.
        ASSERT_EQ(fresh->Nodes().size(), drawn->Nodes().size()) << c.what;
        for (int i = 0; i < fresh->Nodes().size(); ++i) {
            EXPECT_EQ(fresh->Nodes()[i].ItemArea, drawn->Nodes()[i].ItemArea) << c.what << " row " << i;
            EXPECT_EQ(fresh->Nodes()[i].IconArea, drawn->Nodes()[i].IconArea) << c.what << " row " << i;
            EXPECT_EQ(fresh->Nodes()[i].NodeArea, drawn->Nodes()[i].NodeArea) << c.what << " row " << i;
        }
    }
}
