// What a newcomer sees first: the start page, the new-project dialog and the
// main window with a designed page. The kept images in tests/data/shell/
// were rendered by this program offscreen and checked by eye (the start
// page centred on its grey ground with its dark title band, the two
// buttons, the "Open demo" entry, the help links and the default article;
// the dialog's six platform tiles with the phone chosen and its size row;
// the window with the project panel (its toolbar row over the tree) and the
// component library at the left, the
// page with two buttons and a label on the phone canvas, the selection's
// name at the top right and the status line). They guard what was
// reviewed: a change of the look must be looked at again and the image
// replaced. Small differences of smoothing are tolerated.
#include "RealWindowFixture.h"

#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "app/FormNewProject.h"

#include "ReviewedImage.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

class ShellScreenshotTest : public TRealWindowTest {
protected:
    ShellScreenshotTest() : TRealWindowTest(QSize(1200, 760)) {}
};

TEST_F(ShellScreenshotTest, TheStartPageLooksAsReviewed)
{
    QCoreApplication::processEvents();
    ExpectLooksAsReviewed(window->grab().toImage(), "start_page");
}

TEST_F(ShellScreenshotTest, TheNewProjectDialogLooksAsReviewed)
{
    TFrm_NewProject dialog(nullptr, window.get());
    dialog.show();
    QCoreApplication::processEvents();
    ExpectLooksAsReviewed(dialog.grab().toImage(), "new_project_dialog");
}

void OpenSignInPage(TFrm_Main& window, TVellProjectTree& tree)
{
    TVellDocument& document = *window.ProjectManager()->VellDocument();
    TVellPage* page = document.AddPage(document.MainModule(), "Sign in");
    QFile file(TestSupport::FixturePath("shell/buttons_and_label_page.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    tree.LoadProject(true);
    tree.OpenPage(page);
}

// The Edit menu open over the window with a page and the component library:
// the menu is a window of its own, so its picture is laid where it opened.
// Reviewed: the menu's clipboard, grouping, lock and master entries with
// their keys, the commands that need a selection greyed, the library's
// component tiles at the left.
TEST_F(ShellScreenshotTest, TheMainWindowWithItsEditMenuOpenLooksAsReviewed)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    OpenSignInPage(*window, *Tree());
    QCoreApplication::processEvents();
    QMenuBar* bar = window->menuBar();
    const QPoint at = bar->geometry().topLeft() + bar->actionGeometry(window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->menuAction()).bottomLeft();
    window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->popup(window->mapToGlobal(at));
    QCoreApplication::processEvents();
    QImage shot = window->grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawImage(at, window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->grab().toImage());
    }
    window->findChild<QMenu*>(QStringLiteral("Mu_Edit"))->hide();
    ExpectLooksAsReviewed(shot, "main_window_edit_menu");
}

// Reviewed: the page in its phone shell, the page's own properties at the
// right, and the component library scrolled to its top with the basic kinds
// whole and two rows of the open Interaction group.
TEST_F(ShellScreenshotTest, TheMainWindowWithAPageLooksAsReviewed)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* page = document.AddPage(document.MainModule(), "Sign in");
    QFile file(TestSupport::FixturePath("shell/buttons_and_label_page.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    Tree()->LoadProject(true);
    Tree()->OpenPage(page);
    QCoreApplication::processEvents();
    ExpectLooksAsReviewed(window->grab().toImage(), "main_window_with_page");
}

} // namespace
