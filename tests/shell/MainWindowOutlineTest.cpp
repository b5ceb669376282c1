// The outline in the main window follows the page on the canvas.
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"
#include "PCommon/Pages/UVellPage.h"
#include "common/TestSupport.h"
#include "components/UVellComponent.h"
#include "editor/UVellPageWorker.h"
#include "panels/UVellOutlineView.h"
#include "panels/UVellProjectTree.h"
#include "shell/FormMain.h"

#include "RealWindowFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

namespace {

// Reads the outline as one string of component IDs in the order of the shown rows and compares it
// as pages are opened. The page under test is added to the document, filled, made known to the
// project tree and then opened; its rows are read once pending events have run.
class MainWindowOutlineTest : public TRealWindowTest {
protected:
    MainWindowOutlineTest() : TRealWindowTest(QSize(1000, 620)) {}

    TOutlineTreeView* Outline() const { return window->Lay_Outline->findChild<TOutlineTreeView*>(); }
    QString Rows() const
    {
        QStringList ids;
        for (TOutlineTreeItem* row : Outline()->ShownRows())
            ids << (row->ComData() ? row->ComData()->ID() : QStringLiteral("?"));
        // A row without a component appears as "?", so a stray row makes the comparison fail. No
        // rows give an empty string.
        return ids.join(',');
    }
};

} // namespace

TEST_F(MainWindowOutlineTest, ShowsTheComponentsOfThePageOnTheCanvas)
{
    ASSERT_NE(Outline(), nullptr);
    window->Act_ProjectNew->trigger();
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Outline()->PageWorker(), window->PageWorker());
    TVellPage* home = Tree()->GetCurrentOpenPage();

    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    // The page was added to the document directly, so the tree is reloaded before it is asked to
    // open it.
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), "B2,G1,B1") << "topmost first";

    Tree()->OpenPage(home);
    EXPECT_EQ(Rows(), "") << "cleared as the page goes";
    QCoreApplication::processEvents();
    // Checked again after pending events, so that a late refresh cannot bring old rows back.
    EXPECT_EQ(Rows(), "");
}
