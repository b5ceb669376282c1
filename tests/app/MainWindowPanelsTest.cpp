// The main window with the program's own panels: no fake tree anywhere.
#include "RealWindowFixture.h"

#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "common/TestSupport.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/FormMain.h"
#include "app/UMainPanelFactory.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

// Drives a real main window through its menu commands and checks the project tree, the window
// state and the files on disk after each step. Trigger runs a command, KeepProposedTitle ends the
// title editing that a new item starts, and Captions reads the tree for comparison. The first test
// is one long sequence in which later steps depend on the file and captions left by earlier ones.
// The second builds its document directly, loads it into the tree and grabs a picture of the
// window.
class MainWindowPanelsTest : public TRealWindowTest {
protected:
    MainWindowPanelsTest() : TRealWindowTest(QSize(900, 560)) {}

    // Through the menus, as the user would: a menu's items are brought up to
    // date when it opens.
    void Trigger(QAction* action)
    {
        // Calling trigger() on an action opens no menu, so the signal is sent by hand. Only menus
        // directly on the menu bar get it; submenus do not.
        for (QAction* top : window->menuBar()->actions()) {
            if (QMenu* menu = top->menu())
                Q_EMIT menu->aboutToShow();
        }
        // QAction::trigger() does nothing on a disabled action, so without this check the command
        // would be skipped silently. A failure here leaves only Trigger; the calling test runs on.
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
    }


    QStringList Captions() const
    {
        QStringList captions;
        for (TVellTreeViewItem* item : Tree()->ItemsInDisplayOrder())
            captions << item->Caption();
        return captions;
    }

    // The new item starts renaming; the user keeps the proposed title.
    void KeepProposedTitle()
    {
        // Does nothing when no item is selected or the selected one is not being edited.
        if (TVellTreeViewItem* item = Tree()->Selected(); item && item->IsEditStatus())
            item->EditorEnter();
    }

};

// The panels' classes have no meta-object of their own, so findChild<T*>
// would take any widget for them: the dynamic type decides.
template <class T>
T* FindWidget(QObject* root)
{
    // The search covers descendants at every depth but not root itself, and the first match wins.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(widget))
            return found;
    return nullptr;
}

TEST_F(MainWindowPanelsTest, TheRealPanelsShowTheProjectAndTheFileCommandsWorkThroughThem)
{
    Trigger(window->Action(QStringLiteral("Act_ProjectNew")));
    ASSERT_NE(Tree(), nullptr) << "the tree is the program's own";
    QWidget* layTree = window->findChild<QWidget*>("Lay_Tree");
    EXPECT_TRUE(layTree->isAncestorOf(Tree())) << "inside the project panel's tree area";
    EXPECT_NE(FindWidget<TFrame_MasterDisplay>(window.get()), nullptr);
    EXPECT_NE(FindWidget<TFrame_TrashDisplay>(window.get()), nullptr);
    const QString home = TProjectManager::GetDefaultHomePageName();
    EXPECT_EQ(Captions(), (QStringList{TProjectManager::GetDefaultProjectName() + " (1)", home}));
    EXPECT_EQ(Tree()->GetCurrentOpenPage()->Title(), home);

    // A folder after the open page, and a page inside the new folder.
    Trigger(window->findChild<QAction*>(QStringLiteral("Act_NewModule")));
    KeepProposedTitle();
    Trigger(window->findChild<QAction*>(QStringLiteral("Act_NewPage")));
    KeepProposedTitle();
    Trigger(window->findChild<QAction*>(QStringLiteral("Act_NewChildPage")));
    KeepProposedTitle();
    QStringList built = Captions();
    // Five rows: the project, the home page, the folder, the page in it and that page's child.
    ASSERT_EQ(built.size(), 5);
    // The number counts pages at every depth below: the page and its child give 2 here, and the
    // home page makes it 3 for the project.
    EXPECT_EQ(built[2], "Folder (2)");

    // The answer must be set before the command, which asks for the name while it runs. It has no
    // extension; the saved file ends in .vd.
    saveDialog.Answer = folder + "/Shop";
    Trigger(window->Action(QStringLiteral("Act_ProjectSave")));
    const QString file = folder + "/Shop.vd";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Tree()->GetProjectStatus(), TProjectStatus::psNormal);
    for (TVellTreeViewItem* item : Tree()->ItemsInDisplayOrder())
        EXPECT_FALSE(item->IsModified()) << "saved: " << item->Caption().toStdString();
    EXPECT_TRUE(alerts.Messages.isEmpty());

    Trigger(window->Action(QStringLiteral("Act_ProjectClose")));
    EXPECT_EQ(window->ProjectManager(), nullptr);
    // Lay_Tree itself outlives the project, so the pointer found earlier still serves as the root
    // of this search.
    EXPECT_EQ(FindWidget<TVellTreeView>(layTree), nullptr) << "the panels go with the project";

    openDialog.Answer = file;
    Trigger(window->Action(QStringLiteral("Act_ProjectOpen")));
    ASSERT_NE(Tree(), nullptr);
    // An opened project is named after its file.
    built[0] = "Shop (3)";
    // Joined into one string, so that a failure prints both trees in full.
    EXPECT_EQ(Captions().join(" | ").toStdString(), built.join(" | ").toStdString())
        << "the file holds the tree as it was built";

    // Reload reads the file again: the unsaved rename is gone.
    window->ProjectManager()->Document()->MainModule()->SetTitle("Renamed in memory");
    Trigger(window->findChild<QAction*>(QStringLiteral("Act_ProjectReload")));
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Captions().join(" | ").toStdString(), built.join(" | ").toStdString());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(Tree()->actions().isEmpty()) << "the tree keeps its pop-up menu across the reload";

    saveDialog.Answer = folder + "/Copy";
    Trigger(window->Action(QStringLiteral("Act_ProjectSaveAs")));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Copy.vd"));
    // After Save As the project is tied to the copy, no longer to Shop.vd.
    EXPECT_EQ(window->ProjectManager()->FileName(), folder + "/Copy.vd");
    EXPECT_TRUE(alerts.Messages.isEmpty());
}

TEST_F(MainWindowPanelsTest, WindowWithAProjectOfModulesAndPagesRendersForReview)
{
    Trigger(window->Action(QStringLiteral("Act_ProjectNew")));
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    document.ProjectParam().Params.FIsShowIndexTitle = true;
    TVellAbstractNode* main = document.MainModule();
    TVellModule* shop = document.AddModule(main, "Shop");
    document.AddPage(shop, "Cart");
    document.AddPage(shop, "Checkout")->SetIsShowNode(false);
    TVellModule* account = document.AddModule(main, "Account");
    TVellPage* profile = document.AddPage(account, "Profile");
    document.AddPage(profile, "Settings");
    document.AddPage(main, "About")->SetPageStatus(TVellPageStatus::psGreen);
    // These are the four nodes that were given children; the flags are set before the tree loads
    // the document.
    for (TVellAbstractNode* node : TVellNodeList{main, shop, account, profile})
        node->SetIsExpanded(true);
    // The nodes were added straight to the document, so the tree is loaded again before a page is
    // opened through it.
    Tree()->LoadProject(true);
    Tree()->OpenPage(profile);
    document.MasterModule();
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    TestSupport::SaveImageForReview(window->grab().toImage(), "main_window_with_project_tree");
    // The picture is only saved, not compared; this is the one result the test checks itself.
    EXPECT_EQ(Tree()->GetCurrentOpenPage(), profile);
}

} // namespace
