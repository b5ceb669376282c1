// Copying, cutting, pasting, moving and dragging pages in the editing tree,
// each checked in the tree, in the document and after a save and reopen.
#include "base/utils/UDialogTypes.h"
#include "base/utils/UXmlHelpers.h"
#include "model/document/DocumentTestSupport.h"
#include "model/document/UVellMasterPage.h"
#include "ProjectTreeFixture.h"
#include "ui/panels/FormProjectPaste.h"
#include "ui/panels/UPageClipboard.h"

#include <QPushButton>

namespace PanelsTest {
namespace {

// Drives the project tree's clipboard and drag calls and compares the document, written as an
// outline string, with the outline expected. In those strings brackets hold the children, so
// Shop[Cart,Pay] is Shop with two pages. Select fills the selection that copying, cutting and
// dragging work on, while Aim sets the click item as the place to paste. Tests with cases reset
// the document before each one. Two tests open a second project, whose tree pastes what the first
// one copied, through the one clipboard both share.
class PageClipboardTest : public ProjectTreeTest {
protected:
    // The clipboard is a single shared instance that outlives the fixture. Without the clearing,
    // the next test could paste what this one had copied.
    ~PageClipboardTest() override { TPageClipboard::Instance().Clear(); }

    // Makes item the click item, as a right click on it does.
    void Aim(TVellAbstractNode* node) { Tree().SetCurrentClickItem(Item(node)); }

    // The pointer over node: in its lower half and `steps` indentation steps
    // right of its own indentation (0 = within its own step).
    QPoint Over(TVellAbstractNode* node, int steps, bool upperHalf = false)
    {
        // The point stays 2 pixels inside the row's top or bottom edge: a row from 40 to 59 gives
        // y 42 for the upper half and 57 for the lower. A negative step count moves x to the left
        // of the row's own indentation.
        const QRect row = Tree().visualItemRect(Item(node));
        const int y = upperHalf ? row.top() + 2 : row.bottom() - 2;
        return {row.left() + 4 + steps * Tree().indentation(), y};
    }
    bool DragTo(const TVellNodeList& dragged, TVellAbstractNode* over, int steps)
    {
        // The order matters: the drag list is built from the selection, then the drop target is
        // worked out from the pointer, and the drop uses both. The source handed over is the
        // address of the tree's own drag list; a page from the trash is handed over as the node
        // itself.
        Select(dragged);
        Tree().BuildDragList();
        Tree().UpdateDropTarget(Item(over), Over(over, steps));
        return Tree().DropSource(&Tree().DragList());
    }
};

TEST_F(PageClipboardTest, PastesLandByTheirTargetAndRefuseTheirOwnBranch)
{
    struct TCase {
        const char* Name;
        // Copy and Target are functions because ResetDocument runs before each case. They read the
        // fixture's nodes when called, after that reset.
        std::function<void()> Copy;
        std::function<TVellAbstractNode*()> Target;
        bool CanPaste;
        QString After;
    };
    // Taken once before the loop, so a refused paste is compared with the outline that each reset
    // has to bring back.
    const QString start = Outline();
    // A pasted title gets a number only where its new parent already has a child so named: About
    // becomes About1 beside About, but Shop pasted inside Shop stays Shop. Several nodes land in
    // document order, not in the order of selection: About and Home are selected, and Home comes
    // first.
    const std::vector<TCase> cases = {
        {"a module copied onto its own page", [&] { Select({shop}); Tree().Copy(true); }, [&] { return cart; }, false, start},
        {"a module copied onto itself goes inside", [&] { Select({shop}); Tree().Copy(true); }, [&] { return shop; }, true,
         "Home,Shop[Cart,Pay,Extra[Gift],Shop[Cart,Pay,Extra[Gift]]],About[Team]"},
        {"a cut page onto itself", [&] { Select({cart}); Tree().Cut(); }, [&] { return cart; }, false, start},
        {"a cut page onto a page elsewhere follows it", [&] { Select({cart}); Tree().Cut(); }, [&] { return home; }, true,
         "Home,Cart,Shop[Pay,Extra[Gift]],About[Team]"},
        {"a cut page onto a module is appended", [&] { Select({home}); Tree().Cut(); }, [&] { return extra; }, true,
         "Shop[Cart,Pay,Extra[Gift,Home]],About[Team]"},
        {"a single copy leaves the sub-pages", [&] { Select({about}); Tree().ExecuteAction(TProjectAction::paCopySingle); },
         [&] { return home; }, true, "Home,About1,Shop[Cart,Pay,Extra[Gift]],About[Team]"},
        {"two siblings copied keep their order", [&] { Select({about, home}); Tree().Copy(true); }, [&] { return gift; }, true,
         "Home,Shop[Cart,Pay,Extra[Gift,Home,About[Team]]],About[Team]"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetDocument();
        c.Copy();
        // The copied nodes are still selected here. Clearing them leaves the click item alone to
        // say where the paste goes.
        Tree().ClearSelection();
        Aim(c.Target());
        EXPECT_EQ(Tree().CanPaste(), c.CanPaste);
        // Paste is called even where CanPaste said no, so the method itself has to refuse and
        // leave the outline as it was.
        Tree().Paste();
        EXPECT_EQ(Outline(), c.After);
        EXPECT_EQ(Tree().GetProjectStatus(), TProjectStatus::psNormal);
        ExpectSavedAsShown();
    }
}

// A copy can be pasted repeatedly and makes new nodes, whereas a cut moves the very same node
// once.
TEST_F(PageClipboardTest, ACopyPastesAgainWithNewIDsWhileACutEmptiesTheClipboard)
{
    Select({cart});
    Tree().ExecuteAction(TProjectAction::paCopy);
    EXPECT_EQ(Tree().GetClipboardItemIds(), QStringList{cart->ID()});
    Select({home});
    Tree().ExecuteAction(TProjectAction::paPaste);
    // The first paste puts Cart after Home and selects it. The second goes after that copy and is
    // named Cart1, since the main module now has a Cart.
    Tree().ExecuteAction(TProjectAction::paPaste);
    EXPECT_EQ(Outline(), "Home,Cart,Cart1,Shop[Cart,Pay,Extra[Gift]],About[Team]")
        << "each paste follows the pasted copy, which is selected";
    // The indexes follow the outline above: 0 is Home, 1 is Cart, 2 is Cart1.
    const TVellNodeList top = Manager().Document()->MainModule()->NodeItems();
    EXPECT_NE(top[1]->ID(), cart->ID());
    EXPECT_NE(top[2]->ID(), top[1]->ID());
    EXPECT_TRUE(Item(top[2])->IsOpenItem()) << "a single pasted page is opened";
    EXPECT_TRUE(Manager().Document()->IsModified());
    ExpectSavedAsShown();

    Select({team});
    Tree().ExecuteAction(TProjectAction::paCut);
    // The row is still in the tree after the cut and only carries a mark; the paste does the move
    // and takes the mark off.
    EXPECT_TRUE(Item(team)->IsCutStatus());
    Aim(shop);
    Tree().ExecuteAction(TProjectAction::paPaste);
    EXPECT_EQ(team->ParentNode(), shop);
    EXPECT_TRUE(Tree().ClipboardList().isEmpty());
    EXPECT_FALSE(Item(team)->IsCutStatus());
    Aim(home);
    // Home took a paste earlier in this test, so the refusal comes from the emptied clipboard and
    // not from the target.
    EXPECT_FALSE(Tree().CanPaste());
    ExpectSavedAsShown();
}

TEST_F(PageClipboardTest, CopyToAndMoveToPasteUnderTheTargetChosenInTheDialog)
{
    QString chosen;
    // Starts as true, so the check after the move also fails if the chooser is never called.
    bool okWhenChoosingOwnPage = true;
    // Takes the place of running the dialog modally. A real dialog is built and its rows are
    // chosen by code; done() closes it with a result, and the ID returned is the paste target. It
    // captures by reference, so chosen has to be set before each action.
    Tree().SetPasteTargetChooser([&](TVellProjectTree& tree, TClipboardType type) {
        TFrmProjectPaste dialog(nullptr, type, tree);
        EXPECT_EQ(dialog.Title(), type == TClipboardType::CtCut ? "Move to" : "Copy to");
        // The pages being moved, and their pages, cannot receive them.
        dialog.TreeView()->SetSelected(dialog.TreeView()->FindTreeViewItem(gift));
        // Called after each change of the selected row, so that the button is read for the row
        // just chosen.
        dialog.UpdateOkButton();
        okWhenChoosingOwnPage = dialog.ButtonOK()->isEnabled();
        TVellAbstractNode* target = Manager().Document()->MainModule()->FindNodeByID(chosen);
        dialog.TreeView()->SetSelected(dialog.TreeView()->FindTreeViewItem(target));
        dialog.UpdateOkButton();
        dialog.done(mrOk);
        return dialog.ID();
    });

    chosen = about->ID();
    Select({extra});
    Tree().ExecuteAction(TProjectAction::paMoveTo);
    EXPECT_FALSE(okWhenChoosingOwnPage);
    EXPECT_EQ(Outline(), "Home,Shop[Cart,Pay],About[Team],Extra[Gift]") << "a page target takes them after it";
    EXPECT_EQ(AppOption()->Project()->LastMoveToPageID, about->ID()) << "the next dialog starts there";
    EXPECT_TRUE(Tree().ClipboardList().isEmpty());
    ExpectSavedAsShown();

    chosen = home->ID();
    Select({extra});
    Tree().ExecuteAction(TProjectAction::paCopyTo);
    // Extra stands at the top level since the move, so its copy beside it becomes Extra1, while
    // Gift inside the copy keeps its title.
    EXPECT_EQ(Outline(), "Home,Extra1[Gift],Shop[Cart,Pay],About[Team],Extra[Gift]");
    ExpectSavedAsShown();

    TFrmProjectPaste dialog(nullptr, TClipboardType::CtCopyBranch, Tree());
    EXPECT_EQ(dialog.TreeView()->Selected()->DataSource(), home) << "the last target is preselected";
    TFrmProjectPaste other(nullptr, TClipboardType::CtNone, Tree());
    EXPECT_EQ(other.Title(), "");
}

TEST_F(PageClipboardTest, PagesCopiedInAnotherProjectBringTheirMastersAndLinksToEachOther)
{
    TVellDocument& source = *Manager().VellDocument();
    TVellMasterPage* header = source.AddMaster("Header");
    // Both references are by ID: one control names the master, the other links to Pay. Pasted
    // pages get new IDs, so the link has to be rewritten to stay within the pasted pair.
    SetContent(cart, QString("<control controlID=\"M1\" controlTypeID=\"Master\" masterID=\"%1\"/>"
                             "<control controlID=\"L1\"><links><link targetPageID=\"%2\"/></links></control>")
                         .arg(header->ID(), pay->ID()));
    // Pay is copied along with Cart so that the link has a pasted page to lead to.
    Select({cart, pay});
    Tree().Copy(true);

    // Declared before the manager that uses it, so it is destroyed after it.
    QWidget otherHost;
    TProjectManager other(std::make_shared<TTreeOnlyPanels>());
    TVellProjectParams params;
    ASSERT_TRUE(other.CreateNew(&otherHost, nullptr, params));
    auto& otherTree = *static_cast<TVellProjectTree*>(other.Display());
    TVellAbstractNode* otherHome = other.Document()->GetFirstPage();
    otherTree.SetCurrentClickItem(otherTree.FindTreeViewItem(otherHome));
    ASSERT_TRUE(otherTree.CanPaste());
    otherTree.Paste();

    EXPECT_EQ(NodeOutline(other.Document()->MainModule(), false), "Home,Cart,Pay");
    const TVellNodeList pasted = other.Document()->MainModule()->NodeItems();
    EXPECT_NE(pasted[1]->ID(), cart->ID());
    // Unlike the pages, the master is found in the other project under the ID it had in the first.
    EXPECT_NE(other.Document()->FindMasterByID(header->ID()), nullptr) << "the master came along";
    QString target;
    // The callback runs for each link and target keeps the last one. Cart's content holds a single
    // link, so that is the one compared. The cast relies on the second child being a page.
    static_cast<TVellAbstractPage*>(pasted[1])->AbstractPageDocument()->TraversalAllLink(
        [&](const QString&, pugi::xml_node link) { target = GetXmlAttrText(link, "targetPageID", ""); });
    EXPECT_EQ(target, pasted[2]->ID()) << "the link follows the pasted copy";
    EXPECT_EQ(otherTree.FindTreeViewItem(pasted[1])->ParentItem(), otherTree.MainModuleItem());
}

TEST_F(PageClipboardTest, AFailedPasteFromAnotherProjectLeavesTreeAndDocumentAsTheyWere)
{
    Select({cart});
    Tree().Copy(true);
    QWidget otherHost;
    TProjectManager other(std::make_shared<TTreeOnlyPanels>());
    TVellProjectParams params;
    // Picks a platform that differs from the source project's, which is what makes the paste fail:
    // a desktop source gets a mobile target, and anything else gets a desktop one.
    params.VellPlatform = TVellPlatform::MtDesktop == Manager().Document()->ProjectParam().Params.VellPlatform
        ? TVellPlatform::MtMobile : TVellPlatform::MtDesktop;
    ASSERT_TRUE(other.CreateNew(&otherHost, nullptr, params));
    auto& otherTree = *static_cast<TVellProjectTree*>(other.Display());
    const QString before = NodeOutline(other.Document()->MainModule(), true);
    // Rows are counted besides the outline, because the tree and the document could each be left
    // half changed on their own.
    const int items = otherTree.ItemsInDisplayOrder().size();
    otherTree.SetCurrentClickItem(otherTree.MainModuleItem());
    otherTree.Paste();
    EXPECT_EQ(NodeOutline(other.Document()->MainModule(), true), before);
    EXPECT_EQ(otherTree.ItemsInDisplayOrder().size(), items);
    ASSERT_FALSE(alerts.Messages.isEmpty()) << "the user is told why";
    EXPECT_EQ(otherTree.GetProjectStatus(), TProjectStatus::psNormal);
}

TEST_F(PageClipboardTest, SelectedBlocksMoveUpAndDownPastOneSibling)
{
    Select({cart});
    EXPECT_FALSE(Tree().CanMoveNodeUp()) << "the first child";
    // Selected in reverse, yet the block moves as Cart, Pay. It steps over the one sibling below
    // it, Extra, together with Extra's page.
    Select({pay, cart});
    Aim(cart);
    ASSERT_TRUE(Tree().CanMoveNext());
    Tree().ExecuteAction(TProjectAction::paMoveNext);
    EXPECT_EQ(Outline(), "Home,Shop[Extra[Gift],Cart,Pay],About[Team]");
    // The selection survives the move, so the next action takes the same two pages back.
    EXPECT_EQ(Tree().MultiSelectedDataSource().size(), 2);
    EXPECT_FALSE(Tree().CanMoveNodeDown()) << "the last children";
    ExpectSavedAsShown();
    Tree().ExecuteAction(TProjectAction::paMovePrivious);
    EXPECT_EQ(Outline(), "Home,Shop[Cart,Pay,Extra[Gift]],About[Team]");
    Select({home, cart});
    EXPECT_FALSE(Tree().CanMoveNodeDown()) << "not of one parent";
}

TEST_F(PageClipboardTest, DraggedItemsLandWhereThePointerSays)
{
    struct TCase {
        const char* Name;
        // Functions for the same reason as in the paste test: the nodes are read after the reset.
        std::function<TVellNodeList()> Dragged;
        std::function<TVellAbstractNode*()> Over;
        int Steps;
        bool Drops;
        QString After;
    };
    const QString start = Outline();
    // Steps decides the level. Over Gift, which lies in Extra in Shop, two steps left reaches
    // Shop's level and Home lands after Shop. Two steps right over Extra goes inside it, before
    // Gift. Zero keeps the level of the row pointed at.
    const std::vector<TCase> cases = {
        // Counted after Home is out, Shop stands first: Home goes second.
        {"after a later sibling", [&] { return TVellNodeList{home}; }, [&] { return shop; }, 0, true,
         "Shop[Cart,Pay,Extra[Gift]],Home,About[Team]"},
        {"into an open module, first", [&] { return TVellNodeList{home, about}; }, [&] { return extra; }, 2, true,
         "Shop[Cart,Pay,Extra[Home,About[Team],Gift]]"},
        {"after a page of another module", [&] { return TVellNodeList{team}; }, [&] { return cart; }, 0, true,
         "Home,Shop[Cart,Team,Pay,Extra[Gift]],About"},
        {"far left: after the ancestor", [&] { return TVellNodeList{home}; }, [&] { return gift; }, -2, true,
         "Shop[Cart,Pay,Extra[Gift]],Home,About[Team]"},
        {"into its own page", [&] { return TVellNodeList{shop}; }, [&] { return cart; }, 2, false, start},
        {"the main module", [&] { return TVellNodeList{Manager().Document()->MainModule()}; }, [&] { return home; }, 0,
         false, start},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetDocument();
        EXPECT_EQ(DragTo(c.Dragged(), c.Over(), c.Steps), c.Drops);
        EXPECT_EQ(Outline(), c.After);
        EXPECT_EQ(Tree().DragData().DestItem, nullptr) << "the drop target is reset";
        ExpectSavedAsShown();
    }
}

TEST_F(PageClipboardTest, ADragOfMoreThanAHundredItemsIsRefused)
{
    TVellAbstractNode* main = Manager().Document()->MainModule();
    TVellNodeList pages;
    // One page more than the limit, so the same list serves both sides of it: 100 pages are
    // accepted and 101 refused.
    for (int i = 0; i < 101; ++i)
        pages << Manager().Document()->AddPage(main, QString("P%1").arg(i));
    // The pages were added to the document directly; loading the project again gives them the rows
    // that Select needs.
    Tree().LoadProject(true);
    Select(pages.mid(0, 100));
    Tree().SnapshotSelection();
    EXPECT_TRUE(Tree().CanStartDrag());
    Select(pages);
    Tree().SnapshotSelection();
    EXPECT_FALSE(Tree().CanStartDrag());
    // One message in all shows that the drag of exactly 100 raised none.
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "The number of dragged nodes should be no more than 100.");
}

TEST_F(PageClipboardTest, APageDraggedBackFromTheTrashReturnsWithItsIDAfterTheTarget)
{
    // The trash list refills on a delay; with this clock the test moves time on itself instead of
    // waiting.
    Rtl::TManualClockScope clock;
    const QString cartID = cart->ID();
    Trash().DisplayTrash();
    Select({cart});
    alerts.MessageAnswers = {mrYes};
    Tree().ExecuteAction(TProjectAction::paDelete);
    ASSERT_EQ(cart->ParentNode(), Manager().Document()->TrashModule());
    clock.Advance(TFrame_TrashDisplay::RefreshDelayMs);
    ASSERT_EQ(Trash().Lst_Trash->count(), 1);
    ExpectSavedAsShown();

    // Sets the drop target by hand, after Home under Home's parent, in place of working it out
    // from a pointer position.
    Tree().SetDragData({Item(home)->ParentItem(), Item(home), TDragMarker::DmAfter, nullptr});
    // Looks the page up by its ID and yields the node itself, which DropSource then takes as its
    // source.
    const void* source = Tree().NodeDragSource(cartID);
    ASSERT_EQ(source, cart);
    ASSERT_TRUE(Tree().DropSource(source));
    EXPECT_EQ(Outline(), "Home,Cart,Shop[Pay,Extra[Gift]],About[Team]");
    EXPECT_EQ(cart->ID(), cartID) << "links to the page hold again";
    EXPECT_TRUE(Item(cart)->IsOpenItem());
    clock.Advance(TFrame_TrashDisplay::RefreshDelayMs);
    EXPECT_EQ(Trash().Lst_Trash->count(), 0);
    EXPECT_EQ(Tree().NodeDragSource(cartID), nullptr) << "only trash pages are dragged in";
    ExpectSavedAsShown();
}

} // namespace
} // namespace PanelsTest
