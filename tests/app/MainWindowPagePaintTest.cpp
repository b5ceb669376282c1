// What the page view shows in the main window is what the page paints into a
// picture: the window is grabbed as the screen has it (each widget at its
// offset in the window, repainted under the system clip), and its work area
// is compared with the page view's control tree painted whole into an image,
// with nothing left out. A page of many components, where the view leaves out
// what lies outside the repaint, must not lose any of them.
#include "RealWindowFixture.h"

#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"

#include "common/InteractionsRegistration.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

namespace {

class MainWindowPagePaintTest : public TRealWindowTest {
protected:
    MainWindowPagePaintTest() : TRealWindowTest(QSize(1400, 900))
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    TVellPageWorkScrollArea& Area() const { return *window->WorkScrollArea(); }

    // Thirty components of mixed kinds, as the library makes them, in rows
    // across the page and on down past what the view shows at once.
    void FillPage()
    {
        static const char* const kinds[] = {
                "Circle", "Label", "TextInput", "TextArea", "CheckBox", "RadioButton", "CompositeComboBox", "Button",
                "Link", "Shape", "Slider", "Switch", "ProgressBar", "Search", "NumericStepper", "DateTimePicker",
                "Arrow", "HRule", "Tab", "ButtonBar", "List", "PieChartEx", "StickyNote", "Calendar",
                "RedX", "CallOut", "Line", "QRCode", "Icon", "BreadCrumbs"};
        const qreal right = Root().Width() - 8;
        QPointF at(8, 8);
        qreal rowHeight = 0;
        for (const char* kind : kinds) {
            TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
            ASSERT_NE(com, nullptr) << kind;
            if (com->X() + com->Width() > right && at.x() > 8) {
                at = QPointF(8, at.y() + rowHeight + 12);
                rowHeight = 0;
                com->SetPosition(at);
            }
            at.setX(com->X() + com->Width() + 12);
            rowHeight = std::max<qreal>(rowHeight, com->Height());
        }
        Root().SelNone(false);
    }

    // Where the window shows the page view's controls.
    QRect ShownRect() const
    {
        const Fmx::TControlHost& host = *Area().Host();
        const QWidget& viewport = *Area().viewport();
        const QRect hostInWindow(host.mapTo(window.get(), QPoint(0, 0)), host.size());
        return hostInWindow & QRect(viewport.mapTo(window.get(), QPoint(0, 0)), viewport.size());
    }

    // That part of a grab of the whole window.
    QImage ShownView() const
    {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(ShownRect());
    }

    // The work area as a grab of the whole window shows it (the view well
    // inside the window, as on the screen), beside the view's controls
    // painted whole into an image over the window's background. A few dozen
    // pixels may differ by more than a shade (the tab bar's underline falls a
    // row apart on a widget and in an image, culling or not).
    void ExpectScreenIsThePicture(const QString& what) const
    {
        QApplication::processEvents();
        const Fmx::TControlHost& host = *Area().Host();
        Fmx::TControl& root = *host.Root();
        const QRect hostInWindow(host.mapTo(window.get(), QPoint(0, 0)), host.size());
        const QRect shown = ShownRect();
        ASSERT_FALSE(shown.isEmpty());

        const QImage screen = ShownView();
        QImage painted(shown.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(window->palette().color(QPalette::Window));
        // The view's zoom is the root's scale.
        root.PaintTo(painted, root.Scale().x(), root.Position() - (shown.topLeft() - hostInWindow.topLeft()));
        painted = painted.convertToFormat(QImage::Format_RGB32);

        TestSupport::SaveImageForReview(screen, what + "_screen");
        TestSupport::SaveImageForReview(painted, what + "_painted");
        EXPECT_LT(TestSupport::DifferingShare(screen, painted, 8), 0.001) << what.toStdString();
    }
};

TEST_F(MainWindowPagePaintTest, APageOfThirtyMixedComponentsShowsAsItPaints)
{
    FillPage();
    ASSERT_EQ(Root().Items().size(), 30);
    ExpectScreenIsThePicture("thirty_mixed_components");

    // A selection brings its frame and handles over the page; the page
    // scrolled and zoomed in repaints other parts of it.
    Root().SelOneItem(Root().Items().at(3));
    ExpectScreenIsThePicture("thirty_mixed_components_selected");
    window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    Area().SetScrollValue(QPointF(120, 90));
    ExpectScreenIsThePicture("thirty_mixed_components_zoomed");
}

// A page opened again shows as it was left, and the canvas is asked for one
// update for the page built and one for what the page's handlers then place,
// not one for each component.
TEST_F(MainWindowPagePaintTest, APageOpenedAgainShowsAsLeftAfterTwoUpdates)
{
    FillPage();
    TVellPage* filled = Worker().CurrentPage();
    ASSERT_NE(filled, nullptr);
    QApplication::processEvents();
    const QImage left = ShownView();

    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* other = document.AddPage(document.MainModule(), QStringLiteral("Other"));
    Tree()->LoadProject(true);
    Tree()->OpenPage(other);
    ASSERT_EQ(Worker().CurrentPage(), other);
    QApplication::processEvents();
    // The page left already has its current picture, so leaving it draws
    // none: what is counted is the opening alone.
    Worker().Snapshot().RefreshPageThumb();
    QApplication::processEvents();

    const Fmx::TControlHost& host = *Area().Host();
    const qint64 asked = host.UpdatesAsked();
    Tree()->OpenPage(filled);
    ASSERT_EQ(Worker().CurrentPage(), filled);
    EXPECT_EQ(Root().Items().size(), 30);
    EXPECT_LE(host.UpdatesAsked() - asked, 2);
    QApplication::processEvents();
    const QImage shown = ShownView();
    TestSupport::SaveImageForReview(left, "page_left");
    TestSupport::SaveImageForReview(shown, "page_opened_again");
    EXPECT_LT(TestSupport::DifferingShare(left, shown, 8), 0.001);
    ExpectScreenIsThePicture("page_opened_again");
}

// One shape duplicated with Ctrl+D until the page holds nine: the ninth
// must not blank the page.
TEST_F(MainWindowPagePaintTest, DuplicatingAShapeToNineKeepsThePageDrawn)
{
    TVellComponent* shape = window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(40, 40));
    ASSERT_NE(shape, nullptr);
    Root().SelOneItem(shape);
    QWidget* viewport = Area().viewport();
    viewport->setFocus();
    QApplication::processEvents();
    while (Root().Items().size() < 9) {
        const qsizetype before = Root().Items().size();
        QTest::keyClick(viewport, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(Root().Items().size(), before + 1) << "Ctrl+D duplicates the selection";
    }
    ExpectScreenIsThePicture("nine_duplicated_shapes");
}

// Most components of a page never get a link or an interaction: showing the
// page makes none for them, and a link asked for afterwards covers the
// component as painting laid it out.
TEST_F(MainWindowPagePaintTest, ShowingAPageMakesNoLinksForComponentsWithoutAny)
{
    // As the program runs: components may carry links and interactions.
    struct TInteractionsScope {
        TInteractionsScope() { RegisterInteractions(); }
        ~TInteractionsScope() { UnregisterInteractions(); }
    } interactions;
    OpenFixturePage(QStringLiteral("Widgets"), QStringLiteral("editor/widget_kinds_page.xml"));
    static const QStringList plainKinds = {"Label", "Button", "Shape", "TextInput", "TextArea", "CheckBox"};
    QList<TVellComponent*> plain;
    for (TVellComponent* com : Root().Items())
        if (plainKinds.contains(com->TypeID()))
            plain << com;
    ASSERT_GE(plain.size(), 10);
    ExpectScreenIsThePicture("widget_kinds_page");
    for (const TVellComponent* com : plain)
        EXPECT_FALSE(com->HasLinks()) << qPrintable(com->TypeID() + " " + com->ID());

    for (TVellComponent* com : plain) {
        ASSERT_NE(com->Links(), nullptr);
        EXPECT_EQ(com->Links()->AreaRect(0), com->GetPaddedRect()) << qPrintable(com->TypeID());
        EXPECT_EQ(com->InteractiveEntries()->AreaRect(0), com->GetPaddedRect()) << qPrintable(com->TypeID());
    }
}

// A text area holding more lines than its box shows keeps them inside the
// box on the canvas: below and beside it the page stays blank, while the
// box shows text.
TEST_F(MainWindowPagePaintTest, ATextAreasTextStaysInsideItsBox)
{
    TVellComponent* area = window->InsertComAtContentPoint(QStringLiteral("TextArea"), QPointF(40, 40));
    ASSERT_NE(area, nullptr);
    QString text;
    for (int line = 1; line <= 12; ++line)
        text += QStringLiteral("Line %1 of the delivery notes, long enough to wrap inside the box\r\n").arg(line);
    area->SetComponentPropValue(QStringLiteral("MultilineText"), text);
    Root().SelNone(false);
    QApplication::processEvents();
    const QImage shown = window->grab().toImage();
    auto inkIn = [&](const QPointF& from, const QPointF& to) {
        const QRect rect = QRect(FormPointOfCom(*area, from), FormPointOfCom(*area, to)).normalized();
        int ink = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ink += qGray(shown.pixel(x, y)) < 128;
        return ink;
    };
    const qreal w = area->Width();
    const qreal h = area->Height();
    EXPECT_GT(inkIn(QPointF(2, 2), QPointF(w - 2, h - 2)), 50) << "the box shows its first lines";
    EXPECT_EQ(inkIn(QPointF(0, h + 3), QPointF(w, h + 120)), 0) << "nothing below the box";
    EXPECT_EQ(inkIn(QPointF(w + 3, 0), QPointF(w + 60, h)), 0) << "nothing beside the box";
}

} // namespace
