/*
 * Exercises the document model through an in-memory document, from modified marks and
 * notifications to node lookups, link records, cloning and master references. The tests share one
 * fixture, which owns the document and a listener that writes callbacks down as short strings. A
 * typical test builds a small tree, clears the marks or events that the building caused, performs
 * one operation and compares the resulting strings, marks or nodes. Clearing first matters,
 * because adding nodes already produces events of its own.
 */
#include "base/core/Error.h"
#include "common/ModifiedMarkAccess.h"
#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocumentPageDataManagement.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include "TMemoryDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using TTestDocument = TMemoryDocument;

// Turns callbacks into "kind:title" strings in arrival order, so a test can compare the whole list
// and check order as well as content. The title is read at the moment of the call, so an event
// sent after a rename carries the new title.
class TRecorder : public IDocumentNotify {
public:
    QStringList Events;
    void NotfiyAddNode(TVellAbstractNode* node) override { Events << "add:" + node->Title(); }
    void NotifyRemoveNode(TVellAbstractNode* node, bool force) override
    {
        // The bool is formatted as a number, so a forced removal of page A reads "remove:A:1" and
        // an unforced one "remove:A:0".
        Events << QStringLiteral("remove:%1:%2").arg(node->Title()).arg(force);
    }
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool) override { Events << "trash:" + node->Title(); }
    void NotifyModifiedChange(TVellAbstractNode* node) override { Events << "modified:" + node->Title(); }
    void NotifyTitleChange(TVellAbstractNode* node) override { Events << "title:" + node->Title(); }
    void NotifyNodeLockChange(TVellAbstractNode* node) override { Events << "lock:" + node->Title(); }
    void NotifyTrashChange() override { Events << "trashChanged"; }
};

// Gives each test a fresh document and recorder. The message texts and the current project type
// live outside the fixture, so they are saved before a test and put back afterwards; otherwise one
// test's settings would leak into the next.
class AbstractDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the three texts below are overwritten, since TearDown
        // restores from it.
        FSavedTexts = MessageTexts;
        MessageTexts[MessageIndex(TVellMessageID::msgPage)] = QStringLiteral("Page");
        MessageTexts[MessageIndex(TVellMessageID::msgModule)] = QStringLiteral("Folder");
        MessageTexts[MessageIndex(TVellMessageID::msgMaster)] = QStringLiteral("Master");
        FSavedType = CurrentProjectType();
        // The document member is constructed before SetUp runs, so nothing from its construction
        // reaches the recorder.
        doc.RegisterDocumentNotify(&recorder);
    }
    void TearDown() override
    {
        MessageTexts = FSavedTexts;
        SetCurrentProjectType(FSavedType);
    }

    // Sets the type both in this document's parameters and in the global setting. TearDown puts
    // back only the global one, as the document ends with the test.
    void MakeTeamProject()
    {
        doc.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
    }

    // Appends component XML to a page's "controls".
    static void AddControls(TVellAbstractPage* page, const QString& xml)
    {
        // The named byte array keeps the UTF-8 data alive during the parse, and its size counts
        // bytes, not characters. New nodes are appended after existing ones, so repeated calls
        // build up a page's controls. A failed ASSERT_TRUE leaves only this helper, not the
        // calling test.
        const QByteArray bytes = xml.toUtf8();
        ASSERT_TRUE(page->AbstractPageDocument()->ControlsData().append_buffer(bytes.constData(), size_t(bytes.size())));
    }

    // Lists links as "component>target" in traversal order. A link whose target is empty or
    // missing still yields an entry such as "b>", so a cleared link can be told from a removed
    // one.
    static QStringList LinkTargets(TVellAbstractPage* page)
    {
        QStringList targets;
        page->AbstractPageDocument()->TraversalAllLink([&](const QString& comID, pugi::xml_node link) {
            targets << comID + ">" + GetXmlAttrText(link, "targetPageID", "");
        });
        return targets;
    }

    TTestDocument doc;
    TRecorder recorder;

private:
    TVellMessageStrs FSavedTexts;
    TVellProjectType FSavedType = TVellProjectType::ptPersonalProject;
};

} // namespace

TEST_F(AbstractDocumentTest, ModifiedStateReadsAllRootsAndWritesTheMainRoot)
{
    // All three roots are cleared first because IsModified on the document reads each of them; a
    // mark left on one would hide what the later steps do.
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(doc.MainModule()),
                                    static_cast<TVellAbstractNode*>(doc.TrashModule()),
                                    static_cast<TVellAbstractNode*>(doc.MasterModule())})
        SetModifiedMark(root, false);
    EXPECT_FALSE(doc.IsModified());

    SetModifiedMark(doc.MasterModule(), true);
    EXPECT_TRUE(doc.IsModified());
    // Clearing through the document touches only the main root, so the mark on the master root
    // still makes the document report itself as modified.
    SetModifiedMark(doc, false);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.MainModule()->IsModified());
    SetModifiedMark(doc, true);
    EXPECT_TRUE(doc.MainModule()->IsModified());
}

TEST_F(AbstractDocumentTest, SuspensionNestsAndAnExtraRestartChangesNothing)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "A");
    doc.SuspendNotification();
    doc.SuspendNotification();
    // Two suspensions and one restart leave one suspension open, so updates stay blocked.
    doc.RestartNotification();
    EXPECT_FALSE(doc.CanUpdate());
    recorder.Events.clear();
    doc.NotifyTitleChange(page);
    doc.NotifyTrashChange();
    doc.NotifyMoveToTrashNode(page, false);
    EXPECT_TRUE(recorder.Events.isEmpty());
    // Forced announcements pass, and reach the listener as forced.
    doc.Notification().NotifyRemoveNode(page, true);
    EXPECT_EQ(recorder.Events, QStringList{"remove:A:1"});
    recorder.Events.clear();

    doc.RestartNotification();
    EXPECT_TRUE(doc.CanUpdate());
    doc.RestartNotification();
    EXPECT_TRUE(doc.CanUpdate());
    // Checks that the surplus restart was not counted. Had the depth dropped to -1, this
    // suspension would only bring it back to 0 and updates would still be allowed.
    doc.SuspendNotification();
    EXPECT_FALSE(doc.CanUpdate());
    doc.RestartNotification();

    doc.NotifyTitleChange(page);
    EXPECT_EQ(recorder.Events, QStringList{"title:A"});
}

// Every edit of a node goes through one operation that changes it, marks it
// modified and tells the listener; an edit that changes nothing does neither.
TEST_F(AbstractDocumentTest, NodeEditsMarkModifiedAndNotifyOnlyWhenSomethingChanged)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "A");
    // Resets both marks and the event list before each case, so whatever is seen afterwards comes
    // from that one edit.
    const auto settle = [&] {
        SetModifiedMark(page, false);
        SetSpecialModifiedMark(page, false);
        recorder.Events.clear();
    };
    // One edit with the exact events it should cause. An empty list also means that the page must
    // stay unmodified.
    struct TCase {
        const char* Name;
        std::function<void()> Edit;
        QStringList Events;
    };
    // The order of the rows matters, as they all edit the same page: "same title" repeats the
    // title that "rename" left, and the repeated hide and status rows rely on the row before them.
    // "  Home " is trimmed to "Home", and a title of blanks alone is ignored.
    const TCase cases[] = {
        {"rename", [&] { doc.RenameNode(page, "  Home "); }, {"title:Home", "modified:Home"}},
        {"same title", [&] { doc.RenameNode(page, "Home"); }, {}},
        {"empty title", [&] { doc.RenameNode(page, "  "); }, {}},
        {"hide", [&] { page->SetIsShowNode(false); }, {"modified:Home"}},
        {"hide again", [&] { page->SetIsShowNode(false); }, {}},
        {"status", [&] { page->SetPageStatus(TVellPageStatus::psRed); }, {"modified:Home"}},
        {"same status", [&] { page->SetPageStatus(TVellPageStatus::psRed); }, {}},
    };
    for (const TCase& c : cases) {
        settle();
        c.Edit();
        EXPECT_EQ(recorder.Events, c.Events) << c.Name;
        EXPECT_EQ(page->IsModified(), !c.Events.isEmpty()) << c.Name;
    }
    EXPECT_EQ(page->Title(), "Home");
    EXPECT_FALSE(page->IsShowNode());
}

TEST_F(AbstractDocumentTest, RenamingTheProjectIsRecordedForTheTeamService)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "A");
    doc.RenameNode(page, "Home");
    EXPECT_FALSE(doc.EnterpriseParams().IsProjectTileModified()) << "a page is not the project";
    // The main module's title serves as the project title, so this rename also sets the special
    // mark and the project title flag, which the page rename above left alone.
    doc.RenameNode(doc.MainModule(), "Shop");
    EXPECT_EQ(doc.MainModule()->Title(), "Shop");
    EXPECT_TRUE(doc.MainModule()->IsSpecialModified());
    EXPECT_TRUE(doc.EnterpriseParams().IsProjectTileModified());
}

TEST_F(AbstractDocumentTest, RemovalIsAnnouncedWhileSuspendedAndRecordedForTheSave)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "A");
    // Copied before the removal, so that the checks below need not touch the page pointer again.
    const QString id = page->ID();
    doc.SuspendNotification();
    recorder.Events.clear();
    // The second argument arrives at the listener as the force flag, which lets the announcement
    // through although notifications are suspended.
    doc.MainModule()->RemoveNode(page, true);
    doc.RestartNotification();
    EXPECT_TRUE(recorder.Events.contains("remove:A:1")) << recorder.Events.join(",").toStdString();
    EXPECT_EQ(doc.RemoveItems(), QStringList{id});
    EXPECT_EQ(doc.FindNodeByID(id), nullptr);
}

TEST_F(AbstractDocumentTest, CreatedNodesTakeTheLanguageNamesAndUniqueTitles)
{
    // An empty title is replaced by the text for that kind of node, as set in SetUp. A second page
    // under the same parent would get the same name, so a number is added: "Page", then "Page1".
    TVellPage* first = doc.AddPage(doc.MainModule(), "");
    TVellPage* second = doc.AddPage(doc.MainModule(), "");
    TVellModule* folder = doc.AddModule(doc.MainModule(), "");
    TVellPage* inner = doc.AddPage(folder, "Inner");
    TVellMasterPage* master = doc.AddMaster("");

    EXPECT_EQ(first->Title(), "Page");
    EXPECT_EQ(second->Title(), "Page1");
    EXPECT_EQ(folder->Title(), "Folder");
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_FALSE(first->IsFolder());
    EXPECT_EQ(inner->ParentNode(), folder);
    EXPECT_EQ(master->ParentNode(), doc.MasterModule());
    EXPECT_EQ(master->Title(), "Master");
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_TRUE(recorder.Events.contains("add:Page1"));
    EXPECT_TRUE(recorder.Events.contains("add:Master"));
}

TEST_F(AbstractDocumentTest, LookupsKeepPagesAndMastersApart)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "A");
    TVellMasterPage* master = doc.AddMaster("M");
    EXPECT_EQ(doc.FindPageByID(master->ID()), nullptr);
    EXPECT_EQ(doc.FindNodeByID(master->ID()), master);
    EXPECT_EQ(doc.FindMasterByID(master->ID()), master);
    EXPECT_EQ(doc.FindMasterByID(page->ID()), nullptr);
    EXPECT_EQ(doc.FindPageByID(page->ID()), page);
    // IDs are compared case-sensitively; a lower-cased copy finds nothing.
    EXPECT_EQ(doc.FindPageByID(page->ID().toLower()), nullptr);
}

TEST_F(AbstractDocumentTest, TeamProjectLookupsSkipPagesBelowDeletedFolders)
{
    MakeTeamProject();
    TVellModule* folder = doc.AddModule(doc.MainModule(), "F");
    TVellPage* page = doc.AddPage(folder, "P");
    TVellMasterPage* master = doc.AddMaster("M");
    // Only the folder is marked, not the page in it. FindPageByID still skips the page because of
    // its parent, while FindAllPageByID ignores the deletion. The master is skipped for its own
    // mark.
    folder->SetIsDeleted(true);
    master->SetIsDeleted(true);
    EXPECT_EQ(doc.FindPageByID(page->ID()), nullptr);
    EXPECT_EQ(doc.FindAllPageByID(page->ID()), page);
    EXPECT_EQ(doc.FindMasterByID(master->ID()), nullptr);
}

TEST_F(AbstractDocumentTest, FinderWalksSubtreesBeforeFollowingSiblings)
{
    TVellPage* a = doc.AddPage(doc.MainModule(), "A");
    TVellPage* a1 = doc.AddPage(a, "A1");
    TVellPage* b = doc.AddPage(doc.MainModule(), "B");
    TVellDocumentFinder& finder = doc.Finder();
    EXPECT_EQ(finder.GetFirstNode(TNodeDataType::ndtPageData), a);
    EXPECT_EQ(finder.GetNextNode(a, TNodeDataType::ndtPageData), a1);
    EXPECT_EQ(finder.GetNextNode(a1, TNodeDataType::ndtPageData), b);

    // Once B has a child, stepping on from A1 yields B1 rather than B, because the next sibling's
    // subtree is searched before the sibling itself. Single steps therefore do not follow the
    // order of GetAllPages, which lists B before B1.
    TVellPage* b1 = doc.AddPage(b, "B1");
    EXPECT_EQ(finder.GetNextNode(a1, TNodeDataType::ndtPageData), b1);
    EXPECT_EQ(finder.GetPreviousNode(b, TNodeDataType::ndtPageData), a1);
    EXPECT_EQ(finder.GetPreviousNode(a, TNodeDataType::ndtPageData), nullptr);
    EXPECT_EQ(doc.GetAllPages(), (QList<TVellPage*>{a, a1, b, b1}));
    EXPECT_EQ(doc.GetAllPageCount(), 4);
    EXPECT_EQ(doc.GetFirstPage(), a);
    // A node type that the finder cannot start from raises an exception; it does not come back as
    // a null result.
    EXPECT_THROW(finder.GetFirstNode(TNodeDataType::ndtMainRecoveryModuleData), EKarvexError);
}

TEST_F(AbstractDocumentTest, VisibleQueriesLeaveDeletedAndHiddenNodesOut)
{
    TVellModule* folder = doc.AddModule(doc.MainModule(), "F");
    TVellPage* inner = doc.AddPage(folder, "In");
    TVellPage* shown = doc.AddPage(doc.MainModule(), "Shown");
    // Deleting the folder hides the page inside it from visible queries, though that page carries
    // no mark itself. GetAllNodes filters by type alone and still returns it.
    folder->SetIsDeleted(true);
    EXPECT_EQ(doc.GetFirstVisiblePage(), shown);
    EXPECT_EQ(doc.MainModule()->GetAllVisibleNodes(false), TVellNodeList{shown});
    EXPECT_EQ(doc.MainModule()->GetAllNodes(false, {TNodeDataType::ndtPageData}), (TVellNodeList{inner, shown}))
        << "deleted ones included";

    // The deletion is undone first so that the next two queries depend on the hidden state alone.
    // Passing true brings back the page below the hidden folder.
    folder->SetIsDeleted(false);
    folder->SetIsShowNode(false);
    EXPECT_EQ(doc.GetAllPagesWithoutHide(false), QList<TVellPage*>{shown});
    EXPECT_EQ(doc.GetAllPagesWithoutHide(true), (QList<TVellPage*>{inner, shown}));
}

TEST_F(AbstractDocumentTest, TraverseWithAnEmptySetVisitsTheMainTreeOnly)
{
    TVellModule* folder = doc.AddModule(doc.MainModule(), "F");
    doc.AddPage(folder, "P");
    doc.AddMaster("M");
    // Built directly under the trash root, since AddPage would announce it and place it like a
    // normal page; AddNode then takes over ownership.
    auto trashed = std::make_unique<TVellPage>(doc.TrashModule(), NewGUIDText());
    trashed->SetTitle("T");
    doc.TrashModule()->AddNode(std::move(trashed), false, false);

    auto visit = [this](const TNodeDataTypes& types, bool recovery) {
        QStringList seen;
        doc.TraverseAllNodes([&seen](TVellAbstractNode* node) { seen << node->Title(); }, types, recovery);
        return seen;
    };
    // With an empty type set the folder comes before its page, and neither the master nor the
    // trashed page is visited. The recovery flag adds the trash tree, and masters appear only when
    // their type is named.
    EXPECT_EQ(visit({}, false), (QStringList{"F", "P"}));
    EXPECT_EQ(visit({}, true), (QStringList{"F", "P", "T"}));
    EXPECT_EQ(visit({TNodeDataType::ndtMasterPageData}, true), QStringList{"M"});
    EXPECT_EQ(visit({TNodeDataType::ndtPageData}, false), QStringList{"P"});
}

TEST_F(AbstractDocumentTest, DeletedRecordsListChildrenFirstAndOnlyNodesTheServerKnows)
{
    TVellModule* folder = doc.AddModule(doc.MainModule(), "F");
    TVellPage* fresh = doc.AddPage(folder, "Fresh");
    TVellPage* synced = doc.AddPage(folder, "Synced");
    // The sync versions decide what is recorded: the page with version 0 counts as unknown to the
    // server and gets no deletion record.
    folder->SetSyncVersion(2);
    synced->SetSyncVersion(5);
    fresh->SetSyncVersion(0);

    // Recording the folder also records its synced child, and places the child first. The second
    // call names that child again and adds nothing, which leaves two records.
    doc.AddDeleteNodeByNode(folder);
    doc.AddDeleteNodeByNode(synced);
    const TVellDeletedNodeItems& items = doc.DeletedModule()->PageItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->ID, synced->ID());
    EXPECT_FALSE(items[0]->IsFloder);
    EXPECT_EQ(items[0]->SyncVersion, 5);
    EXPECT_EQ(items[1]->ID, folder->ID());
    EXPECT_TRUE(items[1]->IsFloder);
    EXPECT_TRUE(items[1]->IsDeleted);
    EXPECT_EQ(items[1]->NodeDataType, TNodeDataType::ndtModuleData);
}

TEST_F(AbstractDocumentTest, LinkRecordsMarkTheirPageAndMergeDuplicates)
{
    TVellPage* page = doc.AddPage(doc.MainModule(), "Target");
    TVellComLinkSources& sources = doc.LinkSources(page);
    SetModifiedMark(page, false);

    // Setting the component ID marks the owning page as modified, while setting the source page ID
    // does not. The mark is cleared in between so that each setter is checked alone.
    TVellComLinkSource* record = sources.CreateComLinkSource();
    record->SetComID("c1");
    EXPECT_TRUE(page->IsModified());
    SetModifiedMark(page, false);
    record->SetSourcePageID("P1");
    EXPECT_FALSE(page->IsModified());

    auto add = [&](const QString& source, const QString& com) {
        TVellComLinkSource* r = sources.CreateComLinkSource();
        r->SetSourcePageID(source);
        r->SetComID(com);
    };
    add("P2", "c2");
    add("P1", "c1");
    add("P1", "c1");
    SetModifiedMark(page, false);
    // The four records are P1/c1, P2/c2, P1/c1 and P1/c1. The first of each equal group survives,
    // so two remain and the pointer held in record stays valid. Dropping duplicates marks the
    // page.
    sources.CheckAndCleanEqualLinkSource();
    ASSERT_EQ(sources.Count(), 2);
    EXPECT_EQ(sources.Item(0), record);
    EXPECT_EQ(sources.Item(1)->SourcePageID(), "P2");
    EXPECT_TRUE(page->IsModified());

    EXPECT_EQ(sources.GetComLinkSource({"P2", "c2"}), sources.Item(1));
    EXPECT_EQ(sources.FindComLinkSource(TVellLinkSourceQueryParameter{"P9", "c"}), nullptr);
    SetModifiedMark(page, false);
    // Unlike merging duplicates, emptying the whole list leaves the page unmarked.
    sources.CleanAllLinkSource();
    EXPECT_FALSE(sources.HaveSourceLink());
    EXPECT_FALSE(page->IsModified());
}

TEST_F(AbstractDocumentTest, CloneBatchRepointsLinksBetweenClonedPages)
{
    TVellPage* p1 = doc.AddPage(doc.MainModule(), "P1");
    TVellPage* p2 = doc.AddPage(doc.MainModule(), "P2");
    TVellPage* other = doc.AddPage(doc.MainModule(), "Other");
    AddControls(p1, "<control controlID='b1'><links><link targetPageID='" + p2->ID() + "'/></links></control>"
                    "<control controlID='b3'><links><link targetPageID='" + other->ID() + "'/></links></control>");
    AddControls(p2, "<control controlID='b2'><links><link targetPageID='" + p1->ID() + "'/></links></control>");

    // Batches nest, and each BeforeClone needs its own AfterClone. Links are re-pointed only when
    // the outermost batch closes, by which time the clones of all pages in it exist.
    doc.CloneHubs().BeforeClone();
    doc.CloneHubs().BeforeClone();
    auto c1 = p1->Clone(false, true);
    auto c2 = p2->Clone(false, true);
    ASSERT_TRUE(c1 && c2);
    // Raw pointers are taken now because the moves below hand ownership to the tree and leave c1
    // and c2 empty.
    auto* clone1 = static_cast<TVellPage*>(c1.get());
    auto* clone2 = static_cast<TVellPage*>(c2.get());
    doc.MainModule()->AddNode(std::move(c1), true, true);
    doc.MainModule()->AddNode(std::move(c2), true, true);
    doc.CloneHubs().AfterClone();
    // The inner batch closing re-points nothing yet.
    EXPECT_EQ(LinkTargets(clone1).first(), "b1>" + p2->ID());
    doc.CloneHubs().AfterClone();

    // The link from b1 moves to the clone of P2, since both pages were cloned in the batch. The
    // link from b3 keeps its target because Other was not cloned, and the original P1 is left
    // unchanged.
    EXPECT_EQ(LinkTargets(clone1), (QStringList{"b1>" + clone2->ID(), "b3>" + other->ID()}));
    EXPECT_EQ(LinkTargets(clone2), QStringList{"b2>" + clone1->ID()});
    EXPECT_EQ(LinkTargets(p1).first(), "b1>" + p2->ID());
    // Closing the batch also files a link record on the clone that is now pointed at, naming
    // clone1 and the unchanged control ID. Other gets no record for the link that stayed as it
    // was.
    ASSERT_NE(doc.FindLinkSources(clone2), nullptr);
    ASSERT_EQ(doc.FindLinkSources(clone2)->Count(), 1);
    EXPECT_EQ(doc.FindLinkSources(clone2)->Item(0)->SourcePageID(), clone1->ID());
    EXPECT_EQ(doc.FindLinkSources(clone2)->Item(0)->ComID(), "b1");
    EXPECT_EQ(doc.FindLinkSources(other), nullptr);
}

TEST_F(AbstractDocumentTest, RemovingAPageClearsTheLinksThatPointAtIt)
{
    TVellPage* source = doc.AddPage(doc.MainModule(), "Source");
    TVellPage* target = doc.AddPage(doc.MainModule(), "Target");
    AddControls(source, "<control controlID='b'><links><link targetPageID='" + target->ID() + "'/>"
                        "<link targetPageID='elsewhere'/></links></control>");
    // AddControls only writes XML, so the matching record on the target page is created by hand.
    TVellComLinkSource* record = doc.LinkSources(target).CreateComLinkSource();
    record->SetSourcePageID(source->ID());
    record->SetComID("b");
    SetModifiedMark(source, false);

    doc.CleanLinkPageReferenceWhenRemovePage(target);
    // The link to the removed page keeps its element and loses only its target, hence "b>". The
    // link to another target in the same control is untouched.
    EXPECT_EQ(LinkTargets(source), (QStringList{"b>", "b>elsewhere"}));
    EXPECT_TRUE(source->IsModified());
}

TEST_F(AbstractDocumentTest, MasterReferencesFollowThePageContent)
{
    TVellMasterPage* m1 = doc.AddMaster("M1");
    TVellMasterPage* m2 = doc.AddMaster("M2");
    TVellPage* page = doc.AddPage(doc.MainModule(), "P");
    AddControls(page, "<control controlID='a' masterID='" + m1->ID() + "'/>"
                      "<control controlID='b' masterID='" + m1->ID() + "'/>");
    // Plants a count that the page content does not support, to show that a refresh rebuilds the
    // references instead of adding to them.
    m2->AddPageReference(page->ID(), 1);

    doc.RefreshMasterReferenceInPage(page);
    // The count is per use, not per page: two controls on the page name M1, so the value is 2.
    EXPECT_EQ(m1->PageReferences().value(page->ID()), 2);
    EXPECT_FALSE(m2->PageReferences().contains(page->ID()));

    // A reference to a master the project lacks is skipped, never fatal:
    // the page keeps its other references and stays savable.
    AddControls(page, "<control controlID='c' masterID='NOPE'/>");
    EXPECT_NO_THROW(doc.RefreshMasterReferenceInPage(page));
    EXPECT_EQ(m1->PageReferences().value(page->ID()), 2);

    // Drops the page's entry from the masters by ID alone, whatever count it had reached.
    doc.RemoveMasterReferenceByRemovePageID(page->ID());
    EXPECT_TRUE(m1->PageReferences().isEmpty());
}

TEST_F(AbstractDocumentTest, OwnsOneOfEachParameterObjectAndAManualPageRecord)
{
    // Set on the parameter object and read back through the document, which shows that
    // ProjectParam hands out the document's own object and not a copy.
    doc.ProjectParam().Params.FIsShowIndexTitle = true;
    EXPECT_TRUE(doc.IsShowIndexTitle());
    EXPECT_FALSE(doc.IsTeamProject());
    ASSERT_NE(doc.PageDataManagement(), nullptr);
    EXPECT_EQ(doc.PageDataManagement()->GetWorkerMode(), TPageDataManagementWorkerMode::wmManualManagement);
    EXPECT_TRUE(doc.ColorParams().FavoriteColors().empty());
    // With no author entered, the lookup returns a fixed placeholder text instead of an empty
    // string.
    EXPECT_EQ(doc.EnterpriseParams().GetAuthorName(1), QStringLiteral("未知"));
}
