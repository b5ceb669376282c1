/*
 * Tests when hints appear and vanish, which delay applies, where the bubble is placed, and what
 * happens when a control or its window is freed. A test registers a control with the hint manager,
 * sends it an enter event and moves the manual clock, so each limit can be checked one millisecond
 * before and exactly when it falls. The manager keeps one record for each control and one current
 * bubble, which HintShown looks at.
 */
#include "ui/controls/UVellHints.h"
#include "platform/rtl/TScheduler.h"

#include "common/TestSupport.h"

#include <QEnterEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VellHintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<QWidget>();
        Form->resize(600, 400);
        Form->setStyleSheet("background: #F7F7F7;");
        Button = new QPushButton("Undo", Form.get());
        Button->setGeometry(40, 40, 60, 26);
        Form->show();
    }

    static void Enter(QWidget* control)
    {
        // Sent directly, so the real cursor plays no part; the point 5,5 is also given in window
        // and screen coordinates, as Qt would.
        QEnterEvent enter(QPointF(5, 5), control->mapTo(control->window(), QPointF(5, 5)),
                          control->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(control, &enter);
    }
    static void Leave(QWidget* control)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
    }

    // Members are destroyed in reverse order: the manager goes while the form and its controls
    // still live, and the clock goes last.
    Rtl::TManualClockScope Clock;
    std::unique_ptr<QWidget> Form;
    QPushButton* Button = nullptr;
    THintManager Hints;

    // There may be no bubble at all, so the pointer is tested first.
    bool HintShown() const { return Hints.Bubble() && Hints.Bubble()->isVisible(); }
};

} // namespace

TEST_F(VellHintsTest, HintShowsAfterTheDelayAndHidesAfterTheShowingTime)
{
    // The showing time starts at 2000, and registering a hint sets it to 5000.
    EXPECT_EQ(Hints.TimeShow(), 2000);
    Hints.SetHint(Button, "Undo the last change");
    EXPECT_EQ(Hints.TimeShow(), 5000);
    Enter(Button);
    EXPECT_FALSE(HintShown());
    // 399 + 1 reaches the common delay of 400 exactly.
    Clock.Advance(399);
    EXPECT_FALSE(HintShown());
    Clock.Advance(1);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Hints.Bubble()->Text(), "Undo the last change");
    EXPECT_EQ(Hints.Bubble()->parentWidget(), Form.get());
    TestSupport::SaveImageForReview(Form->grab().toImage(), "hint");
    Clock.Advance(4999);
    EXPECT_TRUE(HintShown());
    Clock.Advance(1);
    EXPECT_FALSE(HintShown());
}

TEST_F(VellHintsTest, DelaysComeFromTheControlOrTheCommonValue)
{
    auto* slow = new QPushButton("Slow", Form.get());
    slow->setGeometry(120, 40, 60, 26);
    Hints.SetHint(slow, "Waits a second", "", 1000);
    // A delay of -1 takes the common value, here 400, while 1000 above belongs to that control
    // alone.
    Hints.SetHint(Button, "Common delay", "", -1);
    EXPECT_EQ(Hints.Find(slow)->Delay, 1000);
    EXPECT_EQ(Hints.Find(Button)->Delay, 400);
    Enter(slow);
    Clock.Advance(999);
    EXPECT_FALSE(HintShown());
    Clock.Advance(1);
    EXPECT_TRUE(HintShown());
    // Entering another control restarts the delay for that one.
    Leave(slow);
    Enter(Button);
    EXPECT_FALSE(HintShown());
    Clock.Advance(400);
    EXPECT_EQ(Hints.Bubble()->Text(), "Common delay");
    EXPECT_TRUE(HintShown());

    Hints.Init(250, 800, true, 0xFFFACF4E, 0xFF725603, 0xFF403102);
    // Registered again without a delay, the control loses its own 1000 and takes the new common
    // 250.
    Hints.SetHint(slow, "Twelve chars");
    EXPECT_EQ(Hints.Find(slow)->Delay, 250);
    EXPECT_EQ(Hints.TimeShow(), 5000); // a registration resets the showing time
    Enter(slow);
    Clock.Advance(250);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Hints.Bubble()->FillColor(), 0xFFFACF4Eu);
    // The 12 characters add 45 ms each, so this hint stays for 5000 + 540 = 5540 ms: still there
    // at 5539, gone at 5540.
    Clock.Advance(5000 + 12 * 45 - 1);
    EXPECT_TRUE(HintShown());
    Clock.Advance(1);
    EXPECT_FALSE(HintShown());
}

TEST_F(VellHintsTest, RegisteringAgainKeepsOneRecordAndCancelStopsWatching)
{
    int clicks = 0;
    QObject::connect(Button, &QPushButton::clicked, [&] { ++clicks; });
    Hints.SetHint(Button, "First");
    Hints.SetHint(Button, "Second");
    // The second registration replaces the text and does not add a record.
    EXPECT_EQ(Hints.RegisteredCount(), 1);
    EXPECT_EQ(Hints.Find(Button)->Hint, "Second");
    // A press hides the hint and still reaches the button.
    Enter(Button);
    Clock.Advance(400);
    ASSERT_TRUE(HintShown());
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(clicks, 1);

    Hints.CancelHint(Button);
    EXPECT_FALSE(Hints.IsRegistered(Button));
    Enter(Button);
    Clock.Advance(1000);
    EXPECT_FALSE(HintShown());
    Hints.CancelHint(Button); // no longer registered: ignored
}

TEST_F(VellHintsTest, LeavingHidesAtOnce)
{
    Hints.SetHint(Button, "Undo");
    Enter(Button);
    Clock.Advance(400);
    ASSERT_TRUE(HintShown());
    Leave(Button);
    EXPECT_FALSE(HintShown());
    // Leaving before the delay keeps it from showing at all.
    Enter(Button);
    Leave(Button);
    Clock.Advance(1000);
    EXPECT_FALSE(HintShown());
}

TEST_F(VellHintsTest, BubbleIsPlacedUnderTheControlAndKeptInTheWindow)
{
    struct Case {
        const char* Name;
        QRect Control;
        QString Text;
    };
    const Case cases[] = {
        {"plain", QRect(40, 40, 60, 26), "Undo"},
        {"right edge", QRect(560, 40, 30, 26), "A rather long hint near the right edge"},
        {"bottom edge", QRect(40, 370, 60, 26), "Near the bottom"},
        {"too wide", QRect(10, 40, 60, 26), QString("very wide ").repeated(80)},
    };
    for (const Case& c : cases) {
        Button->setGeometry(c.Control);
        Hints.SetHint(Button, c.Text);
        Enter(Button);
        Clock.Advance(400);
        const QRect bubble = Hints.Bubble()->BubbleGeometry();
        const TCalloutWidget* b = Hints.Bubble();
        // The middle of the callout's arrow, which has to stay over the control even when the
        // bubble is pushed sideways.
        const int tip = bubble.left() + int(b->CalloutOffset() + b->CalloutWidth() / 2);
        if (QString(c.Name) == "plain") {
            // The control ends at 40 + 26 = 66, and the bubble starts 2 pixels lower.
            EXPECT_EQ(bubble.topLeft(), QPoint(40, 68));
            EXPECT_EQ(b->CalloutPosition(), Fmx::TCalloutPosition::Top);
        } else if (QString(c.Name) == "right edge") {
            // Five pixels stay free at the window's right edge; the extra 1 is there because
            // QRect::right() is the last column inside.
            EXPECT_EQ(bubble.right(), 600 - 5 - 1);
            EXPECT_GE(tip, c.Control.left());
            EXPECT_LE(tip, c.Control.right() + 1);
        } else if (QString(c.Name) == "bottom edge") {
            EXPECT_EQ(b->CalloutPosition(), Fmx::TCalloutPosition::Bottom);
            // No room below, so the bubble flips above. Its last row is 367 and the control starts
            // at 370, which again leaves 2 free pixels.
            EXPECT_EQ(bubble.bottom(), c.Control.top() - 3);
        } else {
            // The 800 characters do not widen the bubble past 600 plus 6 on either side.
            EXPECT_EQ(bubble.width(), 6 + 600 + 6);
        }
        // Hides the bubble, so that the next case starts with a fresh enter and delay.
        Leave(Button);
    }
}

TEST_F(VellHintsTest, FreeingTheControlHidesItsHint)
{
    auto* doomed = new QPushButton("Doomed", Form.get());
    doomed->setGeometry(200, 40, 80, 26);
    Hints.SetHint(doomed, "Goes away");
    Hints.SetHint(Button, "Stays");
    Enter(doomed);
    Clock.Advance(400);
    ASSERT_TRUE(HintShown());
    // Deleting the control must both hide the bubble and drop its record, leaving only the other
    // button.
    delete doomed;
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(Hints.RegisteredCount(), 1);
    EXPECT_TRUE(Hints.IsRegistered(Button));
    // Freeing the window takes the bubble with it.
    Enter(Button);
    Clock.Advance(400);
    // This also deletes Button, so its record goes too and the pointer must not be used again.
    Form.reset();
    EXPECT_EQ(Hints.Bubble(), nullptr);
    EXPECT_EQ(Hints.RegisteredCount(), 0);
    // Runs past every delay and showing time, so a timer left pending would fire here on freed
    // widgets.
    Clock.Advance(10000);
}
