/*
 * Checks the mind map's model without a window: building from a project, the actions and keys,
 * deleting, the clipboard, drags, title edits and scrolling near the edges. The fixture makes a
 * project Shop with the folder Home, holding Login and Cart, and the page About, and builds the
 * model from it. A test usually selects a node, runs an action or a key, and then reads the tree
 * back by title through Find and Children. Actions work on the selection, and making a node moves
 * the selection to it, so the order of the SetSel calls matters.
 */
#include "model/mindmap/UMindMapModel.h"

#include "base/texts/UMessageID.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

using namespace UMindMapContent;

namespace {

class MindMapModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts are shared by the whole program, so they are kept for TearDown. The two
        // replaced below are the titles that new nodes get.
        FSavedTexts = MessageTexts;
        MessageTexts[MessageIndex(TVellMessageID::msgPage)] = QStringLiteral("Page");
        MessageTexts[MessageIndex(TVellMessageID::msgModule)] = QStringLiteral("Folder");
        doc.MainModule()->SetTitle("Shop");
        TVellAbstractNode* home = doc.AddModule(doc.MainModule(), "Home");
        doc.AddPage(home, "Login");
        doc.AddPage(home, "Cart");
        doc.AddPage(doc.MainModule(), "About");
        // Comes last because the model is built from the document as it stands at this moment.
        Build(true);
    }
    void TearDown() override { MessageTexts = FSavedTexts; }

    void Build(bool isProjectOpen) { model.BuildFromProject(doc, isProjectOpen); }

    // Returns the first node with the title in the order of ForEach, or null. The walk goes on
    // after a match, so the test of found keeps a later duplicate from replacing it. The clipboard
    // test relies on this once Home is there three times.
    TMapNode* Find(const QString& title)
    {
        TMapNode* found = nullptr;
        model.RootNode()->ForEach([&](TMapNode& node) {
            if (!found && node.Title == title) {
                found = &node;
            }
        });
        return found;
    }
    // Uses the result of Find without a check, so the title must exist.
    QStringList Children(const QString& title)
    {
        QStringList titles;
        for (const auto& child : Find(title)->Items()) {
            titles << child->Title;
        }
        return titles;
    }
    // Takes the same two steps as a real key press: KeyCommand turns the key into a command, and
    // RunKey carries it out on the selection.
    void Key(int key, bool ctrl = false) { model.RunKey(KeyCommand(key, ctrl)); }

    TMemoryDocument doc;
    // Counts 8 units for each character, with no font involved, so widths are the same on each
    // machine and can be worked out in a test.
    TMindMapModel model{[](const QString& title) { return 8.0 * title.size(); }};

private:
    TVellMessageStrs FSavedTexts;
};

} // namespace

TEST_F(MindMapModelTest, RefusalsOnTheRootAndInADemoProject)
{
    using A = TMindMapAction;
    model.SetSel(model.RootNode());
    for (A action : {A::maNewSibling, A::maNewSiblingModul, A::maDelete, A::maCopy, A::maCut, A::maRename}) {
        EXPECT_FALSE(model.CanExecuteAction(action)) << int(action);
        // A refused action returns null and, as checked after the loop, does not mark the model as
        // changed.
        EXPECT_EQ(model.ExecuteAction(action), nullptr);
    }
    EXPECT_FALSE(model.IsModified());
    EXPECT_TRUE(model.CanExecuteAction(A::maNewChild));
    EXPECT_TRUE(model.CanExecuteAction(A::maNewChildModul));

    Build(false); // a built-in demo project
    model.SetSel(Find("About"));
    for (A action : {A::maNewChild, A::maNewSibling, A::maNewChildModul, A::maNewSiblingModul, A::maDelete, A::maCopy,
                     A::maCut}) {
        EXPECT_FALSE(model.CanExecuteAction(action)) << int(action);
    }
    // Rename and paste look only at the selection and the clipboard.
    EXPECT_TRUE(model.CanExecuteAction(A::maRename));
    EXPECT_FALSE(model.CanExecuteAction(A::maPasteChild));
    // The key must be refused as the action is; the unchanged list of children shows that it took
    // no short cut.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Children("Shop"), QStringList({"Home", "About"}));
}

TEST_F(MindMapModelTest, KeysMakeNodesWithTheirTitleEditors)
{
    model.SetSel(Find("Login"));
    Key(Qt::Key_Return);
    // A sibling page at the end of the parent's list, its editor late.
    EXPECT_EQ(Children("Home"), QStringList({"Login", "Cart", "Page"}));
    // The new node is selected as well, which the next key builds on.
    EXPECT_EQ(model.SelNode(), Find("Home")->Item(2));
    EXPECT_EQ(model.TitleEditRequest, model.SelNode());
    EXPECT_TRUE(model.TitleEditDelayed);

    Key(Qt::Key_Tab); // a child page, its editor at once
    EXPECT_EQ(model.SelNode()->ParentNode(), Find("Home")->Item(2));
    EXPECT_FALSE(model.TitleEditDelayed);
    Key(Qt::Key_Tab, true); // Ctrl+Tab: a child folder
    EXPECT_EQ(model.SelNode()->NodeDataType, TNodeDataType::ndtModuleData);
    EXPECT_EQ(model.SelNode()->Title, "Folder");
    // Shop is level 0, Home 1, the new page 2, its child page 3 and this folder 4.
    EXPECT_EQ(model.SelNode()->Level, 4);
    EXPECT_EQ(model.SelNode()->ShapeKind, UPageTreeLayout::TNodeShapeKind::skRoundRectangle);
    Key(Qt::Key_Backtab); // Shift+Tab is Tab
    EXPECT_EQ(model.SelNode()->NodeDataType, TNodeDataType::ndtPageData);
    EXPECT_EQ(model.SelNode()->ShapeKind, UPageTreeLayout::TNodeShapeKind::skBottomLine);
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(KeyCommand(Qt::Key_Escape, false), TKeyCommand::Close);
    EXPECT_EQ(KeyCommand(Qt::Key_Return, true), TKeyCommand::NewSiblingModul);
}

// A move with nowhere to go leaves the selection where it is; it neither wraps round nor clears
// it.
TEST_F(MindMapModelTest, NavigationStopsAtTheEnds)
{
    model.SetSel(model.RootNode());
    Key(Qt::Key_Left);
    EXPECT_EQ(model.SelNode(), model.RootNode());
    // Right goes to the first child. Home is also the first sibling, so Up stays on it.
    Key(Qt::Key_Right);
    EXPECT_EQ(model.SelNode(), Find("Home"));
    Key(Qt::Key_Up);
    EXPECT_EQ(model.SelNode(), Find("Home"));
    Key(Qt::Key_Right);
    Key(Qt::Key_End);
    EXPECT_EQ(model.SelNode(), Find("Cart"));
    // Cart has no children and is the last sibling, so neither key moves the selection.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(model.SelNode(), Find("Cart"));
    Key(Qt::Key_Home);
    EXPECT_EQ(model.SelNode(), Find("Login"));
}

TEST_F(MindMapModelTest, DeletingReportsSourcePagesAndNeverLeavesTheRootAlone)
{
    QList<QStringList> recycled;
    model.OnRecycleNode = [&](const QStringList& ids) { recycled << ids; };
    // Read before the deletion, as the nodes cannot be looked up afterwards.
    const QString loginID = Find("Login")->PageID, cartID = Find("Cart")->PageID;
    model.SetSel(Find("Home"));
    model.ExecuteAction(TMindMapAction::maNewChildModul); // made in the map: never reported
    // The new folder took the selection, so Home has to be selected again or only the folder would
    // be deleted.
    model.SetSel(Find("Home"));
    Key(Qt::Key_Delete);
    ASSERT_EQ(recycled.size(), 1);
    // One call reports the whole branch, with the pages in tree order and without the folder made
    // in the map.
    EXPECT_EQ(recycled[0], QStringList({loginID, cartID}));
    EXPECT_EQ(model.SelNode(), model.RootNode());

    // About is now the root's only child. Deleting it makes a new page in its place, selected and
    // with its title editor asked for.
    model.SetSel(Find("About"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Children("Shop"), QStringList({"Page"}));
    EXPECT_EQ(model.SelNode(), model.RootNode()->Item(0));
    EXPECT_EQ(model.TitleEditRequest, model.SelNode());
    // The new page stands for no page of the project yet, so it has no ID.
    EXPECT_TRUE(model.SelNode()->PageID.isEmpty());
}

TEST_F(MindMapModelTest, CopyCutAndPaste)
{
    using A = TMindMapAction;
    model.SetSel(Find("Home"));
    model.RunCtrlKeyDown(Qt::Key_X);
    EXPECT_EQ(model.ClipboardType(), TClipboardType::CtCut);
    model.SetSel(Find("Login")); // into its own branch: refused
    EXPECT_FALSE(model.CanExecuteAction(A::maPasteChild));
    model.SetSel(Find("Home"));
    EXPECT_FALSE(model.CanExecuteAction(A::maPasteChild));
    // Any new node clears the clipboard.
    model.SetSel(Find("About"));
    model.ExecuteAction(A::maNewChild);
    EXPECT_EQ(model.ClipboardType(), TClipboardType::CtNone);
    EXPECT_FALSE(model.CanExecuteAction(A::maPasteChild));

    model.SetSel(Find("Home"));
    // A copy stays on the clipboard after a paste, which is why it can be pasted twice. The
    // selection has to stay on About between the two, or the second copy would land inside the
    // first.
    model.RunCtrlKeyDown(Qt::Key_C);
    model.SetSel(Find("About"));
    model.RunCtrlKeyDown(Qt::Key_V);
    model.RunCtrlKeyDown(Qt::Key_V);
    EXPECT_EQ(Children("About"), QStringList({"Page", "Home", "Home"}));
    const TMapNode* copy = Find("About")->Item(1);
    // The copy keeps the page ID of its original but does not count as a source node, so the flag
    // and not the ID tells the two apart.
    EXPECT_FALSE(copy->IsSourceNode);
    EXPECT_EQ(copy->PageID, Find("Home")->PageID);
    EXPECT_EQ(copy->Item(0)->Level, 3);
    // Home comes before About in the tree, so Find returns the original and not one of the pasted
    // copies.
    EXPECT_EQ(model.ClipboardNodes(), std::vector<TMapNode*>{Find("Home")});

    // Cut and paste moves the branch and empties the clipboard.
    model.SetSel(Find("Login"));
    model.ExecuteAction(A::maCut);
    model.SetSel(Find("About"));
    model.ExecuteAction(A::maPasteChild);
    EXPECT_EQ(Children("Home"), QStringList({"Cart"}));
    // Login is looked for among About's direct children, because the pasted copies of Home hold a
    // Login too.
    EXPECT_EQ(Children("About").last(), "Login");
    EXPECT_EQ(model.ClipboardType(), TClipboardType::CtNone);
}

TEST_F(MindMapModelTest, DragsMoveAndReorderBranches)
{
    // The pointer can be kept over the moves because a refused one leaves the tree as it was.
    TMapNode* home = Find("Home");
    // Onto its own descendant or itself: unchanged.
    EXPECT_FALSE(model.MoveNode(home, Find("Login")));
    EXPECT_FALSE(model.MoveNode(home, home));
    EXPECT_EQ(Children("Shop"), QStringList({"Home", "About"}));
    // Onto a page: its last child.
    EXPECT_TRUE(model.MoveNode(Find("About"), Find("Cart")));
    EXPECT_EQ(Children("Cart"), QStringList({"About"}));
    // Shop is 0, Home 1 and Cart 2, so the moved node goes from level 1 to 3.
    EXPECT_EQ(Find("About")->Level, 3);
    // A hit at Cart's new place, one unit inside its top left corner, shows that the layout was
    // brought up to date by the move.
    EXPECT_EQ(model.NodeAt(QPointF(Find("Cart")->X + 1, Find("Cart")->Y + 1)), Find("Cart"));

    // Reorder three siblings under Home by the release height.
    model.SetSel(home);
    model.ExecuteAction(TMindMapAction::maNewChild); // Login, Cart, Page
    // The heights are read from the layout just before each call, so each drop starts from the
    // order the one before it left.
    const auto reorder = [&](const QString& title, double y) { model.ReorderByDrop(Find(title), y); };
    reorder("Cart", Find("Page")->Bottom() + 1); // below all: last
    EXPECT_EQ(Children("Home"), QStringList({"Login", "Page", "Cart"}));
    reorder("Cart", Find("Login")->Y - 1); // above the first: first
    EXPECT_EQ(Children("Home"), QStringList({"Cart", "Login", "Page"}));
    reorder("Cart", Find("Cart")->Y + 1); // released where it was
    EXPECT_EQ(Children("Home"), QStringList({"Cart", "Login", "Page"}));
    reorder("Login", Find("Page")->Y - 1); // just above the next sibling
    EXPECT_EQ(Children("Home"), QStringList({"Cart", "Login", "Page"}));
}

TEST_F(MindMapModelTest, TrashDropSlowClicksAndTitles)
{
    QStringList dragged;
    model.OnTrashNodeDrag = [&](const QString& id) { dragged << id; };
    // The entry becomes the last child of the node it is dropped on. Unlike a new node it counts
    // as a source node, and its ID is reported once.
    TMapNode* back = model.DropTrashEntry(model.RootNode(), "trash-id", "Old", TNodeDataType::ndtPageData);
    EXPECT_EQ(Children("Shop"), QStringList({"Home", "About", "Old"}));
    EXPECT_EQ(model.SelNode(), back);
    EXPECT_TRUE(back->IsSourceNode);
    EXPECT_EQ(dragged, QStringList({"trash-id"}));

    TMapNode* about = Find("About");
    model.SetSel(about); // a press selects before its release
    // Second is the time in ms from the first release to the second, and Opens tells whether the
    // title editor is then asked for.
    struct TRow {
        qint64 Second;
        bool Opens;
    };
    // Two releases 300 ms apart are too quick and 2500 ms too slow; 1000 ms lies in the range that
    // opens the editor.
    for (const TRow& row : {TRow{300, false}, TRow{1000, true}, TRow{2500, false}}) {
        model.TitleEditRequest = nullptr;
        // A release on no node makes the model forget the last click, so the pair below does not
        // join up with the one of the previous row.
        model.ClickReleased(nullptr, 0);
        model.ClickReleased(about, 10'000);
        EXPECT_EQ(model.ClickReleased(about, 10'000 + row.Second), row.Opens) << row.Second;
        EXPECT_EQ(model.TitleEditRequest == about, row.Opens) << row.Second;
    }

    // Blank and unchanged titles are dropped quietly, while one the model does not accept is
    // rejected; the title stays as it was in the three cases.
    EXPECT_EQ(model.CommitTitle(about, "   "), TTitleCheck::Dropped);
    EXPECT_EQ(model.CommitTitle(about, "About"), TTitleCheck::Dropped);
    EXPECT_EQ(model.CommitTitle(about, "Bad."), TTitleCheck::Rejected);
    EXPECT_EQ(about->Title, "About");
    const double width = about->Width;
    EXPECT_EQ(model.CommitTitle(about, "About us"), TTitleCheck::Accepted);
    // "About us" has 3 characters more than "About", which at 8 units each makes the node 24
    // wider.
    EXPECT_EQ(about->Width, width + 3 * 8);
}

TEST(MindMapAutoScrollTest, OffsetsNearTheEdges)
{
    TScrollState state;
    state.Viewport = QSizeF(400, 300);
    state.HasBars = true;
    // The view shows 50 to 350 of 1000, so there is room both ways. Across, 400 of 400 are
    // visible, so there is none.
    state.VPos = 50, state.VLength = 300, state.VMax = 1000;
    state.HPos = 0, state.HLength = 400, state.HMax = 400;
    struct TRow {
        QPointF Pointer;
        QPointF Offset;
    };
    // At a height of 300, y = 280 is 20 from the bottom and gives -20, which scrolls down; y = 20
    // gives +20, which scrolls up. Near the left and right edges the offset is zero for lack of
    // room, and in the middle because no edge is near.
    for (const TRow& row : {TRow{{200, 280}, {0, -20}}, TRow{{200, 20}, {0, 20}}, TRow{{390, 150}, {0, 0}},
                            TRow{{10, 150}, {0, 0}}, TRow{{200, 150}, {0, 0}}}) {
        EXPECT_EQ(AutoScrollOffset(row.Pointer, state), row.Offset) << row.Pointer.x() << "," << row.Pointer.y();
    }
    // 700 + 300 reaches the maximum of 1000, so the pointer that gave -20 before now gives
    // nothing.
    state.VPos = 700; // at the end: no further down
    EXPECT_EQ(AutoScrollOffset({200, 280}, state), QPointF(0, 0));
    // There would still be room upwards from 700, so the zero here comes from the missing scroll
    // bars alone.
    state.HasBars = false;
    EXPECT_EQ(AutoScrollOffset({200, 20}, state), QPointF(0, 0));
}
