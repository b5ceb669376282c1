/*
 * Checks the editing tree against its document from both sides: what the tree shows for given
 * nodes, and what clicks, keys and actions do to those nodes. Most tests select items, run an
 * action through the same entry point for every command, then compare parents, order, captions,
 * icons and recorded page changes. Titles, sibling order and IDs come from the sample document of
 * the fixture, so a change there shifts the expected numbers here. Renaming is driven by a manual
 * clock, and confirmation questions are answered in advance. The page history is also tested by
 * itself, without a tree.
 */
#include "ProjectTreeFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "platform/rtl/TScheduler.h"
#include "common/TestSupport.h"

#include <QLineEdit>

namespace PanelsTest {
namespace {

// What a user could see of one item, copied by value so that a table of expected rows can be
// written in place.
struct TRow {
    QString Caption;
    int Depth;
    bool Hidden;
    bool HiddenMark;
    TItemType Type;
};

// Depth is found by walking up the parents: the project item has 0, Shop 1, Extra 2 and Gift 3.
// Hidden items are listed too, with their flag set, so a row is not lost when its page is not
// shown.
QList<TRow> Rows(TVellProjectTree& tree)
{
    QList<TRow> rows;
    for (TVellTreeViewItem* item : tree.ItemsInDisplayOrder()) {
        int depth = 0;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            ++depth;
        rows << TRow{item->Caption(), depth, item->isHidden(), item->IsHiddenMarkShown(), item->ItemType()};
    }
    return rows;
}

void ExpectRows(const QList<TRow>& actual, const QList<TRow>& expected)
{
    // The sizes must match before the loop indexes both lists. A mismatch ends this helper, while
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Caption.toStdString());
        EXPECT_EQ(actual[i].Caption, expected[i].Caption);
        EXPECT_EQ(actual[i].Depth, expected[i].Depth);
        EXPECT_EQ(actual[i].Hidden, expected[i].Hidden);
        EXPECT_EQ(actual[i].HiddenMark, expected[i].HiddenMark);
        EXPECT_EQ(actual[i].Type, expected[i].Type);
    }
}

constexpr auto Page = TItemType::ItPage;
constexpr auto Module = TItemType::ItModule;

// The project item counts six pages: Home, Cart, Pay, Gift, About and Team. Shop counts three
// because Gift inside Extra belongs to it as well; Extra as a module adds nothing itself.
TEST_F(ProjectTreeTest, ItemsMirrorTheDocumentWithOutlineNumbersPageCountsAndHiddenNodes)
{
    const QString project = TProjectManager::GetDefaultProjectName();
    // Module counts take pages at any depth, hidden ones too outside a preview.
    ExpectRows(Rows(Tree()), {{project + " (6)", 0, false, false, Module},
                              {"1 Home", 1, false, false, Page},
                              {"2 Shop (3)", 1, false, false, Module},
                              {"2.1 Cart", 2, false, false, Page},
                              {"2.2 Pay", 2, false, true, Page},
                              {"2.3 Extra (1)", 2, false, false, Module},
                              {"2.3.1 Gift", 3, false, false, Page},
                              {"3 About", 1, false, false, Page},
                              {"3.1 Team", 2, false, false, Page}});

    // Without all nodes the hidden page stays in the tree but is not shown.
    Tree().LoadProject(false);
    EXPECT_TRUE(Item(pay)->isHidden());
    EXPECT_FALSE(Item(cart)->isHidden());

    // A preview counts shown pages only, unless the item shows all nodes.
    Tree().SetIsPreview(true);
    // The captions are worked out again for the new mode. Shop drops from 3 to 2, as Pay is
    // hidden.
    Tree().UpdatePageIndexTile();
    EXPECT_EQ(Item(shop)->Caption(), "2 Shop (2)");
    Item(shop)->SetIsShowAllNode(true);
    // Changing the flag is followed by a new caption for this one item, which counts Pay again.
    Item(shop)->CalcShowText();
    EXPECT_EQ(Item(shop)->Caption(), "2 Shop (3)");

    // Pages in the trash are no longer counted; without outline numbers the
    // captions are the bare titles.
    Tree().SetIsPreview(false);
    // Shop is left with Cart and Pay. Extra has no page any more, and a count of zero is left out
    // of the caption instead of being shown as (0).
    gift->MoveToTrash();
    Manager().Document()->ProjectParam().Params.FIsShowIndexTitle = false;
    Tree().LoadProject(true);
    EXPECT_EQ(Item(shop)->Caption(), "Shop (2)");
    EXPECT_EQ(Item(extra)->Caption(), "Extra");
    EXPECT_EQ(Item(gift), nullptr);
}

// Three sources can decide which page a load opens: the options entry, a flag on the page and the
// first page of the document. The test begins with no entry, opens Team by mouse, and then reloads
// with the options entry alone pointing at Team.
TEST_F(ProjectTreeTest, LoadingOpensTheLastOpenPageOrElseTheFirstAndClickingOpensAPage)
{
    EXPECT_EQ(Tree().GetCurrentOpenPage(), home) << "no page recorded: the first page opens";
    EXPECT_EQ(Tree().Selected(), Item(home));
    EXPECT_TRUE(Item(home)->IsBold());

    // Drops what the fixture's own load recorded, so that the size of 1 below counts the click
    // alone.
    changes.Changes.clear();
    Click(team);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), team);
    ASSERT_EQ(changes.Changes.size(), 1);
    EXPECT_EQ(changes.Changes[0].first, team);
    EXPECT_EQ(changes.Changes[0].second, TPageChangeMode::PmNone);
    EXPECT_TRUE(team->IsLastOpen());
    // The history holds the pages left behind, not the one now open.
    EXPECT_EQ(Tree().PageNavigation().PreviousPageList(), QStringList{home->ID()});

    // A click on a module selects it and opens nothing.
    Click(shop);
    EXPECT_EQ(Tree().Selected(), Item(shop));
    EXPECT_EQ(Tree().GetCurrentOpenPage(), team);

    // The open page is remembered per project, in the options, and wins at
    // the next load.
    Tree().UpdateLastOpenPage();
    // Entries are keyed by a space followed by the project ID in upper case; a lookup with the
    // plain ID would use another key.
    const TProjectLastOpenPageBean* entry = TVellSimpleProjectTree::FindLastOpenPageEntry(" " + Manager().ID().toUpper());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->PageID, team->ID());
    // With the page's own flag cleared, the reload can find Team through the options entry but not
    // through the node.
    team->SetIsLastOpen(false);
    Tree().LoadProject(true);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), team);

    // Freeing the open item leaves no open item and no history entry behind.
    const int history = Tree().PageNavigation().PreviousPageList().size();
    // Deleting the item directly skips the actions that would close the page first, so the tree
    // has to drop its own pointer to the open item.
    delete Item(team);
    EXPECT_EQ(Tree().OpenItem(), nullptr);
    EXPECT_EQ(Tree().PageNavigation().PreviousPageList().size(), history);
}

// Control-click adds siblings one by one, and the parent shared by the group decides what may
// join. Cart, Pay and Extra lie in Shop, whereas Team lies below About and is refused without
// disturbing the group.
TEST_F(ProjectTreeTest, MultiSelectionKeepsToOneParentAndCountsSelectedPages)
{
    Click(cart);
    Click(pay, Qt::ControlModifier);
    Click(team, Qt::ControlModifier); // another parent: refused
    EXPECT_EQ(Tree().MultiSelectedDataSource(), (TVellNodeList{cart, pay}));

    Click(extra, Qt::ControlModifier); // a module beside pages of its parent
    EXPECT_EQ(Tree().MultiSelectedDataSource(), (TVellNodeList{cart, pay, extra}));
    EXPECT_EQ(Tree().GetSelectedPageCount(), 3) << "Cart, Pay and Gift below Extra";
    // The answer is 1 although Extra holds Gift, so this does not look for empty modules.
    EXPECT_EQ(Tree().GetSelectedModuleWithoutChildCount(), 1);

    // A plain click on one of several selected items keeps the group.
    Click(pay);
    EXPECT_EQ(Tree().MultiSelected().size(), 3);
    // Shift selects the range in display order.
    Click(home);
    Click(about, Qt::ShiftModifier);
    EXPECT_EQ(Tree().MultiSelectedDataSource(), (TVellNodeList{home, shop, about}))
        << "items of other parents inside the range are left out";
}

// Tree and document are compared after UpdatePageItemIndex, the call that brings the shown order
// and expansion into the nodes. Moving About up one place turns Home, Shop, About into Home,
// About, Shop.
TEST_F(ProjectTreeTest, ExpandedStateAndOrderGoBackIntoTheDocument)
{
    Item(shop)->setExpanded(false);
    Select({about});
    Tree().MoveNodeUp();
    Tree().UpdatePageItemIndex();
    EXPECT_FALSE(shop->IsExpanded());
    EXPECT_TRUE(about->IsExpanded());
    EXPECT_EQ(Manager().Document()->MainModule()->AllNodeItems(), (TVellNodeList{home, about, shop}));
    EXPECT_EQ(Item(about)->Caption(), "2 About");
    // The first 3 is the new position among the siblings, the second the number of pages inside.
    EXPECT_EQ(Item(shop)->Caption(), "3 Shop (3)");

    Tree().LoadProject(true);
    EXPECT_FALSE(Item(shop)->isExpanded()) << "the node's state comes back at the next load";
    EXPECT_TRUE(Item(about)->isExpanded());

    // Adding a first child expands a module; removing the last collapses it.
    TVellModule* empty = Manager().Document()->AddModule(Manager().Document()->MainModule(), "Empty");
    // Adding a node to the document makes no item, so the test creates the item for it by hand.
    TVellTreeViewItem* emptyItem = Tree().CreatePageItem(empty, Tree().MainModuleItem(), false, false);
    EXPECT_EQ(emptyItem->IconType(), TTreeIconType::titFolderWhite);
    TVellTreeViewItem* child = Tree().CreatePageItem(Manager().Document()->AddPage(empty, "P"), emptyItem, false, false);
    EXPECT_TRUE(emptyItem->isExpanded());
    EXPECT_EQ(emptyItem->IconType(), TTreeIconType::titFolderWhiteOpen);
    // Removing the tree item is enough to collapse the module; no call here takes page P out of
    // the document.
    delete child;
    EXPECT_FALSE(emptyItem->isExpanded());
}

// The second click counts as a wish to rename when it comes 400 to 2000 ms after the first, both
// ends included; 300 and 2001 lie just outside. The editor then opens after a further
// RenameDelayMs, which leaves time for a third click to cancel. The manual clock makes these
// limits exact without waiting.
TEST_F(ProjectTreeTest, ASlowSecondClickStartsRenamingAndACommittedRenameRetitlesThePage)
{
    struct TCase {
        int Pause;
        bool Renames;
    };
    for (const TCase& c : {TCase{300, false}, TCase{400, true}, TCase{2000, true}, TCase{2001, false}}) {
        SCOPED_TRACE(c.Pause);
        Rtl::TManualClockScope clock;
        Tree().setFocus();
        // Without it, the click on Cart from the previous round could pair with the next one and
        // be taken for the second click.
        Click(home); // leaves any earlier click behind
        Click(cart);
        clock.Advance(c.Pause);
        Click(cart);
        clock.Advance(TVellTreeView::RenameDelayMs);
        EXPECT_EQ(Item(cart)->IsEditStatus(), c.Renames);
        // An editor left open would catch the next round's input.
        if (Item(cart)->IsEditStatus())
            Item(cart)->EditorEscape();
    }

    Rtl::TManualClockScope clock;
    Click(home);
    Click(cart);
    clock.Advance(500);
    Click(cart);
    // The third click is meant to fall inside the waiting time, so this case needs RenameDelayMs
    // to be longer than 100 ms. The following 1000 ms give a rename that was not cancelled the
    // chance to show.
    clock.Advance(100);
    Click(cart); // a third click cancels
    clock.Advance(1000);
    EXPECT_FALSE(Item(cart)->IsEditStatus());

    Tree().RenameItem(false);
    ASSERT_TRUE(Item(cart)->IsEditStatus());
    QLineEdit* editor = Item(cart)->Editor();
    EXPECT_EQ(editor->text(), "Cart") << "the title without its outline number";
    // Committing trims the spaces at both ends, and the caption puts the outline number back in
    // front of the new title.
    editor->setText("  Basket  ");
    changes.Changes.clear();
    Item(cart)->EditorEnter();
    EXPECT_EQ(cart->Title(), "Basket");
    EXPECT_EQ(Item(cart)->Caption(), "2.1 Basket");
    ASSERT_EQ(changes.Changes.size(), 1);
    EXPECT_EQ(changes.Changes[0].second, TPageChangeMode::PmRename);

    Tree().RenameItem(false);
    // The colon makes the title unacceptable, so committing leaves the page as it was.
    Item(cart)->Editor()->setText("Bad:name");
    Item(cart)->EditorEnter();
    EXPECT_EQ(cart->Title(), "Basket") << "refused, the bubble tells why";
}

// Each row selects nodes and asks whether one action is allowed. Cart is the first child of Shop,
// so it can move down but not up. Renaming and adding a child page need a single target, while
// grouping into a module needs several siblings. The main module accepts new content but cannot
// itself be copied, cut, cloned, renamed or deleted.
TEST_F(ProjectTreeTest, GuardsAnswerForTheSelection)
{
    using A = TProjectAction;
    const TVellNodeList mainOnly{Manager().Document()->MainModule()};
    const TVellNodeList onePage{cart};
    // The mouse would refuse this pair, as the parents differ. Select sets the items directly,
    // which lets the guards be asked about a mixed selection.
    const TVellNodeList twoParents{cart, team};
    const TVellNodeList twoPages{cart, pay};
    const struct {
        TVellNodeList Selection;
        TProjectAction Action;
        bool Allowed;
    } cases[] = {
        {mainOnly, A::paClone, false},        {mainOnly, A::paDelete, false},
        {mainOnly, A::paCopy, false},         {mainOnly, A::paCut, false},
        {mainOnly, A::paRename, false},       {mainOnly, A::paNewPage, true},
        {mainOnly, A::paNewChildPage, true},  {mainOnly, A::paNewModule, true},
        {onePage, A::paDelete, true},         {onePage, A::paRename, true},
        {onePage, A::paClone, true},          {onePage, A::paNewChildPage, true},
        {onePage, A::paMovePrivious, false},  {onePage, A::paMoveNext, true},
        {onePage, A::paNewClassfiyModule, false},
        {twoPages, A::paNewClassfiyModule, true}, {twoPages, A::paRename, false},
        {twoPages, A::paNewChildPage, false}, {twoPages, A::paDelete, true},
        {twoParents, A::paCopy, false},       {twoParents, A::paCut, false},
        {twoParents, A::paClone, false},      {twoParents, A::paNewClassfiyModule, false},
    };
    Tree().SetMultiSelectionMode(TMultiSelectionMode::MtNone);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int(c.Action) << " with " << c.Selection.size() << " selected");
        Select(c.Selection);
        EXPECT_EQ(Tree().CanExecuteAction(c.Action), c.Allowed);
    }

    // While any action runs, and in the demo project, every guard refuses
    // but the constant answer of the special page and the show state.
    for (TProjectStatus status : {TProjectStatus::psSaving, TProjectStatus::psReadonly}) {
        Select(onePage);
        Tree().SetProjectStatus(status);
        // Walks the actions by their numeric value up to paShowNode. An action numbered after it
        // would not be covered.
        for (int a = 0; a <= int(A::paShowNode); ++a) {
            const bool expected = A(a) == A::paCreateSpecialPage || A(a) == A::paShowNode;
            EXPECT_EQ(Tree().CanExecuteAction(A(a)), expected) << "action " << a;
        }
    }
    Tree().SetProjectStatus(TProjectStatus::psNormal);
    EXPECT_EQ(Tree().GetProjectStatus(), TProjectStatus::psReadonly) << "the demo project stays read-only";
}

// The clicked page or module decides the parent of what is created: a new page goes to the end of
// Cart's module, an inserted one directly before Cart. Deleting asks first, and the test gives
// both answers to show that No leaves the page in place.
TEST_F(ProjectTreeTest, NewPagesAndModulesLandWhereTheClickedItemSaysAndDeleteMovesToTheTrash)
{
    Select({cart});
    // The new node comes back as an untyped pointer inside a QVariant. The compiler cannot check
    // the cast, so it must name the class that the action creates.
    auto* page = static_cast<TVellPage*>(Tree().ExecuteAction(TProjectAction::paNewPage).value<void*>());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ParentNode(), shop);
    EXPECT_EQ(Item(shop)->ChildItem(Item(shop)->childCount() - 1), Item(page)) << "appended to the module";
    EXPECT_EQ(Tree().GetCurrentOpenPage(), page);
    EXPECT_TRUE(Item(page)->IsEditStatus()) << "a new page starts with its title in edit mode";
    // Ends the title editing that creation started, so the next selection does not meet an open
    // editor.
    Item(page)->EditorEscape();

    Select({cart});
    auto* inserted = static_cast<TVellPage*>(Tree().ExecuteAction(TProjectAction::paInsertPage).value<void*>());
    // Cart was at 0; the inserted page takes that place and Cart moves to 1.
    EXPECT_EQ(shop->AllNodeItems().indexOf(inserted), shop->AllNodeItems().indexOf(cart) - 1);
    Item(inserted)->EditorEscape();

    Select({Manager().Document()->MainModule()});
    auto* module = static_cast<TVellModule*>(Tree().ExecuteAction(TProjectAction::paNewModule).value<void*>());
    EXPECT_EQ(module->ParentNode(), Manager().Document()->MainModule());
    Item(module)->EditorEscape();

    // Deleting the open page opens the one that took its place.
    Tree().OpenPage(cart);
    Select({cart});
    alerts.MessageAnswers = {mrNo};
    Tree().ExecuteAction(TProjectAction::paDelete);
    EXPECT_EQ(cart->ParentNode(), shop) << "No changes nothing";
    alerts.MessageAnswers = {mrYes};
    changes.Changes.clear();
    Tree().ExecuteAction(TProjectAction::paDelete);
    EXPECT_TRUE(cart->IsTrashNode());
    EXPECT_EQ(Item(cart), nullptr);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), pay);
    ASSERT_FALSE(changes.Changes.isEmpty());
    // The removal is reported ahead of any change for the page opened next, so listeners can let
    // go of Cart first.
    EXPECT_EQ(changes.Changes[0].first, cart);
    EXPECT_EQ(changes.Changes[0].second, TPageChangeMode::PmRemove);
}

TEST_F(ProjectTreeTest, ClonesFollowTheLastSelectedItemInSelectionOrder)
{
    // Shop holds Cart(0), Pay(1), Extra(2); Pay then Cart selected: the
    // copies follow Cart, the copy of Pay first.
    Select({pay, cart});
    Tree().ExecuteAction(TProjectAction::paClone);
    const TVellNodeList children = shop->AllNodeItems();
    ASSERT_EQ(children.size(), 5);
    EXPECT_EQ(children[0], cart);
    EXPECT_EQ(children[1]->Title(), "Pay1");
    EXPECT_EQ(children[2]->Title(), "Cart1");
    EXPECT_EQ(children[3], pay);
    EXPECT_EQ(children[4], extra);
    // The selection moves from the originals to their copies.
    EXPECT_EQ(Tree().MultiSelectedDataSource(), (TVellNodeList{children[1], children[2]}));
    EXPECT_FALSE(Item(children[1])->IsEditStatus()) << "several copies: nobody renames";

    // One page: the copy with its sub-pages follows it, opens and renames.
    Select({about});
    Tree().ExecuteAction(TProjectAction::paClone);
    // The main module held Home, Shop and About at 0 to 2, so the copy after About is at 3.
    TVellAbstractNode* copy = Manager().Document()->MainModule()->AllNodeItems().at(3);
    EXPECT_EQ(copy->Title(), "About1");
    EXPECT_EQ(copy->ChildCount(), 1);
    // The copy needs an ID of its own, because the history and the last open page refer to pages
    // by ID.
    EXPECT_NE(copy->ID(), about->ID());
    EXPECT_EQ(Tree().GetCurrentOpenPage(), copy);
    EXPECT_TRUE(Item(copy)->IsEditStatus());
}

// Home and About leave the main module, so Shop moves from 1 to 0 and the new module follows at 1.
// Inside it the two pages keep their selection order, and their tree items move along with the
// nodes.
TEST_F(ProjectTreeTest, ClassifyingGathersSiblingsIntoANewModuleAtTheEnd)
{
    Select({home, about});
    Tree().ExecuteAction(TProjectAction::paNewClassfiyModule);
    TVellAbstractNode* main = Manager().Document()->MainModule();
    ASSERT_EQ(main->AllNodeItems().size(), 2);
    EXPECT_EQ(main->AllNodeItems().at(0), shop);
    TVellAbstractNode* module = main->AllNodeItems().at(1);
    EXPECT_EQ(module->AllNodeItems(), (TVellNodeList{home, about}));
    EXPECT_EQ(Item(home)->ParentItem(), Item(module));
    EXPECT_TRUE(Item(module)->IsEditStatus());
}

// Arrow keys and End move the selection without opening anything; Return opens the selected page.
// That is why Cart, Extra and the other items passed on the way are missing from the history.
TEST_F(ProjectTreeTest, KeysMoveTheSelectionPastHiddenItemsOpenPagesAndWalkTheHistory)
{
    Tree().LoadProject(false); // Pay hidden
    Tree().setFocus();
    Select({cart});
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_EQ(Tree().Selected(), Item(extra)) << "the hidden page is stepped over";
    QTest::keyClick(&Tree(), Qt::Key_Down);
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), gift);
    QTest::keyClick(&Tree(), Qt::Key_End);
    EXPECT_EQ(Tree().Selected(), Item(team));
    QTest::keyClick(&Tree(), Qt::Key_Return);

    // Home, Gift, Team were opened: back goes to Gift, forward to Team again.
    QTest::keyClick(&Tree(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), gift);
    // Going back moves the page just left to the forward list and takes Gift off the backward
    // list, so Home alone remains there.
    EXPECT_EQ(Tree().PageNavigation().NextPageList(), QStringList{team->ID()});
    EXPECT_EQ(Tree().PageNavigation().PreviousPageList(), QStringList{home->ID()});
    QTest::keyClick(&Tree(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), team);
}

// One entry more than the limit is added, numbered from 0, so "0" drops out and "1" becomes the
// oldest. Repeated IDs are kept as separate visits.
TEST(PageNavigationTest, HistoryIsBoundedAndRemovesNewestFirst)
{
    TPageNavigation navigation;
    for (int i = 0; i <= TPageNavigation::MaxEntries; ++i)
        navigation.SetLastOpenPage(QString::number(i));
    EXPECT_EQ(navigation.PreviousPageList().size(), TPageNavigation::MaxEntries);
    EXPECT_EQ(navigation.PreviousPageList().first(), "1");

    TPageNavigation lists;
    for (const char* id : {"X", "Y", "X"})
        lists.SetLastOpenPage(id);
    lists.SetNextOpenPage("X");
    // Takes away one visit, the newest: X, Y, X becomes X, Y. RemovePage below clears the ID from
    // both directions, which leaves Y behind and nothing ahead.
    lists.RemovePreviousPage("X", false);
    EXPECT_EQ(lists.PreviousPageList(), (QStringList{"X", "Y"}));
    lists.RemovePage("X");
    EXPECT_EQ(lists.PreviousPageList(), QStringList{"Y"});
    EXPECT_FALSE(lists.CanNext());
    // With no page ahead, the answer is an empty ID and not a failure.
    EXPECT_EQ(lists.GetNextPageID(), QString());
    EXPECT_EQ(lists.GetPreviousPageID(), "Y");
}

// Both actions take their new value as an argument, a bool for showing and an int for the colour,
// and work on the selected page. The fixture shows all nodes, so the page hidden here keeps its
// row and gets a mark.
TEST_F(ProjectTreeTest, HidingAndStatusColoursChangeTheNodesAndTheirMarks)
{
    Select({cart});
    Tree().ExecuteAction(TProjectAction::paShowNode, false);
    EXPECT_FALSE(cart->IsShowNode());
    EXPECT_TRUE(Item(cart)->IsHiddenMarkShown());

    Tree().ExecuteAction(TProjectAction::paChangePageStatus, int(TVellPageStatus::psRed));
    EXPECT_EQ(cart->PageStatus(), TVellPageStatus::psRed);
    // Cart is selected at this point and still has the plain red icon. The selected variant
    // appears once the page is opened, so it follows the open page and not the selection.
    EXPECT_EQ(Item(cart)->IconType(), TTreeIconType::titRed);
    Tree().OpenPage(cart);
    EXPECT_EQ(Item(cart)->IconType(), TTreeIconType::titRedSelected);
    EXPECT_EQ(Tree().MainModuleItem()->IconType(), TTreeIconType::titMainModule);

    Tree().setFocus();
    // Keeps a picture of the tree for looking at; no expectation depends on it.
    TestSupport::SaveImageForReview(Tree().grab().toImage(), "project_tree");
}

} // namespace
} // namespace PanelsTest
