/*
 * Tests the web and desktop widget kinds as whole components: what they write to and read from
 * their element, their sizes and resize modes, their clickable items and their drawing. The shared
 * samples serve the round trip and the rendered sheet, while the other tests make fresh components
 * on a page that has the English texts loaded. Many checks depend on call order: a component is
 * measured after a change of text or gap, and drawn before its item areas or cached pictures are
 * inspected. Written values are compared as strings, with "<missing>" standing for an absent
 * child.
 */
#include "ExtendedKindSamples.h"

#include "model/components/kinds/inputs/UVellComExtsExtended.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/lists/UVellComExtsMenus.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/inputs/UVellComExtsTimer.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "model/components/core/UVellComModels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KindTest;

namespace {

// The texts are loaded in the constructor, before a test can create a component on the page, so
// default captions are never empty. The platform is fixed here too, and it decides some default
// sizes.
struct TExtendedPage : TKindPage {
    explicit TExtendedPage(TVellPlatform platform = TVellPlatform::MtDesktop) : TKindPage(platform)
    {
        UseEnglishExtendedKindTexts();
    }
};

// The element of com with one child set to text (or removed for null), read
// into a fresh component of the kind, written again.
pugi::xml_node ReadWithChild(TKindPage& page, TVellComponent& com, const char* name, const char* text,
                             pugi::xml_document& doc)
{
    // Works on a copy inside doc, so the element of com itself stays as it is.
    pugi::xml_node element = doc.append_copy(com.XmlNode());
    // Removed first, so that a new value replaces the old child instead of standing beside it, and
    // a null text leaves the child absent.
    element.remove_child(name);
    if (text)
        element.append_child(name).text().set(text);
    // A new component starts from its defaults, so whatever it writes back comes from the element
    // or from a default, not from com.
    TVellComponent* copy = page.New(com.TypeID());
    copy->ComXMLToProperty(element);
    return copy->XmlNode();
}

// Forces the alpha bits on, because the colours compared against come from qRgb, which gives full
// alpha.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

} // namespace

TEST(ExtendedKinds, EveryPropertySurvivesTheElementRoundTrip)
{
    TExtendedPage page;
    const QList<TVellComponent*> coms = BuildExtendedKinds(page);
    // Fatal on purpose: the indices used below, up to 19, would run past the end of a shorter
    // list.
    ASSERT_EQ(20, coms.size());
    for (TVellComponent* com : coms) {
        SCOPED_TRACE(com->TypeID().toStdString());
        Draw(*com, 1);
        ExpectSameElementAfterReadBack(page, *com);
    }
    // The kinds' own attributes are written once they leave the defaults.
    const struct {
        // The position in the sample list, such as 9 for the list and 13 for the menu. Colours are
        // written in decimal: the menu's separator 0xFF90A4AE becomes 4287669422.
        int com;
        const char* name;
        const char* text;
    } written[] = {
        {3, "progress", "65"},         {4, "barStyle", "MfStripe"},   {5, "value", "33.5"},
        {5, "thickness", "8"},         {9, "itemHeight", "22"},       {9, "isInterlace", "True"},
        {9, "showSeparator", "True"},  {10, "gap", "20"},             {11, "gap", "16"},
        {12, "thickness", "2"},        {13, "separatorColor", "4287669422"},
        {16, "tipCornerDirection", "AdTop"},                            {17, "state", "CsDisabled"},
        {17, "textDirection", "tdLeft"}, {18, "selection", "MBYes"}, {19, "interval", "2500"},
    };
    for (const auto& w : written)
        EXPECT_EQ(w.text, Child(coms[w.com]->XmlNode(), w.name)) << coms[w.com]->TypeID().toStdString() << " " << w.name;
    // Defaults stay out of the file.
    TVellComponent* fresh = page.New("ProgressBar");
    // A property equal to its default leaves no child behind, so an untouched progress bar has no
    // "progress" at all.
    EXPECT_EQ("<missing>", Child(fresh->XmlNode(), "progress"));
    EXPECT_EQ("<missing>", Child(page.New("Timer")->XmlNode(), "interval"));
    EXPECT_TRUE(Child(coms[15]->XmlNode(), "itemRect").startsWith("[{\"left\":")) << "the site map keeps its boxes";
}

TEST(ExtendedKinds, StoredValuesAreClampedAndUnknownNamesReadAsTheFirstValue)
{
    TExtendedPage page;
    const struct {
        const char* typeID;
        const char* name;
        const char* stored; // null: the attribute is missing
        // "<missing>" means that the value read ended up as the default. A gap of 2 is raised to
        // 12, the default of the bread crumbs, and vanishes, while a gap of 99 becomes 40 and is
        // written. An unknown direction name reads as AdLeftTop, which is not the tooltip's
        // default and therefore appears. A timer interval of -3 falls back to the default; had it
        // been raised to 0, "0" would be written, as it is for a stored 0.
        const char* writtenBack;
    } cases[] = {
        {"ProgressBar", "progress", "250", "100"},
        {"ProgressBar", "progress", "-5", "0"},
        {"ProgressBar", "barStyle", "MfZigzag", "<missing>"}, // the first value is the default
        {"CircleProgressBar", "value", "1000", "100"},
        {"CircleProgressBar", "thickness", "40", "16"},
        {"List", "itemHeight", "2", "16"},
        {"List", "itemHeight", "900", "200"},
        {"Menu", "itemHeight", "5000", "100"},
        {"BreadCrumbs", "gap", "2", "<missing>"}, // 12, the default
        {"LinkBar", "gap", "99", "40"},
        {"ButtonBar", "thickness", "0", "<missing>"},
        {"ToolTip", "tipCornerDirection", "AdSomewhere", "AdLeftTop"},
        {"ToolTip", "tipCornerDirection", nullptr, "<missing>"}, // the default AdLeftBottom
        {"Search", "state", "CsSleeping", "<missing>"},
        {"Search", "textDirection", "tdUp", "tdLeft"},
        {"Alert", "selection", "MBMaybe", "<missing>"},
        {"Timer", "interval", "-3", "<missing>"},
        {"Timer", "interval", "soon", "<missing>"},
        {"Timer", "interval", "nan", "<missing>"},
        {"Timer", "interval", "0", "0"},
        {"Timer", "interval", "1e12", "86400000"},
    };
    for (const auto& c : cases) {
        // One document per case, so the edited copies do not pile up in it.
        pugi::xml_document doc;
        TVellComponent* com = page.New(c.typeID);
        const pugi::xml_node back = ReadWithChild(page, *com, c.name, c.stored, doc);
        EXPECT_EQ(c.writtenBack, Child(back, c.name)) << c.typeID << " " << c.name << " " << (c.stored ? c.stored : "-");
    }
}

TEST(ExtendedKinds, NewKindsTakeTheirSizeAndResizeModes)
{
    // The modes name the directions in which a component can be resized by hand. Kinds that take
    // their whole size from their content have none, and the menu leaves only its width open.
    const TComSizeModes both{TComSizeMode::SmHori, TComSizeMode::SmVert}, across{TComSizeMode::SmHori}, none{};
    const struct {
        TVellPlatform platform;
        const char* typeID;
        QSizeF size; // empty: only the modes are checked
        TComSizeModes modes;
    } cases[] = {
        {TVellPlatform::MtDesktop, "HotSpot", {48, 48}, both},
        {TVellPlatform::MtDesktop, "ModalScreen", {320, 240}, both},
        {TVellPlatform::MtDesktop, "ProgressBar", {100, 20}, both},
        {TVellPlatform::MtDesktop, "ColorPicker", {24, 24}, both},
        {TVellPlatform::MtDesktop, "NumericStepper", {75, 24}, both},
        {TVellPlatform::MtDesktop, "DateTimePicker", {96, 24}, both},
        {TVellPlatform::MtDesktop, "List", {168, 252}, both},
        {TVellPlatform::MtDesktop, "ButtonBar", {340, 28}, both},
        {TVellPlatform::MtDesktop, "MenuBar", {255, 48}, both},
        {TVellPlatform::MtDesktop, "ToolTip", {100, 48}, both},
        {TVellPlatform::MtDesktop, "Search", {96, 24}, both},
        {TVellPlatform::MtDesktop, "Alert", {200, 130}, both},
        {TVellPlatform::MtDesktop, "Link", {}, none},
        {TVellPlatform::MtDesktop, "BreadCrumbs", {}, none},
        {TVellPlatform::MtDesktop, "LinkBar", {}, none},
        {TVellPlatform::MtDesktop, "SiteMap", {}, none},
        {TVellPlatform::MtDesktop, "Menu", {}, across},
        {TVellPlatform::MtMobile, "NumericStepper", {75, 39}, both},
        {TVellPlatform::MtMobile, "DateTimePicker", {156, 39}, both},
        {TVellPlatform::MtMobile, "ToolTip", {300, 48}, both},
        {TVellPlatform::MtMobile, "Search", {156, 39}, both},
        {TVellPlatform::MtMobile, "ButtonBar", {}, both},
    };
    for (const auto& c : cases) {
        // The platform is set when the page is built, so each case needs its own page.
        TExtendedPage page(c.platform);
        TVellComponent* com = page.New(c.typeID);
        ASSERT_TRUE(com) << c.typeID;
        // A size given as {} counts as empty. It marks the kinds whose size depends on measured
        // text, and the mobile button bar, where only the modes are compared.
        if (!c.size.isEmpty())
            EXPECT_EQ(c.size, QSizeF(com->Width(), com->Height())) << c.typeID;
        EXPECT_EQ(c.modes, com->SizeModes()) << c.typeID;
    }
}

TEST(ExtendedKinds, KindsThatFollowTheirItemsResizeWithThem)
{
    TExtendedPage page;
    auto* menu = page.New<TVellMenu>("Menu");
    const float separator = SeparatorRowHeight();
    // The default menu text has eight items at the default row height of 25; separators have a
    // height of their own and do not follow the item height.
    EXPECT_EQ(8 * 25 + 2 * separator, menu->Height()) << "eight rows and two separators";
    TRange tall(30, 16, 100, 1);
    menu->SetItemHeight(&tall);
    // The new row height reaches the component's height through measuring.
    menu->MeasureText();
    EXPECT_EQ(8 * 30 + 2 * separator, menu->Height());
    menu->SetText("One\r\n---\r\nTwo");
    menu->MeasureText();
    EXPECT_EQ(2 * 30 + separator, menu->Height());

    auto* crumbs = page.New<TVellBreadCrumbs>("BreadCrumbs");
    crumbs->SetText("A,B,C");
    crumbs->MeasureText();
    const float narrow = crumbs->Width();
    TRange gap(28, 12, 40, 4);
    crumbs->SetGap(&gap);
    crumbs->MeasureText();
    // Three crumbs have two gaps, and each grows from the default 12 to 28.
    EXPECT_EQ(narrow + 2 * 16, crumbs->Width()) << "two gaps grow by 16 each";

    auto* links = page.New<TVellLinkBar>("LinkBar");
    TRange small(10, 10, 40, 4);
    links->SetGap(&small);
    EXPECT_EQ(10, links->Gap()->Value()) << "a new link bar allows 10";
    // Reading back gives a range whose lower bound lies above the stored value: 10 with a minimum
    // of 12. Code working on this gap cannot take for granted that the value lies within its
    // bounds.
    auto* linksBack = dynamic_cast<TVellLinkBar*>(ExpectSameElementAfterReadBack(page, *links));
    ASSERT_TRUE(linksBack);
    EXPECT_EQ(12, linksBack->Gap()->Min()) << "one read from a file offers 12 and up";
    EXPECT_EQ(10, linksBack->Gap()->Value()) << "yet keeps the gap it was saved with";

    auto* link = page.New<TVellALink>("Link");
    link->SetText("A much longer link text");
    link->MeasureText();
    const Fmx::TFont font = link->TextFont();
    // The width is the rounded-up text width plus a third of the font size, rounded up on its own:
    // a size of 12 would add 4.
    EXPECT_EQ(std::ceil(Fmx::TCanvas::TextWidth(font, link->Text())) + std::ceil(font.Size / 3), link->Width());
    link->SetIsAutoSize(false);
    EXPECT_EQ(TComSizeModes{TComSizeMode::SmHori}, link->SizeModes()) << "only the width, by hand";

    auto* bar = page.New<TVellMenuBar>("MenuBar");
    bar->SetIsAutoSize(true);
    bar->MeasureText();
    EXPECT_EQ(TComSizeModes{}, bar->SizeModes());
    // The width with the four default titles, kept to compare with the two-title bar below.
    const float auto4 = bar->Width();
    bar->SetText("File,Edit");
    bar->MeasureText();
    EXPECT_LT(bar->Width(), auto4);
    bar->SetIsAutoSize(false);
    EXPECT_EQ((TComSizeModes{TComSizeMode::SmHori, TComSizeMode::SmVert}), bar->SizeModes());

    auto* single = page.New<TVellSiteMap>("SiteMap");
    single->SetText("Home");
    single->MeasureText();
    const float home = std::ceil(Fmx::TCanvas::TextWidth(single->TextFont(), "Home"));
    // A box is at least 80 wide including 20 of spacing, which a lone root does not need. A text
    // width of 30 gives max(70, 80) - 20 = 60, and one of 50 gives 90 - 20 = 70.
    EXPECT_EQ(QSizeF(std::max(home + 40, 80.0f) - 20, 50), QSizeF(single->Width(), single->Height()));
    auto* tree = page.New<TVellSiteMap>("SiteMap");
    // Three rows of 50 and two gaps of 50 make 250. It is a lower limit because the box with a
    // line break in its text may be taller.
    EXPECT_GE(tree->Height(), 3 * 50 + 100) << "three levels of at least 50 and two gaps";
}

TEST(ExtendedKinds, PressingAnItemInRunModeSelectsItAndReachesItsLink)
{
    const struct {
        const char* typeID;
        const char* text;
        // Separators count as items: the menu has four rows, and pressing index 2 selects "Open",
        // not "Close". For the alert, the items are its two buttons.
        int items;
        int pressed;
    } cases[] = {
        {"List", "a\r\nb\r\nc", 3, 2},  {"Menu", "New\r\n---\r\nOpen\r\nClose", 4, 2},
        {"MenuBar", "File,Edit,View", 3, 1}, {"LinkBar", "One,Two,Three", 3, 1},
        {"ButtonBar", "Day,Week,Month", 3, 2}, {"BreadCrumbs", "Home,Docs", 2, 0},
        {"Alert", "Title\r\nText\r\nNo,Yes", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeID);
        TExtendedPage page;
        auto* com = dynamic_cast<TVellTextComponent*>(page.New(c.typeID));
        ASSERT_TRUE(com);
        com->SetText(c.text);
        com->MeasureText();
        // Drawing comes before the areas are read, since an item that was not drawn has an empty
        // area.
        Draw(*com, 1);
        const auto& links = TTitledInteractions::LinksOf(*com);
        const auto& entries = TTitledInteractions::EntriesOf(*com);
        ASSERT_EQ(c.items, int(links.Items.size())) << "one link per item";
        ASSERT_EQ(c.items, int(entries.Items.size())) << "one entry per item";
        const QRectF area = links.AreaRect(c.pressed);
        ASSERT_FALSE(area.isEmpty());
        // Link and entry must share one area, otherwise a press could select an item without
        // following its link, or the reverse.
        EXPECT_EQ(area, entries.AreaRect(c.pressed)) << "the entry takes the item's area";
        ClickInRunMode(page, *com, area.center());
        EXPECT_EQ(c.pressed, com->SelectedIndex());
    }
}

TEST(ExtendedKinds, ItemsThatAreNotDrawnCannotBePressed)
{
    TExtendedPage page;
    auto* bar = page.New<TVellMenuBar>("MenuBar");
    bar->SetText("File,Edit,A rather long title");
    bar->SetWidth(100);
    Draw(*bar, 1);
    const auto& links = TTitledInteractions::LinksOf(*bar);
    EXPECT_FALSE(links.AreaRect(1).isEmpty());
    // The second title begins inside the bar and is cut at the width of 100, so nothing is left
    // for the third one.
    EXPECT_EQ(100, links.AreaRect(1).right()) << "the last drawn title is cut at the edge";
    EXPECT_TRUE(links.AreaRect(2).isEmpty());

    auto* list = page.New<TVellList>("List");
    list->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12");
    Draw(*list, 1);
    // At the default height of 252 the tenth row is still on view, while the twelfth lies outside
    // and gets no area.
    EXPECT_FALSE(TTitledInteractions::LinksOf(*list).AreaRect(9).isEmpty());
    EXPECT_TRUE(TTitledInteractions::LinksOf(*list).AreaRect(11).isEmpty()) << "below the bottom";

    auto* alert = page.New<TVellAlert>("Alert");
    alert->SetHeight(50);
    Draw(*alert, 1);
    EXPECT_TRUE(TTitledInteractions::LinksOf(*alert).AreaRect(0).isEmpty()) << "too short for buttons";
    EXPECT_TRUE(TTitledInteractions::LinksOf(*alert).AreaRect(1).isEmpty());
}

TEST(ExtendedKinds, DrawingFollowsTheStateThatMatters)
{
    TExtendedPage page;
    // The hot spot shows its tint only while edited.
    TVellComponent* spot = page.New("HotSpot");
    // The point (24, 24) is the centre of the default 48 by 48 spot; white means that nothing was
    // painted there.
    EXPECT_NE(qRgb(255, 255, 255), At(Draw(*spot, 1), 24, 24));
    page.Layer.Preview = true;
    spot->SetIsPreview(true);
    EXPECT_EQ(qRgb(255, 255, 255), At(Draw(*spot, 1), 24, 24)) << "nothing in run mode";
    // Set back because the components made further down share this page and are to be drawn as in
    // the editor.
    page.Layer.Preview = false;

    // A progress of 0 shows only the track; 100 fills up to the border.
    auto* bar = page.New<TVellProgressBar>("ProgressBar");
    bar->SetIndicatorColor(0xFF000000);
    // Both ends of the range: with 0 even the left end, at x = 5, keeps the white track; with 100
    // the filling reaches x = 97 but leaves the border at x = 99.
    TRange none(0, 0, 100, 10), full(100, 0, 100, 10);
    bar->SetProgress(&none);
    EXPECT_EQ(qRgb(255, 255, 255), At(Draw(*bar, 1), 5, 10));
    bar->SetProgress(&full);
    const QImage filled = Draw(*bar, 1);
    EXPECT_EQ(qRgb(0, 0, 0), At(filled, 97, 10));
    EXPECT_NE(qRgb(0, 0, 0), At(filled, 99, 10)) << "the border stays";

    // A stripe makes its tile again when the height changes.
    bar->SetBarStyle(TVellProgressStyle::MfStripe);
    Draw(*bar, 1);
    // The tile is as high as the bar, 20 by default, and is replaced at the first paint after a
    // height change, not by the setter.
    EXPECT_EQ(20, bar->StripeTileHeight());
    bar->SetHeight(30);
    Draw(*bar, 1);
    EXPECT_EQ(30, bar->StripeTileHeight());

    // A stepper no wider than its button shows nothing but white.
    auto* stepper = page.New<TVellNumericStepper>("NumericStepper");
    stepper->SetWidth(20);
    const QImage narrow = Draw(*stepper, 1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(qRgb(255, 255, 255), At(narrow, x, 12)) << x;

    // The ring's label rounds half to even.
    auto* ring = page.New<TVellCircleProgresser>("CircleProgressBar");
    // 32.5 is the telling case: rounding halves up would give 33%, while 33.5 becomes 34% either
    // way.
    for (const auto& [value, label] : {std::pair{70.0f, "70%"}, {33.5f, "34%"}, {32.5f, "32%"}}) {
        TRange r(value, 0, 100, 10);
        ring->SetProgress(&r);
        EXPECT_EQ(label, ring->Label());
    }

    // A disabled search box fades its magnifier.
    auto* search = page.New<TVellSearchBox>("Search");
    Draw(*search, 1);
    // Held as a separate image, so it is still there for the comparison after the status change
    // has emptied the component's picture.
    const QImage enabled = search->MagnifierPicture();
    search->SetSearchStatus(TVellComStatus1::CsDisabled);
    EXPECT_TRUE(search->MagnifierPicture().isNull()) << "made again at the next paint";
    Draw(*search, 1);
    EXPECT_NE(enabled, search->MagnifierPicture());
    EXPECT_EQ(12, search->UsedRadius()) << "a pill: half of 24";
    // Run mode types into the box right of the magnifier.
    EXPECT_TRUE(search->CanInputTextWhenPreview());
    // The box is 96 by 24: the input starts at 25, right of the magnifier, ends at 87 and keeps 1
    // free at the top and bottom.
    EXPECT_EQ(QRectF(25, 1, 62, 22), search->InputRect());
}

// The builder itself is handed over, not a finished list, so the sheet can run it on pages it
// makes; a changed sample property therefore also shows up in this comparison.
TEST(ExtendedKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered by these kinds: every kind of the
    // family with its properties away from the defaults, in three skins.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildExtendedKinds), QStringLiteral("extended"));
}

TEST(ExtendedKinds, TheLibraryListsThemUnderTheirGroup)
{
    TExtendedPage page;
    // The timer is left out because it belongs to the interactive group, which is checked after
    // the loop.
    const char* ids[] = {"HotSpot", "Link", "ModalScreen", "ProgressBar", "CircleProgressBar", "ColorPicker",
                         "NumericStepper", "DateTimePicker", "List", "BreadCrumbs", "LinkBar", "ButtonBar", "Menu",
                         "MenuBar", "SiteMap", "ToolTip", "Search", "Alert"};
    for (const char* id : ids) {
        TVellComponent* com = page.New(id);
        // Fatal, because the next line dereferences the model.
        ASSERT_TRUE(com->Model()) << id;
        EXPECT_EQ(TVellComsClassify::McExtention, com->Model()->ComClassify()) << id;
    }
    EXPECT_EQ(TVellComsClassify::McInteractive, page.New("Timer")->Model()->ComClassify());
}
