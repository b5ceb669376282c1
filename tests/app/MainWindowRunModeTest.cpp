// Run mode in the real main window: F5 on a phone prototype of pages A, B
// and C (and on its web twin), real clicks on the page links, the history
// keys, and Esc giving the editor back exactly as it was.
#include "RealWindowFixture.h"

#include "common/ComponentRows.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/preview/PreviewFixture.h"
#include "ui/preview/UPageView.h"
#include "ui/preview/UVellPreviewController.h"
#include "base/options/UAppRuntimeOptions.h"
#include "model/interactions/UAnimate.h"
#include "model/interactions/UVellLinksData.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/editor/UInteractiveEdits.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UInteractiveComSelector.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/UMainRunMode.h"

#include "MainWindowProbe.h"
#include "model/interactions/RunTimePage.h"
#include "ReviewedImage.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <iterator>

using namespace PreviewTest;

namespace {

class MainWindowRunModeTest : public TRealWindowTest {
protected:
    MainWindowRunModeTest() : TRealWindowTest(QSize(1200, 900)) { RegisterInteractions(); }
    ~MainWindowRunModeTest() override
    {
        window.reset();
        GetInteractiveManager().Reset();
    }

    Rtl::TManualClockScope clock;
    TVellPage* A = nullptr;
    TVellPage* B = nullptr;
    TVellPage* C = nullptr;

    void OpenPrototype(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = platform == TVellPlatform::MtWeb ? QSize(800, 600) : QSize(320, 568);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        A = document.GetFirstPage();
        B = document.AddPage(document.MainModule(), "B");
        C = document.AddPage(document.MainModule(), "C");
        const QSize size = params.FDefaultPageSize;
        // Each page is written while another one is on the canvas, since
        // leaving a page writes the canvas into it.
        Tree()->LoadProject(true);
        Tree()->OpenPage(C);
        WritePage(A, size, Control("ToB", 10, 10, LinkXml(B->ID(), "AmPushLeft", 300)) +
                                   Control("Dead", 10, 100, LinkXml(QStringLiteral("deleted-page"))) + Filler());
        WritePage(B, size, Control("ToC", 10, 10, LinkXml(C->ID())) + Control("M", 150, 100) + Filler());
        Tree()->OpenPage(B);
        WritePage(C, size, Control("Back", 10, 10, LinkXml(QStringLiteral("command:back"))) + Filler());
        AddOnLoadMove(*Com("M"));
        Tree()->OpenPage(A);
        // Every page once more, so that each is stored as the editor writes it.
        Tree()->OpenPage(B);
        Tree()->OpenPage(C);
        Tree()->OpenPage(A);
        ASSERT_EQ(Worker().CurrentPage(), A);
        for (TVellPage* page : {A, B, C}) {
            SetModifiedMark(page, false);
            SetSpecialModifiedMark(page, false);
        }
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TMainRunMode& RunMode() const { return *TMainWindowProbe::RunMode(*window); }
    TVellComponent* Com(const char* id) const { return Worker().RootGroup()->GetComByID(QLatin1String(id), true); }
    QWidget* Host() const { return window->WorkScrollArea()->Host(); }
    void Key(int key)
    {
        // Full screen on and off may leave the window without the focus.
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key(key));
    }
    void F5() { Key(Qt::Key_F5); }
    QWidget* StatusBar() const { return window->findChild<QWidget*>(QStringLiteral("Rect_StatusBar")); }
    // A real click in the middle of a component of the page shown.
    void Click(const char* id)
    {
        TVellComponent* com = Com(id);
        ASSERT_NE(com, nullptr) << id;
        QTest::mouseClick(Host(), Qt::LeftButton, {}, Host()->mapFromGlobal(com->LocalToScreen(QPointF(20, 20)).toPoint()));
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    bool AnyPageModified() const
    {
        for (TVellPage* page : {A, B, C})
            if (page->IsModified() || page->IsSpecialModified())
                return true;
        return false;
    }
    QByteArray PageBytes(TVellPage* page) const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        page->PageDocument()->SaveToStream(buffer);
        return buffer.data();
    }
};

} // namespace

TEST_F(MainWindowRunModeTest, F5RunsThePrototypeAndEscGivesTheEditorBackAsItWas)
{
    OpenPrototype(TVellPlatform::MtMobile);
    window->WorkScrollArea()->SetScaleValue(1.5f);
    Worker().ShellFrame()->SetShellOS(TShellOS::SoAndroid);
    window->WorkContainer()->SetIsShowRuler(true);
    window->WorkContainer()->SetIsShowGuideLines(true);
    const QByteArray a = PageBytes(A), b = PageBytes(B);
    ASSERT_FALSE(window->isFullScreen());
    ASSERT_TRUE(window->menuBar()->isVisible());

    F5();
    F5(); // a second press while starting starts nothing more
    TVellPreviewController* controller = RunMode().Controller();
    ASSERT_NE(controller, nullptr);
    Wait(TMainRunMode::StartDelayMs);
    F5();
    EXPECT_EQ(RunMode().Controller(), controller);
    EXPECT_TRUE(Worker().GetIsPreview());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(window->menuBar()->isVisible());
    EXPECT_FALSE(StatusBar()->isVisible());
    EXPECT_FALSE(window->WorkContainer()->IsShowRuler());
    EXPECT_FALSE(window->WorkContainer()->IsShowGuideLines());
    EXPECT_EQ(Worker().GetScaleValue(), 1.0f);

    // A to B with its push, B to C, back with "command:back", then the keys.
    Click("ToB");
    Wait(20);
    ASSERT_EQ(Worker().CurrentPage(), B);
    ASSERT_NE(controller->PageView(), nullptr);
    EXPECT_TRUE(controller->PageView()->Visible());
    EXPECT_EQ(Com("M")->X(), 150) << "B's interactions wait for the transition";
    Wait(700);
    EXPECT_EQ(Com("M")->X(), 250);
    Click("ToC");
    Wait(50);
    ASSERT_EQ(Worker().CurrentPage(), C);
    Click("Back");
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), B);
    Key(Qt::Key_Left);
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), A);
    Key(Qt::Key_Right);
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), B);
    Key(Qt::Key_Home);
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), A);
    Key(Qt::Key_Return);
    Wait(50);
    EXPECT_EQ(Worker().CurrentPage(), B);

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_EQ(RunMode().Controller(), nullptr);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_EQ(Worker().CurrentPage(), A);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_TRUE(StatusBar()->isVisible());
    EXPECT_TRUE(window->WorkContainer()->IsShowRuler());
    EXPECT_TRUE(window->WorkContainer()->IsShowGuideLines());
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 1.5f);
    EXPECT_EQ(Worker().ShellFrame()->ShellOS(), TShellOS::SoAndroid);
    // Nothing of the run reached the project.
    Tree()->OpenPage(B);
    Tree()->OpenPage(A);
    EXPECT_EQ(PageBytes(A), a);
    EXPECT_EQ(PageBytes(B), b);
    EXPECT_FALSE(AnyPageModified());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging)) << "no link drag began in the run";

    // F5 right after the end does nothing; a moment later it runs again.
    F5();
    EXPECT_EQ(RunMode().Controller(), nullptr);
    Wait(TMainRunMode::RestartLockMs);
    EXPECT_TRUE(RunMode().CanStartPreview());
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Preview"))->isEnabled());
    F5();
    EXPECT_NE(RunMode().Controller(), nullptr);
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);

    // The stopped workers of the runs go with the project they point into.
    EXPECT_GT(GetInteractiveManager().TrashCount(), 0u);
    ASSERT_TRUE(window->CloseProject(false));
    EXPECT_EQ(GetInteractiveManager().TrashCount(), 0u);
}

// The run's own zoom and scrolling stay in the run: the editor comes back
// at the zoom and the part of the page it showed before.
TEST_F(MainWindowRunModeTest, TheEditorComesBackScrolledWhereItWasAfterARunAtAnotherZoom)
{
    OpenPrototype(TVellPlatform::MtWeb);
    TVellPageWorkScrollArea& area = *window->WorkScrollArea();
    area.SetScaleValue(2.0f);
    QApplication::processEvents();
    ASSERT_TRUE(area.HasVertScroll() && area.HasHoriScroll()) << "the page at 200% is larger than the view";
    for (const QPointF& before : {QPointF(0, 0), QPointF(120, 180)}) {
        SCOPED_TRACE(before.y());
        area.SetScrollValue(before);
        QApplication::processEvents();
        ASSERT_EQ(area.ScrollValue(), before);

        F5();
        Wait(TMainRunMode::StartDelayMs);
        ASSERT_NE(RunMode().Controller(), nullptr);
        area.SetScaleValue(0.5f);
        QApplication::processEvents();
        Key(Qt::Key_Escape);
        Wait(TMainRunMode::FreeDelayMs);
        ASSERT_EQ(RunMode().Controller(), nullptr);
        QApplication::processEvents();

        EXPECT_FLOAT_EQ(area.ScaleValue(), 2.0f);
        EXPECT_EQ(area.ScrollValue(), before);
        Wait(TMainRunMode::RestartLockMs);
    }
}

// A run shows the page as the editor holds it, unsaved edits included, also
// when the run comes back to it from another page; afterwards the edit is
// still the editor's, unsaved and undoable.
TEST_F(MainWindowRunModeTest, ARunShowsTheEditorsUnsavedEdits)
{
    OpenPrototype(TVellPlatform::MtMobile);
    Click("ToB"); // selects it in the editor
    const qreal x0 = Com("ToB")->X();
    Key(Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_EQ(Com("ToB")->X(), x0 + 1) << "the arrow moved the selection";
    F5();
    Wait(TMainRunMode::StartDelayMs);
    EXPECT_EQ(Com("ToB")->X(), x0 + 1);
    Click("ToB");
    Wait(700);
    ASSERT_EQ(Worker().CurrentPage(), B);
    Key(Qt::Key_Left);
    Wait(50);
    ASSERT_EQ(Worker().CurrentPage(), A);
    EXPECT_EQ(Com("ToB")->X(), x0 + 1) << "back on the page the run started on";
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_EQ(Com("ToB")->X(), x0 + 1);
    EXPECT_TRUE(A->IsModified() || A->IsSpecialModified());
    EXPECT_TRUE(Worker().UndoManager()->CanUndo());
}

TEST_F(MainWindowRunModeTest, ALinkToAMissingPageIsReportedAndKept)
{
    OpenPrototype(TVellPlatform::MtMobile);
    // The editor drops a link to a missing page when it loads the page; a
    // page deleted while the link's page is open leaves one behind.
    dynamic_cast<TVellLinks&>(*Com("Dead")->Links()).AddNewLink(QStringLiteral("deleted-page"), QRectF(0, 0, 100, 40));
    F5();
    Wait(TMainRunMode::StartDelayMs);
    alerts.Messages.clear();
    Click("Dead");
    Wait(50);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, MessageText(TVellMessageID::msgPreviewPageNotExist));
    EXPECT_EQ(Worker().CurrentPage(), A);
    // (Its first link lost its target when the editor loaded the page.)
    const IVellComLinks& links = *Com("Dead")->Links();
    EXPECT_EQ(links.TargetPageID(links.Count() - 1), "deleted-page");
    Click("Dead");
    Wait(50);
    EXPECT_EQ(alerts.Messages.size(), 2) << "the message each time, the link still there";
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
}

TEST_F(MainWindowRunModeTest, AWebProjectChangesPagesWithoutTransitions)
{
    OpenPrototype(TVellPlatform::MtWeb);
    F5();
    Wait(TMainRunMode::StartDelayMs);
    Click("ToB");
    Wait(20);
    ASSERT_EQ(Worker().CurrentPage(), B);
    TVellPreviewController* controller = RunMode().Controller();
    EXPECT_TRUE(!controller->PageView() || !controller->PageView()->Visible());
    Wait(300);
    EXPECT_EQ(Com("M")->X(), 250) << "interactions start at once";
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
}

// A run shows and paints each page, lets the pointer cross it and starts its
// "atLoad" interactions; none of that makes links for a component that holds
// no link and no interaction, lists and menus among them.
TEST_F(MainWindowRunModeTest, ARunMakesNoLinksForComponentsWithoutAny)
{
    OpenPrototype(TVellPlatform::MtWeb);
    // Page C with lists, menus and tabs besides its filler, as a file holds
    // them.
    QString lists;
    const char* const kinds[] = {"Menu", "List", "Tab", "Tree", "ComboBox", "MenuBar"};
    for (int i = 0; i < int(std::size(kinds)); ++i)
        lists += QStringLiteral(R"(<control controlID="L%1" controlTypeID="%2" x="%3" y="%4" w="120" h="90" zOrder="%5"/>)")
                         .arg(i)
                         .arg(QLatin1String(kinds[i]))
                         .arg(400 + (i % 3) * 130)
                         .arg(20 + (i / 3) * 200)
                         .arg(40 + i);
    WritePage(C, QSize(800, 600), Control("Back", 10, 10, LinkXml(QStringLiteral("command:back"))) + Filler() + lists);
    const auto expectNoLinksBesides = [&](const QStringList& holders) {
        for (TVellComponent* com : Worker().RootGroup()->Items())
            if (!holders.contains(com->ID()))
                EXPECT_FALSE(com->HasLinks()) << qPrintable(com->TypeID() + " " + com->ID());
    };

    F5();
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());
    Wait(20);
    expectNoLinksBesides({"ToB", "Dead"});
    Click("ToB");
    Wait(300);
    ASSERT_EQ(Worker().CurrentPage(), B);
    EXPECT_EQ(Com("M")->X(), 250) << "its interaction ran on load";
    expectNoLinksBesides({"ToC", "M"});
    Click("ToC");
    Wait(50);
    ASSERT_EQ(Worker().CurrentPage(), C);
    // The pointer crosses the lists.
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        TVellComponent* com = Com(qPrintable(QStringLiteral("L%1").arg(i)));
        ASSERT_NE(com, nullptr) << kinds[i];
        QTest::mouseMove(Host(), Host()->mapFromGlobal(com->LocalToScreen(QPointF(8, 8)).toPoint()));
    }
    Wait(20);
    expectNoLinksBesides({"Back"});
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_FALSE(Worker().GetIsPreview());
}

// A run started in full screen stays in full screen; the editor's own F11
// outside a run is untouched.
TEST_F(MainWindowRunModeTest, ARunStartedInFullScreenEndsInFullScreen)
{
    OpenPrototype(TVellPlatform::MtMobile);
    Key(Qt::Key_F11);
    ASSERT_TRUE(window->isFullScreen());
    F5();
    Wait(TMainRunMode::StartDelayMs);
    Key(Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen()) << "F11 toggles during a run";
    Key(Qt::Key_F11);
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_TRUE(window->isFullScreen());
}

// tests/data/shell/run_mode_phone_page.png and run_mode_push_left_half_way.png
// were rendered here and checked by eye before they were kept: page A alone
// in its phone shell, centred on the run's grey with the control panel at
// the left and the navigation bar at the top right, no editor chrome; half
// way through the push, A's still slides out to the left while B's comes in
// from the right inside the shell's screen.
TEST_F(MainWindowRunModeTest, Screenshots)
{
    OpenPrototype(TVellPlatform::MtMobile);
    F5();
    Wait(TMainRunMode::StartDelayMs);
    const QImage running = window->grab().toImage();
    ExpectLooksAsReviewed(running, "run_mode_phone_page");
    // The page is on screen with no panel beside it: the window's left
    // quarter is the run's plain background.
    Click("ToB");
    Wait(150);
    const QImage halfWay = window->grab().toImage();
    ExpectLooksAsReviewed(halfWay, "run_mode_push_left_half_way");
    EXPECT_NE(running, halfWay);
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
}

// A component reaching past the phone's screen shows in the run only up to
// the screen's edge: beyond it the device frame stays as it would be without
// the component. The editor shows the whole component again afterwards.
TEST_F(MainWindowRunModeTest, ARunCutsThePageOffAtTheDevicesScreen)
{
    OpenPrototype(TVellPlatform::MtMobile);
    Tree()->OpenPage(C);
    // "Over" sticks out 60 pixels to the right of the 320 wide screen.
    WritePage(A, QSize(320, 568), Control("ToB", 10, 10) + Control("Over", 280, 300) + Filler());
    Tree()->OpenPage(A);
    TVellComponent* over = Com("Over");
    ASSERT_NE(over, nullptr);
    // Window rectangles of parts of the component (its local coordinates):
    // the screen's edge runs at its x = 40.
    const auto inWindow = [&](QRectF local) {
        const QPoint topLeft = window->mapFromGlobal(over->LocalToScreen(local.topLeft()).toPoint());
        const QPoint bottomRight = window->mapFromGlobal(over->LocalToScreen(local.bottomRight()).toPoint());
        return QRect(topLeft, bottomRight);
    };
    const auto looksOf = [&](bool shown, QRect area) {
        over->SetVisible(shown);
        over->Repaint();
        QApplication::processEvents();
        return window->grab().toImage().copy(area);
    };
    const QImage editBeyond = looksOf(true, inWindow(QRectF(44, 2, 54, 36)));
    EXPECT_NE(editBeyond, looksOf(false, inWindow(QRectF(44, 2, 54, 36)))) << "the editor shows the whole component";
    over->SetVisible(true);

    F5();
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());
    over = Com("Over");
    ASSERT_NE(over, nullptr);
    const QRect onScreen = inWindow(QRectF(-2, -2, 40, 44)); // with its border
    const QRect beyond = inWindow(QRectF(44, 2, 54, 36));
    TestSupport::SaveImageForReview(window->grab().toImage(), QStringLiteral("run_mode_cut_at_screen"));
    EXPECT_NE(looksOf(true, onScreen), looksOf(false, onScreen)) << "the part on the screen shows";
    EXPECT_EQ(looksOf(true, beyond), looksOf(false, beyond)) << "nothing shows beyond the screen";
    over->SetVisible(true);
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    ASSERT_FALSE(Worker().GetIsPreview());
    over = Com("Over");
    ASSERT_NE(over, nullptr);
    EXPECT_NE(looksOf(true, inWindow(QRectF(44, 2, 54, 36))), looksOf(false, inWindow(QRectF(44, 2, 54, 36))))
        << "the editor shows the whole component again";
    over->SetVisible(true);
}

// A pop-up that a button shows stays on a real click inside its content and
// closes on a real click elsewhere on the page; leaving the run gives the
// content back where the user had put it.
TEST_F(MainWindowRunModeTest, AShownPopUpClosesOnAClickOutsideItsContent)
{
    OpenPrototype(TVellPlatform::MtMobile);
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(
            Worker().RootGroup()->CreateNewCom("PopupPanel", QPointF(), false, QString()));
    ASSERT_TRUE(popup && popup->Content());
    popup->Content()->SetBounds(40, 420, 240, 100);
    popup->SetCloseByClickMode(TPopupPanelCloseByClickMode::cmClickOutSizeArea);
    auto& entries = dynamic_cast<TInteractiveEntries&>(*Com("F10")->InteractiveEntries());
    TInteractiveRecord record;
    entries.Entry(0)->CreateNewTarget("atClick", popup->ID(), record, true);
    record.Target.get()->CommandItems.Add(RunTimeTest::MakeCommand(InteractiveCommands::PopupStateChange, {{"Value", 0}}));
    // The run shows the page anew from its document: the pop-up is found again by its ID.
    const QByteArray popupID = popup->ID().toLatin1();
    F5();
    Wait(TMainRunMode::StartDelayMs);
    TVellPopupPanelBase* shown = dynamic_cast<TVellPopupPanelBase*>(Com(popupID.constData()));
    ASSERT_NE(shown, nullptr);
    const QRectF contentBefore = shown->Content()->BoundsRect();

    Click("F10");
    Wait(1000);
    ASSERT_TRUE(shown->IsOpened());
    ASSERT_TRUE(shown->Content()->Visible());
    const QPoint inside = Host()->mapFromGlobal(shown->Content()->LocalToScreen(QPointF(120, 50)).toPoint());
    QTest::mouseClick(Host(), Qt::LeftButton, {}, inside);
    Wait(1000);
    EXPECT_TRUE(shown->IsOpened()) << "a click inside the content keeps it";
    TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_popup_shown");
    Click("F11");
    Wait(1000);
    EXPECT_FALSE(shown->IsOpened()) << "a click outside the content closes it";
    EXPECT_FALSE(shown->Content()->Visible());

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
    TVellComponent* back = Com(popupID.constData());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<TVellPopupPanelBase*>(back)->Content()->BoundsRect(), contentBefore);
}

// The way a user gives a button a pop-up: a shape turned into a pop-up
// panel, the button's Interactions tab, the target picker's one click on the
// pop-up panel and the command the dialog offers for it. In the run the
// button's real clicks show the shape and hide it again.
TEST_F(MainWindowRunModeTest, APopUpPanelPickedInTheInteractionsTabShowsAndHidesOnTheButtonsClicks)
{
    OpenPrototype(TVellPlatform::MtMobile);
    TVellComponent* shape = window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(150, 60));
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Color"), QVariant::fromValue(quint32(0xFFE02020))));
    Worker().RootGroup()->SelOneItem(shape);
    window->Action(QStringLiteral("Act_TranstoPopupPanel"))->trigger();
    auto* popup = dynamic_cast<TVellPopupPanelBase*>(Worker().RootGroup()->GetSelOneItem());
    ASSERT_NE(popup, nullptr);
    const QByteArray popupID = popup->ID().toLatin1();

    // The button's Interactions tab: the click event, then "+" of the targets.
    Click("F10");
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>({Com("F10")}));
    TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtInteraction);
    QApplication::processEvents();
    TFrame_InteractivePanel& panel = *TMainWindowProbe::PropWindow(*window)->InteractivePanel();
    QListWidget* events = panel.EventList();
    int clickRow = -1;
    for (int row = 0; row < events->count(); ++row)
        if (events->item(row)->text().contains(QStringLiteral("Click")) && clickRow < 0)
            clickRow = row;
    ASSERT_GE(clickRow, 0);
    QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, events->visualItemRect(events->item(clickRow)).center());
    QTest::mouseClick(panel.findChild<QToolButton*>(QStringLiteral("Btn_Add_Target")), Qt::LeftButton);
    TInteractiveComSelector* picker = panel.TargetPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    QTreeWidgetItem* row = TestSupport::ComponentRow(*picker->Tree(), Com(popupID.constData()));
    ASSERT_NE(row, nullptr);

    // The dialog offers the pop-up's own command, and only that.
    QStringList offered;
    window->SetDialogRunner([&offered](QDialog& dialog) {
        auto* commands = dialog.findChild<QListWidget*>(QStringLiteral("Lst_Command"));
        for (int i = 0; commands && i < commands->count(); ++i)
            offered << commands->item(i)->text();
        dialog.done(mrOk);
        return dialog.result();
    });
    QWidget* rows = picker->Tree()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, picker->Tree()->visualItemRect(row).center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window.get()) << "the keys go back to the main window";
    EXPECT_EQ(offered, QStringList({QStringLiteral("Popup / Close")}));
    TInteractiveEvent* click = TInteractiveEdits::EntryOf(Com("F10"), 0)->Data->GetEvent(QStringLiteral("atClick"));
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->BehaviourItems.At(0)->TargetItems.Count(), 1);
    const TInteractiveTarget* target = click->BehaviourItems.At(0)->TargetItems.At(0);
    EXPECT_EQ(target->TargetID, popup->ID());
    ASSERT_EQ(target->CommandItems.Count(), 1);
    EXPECT_EQ(target->CommandItems.At(0)->CmdName, InteractiveCommands::PopupStateChange);

    F5();
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview()) << "F5 right after the pick starts the run";
    auto* shown = dynamic_cast<TVellPopupPanelBase*>(Com(popupID.constData()));
    ASSERT_TRUE(shown && shown->Content());
    EXPECT_FALSE(shown->IsOpened()) << "the pop-up waits for its button";
    Click("F10");
    Wait(1000);
    EXPECT_TRUE(shown->IsOpened()) << "the button's click shows the pop-up";
    EXPECT_TRUE(shown->Content()->Visible());
    TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_popup_by_its_button");
    Click("F10");
    Wait(1000);
    EXPECT_FALSE(shown->IsOpened()) << "the second click hides it again";
    EXPECT_FALSE(shown->Content()->Visible());

    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
}

// What a button's click does to a pop-up in the run, with the pop-up's own
// command and with "Show / Hide" aimed at the pop-up, as files made when the
// editor still offered it hold: both show, hide and toggle it alike. One
// button gives the row's value, the other hides; the pop-up never closes by
// a click of its own.
TEST_F(MainWindowRunModeTest, ShowHideAndToggleOfAPopUpWithItsOwnCommandAndWithShowHide)
{
    struct TRow {
        const QString& Command;
        int Value;
        bool OpenAfter[3]; // the first button twice, then the hiding button
    };
    const TRow rows[] = {
            {InteractiveCommands::PopupStateChange, 2, {true, false, false}},
            {InteractiveCommands::PopupStateChange, 0, {true, true, false}},
            {InteractiveCommands::ChangeVisibility, 2, {true, false, false}},
            {InteractiveCommands::ChangeVisibility, 0, {true, true, false}},
    };
    OpenPrototype(TVellPlatform::MtMobile);
    // Row r has its own pop-up and two components of the filler's row r.
    const char* const openers[][2] = {{"F10", "F12"}, {"F13", "F14"}, {"F16", "F18"}, {"F20", "F21"}};
    const auto button = [&openers](int row, int which) { return QByteArray(openers[row][which]); };
    QList<QByteArray> popupIDs;
    for (int r = 0; r < int(std::size(rows)); ++r) {
        auto* popup = dynamic_cast<TVellPopupPanelBase*>(
                Worker().RootGroup()->CreateNewCom("PopupPanel", QPointF(), false, QString()));
        ASSERT_TRUE(popup && popup->Content());
        popup->Content()->SetBounds(40, 420, 240, 100);
        popup->SetCloseByClickMode(TPopupPanelCloseByClickMode::cmNone);
        for (int which = 0; which < 2; ++which) {
            auto& entries = dynamic_cast<TInteractiveEntries&>(*Com(button(r, which))->InteractiveEntries());
            TInteractiveRecord record;
            entries.Entry(0)->CreateNewTarget("atClick", popup->ID(), record, true);
            record.Target.get()->CommandItems.Add(
                    RunTimeTest::MakeCommand(rows[r].Command, {{"Value", which == 0 ? rows[r].Value : 1}}));
        }
        popupIDs << popup->ID().toLatin1();
    }
    F5();
    Wait(TMainRunMode::StartDelayMs);
    for (int r = 0; r < int(std::size(rows)); ++r) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1, value %2").arg(rows[r].Command).arg(rows[r].Value)));
        auto* shown = dynamic_cast<TVellPopupPanelBase*>(Com(popupIDs[r].constData()));
        ASSERT_TRUE(shown && shown->Content());
        EXPECT_FALSE(shown->IsOpened());
        const int clicks[] = {0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            Click(button(r, clicks[i]).constData());
            Wait(1000);
            EXPECT_EQ(shown->IsOpened(), rows[r].OpenAfter[i]) << "after click " << i + 1;
            EXPECT_EQ(shown->Content()->Visible(), rows[r].OpenAfter[i]) << "after click " << i + 1;
        }
    }
    Key(Qt::Key_Escape);
    Wait(TMainRunMode::FreeDelayMs);
}

// The link tab's transition picker: ten transitions on a phone page, the
// component's own selected, a click on another one is one undo step.
TEST_F(MainWindowRunModeTest, TheTransitionPickerSetsTheLinksTransition)
{
    OpenPrototype(TVellPlatform::MtMobile);
    Click("ToB");
    ASSERT_EQ(Worker().ActiveGroup()->SelItems().size(), 1);
    TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
    QApplication::processEvents();
    TPageLinkPanel& panel = *TMainWindowProbe::PropWindow(*window)->PageLinkPanel();
    TAniSelector& picker = *panel.AniSelector();
    ASSERT_EQ(picker.Items().size(), 10u);
    ASSERT_NE(picker.SelItem(), nullptr);
    EXPECT_EQ(picker.SelItem()->AniType(), TVellLinkAnimateType::AmPushLeft);
    ASSERT_TRUE(panel.AniSelectorHost()->isVisible());

    TAniSelectorItem* fade = picker.Items()[8];
    const QPoint at = fade->LocalToAbsolute(fade->LocalRect().center()).toPoint();
    QTest::mouseClick(panel.AniSelectorHost(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(Com("ToB")->Links()->Animate(), TVellLinkAnimateType::AmFade);
    EXPECT_EQ(picker.SelItem(), fade);
    // tests/data/shell/transition_picker.png: the link tab as first rendered,
    // checked by eye (the ten transition drawings in two rows, fade chosen).
    ExpectLooksAsReviewed(panel.grab().toImage(), "transition_picker");
    Wait(100); // the window's actions follow the history on the next pass
    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Com("ToB")->Links()->Animate(), TVellLinkAnimateType::AmPushLeft);
}

// Closing the window in run mode ends the run as Esc does and keeps the
// window; the next close closes it from the editor, with the usual question.
TEST_F(MainWindowRunModeTest, ClosingTheWindowInRunModeEndsTheRunAndTheNextCloseQuits)
{
    OpenPrototype(TVellPlatform::MtMobile);
    F5();
    Wait(TMainRunMode::StartDelayMs);
    ASSERT_TRUE(Worker().GetIsPreview());

    EXPECT_FALSE(window->close());
    Wait(TMainRunMode::FreeDelayMs);
    EXPECT_EQ(RunMode().Controller(), nullptr);
    EXPECT_FALSE(Worker().GetIsPreview());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->ProjectManager(), nullptr);
    EXPECT_TRUE(alerts.Messages.isEmpty()) << "nothing was asked yet";

    alerts.MessageAnswers = {mrNo, mrNo};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(alerts.Messages.isEmpty()) << "the unsaved prototype was asked about";
}
