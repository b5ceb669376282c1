// The screen colour picker over a window of known colours.
#include "ui/controls/TMagnifier.h"
#include "ui/controls/TPickPanel.h"
#include "ui/controls/TPicker.h"
#include "base/options/UAppStatus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The window is 400 by 300 in #204060, with a green square over x 300 to 399 and y 200 to 299, so
// the expected colour at a point follows from its coordinates alone.
struct ScreenPickerTest : testing::Test {
    QWidget window;
    TPicker picker;
    std::vector<Fmx::TAlphaColor> picked;

    void SetUp() override
    {
        window.resize(400, 300);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
        window.setPalette(palette);
        auto* green = new QWidget(&window);
        QPalette greenPalette = green->palette();
        greenPalette.setColor(QPalette::Window, QColor(0, 0xFF, 0));
        green->setPalette(greenPalette);
        green->setAutoFillBackground(true);
        green->setGeometry(300, 200, 100, 100);
        window.show();
        // The handler ends the pick from inside the notification, so the picker has to survive
        // EndPick while it is still reporting a colour.
        picker.OnPickColorChanged = [this](QObject*, Fmx::TAlphaColor color) {
            picked.push_back(color);
            picker.EndPick();
        };
    }

    // Also runs after tests that have already ended their pick, so EndPick must do no harm when
    // nothing is being picked. The information panel test relies on it to end its pick.
    void TearDown() override { picker.EndPick(); }

    // Fetch the cover again after each Start instead of keeping the pointer across picks.
    TPickPanel* Cover() const { return picker.PickPanel(); }
};

TEST_F(ScreenPickerTest, ShowsAndReportsTheColourUnderThePointer)
{
    ASSERT_TRUE(picker.Start(&window));
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asSuspend);
    TPickPanel* cover = Cover();
    EXPECT_EQ(cover->geometry(), window.rect());
    // Starting again changes nothing.
    EXPECT_TRUE(picker.Start(&window));
    EXPECT_EQ(Cover(), cover);

    QTest::mouseMove(cover, QPoint(350, 250));
    EXPECT_EQ(cover->ColorValueLabel()->text(), QStringLiteral("#00FF00"));
    EXPECT_EQ(cover->CursorPosLabel()->text(), QStringLiteral("x,y=(350,250)"));
    EXPECT_EQ(cover->Magnifier()->MousePos(), QPoint(350, 250));
    // Near the edge the magnifier shows black beyond the picture.
    QTest::mouseMove(cover, QPoint(395, 295));
    // The window's last pixel is (399,299), four beyond the pointer, so the far corner cell falls
    // outside the picture while cell (10,10) still shows green.
    EXPECT_EQ(cover->Magnifier()->CellColor(19, 19), qRgb(0, 0, 0));
    EXPECT_EQ(cover->Magnifier()->CellColor(10, 10), qRgb(0, 0xFF, 0));

    // (50,250) is left of the green square, so the click reports the window's own colour with full
    // alpha: 0xFF204060.
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(50, 250));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], 0xFF204060u);
    EXPECT_FALSE(picker.IsPicking());
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
}

TEST_F(ScreenPickerTest, InformationPanelGetsOutOfThePointersWay)
{
    ASSERT_TRUE(picker.Start(&window));
    QWidget* info = Cover()->PickColorShower();
    EXPECT_EQ(info->pos(), QPoint(0, 0));
    QTest::mouseMove(Cover(), QPoint(10, 10));
    // The pointer at (10,10) is under the panel's first place, so the panel jumps to the lower
    // right corner, (192,40). The next point, (300,100), lies inside that area and sends it back
    // to (0,0).
    EXPECT_EQ(info->pos(), QPoint(400 - 208, 300 - 260));
    QTest::mouseMove(Cover(), QPoint(300, 100));
    EXPECT_EQ(info->pos(), QPoint(0, 0));
}

TEST_F(ScreenPickerTest, EscapeOrAnotherButtonGivesUp)
{
    // The second round also shows that a pick given up with Escape leaves the picker able to start
    // again.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        ASSERT_TRUE(picker.Start(&window));
        if (escape)
            QTest::keyClick(Cover(), Qt::Key_Escape);
        else
            QTest::mouseClick(Cover(), Qt::RightButton, {}, QPoint(350, 250));
        EXPECT_FALSE(picker.IsPicking());
        EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
    }
    EXPECT_TRUE(picked.empty());
}

} // namespace
