// The main window's canvas follows the page tree: opening a page shows its
// components, and saving the project writes the page being edited back.
#include "RealWindowFixture.h"

#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/utils/UClipboardText.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellRootGroup.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/FormMain.h"
#include "MainWindowProbe.h"
#include "app/UMainPanelFactory.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Exercises the link between the main window's canvas, the page tree, the document and the Edit
// menu. Most tests create a project, add a fixture page straight to the document, reload the tree
// so that it lists the page, and open it there, which puts its components under the page worker's
// root group. From then on commands run through window actions or page change events, and results
// are read from the canvas, the page's XML or the state of the actions. Worker() may be used just
// while a project is open, because closing one leaves the window without a page worker.
class MainWindowCanvasTest : public TRealWindowTest {
protected:
    MainWindowCanvasTest() : TRealWindowTest(QSize(1000, 620)) {}

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    // Lists the IDs in item order, so a comparison checks the stacking order as well as which
    // components are there.
    QString ComIds() const
    {
        QStringList ids;
        for (const TVellComponent* com : Worker().RootGroup()->Items())
            ids << com->ID();
        return ids.join(',');
    }
};

// Takes one page through the full cycle of open, edit, save, close and reopen, and expects the
// moved component at its new place at the end.
TEST_F(MainWindowCanvasTest, OpeningAPageInTheTreeShowsItAndSavingWritesItBack)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(Tree(), nullptr);
    TVellPage* home = Tree()->GetCurrentOpenPage();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Worker().CurrentPage(), home) << "the new project's open page is on the canvas";
    EXPECT_TRUE(window->WorkScrollArea()->isVisible());

    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    // The page object goes with its document when the project closes, so the ID is kept to find
    // the page again in the reopened one.
    const QString designedID = designed->ID();
    // The page was added behind the tree's back; reloading makes the tree know it before OpenPage
    // is asked for it.
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    ASSERT_EQ(Worker().CurrentPage(), designed);
    EXPECT_EQ(ComIds(), "B1,G1,B2");

    // An edit on the canvas, then Save: the page in the file has it.
    Worker().RootGroup()->Items().at(0)->SetPosition(QPointF(44, 55));
    // SetPosition changes the component without an undo record, so the worker has to be told that
    // the page has changed.
    Worker().NoteUnrecordedChange();
    saveDialog.Answer = folder + "/Canvas";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    // The dialog's answer had no extension; saving is expected to add .vd.
    const QString file = folder + "/Canvas.vd";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(alerts.Messages.isEmpty());
    // Lets pending layout and paint events run, so the grabbed picture shows the current canvas.
    QCoreApplication::processEvents();
    TestSupport::SaveImageForReview(window->grab().toImage(), "main_window_with_page_on_canvas");

    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    // From here until a project is open again Worker() would dereference null, so the pointer
    // itself is compared.
    EXPECT_EQ(window->PageWorker(), nullptr) << "the canvas goes with its project";
    EXPECT_FALSE(window->WorkScrollArea()->isVisible());

    openDialog.Answer = file;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(Tree(), nullptr);
    TVellPage* reopened = window->ProjectManager()->Document()->FindPageByID(designedID);
    ASSERT_NE(reopened, nullptr);
    Tree()->OpenPage(reopened);
    ASSERT_EQ(Worker().CurrentPage(), reopened);
    EXPECT_EQ(ComIds(), "B1,G1,B2");
    // The value comes from the file just read, which proves that the save took the canvas state
    // and not the page as it was loaded.
    EXPECT_EQ(Worker().RootGroup()->Items().at(0)->Position(), QPointF(44, 55));
}

// Calls the window's page change handler directly, one mode after another. The events report a
// change; the test alters the document itself where a mode needs it.
TEST_F(MainWindowCanvasTest, PageChangeEventsSaveReloadAndDropTheOpenPage)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    ASSERT_EQ(Worker().CurrentPage(), designed);

    // Only-save writes the canvas into the page and keeps it open.
    Worker().RootGroup()->Items().at(0)->SetPosition(QPointF(7, 8));
    ProjectListener(*window).DoProjectPageChangeEvent(designed, TPageChangeMode::PmOnlySave);
    // Reads the page's own XML, since the canvas would show the new position even if nothing had
    // been written.
    const pugi::xml_node first = designed->PageDocument()->ControlsData().first_child();
    EXPECT_STREQ(first.attribute("x").value(), "7");
    EXPECT_EQ(Worker().CurrentPage(), designed);

    // Reload builds the canvas again from the page.
    designed->PageDocument()->ControlsData().remove_child(first);
    // B1 is still on the canvas but gone from the XML. Reload must read the page without first
    // saving the canvas into it, or B1 would come back.
    ProjectListener(*window).DoProjectPageChangeEvent(designed, TPageChangeMode::PmReload);
    EXPECT_EQ(ComIds(), "G1,B2");

    // Removing another page leaves the canvas; removing the open one empties it.
    TVellPage* other = document.AddPage(document.MainModule(), "Other");
    // The event carries a page other than the open one, so the handler has to compare the two
    // before it empties the canvas.
    ProjectListener(*window).DoProjectPageChangeEvent(other, TPageChangeMode::PmRemove);
    EXPECT_EQ(Worker().CurrentPage(), designed);
    ProjectListener(*window).DoProjectPageChangeEvent(designed, TPageChangeMode::PmRemove);
    EXPECT_EQ(Worker().CurrentPage(), nullptr);
    EXPECT_FALSE(window->WorkScrollArea()->isVisible());
}

// Follows the enabled state of Undo and Redo through an edit, an undo, a redo, a page switch and
// the closing of the project.
TEST_F(MainWindowCanvasTest, EditMenuUndoesAndRedoesTheCanvasHistory)
{
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    EXPECT_EQ(window->Action(QStringLiteral("Act_Undo"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(window->Action(QStringLiteral("Act_Redo"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(window->Action(QStringLiteral("Act_Undo"))->text(), "Undo");
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->title(), "Edit");

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    ASSERT_EQ(Worker().CurrentPage(), designed);
    // Loading the fixture and opening the page must leave no history entry behind.
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Redo"))->isEnabled());

    TVellComponent* b1 = Worker().RootGroup()->Items().at(0);
    const float oldX = b1->X();
    // Unlike a plain SetPosition, this assignment is recorded in the history, which is what gives
    // Undo something to take back.
    ASSERT_TRUE(Worker().AssignComPropValue({b1}, QStringLiteral("X"), 77.0));
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "a recorded change enables Undo at once";
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Redo"))->isEnabled());

    // Saves the canvas into the page before reading x, so each check covers the undo or redo and
    // its way into the stored page. The first child is B1, the component that was changed.
    auto savedX = [&] {
        ProjectListener(*window).DoProjectPageChangeEvent(designed, TPageChangeMode::PmOnlySave);
        return QString::fromUtf8(designed->PageDocument()->ControlsData().first_child().attribute("x").value());
    };
    EXPECT_EQ(savedX(), "77");
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    // Undo brings back the value B1 had before the assignment, and with a single recorded change
    // the history is then at its start: Undo goes off and Redo comes on.
    EXPECT_EQ(savedX(), QString::number(oldX));
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Redo"))->isEnabled());
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(savedX(), "77");
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Redo"))->isEnabled());

    // Another page has its own, empty history; back on this one, Undo returns.
    TVellPage* other = document.AddPage(document.MainModule(), "Other");
    Tree()->LoadProject(true);
    Tree()->OpenPage(other);
    ASSERT_EQ(Worker().CurrentPage(), other);
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    Tree()->OpenPage(designed);
    // The redone change is still there to undo, so the page's history has outlived both the tree
    // reload and the visit to the other page.
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());

    // No page on the canvas: nothing to undo on.
    ASSERT_TRUE(window->CloseProject(false));
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
}

} // namespace

namespace {

// The zoom menu and the ruler switch act on the canvas; the switch is kept
// in the editor options.
TEST_F(MainWindowCanvasTest, ZoomAndRulerCommandsReachTheCanvas)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(window->PageWorker(), nullptr);
    window->Action(QStringLiteral("Act_ZoomIn"))->trigger();
    // A fresh canvas starts at 1.0, and the next step up is 1.25.
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 1.25f);
    window->Action(QStringLiteral("Act_ZoomOut"))->trigger();
    window->Action(QStringLiteral("Act_ZoomOut"))->trigger();
    // The two steps down go from 1.25 to 1.0 and then to 0.8, so zooming out retraces the steps of
    // zooming in.
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 0.8f);
    window->Action(QStringLiteral("Act_ZoomNone"))->trigger();
    EXPECT_FLOAT_EQ(Worker().GetScaleValue(), 1.0f);

    // The starting state comes from the stored options, so the test reads it and expects the
    // opposite instead of assuming a value.
    const bool shown = window->WorkContainer()->IsShowRuler();
    window->Action(QStringLiteral("Act_ShowRuler"))->trigger();
    EXPECT_EQ(window->WorkContainer()->IsShowRuler(), !shown);
    EXPECT_EQ(AppOption()->Worker()->IsShowRuler, !shown);
    // The second switch also puts the stored option back, so later tests find it as it was.
    window->Action(QStringLiteral("Act_ShowRuler"))->trigger();
    EXPECT_EQ(AppOption()->Worker()->IsShowRuler, shown);
}

} // namespace

namespace {

// Copy and paste, and making and dissolving a master, reach the canvas
// through the Edit menu.
TEST_F(MainWindowCanvasTest, EditMenuClipboardAndMasterCommandsReachTheCanvas)
{
    // Compared with Qt's standard keys, whose actual combination depends on the platform.
    EXPECT_EQ(window->Action(QStringLiteral("Act_CopyCom"))->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(window->Action(QStringLiteral("Act_PasteCom"))->shortcut(), QKeySequence(QKeySequence::Paste));
    EXPECT_EQ(window->Action(QStringLiteral("Act_CutCom"))->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(window->Action(QStringLiteral("Act_CopyCom"))->text(), "Copy");
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->actions().contains(window->Action(QStringLiteral("Act_Master"))));

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    ASSERT_EQ(Worker().CurrentPage(), designed);
    // Counted before the paste, so the later checks do not depend on how many components the
    // fixture holds.
    const int count = int(Worker().RootGroup()->Items().size());

    TVellGroup* root = Worker().RootGroup();
    root->SelOneItem(root->Items().last());
    window->Action(QStringLiteral("Act_CopyCom"))->trigger();
    window->Action(QStringLiteral("Act_PasteCom"))->trigger();
    // Pasting adds one component beside the copied one, and it must be recorded for Undo.
    EXPECT_EQ(Worker().RootGroup()->Items().size(), count + 1);
    EXPECT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());

    root->SelOneItem(root->Items().last());
    window->Action(QStringLiteral("Act_Master"))->trigger();
    EXPECT_EQ(root->Items().last()->TypeID(), "Master");
    // No selection is made in between: the new master has to stay selected for this command to
    // find it.
    window->Action(QStringLiteral("Act_UnMaster"))->trigger();
    // One component became one master and then one component again, so the count is still just the
    // pasted one more than at the start.
    EXPECT_EQ(Worker().RootGroup()->Items().size(), count + 1);
    EXPECT_NE(root->Items().last()->TypeID(), "Master");
    // The clipboard outlives the window, so the copied component is removed from it.
    SetClipboardText(QString());
}

// Takes the Group and Edit group actions through both of their meanings, which depend on the
// selection and on the group being edited.
TEST_F(MainWindowCanvasTest, EditMenuGroupsUngroupsAndEntersGroupsThroughTheFacade)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    ASSERT_EQ(ComIds(), "B1,G1,B2");
    EXPECT_EQ(window->Action(QStringLiteral("Act_Group"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(window->Action(QStringLiteral("Act_EditGroup"))->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->actions().contains(window->Action(QStringLiteral("Act_Group"))));
    EXPECT_EQ(window->Action(QStringLiteral("Act_Group"))->text(), "Group");

    TVellGroup* root = Worker().RootGroup();
    // Builds the selection by ID inside the root group. SelCurrentItems runs last, when the list
    // is complete, so that the actions see the final selection.
    auto select = [&](const QStringList& ids) {
        root->SelNone(false);
        for (const QString& id : ids)
            root->AddComToSelItems(root->GetComByID(id, false));
        root->SelCurrentItems();
    };
    select({"B1", "B2"});
    window->Action(QStringLiteral("Act_Group"))->trigger();
    // Three items become two: G1 and the new group holding B1 and B2.
    ASSERT_EQ(root->Items().size(), 2);
    EXPECT_TRUE(designed->IsModified());
    // The new group is selected: the same action now ungroups it.
    EXPECT_EQ(window->Action(QStringLiteral("Act_Group"))->text(), "Ungroup");
    window->Action(QStringLiteral("Act_Group"))->trigger();
    // The fixture's order was B1, G1, B2. The two members come back side by side after G1, so
    // ungrouping does not restore B1's old place below it.
    EXPECT_EQ(ComIds(), "G1,B1,B2");

    select({"G1"});
    window->Action(QStringLiteral("Act_EditGroup"))->trigger();
    // Entering a group makes it the worker's active group while the root stays the same, and the
    // action's text turns to its opposite.
    EXPECT_EQ(Worker().ActiveGroup(), root->GetComByID("G1", false));
    EXPECT_EQ(window->Action(QStringLiteral("Act_EditGroup"))->text(), "End editing");
    // The same action leaves the group again, and the root becomes the active group.
    window->Action(QStringLiteral("Act_EditGroup"))->trigger();
    EXPECT_EQ(Worker().ActiveGroup(), root);

    // Closing the project takes the canvas away from the facade too.
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    // There is nothing left to compare here; the test passes if the command returns without
    // touching the closed canvas. The root pointer belongs to the closed page and must not be used
    // any more.
    window->Action(QStringLiteral("Act_Group"))->trigger();
}

} // namespace
