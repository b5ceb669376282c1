/*
 * Tests the form's own drag and drop, its forwarding of mouse and key events to the program-wide
 * handlers, shortcuts that can be switched off, and the mapping of Qt keys to virtual key codes.
 * In the drag tests Begin presses the button and starts the drag, Move and Release send input to
 * the form's window, and two targets write what reaches them into one journal. The order of its
 * entries shows which target was told what, and when. The action and key tests stand alone.
 */
#include "ui/controls/QxAction.h"
#include "ui/controls/UVellForm.h"
#include "ui/controls/UVirtualKeys.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

#include <memory>

namespace {

// A drop target that writes what it is told into a shared journal.
class TTarget : public QWidget {
public:
    // The journal is borrowed and must outlive the target. Qt treats a widget as a drop target
    // only once it accepts drops.
    TTarget(const QString& name, QStringList* journal, QWidget* parent) : QWidget(parent), Name(name), Journal(journal)
    {
        setAcceptDrops(true);
    }
    QString Name;
    QStringList* Journal;
    bool Accept = true;

protected:
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        *Journal << QStringLiteral("%1 over %2,%3").arg(Name).arg(event->position().x()).arg(event->position().y());
        // A refusing target still logs the move; it just leaves the proposed action untaken.
        if (Accept)
            event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { *Journal << Name + " leave"; }
    void dropEvent(QDropEvent* event) override
    {
        *Journal << Name + " drop " + TVellDragData::SourceOf(event->mimeData()).toString();
    }
};

// The targets cover x 0 to 199 and 300 to 499 of the central widget, which leaves a gap where a
// drag is over neither.
class VellFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TVellForm>();
        Form->resize(600, 400);
        auto* central = new QWidget(Form.get());
        Form->setCentralWidget(central);
        A = new TTarget("A", &Journal, central);
        A->setGeometry(0, 0, 200, 200);
        B = new TTarget("B", &Journal, central);
        B->setGeometry(300, 0, 200, 200);
        Form->show();
        Thumb = QImage(40, 30, QImage::Format_ARGB32_Premultiplied);
        Thumb.fill(Qt::red);
    }
    // Frees the form, and the targets with it, while Journal still exists. Left to the members'
    // reverse destruction order, the journal would go first and the targets would hold a dangling
    // pointer.
    void TearDown() override { Form.reset(); }

    // Window coordinates of a point of a target.
    QPoint At(QWidget* target, QPoint local) const { return target->mapTo(Form.get(), local); }
    // Input goes to the window, not to a target, so the form itself has to find the widget under
    // the mouse.
    void Move(QPoint windowPos) { QTest::mouseMove(Form->windowHandle(), windowPos); }
    void Release(QPoint windowPos)
    {
        QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, windowPos);
    }
    void Begin(QPoint windowPos)
    {
        // Moving the cursor sends a move of its own; let it arrive first.
        QCursor::setPos(Form->mapToGlobal(windowPos));
        QCoreApplication::processEvents();
        QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, windowPos);
        // The drag starts with the button already down, so that Release can end it. The string is
        // the source that a target logs when dropped on.
        Form->FMBeginDragDrop(QStringLiteral("page-7"), Thumb);
    }

    std::unique_ptr<TVellForm> Form;
    TTarget* A = nullptr;
    TTarget* B = nullptr;
    QStringList Journal;
    QImage Thumb;
};

} // namespace

TEST_F(VellFormTest, AcceptedDragDropsOnTheTargetUnderTheMouse)
{
    Form->SetDragThumbOffset(QPointF(8, 8));
    Begin(At(A, QPoint(10, 10)));
    EXPECT_TRUE(Form->IsDragDrop());
    EXPECT_TRUE(Form->DragThumbImage()->isVisible());
    EXPECT_EQ(Form->DragThumbImage()->size(), QSize(40, 30));
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    Move(At(A, QPoint(20, 30)));
    // The thumbnail sits at the mouse position plus the offset: 20,30 plus 8,8 gives 28,38.
    EXPECT_EQ(Form->DragThumbImage()->pos(), At(A, QPoint(28, 38)));
    EXPECT_EQ(Form->DragControl(), A);
    EXPECT_NE(Form->DragOperation(), Qt::IgnoreAction);
    Release(At(A, QPoint(20, 30)));
    EXPECT_EQ(Journal, (QStringList{"A over 20,30", "A drop page-7"}));
    EXPECT_FALSE(Form->IsDragDrop());
    EXPECT_FALSE(Form->DragThumbImage()->isVisible());
    // The drag's override cursor must be gone again, since it applies to the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VellFormTest, RefusedDragEndsWithLeaveAndNoDrop)
{
    // Set before the drag starts, so that no move is ever accepted.
    A->Accept = false;
    Begin(At(A, QPoint(10, 10)));
    Move(At(A, QPoint(15, 15)));
    Release(At(A, QPoint(15, 15)));
    EXPECT_EQ(Journal, (QStringList{"A over 15,15", "A leave"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VellFormTest, MovingToAnotherTargetLeavesTheFirstOnce)
{
    // The press at 9,10 leaves no entry of its own; the journal starts with the first move.
    Begin(At(A, QPoint(9, 10)));
    Move(At(A, QPoint(10, 10)));
    Move(At(B, QPoint(5, 5)));
    Move(At(B, QPoint(6, 5)));
    // Over no target: the last one is left.
    Move(QPoint(250, 300));
    // B was left over the gap, so coming back logs a fresh move but no second leave for the
    // earlier visit.
    Move(At(B, QPoint(7, 5)));
    Release(At(B, QPoint(7, 5)));
    EXPECT_EQ(Journal, (QStringList{"A over 10,10", "A leave", "B over 5,5", "B over 6,5", "B leave", "B over 7,5",
                                    "B drop page-7"}));
}

TEST_F(VellFormTest, FreedTargetIsForgotten)
{
    Begin(At(A, QPoint(9, 10)));
    Move(At(A, QPoint(10, 10)));
    // The form must drop its reference when the target dies; otherwise the next move would send a
    // leave to freed memory.
    delete A;
    EXPECT_EQ(Form->DragControl(), nullptr);
    Move(At(B, QPoint(1, 1)));
    EXPECT_EQ(Form->DragControl(), B);
    Release(At(B, QPoint(1, 1)));
    // last() must not be called on an empty list.
    ASSERT_FALSE(Journal.isEmpty());
    EXPECT_EQ(Journal.last(), "B drop page-7");
}

TEST_F(VellFormTest, StoppedDragEndsWithTheNextMove)
{
    Begin(At(A, QPoint(10, 10)));
    // Stopping does not end the drag at once: the thumbnail stays until the next move, which
    // cleans up without telling the target.
    Form->FMStopDrop();
    EXPECT_TRUE(Form->DragThumbImage()->isVisible());
    Move(At(A, QPoint(12, 12)));
    EXPECT_FALSE(Form->DragThumbImage()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Journal.isEmpty());
}

TEST_F(VellFormTest, MainWindowFeedsTheProgramWideFanOutExceptWhileDragging)
{
    TFormUIManager& manager = GetRootUI().Manager();
    int moves = 0;
    int keys = 0;
    // Its address identifies the owner of both handlers, and the numbers 1 and 2 tell them apart.
    const int tag = 0;
    const auto moveHandler =
        TUIMouseMoveHandler::Bind(&tag, 1, [&](QObject*, Fmx::TShiftState, float, float) { ++moves; });
    const auto keyHandler = TUIKeyHandler::Bind(&tag, 2, [&](QObject*, int&, QChar&, Fmx::TShiftState) { ++keys; });
    manager.HookMouseMove(moveHandler);
    manager.HookKeyDown(keyHandler);
    Move(QPoint(50, 50));
    QTest::keyClick(Form->windowHandle(), Qt::Key_F5);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(keys, 1);
    Begin(At(A, QPoint(10, 10)));
    // Taken after Begin, whose own cursor move may still be counted.
    const int movesBeforeDrag = moves;
    Move(At(A, QPoint(11, 11)));
    Move(At(A, QPoint(12, 11)));
    // The manager outlives this test, and the handlers refer to its local counters, so they are
    // unhooked before those go away.
    manager.UnHookMouseMove(moveHandler);
    manager.UnHookKeyDown(keyHandler);
    EXPECT_EQ(moves, movesBeforeDrag);
}

// ---- Switchable shortcuts

TEST(AcrossActionTest, ShortcutSwitchesOffAndBackOn)
{
    TAcrossAction action;
    EXPECT_TRUE(action.IsUseShortCut());
    action.SetWinShortCut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    // Switching off clears only the live shortcut of the QAction; WinShortCut keeps the value that
    // switching on restores.
    action.SetIsUseShortCut(false);
    EXPECT_TRUE(action.shortcut().isEmpty());
    EXPECT_EQ(action.WinShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    action.SetIsUseShortCut(true);
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));

    TAcrossAction none;
    // With nothing stored, switching off and on must not invent a shortcut.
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
    // Qt delivers a window shortcut only while its window is active.
    QApplication::setActiveWindow(&window);
    int fired = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++fired; });
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    action->SetIsUseShortCut(false);
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // Of the two identical key presses only the first, made while shortcuts were on, counts.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(action->ActionList(), &window);
}

TEST(VirtualKeysTest, QtKeysHaveTheirVirtualKeyCodes)
{
    // Letters and digits map to their character codes, such as 83 for S, while a key without a
    // mapping gives 0.
    const std::pair<int, quint16> cases[] = {
        {Qt::Key_Tab, 9},   {Qt::Key_Escape, 27},  {Qt::Key_S, 'S'},       {Qt::Key_7, '7'},
        {Qt::Key_F1, 112},  {Qt::Key_Minus, 189},  {Qt::Key_Delete, 46},   {Qt::Key_MediaPlay, 0},
    };
    for (const auto& [qtKey, code] : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(qtKey), code) << qtKey;
}
