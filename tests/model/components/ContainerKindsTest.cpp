/*
 * Creates panels, scroll views, stack panels, sliders, carousels and content panels on a fake
 * desktop page and checks what they hold, how they react and what survives saving. Most tests
 * start from a TContainerPage, make a container with Make, change it through its setters and read
 * the result back from the component or its element. Where storage matters, Reload swaps a
 * component for one loaded from a copy of its element, or a test edits such a copy to feed in odd
 * values. The indicator and swipe tests need no page: they call plain functions with worked
 * numbers.
 */
#include "ContainerKindSamples.h"
#include "GroupTestWorker.h"
#include "KindTestSupport.h"
#include "common/SliderPictures.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/containers/UVellPanel.h"
#include "model/components/kinds/pictures/UVellSlideIndicators.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/components/core/UVellStaticComs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KindTest;

namespace {

// A desktop page on which containers are made the way the canvas makes
// them: with their default children.
struct TContainerPage : GroupTest::TFakeGroupWorker {
    // Platform, root size and texts are set before the first Make, because new containers take
    // their captions from the message texts and the tests compare those captions and hints in
    // English.
    TContainerPage()
    {
        Platform = TVellPlatform::MtDesktop;
        Root->SetBounds(0, 0, 1200, 900);
        UseEnglishContainerTexts();
    }
    template <class T>
    T* Make(const char* typeID, QPointF at = {10, 10})
    {
        // The cast yields null when the root creates nothing or a component of another class, so
        // callers assert the pointer before they use it.
        return dynamic_cast<T*>(Root->CreateNewCom(QLatin1String(typeID), at, false, QString()));
    }
    // A fresh component read from a copy of com's element, with its
    // children, as a page load builds it.
    TVellComponent* Reload(TVellComponent& com)
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        // The element is copied and the ID read while com is still on the page. Com is then
        // deleted before the load, so the lookup by ID at the end can find only the newly built
        // component. Callers must drop their old pointer and go on with the returned one.
        controls.append_copy(com.XmlNode());
        const QString id = com.ID();
        com.ParentGroup()->GroupCom();
        Root->DeleteCom2(&com, false, false, false);
        Load(Text(controls));
        return Com(id);
    }
};

} // namespace

TEST(ContainerKinds, NewContainersHaveTheirChildrenSizeAndRoundTrip)
{
    TContainerPage page;
    auto* panel = page.Make<TVellPanel>("Panel");
    auto* view = page.Make<TVellScrollView>("ScrollView");
    auto* stack = page.Make<TVellStackPanel>("StackPanel");
    ASSERT_TRUE(panel && view && stack);

    EXPECT_EQ(QSizeF(300, 400), panel->Size());
    ASSERT_TRUE(panel->BorderLayer());
    EXPECT_EQ(1.0f, panel->BorderLayer()->Thickness());
    EXPECT_EQ(0xFF666666u, panel->BorderLayer()->BorderColor());
    EXPECT_EQ(16.0f, panel->Thickness()->Max());

    ASSERT_TRUE(view->ContentPanel() && view->BorderLayer());
    EXPECT_EQ(view->Size(), view->ContentPanel()->Size());
    EXPECT_EQ("Scroll ViewPort", view->ContentPanel()->Caption());
    // The call goes through the base class on purpose: code that knows the view only as a group
    // must reach the same content object as code that knows its real type.
    TVellGroup& asGroup = *view;
    EXPECT_EQ(asGroup.ContentPanel(), view->ContentPanel()) << "asked as a group, the view names its content";

    ASSERT_EQ(1, stack->Items().size());
    EXPECT_EQ("Panel 1", stack->Items()[0]->Caption());
    EXPECT_EQ(stack->Size(), stack->Items()[0]->Size());
    EXPECT_EQ(0, stack->ItemIndex());

    // Every property away from its default survives a page round trip.
    TRange thick(7, 1, 16, 1);
    panel->SetThickness(&thick);
    panel->SetDashMode(TVellStrokeDash::SdDot);
    panel->SetBorderColor(0xFF112233);
    view->SetCanHoriScroll(false);
    view->SetCanVertScroll(false);
    view->SetShowScrollBars(false);
    stack->SetAniType(TStackPanelAniType::spaFade);
    stack->AppendItem();
    // Comparing the whole element text before and after catches a property that is written but not
    // read back, as well as one that is read back changed. The pointers in the list are replaced
    // one by one, so panel, view and stack are stale once the loop ends.
    for (TVellComponent* com : QList<TVellComponent*>{panel, view, stack}) {
        SCOPED_TRACE(com->TypeID().toStdString());
        const std::string before = XmlText(com->XmlNode());
        TVellComponent* again = page.Reload(*com);
        ASSERT_TRUE(again);
        EXPECT_EQ(before, XmlText(again->XmlNode()));
    }
    // The panel is fetched anew from the root, since the reload replaced the one that panel
    // pointed to. Its border layer is checked too, because equal elements alone would not show
    // that the stored 7 and the dots reached the layer that draws them.
    auto* panel2 = dynamic_cast<TVellPanel*>(page.Root->Items()[0]);
    ASSERT_TRUE(panel2 && panel2->BorderLayer());
    EXPECT_EQ(7.0f, panel2->BorderLayer()->Thickness());
    EXPECT_EQ(TVellStrokeDash::SdDot, panel2->BorderLayer()->DashMode());
}

// Feeds stored texts to a new panel and expects a value from 1 to 16. Numbers beyond the range go
// to the nearer end, so 40 becomes 16 and -4 becomes 1, while a missing element, a word or nan
// leaves the default of 1.
TEST(ContainerKinds, StoredBorderWidthIsReadIntoTheRangeOfANewPanel)
{
    TContainerPage page;
    auto* panel = page.Make<TVellPanel>("Panel");
    ASSERT_TRUE(panel);
    const struct {
        const char* stored; // null: no element
        float expected;
    } cases[] = {
        {nullptr, 1}, {"3", 3}, {"12", 12}, {"16", 16}, {"40", 16}, {"0", 1}, {"-4", 1}, {"abc", 1}, {"nan", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(panel->XmlNode());
        // The copied element already holds a width, so it is removed first; otherwise the case's
        // value would be a second child of the same name. For the null case nothing is put in its
        // place.
        element.remove_child("thinkness");
        if (c.stored)
            element.append_child("thinkness").text().set(c.stored);
        // Each case reads into its own new panel, so a value left by the case before cannot pass
        // for the default.
        auto* copy = dynamic_cast<TVellPanel*>(page.Root->CreateNewCom("Panel", {0, 0}, false, QString()));
        copy->ComXMLToProperty(element);
        EXPECT_EQ(c.expected, copy->Thickness()->Value());
        // Reading changes the value but not the limits: after a stored 40 the range is still 1 to
        // 16.
        EXPECT_EQ(1.0f, copy->Thickness()->Min());
        EXPECT_EQ(16.0f, copy->Thickness()->Max());
        // The stored spelling is kept.
        EXPECT_NE("<missing>", Child(copy->XmlNode(), "thinkness"));
    }
}

// The hint depends on three things at once: whether the panel is selected, whether it is being
// edited and whether it holds anything besides its border layer. The steps change one at a time,
// so their order matters.
TEST(ContainerKinds, PanelHintAndVisibilityOfItsBorderLayer)
{
    TContainerPage page;
    auto* panel = page.Make<TVellPanel>("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ("", panel->HintText()) << "not selected, not hovered";
    page.Root->SelOneItem(panel);
    EXPECT_EQ("Double click here to edit", panel->HintText()) << "only the border layer inside";
    panel->SetIsEditing(true);
    EXPECT_TRUE(panel->HintText().startsWith("Drag and drop a component here."));
    panel->CreateNewCom("Button", {20, 20}, false, QString());
    EXPECT_EQ("", panel->HintText());
    panel->SetIsEditing(false);
    EXPECT_EQ(panel->BorderLayer(), panel->Items().back()) << "the frame is back on top after editing";

    // Pop-up contents hide only the frame themselves.
    TVellComponent* button = panel->Items().front() == panel->BorderLayer() ? panel->Items()[1] : panel->Items()[0];
    // With recursion switched off, hiding the panel reaches its own frame but leaves the button's
    // visibility flag as it was.
    panel->SetIsRecursionSetChildIsShow(false);
    panel->SetIsShow(false);
    EXPECT_FALSE(panel->BorderLayer()->IsShow());
    EXPECT_TRUE(button->IsShow());
}

// The view is 200 x 300 and its content 500 x 900, so the content can move up by at most 900 - 300
// = 600 and left by at most 500 - 200 = 300. One notch of 120 moves it by 60, and Shift turns the
// movement sideways.
TEST(ContainerKinds, WheelScrollsTheEditedContentWithinTheView)
{
    TContainerPage page;
    auto* view = page.Make<TVellScrollView>("ScrollView", {100, 100});
    ASSERT_TRUE(view && view->ContentPanel());
    view->SetSize(QSizeF(200, 300));
    TVellScrollViewPanelContent& content = *view->ContentPanel();
    content.CreateNewCom("Button", {0, 800}, false, QString());
    content.SetSize(QSizeF(500, 900));
    // Taken from the absolute rectangle because WheelScroll is given the pointer in those
    // coordinates. The view stands away from the page's corner, so mixing them up with local ones
    // would show.
    const QPointF inside = view->AbsoluteRect().center();
    const struct {
        const char* name;
        int turns;
        int delta;
        bool shift;
        QPointF expected;
    } cases[] = {
        {"one notch down", 1, -120, false, {0, -60}},
        {"down to the bottom and no further", 12, -120, false, {0, -600}},
        {"back up past the top", 20, 120, false, {0, 0}},
        {"sideways with Shift", 2, -120, true, {-120, 0}},
        {"sideways to the right edge", 10, -120, true, {-300, 0}},
        {"sideways back", 10, 120, true, {0, 0}},
    };
    content.SetIsEditing(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.SetPoisition(0, 0);
        // Cases with "back" in their name start from the far edge, -600 or -300, since from 0
        // there would be nothing to scroll back. Renaming such a case changes its start position.
        if (QString(c.name).contains("back"))
            content.SetPoisition(c.shift ? -300 : 0, c.shift ? 0 : -600);
        // Every turn has to report true, even at the limit. Of the 12 turns down, 10 reach -600
        // and the last two move nothing, yet the view still takes them rather than letting the
        // page scroll.
        for (int i = 0; i < c.turns; ++i)
            EXPECT_TRUE(view->WheelScroll(c.delta, c.shift, inside));
        EXPECT_EQ(c.expected, content.Position());
    }
    // Outside the view, or while the content is not edited, the page scrolls.
    EXPECT_FALSE(view->WheelScroll(-120, false, view->AbsoluteRect().bottomRight() + QPointF(5, 5)));
    content.SetIsEditing(false);
    EXPECT_FALSE(view->WheelScroll(-120, false, inside));
}

// With a child at y = -40, AdjustChildRect moves the children down by 40, from -40 to 0 and from
// 100 to 140, raises the content to -40 and grows it from 300 to 340. Seen in the view, the lower
// button is still at -40 + 140 = 100.
TEST(ContainerKinds, ADropAboveTheContentGrowsItUpwards)
{
    TContainerPage page;
    auto* view = page.Make<TVellScrollView>("ScrollView");
    ASSERT_TRUE(view && view->ContentPanel());
    view->SetSize(QSizeF(200, 300));
    TVellScrollViewPanelContent& content = *view->ContentPanel();
    TVellComponent* low = content.CreateNewCom("Button", {10, 100}, false, QString());
    TVellComponent* high = content.CreateNewCom("Button", {10, 0}, false, QString());
    high->SetY(-40);
    content.AdjustChildRect();
    EXPECT_EQ(0, high->Y());
    EXPECT_EQ(140, low->Y());
    EXPECT_EQ(-40, content.Y()) << "what was shown stays in place";
    EXPECT_EQ(340, content.Height());
}

TEST(ContainerKinds, ScrollViewStoredValuesAreKeptFinite)
{
    TContainerPage page;
    auto* view = page.Make<TVellScrollView>("ScrollView");
    ASSERT_TRUE(view);
    view->SetVertPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0, view->VertPosition());
    view->SetVertPosition(-5);
    EXPECT_EQ(0, view->VertPosition());
    // A scroll offset is the negative of the content's position, so 30 becomes y = -30. The
    // infinite x is replaced by 0 on its own, without losing the valid y.
    view->ContentPanel()->SetScrollPosition(QPointF(std::numeric_limits<double>::infinity(), 30));
    EXPECT_EQ(QPointF(0, -30), view->ContentPanel()->Position());
    // An old clip area always scrolls vertically and keeps its mark.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(view->XmlNode());
    element.append_attribute("isClipArea") = "True";
    // The stored value is replaced by False so that it contradicts the clip area mark; the mark
    // has to win when the element is read.
    element.remove_child("canVertScroll");
    element.append_child("canVertScroll").text().set("False");
    auto* clip = page.Make<TVellScrollView>("ScrollView");
    clip->ComXMLToProperty(element);
    EXPECT_TRUE(clip->IsClipArea());
    EXPECT_TRUE(clip->CanVertScroll());
    EXPECT_TRUE(clip->XmlNode().attribute("isClipArea"));
}

// Walks one stack panel through adding, selecting, sizing, colouring, link dragging and
// reordering. The blocks build on each other: the panel count and the shown index left by one are
// the starting point of the next.
TEST(ContainerKinds, StackPanelAddsShowsAndOrdersItsPanels)
{
    TContainerPage page;
    auto* stack = page.Make<TVellStackPanel>("StackPanel");
    ASSERT_TRUE(stack);
    for (int i = 0; i < 3; ++i)
        stack->AppendItem();
    QStringList captions;
    for (const TVellComponent* panel : stack->Items())
        captions << panel->Caption();
    EXPECT_EQ(QStringList({"Panel 1", "Panel 2", "Panel 3", "Panel 4"}), captions);
    EXPECT_EQ(3, stack->ItemIndex()) << "the last one added is shown";
    stack->SetItemIndex(10);
    EXPECT_EQ(3, stack->ItemIndex());
    stack->SetItemIndex(-1);
    EXPECT_EQ(3, stack->ItemIndex()) << "negative indexes are refused";

    // Width reaches every panel; colour only the shown one.
    stack->SetWidth(100);
    for (TVellComponent* panel : stack->Items())
        EXPECT_EQ(100, panel->Width());
    stack->SetItemIndex(1);
    stack->SetColor(0xFF00FF00);
    EXPECT_EQ(0xFF00FF00u, stack->Items()[1]->Color());
    EXPECT_NE(0xFF00FF00u, stack->Items()[0]->Color());

    // Drop squares in a 100-wide panel with five panels.
    stack->AppendItem();
    // Squares of 24 are laid out with gaps of 10, starting at 10. The second ends at 44 + 24 = 68;
    // a third in the row would end at 78 + 24 = 102, past the width of 100, so it wraps to y = 44
    // and the fifth to y = 78.
    EXPECT_EQ(QList<QRectF>({QRectF(10, 10, 24, 24), QRectF(44, 10, 24, 24), QRectF(10, 44, 24, 24),
                             QRectF(44, 44, 24, 24), QRectF(10, 78, 24, 24)}),
              stack->ChildLaySniffRects());

    // Sniffing ends on the panel shown before it.
    stack->SetItemIndex(0);
    stack->BeginWhenSnifferLinkTarget();
    stack->PreviewWithLinkDrag(1);
    // The second begin, made while panel 1 is only being previewed, must not replace the
    // remembered panel. If it did, ending would return to 1 instead of 0.
    stack->BeginWhenSnifferLinkTarget();
    stack->PreviewWithLinkDrag(2);
    EXPECT_EQ(2, stack->ItemIndex());
    stack->EndWhenSnifferLinkTarget();
    EXPECT_EQ(0, stack->ItemIndex());

    // Moving the shown panel in the order keeps it shown.
    TVellComponent* shown = stack->Items()[0];
    // The shown panel moves from place 0 to place 1 and the index follows it, so the same panel
    // stays visible rather than the one that took its old place.
    stack->ToFrontward();
    EXPECT_EQ(shown, stack->Items()[1]);
    EXPECT_EQ(1, stack->ItemIndex());
    stack->SetItemIndex(4);
    stack->ToFrontward();
    EXPECT_EQ(4, stack->ItemIndex()) << "the last panel stays last";
}

TEST(ContainerKinds, StackPanelLoadsShowingItsLastPanelOrGetsOne)
{
    TContainerPage page;
    auto* stack = page.Make<TVellStackPanel>("StackPanel");
    ASSERT_TRUE(stack);
    for (int i = 0; i < 3; ++i)
        stack->AppendItem();
    // The first panel is shown when the element is copied, so the 3 expected after the load cannot
    // come from the state before it: a loaded stack opens on its last panel.
    stack->SetItemIndex(0);
    auto* loaded = dynamic_cast<TVellStackPanel*>(page.Reload(*stack));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(4, loaded->ItemCount());
    EXPECT_EQ(3, loaded->ItemIndex());

    // An element without panels, and an unknown animation name.
    pugi::xml_document doc;
    pugi::xml_node controls = doc.append_child("controls");
    pugi::xml_node element = controls.append_copy(loaded->XmlNode());
    element.remove_child("groupChildrenDescriptors");
    element.remove_child("aniType");
    element.append_child("aniType").text().set("spaWobble");
    // The stack loaded above is still on the page, so the edited copy needs an ID of its own for
    // the lookup to find the right one.
    element.attribute("controlID").set_value("EMPTY");
    page.Load(GroupTest::TFakeGroupWorker::Text(controls));
    auto* empty = dynamic_cast<TVellStackPanel*>(page.Com("EMPTY"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(1, empty->ItemCount());
    EXPECT_EQ(0, empty->ItemIndex());
    // An animation name that is not known falls back to no animation, and the component still
    // loads.
    EXPECT_EQ(TStackPanelAniType::spaNone, empty->AniType());
}

TEST(ContainerKinds, LookInEachSkinAtZoomOneAndTwo)
{
    // Reviewed by eye when first rendered: a panel with a dashed border and
    // a child, a scroll view scrolled by 40 and one without a border, a
    // stack panel, a content panel with its prompt, an empty slider and an
    // empty carousel with its hint.
    ExpectLooksLike(FamilySheet(TVellPlatform::MtDesktop, BuildContainerKinds), QStringLiteral("containers"));
}

// Marks are 16 wide with gaps of 10 and stand 10 from their edge. Four of them take 4 * 16 + 3 *
// 10 = 94, so in a width of 400 they start at (400 - 94) / 2 = 153, and at the bottom y is 100 -
// 16 - 10 = 74.
TEST(ContainerKinds, IndicatorMarksSitWhereTheWorkedExamplesPutThem)
{
    using D = TImageSliderIndicatorDirection;
    const struct {
        const char* name;
        int count;
        D direction;
        bool wholePixels;
        QList<QPointF> expected;
    } cases[] = {
        {"slider, four at the bottom", 4, D::sidBottom, true, {{153, 74}, {179, 74}, {205, 74}, {231, 74}}},
        {"carousel, three at the bottom", 3, D::sidBottom, false, {{166, 74}, {192, 74}, {218, 74}}},
        {"top", 2, D::sidTop, true, {{179, 10}, {205, 10}}},
        {"left column", 2, D::sidLeft, false, {{10, 29}, {10, 55}}},
        {"right column", 1, D::sidRight, true, {{374, 42}}},
        {"odd width on whole pixels", 1, D::sidBottom, true, {{192, 74}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case named "odd" gets a width of 401, where centring gives (401 - 16) / 2 = 192.5;
        // whole pixels make that 192.
        const QSizeF size(QString(c.name).contains("odd") ? 401 : 400, 100);
        const QList<QRectF> rects = SlideIndicators::MarkRects(c.count, size, c.direction, c.wholePixels);
        ASSERT_EQ(c.expected.size(), rects.size());
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(c.expected[i], rects[i].topLeft()) << i;
            EXPECT_EQ(QSizeF(16, 16), rects[i].size());
        }
    }
    EXPECT_TRUE(SlideIndicators::BackArrowRect({400, 100}, D::sidLeft).isEmpty());
    // The arrow is a square of 48 against the right edge, 400 - 48 = 352, and centred in the
    // height, (100 - 48) / 2 = 26.
    EXPECT_EQ(QRectF(352, 26, 48, 48), SlideIndicators::NextArrowRect({400, 100}, D::sidBottom));
}

// A result of -1 means the movement counts as a click; otherwise it is the index to show among 4
// pictures. A negative distance leads to the next one. With clamp set, a swipe past the end
// returns the end itself, and without it the swipe becomes a click.
TEST(ContainerKinds, SwipesMustTravelFurtherThanTheirThreshold)
{
    using namespace SlideIndicators;
    const struct {
        const char* name;
        float dx;
        float threshold;
        int index;
        bool clamp;
        int expected;
    } cases[] = {
        {"slider: 15 px is a click", -15, SliderSwipeThreshold, 1, true, -1},
        {"slider: 30 px left shows the next", -30, SliderSwipeThreshold, 1, true, 2},
        {"slider: 30 px right shows the previous", 30, SliderSwipeThreshold, 1, true, 0},
        {"slider: the last stays the last", -30, SliderSwipeThreshold, 3, true, 3},
        {"carousel: exactly 50 is a click", -50, CarouselSwipeThreshold, 1, false, -1},
        {"carousel: 51 left shows the next", -51, CarouselSwipeThreshold, 1, false, 2},
        {"carousel: 51 left on the last is a click", -51, CarouselSwipeThreshold, 3, false, -1},
        {"carousel: 51 right on the first is a click", 51, CarouselSwipeThreshold, 0, false, -1},
        {"no number", std::numeric_limits<float>::quiet_NaN(), SliderSwipeThreshold, 1, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SwipeTarget(c.dx, c.threshold, c.index, 4, c.clamp)) << c.name;
}

TEST(ContainerKinds, LayeredKindsRoundTripAndReadStoredIndexesSafely)
{
    TContainerPage page;
    auto* slider = page.Make<TVellImageSlider>("ImageSlider");
    auto* carousel = page.Make<TVellImageCarousel>("ImageCarousel");
    auto* content = page.Make<TVellContentPanel>("ContentPanel");
    ASSERT_TRUE(slider && carousel && content);
    EXPECT_EQ(QSizeF(400, 100), slider->Size());
    EXPECT_EQ(QSizeF(400, 100), carousel->Size());
    EXPECT_EQ(QSizeF(300, 300), content->Size());
    ASSERT_EQ(1, content->Items().size());
    EXPECT_EQ("Layer 1", content->Items()[0]->Alias());
    EXPECT_TRUE(carousel->Items().isEmpty());
    EXPECT_FALSE(carousel->IsSupportSetAsSource()) << "a source only once it holds an image";

    TestSupport::FillSlider(*slider, {"a.png", "b.png", "c.png"});
    EXPECT_EQ(3, slider->Items().size()) << "the first file fills the empty panel";
    EXPECT_EQ("c.png", slider->PictureOf(2)->GetComponentPropValue("URL").toString());
    carousel->ApplyImageList({"x.png", "y.png"});
    EXPECT_EQ(QStringList({"x.png", "y.png"}), carousel->ImageList());
    EXPECT_TRUE(carousel->IsSupportSetAsSource());
    content->AddChildPanel();
    content->SetAniType(TStackPanelAniType::spaSlide);
    content->SetContentLayout(TVellContentLayout::clRelatively);
    content->SetCanVertScroll(false);
    carousel->SetIndicatorDirection(TImageSliderIndicatorDirection::sidLeft);
    carousel->SetFitMode(TImageCarouselFitMode::fmStretchFit);
    carousel->SetIsAutoPlay(false);
    slider->SetIndicatorType(TImageSliderIndicatorType::SiNumber);
    slider->SetAniType(TStackPanelAniType::spaPush);
    for (TVellComponent* com : QList<TVellComponent*>{slider, carousel, content}) {
        SCOPED_TRACE(com->TypeID().toStdString());
        const std::string before = XmlText(com->XmlNode());
        TVellComponent* again = page.Reload(*com);
        ASSERT_TRUE(again);
        EXPECT_EQ(before, XmlText(again->XmlNode()));
    }

    // Stored values out of range or at odds with each other.
    const struct {
        const char* type;
        const char* child;
        const char* text;
    } stored[] = {
        {"ContentPanel", "selectedIndex", "9"},
        {"ImageCarousel", "selectedIndex", "-3"},
        {"ImageSlider", "animate", "spaFade"},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.type);
        TVellComponent* com = nullptr;
        // The reloads above replaced the components, so slider, carousel and content are stale and
        // the current one is looked up by its type.
        for (TVellComponent* each : page.Root->Items())
            if (each->TypeID() == QLatin1String(s.type))
                com = each;
        ASSERT_TRUE(com);
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        pugi::xml_node element = controls.append_copy(com->XmlNode());
        element.remove_child(s.child);
        element.append_child(s.child).text().set(s.text);
        if (QLatin1String(s.type) == QLatin1String("ImageSlider")) {
            // The slider's element then names two animations, spaFade under animate and spaPush
            // under aniType. The one under animate is expected to win.
            element.remove_child("aniType");
            element.append_child("aniType").text().set("spaPush");
        }
        element.attribute("controlID").set_value("STORED");
        page.Load(GroupTest::TFakeGroupWorker::Text(controls));
        TVellComponent* read = page.Com("STORED");
        ASSERT_TRUE(read);
        if (auto* layered = dynamic_cast<TVellContentPanelBase*>(read)) {
            EXPECT_GE(layered->SelectedIndex(), 0);
            EXPECT_LT(layered->SelectedIndex(), layered->Items().size());
            // Beyond the layers: the last one; below them: the first.
            const int nearest = QString(s.text).toInt() < 0 ? 0 : int(layered->Items().size()) - 1;
            // Both kinds hold two layers here, so a stored 9 selects index 1 and a stored -3
            // selects index 0.
            EXPECT_EQ(nearest, layered->SelectedIndex());
        } else {
            EXPECT_EQ(TStackPanelAniType::spaFade, dynamic_cast<TVellImageSlider*>(read)->AniType());
        }
        // The next case uses the ID STORED again, and its search by type should not meet this
        // copy.
        page.Root->DeleteCom2(read, false, false, false);
    }
}

// Deleting a layer while another is left keeps the content panel and selects a remaining layer.
// Deleting the only one removes the whole component from the page, as a single undo step.
TEST(ContainerKinds, DeletingTheLastLayerDeletesTheContentPanel)
{
    TContainerPage page;
    auto* content = page.Make<TVellContentPanel>("ContentPanel");
    ASSERT_TRUE(content);
    content->AddChildPanel();
    ASSERT_EQ(2, content->Items().size());
    content->DeleteSelectedPanel();
    ASSERT_EQ(1, page.Root->Items().size());
    EXPECT_EQ(1, content->Items().size());
    EXPECT_EQ(0, content->SelectedIndex());
    const size_t undoBefore = page.Undo.size();
    content->DeleteSelectedPanel();
    // Checked through the page and not through content, which has just been deleted along with its
    // last layer.
    EXPECT_TRUE(page.Root->Items().isEmpty());
    EXPECT_EQ(undoBefore + 1, page.Undo.size()) << "one undo step";
}
