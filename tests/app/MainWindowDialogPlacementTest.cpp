// The dialogs a new user meets first, opened over a main window smaller than
// the screen: each shows whole inside the window, not hanging past its edge.
#include "ProgramWindowFixture.h"

#include "app/FormNewProject.h"
#include "app/FrameStartPage.h"
#include "ui/accountviews/FormWelcome.h"
#include "ui/accountviews/UWelcomePresenter.h"
#include "ui/controls/UDialogForm.h"
#include "ui/controls/UDialogTitleButton.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/QxModalWatch.h"

#include "MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRect>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

class MainWindowDialogPlacementTest : public TProgramWindowTest {
protected:
    MainWindowDialogPlacementTest() : TProgramWindowTest(QSize(1200, 700))
    {
        // As the program does when it starts: dialogs go by this window.
        SetMainForm(window.get());
        window->move(0, 0);
        QApplication::processEvents();
    }
    ~MainWindowDialogPlacementTest() override { SetMainForm(nullptr); }

    // Where the dialog's panel (the part the user reads) shows on the screen.
    static QRect ShownPanel(const TFrm_Dialog& dialog)
    {
        return QRect(dialog.RectBack()->mapToGlobal(QPoint(0, 0)), dialog.RectBack()->size());
    }
};

TEST_F(MainWindowDialogPlacementTest, TheStartDialogShowsWholeInsideTheWindow)
{
    std::optional<QRect> shown;
    QxComsTest::AnswerModal<TFormWelcome1>([&](TFormWelcome1& welcome) {
        shown = ShownPanel(welcome);
        QTest::mouseClick(welcome.BtnCloseWin(), Qt::LeftButton);
    });
    {
        TWelcomePresenter welcome;
        welcome.CreateView(window.get());
        welcome.Show();
    }
    ASSERT_TRUE(shown.has_value()) << "the start dialog opened";
    EXPECT_TRUE(window->frameGeometry().contains(*shown)) << "dialog " << shown->x() << "," << shown->y() << " "
                                                          << shown->width() << "x" << shown->height();
}

TEST_F(MainWindowDialogPlacementTest, TheNewProjectDialogShowsWholeInsideTheWindow)
{
    TFrameStartPage& page = *TMainWindowProbe::StartPage(*window);
    for (const char* entry : {"MenuItem_CreatePersonalProject", "MenuItem_CreateTeamProject"}) {
        SCOPED_TRACE(entry);
        std::optional<QRect> shown;
        window->SetDialogRunner([&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            if (auto* form = dynamic_cast<TFrm_NewProject*>(&dialog))
                shown = ShownPanel(*form);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(page.Rectangle4, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.PopupMenu_NewProject->isVisible(); }, 5000));
        QAction* item = page.PopupMenu_NewProject->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(page.PopupMenu_NewProject, Qt::LeftButton, {},
                          page.PopupMenu_NewProject->actionGeometry(item).center());
        QApplication::processEvents();
        ASSERT_TRUE(shown.has_value()) << "the new-project dialog opened";
        EXPECT_TRUE(window->frameGeometry().contains(*shown)) << "dialog " << shown->x() << "," << shown->y() << " "
                                                              << shown->width() << "x" << shown->height();
    }
}

} // namespace
