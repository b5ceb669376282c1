// The host widget: routing of Qt input to the control concerned, capture,
// hover, clicks, wheel, keys, cursor and painting.
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/fmx/TCanvas.h"

#include "common/QtPrinters.h"

using namespace Fmx;

namespace {

// Records every input it receives, as "<name> <what>".
class TProbe : public TControl {
public:
    // The log is held by reference, so it must outlive the probe.
    explicit TProbe(QStringList& log) : FLog(log) {}

    // Logs first, then hands on to the base class, so that an OnMouseDown handler set by a test
    // still runs. Moves, releases and double clicks stop in the probe.
    void MouseDown(TMouseButton, TShiftState shift, qreal x, qreal y) override
    {
        Log(QString("down %1,%2%3").arg(x).arg(y).arg(shift.testFlag(TShiftStateFlag::Double) ? " double" : ""));
        TControl::MouseDown(TMouseButton::Left, shift, x, y);
    }
    void MouseMove(TShiftState, qreal x, qreal y) override { Log(QString("move %1,%2").arg(x).arg(y)); }
    void MouseUp(TMouseButton, TShiftState, qreal x, qreal y) override { Log(QString("up %1,%2").arg(x).arg(y)); }
    void Click() override
    {
        Log("click");
        TControl::Click();
    }
    void DblClick() override { Log("dblclick"); }
    // The character is logged before it is cleared; clearing key and character marks the input as
    // used up.
    void KeyDown(int& key, QChar& keyChar, TShiftState) override
    {
        Log(QString("key %1").arg(keyChar));
        key = 0;
        keyChar = QChar();
    }

protected:
    void DoMouseEnter() override { Log("enter"); }
    void DoMouseLeave() override { Log("leave"); }

private:
    // The name is read at the time of logging, so a probe may be named after it was created, and
    // renamed later.
    void Log(const QString& what) { FLog << Name() + " " + what; }
    QStringList& FLog;
};

class TControlHostTest : public testing::Test {
protected:
    // Two 50 x 50 probes lie side by side with a gap between them: a covers x 10 to 60, b covers x
    // 100 to 150. A point's local position is the host position less that origin, so (20, 30) is
    // (10, 20) in a.
    void SetUp() override
    {
        Host.resize(200, 200);
        auto root = std::make_unique<TProbe>(Log);
        root->SetName("root");
        root->SetAlign(TAlignLayout::Client);
        // The host takes ownership here. The cast holds because the object handed over was created
        // as a TProbe just above.
        Root = &static_cast<TProbe&>(Host.SetRoot(std::move(root)));
        A = &AddProbe(*Root, "a", {10, 10, 50, 50});
        B = &AddProbe(*Root, "b", {100, 10, 50, 50});
    }

    TProbe& AddProbe(TControl& parent, const QString& name, const QRectF& bounds)
    {
        auto& p = parent.Add<TProbe>(Log);
        p.SetName(name);
        p.SetBoundsRect(bounds);
        return p;
    }

    // Sends the event straight to the host and returns once it has been handled, so the log is
    // complete right after the call.
    void Mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // As in Qt, this is the button state after the event: a press or double click includes its
        // button, a release of the one button leaves none.
        Qt::MouseButtons buttons = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                                       ? Qt::MouseButtons(button) : Qt::MouseButtons();
        // A move is not caused by a button. The button state is empty too, so the capture tests
        // move the pointer with no button reported as held.
        if (type == QEvent::MouseMove)
            button = Qt::NoButton;
        QMouseEvent event(type, pos, Host.mapToGlobal(pos), button, buttons, modifiers);
        QApplication::sendEvent(&Host, &event);
    }
    void Move(QPointF pos) { Mouse(QEvent::MouseMove, pos); }
    void Press(QPointF pos) { Mouse(QEvent::MouseButtonPress, pos); }
    void Release(QPointF pos) { Mouse(QEvent::MouseButtonRelease, pos); }

    // Empties the log as well, so the next check sees just what happened since.
    QStringList TakeLog()
    {
        QStringList l = Log;
        Log.clear();
        return l;
    }

    // Declared before the host and therefore destroyed after it: the probes in the host's tree
    // refer to this log until they die.
    QStringList Log;
    TControlHost Host;
    // These three are owned by the host's tree. A test that removes or frees a control must not
    // use its pointer beyond the control's life.
    TProbe* Root = nullptr;
    TProbe* A = nullptr;
    TProbe* B = nullptr;
};

TEST_F(TControlHostTest, RootFollowsTheHostSize)
{
    EXPECT_EQ(QRectF(0, 0, 200, 200), Root->BoundsRect());
    Host.show(); // a hidden widget hears of its new size only when shown
    Host.resize(300, 120);
    EXPECT_EQ(QRectF(0, 0, 300, 120), Root->BoundsRect());
}

TEST_F(TControlHostTest, ClickGoesToTheControlUnderThePointerInItsCoordinates)
{
    int clicks = 0;
    A->OnClick = [&](TControl* sender) { clicks += sender == A; };
    // No move was sent before, yet the press itself makes a the hovered control, hence "a enter"
    // ahead of "a down". The release one pixel further on is still inside a and counts as a click.
    Press({20, 30});
    Release({21, 31});
    EXPECT_EQ((QStringList{"a enter", "a down 10,20", "a up 11,21", "a click"}), TakeLog());
    EXPECT_EQ(1, clicks);
}

TEST_F(TControlHostTest, RotatedChildGetsLocalCoordinates)
{
    TProbe& c = AddProbe(*Root, "c", {100, 100, 40, 20});
    c.SetRotationAngle(90);
    // The centre is (120, 110) and local (1, 0) lies (-19, -10) from it. A quarter turn clockwise
    // makes that (10, -19), which is (130, 91) in the host.
    Press({130, 91}); // near local (1, 0)
    ASSERT_EQ(2, Log.size());
    EXPECT_EQ("c down 1,0", Log.at(1));
}

TEST_F(TControlHostTest, PressAndReleaseOnDifferentControlsIsNoClick)
{
    Press({20, 20});
    // Without capture the release goes to the control now under the pointer, in its own
    // coordinates: 120 - 100 = 20, 20 - 10 = 10.
    Release({120, 20});
    EXPECT_EQ((QStringList{"a enter", "a down 10,10", "a leave", "b enter", "b up 20,10"}), TakeLog());
}

TEST_F(TControlHostTest, CaptureKeepsMovesAndReleaseOnTheCapturingControl)
{
    A->SetAutoCapture(true);
    Press({20, 20});
    // Capture redirects the move but not the hover: b is entered while a gets the move, at 120 -
    // 10 = 110, outside its own rectangle.
    Move({120, 20});
    Move({30, 30});
    Release({30, 30});
    EXPECT_EQ((QStringList{"a enter", "a down 10,10", "a leave", "b enter", "a move 110,10", "b leave", "a enter",
                           "a move 20,20", "a up 20,20", "a click"}),
              TakeLog());
    EXPECT_EQ(nullptr, Host.CaptureControl()) << "an automatic capture ends with the release";

    Press({20, 20});
    // The captured release still reaches a, but a click also needs the pointer to be over the
    // control.
    Release({120, 20});
    EXPECT_FALSE(TakeLog().contains("a click")) << "released outside";
}

TEST_F(TControlHostTest, ExplicitCaptureOutlivesTheRelease)
{
    // Capture is asked for by the handler itself here, so the release does not end it;
    // ReleaseCapture has to.
    A->OnMouseDown = [](TControl* self, TMouseButton, TShiftState, qreal, qreal) { self->Capture(); };
    Press({20, 20});
    Release({20, 20});
    EXPECT_TRUE(A->IsCaptured());
    TakeLog();
    Move({120, 20});
    EXPECT_TRUE(TakeLog().contains("a move 110,10"));
    A->ReleaseCapture();
    // The move before already made b the hovered control, so no enter or leave is logged now.
    Move({121, 20});
    EXPECT_EQ((QStringList{"b move 21,10"}), TakeLog());
}

TEST_F(TControlHostTest, HoverFollowsThePointerAndEndsWhenItLeaves)
{
    Move({20, 20});
    EXPECT_TRUE(A->IsMouseOver());
    // Between a, which ends at x 60, and b, which starts at x 100, so the root is hit. One control
    // is hovered at a time: the root is entered only after a is left.
    Move({70, 20});
    EXPECT_FALSE(A->IsMouseOver());
    EXPECT_TRUE(Root->IsMouseOver());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Host, &leave);
    EXPECT_EQ((QStringList{"a enter", "a move 10,10", "a leave", "root enter", "root move 70,20", "root leave"}),
              TakeLog());
    EXPECT_EQ(nullptr, Host.HoveredControl());
}

TEST_F(TControlHostTest, DoubleClickRunsDblClickAndNoSecondClick)
{
    Press({20, 20});
    Release({20, 20});
    // Qt sends this event in place of the second press, so the control must get both its mouse
    // down, marked as double, and the double click from it.
    Mouse(QEvent::MouseButtonDblClick, {20, 20});
    Release({20, 20});
    EXPECT_EQ((QStringList{"a enter", "a down 10,10", "a up 10,10", "a click", "a down 10,10 double", "a dblclick",
                           "a up 10,10"}),
              TakeLog());
}

TEST_F(TControlHostTest, WheelBubblesUntilHandled)
{
    // Covers host (10, 10) to (20, 20), so the wheel at (15, 15) starts here. It leaves the
    // handled flag alone and the event moves on to a, which sets it; the root is then not asked.
    TProbe& inner = AddProbe(*A, "inner", {0, 0, 10, 10});
    QStringList seen;
    inner.OnMouseWheel = [&](TControl*, TShiftState, int delta, bool&) { seen << QString("inner %1").arg(delta); };
    A->OnMouseWheel = [&](TControl*, TShiftState, int, bool& handled) {
        seen << "a";
        handled = true;
    };
    Root->OnMouseWheel = [&](TControl*, TShiftState, int, bool&) { seen << "root"; };
    QWheelEvent wheel(QPointF(15, 15), Host.mapToGlobal(QPointF(15, 15)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Host, &wheel);
    EXPECT_EQ((QStringList{"inner -120", "a"}), seen);
    EXPECT_TRUE(wheel.isAccepted());
}

TEST_F(TControlHostTest, KeysGoToTheFocusedControlElseTheRoot)
{
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // Nothing has the focus yet, so the root gets this key. The press below then focuses b,
    // because it may take focus.
    QApplication::sendEvent(&Host, &x);
    B->SetCanFocus(true);
    Press({120, 20});
    EXPECT_TRUE(B->IsFocused());
    QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::ShiftModifier, "Y");
    QApplication::sendEvent(&Host, &y);
    QStringList log = TakeLog();
    EXPECT_TRUE(log.contains("root key x"));
    EXPECT_TRUE(log.contains("b key Y"));
}

TEST_F(TControlHostTest, CursorOfTheControlUnderThePointer)
{
    Root->SetCursor(TCursor::Cross);
    A->SetCursor(TCursor::HandPoint);
    Move({20, 20});
    EXPECT_EQ(Qt::PointingHandCursor, Host.cursor().shape());
    // Default means the parent's cursor is used. No move follows: changing the cursor of the
    // hovered control must update the host's at once.
    A->SetCursor(TCursor::Default);
    EXPECT_EQ(Qt::CrossCursor, Host.cursor().shape()) << "applied at once, inherited from the parent";
    A->SetCursor(TCursor::SizeWE);
    EXPECT_EQ(Qt::SizeHorCursor, Host.cursor().shape());
}

TEST_F(TControlHostTest, ControlsRemovedOrFreedMidGestureAreDropped)
{
    A->SetAutoCapture(true);
    A->SetCanFocus(true);
    Press({20, 20});
    ASSERT_EQ(A, Host.CaptureControl());
    // The returned pointer keeps a alive, so it can still be asked for its state after the host
    // has dropped it.
    std::unique_ptr<TControl> removed = Root->RemoveObject(A);
    EXPECT_EQ(nullptr, Host.CaptureControl());
    EXPECT_EQ(nullptr, Host.FocusControl());
    EXPECT_EQ(nullptr, Host.HoveredControl());
    EXPECT_FALSE(A->IsMouseOver());
    Release({20, 20});
    EXPECT_FALSE(TakeLog().contains("a click"));

    std::unique_ptr<TControl> taken;
    // The control leaves the tree inside its own handler. Moving it into a variable outside keeps
    // it from being destroyed while that handler runs.
    B->OnMouseDown = [&taken](TControl* self, TMouseButton, TShiftState, qreal, qreal) {
        taken = self->Parent()->RemoveObject(self);
    };
    TakeLog();
    Press({120, 20});
    Release({120, 20});
    EXPECT_EQ(0, Root->ChildrenCount());
    // The earlier release fell where a had been and so hovered the root, which is why the root is
    // left first. With b gone, the release goes to the root in root coordinates.
    EXPECT_EQ((QStringList{"root leave", "b enter", "b down 20,10", "b leave", "root enter", "root up 120,20"}),
              TakeLog());
}

TEST_F(TControlHostTest, ReleaseFromAClickHandler)
{
    Rtl::TManualClockScope clock;
    // Release only schedules the freeing, so b is still a child when the click returns and goes
    // when the clock advances. After that the pointer B is dead, and the test looks only at the
    // root.
    B->OnClick = [](TControl* self) { self->Release(); };
    Press({120, 20});
    Release({120, 20});
    EXPECT_EQ(2, Root->ChildrenCount());
    clock.Advance(1);
    EXPECT_EQ(1, Root->ChildrenCount());
    Move({120, 20});
    EXPECT_EQ(Root, Host.HoveredControl());
}

class TFill : public TControl {
public:
    explicit TFill(QColor c) : FColor(c) {}

protected:
    void Paint(TCanvas& canvas) override { canvas.Painter().fillRect(LocalRect(), FColor); }

private:
    QColor FColor;
};

TEST(TControlHostPaint, PaintsTheTreeAndOutlivesAForeignRoot)
{
    // On the heap, so that the host can be destroyed before the root.
    auto host = std::make_unique<TControlHost>();
    host->resize(40, 40);
    auto root = std::make_unique<TFill>(Qt::white);
    root->SetBounds(0, 0, 40, 40);
    root->Add<TFill>(Qt::red).SetBounds(10, 10, 10, 10);
    // Unlike SetRoot, this takes a plain pointer: the test keeps ownership, so either side may die
    // first and the other must forget it.
    host->ShowRoot(root.get());
    EXPECT_EQ(host.get(), root->Host());

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // Black appears nowhere in the tree, so the red and white pixels checked below must come from
    // painting.
    image.fill(Qt::black);
    host->render(&image);
    EXPECT_EQ(0xFFFF0000, image.pixel(15, 15));
    EXPECT_EQ(0xFFFFFFFF, image.pixel(5, 5));

    host.reset();
    EXPECT_EQ(nullptr, root->Host()) << "the host let go of the root";
    // With the host gone, a repaint must not reach for it.
    root->Repaint();

    TControlHost second;
    second.ShowRoot(root.get());
    root.reset();
    EXPECT_EQ(nullptr, second.Root());
    QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
    // Shows that painting without a root runs through; no pixel is checked.
    second.render(&empty);
}

} // namespace
