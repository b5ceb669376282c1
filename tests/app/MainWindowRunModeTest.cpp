// Run mode in the real main window: F5 on a phone prototype of pages A, B
// and C (and on its web twin), real clicks on the page links, the history
// keys, and Esc giving the editor back exactly as it was.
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
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UVellPropPanelContainer.h"
#include "app/UMainRunMode.h"

#include "RealWindowFixture.h"
#include "model/interactions/RunTimePage.h"
#include "ReviewedImage.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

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
    TMainRunMode& RunMode() const { return *window->RunMode(); }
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

// The link tab's transition picker: ten transitions on a phone page, the
// component's own selected, a click on another one is one undo step.
TEST_F(MainWindowRunModeTest, TheTransitionPickerSetsTheLinksTransition)
{
    OpenPrototype(TVellPlatform::MtMobile);
    Click("ToB");
    ASSERT_EQ(Worker().ActiveGroup()->SelItems().size(), 1);
    window->PropWindow()->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
    QApplication::processEvents();
    TPageLinkPanel& panel = *window->PropWindow()->PageLinkPanel();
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
    ASSERT_TRUE(window->Act_Undo->isEnabled());
    window->Act_Undo->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Com("ToB")->Links()->Animate(), TVellLinkAnimateType::AmPushLeft);
}
