// The File menu's numbered recent projects and its language menu, and the
// page tree's pop-up menu with its entries enabled by what the tree can do.
#include "RealWindowFixture.h"

#include "base/texts/LanguageTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/controls/UVellHints.h"
#include "ui/editor/UVellPageWorker.h"

#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellTreeViewItem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

class MainWindowFileMenusTest : public TRealWindowTest {
protected:
    MainWindowFileMenusTest() : TRealWindowTest(QSize(1000, 620)) {}

    QStringList RecentTexts() const
    {
        window->BuildRecentProjectMenu();
        QStringList texts;
        for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->actions())
            if (!item->isSeparator() && item != window->Action(QStringLiteral("Act_CleanRecent")))
                texts << item->text();
        return texts;
    }
    QString NewFile(const QString& name)
    {
        const QString path = folder + "/" + name;
        TestSupport::WriteAll(path, "not read");
        return path;
    }
    QAction* TreeItem(const char* name) const
    {
        for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Pop_Projects"))->actions())
            if (item->objectName() == QLatin1String(name))
                return item;
        ADD_FAILURE() << name;
        return nullptr;
    }
};

// Numbers count the entries shown: the open project and files that are gone
// are left out; two blanks follow 1 to 9, one from 10 on; a team file shows
// its title in braces.
TEST_F(MainWindowFileMenusTest, RecentProjectsAreNumberedWithoutTheOpenOne)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    saveDialog.Answer = folder + "/Open";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString open = folder + "/Open.vd";
    ASSERT_EQ(HistoryProjectManager().HistoryList().value(0), open);

    QStringList files;
    for (int i = 1; i <= 9; ++i)
        files << NewFile(QStringLiteral("p%1.vd").arg(i));
    files << NewFile("Team board.vdt") << NewFile("p11.vd");
    // Newest first: added last, listed first.
    HistoryProjectManager().AddProject(folder + "/gone.vd");
    for (const QString& file : files)
        HistoryProjectManager().AddProject(file);
    HistoryProjectManager().AddProject(open);

    const QStringList texts = RecentTexts();
    ASSERT_EQ(texts.size(), 11);
    EXPECT_EQ(texts.first(), "1  " + files.last());
    EXPECT_EQ(texts[1], "2  { Team board }");
    EXPECT_EQ(texts[8], "9  " + files[2]);
    EXPECT_EQ(texts[9], "10 " + files[1]);
    EXPECT_EQ(texts[10], "11 " + files[0]);
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->isEnabled());

    // Only the open project listed: nothing to offer.
    HistoryProjectManager().CleanAll();
    HistoryProjectManager().AddProject(open);
    EXPECT_TRUE(RecentTexts().isEmpty());
    EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("Mu_OpenRecent_Hot"))->isEnabled());
}

// The chosen language's words reach the menus and the hints at once; with a
// project open no language can be chosen.
TEST_F(MainWindowFileMenusTest, SwitchingTheLanguageRenewsCaptionsAndHints)
{
    using namespace LanguageTest;
    ResetLanguageState();
    WriteLanguageList("<languages><language langKey=\"French\" langDisplay=\"Fran\xC3\xA7" "ais\"/></languages>");
    WriteLanguageFile("French", LanguageText({"Copy=Copier", "Undo=Annuler", "Language=Langue"}));
    TLanguageManager manager(std::make_shared<TLanguageFactory>());
    ASSERT_TRUE(manager.LoadDefaultLanguage());
    // The window lets go of the manager before it goes, also after a failure.
    struct TLanguageRestore {
        TFrm_Main& Window;
        ~TLanguageRestore()
        {
            Window.SetLanguageManager(nullptr);
            LanguageTest::ResetLanguageState();
        }
    } restore{*window};
    window->SetLanguageManager(&manager);

    QStringList offered;
    QAction* french = nullptr;
    for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->actions()) {
        offered << item->text();
        if (item->data().toString() == "French")
            french = item;
    }
    EXPECT_EQ(offered, QStringList({"English", "Fran\u00E7ais"}));
    ASSERT_NE(french, nullptr);
    EXPECT_FALSE(french->isChecked());

    french->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.CurrentLanguageID().LangKey, "French");
    EXPECT_EQ(window->Action(QStringLiteral("Act_CopyCom"))->text(), "Copier");
    EXPECT_EQ(window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->title(), "Langue");
    EXPECT_EQ(GetHintManager().Find(window->findChild<QToolButton*>(QStringLiteral("Btn_Undo")))->Hint, "Annuler (Ctrl+Z)");
    for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->actions())
        EXPECT_EQ(item->isChecked(), item->data().toString() == "French") << item->text().toStdString();

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->menuAction()->isVisible());
    for (QAction* item : window->findChild<QMenu*>(QStringLiteral("Mu_Language"))->actions())
        EXPECT_FALSE(item->isEnabled());

}

// Each entry's state, in a personal project, before and after a page is
// copied and after a second page was opened: the command entries follow
// what the tree can do, the lock entries never show.
TEST_F(MainWindowFileMenusTest, TheTreeMenuFollowsWhatTheTreeCanDo)
{
    window->Pop_ProjectsPopup();
    for (const char* name : {"Mu_ProjectNewPage", "Mu_ProjectPaste", "Mu_ExportFragment", "Mu_ProjectPageBack"})
        EXPECT_FALSE(TreeItem(name)->isEnabled()) << name << " without a project";

    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* second = document.AddPage(document.MainModule(), "Second");
    Tree()->LoadProject(true);
    TVellPage* first = dynamic_cast<TVellPage*>(document.MainModule()->NodeItems().first());
    ASSERT_NE(first, nullptr);
    Tree()->OpenPage(first);
    Tree()->SetSelected(Tree()->FindTreeViewItem(first));

    const struct {
        const char* Name;
        TProjectAction Command;
    } commandEntries[] = {
            {"Mu_ProjectNewPage", TProjectAction::paNewPage},   {"Mu_InsertPage", TProjectAction::paInsertPage},
            {"Mu_ProjectDelete", TProjectAction::paDelete},     {"Mu_ProjectRename", TProjectAction::paRename},
            {"Mu_ProjectCopy", TProjectAction::paCopy},         {"Mu_ProjectPaste", TProjectAction::paPaste},
            {"Mu_ProjectMoveTo", TProjectAction::paCut},        {"Mu_ImportFragment", TProjectAction::paImportFragment},
    };
    auto expectCommandsFollowTheTree = [&](const char* situation) {
        window->Pop_ProjectsPopup();
        for (const auto& entry : commandEntries)
            EXPECT_EQ(TreeItem(entry.Name)->isEnabled(), static_cast<IProjectDisplay*>(Tree())->CanExecuteAction(entry.Command))
                    << entry.Name << " " << situation;
    };
    expectCommandsFollowTheTree("with a page chosen");
    EXPECT_TRUE(TreeItem("Mu_ProjectNewPage")->isEnabled());
    EXPECT_TRUE(TreeItem("Mu_ExportFragment")->isEnabled());
    for (const char* name : {"Mu_ProjectLockPage", "Mu_ProjectUnLockPage", "Mu_ProjectUnLockAllPages", "Mu_Sp_LockPage",
                             "Mu_ProjectImportPicturePages"})
        EXPECT_FALSE(TreeItem(name)->isVisible()) << name;

    TreeItem("Mu_ProjectCopy")->trigger();
    expectCommandsFollowTheTree("after a copy");
    EXPECT_TRUE(TreeItem("Mu_ProjectPaste")->isEnabled());

    Tree()->OpenPage(second);
    window->Pop_ProjectsPopup();
    EXPECT_TRUE(TreeItem("Mu_ProjectPageBack")->isEnabled());
    EXPECT_FALSE(TreeItem("Mu_ProjectPageForward")->isEnabled());
    TreeItem("Mu_ProjectPageBack")->trigger();
    EXPECT_EQ(window->PageWorker()->CurrentPage(), first);
    window->Pop_ProjectsPopup();
    EXPECT_TRUE(TreeItem("Mu_ProjectPageForward")->isEnabled());

    // The tree's own keys stand beside the words without being taken.
    EXPECT_EQ(TreeItem("Mu_ProjectRename")->text(), "Rename\tF2");
    EXPECT_TRUE(TreeItem("Mu_ProjectRename")->shortcut().isEmpty());
    auto* control = qobject_cast<QWidget*>(Tree()->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->actions().contains(TreeItem("Mu_ProjectDelete")));
}

} // namespace

// A right click on a page of the tree opens its menu as the user sees it:
// every entry shown has words, the entries that are never offered stay
// away, and in a personal project the page locks are not offered either.
TEST_F(MainWindowFileMenusTest, TheTreesMenuOnARightClickShowsOnlyEntriesWithWords)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* page = document.AddPage(document.MainModule(), "Second");
    Tree()->LoadProject(true);
    QApplication::processEvents();
    TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
    ASSERT_NE(item, nullptr);
    QWidget* viewport = Tree()->viewport();
    const QPoint at = Tree()->visualItemRect(item).center();
    ASSERT_TRUE(viewport->rect().contains(at));

    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions())
                if (entry->isVisible())
                    shown << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
            menu->close();
        }
    });
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, viewport->mapTo(window.get(), at));
    QApplication::processEvents();

    ASSERT_FALSE(shown.isEmpty()) << "no menu opened";
    EXPECT_FALSE(shown.contains(QString())) << shown.join(" | ").toStdString();
    const qsizetype exportPages = shown.indexOf(QStringLiteral("Export pages..."));
    ASSERT_GE(exportPages, 0) << shown.join(" | ").toStdString();
    EXPECT_EQ(shown.value(exportPages + 1), QStringLiteral("-")) << shown.join(" | ").toStdString();
    for (const QString& lock : {QStringLiteral("Lock page for editing"), QStringLiteral("Unlock page"),
                                QStringLiteral("Unlock all pages")})
        EXPECT_FALSE(shown.contains(lock)) << lock.toStdString() << " in a personal project";
}
