// Container kinds as the main window shows them: dropped from the library
// onto a page among other kinds, a panel selected by a real click shows its
// hint, and in run mode the slider and the carousel lay their marks over
// themselves; both looks are compared with pictures a person reviewed.
#include "KindPageWindowTest.h"

#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UPageComponentEdits.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/containers/UVellPanel.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TUndoManager.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"
#include "common/SliderPictures.h"
#include "common/TestSupport.h"

#include "ReviewedImage.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

namespace {

class MainWindowContainerKindsTest : public TKindPageWindowTest {
protected:
    MainWindowContainerKindsTest() : TKindPageWindowTest(QSize(1800, 1000), QSize(1100, 800)) {}
    QImage Shot() const
    {
        QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    Rtl::TManualClockScope Clock;
};

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 30 && std::abs(qGreen(a) - qGreen(b)) < 30 &&
           std::abs(qBlue(a) - qBlue(b)) < 30;
}

TEST_F(MainWindowContainerKindsTest, ContainersAmongOtherKindsShowTheirHintsAndMarks)
{
    // The six container kinds among labels, buttons, inputs and shapes:
    // twenty components of mixed kinds.
    auto* panel = dynamic_cast<TVellPanel*>(Drop("Panel", {20, 20}));
    TVellComponent* view = Drop("ScrollView", {340, 20});
    TVellComponent* stack = Drop("StackPanel", {660, 20});
    TVellComponent* content = Drop("ContentPanel", {20, 440});
    auto* slider = dynamic_cast<TVellImageSlider*>(Drop("ImageSlider", {340, 440}));
    auto* carousel = dynamic_cast<TVellImageCarousel*>(Drop("ImageCarousel", {340, 560}));
    ASSERT_TRUE(panel && view && stack && content && slider && carousel);
    const char* const others[] = {"Label", "Button", "TextInput", "CheckBox", "RadioButton", "Shape",
                                  "Circle", "Link", "ProgressBar", "Search", "BigTitle", "Subtitle", "HRule", "Icon"};
    int i = 0;
    for (const char* kind : others) {
        Drop(kind, QPointF(760 + (i % 2) * 170, 460 + (i / 2) * 48));
        ++i;
    }
    ASSERT_EQ(Root().Items().size(), 20);
    QStringList files = {"a.png", "b.png", "c.png", "d.png"};
    TestSupport::FillSlider(*slider, files);
    carousel->ApplyImageList({"a.png", "b.png", "c.png"});
    // Missing picture files: the slider's panels show the picture kind's
    // placeholder, the carousel only its background.
    slider->SetIndicatorColor(0xFF1565C0);
    carousel->SetColor(0xFF546E7A);
    carousel->SetSelectedIndex(0);

    // A real click on the empty panel selects it alone: the hint shows in
    // its middle.
    Root().SelNone(false);
    QWidget& host = *window->WorkScrollArea()->Host();
    QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), InWindow(*panel, {20, 20})));
    QApplication::processEvents();
    ASSERT_EQ(Root().SelItems().size(), 1);
    EXPECT_EQ(Root().SelItems().front(), panel);
    EXPECT_EQ(panel->HintText(), "Double click here to edit");
    const QImage edit = Shot();
    const QRect middle(InWindow(*panel, {60, 190}), InWindow(*panel, {240, 210}));
    EXPECT_GT(TestSupport::MatchingCount(edit, middle, [](QRgb c) { return qGray(c) < 100; }), 20)
        << "the hint's letters";
    // tests/data/shell/container_kinds_page.png: this window as first
    // rendered, checked by eye (the panel's hint and frame, the prompt of the
    // content panel's layer, the carousel's hint to add images).
    ExpectLooksAsReviewed(edit, QStringLiteral("container_kinds_page"));

    // Run mode: four marks over the slider, the first one current; three
    // over the carousel.
    Root().SelNone(false);
    Worker().RunModeState().SetIsPreview(true);
    QApplication::processEvents();
    ASSERT_TRUE(slider->Indicator());
    const QImage run = Shot();
    // Slider 400 x 100: blue marks at y 74, from x 153 every 26; the current
    // one at opacity 0.8 is darker than the others at 0.4 on the light
    // placeholder, and there are gaps between them.
    const QRgb current = run.pixel(InWindow(*slider, {161, 82}));
    const QRgb other = run.pixel(InWindow(*slider, {187, 82}));
    const QRgb gap = run.pixel(InWindow(*slider, {174, 82}));
    EXPECT_LT(qGray(current), qGray(other));
    EXPECT_LT(qGray(other), qGray(gap)) << "a gap between marks";
    EXPECT_GT(qBlue(other), qRed(other));
    // Carousel: three white marks at x 166, 192, 218, y 74 on its dark
    // background, the first one current.
    const int firstMark = qGray(run.pixel(InWindow(*carousel, {174, 82})));
    const int secondMark = qGray(run.pixel(InWindow(*carousel, {200, 82})));
    EXPECT_GT(firstMark, secondMark);
    EXPECT_GT(secondMark, qGray(run.pixel(InWindow(*carousel, {187, 82}))));
    EXPECT_TRUE(Near(run.pixel(InWindow(*carousel, {226, 82})), run.pixel(InWindow(*carousel, {200, 82}))));
    // tests/data/shell/container_kinds_run.png: the same page in run mode,
    // checked by eye for the marks of the slider and the carousel.
    ExpectLooksAsReviewed(run, QStringLiteral("container_kinds_run"));
    Worker().RunModeState().SetIsPreview(false);
    EXPECT_FALSE(slider->Indicator());
    EXPECT_FALSE(carousel->IndicatorLayer());
}

} // namespace

TEST_F(MainWindowContainerKindsTest, ALayerAddedFromTheQuickActionBarIsOneUndoStep)
{
    const char* const others[] = {"Label", "Button", "TextInput", "CheckBox", "Shape", "Icon", "Panel", "Link"};
    int i = 0;
    for (const char* kind : others)
        Drop(kind, QPointF(700 + (i % 2) * 170, 20 + (i / 2) * 60)), ++i;
    auto* content = dynamic_cast<TVellContentPanel*>(Drop("ContentPanel", {20, 20}));
    auto* slider = dynamic_cast<TVellImageSlider*>(Drop("ImageSlider", {20, 400}));
    ASSERT_TRUE(content && slider);
    ASSERT_EQ(content->Items().size(), 1);
    ASSERT_EQ(slider->Items().size(), 1);
    Worker().UndoManager()->CurrentPage()->Clear();

    // The quick-action bar's add button of the selected content panel.
    QWidget& host = *window->WorkScrollArea()->Host();
    Root().SelNone(false);
    QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), InWindow(*content, {30, 30})));
    QApplication::processEvents();
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{content});
    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    ASSERT_TRUE(bar && TestSupport::AssistItem(*bar, TVellComAssistActionKind::asAdd));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asAdd), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(content->Items().size(), 2);
    EXPECT_EQ(content->SelectedIndex(), 1);

    const QString contentId = content->ID();
    const auto find = [&](const QString& id) { return Root().GetComByID(id, true); };
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    content = dynamic_cast<TVellContentPanel*>(find(contentId));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Items().size(), 1);
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";

    window->Action(QStringLiteral("Act_Redo"))->trigger();
    content = dynamic_cast<TVellContentPanel*>(find(contentId));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Items().size(), 2);
}

TEST_F(MainWindowContainerKindsTest, ADoubleClickGoesOnIntoTheContainersContent)
{
    auto* view = dynamic_cast<TVellScrollView*>(Drop("ScrollView", {20, 20}));
    auto* stack = dynamic_cast<TVellStackPanel*>(Drop("StackPanel", {340, 20}));
    ASSERT_TRUE(view && stack);
    const char* const others[] = {"Label", "Button", "TextInput", "CheckBox", "Shape", "Icon",
                                  "Panel", "Link",  "Circle",    "Search",   "HRule", "Subtitle"};
    int i = 0;
    for (const char* kind : others)
        Drop(kind, QPointF(700 + (i % 2) * 170, 20 + (i / 2) * 60)), ++i;
    auto* popup = dynamic_cast<TVellPopupPanel*>(Worker().ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel")));
    ASSERT_NE(popup, nullptr);
    stack->AppendItem();
    stack->SetItemIndex(1);
    QApplication::processEvents();

    struct TCase {
        const char* name;
        TVellComponent* container;
        std::function<TVellGroup*()> content;
    };
    const TCase cases[] = {
        {"scroll view", view, [&] { return static_cast<TVellGroup*>(view->ContentPanel()); }},
        // The shown panel is a scroll view of its own: editing goes on
        // into its content.
        {"stack panel", stack,
         [&]() -> TVellGroup* {
             auto* shown = dynamic_cast<TVellScrollView*>(stack->VisibleItem());
             return shown && stack->ItemIndex() == 1 ? shown->ContentPanel() : nullptr;
         }},
        {"pop-up panel", popup, [&] { return dynamic_cast<TVellGroup*>(popup->Content()); }},
    };
    QWidget& host = *window->WorkScrollArea()->Host();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Root().SelNone(false);
        QApplication::processEvents();
        const QPoint at = host.mapFrom(window.get(), InWindow(*c.container, c.container->LocalRect().center()));
        QTest::mouseClick(&host, Qt::LeftButton, {}, at);
        QTest::mouseDClick(&host, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        TVellGroup* content = c.content();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(Worker().ActiveGroup(), content);
        EXPECT_TRUE(c.container->IsEditing());
        // What is dropped now lands in the content.
        const QPointF near = c.container->LocalToAbsolute(QPointF(30, 30)) - Root().LocalToAbsolute(QPointF(0, 0));
        TVellComponent* inside = Drop("Button", near);
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(inside->ParentGroup(), static_cast<IVellGroup*>(content));
        // Entering is one step: taking it back leaves the content and the
        // container together (the drop is taken back first).
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Worker().ActiveGroup(), &Root());
        EXPECT_FALSE(c.container->IsEditing());
        // And doing it again enters both.
        window->Action(QStringLiteral("Act_Redo"))->trigger();
        EXPECT_EQ(Worker().ActiveGroup(), content);
        Worker().EndEditAllGroup();
    }
}

namespace {

// Inside an image slider's panel, entered with a double click: a picture
// dropped there fills the panel whatever the point of the drop, a button
// stays where it was dropped and is the one selected component.
TEST_F(MainWindowContainerKindsTest, WhatIsDroppedIntoAnImageSlidersPanelIsPlacedForIt)
{
    auto* slider = dynamic_cast<TVellImageSlider*>(Drop("ImageSlider", {20, 20}));
    ASSERT_TRUE(slider);
    const char* const others[] = {"Label", "Button", "TextInput", "CheckBox", "Shape", "Icon"};
    int i = 0;
    for (const char* kind : others)
        Drop(kind, QPointF(700 + (i % 2) * 170, 20 + (i / 2) * 60)), ++i;
    Root().SelNone(false);
    QApplication::processEvents();
    QWidget& host = *window->WorkScrollArea()->Host();
    const QPoint at = host.mapFrom(window.get(), InWindow(*slider, slider->LocalRect().center()));
    QTest::mouseClick(&host, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&host, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* panel = dynamic_cast<TVellScrollView*>(slider->VisibleItem());
    ASSERT_TRUE(panel && panel->ContentPanel());
    ASSERT_EQ(Worker().ActiveGroup(), panel->ContentPanel());
    const auto pagePoint = [&](QPointF local) {
        return slider->LocalToAbsolute(local) - Root().LocalToAbsolute(QPointF(0, 0));
    };

    TVellComponent* picture = Drop("Image", pagePoint({60, 50}));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->ParentGroup(), static_cast<IVellGroup*>(panel->ContentPanel()));
    EXPECT_EQ(picture->BoundsRect(), QRectF(0, 0, panel->Width(), panel->Height())) << "the picture fills the panel";
    EXPECT_EQ(picture->Align(), Fmx::TAlignLayout::Client);

    TVellComponent* button = Drop("Button", pagePoint({40, 30}));
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->BoundsRect(), picture->BoundsRect()) << "a button keeps its own place";
    EXPECT_EQ(button->Align(), Fmx::TAlignLayout::None);
    EXPECT_EQ(panel->ContentPanel()->SelItems(), QList<TVellComponent*>{button});
    QApplication::processEvents();
    TestSupport::SaveImageForReview(Shot(), "image_slider_panel_added");
}

// Pop-up containers come from the Insert menu and, closed, stand on the page
// as their kind's icon on a tile with their name below, selected or not.
// The hover panel is inserted among other kinds and a pop-up panel beside it
// shows the same look.
TEST_F(MainWindowContainerKindsTest, AClosedHoverPanelShowsItsIconAndNameAsAPopUpPanelDoes)
{
    FillMixedPage(20);
    QMenuBar& bar = *window->menuBar();
    auto* insert = window->findChild<QMenu*>(QStringLiteral("Mu_Insert"));
    ASSERT_NE(insert, nullptr);
    const auto insertFromMenu = [&](const QString& typeID) -> TVellComponent* {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(insert->menuAction()).center());
        QApplication::processEvents();
        EXPECT_TRUE(insert->isVisible());
        QAction* action = window->findChild<QAction*>(QStringLiteral("Act_Insert") + typeID);
        QTest::mouseClick(insert, Qt::LeftButton, {}, insert->actionGeometry(action).center());
        QApplication::processEvents();
        const QList<TVellComponent*> selected = Root().SelItems();
        return selected.size() == 1 && selected.first()->TypeID() == typeID ? selected.first() : nullptr;
    };
    TVellComponent* hover = insertFromMenu(QStringLiteral("HoverPanel"));
    ASSERT_NE(hover, nullptr);
    TVellComponent* popup = insertFromMenu(QStringLiteral("PopupPanel"));
    ASSERT_NE(popup, nullptr);
    // Apart, on a free part of the page, so that each shows alone.
    hover->SetPoisition(700, 600);
    popup->SetPoisition(860, 600);
    // A click on the empty page lets go of the selection.
    QWidget& host = *window->WorkScrollArea()->Host();
    QTest::mouseClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), InWindow(Root(), {1000, 760})));
    QApplication::processEvents();
    ASSERT_TRUE(Root().SelItems().isEmpty());

    const QImage shot = Shot();
    TestSupport::SaveImageForReview(shot, "closed_hover_panel");
    const auto dark = [](QRgb pixel) { return qGray(pixel) < 110; };
    const auto tinted = [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 60; };
    for (TVellComponent* com : {hover, popup}) {
        SCOPED_TRACE(com->TypeID().toStdString());
        const QRect tile(InWindow(*com, {0, 0}), InWindow(*com, {45, 45}));
        // The tile's outline all round and the kind's icon in its accent colour.
        EXPECT_GT(TestSupport::MatchingCount(shot, tile, dark), 4 * 30);
        EXPECT_GT(TestSupport::MatchingCount(shot, tile.adjusted(6, 6, -6, -6), tinted), 10);
        // The name below the tile.
        const QRect caption(InWindow(*com, {-20, 48}), InWindow(*com, {66, 66}));
        EXPECT_GT(TestSupport::MatchingCount(shot, caption, dark), 30);
    }
}

} // namespace
