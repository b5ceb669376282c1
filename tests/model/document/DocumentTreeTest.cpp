/*
 * Builds small node trees in a fake document and checks how they react to inserting, renaming,
 * moving, trashing, cloning, locking and sorting. Most tests add modules and pages below the main
 * module, perform one operation and then compare child titles, marks and IDs. The fake document
 * records removed, deleted and cloned IDs, while a registered listener records announcements as
 * text, so both content and order can be compared. Switches on the document select team or
 * personal rules, and the current user is global state that decides authors and locks.
 */
#include "TFakeNodeDocument.h"
#include "common/ModifiedMarkAccess.h"

#include "base/core/Types.h"

#include <gtest/gtest.h>

namespace {

// The current user is shared by the whole process, not held by the document. It is emptied before
// and after a test so that a login made in one cannot change locks or authors in the next.
class DocumentTreeTest : public ::testing::Test {
protected:
    void SetUp() override { TVellNodeEnvironment::CurrentUser() = {}; }
    void TearDown() override { TVellNodeEnvironment::CurrentUser() = {}; }

    // Goes through AllNodeItems, so children marked as deleted are listed too.
    QStringList Titles(const TVellAbstractNode* node) const
    {
        QStringList titles;
        for (TVellAbstractNode* child : node->AllNodeItems()) {
            titles << child->Title();
        }
        return titles;
    }

    TFakeNodeDocument Doc;
    TRecordingListener Listener;
};

TEST_F(DocumentTreeTest, AutoRenameGivesAUniqueTitleAmongLiveSiblings)
{
    struct Case {
        QStringList existing;
        QStringList deleted;
        QString inserted;
        QString expected;
    };
    // The title stays if no live sibling has it. Otherwise its trailing digits are cut and the
    // rest is tried, first bare, then with 1, 2 and so on. Page3 becomes Page; if Page is taken
    // too, Page1. Home1 is free in the first case because its holder is deleted.
    const QList<Case> cases = {
        {{"Home"}, {"Home1"}, "Home", "Home1"},
        {{"Page3"}, {}, "Page3", "Page"},
        {{"Page3", "Page"}, {}, "Page3", "Page1"},
        {{"Page", "Page1"}, {}, "Page", "Page2"},
        {{"Other"}, {}, "Page", "Page"},
        {{"12"}, {}, "12", "1"}, // digits only: numbering starts from nothing
    };
    for (const Case& c : cases) {
        // A folder of its own per case, so titles from earlier cases are not among the siblings.
        auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
        for (const QString& title : c.existing) {
            Doc.Add<TVellPage>(folder, title);
        }
        for (const QString& title : c.deleted) {
            Doc.Add<TVellPage>(folder, title)->SetIsDeleted(true);
        }
        auto* added = Doc.Add<TVellPage>(folder, c.inserted);
        EXPECT_EQ(added->Title(), c.expected) << c.inserted.toStdString() << " among " << c.existing.join(",").toStdString();
    }
}

TEST_F(DocumentTreeTest, InsertNodePlacesAndReinsertsChildren)
{
    TVellAbstractNode* main = Doc.MainModule();
    auto* a = Doc.Add<TVellPage>(main, "A");
    Doc.Add<TVellPage>(main, "B");
    auto* c = Doc.Add<TVellPage>(main, "C");

    auto d = std::make_unique<TVellPage>(nullptr, "D-ID");
    d->SetTitle("D");
    main->InsertNode(3, std::move(d), false, true); // index == count appends
    EXPECT_EQ(Titles(main), QStringList({"A", "B", "C", "D"}));

    // Passes a plain pointer to a node that is already a child: it is repositioned, not added a
    // second time. The call above hands over a new node through unique_ptr instead.
    main->InsertNode(0, c, false, true); // personal project: moved to the front
    EXPECT_EQ(Titles(main), QStringList({"C", "A", "B", "D"}));
    EXPECT_EQ(c->ParentNode(), main);

    Doc.TeamProject = true;
    main->InsertNode(3, a, false, true); // team project: keeps its place
    EXPECT_EQ(Titles(main), QStringList({"C", "A", "B", "D"}));

    Doc.TeamProject = false;
    // The third argument turns on the renaming. The calls above pass false and leave titles alone;
    // this one turns A into A1.
    main->InsertNode(0, a, true, true); // collides with itself
    EXPECT_EQ(Titles(main), QStringList({"A1", "C", "B", "D"}));
}

TEST_F(DocumentTreeTest, TitleWriteTrimsAnnouncesAndMarksModified)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "Page");
    // Building the tree may set marks, so both are cleared here. Registering the listener
    // afterwards keeps the setup out of its record.
    SetModifiedMark(page, false);
    SetSpecialModifiedMark(page, false);
    Doc.RegisterDocumentNotify(&Listener);

    // An empty title and the title already held are both ignored: no mark, no announcement.
    page->SetTitle("");
    page->SetTitle("Page");
    EXPECT_FALSE(page->IsModified());
    EXPECT_TRUE(Listener.Heard.isEmpty());

    page->SetTitle("  Login  ");
    EXPECT_EQ(page->Title(), "Login");
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(page->IsSpecialModified());
    EXPECT_EQ(Listener.Count("title:Login"), 1);

    // Unlike an empty text, blanks are accepted and then trimmed, which leaves the title empty.
    // The test for empty input therefore applies to the text before trimming.
    page->SetTitle("   ");
    EXPECT_EQ(page->Title(), "");
}

TEST_F(DocumentTreeTest, OutlineNumbersAndPaths)
{
    TVellAbstractNode* main = Doc.MainModule();
    Doc.Add<TVellPage>(main, "One");
    Doc.Add<TVellPage>(main, "Two");
    auto* third = Doc.Add<TVellModule>(main, "Three");
    Doc.Add<TVellPage>(third, "First");
    auto* second = Doc.Add<TVellPage>(third, "Second");

    // Called from the root down, so a parent has its number before its child. The module is the
    // third child of main and gets 3; its second page gets 3.2. The root itself has no number.
    main->SetTitleIndex();
    third->SetTitleIndex();
    second->SetTitleIndex();
    EXPECT_EQ(main->IndexTitle(), "");
    EXPECT_EQ(third->IndexTitle(), "3");
    EXPECT_EQ(second->IndexTitle(), "3.2");
    EXPECT_EQ(second->TitleWithIndex(), "3.2 Second");
    EXPECT_EQ(second->Level(), 2);
    EXPECT_EQ(second->GetTreePath("/"), "Main/Three/Second");

    Doc.ShowIndexTitle = false;
    EXPECT_EQ(second->TitleWithIndex(), "Second");
    Doc.ShowIndexTitle = true;
    // Deleting the folder drops the number from the title of the page below it, even with
    // numbering switched on. The folder also stops counting as expanded.
    third->SetIsDeleted(true);
    EXPECT_EQ(second->TitleWithIndex(), "Second");
    EXPECT_FALSE(third->IsExpanded());

    // The path of a master page leaves out its module, whereas a page in the main tree starts with
    // Main and a trashed one with [Trash].
    auto* master = Doc.Add<TVellMasterPage>(Doc.MasterModule(), "Header");
    EXPECT_EQ(master->GetTreePath("/"), "Header");
    EXPECT_EQ(master->GetTreePath(" > "), "Header");
    auto* trashed = Doc.Add<TVellPage>(Doc.TrashModule(), "Old");
    EXPECT_EQ(trashed->GetTreePath("/"), "[Trash]/Old");
}

TEST_F(DocumentTreeTest, ModifiedFlagRenewsCodeOnlyWhileNotificationsRun)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    Doc.RegisterDocumentNotify(&Listener);
    const QString before = page->RandomCode();
    // Cleared so that the later check can tell whether marking the page sets it again.
    page->SetIsDataModified(false);

    Doc.SuspendNotification();
    // Suspensions are counted. Two need two restarts, and until the second one a mark neither
    // renews the code nor reaches the listener.
    Doc.SuspendNotification();
    SetModifiedMark(page, true);
    Doc.RestartNotification();
    SetModifiedMark(page, true); // still suspended: one restart for two suspensions
    EXPECT_EQ(page->RandomCode(), before);
    EXPECT_FALSE(page->IsDataModified());
    EXPECT_TRUE(Listener.Heard.isEmpty());

    Doc.RestartNotification();
    Doc.RestartNotification(); // without suspension: no effect
    // The user ID is text and is converted to a number for the page: "42" is stored as editor 42.
    TVellNodeEnvironment::CurrentUser() = {"42", "me", "me@example.org"};
    SetModifiedMark(page, true);
    EXPECT_NE(page->RandomCode(), before);
    EXPECT_EQ(page->RandomCode().size(), 10);
    EXPECT_TRUE(page->IsDataModified());
    EXPECT_EQ(page->LastEditor(), 42);
    EXPECT_EQ(Listener.Heard, QStringList({"modified:P"}));

    TRecordingListener second;
    Doc.RegisterDocumentNotify(&second); // the one listener is replaced
    page->SetPageStatus(TVellPageStatus::psRed);
    // The same status again is no change, so the new listener hears a single message for the two
    // calls.
    page->SetPageStatus(TVellPageStatus::psRed);
    EXPECT_EQ(Listener.Heard.size(), 1);
    EXPECT_EQ(second.Heard, QStringList({"modified:P"}));
}

TEST_F(DocumentTreeTest, NodeQueriesReturnAFreshListPerCall)
{
    Doc.TeamProject = true;
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    Doc.Add<TVellPage>(folder, "Shown");
    Doc.Add<TVellPage>(folder, "Hidden")->SetIsShowNode(false);
    Doc.Add<TVellPage>(folder, "Gone")->SetIsDeleted(true);

    // Holds the shown and the hidden page; the deleted one is left out here but counted by
    // AllNodeItems. The list is kept across the next query to prove that results do not share one
    // buffer.
    const TVellNodeList items = folder->NodeItems();
    const TVellNodeList otherFolder = Doc.MainModule()->NodeItems();
    ASSERT_EQ(items.size(), 2); // an earlier result survives later calls
    EXPECT_EQ(items[0]->Title(), "Shown");
    EXPECT_EQ(otherFolder.size(), 1);
    EXPECT_EQ(folder->AllNodeItems().size(), 3);

    folder->SetIsDeleted(true);
    EXPECT_TRUE(folder->NodeItems().isEmpty()); // below a deleted node
}

TEST_F(DocumentTreeTest, RemoveNodeRecordsAndFreesOrHandsBack)
{
    TVellAbstractNode* main = Doc.MainModule();
    auto* folder = Doc.Add<TVellModule>(main, "F");
    auto* sub = Doc.Add<TVellModule>(folder, "Sub");
    // The IDs are copied as strings because the nodes are destroyed further down, before the
    // comparison.
    const QString deepID = Doc.Add<TVellPage>(sub, "Deep")->ID();
    const QString topID = Doc.Add<TVellPage>(folder, "Top")->ID();
    auto* kept = Doc.Add<TVellPage>(main, "Kept");

    SetModifiedMark(main, false);
    // With false the node is handed back alive and the caller owns it. Its parent is cleared, the
    // old parent is not marked as modified and, as the list checked later shows, its ID is not
    // recorded.
    std::unique_ptr<TVellAbstractNode> detached = main->RemoveNode(kept, false);
    ASSERT_EQ(detached.get(), kept);
    EXPECT_EQ(kept->ParentNode(), nullptr);
    EXPECT_FALSE(main->IsModified());
    EXPECT_EQ(main->RemoveNode(kept, false), nullptr); // no longer a child

    Doc.RegisterDocumentNotify(&Listener);
    Doc.SuspendNotification(); // removals are announced all the same
    // With true the whole subtree is freed and null is returned. The pointers to the folder and
    // its module must not be used after this.
    EXPECT_EQ(main->RemoveNode(folder, true), nullptr);
    Doc.RestartNotification();
    // Page IDs are recorded, the two folders are not. The messages cover both, with children ahead
    // of their folder: Deep, Sub, Top, F.
    EXPECT_EQ(Doc.RemoveItems, QStringList({deepID, topID}));
    EXPECT_EQ(Listener.Heard, QStringList({"remove:Deep", "remove:Sub", "remove:Top", "remove:F"}));
    EXPECT_TRUE(main->IsModified());
    EXPECT_TRUE(main->AllNodeItems().isEmpty());
}

TEST_F(DocumentTreeTest, MoveToParentAppendsAndMarksBoth)
{
    TVellAbstractNode* main = Doc.MainModule();
    auto* target = Doc.Add<TVellModule>(main, "Target");
    Doc.Add<TVellPage>(target, "Existing");
    auto* page = Doc.Add<TVellPage>(main, "Existing");
    SetModifiedMark(target, false);

    page->MoveToParent(target);
    EXPECT_EQ(page->ParentNode(), target);
    EXPECT_EQ(Titles(target), QStringList({"Existing", "Existing"})); // moving does not rename
    EXPECT_TRUE(target->IsModified());
    EXPECT_EQ(Titles(main), QStringList({"Target"}));

    // Cleared again to show that a move to the present parent still marks the page, while the
    // child count stays at 2 and no duplicate entry appears.
    SetModifiedMark(page, false);
    page->MoveToParent(target);
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(target->ChildCount(), 2);
}

TEST_F(DocumentTreeTest, TrashingAFolderKeepsOnlyItsPagesInOrder)
{
    TVellAbstractNode* main = Doc.MainModule();
    // In the trash beforehand, to show that the new pages go behind what is already there.
    Doc.Add<TVellPage>(Doc.TrashModule(), "Earlier");
    auto* folder = Doc.Add<TVellModule>(main, "Folder");
    Doc.Add<TVellPage>(folder, "A");
    auto* inner = Doc.Add<TVellModule>(folder, "F");
    Doc.Add<TVellPage>(inner, "B");
    Doc.Add<TVellPage>(inner, "C");
    Doc.Add<TVellPage>(folder, "D");
    Doc.RegisterDocumentNotify(&Listener);

    // The subtree is flattened depth first: A, then B and C from the inner folder, then D. Both
    // folders are announced as removed and do not reach the trash, so their pointers are not used
    // afterwards.
    folder->MoveToTrash();
    EXPECT_EQ(Titles(Doc.TrashModule()), QStringList({"Earlier", "A", "B", "C", "D"}));
    EXPECT_TRUE(main->AllNodeItems().isEmpty());
    // The pages live on in the trash, so none is recorded as removed.
    EXPECT_TRUE(Doc.RemoveItems.isEmpty());
    EXPECT_EQ(Listener.Count("remove:F"), 1);
    EXPECT_EQ(Listener.Count("remove:Folder"), 1);
    EXPECT_EQ(Listener.Count("trash:B"), 1);
    // One message covers the whole operation, although four pages were moved.
    EXPECT_EQ(Listener.Count("trashChange:"), 1);

    TVellAbstractNode* b = Doc.TrashModule()->AllNodeItems()[2];
    EXPECT_TRUE(b->IsTrashNode());
    Listener.Heard.clear();
    b->MoveToTrash(); // already there
    EXPECT_EQ(Titles(Doc.TrashModule()), QStringList({"Earlier", "A", "B", "C", "D"}));
    EXPECT_TRUE(Listener.Heard.isEmpty());
}

TEST_F(DocumentTreeTest, TrashingAPageInATeamProjectRecordsItForSync)
{
    Doc.TeamProject = true;
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    page->MoveToTrash();
    EXPECT_EQ(page->ParentNode(), Doc.TrashModule());
    // The page still exists in the trash, yet its ID goes into the deletion record as well. The
    // folder test above runs without the team switch.
    EXPECT_EQ(Doc.DeletedRecords, QStringList({page->ID()}));
}

TEST_F(DocumentTreeTest, DeepCloneCopiesDataAndRegistersEveryPage)
{
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    auto* first = Doc.Add<TVellPage>(folder, "First");
    // The link targets the folder that is about to be cloned, which shows below whether cloning
    // redirects links.
    LoadContent(*first->PageDocument(),
        "<vellup><controls><control controlID='btn'><links><link targetPageID='" + folder->ID() +
        "'/></links></control></controls></vellup>");
    first->ImageList().Add("img", std::make_shared<TImageCacheEntity>());
    auto* second = Doc.Add<TVellPage>(folder, "Second");
    second->SetPageStatus(TVellPageStatus::psBlue);
    Doc.RegisterDocumentNotify(&Listener);

    std::unique_ptr<TVellAbstractNode> clone = folder->Clone(true, true);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->ID(), folder->ID());
    // The clone already points to its parent, but the parent does not list it. Until it is
    // inserted, the unique_ptr is its owner.
    EXPECT_EQ(clone->ParentNode(), Doc.MainModule());
    EXPECT_EQ(Doc.MainModule()->ChildCount(), 1); // not yet in any list
    EXPECT_TRUE(clone->IsFolder());
    const TVellNodeList children = clone->AllNodeItems();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(Titles(clone.get()), QStringList({"First", "Second"}));
    EXPECT_EQ(children[1]->PageStatus(), TVellPageStatus::psBlue);
    // Pairs of old and new ID, one per page in tree order. The folder has no entry.
    EXPECT_EQ(Doc.Clones, QStringList({first->ID() + ">" + children[0]->ID(), second->ID() + ">" + children[1]->ID()}));

    auto* clonedFirst = static_cast<TVellPage*>(children[0]);
    EXPECT_TRUE(clonedFirst->IsLoaded());
    QStringList targets;
    clonedFirst->PageDocument()->TraversalAllLink(
        [&](const QString&, pugi::xml_node link) { targets << link.attribute("targetPageID").value(); });
    // Still the ID of the original folder, although the copy has a new one: cloning takes the link
    // over unchanged.
    EXPECT_EQ(targets, QStringList({folder->ID()}));
    EXPECT_EQ(clonedFirst->ImageList().GetItems("img"), first->ImageList().GetItems("img")); // shared, not copied
    EXPECT_EQ(Listener.Count("add:F"), 1);

    // With false for both arguments the copy keeps the ID of its source. Inserting it beside the
    // source would put two nodes with one ID into the tree.
    std::unique_ptr<TVellAbstractNode> sameID = first->Clone(false, false);
    EXPECT_EQ(sameID->ID(), first->ID());
}

TEST_F(DocumentTreeTest, FindNodeByIDSearchesDepthFirstIncludingDeleted)
{
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    auto* deleted = Doc.Add<TVellPage>(folder, "X");
    deleted->SetIsDeleted(true);
    EXPECT_EQ(Doc.MainModule()->FindNodeByID(deleted->ID()), deleted);
    // The search starts with the children, so a node does not find itself.
    EXPECT_EQ(Doc.MainModule()->FindNodeByID(Doc.MainModule()->ID()), nullptr);
    EXPECT_FALSE(Doc.MainModule()->IsExistNode("nope"));
}

TEST_F(DocumentTreeTest, NodeQueriesSearchBelowTheNode)
{
    const TNodeDataTypes pages = {TNodeDataType::ndtPageData};
    auto* a = Doc.Add<TVellPage>(Doc.MainModule(), "A");
    auto* a1 = Doc.Add<TVellPage>(a, "A1");
    auto* b = Doc.Add<TVellPage>(Doc.MainModule(), "B");
    b->SetIsDeleted(true);
    TVellAbstractNode* main = Doc.MainModule();

    EXPECT_EQ(main->GetFirstNode(TNodeDataType::ndtPageData), a);
    EXPECT_EQ(a->GetNextNode(TNodeDataType::ndtPageData), a1);
    EXPECT_EQ(b->GetPreviousNode(TNodeDataType::ndtPageData), a1); // the last page below the sibling before
    EXPECT_EQ(a1->GetPreviousNode(TNodeDataType::ndtPageData), nullptr); // ancestors are not previous
    // Depth first with a parent ahead of its children: A, its child A1, then B.
    EXPECT_EQ(main->GetAllNodes(false, pages), TVellNodeList({a, a1, b})); // deleted ones included
}

// Picks the release message out of whatever is sent and notes the address of the node. The node is
// about to die, so the stored pointers serve for comparison and must not be followed later.
class ReleaseObserver : public IObserver {
public:
    void DoObserverNotify(Rtl::TMessage& message) override
    {
        if (auto* release = dynamic_cast<TVellNodeReleaseMessage*>(&message)) {
            Released << release->Node();
        }
    }
    QList<TVellAbstractNode*> Released;
};

TEST_F(DocumentTreeTest, ObserversHearOfTheNodesDeath)
{
    auto* page = Doc.Add<TVellPage>(Doc.MainModule(), "P");
    ReleaseObserver observer;
    page->Observable().RegObserver(&observer);
    Doc.MainModule()->RemoveNode(page, true);
    // The page is freed by now; its address is compared and nothing is read through it.
    EXPECT_EQ(observer.Released, QList<TVellAbstractNode*>({page}));
}

TEST_F(DocumentTreeTest, LocksInTeamProjects)
{
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    auto* page = Doc.Add<TVellPage>(folder, "P");
    EXPECT_TRUE(page->IsLockedEditor()); // personal project

    Doc.TeamProject = true;
    EXPECT_FALSE(page->IsLockedEditor()); // nobody logged in
    // The main module counts as editable in a team project even with nobody logged in, unlike the
    // page.
    EXPECT_TRUE(Doc.MainModule()->IsLockedEditor());

    TVellNodeEnvironment::CurrentUser() = {"7", "Ann", "ann@example.org"};
    Doc.RegisterDocumentNotify(&Listener);
    page->SetLockInfoIsMine();
    EXPECT_EQ(page->LockEidtorInfo().UserID, 7);
    EXPECT_EQ(page->LockEidtorInfo().PageID, page->ID());
    EXPECT_TRUE(page->IsLockedEditor());
    EXPECT_EQ(Listener.Count("lock:P"), 1);
    EXPECT_TRUE(folder->CanLockCurrentPage());
    // The page is locked by user 7 and is the one ID returned. The query for unlocked nodes below
    // gives the folder instead, which has no lock of its own.
    EXPECT_EQ(folder->GetAllVisibleMyLockNodesID(false), page->ID());
    EXPECT_EQ(folder->GetAllVisibleNoLockNodesID(true), folder->ID());

    TEnterprisePageLockInfo other;
    other.UserID = 8;
    // A lock held by user 8 on a page below is enough to keep the current user from locking
    // through the folder.
    page->SetLockEidtorInfo(other);
    EXPECT_FALSE(folder->CanLockCurrentPage());
}

TEST_F(DocumentTreeTest, NewNodesInATeamProjectBelongToTheCurrentUser)
{
    Doc.TeamProject = true;
    TVellNodeEnvironment::CurrentUser() = {"12", "Bo", "bo@example.org"};
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    // Set to a value other than 0 so that the reset made by CreateNew becomes visible.
    folder->SetSyncVersion(5);
    folder->CreateNew();
    // Checked at once: adding the page later touches the folder's date.
    EXPECT_EQ(folder->ModifiedDate(), folder->CreateDate());
    auto* page = Doc.Add<TVellPage>(folder, "P");
    page->CreateNew();
    EXPECT_EQ(page->ModifiedDate(), page->CreateDate());
    // The casts give both pointers the base type, since a braced list in a range loop needs
    // elements of one type.
    for (TVellAbstractNode* node : {static_cast<TVellAbstractNode*>(folder), static_cast<TVellAbstractNode*>(page)}) {
        EXPECT_EQ(node->Author(), 12);
        EXPECT_EQ(node->LastEditor(), 12);
        EXPECT_EQ(node->SyncVersion(), 0);
        EXPECT_EQ(node->LockEidtorInfo().UserID, 12);
    }

    // An ID that is not a number converts to 0. The clone takes its author from the current user
    // and not from the page, whose author is 12.
    TVellNodeEnvironment::CurrentUser() = {"not a number", "", ""};
    std::unique_ptr<TVellAbstractNode> clone = page->Clone(false, true);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Author(), 0);
}

TEST_F(DocumentTreeTest, MastersSortByNameOrNewestFirst)
{
    TVellMainMasterModule* masters = Doc.MasterModule();
    auto* b = Doc.Add<TVellMasterPage>(masters, "beta");
    auto* a = Doc.Add<TVellMasterPage>(masters, "Alpha");
    auto* c = Doc.Add<TVellMasterPage>(masters, "Gamma");
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    a->SetCreateDate(base);
    b->SetCreateDate(base.addDays(2));
    // Same date as beta, to see how a tie is ordered.
    c->SetCreateDate(base.addDays(2));

    masters->SetSortType(TAssetSortType::stSortByName);
    // Case is ignored: sorted by character code, Gamma would come before beta.
    EXPECT_EQ(Titles(masters), QStringList({"Alpha", "beta", "Gamma"}));
    masters->SetSortType(TAssetSortType::stSortByDate);
    // Newest first. beta and Gamma share a date and keep the order they had after sorting by name;
    // Alpha is two days older.
    EXPECT_EQ(Titles(masters), QStringList({"beta", "Gamma", "Alpha"}));
    EXPECT_EQ(masters->ToArray().size(), 3);
}

} // namespace
