// The drop-down colour picker driven as a user would, offscreen: opening and
// closing, where it opens, and what its caller hears for each way of choosing.
#include "ui/controls/TAdvColorPanel.h"
#include "ui/controls/TAlphaWorker.h"
#include "ui/controls/TColorBlock.h"
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/TColorEdit.h"
#include "ui/controls/TColorQuad.h"
#include "ui/controls/TColorSelector.h"
#include "ui/controls/TControlPoint.h"
#include "ui/controls/TFavColorSelector.h"
#include "ui/controls/TGradientTracker.h"
#include "ui/controls/TGradientWorker.h"
#include "ui/controls/TPicker.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TRecentColorSelector.h"
#include "ui/controls/TRectPopup.h"
#include "ui/controls/UClickLabel.h"
#include "base/utils/UClipboardText.h"
#include "base/utils/UColorUtils.h"
#include "base/options/UVellColorsManager.h"
#include "QxComsTestSupport.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace {

// Runs a real picker in an 800 by 600 window and logs what its caller hears. Clicks, keys and
// drags go to the box and its drop-down; final choices arrive in changed, previews in changing and
// closings in closed. The colour lists belong to the fixture and are handed over by pointer, so a
// test reads the picker's additions straight from them. Swatch clicks and quad drags need Settle()
// before changed is checked, while typed colours and opacity drags are reported at once.
struct ComboColorBoxTest : testing::Test {
    QWidget host;
    // Owned by host as its child, so tests may delete the drop-down but not the box.
    TQxComboColorBox* box = nullptr;
    TColorValueList recent;
    TColorValueList projectFavorites;
    TColorValueList globalFavorites;
    std::vector<Fmx::TAlphaColor> changed;
    std::vector<Fmx::TAlphaColor> changing;
    int closed = 0;

    void SetUp() override
    {
        QxComsTest::LoadEnglishTexts();
        host.resize(800, 600);
        box = new TQxComboColorBox(&host);
        box->move(100, 50);
        box->SetShowPicker(true);
        box->SetShowRecentColors(true);
        box->SetShowFavoriteColors(true);
        box->SetRecentColorList(&recent);
        box->SetProjectFavorites(&projectFavorites);
        box->SetGlobalFavorites(&globalFavorites);
        // The colour is read inside the callback, so the log holds what the box answers at the
        // moment of the report.
        box->OnChanged = [this](QObject*) { changed.push_back(box->Color()); };
        box->OnChanging = [this](QObject*) { changing.push_back(box->Color()); };
        box->OnCloseBox = [this](QObject*) { ++closed; };
        host.show();
    }

    // The colours manager is reached through a global function and remembers whether a popup is
    // open, so it is freed after each test. The host and the box still exist at this point,
    // because the fixture's members are destroyed later.
    void TearDown() override { FreeColorsManager(); }

    void ClickBox() { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10)); }

    // Mouse choices are applied once the event loop turns.
    static void Settle() { QCoreApplication::processEvents(); }

    // Indexes 0 to 215 are the colour cube and the next twelve are a separate column, in which 216
    // + 6 is blue, 216 + 7 green and 216 + 8 red.
    TColorBlock* Standard(std::size_t index) const { return box->ColorGrid()->Items()[index]; }
};

TEST_F(ComboColorBoxTest, ClickOpensAndClosesTheDropDown)
{
    EXPECT_EQ(box->size(), QSize(60, 22));
    ClickBox();
    ASSERT_TRUE(box->IsDropDownVisible());
    // The drop-down is a child of the window, so its position is in window coordinates: the box's
    // top of 50 plus its height of 22 gives 72.
    EXPECT_EQ(box->DropDown()->parentWidget(), &host);
    EXPECT_EQ(box->DropDown()->pos(), QPoint(100, 72));
    EXPECT_EQ(box->DropDown()->width(), 283);
    EXPECT_TRUE(GetColorsManager()->IsPopup());
    ClickBox();
    EXPECT_FALSE(box->IsDropDownVisible());
    EXPECT_FALSE(GetColorsManager()->IsPopup());
    EXPECT_EQ(closed, 1);

    // A press inside the drop-down keeps it; one elsewhere in the window, a
    // resize of the window, or the store closing it, closes it.
    ClickBox();
    QTest::mousePress(box->Panel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box->IsDropDownVisible());
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_FALSE(box->IsDropDownVisible());
    ClickBox();
    host.resize(810, 600);
    EXPECT_FALSE(box->IsDropDownVisible());
    ClickBox();
    GetColorsManager()->Close();
    EXPECT_FALSE(box->IsDropDownVisible());
    // One closing each for the second click on the box, the press elsewhere, the resize and the
    // manager's Close(). The press inside the panel adds none.
    EXPECT_EQ(closed, 4);
}

TEST_F(ComboColorBoxTest, DropDownStaysInsideTheWindow)
{
    struct Case {
        QPoint boxAt;
        QSize window;
        const char* what;
    } cases[] = {
        {{100, 560}, {800, 600}, "bottom: opens above"},
        {{700, 50}, {800, 600}, "right edge: moved left"},
        {{700, 200}, {800, 300}, "too short: never above the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is resized while the drop-down is closed, since a resize would close an open
        // one.
        host.resize(c.window);
        box->move(c.boxAt);
        ClickBox();
        const QRect drop = box->DropDown()->geometry();
        const int below = c.boxAt.y() + 22;
        // The drop-down goes below the box unless it would cross the window's bottom edge. With
        // the box at 560 its lower edge is 582, leaving 18 pixels, so the drop-down's bottom is
        // put at the box's top instead.
        int top = below + drop.height() > c.window.height() ? c.boxAt.y() - drop.height() : below;
        // When there is no room above either, the top is held at 1, even if the lower part is then
        // cut off by the window.
        if (top < 0)
            top = 1;
        EXPECT_EQ(drop.top(), top);
        // At x = 700 a drop-down 283 wide would leave the 800 pixel window, so it moves to 517. At
        // x = 100 it stays aligned with the box.
        EXPECT_EQ(drop.left(), std::min(c.boxAt.x(), c.window.width() - 283));
        ClickBox();
    }
}

TEST_F(ComboColorBoxTest, SwatchChoiceIsReportedOnceWithThePreviousValues)
{
    box->SetColor(0x80112233);
    EXPECT_TRUE(changed.empty()); // the caller's own value is no choice
    // The list of previous values is filled here by the caller; the picker brings its entries up
    // to date after reporting.
    box->PrevColors().push_back(std::make_unique<TColorValue>());
    box->PrevColors()[0]->Color = 0x80112233;
    Fmx::TAlphaColor previousDuringReport = 0;
    // Replaces the fixture's callback to catch the previous value during the report. It must still
    // be the old colour then, so that a caller can compare old with new, and turn into the new one
    // only afterwards.
    box->OnChanged = [&](QObject*) {
        changed.push_back(box->Color());
        previousDuringReport = box->PrevColors()[0]->Color;
    };
    ClickBox();
    QTest::mouseClick(Standard(216 + 8), Qt::LeftButton, {}, QPoint(5, 5)); // red
    // The click has only queued the choice; nothing is reported until the event loop runs.
    EXPECT_TRUE(changed.empty());
    Settle();
    // Red with the opacity the picker had.
    ASSERT_EQ(changed, std::vector<Fmx::TAlphaColor>{0x80FF0000});
    EXPECT_EQ(previousDuringReport, 0x80112233u);
    EXPECT_EQ(box->PrevColors()[0]->Color, 0x80FF0000u);
    EXPECT_EQ(box->ColorEdit()->text(), QStringLiteral("FF0000"));
    // Recent colours are kept opaque.
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]->Color, 0xFFFF0000u);
    // Choosing a swatch leaves the drop-down open, so several colours can be tried in a row.
    EXPECT_TRUE(box->IsDropDownVisible());
}

TEST_F(ComboColorBoxTest, LaterChoiceReplacesOneStillWaiting)
{
    ClickBox();
    QTest::mouseClick(Standard(216 + 8), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(Standard(216 + 7), Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    // Red was still waiting when green was clicked, so it is dropped and never reported.
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0xFF00FF00});

    // A typed colour made after a click that still waits wins as well.
    changed.clear();
    QTest::mouseClick(Standard(216 + 6), Qt::LeftButton, {}, QPoint(5, 5));
    box->ColorEdit()->setText(QStringLiteral("123456"));
    // Return commits the typed colour and must also discard the waiting blue, or Settle() would
    // report blue afterwards and overwrite 123456.
    QTest::keyClick(box->ColorEdit(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0xFF123456});
    EXPECT_EQ(box->Color(), 0xFF123456u);
}

// A click's choice waits for the event loop; the window may free the
// drop-down before then. The choice still lands on the box, is reported once
// and goes to the front of the recent list the caller keeps.
TEST_F(ComboColorBoxTest, AChoiceStillWaitingWhenTheDropDownIsFreedLandsOnTheBox)
{
    // An older green entry makes the order visible: the new red has to come before it.
    recent.push_back(std::make_unique<TColorValue>());
    recent[0]->Color = 0xFF00FF00;
    ClickBox();
    QTest::mouseClick(Standard(216 + 8), Qt::LeftButton, {}, QPoint(5, 5)); // red
    ASSERT_TRUE(changed.empty());
    // The click is still queued here. The box has to notice that its drop-down is gone and finish
    // the choice without the controls that started it.
    delete box->DropDown();
    ASSERT_FALSE(box->HasDropDown());
    Settle();
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0xFFFF0000});
    EXPECT_EQ(box->Color(), 0xFFFF0000u);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0]->Color, 0xFFFF0000u);
    EXPECT_EQ(recent[1]->Color, 0xFF00FF00u);
}

TEST_F(ComboColorBoxTest, ButtonsOfTheValueRow)
{
    box->SetColor(0xFFABCDEF);
    ClickBox();
    QTest::mousePress(box->CopyButton(), Qt::LeftButton, {}, QPoint(5, 5));
    // Copying gives six digits without the opacity and does not count as a choice.
    EXPECT_EQ(GetClipboardText(), QStringLiteral("ABCDEF"));
    EXPECT_TRUE(changed.empty());

    QTest::mousePress(box->NullColorButton(), Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    // The no-colour button only sets the opacity to zero; red, green and blue stay, so the colour
    // survives if the opacity is raised again.
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0x00ABCDEF});
    EXPECT_EQ(box->AlphaWorker()->Opacity(), 0.0f);

    // The hex edit keeps the current opacity.
    changed.clear();
    box->AlphaWorker()->SetOpacity(0.5f);
    box->ColorEdit()->setText(QStringLiteral("f80"));
    QTest::keyClick(box->ColorEdit(), Qt::Key_Return);
    // Half opacity is 127.5 of 255 and rounds up to 0x80. A typed colour is reported at once, so
    // no Settle() is needed here.
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0x80FF8800});
    // After the commit the three typed digits are replaced by the full six.
    EXPECT_EQ(box->ColorEdit()->text(), QStringLiteral("FF8800"));
}

TEST_F(ComboColorBoxTest, OpacityAndAdvancedDragsPreviewThenCommitOnce)
{
    box->SetColor(0xFF3366CC);
    ClickBox();
    QSlider* slider = box->AlphaWorker()->findChild<QSlider*>();
    slider->setSliderDown(true);
    slider->setSliderPosition(50);
    // Position 50 is half opacity, 0x80, and the colour part is untouched. Until the release only
    // the preview callback may fire.
    EXPECT_EQ(changing, std::vector<Fmx::TAlphaColor>{0x803366CC});
    EXPECT_TRUE(changed.empty());
    slider->setSliderDown(false);
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0x803366CC});

    changing.clear();
    changed.clear();
    // Opens the advanced section, which holds the quad used below.
    box->SetExpandModes({TQxColorBoxExpandMode::emAdvance});
    TColorQuad* quad = box->AdvPanel()->Quad();
    // The press lands at the right end of the top row and the drag runs straight down to the
    // bottom row, where each colour is black.
    QTest::mousePress(quad, Qt::LeftButton, {}, QPoint(229, 0));
    QTest::mouseMove(quad, QPoint(229, 126));
    EXPECT_FALSE(changing.empty());
    EXPECT_TRUE(changed.empty());
    QTest::mouseRelease(quad, Qt::LeftButton, {}, QPoint(229, 126));
    Settle();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], 0x80000000u); // the bottom is black, the opacity stays
    // The opacity drag and the quad drag were both committed, so each left a recent colour. The
    // later one is first and has been made opaque.
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0]->Color, 0xFF000000u);
}

TEST_F(ComboColorBoxTest, GradientEditsTheSelectedStop)
{
    TColorValue value;
    value.Color = 0xFF0000FF;
    value.FillKind = TColorFillKind::ftGradient;
    value.Gradient = {0xFF0000FF, 0xFFFFFFFF, 0, 1, 90};
    // Without UseGradient a gradient value shows as solid.
    box->SetColorValue(&value);
    EXPECT_EQ(box->FillKind(), TColorFillKind::ftSolid);
    EXPECT_EQ(box->FillKindCombobox()->currentIndex(), 0);
    // The fill kind alone is not enough: the value must also have UseGradient set before the box
    // switches to gradient. In the combo box, index 0 is solid and 1 is gradient.
    value.UseGradient = true;
    box->SetColorValue(&value);
    EXPECT_EQ(box->FillKind(), TColorFillKind::ftGradient);
    EXPECT_EQ(box->FillKindCombobox()->currentIndex(), 1);
    EXPECT_TRUE(changed.empty());

    ClickBox();
    EXPECT_TRUE(box->GradientWorker()->isVisibleTo(box->Panel()));
    QTest::mousePress(box->GradientWorker()->Tracker()->StopPoint(), Qt::LeftButton, {}, QPoint(4, 6));
    // Selecting the end stop makes its white the box's current colour, but nothing was edited, so
    // no change is reported.
    EXPECT_EQ(box->Color(), 0xFFFFFFFFu);
    EXPECT_TRUE(changed.empty());
    QTest::mouseClick(Standard(216 + 8), Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    ASSERT_EQ(changed.size(), 1u);
    TColorValue out;
    box->GetColorValue(&out);
    EXPECT_EQ(out.FillKind, TColorFillKind::ftGradient);
    EXPECT_EQ(out.Gradient.Color, 0xFF0000FFu);
    // The swatch went into the selected end stop only. The start colour and the angle come back as
    // they were set.
    EXPECT_EQ(out.Gradient.Color1, 0xFFFF0000u);
    EXPECT_EQ(out.Gradient.Angle, 90);

    // Back to solid: the colour of the stop being edited.
    box->FillKindCombobox()->setCurrentIndex(0);
    EXPECT_EQ(box->FillKind(), TColorFillKind::ftSolid);
    // The end stop was selected, so its red becomes the solid colour. Changing the fill kind in
    // the combo box is itself reported as a choice.
    EXPECT_EQ(changed.back(), 0xFFFF0000u);
    EXPECT_FALSE(box->GradientWorker()->isVisibleTo(box->Panel()));
}

// The stops edited in the drop-down are the box's: freeing the drop-down
// (the window may) must not bring back the stops it had before.
TEST_F(ComboColorBoxTest, GradientEditedInTheDropDownOutlivesIt)
{
    TColorValue value;
    value.UseGradient = true;
    value.FillKind = TColorFillKind::ftGradient;
    value.Gradient = {0xFF0000FF, 0xFFFFFFFF, 0, 1, 90};
    box->SetColorValue(&value);
    ClickBox();
    QTest::mousePress(box->GradientWorker()->Tracker()->StopPoint(), Qt::LeftButton, {}, QPoint(4, 6));
    QTest::mouseClick(Standard(216 + 8), Qt::LeftButton, {}, QPoint(5, 5)); // red, on the end stop
    Settle();
    // The stop editors die with the drop-down, so the edited gradient must already be held by the
    // box.
    delete box->DropDown();
    ASSERT_FALSE(box->HasDropDown());
    // The selection of the end stop is gone with the drop-down, so this colour goes to the start
    // stop.
    box->SetColor(0xFF00FF00); // edits the stop the editor starts on
    TColorValue out;
    box->GetColorValue(&out);
    EXPECT_EQ(out.Gradient.Color, 0xFF00FF00u);
    // White here would mean that the gradient from before the edit had come back.
    EXPECT_EQ(out.Gradient.Color1, 0xFFFF0000u);
    EXPECT_EQ(out.Gradient.Angle, 90);
}

TEST_F(ComboColorBoxTest, SectionsMoveWithTheOptions)
{
    const int gridWithGradients = box->ColorGrid()->y();
    box->SetIsUseGradient(false);
    // Turning gradients off removes the fill kind row, and the sections below it move up by 32
    // pixels.
    EXPECT_EQ(box->ColorGrid()->y(), gridWithGradients - 32);
    EXPECT_FALSE(box->FillKindCombobox()->isVisibleTo(box->Panel()));

    int modeChanges = 0;
    box->OnExpandModeChange = [&](QObject*) { ++modeChanges; };
    // Measured only after the gradient row has gone, so that the later growth comes from the
    // favourites section alone.
    const int closedHeight = box->DropDown()->height();
    // A click on the header opens its section and is reported once as a mode change.
    QTest::mouseClick(box->ProjectFavHeader(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(modeChanges, 1);
    EXPECT_EQ(box->ExpandModes(), TQxColorBoxExpandModes{TQxColorBoxExpandMode::emFavorite});
    EXPECT_TRUE(box->ProjectFavColorSelector()->isVisibleTo(box->Panel()));
    EXPECT_GT(box->DropDown()->height(), closedHeight);
    QTest::mouseClick(box->MoreButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box->ExpandModes().Contains(TQxColorBoxExpandMode::emAdvance));
    // The advanced section opens above the favourites and pushes them down: their grid starts 148
    // pixels, 128 plus 20, below the top of the advanced panel. The sections are independent, so
    // opening one leaves the other open.
    EXPECT_EQ(box->ProjectFavColorSelector()->y(), box->AdvPanel()->y() + 128 + 20);

    // Without opacity the opacity editor and the no-colour button go.
    box->SetIsUseAlpha(false);
    EXPECT_FALSE(box->AlphaWorker()->isVisibleTo(box->Panel()));
    EXPECT_FALSE(box->NullColorButton()->isVisibleTo(box->Panel()));
}

TEST_F(ComboColorBoxTest, FavouriteAddButtonTakesTheCurrentColour)
{
    box->SetExpandModes({TQxColorBoxExpandMode::emGlobalFavorite});
    box->SetColor(0x80ABCDEF);
    ClickBox();
    // Despite its name, LocalFavColorSelector edits the list given to SetGlobalFavorites; the
    // project list must stay empty.
    QTest::mouseClick(box->LocalFavColorSelector()->AddButton(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(globalFavorites.size(), 1u);
    // Unlike recent colours, a favourite keeps its opacity.
    EXPECT_EQ(globalFavorites[0]->Color, 0x80ABCDEFu);
    EXPECT_EQ(globalFavorites[0]->FillKind, TColorFillKind::ftSolid);
    EXPECT_TRUE(projectFavorites.empty());
    // Storing a favourite does not change the box's colour, so the caller hears no choice.
    EXPECT_TRUE(changed.empty());
}

TEST_F(ComboColorBoxTest, ScreenPickerTakesAColourFromTheWindow)
{
    auto* red = new QWidget(&host);
    // A plain child widget does not paint its own background unless this is set, and the picker
    // would then find the window's colour instead of red.
    red->setAutoFillBackground(true);
    QPalette palette = red->palette();
    palette.setColor(QPalette::Window, Qt::red);
    red->setPalette(palette);
    red->setGeometry(400, 300, 50, 50);
    red->show();
    ClickBox();
    QTest::mouseClick(box->Picker(), Qt::LeftButton, {}, QPoint(5, 5));
    // The drop-down closes as picking starts, so it cannot hide what the user wants to pick.
    EXPECT_FALSE(box->IsDropDownVisible());
    ASSERT_TRUE(box->Picker()->IsPicking());
    // While picking, the mouse events go to this cover. The point 420, 320 lies inside the red
    // square, which spans 400 to 449 across and 300 to 349 down.
    QWidget* cover = box->Picker()->PickPanel();
    QTest::mouseMove(cover, QPoint(420, 320));
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(420, 320));
    EXPECT_FALSE(box->Picker()->IsPicking());
    // A picked colour is reported without waiting for the event loop and, unlike a swatch choice,
    // is not added to the recent colours.
    EXPECT_EQ(changed, std::vector<Fmx::TAlphaColor>{0xFFFF0000});
    EXPECT_TRUE(recent.empty());
}

// The window frees its children in their order; a container raised after the
// drop-down opened goes after it, so the drop-down dies before the picker.
TEST(ComboColorBoxLifetime, WindowMayFreeTheDropDownFirst)
{
    // The window is held by a pointer so that the test can destroy it midway and check what is
    // left.
    auto window = std::make_unique<QWidget>();
    window->resize(600, 400);
    auto* container = new QWidget(window.get());
    container->setGeometry(0, 0, 200, 100);
    // The box sits in a container while its drop-down belongs to the window, so the two can be
    // freed in either order.
    auto* box = new TQxComboColorBox(container);
    window->show();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(box->IsDropDownVisible());
    container->raise();
    window.reset();
    // The manager outlives the window and must no longer believe that a popup is open.
    EXPECT_FALSE(GetColorsManager()->IsPopup());
    // This test has no fixture to free the manager, so it does so itself.
    FreeColorsManager();
}

} // namespace
