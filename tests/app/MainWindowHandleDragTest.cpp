// A connector's handle dragged on a page the view scrolls over: the hand
// (middle button or space bar) does not take the page away under the
// handle, and a middle press during the drag ends it where the handle is,
// as one step of the history, instead of leaving the handle following the
// bare pointer.
#include "ProgramPageWindowFixture.h"

#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UPagePanning.h"
#include "ui/editor/UVellCurveAdjuster.h"

#include <QAction>
#include <QCursor>
#include <QTest>
#include <QScrollBar>

namespace {

class MainWindowHandleDragTest : public TProgramPageWindowTest {
protected:
    MainWindowHandleDragTest() : TProgramPageWindowTest(QSize(1200, 800), QSize(1600, 1500)) {}

    // A line among thirty components, selected with a click: its adjuster
    // shows the handles.
    TVellArrowBase* SelectedLine()
    {
        FillRows({20, 300});
        auto* line = dynamic_cast<TVellArrowBase*>(Drop("Line", {60, 60}));
        if (!line)
            return nullptr;
        line->SetStartPoint(QPointF(10, 40));
        line->SetEndPoint(QPointF(210, 40));
        Root().SelNone(true);
        // The line keeps its points in its own coordinates.
        Click(OnHost(*line, (line->StartPoint() + line->EndPoint()) / 2));
        EXPECT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{line});
        EXPECT_TRUE(Adjuster().Visible());
        return line;
    }
    TCurvedLineAdujster& Adjuster() const { return *Worker().CurveAdjuster(); }
    QPoint EndHandle() const { return Adjuster().EndAbsolutePoint().toPoint(); }
    static QPointF PageEnd(const TVellArrowBase& line) { return line.Position() + line.EndPoint(); }
    int Steps() const { return Worker().UndoManager()->CurrentPage()->Header(); }
};

} // namespace

TEST_F(MainWindowHandleDragTest, TheHandDoesNotTakeTheViewFromADraggedHandle)
{
    TVellArrowBase* line = SelectedLine();
    ASSERT_NE(line, nullptr);
    ASSERT_GT(Area().verticalScrollBar()->maximum(), 0) << "the view scrolls";
    const QPointF endBefore = PageEnd(*line);
    const int steps = Steps();

    QTest::mousePress(&Host(), Qt::LeftButton, {}, EndHandle());
    QTest::mouseMove(&Host(), EndHandle() + QPoint(0, 60));
    ASSERT_EQ(Adjuster().DragType(), TDragType::DgEndPoint);
    const QPointF dragged = PageEnd(*line);
    ASSERT_NE(dragged, endBefore);

    // The space bar while the handle is held: no hand. The space bar acts
    // where the pointer is, which is on the handle, whatever an earlier test
    // left the pointer over.
    QCursor::setPos(Host().mapToGlobal(EndHandle()));
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(Worker().Panning().IsDragging());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Adjuster().DragType(), TDragType::DgEndPoint) << "the drag goes on";

    // The middle button: no hand either, and the drag ends where it is.
    const int scrolled = Area().verticalScrollBar()->value();
    QTest::mousePress(&Host(), Qt::MiddleButton, {}, EndHandle());
    EXPECT_FALSE(Worker().Panning().IsDragging());
    EXPECT_EQ(Adjuster().DragType(), TDragType::DgNone);
    QTest::mouseMove(&Host(), EndHandle() + QPoint(0, 120));
    QTest::mouseRelease(&Host(), Qt::MiddleButton, {}, EndHandle() + QPoint(0, 120));
    QTest::mouseMove(&Host(), EndHandle() + QPoint(80, 140));
    QTest::mouseRelease(&Host(), Qt::LeftButton, {}, EndHandle() + QPoint(80, 140));
    QTest::mouseMove(&Host(), EndHandle() + QPoint(150, 200));
    QApplication::processEvents();

    EXPECT_EQ(PageEnd(*line), dragged) << "the handle stayed where the middle press found it";
    EXPECT_EQ(Adjuster().DragType(), TDragType::DgNone);
    EXPECT_EQ(Area().verticalScrollBar()->value(), scrolled) << "the page did not move";
    EXPECT_EQ(Steps(), steps + 1) << "the drag is one step";
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(PageEnd(*line), endBefore);

    // Without a handle held the middle button pans as before.
    QTest::mousePress(&Host(), Qt::MiddleButton, {}, OnHost(Root(), QPointF(900, 700)));
    EXPECT_TRUE(Worker().Panning().IsDragging());
    QTest::mouseRelease(&Host(), Qt::MiddleButton, {}, OnHost(Root(), QPointF(900, 700)));
    EXPECT_FALSE(Worker().Panning().IsDragging());
}
