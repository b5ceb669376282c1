// The mind map and the export-tree dialog reached from the real main window.
#include "RealWindowFixture.h"

#include "maps/mindmapview/FormExportTree.h"
#include "maps/mindmapview/UMindMapCanvas.h"
#include "maps/mindmapview/UMindMapPresenter.h"
#include "shell/UMainPageMaps.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Starts both commands the way the window offers them, by a button or an action, and checks what
// they did to the project or produced from it. The mind map test works on the live canvas: it
// selects a page's node, adds a child by keyboard, closes the map and then looks for the child in
// the document and the tree. The export test reads the dialog's text from inside the dialog
// runner.
class MainWindowPageMapsTest : public TRealWindowTest {
protected:
    MainWindowPageMapsTest() : TRealWindowTest(QSize(1000, 620)) {}

    QPoint NodeCentre(UMindMapContent::TMindMapCanvas& canvas, const QString& title)
    {
        UMindMapContent::TMapNode* found = nullptr;
        canvas.Model().RootNode()->ForEach([&](UMindMapContent::TMapNode& node) {
            // ForEach visits the remaining nodes too, so the guard keeps the first match when
            // titles repeat.
            if (!found && node.Title == title) {
                found = &node;
            }
        });
        EXPECT_TRUE(found) << qPrintable(title);
        // Scrolls the node into view with a margin of 60 before it is clicked. A node at X 100
        // with width 80 gives 140 as its centre.
        canvas.ensureVisible(int(found->X + found->Width / 2), int(found->Y + found->Height / 2), 60, 60);
        return QPoint(int(found->X + found->Width / 2), int(found->Y + found->Height / 2));
    }
};

} // namespace

TEST_F(MainWindowPageMapsTest, MindMapCoversTheWindowAndWritesBackOnEscape)
{
    OpenFixturePage("Start");
    FillMixedPage(24);
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* about = document.AddPage(document.MainModule(), "About");
    Tree()->LoadProject(true);
    // Refreshes the actions' enabled states before they are checked.
    window->ActionListUpdate();
    QAction* mindMap = window->Action("Act_MindMap");
    ASSERT_TRUE(mindMap->isEnabled());
    // The project panel's button is where the user finds the command.
    auto* button = window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    TMindMapPresenter* map = window->PageMaps()->MindMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->ViewControl()->geometry(), window->rect());
    EXPECT_TRUE(map->ViewControl()->isVisible());

    UMindMapContent::TMindMapCanvas& canvas = *map->Canvas();
    QWidget* surface = canvas.Surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, NodeCentre(canvas, "About"));
    ASSERT_EQ(canvas.Model().SelNode()->Title, "About");
    // Shortcuts of the window rest: Delete does not reach the page.
    EXPECT_FALSE(window->Action("Act_DeleteCom")->isEnabled() && window->Action("Act_DeleteCom")->shortcut() == QKeySequence::Delete);
    // Tab on the selected "About" adds a child and opens its title editor.
    QTest::keyClick(surface, Qt::Key_Tab);
    ASSERT_TRUE(canvas.TitleEditor()->isVisible());
    canvas.TitleEditor()->selectAll();
    QTest::keyClicks(canvas.TitleEditor(), "Details");
    QTest::keyClick(canvas.TitleEditor(), Qt::Key_Return);
    // Return has ended the title edit, so Escape goes to the surface and closes the map.
    QTest::keyClick(surface, Qt::Key_Escape);
    // Once this holds the presenter is gone, so map, canvas and surface must not be used below.
    QTRY_VERIFY(window->PageMaps()->MindMap() == nullptr);

    ASSERT_EQ(about->ChildCount(), 1);
    TVellAbstractNode* details = about->AllNodeItems().at(0);
    EXPECT_EQ(details->Title(), "Details");
    EXPECT_TRUE(Tree()->FindTreeViewItem(details)); // the tree was reloaded
    EXPECT_TRUE(document.IsModified());
}

TEST_F(MainWindowPageMapsTest, ExportTreeOpensItsDialogOnTheProject)
{
    OpenFixturePage("Start");
    window->ActionListUpdate();
    QAction* exportTree = window->Action("Act_ExportTree");
    ASSERT_TRUE(exportTree->isEnabled());
    QString preview;
    // The runner stands in for the modal loop, so trigger() returns with preview already filled.
    // The 0 it returns equals QDialog::Rejected.
    window->SetDialogRunner([&](QDialog& dialog) {
        if (auto* tree = dynamic_cast<TFrm_ExportTree*>(&dialog)) {
            tree->SelectKind(TExportKind::etText);
            preview = tree->PreviewText();
        }
        return 0;
    });
    exportTree->trigger();
    const QString main = window->ProjectManager()->Document()->MainModule()->Title();
    // The module title stands in brackets on the first line and the page is indented by one tab,
    // with CRLF line ends: a module "Main" gives "[Main]", then a tab and "Start".
    EXPECT_TRUE(preview.startsWith("[" + main + "]\r\n")) << qPrintable(preview);
    EXPECT_TRUE(preview.endsWith("\tStart\r\n")) << qPrintable(preview);
}
