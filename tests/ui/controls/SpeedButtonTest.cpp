/*
 * Checks the checkable speed button and the button group built from it. A button's check depends
 * on its own settings and on its siblings under the same parent: those with the same group index
 * exclude each other, while index -1 leaves a button free. The group creates and removes its
 * buttons to match a count, and it expresses its selection through their checks. Counters in the
 * change handlers show which changes are reported and which happen silently.
 */
#include "ui/controls/QXControls.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>

namespace {

struct SpeedButtonTest : testing::Test {
    QWidget parent;

    // The buttons of one test share a parent, which both owns them and makes them siblings for the
    // group rules. The counter is held by pointer and must outlive the clicks.
    TQXSpeedButton* AddButton(int groupIndex, int* changes = nullptr)
    {
        auto* button = new TQXSpeedButton(&parent);
        button->SetCanChecked(true);
        button->SetGroupIndex(groupIndex);
        if (changes)
            button->SetOnCheckChanged([changes](QObject*) { ++*changes; });
        return button;
    }

    static void Click(TQXSpeedButton* button, QPoint releaseAt = QPoint(5, 5))
    {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::LeftButton, {}, releaseAt);
    }
};

TEST_F(SpeedButtonTest, ClickTogglesOnlyWhenReleasedOverTheButton)
{
    int changes = 0;
    TQXSpeedButton* button = AddButton(-1, &changes);
    Click(button);
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(changes, 1);
    // (60,60) is outside the button, so the release cancels the click: the check stays and nothing
    // is reported.
    Click(button, QPoint(60, 60));
    EXPECT_TRUE(button->IsChecked());
    EXPECT_EQ(changes, 1);
    Click(button);
    EXPECT_FALSE(button->IsChecked());
}

TEST_F(SpeedButtonTest, GroupMembersAreExclusive)
{
    int changesA = 0, changesB = 0;
    TQXSpeedButton* a = AddButton(3, &changesA);
    TQXSpeedButton* b = AddButton(3, &changesB);
    Click(a);
    Click(b);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(changesA, 1) << "a sibling unchecked by the group is not told";

    // Clicking the checked member leaves its check alone but still raises OnCheckChanged, hence
    // the count of 2.
    Click(b);
    EXPECT_TRUE(b->IsChecked()) << "the checked member of a closed group stays checked";
    EXPECT_EQ(changesB, 2);

    // The new sibling only has to exist. With a button of another group under the same parent, the
    // group no longer holds its last check.
    AddButton(-1);
    Click(b);
    EXPECT_FALSE(b->IsChecked()) << "a sibling of another group lets it go";
}

TEST_F(SpeedButtonTest, NotCheckableIgnoresCheckRequests)
{
    int changes = 0;
    TQXSpeedButton* button = AddButton(-1, &changes);
    button->SetIsChecked(true);
    button->SetCanChecked(false);
    EXPECT_FALSE(button->IsChecked()) << "switching CanChecked off clears the check";
    button->SetIsChecked(true);
    button->SetChecked(true);
    EXPECT_FALSE(button->IsChecked());
    // Only the first SetIsChecked counts. Neither the check cleared by SetCanChecked nor the
    // refused requests are reported.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->CanToggleCheck());
    button->SetCanChecked(true);
    EXPECT_TRUE(button->CanToggleCheck());
}

TEST_F(SpeedButtonTest, HighlightFollowsMouseAndCheck)
{
    TQXSpeedButton* button = AddButton(-1);
    button->SetBackgroundColor(0xFF102030);
    button->SetHoverAlpha(0.5f);
    // Enter and leave are sent by hand, so the hover state does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    // The colour keeps its RGB and only alpha changes: 0.5 * 255 rounds to 0x80. Below, 0x33 is
    // 0.2 of 255 for a pressed button, and 0x1A is 0.1, rounded up from 25.5.
    EXPECT_EQ(button->DrawBackgroundColor(), 0x80102030u);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->DrawBackgroundColor(), 0x33102030u);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->DrawBackgroundColor(), 0x1A102030u) << "after release the fixed 0.1, not HoverAlpha";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->DrawBackgroundColor(), 0x1A102030u) << "checked rests at 0.1";
    button->SetIsChecked(false);
    // With no hover, press or check the whole value is zero, not just its alpha.
    EXPECT_EQ(button->DrawBackgroundColor(), 0x00000000u);
}

TEST_F(SpeedButtonTest, BitmapIsScaledToBitmapSizeAndCentred)
{
    TQXSpeedButton* button = AddButton(-1);
    QImage wide(32, 16, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    button->SetBitmap(wide);
    // The 32 by 16 picture shrinks to 16 by 8, keeping its proportions. In the default button of
    // 24 by 24 it is centred at (24 - 16) / 2 = 4 and (24 - 8) / 2 = 8.
    EXPECT_EQ(button->BitmapRect(), QRect(4, 8, 16, 8));
    button->resize(60, 24);
    button->SetArrowVisible(true);
    // 60 - 15 leaves 45 pixels, and (45 - 16) / 2 = 14.5 is cut to 14.
    EXPECT_EQ(button->BitmapRect(), QRect(14, 8, 16, 8)) << "the arrow reserves 15 pixels";

    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 10), QColor(Qt::red));
    // x is 41: the picture ends at 14 + 16 = 30, and the sample lies 11 pixels further right.
    EXPECT_EQ(shot.pixelColor(14 + 16 + 8 + 3, 11).rgb(), QColor::fromRgba(0xFF41C7D6).rgb()) << "arrow";
}

TEST(ButtonGroupTest, ItemCountAddsAndRemovesFromTheEnd)
{
    TQxButtonGroup group;
    group.SetButtonSize(30);
    group.SetButtonBitmapSize(20);
    group.SetItemCount(5);
    ASSERT_EQ(group.ItemCount(), 5);
    // A copy of the pointers, compared after shrinking to show that the first three buttons are
    // the same objects and were not made anew.
    const std::vector<TQXSpeedButton*> first(group.Items().begin(), group.Items().begin() + 3);
    EXPECT_EQ(first[0]->size(), QSize(30, 30));
    EXPECT_EQ(first[0]->BitmapSize(), 20);
    EXPECT_TRUE(first[0]->CanChecked());
    group.SetItemCount(3);
    EXPECT_EQ(group.Items(), first);
    // No event loop runs in between, so the removed buttons must be gone at once and not merely be
    // marked for later deletion.
    EXPECT_EQ(group.findChildren<TQXSpeedButton*>().size(), 3);
    group.SetItemCount(0);
    EXPECT_EQ(group.ItemCount(), 0);
    EXPECT_TRUE(group.findChildren<TQXSpeedButton*>().isEmpty());
}

TEST(ButtonGroupTest, SingleSelectReportsAndSetsSelection)
{
    TQxButtonGroup group;
    int changes = 0;
    group.SetOnChange([&](QObject* sender) {
        EXPECT_EQ(sender, &group);
        ++changes;
    });
    group.SetItemCount(3);
    for (TQXSpeedButton* button : group.Items())
        button->SetGroupIndex(7); // as the deriving editor does
    EXPECT_EQ(group.SelectedIndex(), -1);
    group.SetSelectedIndex(1);
    EXPECT_EQ(group.SelectedIndex(), 1);
    group.SetSelectedIndex(2);
    EXPECT_EQ(group.SelectedIndex(), 2);
    EXPECT_FALSE(group.Items()[1]->IsChecked());
    // One report for each selection; unchecking button 1 on the way to button 2 adds none.
    EXPECT_EQ(changes, 2);
}

TEST(ButtonGroupTest, MultiSelectTogglesFreelyAndHasNoSelectedIndex)
{
    TQxButtonGroup group;
    group.SetIsMultiSelect(true);
    // Repeating the same value is allowed; only a different one throws after the first call.
    group.SetIsMultiSelect(true);
    try {
        group.SetIsMultiSelect(false);
        FAIL() << "a second, different value must throw";
    } catch (const EKarvexError& error) {
        EXPECT_STREQ(error.what(), "IsMultiSelect property can change once only.");
    }
    group.SetItemCount(3);
    group.Items()[0]->SetIsChecked(true);
    group.Items()[2]->SetIsChecked(true);
    EXPECT_TRUE(group.Items()[0]->IsChecked());
    // Even with buttons checked, a multi-select group gives -1, and setting an index below checks
    // nothing.
    EXPECT_EQ(group.SelectedIndex(), -1);
    group.SetSelectedIndex(1);
    EXPECT_FALSE(group.Items()[1]->IsChecked());
}

} // namespace
