// The canvas driven as the user drives it: Qt mouse and key events sent to
// the work area's host widget select, move, size, copy and nudge the
// components. After every gesture the page written back equals the
// components on the canvas, the gesture is one undo step, and undoing it
// gives back the page's exact XML.
#include "UndoTestHarness.h"
#include "ui/editor/UPageKeyEdits.h"
#include "common/TestSupport.h"
#include "common/TeamPageLock.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellSnapAlignLine.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;
using TestSupport::TTeamPageLock;

namespace {

QString ChildrenText(pugi::xml_node node)
{
    std::ostringstream out;
    for (pugi::xml_node child : node.children())
        child.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

class CanvasGestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A, B side by side; C below A; D far down, for gestures that need room.
        H.Load(Controls(Ctl("Button", "A", 100, 100, 80, 40, 0) + Ctl("Button", "B", 300, 100, 80, 40, 1)
                        + Ctl("Button", "C", 100, 300, 60, 60, 2) + Ctl("Button", "D", 600, 480, 50, 30, 3)));
        area.resize(1000, 800);
        area.SetWorker(&H.W);
        area.show();
        Saved = SavedPage();
    }
    void TearDown() override { area.SetWorker(nullptr); }

    QWidget& Host() { return *area.Host(); }
    TVellComponent& Com(const QString& id) { return *H.Com(id); }
    TVellSelectFrame& Frame() { return *H.W.SelectionFrame(); }
    // A page point in the host's pixels.
    QPointF At(const QPointF& page) { return H.W.Content()->LocalToAbsolute(page); }
    QPointF At(qreal x, qreal y) { return At(QPointF(x, y)); }

    void Send(QEvent::Type type, const QPointF& page, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        const QPointF local = At(page);
        QMouseEvent event(type, local, Host().mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(&Host(), &event);
    }
    void Press(const QPointF& page, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, page, button, button, mods);
    }
    void MoveTo(const QPointF& page, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseMove, page, Qt::NoButton, Qt::LeftButton, mods);
    }
    // The pointer passing over the canvas with no button down.
    void Hover(const QPointF& page, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseMove, page, Qt::NoButton, Qt::NoButton, mods);
    }
    void Release(const QPointF& page, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonRelease, page, button, Qt::NoButton, mods);
    }
    void Click(const QPointF& page, Qt::KeyboardModifiers mods = {})
    {
        Press(page, mods);
        Release(page, mods);
    }
    // A press, moves in steps and a release: the pointer travels by delta.
    void Drag(const QPointF& from, const QPointF& delta, Qt::KeyboardModifiers mods = {})
    {
        Hover(from, mods);
        Press(from, mods);
        for (int i = 1; i <= 4; ++i)
            MoveTo(from + delta * i / 4, mods);
        Release(from + delta, mods);
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&Host(), Qt::Key(key), mods); }

    QString SavedPage()
    {
        H.W.Session().SavePageComsData(false);
        return ChildrenText(H.Page->PageDocument()->ControlsData());
    }
    // What the canvas holds, written the way the page stores it.
    QString ModelPage()
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        H.Root()->WriteChildrenXml(controls);
        return ChildrenText(controls);
    }
    QString Selected() { return H.Selected(); }
    QRectF Bounds(const QString& id) { return Com(id).BoundsRect(); }
    int Steps() { return H.W.UndoManager()->CurrentPage()->Header(); }

    // The page written back is the canvas; one undo step gives back the
    // page as it was before.
    void ExpectOneStepUndoesTo(const QString& before)
    {
        const QString after = SavedPage();
        EXPECT_EQ(after, ModelPage());
        ASSERT_EQ(Steps(), 1);
        H.W.UndoManager()->Undo();
        EXPECT_EQ(SavedPage().toStdString(), before.toStdString());
        H.W.UndoManager()->Redo();
        EXPECT_EQ(SavedPage(), after);
        H.W.UndoManager()->Undo();
    }

    // Where the vertical snap lines (left, centre and right edges) the canvas
    // shows now stand.
    QList<qreal> ShownVerticalLines()
    {
        QList<qreal> at;
        for (TVellSnapAlignLine* line : SnapLines())
            if (line->IsVertical() && line->Visible())
                at << line->LinePos();
        return at;
    }
    QList<TVellSnapAlignLine*> SnapLines()
    {
        QList<TVellSnapAlignLine*> lines;
        for (Fmx::TControl* child : H.W.Content()->Children())
            if (auto* line = dynamic_cast<TVellSnapAlignLine*>(child))
                lines << line;
        return lines;
    }

    TRealHarness H;
    TVellPageWorkScrollArea area;
    QString Saved;
};

} // namespace

TEST_F(CanvasGestureTest, ClickShiftAndCtrlClickSelect)
{
    Click(QPointF(120, 120));
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Frame().BoundsRect(), Bounds("A"));
    Click(QPointF(320, 120), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "A,B");
    EXPECT_EQ(Frame().BoundsRect(), QRectF(100, 100, 280, 40)) << "the frame spans the selection";
    Click(QPointF(120, 320), Qt::ControlModifier);
    EXPECT_EQ(Selected(), "A,B,C");
    // On a selected component, under the frame, the modifier takes it out.
    Click(QPointF(120, 120), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "B,C");
    // A plain click on a selected one keeps the selection (to drag it
    // whole); on another one it picks that one; on the bare page none.
    Click(QPointF(320, 120));
    EXPECT_EQ(Selected(), "B,C");
    Click(QPointF(140, 120));
    EXPECT_EQ(Selected(), "A");
    Click(QPointF(500, 250));
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(Frame().Visible());
    EXPECT_EQ(Steps(), 0) << "selecting records nothing";
    EXPECT_EQ(SavedPage(), Saved);
}

// Each case drags A (80 x 40 at 100,100) by the pointer so that its
// top-left would land at Free; it sticks at Snapped instead.
struct TSnapCase {
    const char* Name;
    QPointF Free;
    QPointF Snapped;
    bool LineShown;
};

TEST_F(CanvasGestureTest, MovingSnapsToComponentsPageCentreMarginsAndGuides)
{
    const QList<TGuideLineValue> guides{{true, false, 555}, {false, false, 455}};
    H.W.Snapping().SetGuideLineList(&guides);
    const TSnapCase cases[] = {
        {"B's right edge beside it", QPointF(383, 110), QPointF(380, 110), true},
        {"B's left edge as right edge", QPointF(218, 101), QPointF(220, 100), true},
        {"C's centre", QPointF(92, 250), QPointF(90, 250), true},
        {"the page centre", QPointF(362, 250), QPointF(360, 250), true},
        {"the 10 margin", QPointF(7, 250), QPointF(10, 250), true},
        {"the 20 margin", QPointF(17, 250), QPointF(20, 250), true},
        {"the page's left edge", QPointF(3, 250), QPointF(0, 250), true},
        {"a vertical guide", QPointF(557, 230), QPointF(555, 230), false},
        {"a horizontal guide as bottom", QPointF(460, 412), QPointF(460, 415), false},
    };
    Click(QPointF(140, 120));
    for (const TSnapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPointF grab(140, 120);
        Press(grab);
        MoveTo(grab + QPointF(5, 5));
        MoveTo(grab + (c.Free - QPointF(100, 100)));
        EXPECT_EQ(Frame().Position(), c.Snapped);
        EXPECT_EQ(!ShownVerticalLines().isEmpty(), c.LineShown) << "guide lines show themselves";
        EXPECT_EQ(Bounds("A").topLeft(), QPointF(100, 100)) << "components move at the release";
        Release(grab + (c.Free - QPointF(100, 100)));
        EXPECT_TRUE(ShownVerticalLines().isEmpty());
        EXPECT_EQ(Bounds("A").topLeft(), c.Snapped);
        ExpectOneStepUndoesTo(Saved);
        EXPECT_EQ(Bounds("A").topLeft(), QPointF(100, 100));
        H.W.UndoManager()->CurrentPage()->Clear();
    }
}

// On a crowded page the left edge comes near one component's left and the
// right edge near another's right, each asking for another place: the
// component takes one of them, and only the line it really lies on shows.
TEST_F(CanvasGestureTest, OnlyTheSnapLineTheComponentLandsOnShows)
{
    H.Load(Controls(Ctl("Button", "A", 100, 100, 80, 40, 0) + Ctl("Button", "B", 300, 100, 50, 40, 1)
                    + Ctl("Button", "F", 324, 200, 60, 40, 2)));
    Click(QPointF(140, 120));
    const QPointF grab(140, 120);
    Press(grab);
    MoveTo(grab + QPointF(5, 5));
    // Left edge 2 right of B's left (300), right edge 2 left of F's right (384).
    MoveTo(grab + QPointF(202, 0));
    const QPointF landed = Frame().Position();
    const QRectF frame(landed, QSizeF(80, 40));
    const QList<qreal> shown = ShownVerticalLines();
    ASSERT_FALSE(shown.isEmpty()) << "the component snapped to one of them";
    for (qreal at : shown)
        EXPECT_TRUE(at == frame.left() || at == frame.right()) << at << ": a line where no edge of it is";
    Release(grab + QPointF(202, 0));
    EXPECT_EQ(Bounds("A").topLeft(), landed);
}

TEST_F(CanvasGestureTest, SnapLinesAndGripsKeepTheirScreenSizeOnWholePixels)
{
    Click(QPointF(140, 120));
    Press(QPointF(140, 120));
    MoveTo(QPointF(140, 125));
    MoveTo(QPointF(140 + 283, 120));
    ASSERT_TRUE(ShownVerticalLines().contains(380)) << "the left edge on B's left";
    for (qreal zoom : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(zoom);
        H.W.SetScale(QPointF(zoom, zoom));
        QImage image((H.W.Size() * zoom).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        H.W.PaintTo(image, zoom);
        // The snap line is one pixel wide at every zoom, drawn at full
        // strength on one whole pixel column.
        const QPointF at = H.W.Content()->LocalToAbsolute(QPointF(380, 30));
        const int x = int(std::floor(at.x()));
        const int y = int(at.y());
        const QColor lineColour = QColor::fromRgba(0xFF41C7D6);
        EXPECT_EQ(image.pixelColor(x, y), lineColour);
        EXPECT_NE(image.pixelColor(x - 1, y), lineColour);
        EXPECT_NE(image.pixelColor(x + 1, y), lineColour);
        // Grips are 3 screen pixels in half-size however far the page is zoomed.
        EXPECT_NEAR(Frame().GripSize() * zoom, TVellSelectFrame::GripScreenSize, 1e-6);
    }
    H.W.SetScale(QPointF(1, 1));
    Key(Qt::Key_Escape);
}

TEST_F(CanvasGestureTest, ResizingByGripsSnapsKeepsRatioAndMinimumSize)
{
    Click(QPointF(140, 120));
    ASSERT_EQ(Selected(), "A");
    // The right grip to 3 units short of B's left edge: the edge snaps.
    Drag(QPointF(180, 120), QPointF(117, 0));
    EXPECT_EQ(Bounds("A"), QRectF(100, 100, 200, 40));
    ExpectOneStepUndoesTo(Saved);
    H.W.UndoManager()->CurrentPage()->Clear();

    // With Shift on the bottom-right corner the width and height keep 2:1.
    Drag(QPointF(180, 140), QPointF(40, 3), Qt::ShiftModifier);
    EXPECT_EQ(Bounds("A"), QRectF(100, 100, 120, 60));
    ExpectOneStepUndoesTo(Saved);
    H.W.UndoManager()->CurrentPage()->Clear();

    // Far past the opposite corner, the component keeps its least size.
    const QSizeF minimum = Com("A").ComMinSize();
    Drag(QPointF(180, 140), QPointF(-300, -300));
    EXPECT_EQ(Bounds("A"), QRectF(QPointF(100, 100), minimum));
    ExpectOneStepUndoesTo(Saved);
    H.W.UndoManager()->CurrentPage()->Clear();

    // The left grip moves the left edge; the right edge stays.
    Drag(QPointF(100, 120), QPointF(-30, 0));
    EXPECT_EQ(Bounds("A"), QRectF(70, 100, 110, 40));
    ExpectOneStepUndoesTo(Saved);
}

TEST_F(CanvasGestureTest, ArrowKeysNudgeByOneAndTenAndARunIsOneStep)
{
    Rtl::TManualClockScope clock;
    Click(QPointF(140, 120));
    Key(Qt::Key_Right);
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(101, 100));
    clock.Advance(200);
    Key(Qt::Key_Right);
    clock.Advance(200);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(102, 110));
    EXPECT_EQ(Frame().BoundsRect(), Bounds("A"));
    ExpectOneStepUndoesTo(Saved);
    H.W.UndoManager()->Redo();

    // After a pause a new run starts: its own step.
    clock.Advance(5000);
    const QString afterFirstRun = SavedPage();
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(92, 110));
    EXPECT_EQ(Steps(), 2);
    H.W.UndoManager()->Undo();
    EXPECT_EQ(SavedPage(), afterFirstRun);

    // Ctrl+arrow sizes by one.
    clock.Advance(5000);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Bounds("A").size(), QSizeF(81, 40));
    EXPECT_EQ(SavedPage(), ModelPage());
}

// Shrinking a button below twice its corner radius lowers the radius; the
// keyboard run's one step gives the radius back with the size.
TEST_F(CanvasGestureTest, KeyboardShrinkingIsUndoneWithTheRadiusItLowered)
{
    Rtl::TManualClockScope clock;
    Click(QPointF(140, 120));
    const QVariant radius = Com("A").GetComponentPropValue(QStringLiteral("Radius"));
    for (int i = 0; i < 40; ++i)
        Key(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_LT(Bounds("A").height(), 40);
    ASSERT_NE(Com("A").GetComponentPropValue(QStringLiteral("Radius")), radius) << "the radius was lowered";
    ExpectOneStepUndoesTo(Saved);
}

TEST_F(CanvasGestureTest, AltDragCopiesAsOneStepAndASlipCopiesNothing)
{
    Click(QPointF(140, 120));
    Drag(QPointF(140, 120), QPointF(3, 2), Qt::AltModifier);
    EXPECT_EQ(H.Root()->Items().size(), 4) << "a copy dropped this close is a slip";
    EXPECT_EQ(Steps(), 0);

    Drag(QPointF(140, 120), QPointF(60, 150), Qt::AltModifier);
    ASSERT_EQ(H.Root()->Items().size(), 5);
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(100, 100)) << "the original stays";
    TVellComponent* copy = nullptr;
    for (TVellComponent* com : H.Root()->Items())
        if (!QStringList({"A", "B", "C", "D"}).contains(com->ID()))
            copy = com;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->BoundsRect(), QRectF(160, 250, 80, 40));
    EXPECT_EQ(Selected(), copy->ID()) << "the copy is selected";
    ExpectOneStepUndoesTo(Saved);
    EXPECT_EQ(H.Root()->Items().size(), 4);
}

TEST_F(CanvasGestureTest, EscapeOrASelectionChangeDropsTheGesture)
{
    Click(QPointF(140, 120));
    Press(QPointF(140, 120));
    MoveTo(QPointF(200, 200));
    EXPECT_NE(Frame().Position(), QPointF(100, 100));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Frame().BoundsRect(), Bounds("A")) << "the frame goes back";
    Release(QPointF(200, 200));
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(100, 100));

    // Sizing, then the selection changes under it.
    Press(QPointF(180, 140));
    MoveTo(QPointF(230, 190));
    H.Active()->SelOneItem(&Com("B"));
    Release(QPointF(230, 190));
    EXPECT_EQ(Bounds("A"), QRectF(100, 100, 80, 40));
    EXPECT_EQ(Frame().BoundsRect(), Bounds("B"));
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(SavedPage(), Saved);
}

TEST_F(CanvasGestureTest, ALockedPageRefusesEveryEditingGesture)
{
    Click(QPointF(140, 120));
    // Taken by another member while a drag is under way (the team's lock
    // refresh runs during it): the drag ends there, the frame goes back and
    // letting go moves nothing.
    Press(QPointF(140, 120));
    MoveTo(QPointF(60, 60));
    TTeamPageLock team(*H.Page);
    EXPECT_EQ(Frame().BoundsRect(), Bounds("A"));
    Release(QPointF(50, 50));
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(100, 100));
    EXPECT_EQ(Frame().BoundsRect(), Bounds("A"));
    Drag(QPointF(140, 120), QPointF(50, 50));
    Drag(QPointF(180, 140), QPointF(50, 50));
    Drag(QPointF(140, 120), QPointF(50, 150), Qt::AltModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(SavedPage(), Saved);
    team.Unlock();
    Key(Qt::Key_Right);
    EXPECT_EQ(Bounds("A").topLeft(), QPointF(101, 100));
}

namespace {

// A component whose text is typed in place: its upper half is the text.
class TTextBox : public TVellComponent, public IComTextInputer {
public:
    TTextBox(IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int z)
        : TVellComponent(group, typeID, layer, z)
    {
    }
    bool IsMultiLine() const override { return false; }
    QPointF GetInputPos() const override { return QPointF(2, 3); }
    QString GetText() const override { return FText; }
    void SetText(const QString& value) override { FText = value; }
    QString GetTextPropName() const override { return QStringLiteral("Text"); }
    bool IsTextInputIgnored() const override { return false; }
    bool CanInputAt(float, float y) const override { return y < Height() / 2; }

private:
    QString FText;
};

// Labels stand for text kinds while the test runs.
struct TLabelAsTextBox {
    TLabelAsTextBox()
    {
        TVellFactory::RegisterKindClass("Label", [](IVellGroup* g, const QString& id, IPageWorkerLayer* l, int z) {
            return std::unique_ptr<TVellComponent>(TVellComponent::Construct<TTextBox>(g, id, l, z).release());
        });
    }
    ~TLabelAsTextBox() { TVellFactory::RegisterKindClass("Label", Original); }
    TVellComCreator Original = TVellFactory::FindKind("Label")->Create;
};

class TFakeTextInputer : public IVellTextInputer {
public:
    void Popup(TVellComponent& master, const QPointF& absolutePos) override
    {
        Master = &master;
        At = absolutePos;
    }
    void Close(int closeResult) override
    {
        Master = nullptr;
        Result = closeResult;
    }
    bool IsOpen() const override { return Master; }

    TVellComponent* Master = nullptr;
    QPointF At;
    int Result = 0;
};

} // namespace

TEST_F(CanvasGestureTest, ReturnF2AndDoubleClickOpenTheTextEditorOrTheGroup)
{
    TLabelAsTextBox kind;
    TFakeTextInputer inputer;
    H.Load(Controls(Ctl("Label", "T", 100, 100, 120, 40, 0)
                    + Ctl("__group__", "G", 300, 100, 100, 100, 1, Ctl("Button", "G1", 10, 10, 30, 30, 0))));
    H.W.KeyEdits().SetTextInputer(&inputer);
    const QString loaded = SavedPage();

    Click(QPointF(150, 110));
    ASSERT_EQ(Selected(), "T");
    Key(Qt::Key_Return);
    EXPECT_EQ(inputer.Master, &Com("T"));
    EXPECT_EQ(inputer.At, At(102, 103)) << "where the component asks for it";
    H.W.KeyEdits().HideTextInputer(1);
    EXPECT_EQ(inputer.Result, 1);
    Key(Qt::Key_F2);
    EXPECT_TRUE(inputer.IsOpen());
    H.W.KeyEdits().HideTextInputer(2);

    // A double click opens the editor only on the text itself.
    const QPointF lower(150, 130);
    Press(lower);
    Release(lower);
    Send(QEvent::MouseButtonDblClick, lower, Qt::LeftButton, Qt::LeftButton, {});
    Release(lower);
    EXPECT_FALSE(inputer.IsOpen());
    const QPointF upper(150, 110);
    Send(QEvent::MouseButtonDblClick, upper, Qt::LeftButton, Qt::LeftButton, {});
    Release(upper);
    EXPECT_TRUE(inputer.IsOpen());
    H.W.KeyEdits().HideTextInputer(1);
    EXPECT_EQ(Bounds("T").topLeft(), QPointF(100, 100)) << "double clicks move nothing";

    // Return on a selected group enters it; a locked page opens nothing.
    Click(QPointF(390, 190));
    ASSERT_EQ(Selected(), "G");
    TTeamPageLock team(*H.Page);
    Key(Qt::Key_Return);
    EXPECT_EQ(H.Active(), H.Root());
    team.Unlock();
    Key(Qt::Key_Return);
    EXPECT_EQ(H.Active(), H.GroupOf("G"));
    EXPECT_EQ(SavedPage(), loaded);
    // The editor goes before the canvas, which tells it when it empties.
    H.W.KeyEdits().SetTextInputer(nullptr);
}

TEST_F(CanvasGestureTest, GridSnappingMovesOneAxisOntoTheGridThenWholeSteps)
{
    TVellSnapOptions options;
    options.IsSnapAlign = false;
    options.IsSnapToGrid = true;
    H.W.Snapping().SetSnapOptions(options);
    Click(QPointF(140, 120));
    Frame().SetPosition(QPointF(13, 40));
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 2, 0), QPointF(13, 40)) << "short of the next line";
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 8, 0), QPointF(20, 40));
    Frame().SetPosition(QPointF(20, 40));
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 17, 3), QPointF(30, 40));
    // Ctrl: free of the grid and unrounded.
    EXPECT_EQ(Frame().CalcMovePosition(true, 80, 40, 17.5, 3), QPointF(37.5, 43));
    // Both kinds: a snap line decides its axis, the grid the other.
    options.IsSnapAlign = true;
    H.W.Snapping().SetSnapOptions(options);
    Frame().SetPosition(QPointF(290, 40));
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 8, 27), QPointF(300, 60));
    Frame().SetPosition(QPointF(300, 60));
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 1, 12), QPointF(300, 70));
    Key(Qt::Key_Escape);
}

// The canvas settings (snap to components, to the grid, the grid's size and
// the snap lines' colour) reach the snapping of the worker that owns them.
TEST_F(CanvasGestureTest, CanvasSettingsDriveSnapping)
{
    TVellWorkerParams& params = H.W.WorkerParams();
    params.SetIsSnapAlign(false);
    params.SetIsSnapToGrid(true);
    params.SetSnapGridSize(25);
    params.SetSnapAlignLineColor(0xFF112233);
    EXPECT_FALSE(H.W.Snapping().SnapOptions().IsSnapAlign);
    EXPECT_TRUE(H.W.Snapping().SnapOptions().IsSnapToGrid);
    EXPECT_EQ(H.W.Snapping().SnapOptions().SnapGridSize, 25);
    // The edge lines take the colour; the centre lines keep their own.
    const QList<TVellSnapAlignLine*> lines = SnapLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const TVellSnapAlignLine* line) { return line->Color() == 0xFF112233; }),
              4);
    Click(QPointF(140, 120));
    Frame().SetPosition(QPointF(13, 40));
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 8, 0), QPointF(13, 40)) << "short of the next line";
    EXPECT_EQ(Frame().CalcMovePosition(false, 80, 40, 14, 0), QPointF(25, 40));
    Key(Qt::Key_Escape);
    // Back to the defaults: the options are shared with other tests.
    params.SetIsSnapAlign(true);
    params.SetIsSnapToGrid(false);
    params.SetSnapGridSize(10);
    params.SetSnapAlignLineColor(0xFF41C7D6);
    EXPECT_TRUE(H.W.Snapping().SnapOptions().IsSnapAlign);
    EXPECT_FALSE(H.W.Snapping().SnapOptions().IsSnapToGrid);
}

TEST_F(CanvasGestureTest, ARightClickOnTheFrameWhereNoComponentLiesClearsTheSelection)
{
    Click(QPointF(140, 120));
    Click(QPointF(320, 120), Qt::ShiftModifier);
    ASSERT_EQ(Selected(), "A,B");
    Press(QPointF(240, 120), {}, Qt::RightButton);
    Release(QPointF(240, 120), {}, Qt::RightButton);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Steps(), 0);
}
