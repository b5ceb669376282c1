// The start page's drop-down menus as a signed-in user opens them: New
// offers a team project, Open the cloud and the team project lists.
#include "ProgramWindowFixture.h"

#include "app/FormNewProject.h"
#include "app/FrameStartPage.h"
#include "app/UMainTeamProjects.h"
#include "ui/cloud/FormCloudProjects.h"
#include "ui/cloud/UPublishManager.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Drives the start page's menus with real mouse clicks and swaps what an entry would open for a
// callback that records the call and declines. Each test installs its callbacks first, because the
// click in Choose is what sets them off, then reads the recorded values once Choose returns.
class MainWindowStartMenusTest : public TProgramWindowTest {
protected:
    MainWindowStartMenusTest() : TProgramWindowTest(QSize(1100, 700)) {}

    TFrameStartPage& Page() const { return *TMainWindowProbe::StartPage(*window); }
    // Opens the menu with the button's drop part and clicks the entry.
    void Choose(QToolButton& dropPart, QMenu& menu, const char* entry)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the tests check the
        // recorded outcome themselves.
        ASSERT_TRUE(dropPart.isVisible());
        QTest::mouseClick(&dropPart, Qt::LeftButton);
        // The entry's rectangle is needed for the click below, so the menu has to be on screen
        // first; the wait gives up after 5 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 5000));
        QAction* item = menu.findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(item, nullptr) << entry;
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << entry;
        EXPECT_FALSE(item->text().isEmpty()) << entry;
        // A QAction is no widget and cannot be clicked itself: the click goes to the menu, at the
        // centre of the entry's rectangle in menu coordinates.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
        QApplication::processEvents();
    }

    // Built after the base class and destroyed before it, so the window it refers to outlives it.
    TMainTeamProjects TeamProjects{*window, *window, *window, *window};
};

TEST_F(MainWindowStartMenusTest, NewOffersATeamProject)
{
    // Stays empty if no new-project dialog comes up, which keeps that case apart from a wrong
    // project type.
    std::optional<TVellProjectType> asked;
    window->SetDialogRunner([&](QDialog& dialog) {
        if (auto* form = dynamic_cast<TFrm_NewProject*>(&dialog))
            asked = form->NewProjectType();
        return int(QDialog::Rejected);
    });
    Choose(*Page().Rectangle4, *Page().PopupMenu_NewProject, "MenuItem_CreateTeamProject");
    ASSERT_TRUE(asked.has_value()) << "the new-project dialog opened";
    EXPECT_EQ(*asked, TVellProjectType::ptTeamProject);
    EXPECT_EQ(Page().PopupMenu_NewProject->findChild<QAction*>("MenuItem_CreateTeamProject")->text(),
              QStringLiteral("Team project"));
    EXPECT_EQ(window->ProjectManager(), nullptr) << "cancelled, nothing is made";
}

TEST_F(MainWindowStartMenusTest, OpenOffersTheCloudAndTheTeamProjectLists)
{
    int cloudLists = 0;
    CloudProjects->Publisher().RunDialog = [&](QDialog& dialog) {
        // Adds 1 for a cloud projects dialog and 0 for another kind.
        cloudLists += dynamic_cast<TFrm_CloudProjects*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    };
    int teamLists = 0;
    TeamProjects.RunProjectList = [&] { return ++teamLists, QString(); };

    Choose(*Page().Rect_Open, *Page().Pop_OpenProject, "Mu_Cloud");
    EXPECT_EQ(cloudLists, 1);
    EXPECT_EQ(teamLists, 0);
    // The second choice must leave the cloud count at 1 while the team count goes from 0 to 1.
    Choose(*Page().Rect_Open, *Page().Pop_OpenProject, "Mu_Team");
    EXPECT_EQ(teamLists, 1);
    EXPECT_EQ(cloudLists, 1);
    QStringList texts;
    // actions() also returns hidden entries and separators, so the comparison fixes the whole menu
    // and its order.
    for (QAction* item : Page().Pop_OpenProject->actions())
        texts << item->text();
    EXPECT_EQ(texts, QStringList({"Local project...", "Sample project...", "Cloud project...", "Team project..."}));
    EXPECT_TRUE(TMainWindowProbe::IsStartPageShown(*window));
}

} // namespace
