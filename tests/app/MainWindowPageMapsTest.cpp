// The mind map and the export-tree dialog reached from the real main window.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"

#include "ui/mindmap/FormExportTree.h"
#include "ui/mindmap/FrameMindMap.h"
#include "ui/mindmap/UMindMapCanvas.h"
#include "ui/mindmap/UMindMapPresenter.h"
#include "base/options/UAppStatus.h"
#include "model/mindmap/UMindMapWriteBack.h"
#include "app/UMainPageMaps.h"
#include "base/options/UPlotvaneOptions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace {

// Makes the document's nodes, refusing new pages while Refusals lasts.
class TRefusingMaker : public UMindMapContent::IMapNodeMaker {
public:
    // The count is held by reference, so a test can change it after the map already owns this
    // maker; the variable must outlive the maker.
    TRefusingMaker(TVellAbstractDocument& document, int& refusals) : FReal(document), FRefusals(refusals) {}
    std::unique_ptr<TVellAbstractNode> NewNode(TNodeDataType type, const QString& title) override
    {
        // A null node is the refusal, and each one uses up a count. With refusals at 1 the first
        // call returns null and the second makes a real node, which lets a retry succeed without
        // the test stepping in.
        if (FRefusals > 0) {
            --FRefusals;
            return nullptr;
        }
        return FReal.NewNode(type, title);
    }
    // Copies are passed on whatever the count is, so only newly made nodes can make a write-back
    // fail.
    std::unique_ptr<TVellAbstractNode> CopyNode(TVellAbstractNode& source) override { return FReal.CopyNode(source); }

private:
    UMindMapContent::TDocumentNodeMaker FReal;
    int& FRefusals;
};

// Runs the tests in a 1000 by 620 window and holds what the write-back tests share: the page that
// receives the new child and the number of refusals still to come.
class MainWindowPageMapsTest : public TRealWindowTest {
protected:
    MainWindowPageMapsTest() : TRealWindowTest(QSize(1000, 620)) {}

    // Finds the first node with this title in ForEach order, scrolls its centre into view and
    // returns that centre in the map's own unscaled coordinates. A node at X 100 with width 80
    // gives x 140. The result fits a click on the surface only at 100% zoom; the zoom test goes
    // through NodeRect and mapFrom instead.
    QPoint NodeCentre(UMindMapContent::TMindMapCanvas& canvas, const QString& title)
    {
        UMindMapContent::TMapNode* found = nullptr;
        canvas.Model().RootNode()->ForEach([&](UMindMapContent::TMapNode& node) {
            if (!found && node.Title == title) {
                found = &node;
            }
        });
        EXPECT_TRUE(found) << qPrintable(title);
        canvas.ensureVisible(int(found->X + found->Width / 2), int(found->Y + found->Height / 2), 60, 60);
        return QPoint(int(found->X + found->Width / 2), int(found->Y + found->Height / 2));
    }

    // The mind map opened from its button on a project of two pages, with a
    // new page added in the map below "About"; its write-back refuses new
    // pages while refusals lasts.
    TMindMapPresenter& OpenMapWithANewPage()
    {
        OpenFixturePage("Start");
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        // The page goes straight into the document, behind the tree's back, so the tree is
        // reloaded and the actions updated before the map is opened.
        about = document.AddPage(document.MainModule(), "About");
        Tree()->LoadProject(true);
        window->ActionListUpdate();
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap")), Qt::LeftButton);
        TMindMapPresenter& map = *TMainWindowProbe::PageMaps(*window)->MindMap();
        // The presenter exists only once the map is open, so the maker is swapped here, before any
        // write-back. The lambda captures the fixture, so the maker counts down the same refusals
        // member that the tests set later.
        map.MakeNodeMaker = [this](TVellAbstractDocument& doc) { return std::make_unique<TRefusingMaker>(doc, refusals); };
        UMindMapContent::TMindMapCanvas& canvas = *map.Canvas();
        // The new child goes below the selected node, so "About" has to be clicked first.
        QTest::mouseClick(canvas.Surface(), Qt::LeftButton, {}, NodeCentre(canvas, "About"));
        map.ExecuteAction(UMindMapContent::TMindMapAction::maNewChild);
        EXPECT_TRUE(map.Model().IsModified());
        return map;
    }
    // Counts by walking the model from its root. The result is meant for comparing two states of
    // one map, not as a number of pages in the project.
    int MapNodes(TMindMapPresenter& map)
    {
        int count = 0;
        map.Model().RootNode()->ForEach([&count](UMindMapContent::TMapNode&) { ++count; });
        return count;
    }

    // Set by OpenMapWithANewPage and null until then. Some tests declare a local of the same name,
    // which hides this one.
    TVellPage* about = nullptr;
    // Zero lets every page be made. Tests raise it just before the close they want to fail.
    int refusals = 0;
};

} // namespace

// A write-back that fails loses nothing: the user tries again, gives the
// map's changes up, or goes back to the map with them.
TEST_F(MainWindowPageMapsTest, FailedWriteBackKeepsTheMapAndOffersRetryOrDiscard)
{
    TMindMapPresenter& map = OpenMapWithANewPage();
    // Taken after the new page was added, so an equal count later shows that the unsaved page is
    // still in the map.
    const int nodes = MapNodes(map);
    QWidget* surface = map.Canvas()->Surface();

    // Back to the map: it stays open with its new page, the project untouched.
    refusals = 1;
    // The answer has to be queued before the key press, because the question is asked and answered
    // inside it.
    alerts.MessageAnswers = {mrCancel};
    QTest::keyClick(surface, Qt::Key_Escape);
    // Stops the test here if nothing was asked, since the next line reads the first message.
    ASSERT_EQ(alerts.Messages.size(), 1);
    const TAlertMessageRequest& asked = alerts.Messages.at(0);
    EXPECT_TRUE(asked.Buttons.Contains(TDialogButtonType::BtYes) && asked.Buttons.Contains(TDialogButtonType::BtNo) &&
                asked.Buttons.Contains(TDialogButtonType::BtCancel));
    EXPECT_TRUE(asked.Text.contains("could not be written")) << qPrintable(asked.Text);
    // Closing may finish through the event loop, so pending events run first; a map that was
    // wrongly going away would be gone before the checks below.
    QApplication::processEvents();
    // Comparing the address shows that the same presenter stayed, not that another map was opened
    // in its place.
    ASSERT_EQ(TMainWindowProbe::PageMaps(*window)->MindMap(), &map);
    EXPECT_TRUE(map.ViewControl()->isVisible());
    EXPECT_EQ(MapNodes(map), nodes);
    EXPECT_FALSE(map.Canvas()->Readonly) << "the map can be edited again";
    EXPECT_EQ(about->ChildCount(), 0);
    // The suspended status lasts as long as the map is open, and returns to normal only after it
    // has closed.
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asSuspend);

    // Trying again after one more refusal writes the map.
    refusals = 1;
    alerts.MessageAnswers = {mrYes};
    QTest::keyClick(surface, Qt::Key_Escape);
    // Messages add up over the whole test: one from the cancelled attempt and one from this one.
    // The single refusal is spent on the first try, so the retry after Yes succeeds and asks
    // nothing more.
    EXPECT_EQ(alerts.Messages.size(), 2);
    // The map goes away some time after the key press, so the test waits for it. The map and
    // surface variables must not be used past this point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(TMainWindowProbe::PageMaps(*window)->MindMap() == nullptr); }));
    EXPECT_EQ(about->ChildCount(), 1);
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
}

TEST_F(MainWindowPageMapsTest, DiscardingAFailedWriteBackClosesTheMapAndLeavesTheProject)
{
    OpenMapWithANewPage();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    // Counted with "About" already in the document, so any page left behind by the failed
    // write-back would show as a difference.
    const int pagesBefore = document.GetAllPages().size();
    // Far more refusals than the test can use up, so the map cannot close by being written; only
    // the No answer can close it.
    refusals = 100;
    alerts.MessageAnswers = {mrNo};
    QTest::keyClick(TMainWindowProbe::PageMaps(*window)->MindMap()->Canvas()->Surface(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(TMainWindowProbe::PageMaps(*window)->MindMap() == nullptr); }));
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(document.GetAllPages().size(), pagesBefore);
    EXPECT_EQ(about->ChildCount(), 0);
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asNormal);
}

// The window's close button closes the map first, as the map's own button
// would, and then the window as usual; a map that stays keeps the window.
TEST_F(MainWindowPageMapsTest, ClosingTheWindowClosesTheMapFirst)
{
    TMindMapPresenter& map = OpenMapWithANewPage();

    refusals = 100;
    alerts.MessageAnswers = {mrCancel};
    // QWidget::close returns false when the close event is ignored, which is how a map that stays
    // keeps the window open.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(TMainWindowProbe::PageMaps(*window)->MindMap(), &map);
    EXPECT_TRUE(map.ViewControl()->isVisible());

    // Written this time; the project's own question follows, and Cancel
    // keeps the window with the map's change in the project.
    refusals = 0;
    // One answer is enough: with no refusals the write-back asks nothing, and Cancel goes to the
    // project's question.
    alerts.MessageAnswers = {mrCancel};
    EXPECT_FALSE(window->close());
    // Checked without waiting, unlike after Escape: the map must be gone by the time close
    // returns, because the project's question comes after it.
    EXPECT_EQ(TMainWindowProbe::PageMaps(*window)->MindMap(), nullptr);
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages.at(1).Text, MessageText(TVellMessageID::msgMainSaveProjectQuery));
    EXPECT_EQ(about->ChildCount(), 1);
    EXPECT_NE(window->ProjectManager(), nullptr);

    // With the flow chart open the close goes through to the project's question.
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
    window->ActionListUpdate();
    window->Action("Act_ShowFlowChart")->trigger();
    EXPECT_EQ(AppStatusManager()->AppStatus(), TVellAppStatus::asSuspend);
    // No answers the question about saving the project, so the window closes and the project
    // manager is gone afterwards.
    alerts.MessageAnswers = {mrNo};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->ProjectManager(), nullptr);
}

TEST_F(MainWindowPageMapsTest, MindMapCoversTheWindowAndWritesBackOnEscape)
{
    OpenFixturePage("Start");
    FillMixedPage(24);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    // This local hides the fixture's member. The test opens the map itself and leaves its node
    // maker alone, so no refusals are involved.
    TVellPage* about = document.AddPage(document.MainModule(), "About");
    Tree()->LoadProject(true);
    window->ActionListUpdate();
    QAction* mindMap = window->Action("Act_MindMap");
    ASSERT_TRUE(mindMap->isEnabled());
    // The project panel's button is where the user finds the command.
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    TMindMapPresenter* map = TMainWindowProbe::PageMaps(*window)->MindMap();
    ASSERT_TRUE(map);
    // The view's geometry is relative to its parent, so equality with the window's rect means it
    // starts at 0, 0 and fills the whole client area.
    EXPECT_EQ(map->ViewControl()->geometry(), window->rect());
    EXPECT_TRUE(map->ViewControl()->isVisible());

    UMindMapContent::TMindMapCanvas& canvas = *map->Canvas();
    QWidget* surface = canvas.Surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, NodeCentre(canvas, "About"));
    ASSERT_EQ(canvas.Model().SelNode()->Title, "About");
    // Shortcuts of the window rest: Delete does not reach the page.
    EXPECT_FALSE(window->Action("Act_DeleteCom")->isEnabled() && window->Action("Act_DeleteCom")->shortcut() == QKeySequence::Delete);
    // Tab on the selected node adds a child and opens its title for editing at once.
    QTest::keyClick(surface, Qt::Key_Tab);
    ASSERT_TRUE(canvas.TitleEditor()->isVisible());
    // Selecting the default title makes the typed text replace it instead of being added to it.
    canvas.TitleEditor()->selectAll();
    QTest::keyClicks(canvas.TitleEditor(), "Details");
    // Return ends the title edit first, so that the Escape that follows goes to the map and closes
    // it.
    QTest::keyClick(canvas.TitleEditor(), Qt::Key_Return);
    QTest::keyClick(surface, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(TMainWindowProbe::PageMaps(*window)->MindMap() == nullptr); }));

    // Must hold before the first child is read on the next line.
    ASSERT_EQ(about->ChildCount(), 1);
    TVellAbstractNode* details = about->AllNodeItems().at(0);
    EXPECT_EQ(details->Title(), "Details");
    EXPECT_TRUE(Tree()->FindTreeViewItem(details)); // the tree was reloaded
    EXPECT_TRUE(document.IsModified());
}

// The page the user clicks on the mind map, while the map has the keys, is
// outlined in its stroke darkened by 30%: the blue theme strokes pages in
// 0x73A1BF, so the outline is 0x73A1BF with each channel times 0.7.
TEST_F(MainWindowPageMapsTest, TheFocusedPageIsOutlinedInItsStrokeDarkened)
{
    OpenFixturePage("Start");
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    document.AddPage(document.MainModule(), "About");
    Tree()->LoadProject(true);
    window->ActionListUpdate();
    // Focus lives in the active window only.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The theme is an application-wide option. It is set only while the map opens, and put back
    // before the first assertion that could end the test, so later tests do not inherit it.
    const QString themeBefore = AppOption()->MindMap()->Theme;
    AppOption()->MindMap()->Theme = QStringLiteral("wtBlue");
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap")), Qt::LeftButton);
    TMindMapPresenter* map = TMainWindowProbe::PageMaps(*window)->MindMap();
    AppOption()->MindMap()->Theme = themeBefore;
    ASSERT_TRUE(map);
    UMindMapContent::TMindMapCanvas& canvas = *map->Canvas();
    QTest::mouseClick(canvas.Surface(), Qt::LeftButton, {}, NodeCentre(canvas, "About"));
    const UMindMapContent::TMapNode* about = canvas.Model().SelNode();
    ASSERT_TRUE(about && about->Title == "About");
    // The darkened outline needs keyboard focus as well as selection, so a lack of focus is
    // reported here and not as a wrong colour below.
    ASSERT_TRUE(canvas.Surface()->hasFocus());

    // 0x73 * 0.7 = 80.5, 0xA1 * 0.7 = 112.7, 0xBF * 0.7 = 133.7.
    const QColor expected(80, 113, 134);
    const QImage shot = canvas.grab().toImage();
    TestSupport::SaveImageForReview(shot, "mind_map_focused_page");
    const QRect node = canvas.NodeRect(about);
    // The 2-pixel outline runs along the node's edge: the pixel nearest the
    // expected colour in a few pixels across each side's middle.
    const auto nearestAcross = [&](QPoint from, QPoint step) {
        // Larger than any channel difference, which is at most 255, so the first sample is always
        // taken.
        int best = 1000;
        QColor found;
        // Five samples, from one pixel outside the edge to three inside. For a left edge at x 100
        // they are 99 to 103, which leaves room for the outline to fall slightly to either side.
        for (int i = -1; i <= 3; ++i) {
            const QColor c = shot.pixelColor(from + step * i);
            // The distance is the largest difference in any one channel: (82, 113, 130) against
            // (80, 113, 134) gives 4.
            const int off = std::max({std::abs(c.red() - expected.red()), std::abs(c.green() - expected.green()),
                                      std::abs(c.blue() - expected.blue())});
            if (off < best) {
                best = off;
                found = c;
            }
        }
        return found;
    };
    // Each step points into the node. QRect's right and bottom are its last pixels, so all four
    // sides start on an edge pixel of the node.
    const struct {
        const char* Side;
        QPoint From;
        QPoint Step;
    } sides[] = {{"left", QPoint(node.left(), node.center().y()), QPoint(1, 0)},
                 {"top", QPoint(node.center().x(), node.top()), QPoint(0, 1)},
                 {"right", QPoint(node.right(), node.center().y()), QPoint(-1, 0)},
                 {"bottom", QPoint(node.center().x(), node.bottom()), QPoint(0, -1)}};
    for (const auto& side : sides) {
        const QColor seen = nearestAcross(side.From, side.Step);
        // A tolerance of one covers rounding: 80.5 may be drawn as 80 or 81.
        EXPECT_NEAR(seen.red(), expected.red(), 1) << side.Side << " " << qPrintable(seen.name());
        EXPECT_NEAR(seen.green(), expected.green(), 1) << side.Side << " " << qPrintable(seen.name());
        EXPECT_NEAR(seen.blue(), expected.blue(), 1) << side.Side << " " << qPrintable(seen.name());
    }
}

TEST_F(MainWindowPageMapsTest, ExportTreeOpensItsDialogOnTheProject)
{
    OpenFixturePage("Start");
    window->ActionListUpdate();
    QAction* exportTree = window->Action("Act_ExportTree");
    ASSERT_TRUE(exportTree->isEnabled());
    QString preview;
    // The runner stands in for showing the dialog and is called during the trigger below, so the
    // preview is filled when trigger returns. If another dialog came up, the preview would stay
    // empty and the checks would fail.
    window->SetDialogRunner([&](QDialog& dialog) {
        if (auto* tree = dynamic_cast<TFrm_ExportTree*>(&dialog)) {
            // The enum value serves as the row number, so the list must keep the order of
            // TExportKind. The kind is chosen before the preview is read.
            tree->KindList()->setCurrentRow(int(TExportKind::etText));
            preview = tree->findChild<QPlainTextEdit*>()->toPlainText();
        }
        return 0;
    });
    exportTree->trigger();
    const QString main = window->ProjectManager()->Document()->MainModule()->Title();
    // In the text form a module stands in brackets on its own line and a page below it is indented
    // by a tab, with "Start" as the last line here.
    EXPECT_TRUE(preview.startsWith("[" + main + "]\n")) << qPrintable(preview);
    EXPECT_TRUE(preview.endsWith("\tStart\n")) << qPrintable(preview);
}

TEST_F(MainWindowPageMapsTest, MindMapZoomsFromItsButtonsAndFollowsTheWindowSize)
{
    OpenFixturePage("Start");
    FillMixedPage(24);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    document.AddPage(document.MainModule(), "About");
    Tree()->LoadProject(true);
    window->ActionListUpdate();
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap")), Qt::LeftButton);
    TMindMapPresenter* map = TMainWindowProbe::PageMaps(*window)->MindMap();
    ASSERT_TRUE(map);
    auto* frame = dynamic_cast<TFrame_MindMap*>(map->ViewControl());
    ASSERT_TRUE(frame);
    UMindMapContent::TMindMapCanvas& canvas = *map->Canvas();
    // Taken before zooming, as the 100% size that the new width is measured against.
    const QSize before = canvas.Surface()->size();
    QTest::mouseClick(frame->ZoomInButton(), Qt::LeftButton);
    QTest::mouseClick(frame->ZoomInButton(), Qt::LeftButton);
    // Two clicks lead from 100% to 120%. A surface 1000 pixels wide must then be 1200, give or
    // take 2 for rounding.
    EXPECT_EQ(frame->ScaleText()->text(), "120%");
    EXPECT_NEAR(canvas.Surface()->width(), before.width() * 1.2, 2);
    // A click where the node is drawn now selects it.
    UMindMapContent::TMapNode* about = nullptr;
    canvas.Model().RootNode()->ForEach([&](UMindMapContent::TMapNode& node) {
        if (node.Title == "About") {
            about = &node;
        }
    });
    ASSERT_TRUE(about);
    // NodeRect gives the place in the canvas as shown, with zoom and scrolling applied; mapFrom
    // then turns it into the surface's coordinates for the click.
    const QPoint shown = canvas.NodeRect(about).center();
    QTest::mouseClick(canvas.Surface(), Qt::LeftButton, {}, canvas.Surface()->mapFrom(&canvas, shown));
    EXPECT_EQ(canvas.Model().SelNode(), about);
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, "main_window_mindmap_zoomed");
    // The node is drawn where it was hit: its title's ink is there.
    const QRect drawn(canvas.mapTo(window.get(), canvas.NodeRect(about).topLeft()), canvas.NodeRect(about).size());
    int ink = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            // Pixels darker than mid-grey count as ink, so a node left blank or drawn elsewhere
            // falls short of the threshold below.
            ink += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);

    // The map covers the window at any size.
    window->resize(1100, 700);
    // Lets the resize reach the map before its geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(frame->geometry(), window->rect());
    QTest::mouseClick(frame->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(TMainWindowProbe::PageMaps(*window)->MindMap() == nullptr); }));
    // The actions are worked out again now that the map is gone; only then does the enabled state
    // tell something.
    window->ActionListUpdate();
    EXPECT_TRUE(window->Action("Act_MindMap")->isEnabled()) << "the window has its commands back";
}

TEST_F(MainWindowPageMapsTest, ExportTreeOfTheSelectionStartsAtThePageClickedInTheProjectTree)
{
    OpenFixturePage("Start");
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    // "Shop" holds only "Cart", while "Start" lies outside it, so an export of the selection can
    // be told from one of the whole project.
    TVellAbstractNode* shop = document.AddModule(document.MainModule(), "Shop");
    document.AddPage(shop, "Cart");
    Tree()->LoadProject(true);
    // The reloaded tree is laid out first, so that the item's rectangle used for the click is up
    // to date.
    QApplication::processEvents();
    TVellTreeViewItem* item = Tree()->FindTreeViewItem(shop);
    ASSERT_TRUE(item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
    QString preview;
    window->SetDialogRunner([&](QDialog& dialog) {
        if (auto* tree = dynamic_cast<TFrm_ExportTree*>(&dialog)) {
            tree->KindList()->setCurrentRow(int(TExportKind::etText));
            // Switches from the whole project to the selection; the preview has to be read after
            // this click.
            tree->SelectionScope()->click();
            preview = tree->findChild<QPlainTextEdit*>()->toPlainText();
        }
        return 0;
    });
    window->ActionListUpdate();
    window->Action("Act_ExportTree")->trigger();
    // The export begins with the clicked module itself, not with the main module above it.
    EXPECT_TRUE(preview.startsWith("[Shop]\n")) << qPrintable(preview);
    EXPECT_TRUE(preview.contains("Cart")) << qPrintable(preview);
    EXPECT_FALSE(preview.contains("Start")) << qPrintable(preview);
}
