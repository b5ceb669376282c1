/*
 * Checks that an action's shortcut can be switched off and on without being lost, and that Qt keys
 * map to virtual key codes. The wanted shortcut, read with WinShortCut, is kept apart from the one
 * QAction acts on, read with shortcut(). Switching off empties only the second; switching on
 * copies the first back.
 */
#include "ui/controls/QxAction.h"
#include "ui/controls/UVirtualKeys.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

// ---- Switchable shortcuts

TEST(AcrossActionTest, ShortcutSwitchesOffAndBackOn)
{
    TAcrossAction action;
    EXPECT_TRUE(action.IsUseShortCut());
    action.SetWinShortCut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    action.SetIsUseShortCut(false);
    EXPECT_TRUE(action.shortcut().isEmpty());
    EXPECT_EQ(action.WinShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    action.SetIsUseShortCut(true);
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));

    // With no shortcut ever given, switching on again must not invent one.
    TAcrossAction none;
    none.SetIsUseShortCut(false);
    none.SetIsUseShortCut(true);
    EXPECT_TRUE(none.shortcut().isEmpty());
    // A shortcut given while they are off waits for them to come on.
    none.SetIsUseShortCut(false);
    none.SetWinShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(none.shortcut().isEmpty());
    none.SetIsUseShortCut(true);
    EXPECT_EQ(none.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST(AcrossActionTest, SwitchedOffShortcutDoesNotFire)
{
    QWidget window;
    auto* action = new TAcrossAction(&window);
    action->SetWinShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(action);
    window.show();
    // A window shortcut fires only while its window is active.
    QApplication::setActiveWindow(&window);
    int fired = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++fired; });
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    action->SetIsUseShortCut(false);
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // The same keys were pressed twice; only the press before switching off counted.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(action->ActionList(), &window);
}

TEST(VirtualKeysTest, QtKeysHaveTheirVirtualKeyCodes)
{
    // Letters and digits map to their own character codes, so S gives 83. MediaPlay gives 0.
    const std::pair<int, quint16> cases[] = {
        {Qt::Key_Tab, 9},   {Qt::Key_Escape, 27},  {Qt::Key_S, 'S'},       {Qt::Key_7, '7'},
        {Qt::Key_F1, 112},  {Qt::Key_Minus, 189},  {Qt::Key_Delete, 46},   {Qt::Key_MediaPlay, 0},
    };
    for (const auto& [qtKey, code] : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(qtKey), code) << qtKey;
}
