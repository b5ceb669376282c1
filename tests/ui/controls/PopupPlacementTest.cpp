// Where a pop-up opens beside what opened it, on a 1600 x 1000 screen and on
// a second screen to its right.
#include "ui/controls/UPopupPlacement.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace {

struct TCase {
    const char* name;
    QRect anchor;
    QSize size;
    TPopupSide side;
    QRect area;
    QRect expected;
};

const QRect Screen(0, 0, 1600, 1000);
const QRect Second(1600, 0, 1280, 1024);

} // namespace

TEST(PopupPlacement, OpensBesideItsOpenerInsideTheScreen)
{
    const TCase cases[] = {
            // The target picker above the interaction tab's "+" near the top
            // right corner: no room above, so below it, pulled in from the edge.
            {"no room above", {1540, 278, 24, 24}, {300, 400}, TPopupSide::Above, Screen, {1300, 302, 300, 400}},
            {"above", {100, 600, 24, 24}, {300, 400}, TPopupSide::Above, Screen, {100, 200, 300, 400}},
            {"below", {100, 100, 200, 24}, {360, 242}, TPopupSide::Below, Screen, {100, 124, 360, 242}},
            {"no room below", {100, 900, 200, 24}, {360, 242}, TPopupSide::Below, Screen, {100, 658, 360, 242}},
            // Room on neither side: as near as it may be, whole on the screen.
            {"no room either way", {100, 300, 24, 24}, {300, 900}, TPopupSide::Above, Screen, {100, 0, 300, 900}},
            {"right", {100, 100, 50, 20}, {200, 100}, TPopupSide::Right, Screen, {150, 100, 200, 100}},
            {"no room right", {1500, 950, 50, 20}, {200, 100}, TPopupSide::Right, Screen, {1300, 900, 200, 100}},
            {"left", {500, 100, 50, 20}, {200, 100}, TPopupSide::Left, Screen, {300, 100, 200, 100}},
            {"larger than the screen", {10, 10, 5, 5}, {2000, 1200}, TPopupSide::Below, Screen, {0, 0, 1600, 1000}},
            {"second screen", {1700, 10, 24, 24}, {300, 400}, TPopupSide::Above, Second, {1700, 34, 300, 400}},
            {"second screen's right edge", {2860, 500, 20, 20}, {300, 400}, TPopupSide::Below, Second,
             {2580, 520, 300, 400}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PopupPlacement::Beside(c.anchor, c.size, c.side, c.area), c.expected);
        EXPECT_TRUE(c.area.contains(c.expected));
    }
}

// A pop-up window placed beside a button of a window lies inside the
// screen that shows the window, touching the button.
TEST(PopupPlacement, PlacesAPopUpWindowBesideItsButton)
{
    QWidget window;
    const QRect area = PopupPlacement::ScreenArea(&window);
    ASSERT_GT(area.height(), 300);
    window.setGeometry(area);
    auto* button = new QPushButton(QStringLiteral("+"), &window);
    button->setGeometry(area.width() - 30, 6, 24, 24);
    window.show();
    QFrame popup(&window, Qt::Popup);
    popup.resize(300, 400);
    PopupPlacement::PlaceBeside(popup, *button, TPopupSide::Above);
    const QRect placed = popup.geometry();
    const QRect opener(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_EQ(placed.top(), opener.bottom() + 1) << "below, with no room above";
    EXPECT_EQ(placed.right(), area.right());
}
