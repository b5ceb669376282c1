// The free drawing through the real window: a double click on a drawing
// of a filled page opens the editor over the page view, mouse drags draw
// strokes, OK takes them as one undo step and the page shows them; Cancel,
// Clear and an unchanged OK leave the page and its history alone.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UGraffitiCanvas.h"
#include "ui/editor/UGraffitiEditorHost.h"
#include "app/UMainEditingTools.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class MainWindowGraffitiTest : public TKindPageWindowTest {
protected:
    MainWindowGraffitiTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700))
    {
        FillMixedPage(24);
        graffiti = dynamic_cast<TVellGraffiti*>(Drop("Graffiti", QPointF(440, 150)));
        graffiti->SetBounds(440, 150, 200, 150);
        Root().SelNone(false);
        Root().AddComToSelItems(graffiti);
        Worker().UpdateSelection();
        Worker().UndoManager()->CurrentPage()->Clear();
        QApplication::processEvents();
    }

    TGraffitiEditorHost& Host() const { return *TMainWindowProbe::EditingTools(*window)->GraffitiEditor(); }
    TGraffitiCanvas& Canvas() const { return *Host().Canvas(); }

    void OpenByDoubleClick()
    {
        QWidget* host = window->WorkScrollArea()->Host();
        QTest::mouseDClick(host, Qt::LeftButton, {}, host->mapFrom(window.get(), InWindow(*graffiti, {100, 75})));
        QApplication::processEvents();
        ASSERT_TRUE(Host().IsOpen());
    }
    // The drawing's top-left corner a little inside the page view.
    void ScrollIntoView()
    {
        TVellPageWorkScrollArea* area = window->WorkScrollArea();
        const QPointF at = area->HostToArea(graffiti->LocalToAbsolute(QPointF(0, 0)));
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + int(at.x()) - 60);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + int(at.y()) - 60);
        QApplication::processEvents();
    }
    // A point of the drawing in the editor's pixels.
    QPoint InCanvas(QPointF local) const
    {
        return Canvas().mapFrom(window.get(), InWindow(*graffiti, local));
    }
    void Drag(const QList<QPointF>& path)
    {
        QTest::mousePress(&Canvas(), Qt::LeftButton, {}, InCanvas(path.first()));
        for (const QPointF& point : path.mid(1))
            QTest::mouseMove(&Canvas(), InCanvas(point));
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, InCanvas(path.last()));
    }
    void Press(TGraffitiCanvas::TButton button)
    {
        QTest::mouseClick(Canvas().Button(button), Qt::LeftButton);
    }
    void WaitClosed()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!Host().IsOpen()); }, 2000));
        QApplication::processEvents();
    }

    TVellGraffiti* graffiti = nullptr;
};

TEST_F(MainWindowGraffitiTest, DrawnStrokesAreTakenOnOkAsOneStepAndShowOnThePage)
{
    OpenByDoubleClick();
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "the history rests while the editor is open";
    EXPECT_EQ(Canvas().Surface().toRect(), QRect(InCanvas({0, 0}), QSize(200, 150)));
    const QImage open = window->grab().toImage();
    // tests/data/shell/graffiti_editor_open.png was rendered here and checked
    // by eye before it was kept: the page view covered in grey around the
    // empty drawing, which shows white in its place, the editor's bar (clear,
    // cancel, OK) right-aligned under it, and the drawing's properties.
    ExpectLooksAsReviewed(open, QStringLiteral("graffiti_editor_open"));
    EXPECT_EQ(open.pixel(InWindow(*graffiti, {-30, 40})), 0xFF808080u) << "outside the drawing is greyed";
    EXPECT_EQ(open.pixel(InWindow(*graffiti, {100, 75})), 0xFFFFFFFFu) << "the drawing area is white";
    const QRect bar = Canvas().Toolbar()->geometry();
    EXPECT_EQ(bar.right(), int(Canvas().Surface().right()) - 1) << "the bar is right-aligned under the drawing";
    EXPECT_GT(bar.top(), int(Canvas().Surface().bottom()));

    // A stroke, then a dot.
    Drag({{20, 20}, {60, 20}, {60, 60}});
    Drag({{100, 100}});
    const QImage drawn = window->grab().toImage();
    const QRgb inStroke = drawn.pixel(InWindow(*graffiti, {40, 20}));
    EXPECT_TRUE(qRed(inStroke) > 200 && qGreen(inStroke) < 80) << "the editor shows the stroke";
    EXPECT_TRUE(graffiti->PointListContent().isEmpty()) << "nothing is taken before OK";

    Press(TGraffitiCanvas::TButton::Ok);
    WaitClosed();
    EXPECT_EQ(graffiti->PointListContent(), QStringLiteral("(22,22,1)|(62,22,2)|(62,62,2)|(102,102,1)"))
            << "kept 2 units right of and below where they were drawn";
    const QImage page = window->grab().toImage();
    const QRgb onPage = page.pixel(InWindow(*graffiti, {42, 22}));
    EXPECT_TRUE(qRed(onPage) > 200 && qGreen(onPage) < 80) << "the page shows the stroke";

    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(graffiti->PointListContent().isEmpty());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(graffiti->PointList().size(), 4);

    // Opening again shows the points where they were drawn.
    OpenByDoubleClick();
    EXPECT_EQ(Canvas().Strokes().Points().first().Point, QPointF(20, 20));
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    WaitClosed();
}

TEST_F(MainWindowGraffitiTest, CancelClearAndAnUnchangedOkLeaveThePageAlone)
{
    graffiti->SetPointListContent(QStringLiteral("(12,12,1)|(52,12,2)"));
    const QString before = graffiti->PointListContent();

    OpenByDoubleClick();
    Press(TGraffitiCanvas::TButton::Erase);
    EXPECT_TRUE(Canvas().Strokes().Points().isEmpty());
    Drag({{30, 30}, {80, 80}});
    Press(TGraffitiCanvas::TButton::Cancel);
    WaitClosed();
    EXPECT_EQ(graffiti->PointListContent(), before);
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());

    OpenByDoubleClick();
    Press(TGraffitiCanvas::TButton::Ok);
    WaitClosed();
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "no step for unchanged points";
    EXPECT_TRUE(Worker().UndoManager()->Enable()) << "the history records again";

    // At twice the size a drag maps back to the drawing's units; a press
    // outside the drawing confirms.
    window->WorkScrollArea()->SetScaleValue(2);
    QApplication::processEvents();
    ScrollIntoView();
    OpenByDoubleClick();
    EXPECT_EQ(Canvas().Surface().size(), QSizeF(400, 300));
    Drag({{50, 50}, {50, 70}});
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, InCanvas({-20, 20}));
    WaitClosed();
    EXPECT_EQ(graffiti->PointListContent(), before + QStringLiteral("|(52,52,1)|(52,72,2)"));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(graffiti->PointListContent(), before);
}

// A turned drawing is edited as the page shows it: the white area is the
// turned rectangle, and a stroke drawn along its turned edge is kept along
// the drawing's own edge. The wheel scrolls the page beneath the editor,
// which follows.
TEST_F(MainWindowGraffitiTest, ATurnedDrawingIsEditedInItsOwnFrameAndTheWheelScrollsThePage)
{
    graffiti->SetRotateAngle(30);
    // At twice the size the page is taller than its view and can scroll.
    window->WorkScrollArea()->SetScaleValue(2);
    QApplication::processEvents();
    const QRectF upright = graffiti->LocalToAbsolute(QRectF(0, 0, 200, 150));
    TVellPageWorkScrollArea* area = window->WorkScrollArea();
    const QPointF at = area->HostToArea(upright.topLeft());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + int(at.x()) - 40);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + int(at.y()) - 40);
    QApplication::processEvents();
    OpenByDoubleClick();
    const QImage open = window->grab().toImage();
    // Inside the upright box of the drawing but outside the turned drawing.
    const QPointF outsideTurned = graffiti->AbsoluteToLocal(upright.topLeft() + QPointF(4, 4));
    ASSERT_FALSE(QRectF(0, 0, 200, 150).contains(outsideTurned));
    EXPECT_EQ(open.pixel(InWindow(*graffiti, outsideTurned)), 0xFF808080u) << "outside the turned drawing is greyed";
    for (const QPointF corner : {QPointF(8, 8), QPointF(192, 8), QPointF(8, 142), QPointF(192, 142)})
        EXPECT_EQ(open.pixel(InWindow(*graffiti, corner)), 0xFFFFFFFFu) << "inside near each turned corner";

    Drag({{20, 20}, {150, 20}});
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, InCanvas({100, 75}));
    EXPECT_TRUE(Host().IsOpen()) << "a click inside the turned drawing draws a dot";
    const int points = Canvas().Strokes().Points().size();
    ASSERT_EQ(points, 3);
    const QImage drawn = window->grab().toImage();
    const QRgb along = drawn.pixel(InWindow(*graffiti, {90, 20}));
    EXPECT_TRUE(qRed(along) > 200 && qGreen(along) < 80) << "the stroke shows along the turned edge";

    // The wheel over the editor scrolls the page and the drawing moves with it.
    QScrollBar* bar = window->WorkScrollArea()->verticalScrollBar();
    const int scrolled = bar->value();
    const QPoint before = InCanvas({100, 75});
    QWheelEvent wheel(QPointF(before), QPointF(Canvas().mapToGlobal(before)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Canvas(), &wheel);
    QApplication::processEvents();
    ASSERT_GT(bar->value(), scrolled) << "the page scrolled down";
    EXPECT_LT(InCanvas({100, 75}).y(), before.y());
    EXPECT_NEAR(Canvas().Surface().center().y(), QRectF(InCanvas({0, 0}), InCanvas({200, 150})).normalized().center().y(), 2)
            << "the editor's drawing follows the page";
    EXPECT_TRUE(Host().IsOpen());

    Press(TGraffitiCanvas::TButton::Ok);
    WaitClosed();
    // Kept in the drawing's own units (2 right of and below where drawn),
    // within the pixel the pointer stood on.
    const struct {
        QPointF At;
        int Type;
    } kept[] = {{{22, 22}, 1}, {{152, 22}, 2}, {{102, 77}, 1}};
    ASSERT_EQ(graffiti->PointList().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const TGraffitiPoint& point = graffiti->PointList().at(i);
        EXPECT_NEAR(point.Point.x(), kept[i].At.x(), 1) << i;
        EXPECT_NEAR(point.Point.y(), kept[i].At.y(), 1) << i;
        EXPECT_EQ(point.Type, kept[i].Type) << i;
    }
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_TRUE(graffiti->PointListContent().isEmpty());
}

} // namespace
