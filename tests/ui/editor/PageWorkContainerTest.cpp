// The editing area driven through its widgets with real Qt events: zooming
// around the view's centre and around the selection, scrolling by itself
// while a selection is dragged to the edge, guide lines dragged out of the
// rulers, moved on the canvas and removed, and the ruler's scale.
#include "model/document/TMemoryDocument.h"
#include "ui/editor/UPagePanning.h"
#include "common/TestSupport.h"

#include "ui/controls/URootUI.h"
#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TText.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellLockLayer.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UGuideLineDefaultButton.h"
#include "ui/editor/UVellGuideLineLayer.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkLockOverlay.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellRuler.h"
#include "ui/editor/UVellSelectFrame.h"
#include "UndoTestInteractions.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QBuffer>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

#include <gtest/gtest.h>

#include <sstream>

#include "common/QtPrinters.h"

namespace {

const char* ContainerPageXml = R"(<vellup version="5.0" minAllowVersion="5.0" measureW="1000" measureH="1600" defaultW="1000" defaultH="1600">
  <controls controlCount="3">
    <control controlID="B1" controlTypeID="Border" x="100" y="100" w="200" h="100" zOrder="0">
      <borderColor>4278190335</borderColor>
      <thickness>2</thickness>
      <locked>False</locked>
    </control>
    <control controlID="B2" controlTypeID="Border" x="600" y="1200" w="200" h="100" zOrder="1">
      <borderColor>4294901760</borderColor>
      <thickness>2</thickness>
      <locked>False</locked>
    </control>
  </controls>
</vellup>)";

class PageWorkContainerTest : public ::testing::Test {
protected:
    PageWorkContainerTest() : worker(Params())
    {
        page = doc.AddPage(doc.MainModule(), "A");
        QBuffer buffer;
        buffer.setData(ContainerPageXml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
        page->PageDocument()->SetPageSize(QSize(1000, 1600));
        container.resize(540, 440);
        container.SetIsShowRuler(true);
        container.show();
        container.SetWorker(&worker);
        EXPECT_TRUE(worker.Session().LoadPage(page, false, false));
        QApplication::processEvents();
    }
    ~PageWorkContainerTest() override { container.SetWorker(nullptr); }

    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(1000, 1600);
        return params;
    }
    TVellPageWorkScrollArea& Area() { return *container.ScrollArea(); }
    Fmx::TControlHost& Host() { return *Area().Host(); }
    TVellComponent& Com(int index) const { return *worker.RootGroup()->Items().at(index); }
    // Where a page-content point shows in the host widget.
    QPointF ContentToHost(const QPointF& point) const { return worker.Content()->LocalToAbsolute(point); }
    QPointF ViewportToHost(const QPointF& point) { return point - QPointF(Host().pos()); }
    QPointF ContentUnderViewport(const QPointF& point)
    {
        return worker.Content()->AbsoluteToLocal(ViewportToHost(point));
    }
    QPointF ViewportCentre() { return QPointF(Area().viewport()->width() / 2.0, Area().viewport()->height() / 2.0); }
    void Select(TVellComponent& com)
    {
        worker.RootGroup()->SelNone(false);
        worker.RootGroup()->AddComToSelItems(&com);
        worker.RootGroup()->SelCurrentItems();
        worker.UpdateSelection();
    }
    // A wheel over the view's centre: first to the host, and when no
    // control takes it, on to the viewport, as Qt passes a real wheel on
    // (a synthesized one stops at its first receiver).
    void Wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at = ViewportToHost(ViewportCentre());
        QWheelEvent event(at, Host().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Host(), &event);
        if (event.isAccepted())
            return;
        QWheelEvent passed(ViewportCentre(), Host().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                           modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Area().viewport(), &passed);
    }
    void CtrlWheel(int delta) { Wheel(delta, Qt::ControlModifier); }
    static void Mouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // A press, a few moves and a release, all delivered to the pressed
    // widget as Qt does while a button is held.
    static void Drag(QWidget& widget, const QPointF& from, const QPointF& to)
    {
        Mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 3; ++step)
            Mouse(widget, QEvent::MouseMove, from + (to - from) * step / 3.0, Qt::NoButton, Qt::LeftButton);
        Mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    QPointF ContainerToWidget(QWidget& widget, const QPointF& point) { return point - QPointF(widget.pos()); }
    static void Key(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&widget, &event);
    }
    QString ControlsXml()
    {
        worker.Session().SavePageComsData(false);
        std::ostringstream out;
        page->PageDocument()->ControlsData().print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }
    QString StoredGuideLinesXml()
    {
        std::ostringstream out;
        page->PageDocument()->ParamData().child("guideLines").print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }
    static QString ModelXml(const QList<TGuideLineValue>& lines)
    {
        QString xml = "<guideLines>";
        for (const TGuideLineValue& line : lines)
            xml += QString(R"(<guideLine isLocked="%1" isHori="%2" value="%3"/>)")
                       .arg(line.IsLocked ? "True" : "False", line.IsHori ? "True" : "False")
                       .arg(line.Value);
        return xml + "</guideLines>";
    }

    TMemoryDocument doc;
    TVellPage* page = nullptr;
    TVellPageWorker worker;
    TVellPageWorkContainer container;
};

TEST_F(PageWorkContainerTest, CtrlWheelZoomsAroundTheViewCentre)
{
    Area().SetScrollValue(QPointF(200, 300));
    const QPointF before = ContentUnderViewport(ViewportCentre());
    const float steps[] = {1.25f, 1.5f, 1.25f, 1.0f, 0.8f};
    const int wheels[] = {120, 120, -120, -120, -120};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CtrlWheel(wheels[i]);
        EXPECT_FLOAT_EQ(worker.GetScaleValue(), steps[i]);
        EXPECT_EQ(Host().size(), QSize(qCeil(worker.Width() * steps[i]), qCeil(worker.Height() * steps[i])));
        // Within the pixel the bars can be set to.
        const QPointF after = ContentUnderViewport(ViewportCentre());
        EXPECT_NEAR(after.x(), before.x(), 1 / steps[i]);
        EXPECT_NEAR(after.y(), before.y(), 1 / steps[i]);
    }
    // A plain wheel scrolls by half its delta.
    const QPointF scrolled = Area().ScrollValue();
    Wheel(-120, Qt::NoModifier);
    EXPECT_NEAR(Area().ScrollValue().y() - scrolled.y(), 60, 1);

    // While a scrolling component under the pointer has the wheel, only
    // Ctrl + wheel reaches the area.
    GetRootUI().Manager().SetStopMainMouseWheel(true);
    const QPointF held = Area().ScrollValue();
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(Area().ScrollValue(), held);
    CtrlWheel(120);
    EXPECT_FLOAT_EQ(worker.GetScaleValue(), 1.0f);
    GetRootUI().Manager().SetStopMainMouseWheel(false);
}

TEST_F(PageWorkContainerTest, ZoomKeepsTheSelectionWhereItShows)
{
    Area().SetScrollValue(QPointF(450, 1050));
    Select(Com(1));
    auto shown = [&] { return ContentToHost(Com(1).BoundsRect().center()) + QPointF(Host().pos()); };
    // Each step keeps the centre within the pixel the bars can be set to.
    const float steps[] = {1.25f, 1.5f, 1.25f, 1.0f, 0.8f};
    for (float expected : steps) {
        SCOPED_TRACE(expected);
        const QPointF before = shown();
        if (expected > Area().ScaleValue())
            Area().ZoomIn();
        else
            Area().ZoomOut();
        EXPECT_FLOAT_EQ(Area().ScaleValue(), expected);
        EXPECT_NEAR(shown().x(), before.x(), 1);
        EXPECT_NEAR(shown().y(), before.y(), 1);
    }

    // A selection out of view is brought to the view's top-left corner.
    Select(Com(0));
    Area().SetScrollValue(QPointF(400, 900));
    Area().ScrollToSelFrame();
    const QPointF corner = worker.SelectionFrame()->AbsoluteRect().topLeft() + QPointF(Host().pos());
    EXPECT_NEAR(corner.x(), 0, 1);
    EXPECT_NEAR(corner.y(), 0, 1);

    Area().SetScaleValue(10);
    EXPECT_FLOAT_EQ(Area().ScaleValue(), 4.0f);
    Area().ZoomIn();
    EXPECT_FLOAT_EQ(Area().ScaleValue(), 4.0f);
    Area().SetScaleValue(0.01f);
    EXPECT_FLOAT_EQ(Area().ScaleValue(), 0.06f);
    Area().ZoomOut();
    EXPECT_FLOAT_EQ(Area().ScaleValue(), 0.06f);
}

TEST_F(PageWorkContainerTest, DraggingAtTheBottomEdgeScrollsWebPagesByThemselves)
{
    Rtl::TManualClockScope clock;
    Select(Com(0));
    TVellSelectFrame& frame = *worker.SelectionFrame();
    const QPointF nearBottom = frame.AbsoluteToLocal(ViewportToHost(QPointF(100, Area().viewport()->height() - 10)));
    const QPointF middle = frame.AbsoluteToLocal(ViewportToHost(ViewportCentre()));
    const QPointF start = frame.Position();

    EXPECT_FALSE(Area().AutoScrollByDrag(middle, 0, 0));
    ASSERT_TRUE(Area().AutoScrollByDrag(nearBottom, 0, 0));
    clock.Advance(30);
    EXPECT_EQ(Area().ScrollValue(), QPointF(0, 30));
    EXPECT_EQ(frame.Position(), start + QPointF(0, 30));
    // Asked again while running: still one timer.
    EXPECT_TRUE(Area().AutoScrollByDrag(nearBottom, 0, 0));
    clock.Advance(10);
    EXPECT_EQ(Area().ScrollValue(), QPointF(0, 40));
    Area().StopAutoScroll();
    clock.Advance(100);
    EXPECT_EQ(Area().ScrollValue(), QPointF(0, 40));
    EXPECT_FALSE(Area().IsAutoScrolling());

    // Web pages scroll only vertically; phone pages never.
    EXPECT_FALSE(Area().AutoScrollByDrag(frame.AbsoluteToLocal(ViewportToHost(QPointF(Area().viewport()->width() - 5, 200))), 0, 0));
    TVellProjectParams mobile = Params();
    mobile.VellPlatform = TVellPlatform::MtMobile;
    worker.ResetProjectParams(mobile);
    EXPECT_FALSE(Area().AutoScrollByDrag(nearBottom, 0, 0));
}

TEST_F(PageWorkContainerTest, GuideLineDraggedFromTheRulerMovedAndRemoved)
{
    TVellRuler& top = *container.HoriRuler();
    TVellRuler& left = *container.VertRuler();
    // Down out of the top ruler: a horizontal line where the pointer stops.
    const QPointF target = container.ContentToContainer(QPointF(0, 150.4));
    Drag(top, QPointF(200, 10), ContainerToWidget(top, QPointF(200, target.y())));
    ASSERT_EQ(container.GuideLineList().size(), 1);
    TGuideLineValue line = container.GuideLineList().first();
    EXPECT_FALSE(line.IsHori);
    EXPECT_EQ(line.Value, 150);
    EXPECT_TRUE(container.IsShowGuideLines());
    EXPECT_EQ(StoredGuideLinesXml(), ModelXml(container.GuideLineList()));
    EXPECT_TRUE(page->IsModified());

    // Right out of the left ruler, at 2x zoom: a vertical line.
    Area().SetScaleValue(2);
    const QPointF across = container.ContentToContainer(QPointF(333, 0));
    Drag(left, QPointF(10, 200), ContainerToWidget(left, QPointF(across.x(), 200)));
    ASSERT_EQ(container.GuideLineList().size(), 2);
    EXPECT_TRUE(container.GuideLineList()[1].IsHori);
    EXPECT_EQ(container.GuideLineList()[1].Value, 333);
    Area().SetScaleValue(1);

    // The horizontal line moved on the canvas by 30 page pixels.
    const QPointF on = ContentToHost(QPointF(400, 150));
    Drag(Host(), on, on + QPointF(5, 30));
    EXPECT_EQ(container.GuideLineList()[0].Value, 180);
    EXPECT_EQ(StoredGuideLinesXml(), ModelXml(container.GuideLineList()));

    // Dragged by its handle back onto its ruler, it goes.
    const QPointF handle = container.ContentToContainer(QPointF(0, 180));
    Drag(left, ContainerToWidget(left, QPointF(4, handle.y())), ContainerToWidget(left, QPointF(4, 5)));
    ASSERT_EQ(container.GuideLineList().size(), 1);
    EXPECT_TRUE(container.GuideLineList()[0].IsHori);

    // Deleted through its pop-up menu after a right-click on the line.
    const QPointF vertical = ContentToHost(QPointF(333, 300));
    Mouse(Host(), QEvent::MouseButtonPress, vertical, Qt::RightButton, Qt::RightButton);
    Mouse(Host(), QEvent::MouseButtonRelease, vertical, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(container.CurrentGuideLine(), 0);
    container.GuideLinePopupMenu()->hide();
    container.GuideLinePopupMenu()->findChild<QAction*>("Act_DeleteGuideLine")->trigger();
    EXPECT_TRUE(container.GuideLineList().isEmpty());
    EXPECT_EQ(StoredGuideLinesXml(), "<guideLines/>");
    // Deleting the current line again deletes nothing.
    container.DeleteGuideLine();

    // Guide lines are no steps of the page's history: undo has nothing to
    // take back and leaves the page's lines as they are.
    EXPECT_FALSE(worker.UndoManager()->CanUndo());

    // Written back and read again, the page brings its lines.
    container.AddGuideLine({true, true, 42});
    ASSERT_TRUE(worker.Session().LoadPage(page, false, true));
    ASSERT_EQ(container.GuideLineList().size(), 1);
    EXPECT_EQ(container.GuideLineList()[0].Value, 42);
    EXPECT_TRUE(container.GuideLineList()[0].IsLocked);
    // A locked line does not move; its menu unlocks it.
    const QPointF locked = ContentToHost(QPointF(42, 300));
    Drag(Host(), locked, locked + QPointF(40, 0));
    EXPECT_EQ(container.GuideLineList()[0].Value, 42);
    container.SetCurrentGuideLine(0);
    container.GuideLinePopupMenu()->findChild<QAction*>("Act_LockGuideLine")->trigger();
    EXPECT_FALSE(container.GuideLineList()[0].IsLocked);
    Drag(Host(), locked, locked + QPointF(40, 0));
    EXPECT_EQ(container.GuideLineList()[0].Value, 82);
}

TEST_F(PageWorkContainerTest, ALockedTeamPageTakesNoGuideLine)
{
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(false));
    TVellRuler& top = *container.HoriRuler();
    Drag(top, QPointF(200, 10), QPointF(200, 200));
    EXPECT_TRUE(container.GuideLineList().isEmpty());
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(true));
    Drag(top, QPointF(200, 10), QPointF(200, 200));
    EXPECT_EQ(container.GuideLineList().size(), 1);
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(false));
    EXPECT_FALSE(container.IsLocked());
}

// A line through a selected component's grip leaves the grip to the frame.
TEST_F(PageWorkContainerTest, AGripUnderAGuideLineStaysWithTheFrame)
{
    container.SetIsShowGuideLines(true);
    container.AddGuideLine({true, false, 300});
    Select(Com(0));
    auto* layer = dynamic_cast<TVellGuideLineLayer*>(worker.Child(worker.ChildrenCount() - 1));
    ASSERT_NE(layer, nullptr);
    const QPointF grip = ContentToHost(QPointF(300, 150)); // right middle grip of B1
    EXPECT_NE(worker.ObjectAtPoint(grip), layer);
    EXPECT_EQ(worker.ObjectAtPoint(ContentToHost(QPointF(300, 400))), layer);
}

// A band drawn on the layer over the page selects what it covers, in page
// units whatever the zoom; Alt takes what it only touches; a locked
// component is never taken.
TEST_F(PageWorkContainerTest, RubberBandSelectsWhatItCovers)
{
    Area().SetScaleValue(0.5f);
    QStringList selected;
    auto band = [&](const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers) {
        static_cast<IVellComEditorWorker&>(worker).ShowTopLayer();
        const QPointF a = ContentToHost(from);
        const QPointF b = ContentToHost(to);
        auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, Host().mapToGlobal(at), button, buttons, modifiers);
            QApplication::sendEvent(&Host(), &event);
        };
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(worker.TopLayer()->Visible());
        send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(worker.TopLayer()->Visible());
        selected.clear();
        for (const TVellComponent* com : worker.RootGroup()->SelItems())
            selected << com->ID();
    };
    // 110 x 60 screen pixels at 50 % cover 220 x 120 page pixels.
    band(QPointF(90, 90), QPointF(310, 210), Qt::NoModifier);
    EXPECT_EQ(selected, QStringList{"B1"});
    band(QPointF(310, 210), QPointF(90, 90), Qt::NoModifier);
    EXPECT_EQ(selected, QStringList{"B1"});
    // Half inside: taken only with Alt.
    band(QPointF(90, 90), QPointF(200, 210), Qt::NoModifier);
    EXPECT_TRUE(selected.isEmpty());
    band(QPointF(90, 90), QPointF(200, 210), Qt::AltModifier);
    EXPECT_EQ(selected, QStringList{"B1"});
    EXPECT_FALSE(Com(0).IsInMultiSelectScope());
    Com(0).SetIsLocked(true, false);
    band(QPointF(90, 90), QPointF(310, 210), Qt::NoModifier);
    EXPECT_TRUE(selected.isEmpty());
}

struct TickCase {
    bool percent;
    float scale;
    int interval;
};

TEST(RulerTest, LabelIntervalsFollowTheZoom)
{
    const TickCase cases[] = {{false, 1, 10},    {false, 0.3f, 20},  {false, 0.25f, 20}, {false, 0.2f, 40},
                              {false, 0.1f, 60}, {true, 1, 10},      {true, 0.6f, 20},   {true, 0.5f, 20},
                              {true, 0.15f, 50}, {true, 0.1f, 100}};
    for (const TickCase& c : cases)
        EXPECT_EQ(TVellRuler::LabelInterval(c.percent, c.scale), c.interval) << c.percent << " " << c.scale;
}

// At 100 %: minor ticks every 10 px from 14.5 down, middle ones every 50 px
// from 9.5, full ones every 100 px, and the origin in red.
TEST_F(PageWorkContainerTest, TheTopRulerDrawsItsScaleFromThePageOrigin)
{
    const QImage ruler = container.HoriRuler()->grab().toImage();
    const int origin = qRound(container.ContentToContainer(QPointF(0, 0)).x() - container.HoriRuler()->x()) - 1;
    const QRgb tick = qRgb(0xB9, 0xB9, 0xB9);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    EXPECT_EQ(ruler.pixel(origin, 2), qRgb(0xFF, 0x46, 0x1F));
    EXPECT_EQ(ruler.pixel(origin + 10, 12), white);
    EXPECT_EQ(ruler.pixel(origin + 10, 16), tick);
    EXPECT_EQ(ruler.pixel(origin + 50, 8), white);
    EXPECT_EQ(ruler.pixel(origin + 50, 11), tick);
    EXPECT_EQ(ruler.pixel(origin + 100, 2), tick);
    EXPECT_EQ(ruler.pixel(origin + 110, 16), tick);
}

// The buttons by the ruler corner: a press alone makes nothing, more than
// three pixels of travel make a line that follows the pointer to the
// release, stored with the page like a line from a ruler.
TEST_F(PageWorkContainerTest, GuideLinesDraggedOutOfTheCornerButtons)
{
    TGuideLineDefaultButton& hori = *container.DefaultHoriButton();
    TGuideLineDefaultButton& vert = *container.DefaultVertButton();
    EXPECT_EQ(hori.geometry().center().x(), TVellPageWorkContainer::RulerSize + 10);
    EXPECT_EQ(vert.geometry().center().y(), TVellPageWorkContainer::RulerSize + 10);
    EXPECT_EQ(hori.toolTip(), MessageText(TVellMessageID::msgMainGuideLineDragPrompt));

    // Three pixels are a press, not a drag.
    const QPointF press(4, 5);
    Mouse(hori, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    Mouse(hori, QEvent::MouseMove, press + QPointF(3, 3), Qt::NoButton, Qt::LeftButton);
    Mouse(hori, QEvent::MouseButtonRelease, press + QPointF(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(container.GuideLineList().isEmpty());

    // From the top button into the page: a vertical line (at an x).
    const QPointF target = container.ContentToContainer(QPointF(250.3, 300));
    Drag(hori, press, ContainerToWidget(hori, target));
    ASSERT_EQ(container.GuideLineList().size(), 1);
    EXPECT_TRUE(container.GuideLineList()[0].IsHori);
    EXPECT_EQ(container.GuideLineList()[0].Value, 250);
    EXPECT_TRUE(container.IsShowGuideLines());
    EXPECT_EQ(StoredGuideLinesXml(), ModelXml(container.GuideLineList()));
    EXPECT_FALSE(container.ValueShower()->isVisible());

    // From the left button: a horizontal line (at a y).
    const QPointF down = container.ContentToContainer(QPointF(300, 120));
    Drag(vert, QPointF(5, 4), ContainerToWidget(vert, down));
    ASSERT_EQ(container.GuideLineList().size(), 2);
    EXPECT_FALSE(container.GuideLineList()[1].IsHori);
    EXPECT_EQ(container.GuideLineList()[1].Value, 120);

    // Released back over the top ruler, the new line is gone again.
    Drag(vert, QPointF(5, 4), QPointF(5, -20));
    EXPECT_EQ(container.GuideLineList().size(), 2);

    // The buttons come and go with the rulers.
    container.SetIsShowRuler(false);
    EXPECT_FALSE(hori.isVisible());
    EXPECT_FALSE(vert.isVisible());
    container.SetIsShowRuler(true);
    EXPECT_TRUE(hori.isVisible());
}

TEST_F(PageWorkContainerTest, ALockedTeamPageTakesNoLineFromTheCornerButtons)
{
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(false));
    TGuideLineDefaultButton& hori = *container.DefaultHoriButton();
    Drag(hori, QPointF(4, 5), ContainerToWidget(hori, container.ContentToContainer(QPointF(250, 300))));
    EXPECT_TRUE(container.GuideLineList().isEmpty());
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(false));
}

// Over a team page the user may not edit, the cover takes every press: no
// component is selected or moved, and a click explains why, offering the
// lock when nobody holds it. Elsewhere it never shows.
TEST_F(PageWorkContainerTest, TheLockOverlayCoversALockedTeamPage)
{
    TVellPageWorkLockOverlay& overlay = *Area().LockOverlay();
    auto& messages = Rtl::TMessageManager::DefaultManager();
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    EXPECT_FALSE(overlay.isVisible()) << "personal projects are never locked";

    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    ASSERT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), Area().viewport()->rect());
    EXPECT_TRUE(overlay.LockLayer().IsCanUnLock());
    const QString before = ControlsXml();

    // A drag over a component reaches the cover, not the page.
    const QPointF on = ContentToHost(QPointF(150, 150)) + QPointF(Host().pos());
    Drag(overlay, on, on + QPointF(40, 40));
    EXPECT_TRUE(worker.RootGroup()->SelItems().isEmpty());
    EXPECT_EQ(ControlsXml(), before);
    Mouse(overlay, QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    Mouse(overlay, QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(overlay.LockLayer().PanelVisible());

    int asked = 0;
    overlay.OnChangeLock = [&] { ++asked; };
    overlay.LockLayer().LockLine().Click();
    EXPECT_EQ(asked, 1);

    // Held by someone else: nothing to offer.
    TEnterprisePageLockInfo held;
    held.UserID = 7;
    page->SetLockEidtorInfo(held);
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    EXPECT_FALSE(overlay.LockLayer().IsCanUnLock());

    messages.SendMessage(nullptr, TVellPageLockedMessage(true));
    EXPECT_FALSE(overlay.isVisible());
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
    messages.SendMessage(nullptr, TVellPageLockedMessage(false));
    EXPECT_FALSE(overlay.isVisible());
}

// With the space bar held the left button moves the view, not the
// components; the middle button does the same without a key. The page is
// never changed and nothing enters the history.
TEST_F(PageWorkContainerTest, HandPanningMovesTheViewNotThePage)
{
    Area().SetScrollValue(QPointF(100, 200));
    Com(1).SetIsLocked(true, false);
    const QString before = ControlsXml();

    Key(Host(), QEvent::KeyPress, Qt::Key_Space);
    Key(Host(), QEvent::KeyPress, Qt::Key_Space, true);
    ASSERT_TRUE(worker.Panning().IsDragging());
    EXPECT_FALSE(Com(0).HitTest());
    const QPointF on = ContentToHost(QPointF(150, 150));
    Mouse(Host(), QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(worker.Panning().IsPanPressed());
    // The host moves under the pointer as the view scrolls; the pan follows
    // the screen, so the same screen step always scrolls the same amount.
    const QPointF global = Host().mapToGlobal(on);
    auto moveTo = [&](const QPointF& screen, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = Host().mapFromGlobal(screen);
        QMouseEvent event(type, local, screen, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Host(), &event);
    };
    moveTo(global + QPointF(-30, -50), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    moveTo(global + QPointF(-60, -80), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Area().ScrollValue(), QPointF(160, 280));
    EXPECT_TRUE(worker.RootGroup()->SelItems().isEmpty());
    Key(Host(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(worker.Panning().IsDragging());
    EXPECT_TRUE(Com(0).HitTest());
    EXPECT_FALSE(Com(1).HitTest()) << "a locked component stays out of reach";

    // The middle button at 200 %: the view moves half as far in page units.
    Area().SetScaleValue(2);
    Area().SetScrollValue(QPointF(100, 200));
    const QPointF middle = Host().mapToGlobal(ContentToHost(QPointF(150, 250)));
    moveTo(middle, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(worker.Panning().IsDragging());
    moveTo(middle + QPointF(-40, -60), QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton);
    moveTo(middle + QPointF(-40, -60), QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(Area().ScrollValue(), QPointF(120, 230));
    EXPECT_FALSE(worker.Panning().IsDragging());
    EXPECT_EQ(ControlsXml(), before);
    EXPECT_FALSE(worker.UndoManager()->CanUndo());
}

TEST_F(PageWorkContainerTest, HandPanningWaitsForAViewThatScrollsAndForAFreeFrame)
{
    Area().SetScaleValue(0.1f);
    worker.Panning().SetIsDragging(true);
    EXPECT_FALSE(worker.Panning().IsDragging()) << "the whole page is in view";
    Area().SetScaleValue(1);
    Select(Com(0));
    const QPointF on = ContentToHost(QPointF(150, 150));
    Mouse(Host(), QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    worker.Panning().SetIsDragging(true);
    EXPECT_FALSE(worker.Panning().IsDragging()) << "a move is under way";
    Mouse(Host(), QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    worker.Panning().SetIsDragging(true);
    EXPECT_TRUE(worker.Panning().IsDragging());
    worker.Panning().SetIsDragging(false);
}

// Ctrl over the flag of a selected component's link shows the hand; a Ctrl-
// press there asks for the linked page instead of changing the selection.
TEST_F(PageWorkContainerTest, CtrlPressOnALinkFlagFollowsTheLink)
{
    // Components built from here on carry real links.
    UndoTest::TInteractionsScope interactions;
    ASSERT_TRUE(worker.Session().LoadPage(page, false, false));
    ASSERT_NE(Com(0).Links(), nullptr);
    Com(0).Links()->SetTarget(0, "P2", QString());
    // Shown, the component lays its own link over the whole of it.
    Host().repaint();
    Select(Com(0));
    QStringList followed;
    worker.OnSkipToTargetPage = [&](TVellPageWorker*, const QString& comID, const QString& pageID) {
        followed << comID << pageID;
    };
    TVellSelectFrame& frame = *worker.SelectionFrame();
    EXPECT_EQ(worker.ObjectAtPoint(ContentToHost(QPointF(290, 190))), &frame);
    auto send = [&](QEvent::Type type, const QPointF& content, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at = ContentToHost(content);
        QMouseEvent event(type, at, Host().mapToGlobal(at), button, buttons, Qt::ControlModifier);
        QApplication::sendEvent(&Host(), &event);
    };
    send(QEvent::MouseMove, QPointF(290, 190), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(frame.IsHoveredLinkFlag());
    EXPECT_EQ(frame.HoveredLinkTargetPageID(), "P2");
    EXPECT_EQ(frame.Cursor(), Fmx::TCursor::HandPoint);
    send(QEvent::MouseButtonPress, QPointF(290, 190), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(290, 190), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(followed, (QStringList{"B1", "P2"}));
    EXPECT_EQ(worker.RootGroup()->SelItems().size(), 1) << "the press did not toggle the selection";

    // Away from the flag the hover goes; a Ctrl-press toggles as before.
    send(QEvent::MouseMove, QPointF(150, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(frame.IsHoveredLinkFlag());
    EXPECT_EQ(frame.Cursor(), Fmx::TCursor::Default);
}

} // namespace
