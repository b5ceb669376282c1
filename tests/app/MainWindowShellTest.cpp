// The main window's panels and its answers to the canvas: the library bar
// and panels, the right panel's parts, the selection's name, the status
// text and the page error hint.
#include "RealWindowFixture.h"

#include "ui/controls/UVellDrawerGroup.h"
#include "base/options/UPlotvaneOptions.h"
#include "app/UMainWindowRules.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "base/web/UURLHelper.h"
#include "app/UMainLibraryButtonBar.h"
#include "app/UMainManager.h"
#include "app/UMainSideLayout.h"
#include "base/texts/UVellLanguage.h"
#include "ui/controls/FormAlert.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/controls/UDialogAlertService.h"
#include "platform/rtl/TRecordingUrlOpener.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

namespace {

// Fixture for the tests that need a whole main window. DesignedPage puts a known page on the
// canvas, Select replaces the selection on it, and SelectionName reads back the label that the
// window derives from the two. All of them work on the window inherited from the base fixture, so
// Select needs a page on the canvas first.
class MainWindowShellTest : public TRealWindowTest {
protected:
    MainWindowShellTest() : TRealWindowTest(QSize(1200, 760)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    // A new project with a page of two buttons and a label on the canvas.
    TVellPage* DesignedPage()
    {
        // The order matters: the new project supplies the document and main module, the page gets
        // its content next, and then the tree is loaded again so that it knows the page it is
        // asked to open.
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), "Sign in");
        QFile file(TestSupport::FixturePath("shell/buttons_and_label_page.xml"));
        // EXPECT is used because a fatal assertion needs a function returning void. If the fixture
        // cannot be opened, the failure is recorded and the page is loaded from an empty buffer.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        return page;
    }
    // Replaces the selection with the components whose ids are listed. They are looked up among
    // the root group's direct items; an unknown id is skipped without a failure, and an empty list
    // leaves nothing selected.
    void Select(const QStringList& ids)
    {
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        for (TVellComponent* com : Worker().RootGroup()->Items())
            if (ids.contains(com->ID()))
                group->AddToSelection(com);
        // Called once, after the selection is complete, so the worker updates for the final set
        // and not for each component added.
        Worker().UpdateSelection();
    }
    QString SelectionName() const { return window->findChild<QLabel*>(QStringLiteral("Tx_SelComName"))->text(); }
};

TEST_F(MainWindowShellTest, TheLeftPanelHoldsTheProjectTreeAboveTheLibrariesAndTheRightPanelTheOutlineBelow)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    // Pending layout events are handled first, since the checks below read widths and positions.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->isVisible());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width(), AppOption()->LeftPanelExpandWidth);
    QWidget* tree = window->findChild<QWidget*>("Lay_Tree");
    EXPECT_EQ(window->findChild<QSplitter*>(QStringLiteral("QXSplitter_Project"))->widget(0), tree);
    EXPECT_EQ(window->findChild<QSplitter*>(QStringLiteral("QXSplitter_Project"))->widget(1), window->findChild<QWidget*>(QStringLiteral("Lay_Libs")));
    // Both widgets are panes of the same splitter, so their geometries share one coordinate system
    // and can be compared directly.
    EXPECT_LT(tree->geometry().bottom(), window->findChild<QWidget*>(QStringLiteral("Lay_Libs"))->geometry().top());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->width(), AppOption()->RightPanelExpandWidth);
    EXPECT_GT(window->findChild<QWidget*>(QStringLiteral("Lay_RightPanel"))->x(), window->WorkContainer()->mapTo(window.get(), QPoint()).x())
        << "left panel, work area, right panel";
    // The two positions are mapped to the window before they are compared, so the check does not
    // depend on which parent holds each widget.
    EXPECT_LT(window->findChild<QWidget*>(QStringLiteral("Pnl_Right"))->mapTo(window.get(), QPoint()).y(), window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->mapTo(window.get(), QPoint()).y());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Pnl_Right"))->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("Pnl_Help"))->isVisible());
    // The properties panel and the help panel take turns: showing the help must hide Pnl_Right as
    // well as show Pnl_Help.
    window->SwitchFuncPanel(TFuncPanelType::fpHelp);
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("Pnl_Right"))->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("Pnl_Help"))->isVisible());
}

TEST_F(MainWindowShellTest, TheLibraryBarShowsExactlyOneLibraryPanel)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TFrame_LibButtonBar& bar = *TMainWindowProbe::LibsButtonBar(*window);
    // Each library type is paired with the panel it must show. The table supplies both the types
    // to switch to and the expected visibility, so four switches give sixteen visibility checks.
    const std::pair<TLibType, QWidget*> panels[] = {{TLibType::LtCom, window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))},
                                                    {TLibType::LtIcon, window->findChild<QWidget*>("Pnl_Icons")},
                                                    {TLibType::LtMaster, window->findChild<QWidget*>("Pnl_Master")},
                                                    {TLibType::LtUserLibs, window->findChild<QWidget*>(QStringLiteral("Pnl_MyLibs"))}};
    for (const auto& [type, panel] : panels) {
        // The type is set on the bar, not on the window, so the check below also covers the path
        // from the bar's announcement to the window's own state.
        bar.SetLibType(type);
        EXPECT_EQ(TMainWindowProbe::CurrentLibType(*window), type);
        for (const auto& [other, otherPanel] : panels)
            EXPECT_EQ(otherPanel->isVisible(), other == type) << int(type) << " shows " << int(other);
    }
    // The largest library area leaves no room for the tree, and back.
    bar.Btn_LayoutClick();
    // The click must change the visible layout and the stored option together; both are checked
    // after each of the two clicks.
    EXPECT_FALSE(window->findChild<QWidget*>("Lay_Tree")->isVisible());
    EXPECT_EQ(AppOption()->MainView()->LibsPanelExpandState, TLibsExpandState::esMax);
    bar.Btn_LayoutClick();
    EXPECT_TRUE(window->findChild<QWidget*>("Lay_Tree")->isVisible());
    EXPECT_EQ(AppOption()->MainView()->LibsPanelExpandState, TLibsExpandState::esNormal);
    // The catalogue fills the component library: the basic kinds on top,
    // the other groups in the drawer.
    auto* basic = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>("Lst_BasicComs");
    ASSERT_NE(basic, nullptr);
    EXPECT_GT(basic->count(), 0);
    // The count is exact, so a catalogue change that adds or removes a drawer group must change
    // this number too.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<TVellDrawerGroup*>()->Count(), 7);
}

// Runs the bar alone, without a window. It has two handlers for a type change: LibTypeChangedProc
// is called while it is the one set, and OnLibTypeChanged takes over once it is set as well.
TEST(LibButtonBar, AnnouncesEveryWriteToOneHandlerAndTogglesTheLargestArea)
{
    TFrame_LibButtonBar bar(nullptr);
    QList<TLibType> events, procs;
    QList<TLibsExpandState> states;
    bar.LibTypeChangedProc = [&](TLibType type) { procs << type; };
    bar.SetLibType(TLibType::LtIcon);
    EXPECT_EQ(procs, QList<TLibType>{TLibType::LtIcon});
    bar.OnLibTypeChanged = [&](TLibType type) { events << type; };
    // The type is already LtIcon here. The write must still reach the event, while procs keeps its
    // single entry from the first call.
    bar.SetLibType(TLibType::LtIcon);
    EXPECT_EQ(events, QList<TLibType>{TLibType::LtIcon}) << "the same type is announced again";
    EXPECT_EQ(procs.size(), 1) << "only the event when both are set";

    bar.OnLibsExpandStateChageProc = [&](TLibsExpandState state) { states << state; };
    bar.Btn_LayoutClick();
    // The tooltip names what the next click will do: restore while the area is at its largest,
    // maximize while it is normal.
    EXPECT_EQ(bar.Rect_Layout->toolTip(), MessageText(TVellMessageID::msgRestore));
    bar.Btn_LayoutClick();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(states, (QList<TLibsExpandState>{TLibsExpandState::esMax, TLibsExpandState::esNormal}));
    EXPECT_EQ(bar.Rect_Layout->toolTip(), MessageText(TVellMessageID::msgMaximize));
}

// The window's switch tells the bar, the bar calls the handler, and the handler asks the window to
// switch again. Both inner calls must be dropped while the outer one runs; otherwise each would
// announce again and the calls would recurse.
TEST_F(MainWindowShellTest, ASwitchWhileOneRunsIsIgnored)
{
    int announced = 0;
    TMainWindowProbe::LibsButtonBar(*window)->OnLibTypeChanged = [&](TLibType type) {
        ++announced;
        window->SwitchLibPanel(type);
        // Whatever the bar is told meanwhile comes back here and is dropped.
        window->SwitchLibPanel(TLibType::LtMaster);
    };
    window->SwitchLibPanel(TLibType::LtIcon);
    // The outer request wins: LtIcon stays, although LtMaster was asked for last.
    EXPECT_EQ(TMainWindowProbe::CurrentLibType(*window), TLibType::LtIcon);
    EXPECT_EQ(announced, 1);
}

// The options are shared by the whole program, so the two changed values are saved first and put
// back at the end. The checks are all EXPECT, so a failed one does not skip the restoring.
TEST(MainWindowPanels, SizesFollowTheOptions)
{
    TMainLayoutData& view = *AppOption()->MainView();
    const float savedRatio = view.OutlinePanelHeightRadio;
    const bool savedDefault = view.OutlinePanelUseDefaultHeight;
    view.OutlinePanelHeightRadio = 0;
    view.OutlinePanelUseDefaultHeight = false;
    // A ratio of 0 means the default height: 30 % of 1000 is 300, while 30 % of 500 would be 150
    // and is raised to 200.
    EXPECT_EQ(MainWindowRules::OutlineHeight(TLibsExpandState::esNormal, 1000), 300);
    EXPECT_EQ(MainWindowRules::OutlineHeight(TLibsExpandState::esNormal, 500), 200) << "30 %, at least 200";
    // The flag was cleared above, so it is OutlineHeight itself that sets it when it falls back to
    // the default.
    EXPECT_TRUE(view.OutlinePanelUseDefaultHeight);
    view.OutlinePanelHeightRadio = 0.5f;
    view.OutlinePanelUseDefaultHeight = false;
    // A ratio of its own is not raised to 200: half of 300 stays 150. The largest state ignores
    // the ratio and takes the full height, the smallest gives 0.
    EXPECT_EQ(MainWindowRules::OutlineHeight(TLibsExpandState::esNormal, 300), 150);
    EXPECT_EQ(MainWindowRules::OutlineHeight(TLibsExpandState::esMax, 300), 300);
    EXPECT_EQ(MainWindowRules::OutlineHeight(TLibsExpandState::esMin, 300), 0);
    view.OutlinePanelHeightRadio = savedRatio;
    view.OutlinePanelUseDefaultHeight = savedDefault;
}

// The basic components all show at any width of the left panel; the drawer
// of the other groups takes what is left below them.
TEST_F(MainWindowShellTest, TheBasicComponentsAllShowAtAnyPanelWidth)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    auto* basic = window->findChild<QListWidget*>(QStringLiteral("Lst_BasicComs"));
    ASSERT_NE(basic, nullptr);
    ASSERT_GT(basic->count(), 4);
    auto* panels = dynamic_cast<TMainSideLayout*>(window->findChild<QWidget*>(QStringLiteral("Lay_MainPanels")));
    // The cast gives null both for a missing widget and for one of another type, so this one check
    // covers both.
    ASSERT_NE(panels, nullptr);
    for (const int width : {210, 280, 400}) {
        SCOPED_TRACE(width);
        panels->SetPanelWidth(*window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel")), width);
        // The new width must be laid out before the item rectangles are read.
        QCoreApplication::processEvents();
        for (int row = 0; row < basic->count(); ++row)
            EXPECT_TRUE(basic->viewport()->rect().contains(basic->visualItemRect(basic->item(row))))
                << basic->item(row)->text().toStdString();
        // A maximum of 0 means there is nothing to scroll, which backs up the check of the single
        // rectangles.
        EXPECT_EQ(basic->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(MainWindowShellTest, AnOpenedDrawerGroupOutOfRangeFallsBackToTheFirst)
{
    // Set before the second window is built, because the stored index is applied during
    // construction. With seven groups the valid indexes are 0 to 6, so 9 is out of range; the
    // option itself must be corrected too, not just the drawer.
    AppOption()->ComClassifyOpenedIndex = 9;
    TFrm_Main other(std::make_shared<TMainPanelFactory>());
    EXPECT_EQ(other.findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<TVellDrawerGroup*>()->OpenItemIndex(), 0);
    EXPECT_EQ(AppOption()->ComClassifyOpenedIndex, 0);
}

// The name depends on what is selected: the page's title for nothing, the kind for one component,
// the kind with a count for several alike, and a general word with a count for mixed kinds such as
// BT1 and LB1.
TEST_F(MainWindowShellTest, TheSelectionsNameFollowsTheCanvas)
{
    TVellPage* page = DesignedPage();
    ASSERT_EQ(Worker().CurrentPage(), page);
    EXPECT_EQ(SelectionName(), "Sign in") << "nothing selected: the page's title";
    Select({"BT1"});
    EXPECT_EQ(SelectionName(), "Button");
    Select({"BT1", "BT2"});
    EXPECT_EQ(SelectionName(), "Button (2)");
    Select({"BT1", "LB1"});
    EXPECT_EQ(SelectionName(), "Components (2)");
    Select({});
    EXPECT_EQ(SelectionName(), "Sign in");
}

TEST_F(MainWindowShellTest, TheStatusBarNamesProjectPageAndSize)
{
    DesignedPage();
    const QString project = window->ProjectManager()->GetProjectCaption();
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text().startsWith(project + " - ")) << window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text().toStdString();
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text().contains("Sign in"));

    // From here on the text is built directly from made-up parameters, without the window, so each
    // platform's form can be checked alone.
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtWeb;
    // The size is rounded, not cut: 1100.4 becomes 1100 and 799.6 becomes 800. A dash inside the
    // page's title is left as it is.
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home - Cart", QSizeF(1100.4, 799.6)),
              "Shop - Home - Cart [ 1100 x 800 ]");
    params.VellPlatform = TVellPlatform::MtBlank;
    // A blank project shows no size, even though one is passed in.
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home", QSizeF(6000, 6000)), "Shop - Home");
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = QSize(375, 667);
    // The mobile form uses the multiplication sign where the web form has the letter x, so the two
    // expected strings must not be unified.
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home", QSizeF(375, 667)), "Shop - Home [ 375 × 667 ]");
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home", QSizeF(375, 900)), "Shop - Home [ 375 × 900 ]")
        << "a page made taller than its screen";
    // The default size stays 375 by 667 while the orientation changes, so a landscape page of 667
    // by 375 still counts as the project's own size.
    params.ScreenOrientation = TVellScreenOrientation::MoLandscape;
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home", QSizeF(667, 375)), "Shop - Home [ 667 × 375 ]");
    params.ScreenOrientation = TVellScreenOrientation::MoPortrait;
    // Without a default size the text says Custom in place of the measurements.
    params.FDefaultPageSize = QSize(0, 0);
    EXPECT_EQ(TMainManager::PageStatusText(params, "Shop", "Home", QSizeF(375, 900)), "Shop - Home Custom");
}

// Renamed in the tree (F2, the new title, Return), the open page is named
// anew in the status bar and, with nothing selected, beside it.
TEST_F(MainWindowShellTest, TheStatusBarFollowsARenameOfTheOpenPage)
{
    TVellPage* page = DesignedPage();
    // The name label shows the page's title only while nothing is selected, and the last check
    // relies on that.
    Worker().RootGroup()->SelNone(false);
    window->activateWindow();
    // The rename is typed with keys, which need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A fatal failure inside a helper leaves only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(RenameInTree(QStringLiteral("Checkout")));
    ASSERT_EQ(page->Title(), QStringLiteral("Checkout"));
    const QString status = window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text();
    EXPECT_TRUE(status.contains(QStringLiteral("Checkout"))) << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("Sign in"))) << status.toStdString();
    EXPECT_EQ(SelectionName(), QStringLiteral("Checkout"));
}

TEST_F(MainWindowShellTest, ThePageErrorHintShowsOnlyWhileNoPageIsLoaded)
{
    DesignedPage();
    QStringList shown;
    // Records the name of each dialog run through the window and answers it at once, so an
    // unexpected one shows up in the list and does not block the test.
    window->SetDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName();
        return int(mrOk);
    });
    const qsizetype linksBefore = alerts.Links.size();
    TMainWindowProbe::MainManager(*window)->OnPageWorkerError("ErrLoadPage");
    EXPECT_TRUE(shown.isEmpty()) << "a page is on the canvas";
    // Takes the page off the canvas. The next two calls then differ only in the error name, and
    // just ErrLoadPage may bring up the hint.
    Worker().Session().LoadPage(nullptr, false, false);
    TMainWindowProbe::MainManager(*window)->OnPageWorkerError("SomethingElse");
    EXPECT_TRUE(shown.isEmpty());
    TMainWindowProbe::MainManager(*window)->OnPageWorkerError("ErrLoadPage");
    // Asked through the alert service, never with a box of its own.
    EXPECT_TRUE(shown.isEmpty());
    // Counted against the number taken before the first call, so one more entry also proves that
    // the two earlier calls added none. It is an ASSERT because last() needs an entry.
    ASSERT_EQ(alerts.Links.size(), linksBefore + 1);
    EXPECT_TRUE(alerts.Links.last().Text.startsWith("Sorry. Page data error founded.\n"));
    EXPECT_EQ(alerts.Links.last().LinkURL, TURLHelper::SupportURL);
}

// The hint's box as it shows: the support e-mail in the text and the
// support site as the link; in Chinese the link is the chat group's, which
// leads to the group's page, and the support site stands in the text.
TEST_F(MainWindowShellTest, ThePageErrorHintLeadsToSupportOrInChineseToTheChatGroup)
{
    // Puts the shared language state back even when an ASSERT leaves the test early. Declared
    // first, it is destroyed last, after the alert service has been restored.
    struct TEnglishAgain {
        ~TEnglishAgain()
        {
            LanguageManager().SwitchLanguage(QStringLiteral("English"));
            LanguageManager().SetChineseOffered(false);
            TURLHelper::BuildURLs();
        }
    } englishAgain;
    struct TCase {
        const char* Language;
        QString ContactLine;
        QString LinkText;
        QString Opened;
    };
    // Built before the table, because the cases copy the addresses as they stand at that moment.
    TURLHelper::BuildURLs();
    const TCase cases[] = {
        {"English", TURLHelper::SupportEmail, TURLHelper::SupportURL, TURLHelper::SupportURL},
        {"Chinese", TURLHelper::SupportURL, QString::fromUtf8("QQ群"), TURLHelper::JoinChatGroupURL},
    };
    ASSERT_FALSE(TURLHelper::JoinChatGroupURL.isEmpty());
    TDialogAlertService boxes;
    SetAlertService(&boxes);
    // Real boxes replace the recording alerts for this test. The guard is declared after boxes and
    // so runs before boxes is destroyed, which keeps the service from pointing at a dead object.
    const auto scriptedAgain = qScopeGuard([this] { SetAlertService(&alerts); });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language);
        if (QLatin1String(c.Language) == QLatin1String("Chinese")) {
            // Languages are chosen in the File menu with no project open.
            LanguageManager().SetChineseOffered(true);
            ASSERT_TRUE(window->CloseProject(false));
            window->SetLanguageManager(nullptr);
            window->findChild<QAction*>(QStringLiteral("Mu_Language_Chinese"))->trigger();
            ASSERT_TRUE(QTest::qWaitFor([] { return LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese; }, 30000));
        }
        DesignedPage();
        // A page whose component has no kind cannot be built: the user
        // opens it from the page tree.
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* damaged = document.AddPage(document.MainModule(), "Damaged");
        QFile fixture(TestSupport::FixturePath("shell/buttons_and_label_page.xml"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QBuffer bytes;
        // Empties the label's kind in the loaded bytes. The match is literal: if the fixture's
        // attributes change their order or spacing, nothing is replaced, the page stays whole and
        // the wait for the hint fails.
        bytes.setData(fixture.readAll().replace(R"(controlID="LB1" controlTypeID="Label")",
                                                R"(controlID="LB1" controlTypeID="")"));
        bytes.open(QIODevice::ReadOnly);
        damaged->PageDocument()->LoadFromStream(bytes);
        Tree()->LoadProject(true);
        QApplication::processEvents();
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(damaged);
        ASSERT_NE(item, nullptr);
        // Made anew in each round, so exactly one opened address is expected per language.
        TestSupport::TRecordingUrlOpener opener;
        QString text, link;
        // The answer is set up before the click that brings up the box. It copies the texts while
        // the box exists, follows the link, and only then closes the box with Return.
        QxComsTest::AnswerModal<TFrmAlert>([&](TFrmAlert& box) {
            text = box.Lab_Content->text();
            link = box.Layout2->isVisible() ? box.Text_Link->text() : QString();
            QTest::mouseClick(box.Text_Link, Qt::LeftButton);
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        });
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
        // The text filled in by the answer is also the signal that the box has appeared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000)) << "no hint for the damaged page";
        const QStringList lines = text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), 3) << text.toStdString();
        EXPECT_EQ(lines.last().toStdString(), c.ContactLine.toStdString()) << "no contact line ends in a dangling colon";
        EXPECT_EQ(link.toStdString(), c.LinkText.toStdString());
        ASSERT_EQ(opener.Opened.size(), 1);
        EXPECT_EQ(opener.Opened[0].toString().toStdString(), c.Opened.toStdString());
    }
}

} // namespace
