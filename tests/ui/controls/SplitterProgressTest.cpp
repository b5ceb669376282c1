/*
 * Tests a splitter that resizes the panel docked beside it, and a progress bar that turns a value
 * into a width and a percentage. In the splitter tests, Build places a panel and splitter in a
 * window of 600 by 300, and mouse events sent through SendAt then drag the splitter. A press fixes
 * the limits for the drag, each move sets the panel's width within them, and the release ends it.
 * The progress bar tests compare clamped values, bar widths in pixels and texts.
 */
#include "ui/controls/TQXSplitter.h"
#include "ui/controls/TQxProgressBar.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using A = Fmx::TAlignLayout;

// Mouse events on the splitter at a point given in its parent's coordinates,
// converted where the splitter stands at that moment, as a real pointer would.
void SendAt(TQXSplitter* splitter, QEvent::Type type, const QPoint& inParent, Qt::MouseButtons buttons)
{
    const QPointF local = splitter->mapFromParent(QPointF(inParent));
    // In Qt a move event names no button of its own; those held down are passed separately in
    // buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, splitter->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(splitter, &event);
}

class SplitterTest : public ::testing::Test {
protected:
    // A panel of the given width docked on the given side of a 600 x 300 window.
    void Build(A side, int panelWidth)
    {
        FWindow.resize(600, 300);
        FPanel = new QWidget(&FWindow);
        FSplitter = new TQXSplitter(&FWindow);
        FSplitter->SetAlign(side);
        if (side == A::Left) {
            FPanel->setGeometry(0, 0, panelWidth, 300);
            FSplitter->setGeometry(panelWidth, 0, 5, 300);
        } else {
            // On the right the splitter stands to the left of the panel: for a width of 250 the
            // panel starts at 350 and the splitter at 345.
            FPanel->setGeometry(600 - panelWidth, 0, panelWidth, 300);
            FSplitter->setGeometry(600 - panelWidth - 5, 0, 5, 300);
        }
        // Sizes from 20 to 300 are the limits the drag tests count on unless they set others.
        FSplitter->SetMinSize(20);
        FSplitter->SetMaxSize(300);
        FSplitter->SetOnChange([this](QObject*) { ++FChanges; });
        FWindow.show();
    }

    // Leaves the button held down, so a test can go on moving and has to send the release itself.
    void Drag(int fromX, int toX)
    {
        SendAt(FSplitter, QEvent::MouseButtonPress, {fromX, 150}, Qt::LeftButton);
        SendAt(FSplitter, QEvent::MouseMove, {toX, 150}, Qt::LeftButton);
    }

    QWidget FWindow;
    QWidget* FPanel = nullptr;
    TQXSplitter* FSplitter = nullptr;
    int FChanges = 0;
};

TEST_F(SplitterTest, DraggingResizesTheLeftPanelWithinItsLimits)
{
    Build(A::Left, 200);
    EXPECT_EQ(FSplitter->FindPanel(), FPanel);
    // Moving by 150 asks for 200 + 150 = 350, which is cut to the maximum of 300. The single
    // change comes from the move; the press reports none.
    Drag(202, 352);
    EXPECT_EQ(FPanel->width(), 300);
    EXPECT_EQ(FSplitter->x(), 300);
    EXPECT_EQ(FChanges, 1);

    SendAt(FSplitter, QEvent::MouseMove, {400, 150}, Qt::LeftButton);
    EXPECT_EQ(FPanel->width(), 300);

    // The pointer is now far left of the minimum, so the panel stops at 20 and the splitter stands
    // at its edge.
    SendAt(FSplitter, QEvent::MouseMove, {0, 150}, Qt::LeftButton);
    EXPECT_EQ(FPanel->width(), 20);
    EXPECT_EQ(FSplitter->x(), 20);
    SendAt(FSplitter, QEvent::MouseButtonRelease, {0, 150}, Qt::NoButton);
    EXPECT_FALSE(FSplitter->IsPressed());

    // Moving without the press does nothing.
    SendAt(FSplitter, QEvent::MouseMove, {200, 150}, Qt::NoButton);
    EXPECT_EQ(FPanel->width(), 20);
}

TEST_F(SplitterTest, DraggingARightSplitterLeftWidensThePanelTowardsTheLeft)
{
    Build(A::Right, 250);
    // 50 pixels to the left widen the panel from 250 to 300. Its right edge stays at 600, so it
    // starts at 300 and the splitter at 295.
    Drag(347, 297);
    EXPECT_EQ(FPanel->geometry(), QRect(300, 0, 300, 300));
    EXPECT_EQ(FSplitter->x(), 295);
}

TEST_F(SplitterTest, APressLowersMaxSizeToTheRoomThereIsAndItStaysLowered)
{
    Build(A::Left, 200);
    FWindow.resize(250, 300);
    // The drag asks for 200 + 38 = 238, and the limit of 250 - 20 - 5 = 225 stops it.
    Drag(202, 240);
    // 250 wide, less the minimum of the far side and the splitter itself.
    EXPECT_EQ(FSplitter->MaxSize(), 225);
    EXPECT_EQ(FPanel->width(), 225);
    SendAt(FSplitter, QEvent::MouseButtonRelease, {240, 150}, Qt::NoButton);

    FWindow.resize(800, 300);
    // The window now has room for more, but a press can only lower the maximum, so the panel stays
    // at 225.
    Drag(227, 400);
    EXPECT_EQ(FSplitter->MaxSize(), 225);
    EXPECT_EQ(FPanel->width(), 225);
}

TEST_F(SplitterTest, SiblingsMarkedAsDockedBesideThePanelTakeTheirRoom)
{
    Build(A::Left, 200);
    auto* toolbar = new QWidget(&FWindow);
    toolbar->setGeometry(560, 0, 40, 300);
    toolbar->show();
    // The splitter learns how a plain sibling is docked from this dynamic property, which holds
    // the alignment as an int.
    toolbar->setProperty("Align", int(A::Right));
    // Set far above the window's width, so that the room left, 535, decides the limit.
    FSplitter->SetMaxSize(1000);
    SendAt(FSplitter, QEvent::MouseButtonPress, {202, 150}, Qt::LeftButton);
    EXPECT_EQ(FSplitter->MaxSize(), 600 - 20 - 5 - 40);
}

TEST_F(SplitterTest, NothingHappensWithoutAPanelOrAParent)
{
    Build(A::Left, 200);
    // A hidden panel does not count as the splitter's panel, so the drag finds nothing to resize.
    FPanel->hide();
    Drag(202, 260);
    EXPECT_EQ(FChanges, 0);

    TQXSplitter orphan;
    orphan.SetMaxSize(300);
    SendAt(&orphan, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
    EXPECT_FALSE(orphan.IsPressed());
}

TEST_F(SplitterTest, AFoldedPanelIsStillFound)
{
    // A panel of width 0 has an empty rectangle, so the search for it must not depend on a point
    // lying inside it. The drag then opens it by 82 - 2 = 80.
    Build(A::Left, 0);
    EXPECT_EQ(FSplitter->FindPanel(), FPanel);
    Drag(2, 82);
    EXPECT_EQ(FPanel->width(), 80);
}

TEST_F(SplitterTest, GripArrowPointsTheWayThePanelFoldsAndAGripClickRaisesDoubleClick)
{
    Build(A::Left, 200);
    EXPECT_EQ(FSplitter->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(FSplitter->GripArrow(), TQXSplitter::TArrow::Left);
    // Only the splitter moves and the panel keeps its 200 pixels, so the arrow follows the
    // splitter's place: at the window's edge it points the way the panel opens.
    FSplitter->move(0, 0);
    EXPECT_EQ(FSplitter->GripArrow(), TQXSplitter::TArrow::Right);
    // The grip takes the splitter's full width and is 40 high, centred at (300 - 40) / 2 = 130.
    EXPECT_EQ(FSplitter->GripControl()->geometry(), QRect(0, 130, 5, 40));

    QObject* clicked = nullptr;
    FSplitter->SetOnDblClick([&](QObject* sender) { clicked = sender; });
    QWidget* grip = FSplitter->GripControl();
    // A single press and release on the grip raises the double-click handler, and the sender is
    // the splitter, not the grip.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), grip->mapToGlobal(QPointF(1, 1)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), grip->mapToGlobal(QPointF(1, 1)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &press);
    QApplication::sendEvent(grip, &release);
    EXPECT_EQ(clicked, FSplitter);

    FSplitter->SetAlign(A::Bottom);
    EXPECT_EQ(FSplitter->cursor().shape(), Qt::SplitVCursor);
    // 295 + 5 reaches the window's lower edge, so the splitter counts as folded and the arrow
    // points up.
    FSplitter->setGeometry(0, 295, 600, 5);
    EXPECT_EQ(FSplitter->GripControl()->geometry(), QRect(300, 0, 0, 5)) << "no grip across a top or bottom splitter";
    EXPECT_EQ(FSplitter->GripArrow(), TQXSplitter::TArrow::Up);
    FSplitter->move(0, 200);
    EXPECT_EQ(FSplitter->GripArrow(), TQXSplitter::TArrow::Down);
}

TEST(ProgressBarTest, ValueIsClampedAndShownAsBarAndPercentage)
{
    struct TCase {
        qreal Value;
        qreal Shown;
        int Bar;
        const char* Text;
    };
    // A full bar is 98 pixels in the default width, and widths are rounded: 33.33% of 98 is 32.67,
    // giving 33, and 7% is 6.86, giving 7. The text has at most two decimals and drops trailing
    // zeros, while the value itself is not rounded.
    const TCase cases[] = {
        {150, 100, 98, "100%"},
        {12.5, 12.5, 12, "12.5%"},
        {0, 0, 0, "0%"},
        {-5, 0, 0, "0%"},
        {100.0 / 3, 100.0 / 3, 33, "33.33%"},
        {7, 7, 7, "7%"},
    };
    for (const TCase& c : cases) {
        TQxProgressBar bar;
        bar.SetValue(c.Value);
        EXPECT_EQ(bar.Value(), c.Shown) << c.Value;
        EXPECT_EQ(bar.BarWidth(), c.Bar) << c.Value;
        EXPECT_EQ(bar.PercentText(), QString::fromLatin1(c.Text)) << c.Value;
    }
}

TEST(ProgressBarTest, EveryValueWriteRaisesOnChangeAndTheBarFollowsTheWidth)
{
    TQxProgressBar bar;
    int changes = 0;
    bar.SetOnChange([&](QObject*) { ++changes; });
    bar.SetValue(80);
    // The write is cut to 100 and still raises OnChange.
    bar.SetValue(120);
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_EQ(changes, 2);

    // Qt holds back the resize event of a widget that is not shown, so the bar is shown before its
    // size changes. At 100% it then fills 202 - 2 = 200 pixels.
    bar.show();
    bar.resize(202, 20);
    EXPECT_EQ(bar.BarWidth(), 200);
}

} // namespace
