// The view controls of the window's bar, used by the signed-in user: the
// switches of the marks of components with links, interactions or remarks
// and of the components outside a group being edited, and the zoom box.
#include "ProgramWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/FrameStartPage.h"
#include "ui/controls/UClickLabel.h"

#include "MainWindowProbe.h"

#include "ui/panels/UPercentComboEdit.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using UPlotvaneOptionsTypes::TFreezeState;

class MainWindowViewTogglesTest : public TProgramWindowTest {
protected:
    MainWindowViewTogglesTest() : TProgramWindowTest(QSize(1200, 760)) {}
    ~MainWindowViewTogglesTest() override
    {
        Options.IsShowComLinkFlag = MarksBefore;
        Options.IsShowComInteractiveTargetFlag = MarksBefore;
        Options.GroupFreezeBgTransparency = FreezeBefore;
    }

    QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }
    TVellComponent& Com(const char* id) const { return *Root().GetComByID(QString::fromLatin1(id), true); }
    // The canvas as the user sees it, and the colour of a component's point.
    QColor Seen(const TVellComponent& com, QPointF local) const
    {
        QWidget* view = window->WorkScrollArea()->viewport();
        const QPoint at = view->mapFromGlobal(com.LocalToScreen(local).toPoint());
        return view->grab().toImage().pixelColor(at);
    }
    QImage Canvas() const { return window->WorkScrollArea()->viewport()->grab().toImage(); }

    // The options are the program's: every test finds them as a new user does.
    TWorkerData& Options = *AppOption()->Worker();
    const bool MarksBefore = Options.IsShowComLinkFlag;
    const TFreezeState FreezeBefore = Options.GroupFreezeBgTransparency;
};

// A component with a remark shows its mark; the switch hides the marks of
// every component on the open page at once, remembers it, and a page
// component made later follows.
TEST_F(MainWindowViewTogglesTest, TheMarksSwitchHidesAndShowsTheMarksOnTheCanvas)
{
    Options.IsShowComLinkFlag = true;
    OpenFixturePage(QStringLiteral("Checkout"));
    QToolButton* marks = Button("Btn_ShowComLinksFlag");
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(marks->isVisible());
    EXPECT_TRUE(marks->isChecked());
    Com("B1").SetRemarkText(QStringLiteral("Ask the shop about sizes"));
    QApplication::processEvents();
    ASSERT_TRUE(Com("B1").RemarkTextFlagVisible());
    const QImage shown = Canvas();

    QTest::mouseClick(marks, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(marks->isChecked());
    EXPECT_FALSE(Options.IsShowComLinkFlag);
    EXPECT_FALSE(Options.IsShowComInteractiveTargetFlag);
    for (const char* id : {"B1", "G1", "B2"}) {
        EXPECT_FALSE(Com(id).RemarkTextFlagVisible()) << id;
        EXPECT_FALSE(Com(id).LinkFlagVisible()) << id;
    }
    EXPECT_NE(Canvas(), shown) << "the remark's mark went from the canvas";
    TVellComponent* later = window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 200));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->LinkFlagVisible());

    QTest::mouseClick(marks, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(Options.IsShowComLinkFlag);
    EXPECT_TRUE(Com("B1").RemarkTextFlagVisible());
    EXPECT_TRUE(later->LinkFlagVisible());
}

// While a group is edited the components beside it show faintly; the switch
// hides them and brings them back, and remembers the choice.
TEST_F(MainWindowViewTogglesTest, TheOutsideSwitchHidesTheComponentsBesideTheEditedGroup)
{
    Options.GroupFreezeBgTransparency = TFreezeState::FsLightVisible;
    OpenFixturePage(QStringLiteral("Checkout"));
    QToolButton* outside = Button("Btn_ShowEditGroupBackground");
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->isChecked());
    const QPointF border(1.5, 45); // on the blue border of B1
    const QColor alone = Seen(Com("B1"), border);

    Root().SelOneItem(&Com("G1"));
    QApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->ActiveGroup(), &Com("G1"));
    const QColor faint = Seen(Com("B1"), border);
    EXPECT_NE(faint, alone) << "beside the edited group B1 shows faintly";

    QTest::mouseClick(outside, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(outside->isChecked());
    EXPECT_EQ(Options.GroupFreezeBgTransparency, TFreezeState::FsInvisible);
    const QColor hidden = Seen(Com("B1"), border);
    EXPECT_NE(hidden, faint);
    EXPECT_EQ(hidden, Seen(Com("B1"), QPointF(80, 45))) << "B1's border shows no more than the empty page inside it";

    QTest::mouseClick(outside, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Options.GroupFreezeBgTransparency, TFreezeState::FsLightVisible);
    EXPECT_EQ(Seen(Com("B1"), border), faint);
}

// A click into the zoom box selects its text: the value typed next
// replaces it, and the page takes that zoom.
TEST_F(MainWindowViewTogglesTest, EnteringTheZoomBoxSelectsItsText)
{
    OpenFixturePage(QStringLiteral("Checkout"));
    auto* zoom = window->findChild<TPercentComboEdit*>(QStringLiteral("Cmb_Zoom"));
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* edit = zoom->lineEdit();
    const QString shown = edit->text();
    ASSERT_FALSE(shown.isEmpty());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->selectedText() == shown; }, 2000))
        << "selected: '" << qPrintable(edit->selectedText()) << "' of '" << qPrintable(shown) << "'";
    QTest::keyClicks(edit, QStringLiteral("150"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(zoom->Value(), 150);
    EXPECT_FLOAT_EQ(window->PageWorker()->GetScaleValue(), 1.5f);
}

// The zoom box typed into, then the project closed from the File menu and
// opened again: the keys reach the canvas, and the box shows no selected
// text that would say they go into it. Once from the File menu's recent
// projects, once from the start page's list.
TEST_F(MainWindowViewTogglesTest, AReopenedProjectsZoomBoxLooksAsUnfocusedAsItIs)
{
    OpenFixturePage(QStringLiteral("Checkout"));
    saveDialog.Answer = folder + QStringLiteral("/Shop");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMenuBar* bar = window->menuBar();
    auto* file = window->findChild<QMenu*>(QStringLiteral("Mu_File"));
    auto* recent = window->findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"));
    const auto choose = [](QMenu* menu, QAction* entry) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
        const QPoint at = menu->actionGeometry(entry).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    const auto openFileMenu = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    };
    // Pixels of the box's text painted in the selection colour.
    const auto selectionPixels = [&](const TPercentComboEdit& zoom) {
        QLineEdit& edit = *zoom.lineEdit();
        const QImage seen = edit.grab().toImage();
        const QRgb highlight = edit.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                count += (seen.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF);
        return count;
    };
    const struct {
        const char* Way;
        std::function<void()> Reopen;
    } ways[] = {
            {"File > Open recent",
             [&] {
                 openFileMenu();
                 choose(file, recent->menuAction());
                 choose(recent, recent->actions().first());
             }},
            {"the start page's list",
             [&] {
                 TClickLabel* entry = TMainWindowProbe::StartPage(*window)->HistoryEntries().first();
                 QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
             }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        TPercentComboEdit* zoom = TMainWindowProbe::ZoomBox(*window);
        QLineEdit* edit = zoom->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasSelectedText(); }, 2000));
        ASSERT_GT(selectionPixels(*zoom), 20) << "a box taking the keys shows its text selected";

        openFileMenu();
        choose(file, window->Action(QStringLiteral("Act_ProjectClose")));
        ASSERT_EQ(window->ProjectManager(), nullptr);
        way.Reopen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->PageWorker() && window->PageWorker()->CurrentPage(); }, 5000));
        QApplication::processEvents();

        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(window->WorkScrollArea()->isAncestorOf(focused)) << "the canvas has the keys";
        EXPECT_FALSE(zoom->hasFocus() || edit->hasFocus());
        EXPECT_EQ(selectionPixels(*zoom), 0) << "the box looks as if typed into";
        const QString shown = zoom->currentText();
        QTest::keyClick(window->windowHandle(), Qt::Key_2);
        EXPECT_EQ(zoom->currentText(), shown) << "a typed digit reaches the box";
    }
}

} // namespace
