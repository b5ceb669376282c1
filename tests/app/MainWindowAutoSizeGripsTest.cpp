// A component that sizes itself to its content offers no resize grips: on a
// page of many kinds, a signed-in user ticks "auto size" in the property
// panel and a drag from the selection's corner no longer changes the size;
// unticked, the same drag resizes again.
#include "ProgramWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "MainWindowProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

using UPlotvaneOptionsTypes::TVellComPropPanelType;

// Checks with real mouse events that automatic sizing blocks resizing from a component's corner
// and that turning it off allows it again. The constructor switches the property panel's tab,
// creates a desktop project and fills its page with 30 mixed components. The test then inserts a
// grid and repeats one sequence: Pick selects it, TickAutoSize flips the property in the panel, a
// second Pick renews the selection, and DragCorner pulls at the corner. The tab option is shared
// application state, so the destructor restores it.
class MainWindowAutoSizeGripsTest : public TProgramWindowTest {
protected:
    MainWindowAutoSizeGripsTest() : TProgramWindowTest(QSize(1400, 900))
    {
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = TVellComPropPanelType::PtProperty;
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        params.FDefaultPageSize = QSize(1200, 900);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(30);
        QApplication::processEvents();
    }
    ~MainWindowAutoSizeGripsTest() override { AppOption()->Properties()->ComPropertiesShow = savedTab; }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    // FormPointOfCom answers in window coordinates, while the mouse events go to the canvas host,
    // so the point is mapped down to it. mapFrom needs the window to be an ancestor of the host.
    QPoint OnHost(const TVellComponent& com, QPointF local) const
    {
        return Host().mapFrom(window.get(), FormPointOfCom(com, local));
    }
    // Clears the selection first, so the final check proves that this click selected the
    // component. A failed ASSERT leaves just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Pick(TVellComponent& com)
    {
        Worker().RootGroup()->SelNone(true);
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, OnHost(com, QPointF(8, 8)));
        QApplication::processEvents();
        ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{&com});
    }
    // Needs the component to be selected already, because the panel edits the selection. It clicks
    // the first IsAutoSize row found and checks that the value flipped, so the same call ticks and
    // unticks.
    void TickAutoSize(TVellComponent& com)
    {
        TPropLayout* row = nullptr;
        for (TVellPropPanelBase* panel : TMainWindowProbe::PropWindow(*window)->PropPanels())
            if (!row)
                row = panel->FindRow(QStringLiteral("IsAutoSize"));
        auto* box = row ? qobject_cast<QAbstractButton*>(row->Editor()) : nullptr;
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        const bool before = com.IsAutoSize();
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(com.IsAutoSize(), before);
    }
    // A drag from the selection's bottom-right corner, out by 60 x 40.
    void DragCorner(TVellComponent& com)
    {
        // Starts one unit outside the corner, where a grip would be hit rather than the
        // component's body.
        const QPoint from = OnHost(com, com.LocalRect().bottomRight() + QPointF(1, 1));
        const QPoint to = from + QPoint(60, 40);
        QTest::mousePress(&Host(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            // Qt reports a move with NoButton as the changed button; the held left button is what
            // makes it a drag. The four steps end at offsets (15, 10), (30, 20), (45, 30) and (60,
            // 40).
            QMouseEvent move(QEvent::MouseMove, p, Host().mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(&Host(), &move);
        }
        QTest::mouseRelease(&Host(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }

    TVellComPropPanelType savedTab{};
};

TEST_F(MainWindowAutoSizeGripsTest, AnAutoSizedDataGridCannotBeResizedWithTheMouse)
{
    TVellComponent* grid = window->InsertComAtContentPoint(QStringLiteral("DataGrid"), QPointF(420, 40));
    ASSERT_NE(grid, nullptr);
    ASSERT_NO_FATAL_FAILURE(Pick(*grid));
    ASSERT_NO_FATAL_FAILURE(TickAutoSize(*grid));
    // Taken after ticking, since automatic sizing may itself change the size.
    const QSizeF sized = grid->Size();
    ASSERT_NO_FATAL_FAILURE(Pick(*grid));
    DragCorner(*grid);
    EXPECT_EQ(grid->Size(), sized) << "no grip to drag";
    EXPECT_EQ(grid->Position(), QPointF(420, 40)) << "nor is the press a move";

    ASSERT_NO_FATAL_FAILURE(Pick(*grid));
    ASSERT_NO_FATAL_FAILURE(TickAutoSize(*grid));
    ASSERT_NO_FATAL_FAILURE(Pick(*grid));
    DragCorner(*grid);
    // The drag is measured from the automatic size, so unticking must leave that size in place.
    EXPECT_NEAR(grid->Width(), sized.width() + 60, 2) << "unticked, the grips come back";
    EXPECT_NEAR(grid->Height(), sized.height() + 40, 2);
}

} // namespace
