#include "ui/controls/UFormUIFeeder.h"
#include "ui/controls/URootUI.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Handlers that write their name into a shared journal.
struct TListener {
    QString Name;
    QStringList* Journal;
    std::function<void()> During{};

    void MouseDown(QObject*, Fmx::TMouseButton, Fmx::TShiftState, float, float) { Note(); }
    void MouseMove(QObject*, Fmx::TShiftState, float, float) { Note(); }
    void Key(QObject*, int& key, QChar&, Fmx::TShiftState)
    {
        *Journal << Name + "=" + QString::number(key);
        if (During)
            During();
    }
    void Wheel(QObject*, Fmx::TShiftState, int, bool& handled)
    {
        Note();
        handled = true;
    }
    void Resize(QObject*) { Note(); }
    void Note()
    {
        *Journal << Name;
        if (During)
            During();
    }
};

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
    manager.HookMouseDown(&c, &TListener::MouseDown, true);
    Press(manager);
    EXPECT_EQ(journal, (QStringList{"B", "A", "C"}));

    journal.clear();
    manager.HookFormResize(&a, &TListener::Resize, true);
    manager.HookFormResize(&b, &TListener::Resize);
    manager.ExecHookFormResize();
    EXPECT_EQ(journal, (QStringList{"B", "A"}));

    // The other events ignore priority.
    journal.clear();
    manager.HookMouseMove(&a, &TListener::MouseMove);
    manager.HookMouseMove(&b, &TListener::MouseMove, true);
    manager.ExecHookMouseMove({}, 5, 6);
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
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
    EXPECT_EQ(journal, (QStringList{"C", "B"}));

    // One added during a fan-out runs from the next event on.
    journal.clear();
    TListener d{"D", &journal, {}};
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
    manager.HookMouseDown(&b, &TListener::MouseDown);
    manager.HookKeyDown(&b, &TListener::Key);
    manager.HookKeyUp(&b, &TListener::Key);
    manager.HookFormResize(&b, &TListener::Resize);
    manager.HookMouseMove(&b, &TListener::MouseMove);
    manager.HookMouseUp(&b, &TListener::MouseDown);
    manager.HookMouseWheel(&b, &TListener::Wheel);
    Press(manager);
    manager.ExecHookMouseMove({}, 7, 7);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(manager.GlobalX(), 0);
    EXPECT_EQ(manager.MouseDownCount(), 1);
    EXPECT_EQ(manager.KeyDownCount() + manager.KeyUpCount() + manager.FormResizeCount(), 0);
    EXPECT_EQ(manager.MouseMoveCount() + manager.MouseUpCount() + manager.MouseWheelCount(), 3);
    manager.SetIsStopHook(false);
    manager.ExecHookMouseMove({}, 7, 7);
    EXPECT_EQ(journal, (QStringList{"B"}));
}

TEST(RootUITest, AFailingHandlerIsLoggedAndTheOthersStillRun)
{
    TFormUIManager manager;
    QStringList journal;
    TListener a{"A", &journal}, b{"B", &journal};
    manager.HookMouseDown(&a, &TListener::MouseDown);
    manager.HookMouseDown(&b, &TListener::MouseDown);
    b.During = [] { throw std::runtime_error("broken"); };
    EXPECT_NO_THROW(Press(manager));
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
    journal.clear();
    EXPECT_NO_THROW(Press(manager));
    EXPECT_EQ(journal, (QStringList{"B", "A"}));
}

TEST(RootUITest, KeysAndWheelPassChangesAlong)
{
    TFormUIManager manager;
    QStringList journal;
    TListener first{"first", &journal}, second{"second", &journal};
    manager.HookKeyDown(&first, &TListener::Key);
    manager.HookKeyDown(&second, &TListener::Key);
    int seen = 0;
    const int tag = 0;
    manager.HookKeyDown(TUIKeyHandler::Bind(&tag, 1, [&](QObject*, int& key, QChar&, Fmx::TShiftState) {
        seen = key;
        key = 0;
    }));
    int key = Qt::Key_Delete;
    QChar keyChar;
    manager.ExecHookKeyDown(key, keyChar, {});
    EXPECT_EQ(seen, int(Qt::Key_Delete));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(journal, (QStringList{"second=0", "first=0"}));

    bool handled = false;
    manager.HookMouseWheel(&first, &TListener::Wheel);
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
    EXPECT_FALSE(manager.StopMainMouseDown());
    manager.HookMouseWheel(&a, &TListener::Wheel, false, true);
    EXPECT_TRUE(manager.StopMainMouseWheel());
}

TEST(RootUITest, RootManagerIsOneForTheProgram)
{
    EXPECT_EQ(&GetRootUI().Manager(), &GetRootUI().Manager());
}

TEST(RootUITest, AWindowFeedsItsEventsBeforeItsControlsSeeThem)
{
    QWidget window;
    window.resize(300, 200);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 200, 24);
    TFormUIManager manager;
    TFormUIFeeder feeder(&window, manager);
    window.show();
    edit->setFocus();

    QStringList journal;
    QString textWhenKeySeen;
    const int tag = 0;
    manager.HookKeyDown(TUIKeyHandler::Bind(&tag, 1, [&](QObject*, int& key, QChar& keyChar, Fmx::TShiftState) {
        journal << QStringLiteral("key %1").arg(keyChar);
        textWhenKeySeen = edit->text();
        if (keyChar == QLatin1Char('x'))
            key = 0; // keeps it from the edit
    }));
    manager.HookMouseDown(TUIMouseHandler::Bind(&tag, 2, [&](QObject*, Fmx::TMouseButton, Fmx::TShiftState, float x,
                                                             float y) { journal << QStringLiteral("down %1,%2").arg(x).arg(y); }));
    manager.HookMouseWheel(TUIMouseWheelHandler::Bind(&tag, 3, [&](QObject*, Fmx::TShiftState, int delta, bool& handled) {
        journal << QStringLiteral("wheel %1").arg(delta);
        handled = true;
    }));
    manager.HookFormResize(TUINotifyHandler::Bind(&tag, 4, [&](QObject*) { journal << "resize"; }));

    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    EXPECT_EQ(textWhenKeySeen, "");
    QTest::keyClick(window.windowHandle(), Qt::Key_X);
    EXPECT_EQ(edit->text(), "a");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 15));
    window.resize(320, 200);
    EXPECT_EQ(journal, (QStringList{"key a", "key x", "down 20,15", "resize"}));
}
