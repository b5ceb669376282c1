// The window's way to auto-fill and to component fragments: the "Data fill"
// button offered once the resources hold categories, and the component
// menus' export and import.
#include "RealWindowFixture.h"

#include "base/options/UAppFolders.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/editor/UVellPageWorker.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class MainWindowAutoFitTest : public TRealWindowTest {
protected:
    MainWindowAutoFitTest() : TRealWindowTest(QSize(1000, 620)) {}
    ~MainWindowAutoFitTest() override
    {
        QDir(GetAutoFitResourceFolder()).removeRecursively();
        TAutoFitCategorys::I().Reload();
    }

    static void InstallMailCategory()
    {
        QDir().mkpath(GetAutoFitResourceFolder());
        QFile file(GetAutoFitResourceFolder() + "/resource.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"version": 4, "categorys": {"ftText": {"title": {"en": "Text"}, "items": {
            "dtEmail": {"title": {"en": "Mail"}, "items": {"names": "zed", "domain": "%s@example.net"}}}}}})");
        file.close();
        TAutoFitCategorys::I().Reload();
    }
    void OpenDesignedPage()
    {
        ASSERT_NE(OpenFixturePage("Designed"), nullptr);
    }
    QAction* Act(const char* name) const { return window->Action(QString::fromLatin1(name)); }
};

} // namespace

// Without resources the button stays away; with them it toggles the panel,
// which goes when the project closes.
TEST_F(MainWindowAutoFitTest, TheButtonTogglesThePanelOnceResourcesExist)
{
    OpenDesignedPage();
    window->ActionListUpdate();
    ASSERT_NE(window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit")), nullptr);
    EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->isVisibleTo(window.get()));

    InstallMailCategory();
    window->ActionListUpdate();
    EXPECT_TRUE(window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->isVisibleTo(window.get()));
    EXPECT_TRUE(Act("Act_AutoFit")->isEnabled());
    window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->click();
    EXPECT_TRUE(TAutoFitManager::I().IsPanelVisible());
    EXPECT_EQ(TAutoFitManager::I().PageWorker(), window->PageWorker());
    window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->click();
    EXPECT_FALSE(TAutoFitManager::I().IsPanelVisible());

    window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->click();
    ASSERT_TRUE(window->CloseProject(false));
    EXPECT_FALSE(TAutoFitManager::I().IsPanelVisible());
}

// A page map stands over the page the panel fills: opening one puts the
// panel away.
TEST_F(MainWindowAutoFitTest, OpeningAPageMapPutsThePanelAway)
{
    OpenDesignedPage();
    InstallMailCategory();
    window->ActionListUpdate();
    for (const char* map : {"Act_MindMap", "Act_ShowFlowChart"}) {
        SCOPED_TRACE(map);
        window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"))->click();
        ASSERT_TRUE(TAutoFitManager::I().IsPanelVisible());
        ASSERT_TRUE(Act(map)->isEnabled());
        Act(map)->trigger();
        EXPECT_FALSE(TAutoFitManager::I().IsPanelVisible());
        // The window's close closes the map, then asks about the project.
        alerts.MessageAnswers = {mrCancel};
        EXPECT_FALSE(window->close());
        window->ActionListUpdate();
    }
}

// Export from the component menu and import from the page menu.
TEST_F(MainWindowAutoFitTest, FragmentActionsExportAndImportTheSelection)
{
    TScriptedFileDialogs dialogs;
    OpenDesignedPage();
    TVellRootGroup& root = *window->PageWorker()->RootGroup();
    const int before = int(root.Items().size());
    root.SelNone(false);
    root.AddComToSelItems(root.Items().first());
    root.SelCurrentItems();
    window->ActionListUpdate();
    const QString file = QDir::tempPath() + "/plv_window_fragment.cx";
    QFile::remove(file);
    dialogs.Save.Answer = file;
    ASSERT_TRUE(Act("Act_ExportControlFragment")->isEnabled());
    Act("Act_ExportControlFragment")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    dialogs.Open.Answer = file;
    ASSERT_TRUE(Act("Act_ImportControlFragment")->isEnabled());
    Act("Act_ImportControlFragment")->trigger();
    EXPECT_EQ(int(root.Items().size()), before + 1);
    EXPECT_TRUE(window->PageWorker()->UndoManager()->CanUndo());
    QFile::remove(file);
}
