// The outline in the main window follows the page on the canvas.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellDocument.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UPageKeyEdits.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellTextInputer.h"
#include "ui/panels/UVellOutlineItem.h"
#include "ui/panels/UVellOutlineScrollBox.h"
#include "ui/panels/UVellOutlineView.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/FormMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

namespace {

// Drives the outline with real mouse and key events in a 1000 x 620 window and checks what its
// rows show and what they change. Each test triggers Act_ProjectNew before it puts components on a
// page, then reads the rows through the view found in the window. Clicks on rows go to the scroll
// box's viewport, so their points are in scrolled viewport coordinates. Events are run between a
// change and most checks, because layout and row updates may wait in the queue.
class MainWindowOutlineTest : public TRealWindowTest {
protected:
    MainWindowOutlineTest() : TRealWindowTest(QSize(1000, 620)) {}

    // Looked up afresh on every call. Lay_Outline itself must exist, as its result is used
    // unchecked.
    TOutlineTreeView* Outline() const { return window->findChild<QWidget*>(QStringLiteral("Lay_Outline"))->findChild<TOutlineTreeView*>(); }
    // The IDs in the order ShownRows gives, joined by commas, as in "B2,G1,B1". A row without
    // component data counts as "?", and no rows give an empty string.
    QString Rows() const
    {
        QStringList ids;
        for (TOutlineTreeItem* row : Outline()->ShownRows())
            ids << (row->ComData() ? row->ComData()->ID() : QStringLiteral("?"));
        return ids.join(',');
    }
};

} // namespace

// In the outline a slow second click on a row's title renames the component
// in place; a quick double click edits its text on the page instead, and
// never opens the name editor.
TEST_F(MainWindowOutlineTest, ASlowSecondClickRenamesInPlaceAndADoubleClickEditsTheText)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    const QList<TVellComponent*> page = FillMixedPage();
    QCoreApplication::processEvents();
    QWidget* rows = Outline()->ScrollBox()->viewport();
    // The middle of a row's title, scrolled into view.
    auto titleOf = [&](TVellComponent* com) {
        // Call this just before each click: it moves the scroll bar, so a point worked out earlier
        // may no longer hit its row.
        TOutlineTreeItem* row = Outline()->RowOf(com);
        EXPECT_NE(row, nullptr);
        QScrollBar* bar = Outline()->ScrollBox()->verticalScrollBar();
        const QPointF middle = row->TitleRect().center();
        // The bar limits the value to its range, so the next line reads it back. With a middle at
        // 500 and a viewport 200 high it is asked for 400; if its maximum is 350, the click lands
        // at 150 instead of 100.
        bar->setValue(int(middle.y()) - rows->height() / 2);
        return (middle - QPointF(0, bar->value())).toPoint();
    };

    TVellComponent* shape = page.at(3);
    // The index relies on the order FillMixedPage creates components in; this stops the test if
    // that order changes.
    ASSERT_EQ(shape->TypeID(), "Shape");
    QTest::mouseClick(rows, Qt::LeftButton, {}, titleOf(shape));
    // Longer than Qt's usual double-click interval of 400 ms, so the next click counts as a second
    // single click.
    QTest::qWait(600);
    QTest::mouseClick(rows, Qt::LeftButton, {}, titleOf(shape));
    // The editor may not exist before the first rename, hence the null check inside the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Outline()->NameEditor() && Outline()->NameEditor()->isVisible()); }));
    EXPECT_FALSE(window->PageWorker()->KeyEdits().TextInputer()->IsOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Outline()->NameEditor()->hasFocus()); }));
    QTest::keyClicks(Outline()->NameEditor(), QStringLiteral("Hero"));
    QTest::keyClick(Outline()->NameEditor(), Qt::Key_Return);
    // Return writes the typed name to the component's Caption and closes the editor.
    EXPECT_EQ(shape->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("Hero"));
    EXPECT_FALSE(Outline()->NameEditor()->isVisible());

    TVellComponent* button = page.at(10);
    ASSERT_EQ(button->TypeID(), "Button");
    QTest::mouseClick(rows, Qt::LeftButton, {}, titleOf(button));
    // No wait after the single click: the row is now in the state where a slow click would rename
    // it, and only the speed differs.
    QTest::mouseDClick(rows, Qt::LeftButton, {}, titleOf(button));
    // Gives a delayed rename time to appear; checked at once, the next line could pass too early.
    QTest::qWait(500);
    EXPECT_FALSE(Outline()->NameEditor()->isVisible()) << "a quick double click is no rename";
    ASSERT_TRUE(window->PageWorker()->KeyEdits().TextInputer()->IsOpen()) << "it edits the button's text on the page";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->PageWorker()->KeyEdits().TextInputer()->IsOpen());
}

TEST_F(MainWindowOutlineTest, ShowsTheComponentsOfThePageOnTheCanvas)
{
    ASSERT_NE(Outline(), nullptr);
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Outline()->PageWorker(), window->PageWorker());
    TVellPage* home = Tree()->GetCurrentOpenPage();

    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* designed = document.AddPage(document.MainModule(), "Designed");
    LoadFixturePage(*designed);
    // The page was added straight to the document, so the tree is loaded again before it is asked
    // to open it.
    Tree()->LoadProject(true);
    Tree()->OpenPage(designed);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), "B2,G1,B1") << "topmost first";

    Tree()->OpenPage(home);
    // Checked before any events run, so the clearing must happen inside OpenPage. The second check
    // shows that no queued update brings old rows back.
    EXPECT_EQ(Rows(), "") << "cleared as the page goes";
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), "");
}

// A pop-up panel holding a shape, opened in the outline with a click on its
// arrow: every row names its component, the pop-up's content by the pop-up
// it belongs to, and none shows the placeholder "Unknown...".
TEST_F(MainWindowOutlineTest, APopupsRowsNameWhatTheyHold)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 20));
    auto* popup =
        dynamic_cast<TVellPopupPanelBase*>(window->PageWorker()->ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel")));
    ASSERT_NE(popup, nullptr);
    auto* content = dynamic_cast<TVellGroup*>(popup->Content());
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->CreateNewCom(QStringLiteral("Shape"), QPointF(10, 10), false, QString()), nullptr);
    window->PageWorker()->RootGroup()->SelNone(false);
    window->PageWorker()->UpdateSelection();
    // The shape was created directly on the group, so the outline is loaded explicitly from the
    // root group.
    Outline()->Load(window->PageWorker()->RootGroup());
    QCoreApplication::processEvents();

    QWidget* rows = Outline()->ScrollBox()->viewport();
    // The pop-up comes first, since its content's row lies beneath it. Rows already expanded are
    // skipped, because a click would fold them.
    for (TVellComponent* opened : {static_cast<TVellComponent*>(popup), popup->Content()}) {
        TOutlineTreeItem* row = Outline()->RowOf(opened);
        ASSERT_NE(row, nullptr) << opened->TypeID().toStdString();
        if (row->IsExpanded())
            continue;
        QTest::mouseClick(rows, Qt::LeftButton, {}, Outline()->ExpandRectOf(*row).center().toPoint());
        QCoreApplication::processEvents();
    }
    QStringList texts;
    for (TOutlineTreeItem* row : Outline()->ShownRows())
        texts << row->DisplayText();
    ASSERT_NE(Outline()->RowOf(popup->Content()), nullptr);
    EXPECT_EQ(Outline()->RowOf(popup->Content())->DisplayText(), popup->DisplayName()) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("Unknown")).isEmpty()) << texts.join('|').toStdString();
    // Proves the content was really opened; with the shape's row still folded away, the check for
    // "Unknown" could pass without testing it.
    EXPECT_TRUE(texts.contains(QStringLiteral("Shape"))) << texts.join('|').toStdString();
}

// A click on the outline's title row folds it down to that row, giving the
// property panel the room; a second click brings its rows back as they were.
// The maximise button beside the title keeps its own meaning.
TEST_F(MainWindowOutlineTest, AClickOnTheTitleRowMinimisesAndRestoresTheOutline)
{
    // The clicks below change an option shared by the whole program. The destructor puts it back
    // even when an ASSERT leaves the test early.
    struct TKeptState {
        TLibsExpandState Saved = AppOption()->MainView()->OutlinePanelExpandState;
        ~TKeptState() { AppOption()->MainView()->OutlinePanelExpandState = Saved; }
    } kept;
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(12);
    QApplication::processEvents();
    TOutlineTreeView& outline = *Outline();
    auto* title = outline.findChild<QLabel*>(QStringLiteral("Lab_Title"));
    auto* properties = window->findChild<QWidget*>(QStringLiteral("Pnl_Right"));
    ASSERT_NE(title, nullptr);
    const int rowsBefore = outline.ScrollBox()->height();
    const int propertiesBefore = properties->height();
    ASSERT_GT(rowsBefore, 100) << "the rows show";

    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(AppOption()->MainView()->OutlinePanelExpandState, TLibsExpandState::esMin);
    // The visible region also counts rows clipped away by a parent as hidden, whatever height the
    // box itself keeps.
    EXPECT_TRUE(outline.ScrollBox()->visibleRegion().isEmpty()) << "no rows show";
    EXPECT_EQ(title->visibleRegion().boundingRect(), title->rect()) << "the title row stays, to be clicked again";
    // With rows 300 high and properties 250 high, the panel must reach at least 548; two pixels
    // are allowed for layout.
    EXPECT_GE(properties->height(), propertiesBefore + rowsBefore - 2) << "the properties take the room";

    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(AppOption()->MainView()->OutlinePanelExpandState, TLibsExpandState::esNormal);
    EXPECT_EQ(outline.ScrollBox()->height(), rowsBefore);
    EXPECT_EQ(properties->height(), propertiesBefore);

    // Starts from the restored state, so esMax can only come from this button and a click taken
    // for the title's would give esMin.
    auto* maximise = outline.findChild<QToolButton*>(QStringLiteral("Rect_Layout"));
    ASSERT_NE(maximise, nullptr);
    QTest::mouseClick(maximise, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(AppOption()->MainView()->OutlinePanelExpandState, TLibsExpandState::esMax);
}
