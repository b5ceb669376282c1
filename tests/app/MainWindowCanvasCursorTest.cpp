// The pointer's shape on the canvas of a desktop page full of components:
// the page's right and bottom edges offer the resize arrows, and the arrows
// go as soon as the pointer leaves the edge, wherever it goes next.
#include "ProgramWindowFixture.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"

#include <QApplication>
#include <QTest>

namespace {

class MainWindowCanvasCursorTest : public TProgramWindowTest {
protected:
    MainWindowCanvasCursorTest() : TProgramWindowTest(QSize(1400, 900))
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        params.FDefaultPageSize = QSize(640, 560);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        page = FillMixedPage(30);
        Worker().RootGroup()->SelNone(true);
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // A point of the frame's margin beside the page, on the canvas widget:
    // its right band half way down, its bottom band clear of the components
    // that hang over the page's foot, or their corner.
    QPoint OnEdge(bool right, bool bottom) const
    {
        const TVellShellFrame& shell = *Worker().ShellFrame();
        const QPointF local(right ? shell.Width() - shell.RightMargin() / 2 : shell.Width() - 60,
                            bottom ? shell.Height() - shell.BottomMargin() / 2 : shell.Height() / 2);
        return Host().mapFromGlobal(shell.LocalToScreen(local).toPoint());
    }
    QPoint OnCom(const TVellComponent& com) const
    {
        return Host().mapFromGlobal(com.LocalToScreen(com.LocalRect().center()).toPoint());
    }
    Qt::CursorShape MoveTo(const QPoint& point)
    {
        QTest::mouseMove(&Host(), point);
        QApplication::processEvents();
        return Host().cursor().shape();
    }

    QList<TVellComponent*> page;
};

TEST_F(MainWindowCanvasCursorTest, TheResizeArrowsOfThePageEdgeStayOnTheEdge)
{
    ASSERT_EQ(page.size(), 30);
    const struct {
        const char* Edge;
        bool Right;
        bool Bottom;
        Qt::CursorShape Arrows;
    } edges[] = {
        {"right edge", true, false, Qt::SizeHorCursor},
        {"bottom edge", false, true, Qt::SizeVerCursor},
        {"corner", true, true, Qt::SizeFDiagCursor},
    };
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.Edge);
        for (TVellComponent* target : {page.at(4), page.at(12), page.at(29)}) {
            ASSERT_EQ(MoveTo(OnEdge(edge.Right, edge.Bottom)), edge.Arrows) << "the edge offers the arrows";
            EXPECT_EQ(MoveTo(OnCom(*target)), Qt::ArrowCursor)
                << "the pointer straight from the edge onto " << target->TypeID().toStdString();
        }
    }
}

} // namespace
