// Pressing a component on the canvas selects it inside the selection frame;
// dragging moves the selection and the drag is one undo step.
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr auto LeftButton = Fmx::TMouseButton::Left;
// The left button held, as a press and the moves of a drag carry it.
const Fmx::TShiftState Held(Fmx::TShiftStateFlag::Left);

// A control's own bounds (without the room its painting may take) in
// absolute coordinates.
QRectF Box(const Fmx::TControl& control)
{
    return control.Parent()->LocalToAbsolute(control.BoundsRect());
}

class SelectFrameTest : public ::testing::Test {
protected:
    SelectFrameTest() : worker(Params())
    {
        page = doc.AddPage(doc.MainModule(), "A");
        QFile file(TestSupport::FixturePath("editor/three_coms_page.xml"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        EXPECT_TRUE(worker.Session().LoadPage(page, false, false));
    }
    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }
    TVellComponent& Com(int index) const { return *worker.RootGroup()->Items().at(index); }
    TVellSelectFrame& Frame() const { return *worker.SelectionFrame(); }
    QStringList Selected() const
    {
        QStringList ids;
        for (const TVellComponent* com : worker.RootGroup()->SelItems())
            ids << com->ID();
        return ids;
    }
    static QPointF Centre(const Fmx::TControl& control) { return Box(control).center(); }
    // The host hands every event of a press to the control under the
    // pointer and, once captured, the moves and the release to the frame.
    static void Press(Fmx::TControl& target, const QPointF& absolute)
    {
        const QPointF p = target.AbsoluteToLocal(absolute);
        target.MouseDown(LeftButton, Held, p.x(), p.y());
    }
    // A press and a release on the same spot.
    void Click(TVellComponent& com)
    {
        const QPointF at = Centre(com);
        Press(com, at);
        const QPointF p = Frame().AbsoluteToLocal(at);
        Frame().MouseUp(LeftButton, {}, p.x(), p.y());
    }
    void DragFrameTo(const QPointF& absolute)
    {
        QPointF p = Frame().AbsoluteToLocal(absolute);
        Frame().MouseMove(Held, p.x(), p.y());
        p = Frame().AbsoluteToLocal(absolute);
        Frame().MouseUp(LeftButton, {}, p.x(), p.y());
    }
    QString SavedPosition(int index)
    {
        worker.Session().SavePageComsData(false);
        pugi::xml_node control = page->PageDocument()->ControlsData().first_child();
        for (int i = 0; i < index; ++i)
            control = control.next_sibling();
        return QString("%1,%2").arg(control.attribute("x").value(), control.attribute("y").value());
    }

    TMemoryDocument doc;
    TVellPage* page = nullptr;
    TVellPageWorker worker;
};

} // namespace

TEST_F(SelectFrameTest, PressingAComponentSelectsItInTheFrameWithEightGrips)
{
    EXPECT_FALSE(Frame().Visible());
    Press(Com(0), Centre(Com(0)));
    EXPECT_EQ(Selected(), QStringList{"B1"});
    ASSERT_TRUE(Frame().Visible());
    EXPECT_EQ(Box(Frame()), Box(Com(0)));
    EXPECT_EQ(Frame().GripRects().size(), 8);
    Frame().MouseUp(LeftButton, {}, 0, 0);
    EXPECT_EQ(Com(0).Position(), QPointF(20, 20)) << "a locked component stays put";

    // Another component takes the selection and the frame follows it.
    Click(Com(2));
    EXPECT_EQ(Selected(), QStringList{"B2"});
    EXPECT_EQ(Box(Frame()), Box(Com(2)));

    // Drawn above the components: the frame's colour lies over B2's edge.
    QImage image(worker.Size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    worker.PaintTo(image);
    TestSupport::SaveImageForReview(image, "select_frame_around_b2");
    const QPointF edge = worker.AbsoluteToLocal(Box(Com(2)).topLeft()) + QPointF(20, 0);
    // The line is smoothed across the rows next to the edge.
    bool frameBlue = false;
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = image.pixelColor(edge.toPoint() + QPoint(0, dy));
        frameBlue |= c.blue() > c.red() + 100 && c.green() > c.red() + 80;
    }
    EXPECT_TRUE(frameBlue);
    EXPECT_NE(image.pixelColor(worker.AbsoluteToLocal(Box(Com(2)).topLeft()).toPoint()), QColor(Qt::white))
        << "a locked selection shows no grips";

    // A movable one has white round grips over its corners, and a press on
    // a grip just outside the frame reaches the frame.
    Click(Com(1));
    EXPECT_FALSE(worker.UndoManager()->CanUndo()) << "a click without a move changes nothing";
    image.fill(Qt::white);
    worker.PaintTo(image);
    TestSupport::SaveImageForReview(image, "select_frame_around_g1");
    const QPointF corner = Box(Com(1)).topLeft();
    EXPECT_EQ(image.pixelColor(worker.AbsoluteToLocal(corner).toPoint()), QColor(Qt::white));
    EXPECT_EQ(worker.ObjectAtPoint(corner - QPointF(1, 1)), &Frame());
    EXPECT_NE(worker.ObjectAtPoint(corner - QPointF(6, 6)), &Frame());
}

TEST_F(SelectFrameTest, DraggingMovesTheSelectionAsOneUndoStep)
{
    // The group G1 (borders are locked and stay put). The press that picks
    // it only selects: its first move drops the drag.
    const QPointF start = Centre(Com(1));
    Press(Com(1), start);
    DragFrameTo(start + QPointF(30, 30));
    EXPECT_EQ(Com(1).Position(), QPointF(200, 40));
    EXPECT_FALSE(worker.UndoManager()->CanUndo());
    EXPECT_TRUE(Frame().Visible());

    // A press on the frame drags the selection. The pointer travels what
    // 15,5 page units take on the canvas, whatever its scale.
    Press(Frame(), start);
    ASSERT_TRUE(Frame().IsDragging());
    const Fmx::TControl& parent = *Com(1).Parent();
    const QPointF position = Com(1).Position();
    DragFrameTo(start + parent.LocalToAbsolute(position + QPointF(15, 5)) - parent.LocalToAbsolute(position));
    EXPECT_FALSE(Frame().IsDragging());
    EXPECT_NEAR(Com(1).X(), 215, 1e-3);
    EXPECT_NEAR(Com(1).Y(), 45, 1e-3);
    EXPECT_EQ(Box(Frame()), Box(Com(1))) << "the frame moved along";
    EXPECT_EQ(SavedPosition(1), "215,45");

    ASSERT_TRUE(worker.UndoManager()->CanUndo());
    worker.UndoManager()->Undo();
    EXPECT_EQ(SavedPosition(1), "200,40");
    EXPECT_FALSE(worker.UndoManager()->CanUndo()) << "the whole drag was a single step";
    worker.UndoManager()->Redo();
    EXPECT_EQ(SavedPosition(1), "215,45");
}

TEST_F(SelectFrameTest, LosingTheDraggedComponentsMidDragDropsTheDrag)
{
    Click(Com(1));
    Press(Frame(), Centre(Com(1)));
    ASSERT_TRUE(Frame().IsDragging());
    worker.RootGroup()->SelNone(true);
    EXPECT_FALSE(Frame().IsDragging());
    Frame().MouseMove(Held, 90, 90);
    Frame().MouseUp(LeftButton, {}, 90, 90);
    EXPECT_EQ(Com(1).Position(), QPointF(200, 40));
    EXPECT_FALSE(worker.UndoManager()->CanUndo());

    // Emptying the canvas does the same.
    Press(Com(1), Centre(Com(1)));
    ASSERT_TRUE(Frame().IsDragging());
    worker.Session().Clear(false, false);
    EXPECT_FALSE(Frame().IsDragging());
    EXPECT_FALSE(Frame().Visible());
    // A late release finds nothing to move or record.
    Frame().MouseUp(LeftButton, {}, 50, 50);
    EXPECT_FALSE(worker.UndoManager()->CanUndo());
}

// Through the work area's host, as the pointer drives it: the press on the
// component selects it, and each later press on the frame is a drag.
TEST_F(SelectFrameTest, PointerDragsThroughTheHostAreSeparateSteps)
{
    TVellPageWorkScrollArea area;
    area.resize(700, 500);
    area.SetWorker(&worker);
    area.show();
    Fmx::TControlHost& host = *area.Host();
    const Fmx::TControl& parent = *Com(1).Parent();
    auto drag = [&](const QPointF& from, const QPointF& pageOffset) {
        const QPointF to = from + parent.LocalToAbsolute(Com(1).Position() + pageOffset) -
                           parent.LocalToAbsolute(Com(1).Position());
        host.HandleMouseDown(LeftButton, Held, from);
        host.HandleMouseMove(Held, (from + to) / 2);
        host.HandleMouseMove(Held, to);
        host.HandleMouseUp(LeftButton, {}, to);
    };

    drag(Centre(Com(1)), QPointF(30, 30));
    EXPECT_EQ(Selected(), QStringList{"G1"});
    EXPECT_EQ(SavedPosition(1), "200,40");
    EXPECT_EQ(host.CaptureControl(), nullptr);
    drag(Centre(Com(1)), QPointF(10, 0));
    EXPECT_EQ(host.CaptureControl(), nullptr);
    drag(Centre(Com(1)), QPointF(0, 20));
    EXPECT_EQ(SavedPosition(1), "210,60");

    worker.UndoManager()->Undo();
    EXPECT_EQ(SavedPosition(1), "210,40");
    EXPECT_EQ(Box(Frame()), Box(Com(1))) << "the frame follows an undo";
    worker.UndoManager()->Undo();
    EXPECT_EQ(SavedPosition(1), "200,40");

    // A press on the bare page selects nothing.
    const QPointF bare = Box(Com(1)).bottomRight() + QPointF(10, 10);
    host.HandleMouseDown(LeftButton, Held, bare);
    host.HandleMouseUp(LeftButton, {}, bare);
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_FALSE(Frame().Visible());
    area.SetWorker(nullptr);
}
