/*
 * Checks the manager that passes mouse events on to registered handlers: who is listed, in which
 * order they run, and what happens when the list changes or a handler throws in the middle of an
 * event. Most tests hook small listeners into a manager of their own, fire an event by calling it
 * directly and compare the journal the listeners share. The last test takes the whole way instead:
 * events sent to a real window pass through an event tap and the feeder to the manager.
 */
#include "ui/controls/UFormUIFeeder.h"
#include "ui/controls/URootUI.h"
#include "ui/controls/UWindowEventTap.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Handlers that write their name into a shared journal.
struct TListener {
    QString Name;
    QStringList* Journal;
    // Optional extra work in the middle of an event, such as hooking, unhooking or throwing. It
    // runs after the name is written, so a listener that throws still appears in the journal.
    std::function<void()> During{};

    void MouseDown(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float, float) { Note(); }
    void MouseMove(QObject*, Fmx::TShiftState, float, float) { Note(); }
    void Wheel(QObject*, Fmx::TShiftState, int, bool& handled)
    {
        // The name is noted before the event is marked as handled, so a throwing During would
        // leave the flag as it came in.
        Note();
        handled = true;
    }
    void Note()
    {
        *Journal << Name;
        if (During)
            During();
    }
};

// Calls the manager directly, without a window or an event loop, so the handlers have run by the
// time it returns.
void Press(TFormUIManager& manager)
{
    manager.ExecHookMouseDown(Fmx::TMouseButton::Left, {}, 1, 2);
}

} // namespace

TEST(RootUITest, TheSameHandlerIsListedOnce)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.HookMouseDown(&a, &TListener::MouseDown);
    EXPECT_EQ(manager.MouseDownCount(), 1);
    // One removal is enough after two hooks, since the second hook added no entry.
    manager.UnHookMouseDown(&a, &TListener::MouseDown);
    EXPECT_EQ(manager.MouseDownCount(), 0);
    Press(manager);
    EXPECT_TRUE(journal.isEmpty());
    // Removing what is not there does nothing.
    manager.UnHookMouseDown(&a, &TListener::MouseDown);
    // Another member of the same object is another handler.
    manager.HookMouseMove(&a, &TListener::MouseMove);
    manager.HookMouseDown(&a, &TListener::MouseDown);
    EXPECT_EQ(manager.MouseDownCount(), 1);
    EXPECT_EQ(manager.MouseMoveCount(), 1);
}

TEST(RootUITest, NewestRunsFirstAndPriorityRunsLast)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal}, b{"B", &journal}, c{"C", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.HookMouseDown(&b, &TListener::MouseDown);
    // C is the newest but is hooked with priority, so it moves behind the others: B, A, C and not
    // C, B, A.
    manager.HookMouseDown(&c, &TListener::MouseDown, true);
    Press(manager);
    EXPECT_EQ(journal, (QStringList{"B", "A", "C"}));

    // The other events ignore priority.
    journal.clear();
    manager.HookMouseMove(&a, &TListener::MouseMove);
    // The same flag on a move handler changes nothing: B is newer and still runs before A.
    manager.HookMouseMove(&b, &TListener::MouseMove, true);
    manager.ExecHookMouseMove({}, 5, 6);
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
    // The manager keeps the position of the latest move it passed on.
    EXPECT_EQ(manager.GlobalX(), 5);
    EXPECT_EQ(manager.GlobalY(), 6);
}

TEST(RootUITest, HandlersRemovedDuringAFanOutDoNotRunLater)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal, {}}, b{"B", &journal, {}}, c{"C", &journal, {}};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.HookMouseDown(&b, &TListener::MouseDown);
    manager.HookMouseDown(&c, &TListener::MouseDown);
    // C removes itself and A; B still runs, A does not, and nobody twice.
    c.During = [&] {
        manager.UnHookMouseDown(&c, &TListener::MouseDown);
        manager.UnHookMouseDown(&a, &TListener::MouseDown);
    };
    Press(manager);
    // C is the newest and runs first, so both removals happen while B and A are still waiting for
    // their turn.
    EXPECT_EQ(journal, (QStringList{"C", "B"}));

    // One added during a fan-out runs from the next event on.
    journal.clear();
    TListener d{"D", &journal, {}};
    // Only B is hooked at this point. D joins while B runs, misses that event, and as the newest
    // comes before B at the next one.
    b.During = [&] { manager.HookMouseDown(&d, &TListener::MouseDown); };
    Press(manager);
    EXPECT_EQ(journal, (QStringList{"B"}));
    b.During = nullptr;
    journal.clear();
    Press(manager);
    EXPECT_EQ(journal, (QStringList{"D", "B"}));
}

TEST(RootUITest, StopHookMutesFanOutAndSomeRegistrations)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.SetIsStopHook(true);
    TListener b{"B", &journal};
    // Refused while the stop is on: the count of mouse down handlers stays at 1, which is A. The
    // move, up and wheel handlers below are accepted all the same, which gives the sum of 3.
    manager.HookMouseDown(&b, &TListener::MouseDown);
    manager.HookMouseMove(&b, &TListener::MouseMove);
    manager.HookMouseUp(&b, &TListener::MouseDown);
    manager.HookMouseWheel(&b, &TListener::Wheel);
    Press(manager);
    manager.ExecHookMouseMove({}, 7, 7);
    EXPECT_TRUE(journal.isEmpty());
    // A muted move does not update the stored position either.
    EXPECT_EQ(manager.GlobalX(), 0);
    EXPECT_EQ(manager.MouseDownCount(), 1);
    EXPECT_EQ(manager.MouseMoveCount() + manager.MouseUpCount() + manager.MouseWheelCount(), 3);
    manager.SetIsStopHook(false);
    manager.ExecHookMouseMove({}, 7, 7);
    // The single entry comes from the move after the stop was lifted; the muted one is not made up
    // for.
    EXPECT_EQ(journal, (QStringList{"B"}));
}

TEST(RootUITest, AFailingHandlerIsLoggedAndTheOthersStillRun)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal}, b{"B", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.HookMouseDown(&b, &TListener::MouseDown);
    // B is newer and runs first, so its exception comes before A has had its turn.
    b.During = [] { throw std::runtime_error("broken"); };
    EXPECT_NO_THROW(Press(manager));
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
    journal.clear();
    // The second press shows that a handler which threw stays in the list.
    EXPECT_NO_THROW(Press(manager));
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
}

TEST(RootUITest, AWheelHandledByOneIsHandledForTheWindow)
{
    TFormUIManager manager;
    QStringList journal;
    TListener first{"first", &journal};
    bool handled = false;
    manager.HookMouseWheel(&first, &TListener::Wheel);
    // The flag goes in by reference as false and comes back as the handler left it.
    manager.ExecHookMouseWheel({}, 120, handled);
    EXPECT_TRUE(handled);
}

TEST(RootUITest, NewestStopMainFlagWins)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal}, b{"B", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown, false, true);
    EXPECT_TRUE(manager.StopMainMouseDown());
    manager.HookMouseDown(&b, &TListener::MouseDown, false, false);
    // The flags are not combined: A still asks to stop the main handling, but the newer B does
    // not, and B decides. The wheel has a flag of its own, as the lines below show.
    EXPECT_FALSE(manager.StopMainMouseDown());
    manager.HookMouseWheel(&a, &TListener::Wheel, false, true);
    EXPECT_TRUE(manager.StopMainMouseWheel());
}

TEST(RootUITest, RootManagerIsOneForTheProgram)
{
    EXPECT_EQ(&GetRootUI().Manager(), &GetRootUI().Manager());
}

TEST(RootUITest, AWindowFeedsItsPointerBeforeItsControlsSeeIt)
{
    QWidget window;
    window.resize(300, 200);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 200, 24);
    TFormUIManager manager;
    new TWindowEventTap(&window, [&manager](QEvent* event) { return TFormUIFeeder::Feed(manager, event); });
    window.show();
    // The window must be on screen first, because the events below go to its native window handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QStringList journal;
    const int tag = 0;
    // In place of an object and its member, Bind gets an address and a number along with the
    // function. Both handlers here share the address of tag and differ in the number.
    manager.HookMouseDown(TUIMouseHandler::Bind(&tag, 2, [&](QObject*, Fmx::TMouseButton, Fmx::TShiftState, float x,
                                                             float y) { journal << QStringLiteral("down %1,%2").arg(x).arg(y); }));
    manager.HookMouseWheel(TUIMouseWheelHandler::Bind(&tag, 3, [&](QObject*, Fmx::TShiftState, int delta, bool& handled) {
        journal << QStringLiteral("wheel %1").arg(delta);
        handled = true;
    }));

    // Sent to the window, not to the edit, so the event takes the route of real input. The point
    // lies over the edit, which starts at 10,10, yet the handler must get the window's coordinates
    // 20,15 and not the edit's own 10,5.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 15));
    // An angle of 120 is one notch of a common mouse wheel, and the handler must get that number
    // unchanged.
    QWheelEvent wheel(QPointF(20, 15), window.mapToGlobal(QPointF(20, 15)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.windowHandle(), &wheel);
    EXPECT_EQ(journal, (QStringList{"down 20,15", "wheel 120"}));
    // A key still goes to the focused edit: keys are not fanned out.
    edit->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(edit->text(), "a");
}
