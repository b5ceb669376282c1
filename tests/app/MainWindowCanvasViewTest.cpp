// The canvas as the user looks at it and points at it: the layout grid
// switched on with Ctrl+, and shaped in the options, the outline bringing a
// chosen component into view, and the grey around the page taking presses
// like an empty spot of the page.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/options/UPlotvaneOptionsFile.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineScrollBox.h"
#include "ui/panels/UVellOutlineView.h"
#include "app/FormAppSetting.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

class MainWindowCanvasViewTest : public TRealWindowTest {
protected:
    MainWindowCanvasViewTest() : TRealWindowTest(QSize(1000, 620)) { ResetOptions(); }
    ~MainWindowCanvasViewTest() override { ResetOptions(); }

    static void ResetOptions()
    {
        AppOption()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opRestoreDefault);
        QFile::remove(AppOptionFileName());
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Canvas() const { return *window->WorkScrollArea()->Host(); }
    QWidget& View() const { return *window->WorkScrollArea()->viewport(); }
    // Where a point of the page shows in the main window.
    QPoint FormPointOfPage(const QPointF& pagePoint) const
    {
        return window->mapFromGlobal(Worker().RootGroup()->LocalToScreen(pagePoint)).toPoint();
    }
    QImage Shot(const QRect& formRect) const
    {
        QCoreApplication::processEvents();
        return window->grab(formRect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Runs of pixels along one row that differ from the page's white: the
    // grid's vertical lines as they cross that row, with their widths.
    static QList<int> LineWidthsAlong(const QImage& image, int y)
    {
        QList<int> widths;
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++run;
            } else if (run) {
                widths << run;
                run = 0;
            }
        }
        if (run)
            widths << run;
        return widths;
    }
    static bool HasColourNear(const QImage& image, QRgb colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) <= 4 && std::abs(qGreen(p) - qGreen(colour)) <= 4 &&
                    std::abs(qBlue(p) - qBlue(colour)) <= 4)
                    return true;
            }
        return false;
    }
    std::unique_ptr<TFrmAppSetting> OpenSettings()
    {
        auto dialog = std::make_unique<TFrmAppSetting>(window.get());
        dialog->SetPageWorker(window->PageWorker());
        dialog->SetProjectManager(window->ProjectManager());
        dialog->SetPageWorkerContainer(window->WorkContainer());
        return dialog;
    }
    static void PickColor(TQxComboColorBox* box, Fmx::TAlphaColor color)
    {
        box->SetColor(color);
        box->OnChanged(box);
    }
};

} // namespace

// An empty stretch of a filled page: Ctrl+, draws the grid over it in the
// grid's colour, the options' size and colour redraw it, Ctrl+, again takes
// it away; at 400 % its lines stay one screen pixel wide.
TEST_F(MainWindowCanvasViewTest, TheGridFollowsCtrlCommaAndTheOptions)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(5);
    // Below the row of components, clear of them.
    const QRect empty(FormPointOfPage(QPointF(41, 201)), QSize(120, 40));
    const int row = 4; // 205 on the page: between two horizontal lines
    ASSERT_TRUE(LineWidthsAlong(Shot(empty), row).isEmpty()) << "a plain white page at first";

    QTest::keyClick(&View(), Qt::Key_Comma, Qt::ControlModifier);
    QImage grid = Shot(empty);
    EXPECT_EQ(LineWidthsAlong(grid, row).size(), 12) << "a line every 10 px";
    const QRgb chosen = AppOption()->Worker()->GridLineColor;
    EXPECT_TRUE(HasColourNear(grid, chosen)) << "in the grid's colour";
    EXPECT_TRUE(AppOption()->Worker()->IsShowGrid);

    auto settings = OpenSettings();
    settings->Cmb_Page_GridSize->setCurrentText(QStringLiteral("20"));
    PickColor(settings->Ccb_Page_GridLineColor, 0xFF2060A0);
    grid = Shot(empty);
    EXPECT_EQ(LineWidthsAlong(grid, row).size(), 6) << "a line every 20 px";
    EXPECT_TRUE(HasColourNear(grid, qRgb(0x20, 0x60, 0xA0)));
    TestSupport::SaveImageForReview(Shot(window->rect()), "canvas_grid_20_blue");

    // At 400 % the lines are as thin on the screen as at 100 %.
    Worker().RootGroup()->SelOneItem(Worker().RootGroup()->Items().first());
    for (int i = 0; i < 5; ++i)
        window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 4.0f);
    Worker().RootGroup()->SelNone(true);
    const TVellComponent& first = *Worker().RootGroup()->Items().first();
    // Half-way between two horizontal lines, below the component.
    const qreal between = std::floor((first.Y() + first.Height()) / 10) * 10 + 14.5;
    const QRect zoomed(FormPointOfPage(QPointF(first.X() + first.Width() / 2, between)), QSize(160, 1));
    const QList<int> widths = LineWidthsAlong(Shot(zoomed), 0);
    ASSERT_FALSE(widths.isEmpty());
    for (int width : widths)
        EXPECT_LE(width, 2) << "a grid line one screen pixel wide, not four";

    window->Action(QStringLiteral("Act_ZoomNone"))->trigger();
    QTest::keyClick(&View(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(LineWidthsAlong(Shot(empty), row).isEmpty()) << "Ctrl+, again hides it";
}

// The phone's frame takes the options' colours unless the default look is
// chosen.
TEST_F(MainWindowCanvasViewTest, TheShellFrameTakesTheOptionsColours)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const TVellComponent& root = *Worker().RootGroup();
    // The phone's body left of the page's middle, between the frame's
    // outline and the page.
    const QPoint side = FormPointOfPage(QPointF(-8, root.Height() / 2));
    const QRect body(side, QSize(4, 4));
    auto settings = OpenSettings();
    settings->Chk_WorkShellFrameDefault->setChecked(false);
    PickColor(settings->Cmb_WorkShellFrameFillColor, 0xFF1F8F3F);
    EXPECT_TRUE(HasColourNear(Shot(body), qRgb(0x1F, 0x8F, 0x3F))) << "the frame is filled in the chosen colour";
    settings->Chk_WorkShellFrameDefault->setChecked(true);
    EXPECT_FALSE(HasColourNear(Shot(body), qRgb(0x1F, 0x8F, 0x3F))) << "the default look ignores it";
}

// A component far down a zoomed page, chosen in the outline: the canvas
// scrolls until it is in view.
TEST_F(MainWindowCanvasViewTest, ChoosingARowInTheOutlineScrollsTheCanvasToIt)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage(30);
    for (int i = 0; i < 3; ++i)
        window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    Worker().RootGroup()->SelNone(true);
    TVellPageWorkScrollArea& area = *window->WorkScrollArea();
    area.verticalScrollBar()->setValue(0);
    area.horizontalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    TVellComponent* last = page.last();
    const QRect shown = View().rect();
    auto onView = [&] {
        return QRect(View().mapFromGlobal(last->LocalToScreen(QPointF(0, 0)).toPoint()),
                     (last->Size() * Worker().GetScaleValue()).toSize());
    };
    ASSERT_FALSE(shown.intersects(onView())) << "scrolled out of view at first";

    auto* outline = window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->findChild<TOutlineTreeView*>();
    ASSERT_NE(outline, nullptr);
    TOutlineTreeItem* row = outline->RowOf(last);
    ASSERT_NE(row, nullptr);
    QWidget* rows = outline->ScrollBox()->viewport();
    QScrollBar* bar = outline->ScrollBox()->verticalScrollBar();
    const QPointF middle = row->TitleRect().center();
    bar->setValue(int(middle.y()) - rows->height() / 2);
    QTest::mouseClick(rows, Qt::LeftButton, {}, (middle - QPointF(0, bar->value())).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Worker().ActiveGroup()->SelItems() == QList<TVellComponent*>{last}); }));
    // The group tells its listeners, the canvas among them, a moment after
    // the click: the canvas scrolls then, not with the selection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.contains(onView()); }, 5000)) << "the chosen component is brought into view";
}

// A press on the grey beside the page, in the canvas's own margin or
// beyond it, deselects; dragged onto the page it draws a band that selects
// what it covers.
TEST_F(MainWindowCanvasViewTest, APressOnTheGreyBesideThePageDeselectsAndStartsARubberBand)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage(10);
    TVellGroup& root = *Worker().RootGroup();
    // Zoomed out, the phone leaves grey all round the canvas.
    for (int i = 0; i < 3; ++i)
        window->Action(QStringLiteral("Act_ZoomOut"))->trigger();
    QCoreApplication::processEvents();
    TVellComponent* first = page.first();
    const QRectF firstRect = first->BoundsRect();
    const QPoint beyondFirst = FormPointOfPage(firstRect.bottomRight() + QPointF(4, 4));
    // Both presses lie above and left of the page, so that a band dragged
    // past the first component's far corner covers it.
    struct {
        const char* Where;
        QWidget* Widget;
        QPoint Point;
    } presses[] = {
        {"canvas margin", &Canvas(), QPoint(6, 6)},
        {"view beyond the canvas", &View(), QPoint(6, 6)},
    };
    ASSERT_GT(Canvas().x(), 12) << "a phone page leaves grey beside the canvas";
    for (const auto& press : presses) {
        SCOPED_TRACE(press.Where);
        root.SelOneItem(page.at(5));
        QCoreApplication::processEvents();
        ASSERT_EQ(root.SelItems().size(), 1);
        QTest::mousePress(press.Widget, Qt::LeftButton, {}, press.Point);
        EXPECT_TRUE(root.SelItems().isEmpty()) << "the press deselects";
        const QPoint end = press.Widget->mapFrom(window.get(), beyondFirst);
        QTest::mouseMove(press.Widget, end);
        QTest::mouseRelease(press.Widget, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
        EXPECT_TRUE(root.SelItems().contains(first)) << "the band selects what it covers";
    }
}

// The hand drags a zoomed phone page up and down only; sideways moves of
// the pointer leave the view where it was.
TEST_F(MainWindowCanvasViewTest, TheHandMovesAPhonePageVerticallyOnly)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(10);
    for (int i = 0; i < 3; ++i)
        window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    QCoreApplication::processEvents();
    TVellPageWorkScrollArea& area = *window->WorkScrollArea();
    QScrollBar* hori = area.horizontalScrollBar();
    QScrollBar* vert = area.verticalScrollBar();
    ASSERT_GT(hori->maximum(), 100) << "the zoomed page scrolls both ways";
    ASSERT_GT(vert->maximum(), 100);
    hori->setValue(hori->maximum() / 2);
    vert->setValue(vert->maximum() / 2);
    const int left = hori->value();
    const int top = vert->value();
    const QPoint from = View().rect().center();
    const QPoint at = Canvas().mapFrom(&View(), from);
    QTest::mousePress(&Canvas(), Qt::MiddleButton, {}, at);
    QTest::mouseMove(&Canvas(), at - QPoint(60, 40));
    QTest::mouseRelease(&Canvas(), Qt::MiddleButton, {}, Canvas().mapFrom(&View(), from) - QPoint(60, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(hori->value(), left) << "no sideways move";
    EXPECT_NEAR(vert->value(), top + 40, 2) << "the page follows the hand up";
}
