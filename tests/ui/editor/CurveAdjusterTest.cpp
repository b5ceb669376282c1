// The curve adjuster driven as the user drives it: mouse events sent to the
// work area's host widget grab a connector's handles and drag them. A drag
// is one undo step, and an adjuster edits only the connector it was opened
// for.
#include "UndoTestHarness.h"

#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellCurveAdjuster.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "platform/widgethost/TControlHost.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class CurveAdjusterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Button", "B", 500, 300, 80, 40, 0)));
        area.resize(1000, 800);
        area.SetWorker(&H.W);
        area.show();
    }
    void TearDown() override { area.SetWorker(nullptr); }

    // A connector made as the library makes one, with its points at these
    // page positions.
    TVellArrowBase* NewConnector(const QString& type, QPointF start, QPointF end, QPointF control)
    {
        auto* com = static_cast<TVellArrowBase*>(static_cast<TVellGroup*>(H.Root())->CreateNewCom(type, QPointF(0, 0), false, QString()));
        com->SetPosition(QPointF(0, 0));
        com->SetStartPoint(start - com->Position());
        com->SetEndPoint(end - com->Position());
        if (!com->IsCurved())
            com->SetControlPoint(control - com->Position());
        H.Manager().CurrentPage()->Clear();
        return com;
    }
    void Select(TVellComponent* com) { H.Root()->SelOneItem(com); }
    TCurvedLineAdujster& Adjuster() { return *H.W.CurveAdjuster(); }

    static QPointF PageAt(const TVellComponent& com, QPointF local) { return com.Position() + local; }
    static QPointF Start(const TVellArrowBase& c) { return PageAt(c, c.StartPoint()); }
    static QPointF End(const TVellArrowBase& c) { return PageAt(c, c.EndPoint()); }
    static QPointF Control(const TVellArrowBase& c) { return PageAt(c, c.ControlPoint()); }

    void Send(QEvent::Type type, const QPointF& page, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget& host = *area.Host();
        const QPointF local = H.W.Content()->LocalToAbsolute(page);
        QMouseEvent event(type, local, host.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&host, &event);
    }
    void Press(const QPointF& page, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, page, button, button);
    }
    void Release(const QPointF& page, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonRelease, page, button, Qt::NoButton);
    }
    // A press, four moves and a release: the pointer travels by delta.
    void Drag(const QPointF& from, const QPointF& delta)
    {
        Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Press(from);
        for (int i = 1; i <= 4; ++i)
            Send(QEvent::MouseMove, from + delta * i / 4, Qt::NoButton, Qt::LeftButton);
        Release(from + delta);
    }
    int Steps() { return H.W.UndoManager()->CurrentPage()->Header(); }

    TRealHarness H;
    TVellPageWorkScrollArea area;
};

} // namespace

TEST_F(CurveAdjusterTest, OpensForTheOneSelectedConnector)
{
    TVellArrowBase* arrow = NewConnector("Arrow", {100, 100}, {300, 200}, {250, 100});
    Select(arrow);
    ASSERT_TRUE(Adjuster().Visible());
    EXPECT_EQ(arrow, Adjuster().Arrow());
    EXPECT_EQ(arrow, arrow->CurveAdjuster()->Arrow());
    EXPECT_TRUE(Adjuster().ControlPointVisible());
    EXPECT_EQ(Start(*arrow), H.W.Content()->AbsoluteToLocal(Adjuster().StartAbsolutePoint()));

    H.Root()->SelOneItem(H.Com("B"));
    EXPECT_FALSE(Adjuster().Visible());
    EXPECT_EQ(nullptr, Adjuster().Arrow());
    EXPECT_EQ(nullptr, arrow->CurveAdjuster()) << "a closed adjuster edits nothing";
}

TEST_F(CurveAdjusterTest, EachDragIsOneUndoStep)
{
    TVellArrowBase* arrow = NewConnector("Arrow", {100, 100}, {300, 200}, {250, 100});
    Select(arrow);
    const QString before = arrow->CoordinateContent();
    const QString page = H.PageXml();
    const QPointF start = Start(*arrow);

    Drag(End(*arrow), {40, 30});
    EXPECT_EQ(QPointF(340, 230), End(*arrow));
    EXPECT_EQ(start, Start(*arrow));
    EXPECT_FALSE(arrow->IsChanging());
    ASSERT_EQ(1, Steps()) << "four moves, one step";

    Drag(Control(*arrow), {-50, 60});
    EXPECT_EQ(QPointF(200, 160), Control(*arrow));
    EXPECT_EQ(2, Steps());

    H.W.UndoManager()->Undo();
    H.W.UndoManager()->Undo();
    EXPECT_EQ(before, arrow->CoordinateContent());
    EXPECT_EQ(page, H.PageXml());
    H.W.UndoManager()->Redo();
    EXPECT_EQ(QPointF(340, 230), End(*arrow));
}

TEST_F(CurveAdjusterTest, HandlesKeepTheirScreenSizeAtEveryZoom)
{
    TVellArrowBase* arrow = NewConnector("Arrow", {100, 100}, {300, 200}, {250, 100});
    const struct {
        float zoom;
        qreal screenOffset;
        bool grabbed;
    } cases[] = {{1, 6, true}, {1, 8, false}, {2, 6, true}, {2, 8, false}};
    for (const auto& c : cases) {
        area.SetScaleValue(c.zoom);
        Select(arrow);
        const QPointF end = End(*arrow);
        Press(end + QPointF(c.screenOffset / c.zoom, 0));
        EXPECT_EQ(c.grabbed, Adjuster().DragType() == TDragType::DgEndPoint) << c.zoom << " / " << c.screenOffset;
        Release(end + QPointF(c.screenOffset / c.zoom, 0));
        EXPECT_EQ(end, End(*arrow)) << "a press alone moves nothing";
    }
    EXPECT_EQ(0, Steps());
}

TEST_F(CurveAdjusterTest, OverlappingHandlesGiveTheControlThenTheStart)
{
    TVellArrowBase* arrow = NewConnector("Arrow", {100, 100}, {104, 100}, {102, 102});
    Select(arrow);
    Press({102, 101});
    EXPECT_EQ(TDragType::DgControlPoint, Adjuster().DragType());
    Release({102, 101});
    arrow->SetIsCurved(true);
    Select(arrow);
    EXPECT_FALSE(Adjuster().ControlPointVisible());
    Press({102, 101});
    EXPECT_EQ(TDragType::DgStartPoint, Adjuster().DragType()) << "a hidden control handle is never grabbed";
    Release({102, 101});
}

TEST_F(CurveAdjusterTest, StraightLinesSnapUpright)
{
    TVellArrowBase* line = NewConnector("Line", {100, 100}, {300, 200}, {});
    ASSERT_TRUE(line->IsCurved()) << "a line from the library is straight";
    Select(line);
    // Within 9 of the start's X with another Y: exactly vertical.
    Drag(End(*line), QPointF(109, 300) - End(*line));
    EXPECT_EQ(QPointF(100, 300), End(*line));
    EXPECT_EQ(QPointF(100, 200), Control(*line)) << "the control point stays in the middle";
    // Within 9 of both: only X snaps, so the ends never meet.
    Drag(End(*line), QPointF(105, 104) - End(*line));
    EXPECT_EQ(QPointF(100, 104), End(*line));
    EXPECT_EQ(2, Steps());
}

TEST_F(CurveAdjusterTest, StaleAdjusterChangesNothing)
{
    TVellArrowBase* first = NewConnector("Arrow", {100, 100}, {300, 200}, {250, 100});
    TVellArrowBase* second = NewConnector("Line", {100, 400}, {300, 400}, {});
    Select(first);
    const QPointF firstEnd = End(*first);
    const QString firstBefore = first->CoordinateContent();

    // Opened again for the second connector, a drag at the first one's end
    // handle is a press beside the handles.
    Select(second);
    Drag(firstEnd, {40, 30});
    EXPECT_EQ(firstBefore, first->CoordinateContent());

    // Closed: driven directly, it changes nothing at all.
    Select(second);
    const QString secondBefore = second->CoordinateContent();
    H.Root()->SelNone(true);
    TCurvedLineAdujster& adjuster = Adjuster();
    const QPointF at = adjuster.AbsoluteToLocal(H.W.Content()->LocalToAbsolute(End(*second)));
    adjuster.MouseDown(Fmx::TMouseButton::Left, {}, at.x(), at.y());
    adjuster.MouseMove({}, at.x() + 40, at.y() + 40);
    adjuster.MouseUp(Fmx::TMouseButton::Left, {}, at.x() + 40, at.y() + 40);
    EXPECT_EQ(secondBefore, second->CoordinateContent());
    EXPECT_EQ(firstBefore, first->CoordinateContent());
    EXPECT_EQ(0, Steps());
}

TEST_F(CurveAdjusterTest, PressesBesideTheHandlesGoOn)
{
    TVellArrowBase* arrow = NewConnector("Arrow", {100, 100}, {300, 200}, {250, 100});
    Select(arrow);
    // On another component: it takes the press and the selection.
    Press({540, 320});
    Release({540, 320});
    EXPECT_EQ("B", H.Selected());
    EXPECT_FALSE(Adjuster().Visible());

    // On the bare page: the adjuster closes and the page takes the press,
    // which selects nothing.
    Select(arrow);
    Press({700, 600});
    Release({700, 600});
    EXPECT_FALSE(Adjuster().Visible());
    EXPECT_EQ("", H.Selected());
    // With the right button the page's menu opens instead.
    Select(arrow);
    ASSERT_TRUE(Adjuster().Visible());
    Press({700, 600}, Qt::RightButton);
    Release({700, 600}, Qt::RightButton);
    EXPECT_FALSE(Adjuster().Visible());
    EXPECT_EQ(0, Steps());
}

TEST_F(CurveAdjusterTest, ARightPressOpensTheComponentMenuOnTheConnectorAndThePageMenuBeside)
{
    auto comMenu = std::make_shared<TVellMenuModel>();
    auto pageMenu = std::make_shared<TVellMenuModel>();
    // Given before the adjuster exists: the worker hands them on when it makes one.
    H.W.SetCurveAdjusterMenus(comMenu, pageMenu);
    TVellArrowBase* arrow = NewConnector("Line", {100, 100}, {300, 100}, {200, 100});
    Select(arrow);
    ASSERT_TRUE(Adjuster().Visible());
    QList<TVellMenuModelPtr> asked;
    H.W.OnShowPopupMenu = [&](const TVellMenuModelPtr& menu, const QPointF&) { asked << menu; };
    Press({200, 100}, Qt::RightButton);
    Release({200, 100}, Qt::RightButton);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(comMenu, asked.last());

    // Menus set later reach the adjuster that exists.
    auto otherMenu = std::make_shared<TVellMenuModel>();
    H.W.SetCurveAdjusterMenus(otherMenu, pageMenu);
    // A right press on the connector keeps it selected and edits nothing.
    asked.clear();
    Press({200, 100}, Qt::RightButton);
    Release({200, 100}, Qt::RightButton);
    EXPECT_EQ(arrow, Adjuster().Arrow());
    EXPECT_EQ(0, Steps());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(otherMenu, asked.last());

    // A right press on a handle asks for the connector's menu and takes no
    // handle: the pointer moving on afterwards drags nothing.
    asked.clear();
    Press({300, 100}, Qt::RightButton);
    EXPECT_EQ(QList<TVellMenuModelPtr>({otherMenu}), asked);
    EXPECT_EQ(TDragType::DgNone, Adjuster().DragType());
    Send(QEvent::MouseMove, {340, 150}, Qt::NoButton, Qt::NoButton);
    Release({340, 150}, Qt::RightButton);
    EXPECT_EQ(QPointF(300, 100), End(*arrow));
    EXPECT_EQ(0, Steps());
    H.W.OnShowPopupMenu = nullptr;
}
