
/*
 * Drives the main window the way a user does, by triggering its menu actions, and checks the
 * resulting project, window title, files on disk and messages. The fixture builds the window with
 * a stub page tree in place of the real panels, and with scripted dialogs and alerts, so a test
 * sets the next answer first and then triggers the action that asks for it. Most tests start from
 * a new project or from one saved into a temporary folder, then close, reopen, reload or replace
 * it. The message texts, the project manager factory and the project history are reached outside
 * the fixture, so it sets them up for each test.
 */
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/UDialogFormBase.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "common/TestSupport.h"
#include "app/FormMain.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace {

// A page tree that only says it is ready: the manager saves only with one.
class TIdleTree : public QWidget, public IProjectDisplay {
public:
    explicit TIdleTree(QWidget* parent) : QWidget(parent) {}
    bool CanExecuteAction(TProjectAction) override { return false; }
    QVariant ExecuteAction(TProjectAction, const QVariant&) override { return {}; }
    void DisplayThumbInZoomer(TVellAbstractNode*, const QRectF&) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage*) override {}
    void OpenPage(const QString&) override {}
    void EnsurePageVisualArea(TVellPage*) override {}
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 0; }
    void UpdatePageModified(TVellAbstractNode*) override {}
    void LoadProject(bool) override {}
    TVellPage* GetCurrentOpenPage() override { return nullptr; }
    void UpdatePageItemIndex() override {}
    void UpdatePageIndexTile() override {}
    QWidget* GetParent() override { return parentWidget(); }
    QWidget* GetControl() override { return this; }
    // The status is fixed at psNormal and SetProjectStatus ignores its argument, so nothing the
    // manager does can make this tree look busy.
    TProjectStatus GetProjectStatus() override { return TProjectStatus::psNormal; }
    void SetProjectStatus(TProjectStatus) override {}
    void BeforeSave() override {}
    void AfterSave() override {}
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode*, const TVellNodeList&) override {}
    void RefreshSelectedPages() override {}
    TVellNodeList GetSelectedPages() override { return {}; }
    void UpdatePageItemTitle(TVellAbstractNode*) override {}
    void UpdateItemLockInfo(TVellAbstractNode*) override {}
    void UpdateLastOpenPage() override {}
    void UpdatePageItem(TVellAbstractNode*, bool) override {}
};

// Supplies a page tree and no other panel; the master and trash displays come back as empty
// results, so the window has to work without them.
class TTreeOnlyPanels : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager&, QObject* parentObject) override
    {
        // The cast gives null when the parent object is not a widget; the tree then has no Qt
        // parent that would delete it.
        auto* parent = qobject_cast<QWidget*>(parentObject);
        auto* tree = new TIdleTree(parent);
        // One object fills both parts of the result, since TIdleTree is a widget and an
        // IProjectDisplay at once.
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject*) override { return {}; }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager&, QObject*) override { return {}; }
};

// GoogleTest builds a fresh fixture for each test, so windows, folders and scripted answers do not
// carry over from one test to the next.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        // The members, window included, are already built when this body runs. The factory is
        // therefore replaced after the window exists but before a test creates its first project.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        // An emptied history makes the recent menu predictable: the test that expects an item
        // numbered 1 relies on no earlier entries being there.
        HistoryProjectManager().CleanAll();
        window.SetManagerSetup([](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
        });
    }
    ~MainWindowTest() override
    {
        TProjectManagerFactory::FreeCurrentFactory();
    }

    // Through the menu, as the user would.
    void Trigger(QAction* action)
    {
        // A failed ASSERT here returns from Trigger alone, and the calling test carries on. Tests
        // that go on to use the project therefore check the manager pointer themselves where it
        // matters. Recent project items sit in the submenu, which is why both menus are searched.
        ASSERT_TRUE(window.findChild<QMenu*>(QStringLiteral("Mu_File"))->actions().contains(action) || window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->actions().contains(action));
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        action->trigger();
    }

    // Creates and saves a project through the menu, leaving it open and unmodified. The name goes
    // in without an extension and the returned path has it added: "First" gives folder/First.vd.
    // The path is composed here, not read back from the manager, and saveDialog.Answer stays set
    // afterwards.
    QString SavedProject(const QString& name)
    {
        Trigger(window.Action(QStringLiteral("Act_ProjectNew")));
        saveDialog.Answer = folder + "/" + name;
        Trigger(window.Action(QStringLiteral("Act_ProjectSave")));
        return folder + "/" + name + ".vd";
    }

    // Also false when there is no manager or no document, so a false result alone does not prove
    // that a saved project is open.
    bool IsModified() const
    {
        return window.ProjectManager() && window.ProjectManager()->Document() &&
               window.ProjectManager()->Document()->IsModified();
    }

    // The window takes its captions when it is made.
    struct TEnglishTexts {
        // Saved copies the current texts in the initializer, before the body overwrites them; the
        // destructor puts them back.
        TEnglishTexts() : Saved(MessageTexts) { QxComsTest::LoadEnglishTexts(); }
        ~TEnglishTexts() { MessageTexts = Saved; }
        TVellMessageStrs Saved;
    } texts;
    // Members are built in the order declared and destroyed in reverse. The texts must come before
    // the window, the two dialog references after fileDialogs, and answers after the window it is
    // given.
    QString folder = TestSupport::NewTempFolder();
    QxComsTest::TScriptedAlertService alerts;
    TScriptedFileDialogs fileDialogs;
    TScriptedFileDialogs::TDialog& openDialog = fileDialogs.Open;
    TScriptedFileDialogs::TDialog& saveDialog = fileDialogs.Save;
    TFrm_Main window{std::make_shared<TTreeOnlyPanels>()};
    TDialogAnswers answers{window};
};

TEST_F(MainWindowTest, NewThenSaveAsksForANameWritesTheFileAndRenamesTheWindow)
{
    EXPECT_EQ(window.windowTitle(), "Plotvane");
    EXPECT_FALSE(window.Action(QStringLiteral("Act_ProjectSave"))->isEnabled()) << "nothing to save without a project";

    Trigger(window.Action(QStringLiteral("Act_ProjectNew")));
    ASSERT_NE(window.ProjectManager(), nullptr);
    // Qt replaces the [*] placeholder with a modified mark only on display, while windowTitle()
    // returns it as set. The title thus reads the same for modified and saved projects, and
    // isWindowModified() is checked separately.
    EXPECT_EQ(window.windowTitle(), TProjectManager::GetDefaultProjectName() + "[*]");
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("Act_ProjectReload"))->isEnabled()) << "a project without a file has nothing to reload";

    saveDialog.Answer = folder + "/Shop";
    Trigger(window.Action(QStringLiteral("Act_ProjectSave")));
    EXPECT_EQ(saveDialog.Shown, 1) << "the first save asks for a name";
    EXPECT_TRUE(QFileInfo::exists(folder + "/Shop.vd"));
    EXPECT_EQ(window.ProjectManager()->FileName(), folder + "/Shop.vd");
    EXPECT_EQ(window.windowTitle(), "Shop[*]");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.Action(QStringLiteral("Act_ProjectSave"))->isEnabled()) << "enabled again after the save";
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("Act_ProjectReload"))->isEnabled());
}

TEST_F(MainWindowTest, SaveAsWritesACopyUnderTheNewName)
{
    const QString first = SavedProject("First");
    // This answer already carries the extension, unlike those in SavedProject; the name must not
    // end up with a second .vd.
    saveDialog.Answer = folder + "/Second.vd";
    Trigger(window.Action(QStringLiteral("Act_ProjectSaveAs")));
    EXPECT_EQ(window.ProjectManager()->FileName(), folder + "/Second.vd");
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Second.vd"));
    EXPECT_EQ(window.windowTitle(), "Second[*]");

    // Cancelling the dialog keeps the project where it is.
    saveDialog.Answer.clear();
    Trigger(window.Action(QStringLiteral("Act_ProjectSaveAs")));
    EXPECT_EQ(window.ProjectManager()->FileName(), folder + "/Second.vd");
}

TEST_F(MainWindowTest, OpenTakesTheDialogsFileAndListsItAmongTheRecentProjects)
{
    const QString file = SavedProject("Catalog");
    Trigger(window.Action(QStringLiteral("Act_ProjectClose")));
    EXPECT_EQ(window.ProjectManager(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Plotvane");

    openDialog.Answer.clear();
    Trigger(window.Action(QStringLiteral("Act_ProjectOpen")));
    EXPECT_EQ(window.ProjectManager(), nullptr) << "a cancelled dialog opens nothing";

    openDialog.Answer = file;
    Trigger(window.Action(QStringLiteral("Act_ProjectOpen")));
    ASSERT_NE(window.ProjectManager(), nullptr);
    EXPECT_EQ(window.ProjectManager()->FileName(), file);
    EXPECT_EQ(window.windowTitle(), "Catalog[*]");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(alerts.Messages.isEmpty());

    // The menu is never popped up here, so the signal is emitted by hand to have the window
    // refresh its list.
    Q_EMIT window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->aboutToShow();
    QStringList recent;
    for (QAction* item : window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->actions()) {
        if (!item->isSeparator() && item != window.Action(QStringLiteral("Act_CleanRecent")))
            recent << item->text();
    }
    // The history does hold the file, so its absence from the menu below comes from leaving out
    // the open project and not from an empty history.
    EXPECT_TRUE(HistoryProjectManager().HistoryList().contains(file));
    // Item texts carry a number before the path, so this looks for the path inside the joined
    // text; comparing whole items would never match.
    EXPECT_FALSE(recent.join(", ").contains(file)) << "the open project is not offered again";
}

TEST_F(MainWindowTest, ARecentProjectOpensFromItsMenuItem)
{
    const QString file = SavedProject("Recent");
    Trigger(window.Action(QStringLiteral("Act_ProjectClose")));
    HistoryProjectManager().AddProject(file);

    Q_EMIT window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->aboutToShow();
    QAction* item = nullptr;
    for (QAction* candidate : window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->actions()) {
        // The item is found by its data, which is the bare path, because its text has the number
        // in front.
        if (candidate->data().toString() == file)
            item = candidate;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "1  " + file);
    Trigger(item);
    // The project opens once the menu has closed.
    QCoreApplication::processEvents();
    ASSERT_NE(window.ProjectManager(), nullptr);
    EXPECT_EQ(window.ProjectManager()->FileName(), file);

    Trigger(window.Action(QStringLiteral("Act_CleanRecent")));
    Q_EMIT window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->aboutToShow();
    // Comparing the whole list also rules out a leftover separator.
    EXPECT_EQ(window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->actions(), QList<QAction*>{window.Action(QStringLiteral("Act_CleanRecent"))});
    EXPECT_FALSE(window.Action(QStringLiteral("Act_CleanRecent"))->isEnabled());
}

TEST_F(MainWindowTest, FilesThatAreNoProjectsAreRefusedWithAMessage)
{
    Trigger(window.Action(QStringLiteral("Act_ProjectNew")));
    TProjectManager* before = window.ProjectManager();
    // An existing, empty file makes sure the refusal is about the file type and not about a
    // missing file.
    QFile text(folder + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();

    openDialog.Answer = folder + "/notes.txt";
    Trigger(window.Action(QStringLiteral("Act_ProjectOpen")));
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text,
              "Oops! Plotvane is incompatible with this file. Only the file with extension name\" .vd\" can be opened.");
    EXPECT_EQ(window.ProjectManager(), before) << "the open project stays";

    window.OpenProjectFromFile(folder + "/gone.vd", true);
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages[1].Text, "\"gone.vd\", File does not exist.");
    // The second argument decides whether a failure is reported: the same missing path added a
    // message with true and adds none with false, so the count stays at 2.
    window.OpenProjectFromFile(folder + "/gone.vd", false);
    EXPECT_EQ(alerts.Messages.size(), 2) << "the command line is ignored quietly";
}

TEST_F(MainWindowTest, ClosingAModifiedProjectAsksAndCancelKeepsItOpen)
{
    Trigger(window.Action(QStringLiteral("Act_ProjectNew")));
    ASSERT_TRUE(IsModified());

    alerts.MessageAnswers = {mrCancel};
    Trigger(window.Action(QStringLiteral("Act_ProjectClose")));
    EXPECT_EQ(alerts.Messages.size(), 1);
    EXPECT_NE(window.ProjectManager(), nullptr);

    // Answering no closes the project without saving, so no file name is asked for although this
    // project never had one.
    alerts.MessageAnswers = {mrNo};
    Trigger(window.Action(QStringLiteral("Act_ProjectClose")));
    EXPECT_EQ(window.ProjectManager(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Plotvane");
    EXPECT_FALSE(window.Action(QStringLiteral("Act_ProjectClose"))->isEnabled());
}

TEST_F(MainWindowTest, ReloadReadsTheFileAgainAndDropsUnsavedChanges)
{
    SavedProject("Reloaded");
    TVellAbstractDocument* document = window.ProjectManager()->Document();
    document->MainModule()->SetTitle("Renamed in memory");
    ASSERT_TRUE(IsModified());
    EXPECT_TRUE(window.isWindowModified()) << "the caption follows the modified flag";

    Trigger(window.findChild<QAction*>(QStringLiteral("Act_ProjectReload")));
    EXPECT_TRUE(alerts.Messages.isEmpty());
    // The document is fetched again instead of using the earlier pointer, since a reload may put
    // another object in its place.
    EXPECT_NE(window.ProjectManager()->Document()->MainModule()->Title(), "Renamed in memory");
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(MainWindowTest, WindowWithAnOpenProjectRendersForReview)
{
    SavedProject("Review");
    window.ProjectManager()->Document()->MainModule()->SetTitle("Changed");
    window.resize(900, 520);
    window.show();
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // A grabbed image is measured in device pixels and the window in logical ones, so this
    // equality needs a pixel ratio of 1; at 2, a 900 by 520 window would give 1800 by 1040.
    EXPECT_EQ(shot.size(), window.size());
    EXPECT_EQ(window.findChild<QMenu*>(QStringLiteral("Mu_File"))->title(), "File");
    TestSupport::SaveImageForReview(shot, "main_window_open_project");

    Q_EMIT window.findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->aboutToShow();
    // Unlike exec(), popup() returns at once, which lets the test process events, grab the open
    // menu and hide it again.
    window.findChild<QMenu*>(QStringLiteral("Mu_File"))->popup(window.mapToGlobal(QPoint(0, 20)));
    QCoreApplication::processEvents();
    TestSupport::SaveImageForReview(window.findChild<QMenu*>(QStringLiteral("Mu_File"))->grab().toImage(), "main_window_file_menu");
    window.findChild<QMenu*>(QStringLiteral("Mu_File"))->hide();
}

} // namespace
