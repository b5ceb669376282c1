// The free drawing through the real window: a double click on a drawing
// of a filled page opens the editor over the page view, mouse drags draw
// strokes, OK takes them as one undo step and the page shows them; Cancel,
// Clear and an unchanged OK leave the page and its history alone.
#include "KindPageWindowTest.h"

#include "Platform/Fmx/Host/TControlHost.h"
#include "components/UVellComExtsGraffiti.h"
#include "editor/TUndoManager.h"
#include "editor/UGraffitiCanvas.h"
#include "editor/UGraffitiEditorHost.h"
#include "shell/UMainEditingTools.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the graffiti editor with real mouse and key events and then reads back the component's
// point list, the undo history and grabbed pixels. The fixture puts one selected drawing of 200 by
// 150 on a page with 24 other components. The helpers take points in the drawing's own units and
// map them through the window to editor pixels, so the same numbers work at any scale. Each
// session runs in a fixed order: OpenByDoubleClick, then drags and buttons, then WaitClosed before
// results are read.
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
        // Cleared after the page is filled and the drawing placed, so that a later CanUndo() tells
        // about the editor alone.
        Worker().UndoManager()->Clear();
        QApplication::processEvents();
    }

    TGraffitiEditorHost& Host() const { return *window->EditingTools()->GraffitiEditor(); }
    TGraffitiCanvas& Canvas() const { return *Host().Canvas(); }

    void OpenByDoubleClick()
    {
        QWidget* host = window->WorkScrollArea()->Host();
        // {100, 75} is the middle of the 200 by 150 drawing.
        QTest::mouseDClick(host, Qt::LeftButton, {}, host->mapFrom(window.get(), InWindow(*graffiti, {100, 75})));
        QApplication::processEvents();
        ASSERT_TRUE(Host().IsOpen());
    }
    // The drawing's top-left corner a little inside the page view.
    void ScrollIntoView()
    {
        TVellPageWorkScrollArea* area = window->WorkScrollArea();
        const QPointF at = area->HostToArea(graffiti->LocalToAbsolute(QPointF(0, 0)));
        // Moves the bar by the corner's distance from a spot 60 pixels inside the view: a corner
        // at 500 with the bar at 0 gives 440. The bar clamps the value to its range.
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
        // The press already covers the first point. A path of one point leaves this loop empty and
        // gives a dot; an empty path is not allowed, because first() needs an element.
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
        // Keeps events running while it waits, up to two seconds, as the editor may close some
        // time after the click.
        QTRY_VERIFY_WITH_TIMEOUT(!Host().IsOpen(), 2000);
        QApplication::processEvents();
    }

    TVellGraffiti* graffiti = nullptr;
};

TEST_F(MainWindowGraffitiTest, DrawnStrokesAreTakenOnOkAsOneStepAndShowOnThePage)
{
    OpenByDoubleClick();
    EXPECT_FALSE(window->Act_Undo->isEnabled()) << "the history rests while the editor is open";
    EXPECT_EQ(Canvas().Surface().toRect(), QRect(InCanvas({0, 0}), QSize(200, 150)));
    const QImage open = window->grab().toImage();
    open.save(QStringLiteral("/tmp/kinds-graffiti-editor.png"));
    EXPECT_EQ(open.pixel(InWindow(*graffiti, {-30, 40})), 0xFF808080u) << "outside the drawing is greyed";
    EXPECT_EQ(open.pixel(InWindow(*graffiti, {100, 75})), 0xFFFFFFFFu) << "the drawing area is white";
    const QRect bar = Canvas().Toolbar()->geometry();
    // QRect::right() is left + width - 1 but QRectF::right() is left + width, hence the one pixel
    // less.
    EXPECT_EQ(bar.right(), int(Canvas().Surface().right()) - 1) << "the bar is right-aligned under the drawing";
    EXPECT_GT(bar.top(), int(Canvas().Surface().bottom()));

    // A stroke, then a dot.
    Drag({{20, 20}, {60, 20}, {60, 60}});
    Drag({{100, 100}});
    const QImage drawn = window->grab().toImage();
    // {40, 20} lies halfway along the first segment, from {20, 20} to {60, 20}.
    const QRgb inStroke = drawn.pixel(InWindow(*graffiti, {40, 20}));
    EXPECT_TRUE(qRed(inStroke) > 200 && qGreen(inStroke) < 80) << "the editor shows the stroke";
    EXPECT_TRUE(graffiti->PointListContent().isEmpty()) << "nothing is taken before OK";

    Press(TGraffitiCanvas::TButton::Ok);
    WaitClosed();
    // The third number is 1 where a stroke starts and 2 where it goes on. {20, 20} becomes
    // (22,22,1), and the lone dot at {100, 100} becomes (102,102,1). The release at the last point
    // adds no entry of its own.
    EXPECT_EQ(graffiti->PointListContent(), QStringLiteral("(22,22,1)|(62,22,2)|(62,62,2)|(102,102,1)"))
            << "kept 2 units right of and below where they were drawn";
    const QImage page = window->grab().toImage();
    // The same spot of the stroke as before, moved by the 2 units.
    const QRgb onPage = page.pixel(InWindow(*graffiti, {42, 22}));
    EXPECT_TRUE(qRed(onPage) > 200 && qGreen(onPage) < 80) << "the page shows the stroke";

    ASSERT_TRUE(window->Act_Undo->isEnabled());
    window->Act_Undo->trigger();
    EXPECT_TRUE(graffiti->PointListContent().isEmpty());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";
    window->Act_Redo->trigger();
    EXPECT_EQ(graffiti->PointList().size(), 4);

    // Opening again shows the points where they were drawn.
    OpenByDoubleClick();
    // The stored (22,22) comes back as (20,20), so opening and confirming again does not shift the
    // drawing.
    EXPECT_EQ(Canvas().Strokes().Points().first().Point, QPointF(20, 20));
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    WaitClosed();
}

TEST_F(MainWindowGraffitiTest, CancelClearAndAnUnchangedOkLeaveThePageAlone)
{
    // Set on the component directly and not through the worker, so no undo step exists before the
    // editor opens.
    graffiti->SetPointListContent(QStringLiteral("(12,12,1)|(52,12,2)"));
    const QString before = graffiti->PointListContent();

    OpenByDoubleClick();
    Press(TGraffitiCanvas::TButton::Erase);
    // Erase empties the strokes in the editor; the component keeps its points, as the check after
    // Cancel shows.
    EXPECT_TRUE(Canvas().Strokes().Points().isEmpty());
    Drag({{30, 30}, {80, 80}});
    Press(TGraffitiCanvas::TButton::Cancel);
    WaitClosed();
    EXPECT_EQ(graffiti->PointListContent(), before);
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(window->Act_Undo->isEnabled());

    OpenByDoubleClick();
    Press(TGraffitiCanvas::TButton::Ok);
    WaitClosed();
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "no step for unchanged points";
    EXPECT_TRUE(Worker().UndoManager()->Enable()) << "the history records again";

    // At twice the size a drag maps back to the drawing's units; a press
    // outside the drawing confirms.
    window->WorkScrollArea()->SetScaleValue(2);
    QApplication::processEvents();
    // Needed after the change of scale: the mouse events below go to places that must lie inside
    // the view.
    ScrollIntoView();
    OpenByDoubleClick();
    EXPECT_EQ(Canvas().Surface().size(), QSizeF(400, 300));
    Drag({{50, 50}, {50, 70}});
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, InCanvas({-20, 20}));
    WaitClosed();
    // The new stroke is appended to the old points. The 20 units from {50, 50} to {50, 70} cover
    // 40 pixels here but are stored as 52 to 72, and the shift stays 2 units.
    EXPECT_EQ(graffiti->PointListContent(), before + QStringLiteral("|(52,52,1)|(52,72,2)"));
    window->Act_Undo->trigger();
    EXPECT_EQ(graffiti->PointListContent(), before);
}

} // namespace
