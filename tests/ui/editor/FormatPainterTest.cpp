// The format painter over a window: clicks and bands on the canvas copy the
// style of the component selected at the press, each as one undo step; a
// right click or a click beside the canvas closes it; the wheel still
// scrolls the page.
#include "UndoTestHarness.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UFormatPainterLayer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorkerContent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Typed as quint32 so that the variant stored in S and the one Painted compares with hold the same
// type.
constexpr quint32 PainterSourceColor = 0xFF112233;

// Puts the canvas and the painter layer into one window, selects S as the source and opens the
// layer. Tests name points on the page, At turns them into window pixels, and Send delivers the
// mouse events straight to the layer. The outcome is read from the components' colours, the
// history and the number of closes.
class FormatPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPropMap::Refill();
        H.Load(Controls(Ctl("Shape", "S", 20, 20, 50, 50, 0) + Ctl("Shape", "T", 120, 20, 50, 50, 1) +
                        Ctl("Shape", "U", 220, 20, 50, 50, 2) + Ctl("Shape", "V", 20, 200, 100, 50, 3)));
        // The colour is set on the component directly and leaves no undo step, so the tests can
        // count steps from zero.
        H.Com("S")->SetComponentPropValue("Color", QVariant(PainterSourceColor));
        Form.resize(900, 700);
        // The canvas leaves a strip at the left, as the panels beside it do.
        Area = new TVellPageWorkScrollArea(&Form);
        // The canvas covers x from 100 to the window's right edge at 900. The point (50, 300) of
        // the closing test therefore lies beside it.
        Area->setGeometry(100, 0, 800, 700);
        Area->SetWorker(&H.W);
        Layer = new TFormatPainterLayer(&Form);
        Layer->SetPageWorker(&H.W);
        Layer->OnClose = [this](TFormatPainterLayer*) { ++Closes; };
        Form.show();
        Select({"S"});
        Layer->SetIsOpen(true);
    }
    // The area lets go of the worker while both still exist. Form is declared after H, so it is
    // destroyed first and takes its child widgets with it.
    void TearDown() override { Area->SetWorker(nullptr); }

    void Select(const QStringList& ids)
    {
        // The old selection is dropped first, so that exactly the given components end up
        // selected.
        TVellGroup* active = H.Active();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    // A page point in the layer's (the window's) pixels.
    QPointF At(const QPointF& page)
    {
        // The point goes from the page to the worker's content, then to the scroll area, then to
        // the window. It depends on the current scroll position, so a point computed before
        // scrolling no longer names the same place on the page.
        return Area->mapTo(&Form, Area->HostToArea(H.W.Content()->LocalToAbsolute(page)).toPoint());
    }
    void Send(QEvent::Type type, const QPointF& layerPoint, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = {})
    {
        // sendEvent returns only after the layer has handled the event, so tests can check the
        // effect on the next line.
        QMouseEvent event(type, layerPoint, Layer->mapToGlobal(layerPoint), button, buttons, mods);
        QApplication::sendEvent(Layer, &event);
    }
    void ClickAt(const QPointF& layerPoint, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, layerPoint, button, button);
        // As in real Qt events, the released button is named as the cause but is no longer among
        // the buttons held.
        Send(QEvent::MouseButtonRelease, layerPoint, button, Qt::NoButton);
    }
    // A band over the page from one page point to another.
    void Band(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers mods = {})
    {
        Send(QEvent::MouseButtonPress, At(from), Qt::LeftButton, Qt::LeftButton, mods);
        // A move has no causing button, only the held one. Going through the midpoint makes the
        // band grow in two steps, as in a drag.
        Send(QEvent::MouseMove, At((from + to) / 2), Qt::NoButton, Qt::LeftButton, mods);
        Send(QEvent::MouseMove, At(to), Qt::NoButton, Qt::LeftButton, mods);
        Send(QEvent::MouseButtonRelease, At(to), Qt::LeftButton, Qt::NoButton, mods);
    }
    bool Painted(const char* id) { return H.Com(id)->GetComponentPropValue("Color") == QVariant(PainterSourceColor); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    TRealHarness H;
    QWidget Form;
    TVellPageWorkScrollArea* Area = nullptr;
    TFormatPainterLayer* Layer = nullptr;
    int Closes = 0;
};

} // namespace

TEST_F(FormatPainterTest, EachClickPaintsOneComponentAsOneStep)
{
    ASSERT_TRUE(Layer->isVisible());
    ASSERT_FALSE(Painted("T"));
    // T spans 120 to 170 across and 20 to 70 down, so (140, 40) hits it. The later points at x 240
    // and 40 hit U and S in the same way.
    ClickAt(At(QPointF(140, 40)));
    EXPECT_TRUE(Painted("T"));
    EXPECT_EQ(Steps(), 1);
    ClickAt(At(QPointF(240, 40)));
    EXPECT_TRUE(Painted("U"));
    EXPECT_EQ(Steps(), 2) << "one step per paint";
    ClickAt(At(QPointF(40, 40)));
    EXPECT_EQ(Steps(), 2) << "the source itself takes nothing";
    EXPECT_TRUE(Layer->IsOpen()) << "it stays open for more";
    EXPECT_EQ(H.Selected(), "S");

    // Undoing once takes back U alone, which shows that the two paints were not merged.
    H.Manager().Undo();
    EXPECT_FALSE(Painted("U"));
    EXPECT_TRUE(Painted("T"));
}

TEST_F(FormatPainterTest, ABandPaintsWhatItTakesAsOneStepAndClearsTheMarks)
{
    // V lies half inside the band: it is taken only when touching counts
    // (Alt turns the option around).
    ASSERT_FALSE(AppOption()->Worker()->IsSelectComIntersect);
    // The band spans x 110 to 290 and y 10 to 230. T and U lie wholly inside. V spans x 20 to 120
    // and y 200 to 250, so it only overlaps the band's lower left corner, and S ends at x 70,
    // outside.
    const QPointF from(110, 10);
    const QPointF to(290, 230);
    // Sent one by one instead of through Band, because the marks on the components exist only
    // between press and release.
    Send(QEvent::MouseButtonPress, At(from), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(to), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(Layer->IsSelecting());
    EXPECT_TRUE(H.Com("T")->IsInMultiSelectScope());
    EXPECT_FALSE(H.Com("V")->IsInMultiSelectScope());
    Send(QEvent::MouseButtonRelease, At(to), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Painted("T"));
    EXPECT_TRUE(Painted("U"));
    EXPECT_FALSE(Painted("V"));
    EXPECT_EQ(Steps(), 1);
    for (const char* id : {"S", "T", "U", "V"})
        EXPECT_FALSE(H.Com(id)->IsInMultiSelectScope()) << id;

    // T and U already have the colour, so V is what shows that Alt made touching count.
    Band(from, to, Qt::AltModifier);
    EXPECT_TRUE(Painted("V"));
    EXPECT_EQ(Steps(), 2);
    H.Manager().Undo();
    H.Manager().Undo();
    for (const char* id : {"T", "U", "V"})
        EXPECT_FALSE(Painted(id)) << id;
}

TEST_F(FormatPainterTest, WithoutASingleSourceNothingIsPainted)
{
    // With two components selected there is no single style to copy, so neither the click on U nor
    // the band around T and U may record a step.
    Select({"S", "T"});
    ClickAt(At(QPointF(240, 40)));
    Send(QEvent::MouseButtonPress, At(QPointF(110, 10)), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(QPointF(290, 90)), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(H.Com("U")->IsInMultiSelectScope()) << "the band still shows what it takes";
    Send(QEvent::MouseButtonRelease, At(QPointF(290, 90)), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(H.Com("U")->IsInMultiSelectScope());
    EXPECT_FALSE(Painted("U"));
    EXPECT_EQ(Steps(), 0);

    // A click on the empty page draws no band worth painting.
    Select({"S"});
    // No shape reaches this point: the rightmost one ends at x 270 and the lowest at y 250.
    ClickAt(At(QPointF(500, 400)));
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Layer->IsSelecting());
}

TEST_F(FormatPainterTest, RightClickOrAClickBesideTheCanvasCloses)
{
    // A null Point stands for the page point (140, 40) on T, which At converts when the case runs.
    struct TCase {
        const char* Name;
        QPointF Point;
        Qt::MouseButton Button;
    };
    const TCase cases[] = {{"right click on the page", {}, Qt::RightButton},
                           {"left click beside the canvas", {50, 300}, Qt::LeftButton}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before has closed the layer, so it is opened again. The counter is read after
        // that, so that only the click's own close is counted.
        Layer->SetIsOpen(true);
        const int before = Closes;
        ClickAt(c.Point.isNull() ? At(QPointF(140, 40)) : c.Point, c.Button);
        EXPECT_FALSE(Layer->IsOpen());
        EXPECT_FALSE(Layer->isVisible());
        EXPECT_EQ(Closes, before + 1);
    }
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Painted("T"));
}

TEST_F(FormatPainterTest, TheWheelScrollsThePageAndClosingKeepsWhereItWent)
{
    // The layer is closed while the canvas shrinks and opened again afterwards, so that its bars
    // are compared with the canvas's new layout.
    Layer->SetIsOpen(false);
    Area->setGeometry(100, 0, 300, 200);
    QApplication::processEvents();
    Layer->SetIsOpen(true);
    ASSERT_TRUE(Area->HasVertScroll());
    ASSERT_TRUE(Area->HasHoriScroll());
    EXPECT_EQ(Layer->VScrollBar()->geometry().topLeft(),
              Area->verticalScrollBar()->mapTo(&Form, QPoint(0, 0)))
        << "the layer's bars lie over the canvas's";
    // Computed once, before anything scrolls, so both wheel events arrive at the same spot over
    // the canvas.
    const QPointF over = At(QPointF(20, 20));
    auto wheel = [&](Qt::KeyboardModifiers mods) {
        // An angle delta of -120 is one notch of a common wheel, turned towards the user; here it
        // moves the page by 60.
        QWheelEvent event(over, Layer->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Layer, &event);
    };
    wheel({});
    EXPECT_EQ(Area->verticalScrollBar()->value(), 60);
    // The delta is still vertical; Shift alone sends it to the horizontal bar.
    wheel(Qt::ShiftModifier);
    EXPECT_EQ(Area->horizontalScrollBar()->value(), 60);
    // Moves the layer's own bar on from 60 to 90. The canvas must still stand at 90 after the
    // layer has closed, not jump back.
    Layer->VScrollBar()->setValue(90);
    Layer->SetIsOpen(false);
    EXPECT_EQ(Area->verticalScrollBar()->value(), 90);
}
