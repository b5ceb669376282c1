// The view controls of the window's bar, used by the signed-in user: the
// switches of the marks of components with links, interactions or remarks
// and of the components outside a group being edited, and the zoom box.
#include "base/options/UPlotvaneOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include "ProgramWindowFixture.h"

#include "ui/panels/UPercentComboEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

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

} // namespace
