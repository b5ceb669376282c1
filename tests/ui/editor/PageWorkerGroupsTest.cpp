// The page worker's group structure: grouping, ungrouping, master instances
// and group editing, on a page of an in-memory project.
#include "UndoTestHarness.h"
#include "UndoTestInteractions.h"

#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellLinksData.h"

#include <gtest/gtest.h>

#include <QSet>
#include <pugixml.hpp>

#include <cstring>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Each test starts from one page: buttons A and B, image C, and group G holding G1, G2 and the
// nested group K with K1 and K2. The ID orders and coordinates expected below are all derived from
// this page.
class PageWorkerGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Positions are relative to the enclosing group, and the last number is the place among
        // siblings, starting again at 0 inside each group. G2 at 50,50 in G at 200,200 therefore
        // stands at 250,250 on the page.
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Image", "C", 30, 200, 40, 20, 2) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 3,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1) +
                                Ctl("__group__", "K", 10, 60, 30, 30, 2,
                                    Ctl("Image", "K1", 0, 0, 10, 10, 0) + Ctl("Image", "K2", 20, 20, 10, 10, 1)))));
    }
    // The IDs are looked up in the active group, not on the whole page, so a test that wants K1
    // and K2 selected has to enter K first.
    void Select(const QStringList& ids)
    {
        TVellGroup* active = H.Active();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    // The IDs of a group's children with their positions.
    static QString Places(const TVellGroup* group)
    {
        // The result follows the order of Items(), so comparing it checks the order of the
        // children along with their coordinates inside the group.
        QStringList places;
        for (const TVellComponent* com : group->Items())
            places << QStringLiteral("%1@%2,%3").arg(com->ID()).arg(com->X()).arg(com->Y());
        return places.join(' ');
    }
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    // A node that is no master page would enter the list as null and still be counted, so the
    // sizes checked below are those of the module's whole node list.
    QList<TVellMasterPage*> Masters()
    {
        QList<TVellMasterPage*> masters;
        for (TVellAbstractNode* node : H.Doc.MasterModule()->NodeItems())
            masters << dynamic_cast<TVellMasterPage*>(node);
        return masters;
    }

    TRealHarness H;
    // Bound to a member of H, so it has to be declared after H: members are initialised in the
    // order of their declaration.
    TVellPageWorker& W = H.W;
};

} // namespace

TEST_F(PageWorkerGroupsTest, GroupTakesThePlaceOfItsTopmostMemberAndKeepsThePage)
{
    struct Case {
        QStringList Members;
        QString Order;
    };
    // The new group stands where its last member in sibling order stood. With A and C taken out of
    // A,B,C,G it replaces C, which leaves B,NEW,G. A single member is enough to form a group.
    const Case cases[] = {{{"A", "C"}, "B,NEW,G"}, {{"B", "G"}, "A,C,NEW"}, {{"A"}, "NEW,B,C,G"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Members.join(',').toStdString());
        // The previous case has already regrouped the page, so it is loaded afresh. Component
        // pointers must be fetched after this call.
        SetUp();
        TVellComponent* first = H.Com(c.Members.first());
        Select(c.Members);
        TVellGroup* group = W.Group(false, "NEW");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), c.Order);
        EXPECT_EQ(H.Com(c.Members.first()), first) << "the same component object";
        EXPECT_EQ(group->ParentGroup(), H.Root());
        EXPECT_EQ(TUndoTestWorker::Ids(group), c.Members.join(','));
        EXPECT_EQ(H.Selected(), "NEW");
        for (const TVellComponent* com : group->Items()) {
            EXPECT_EQ(com->ParentGroup(), group);
            // Members of a group that is not being edited don't respond to the mouse themselves;
            // compare K1 in the editing test, which does once K is entered.
            EXPECT_FALSE(com->HitTest());
        }
    }
    // A, C: the rectangle around them, the members inside it.
    SetUp();
    Select({"A", "C"});
    TVellGroup* group = W.Group(false, "NEW");
    // A spans 10 to 60 across and 10 to 30 down, C 30 to 70 and 200 to 220. The union starts at
    // 10,10 and measures 60 by 210, and C moves to 30-10, 200-10 inside it.
    EXPECT_EQ(group->BoundsRect(), QRectF(10, 10, 60, 210));
    EXPECT_EQ(Places(group), "A@0,0 C@20,190");
    EXPECT_EQ(Steps(), 0) << "nothing recorded without isAddUndo";
}

TEST_F(PageWorkerGroupsTest, UngroupPutsTheChildrenWhereTheGroupWasInTheirOrder)
{
    Select({"G"});
    QList<TVellComponent*> freed;
    TVellComponent* k = H.Com("K");
    W.UnGroup(true, true, &freed);
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G1,G2,K");
    EXPECT_EQ(H.GroupOf("G"), nullptr);
    EXPECT_EQ(H.Com("K"), k);
    // Each child's position gains the group's origin of 200,200, so K at 10,60 lands on 210,260
    // and nothing moves on the page.
    EXPECT_EQ(Places(H.Root()), "A@10,10 B@100,40 C@30,200 G1@200,200 G2@250,250 K@210,260");
    // Only the direct children G1, G2 and K are handed back; K stays a group and keeps K1 and K2
    // to itself.
    EXPECT_EQ(freed.size(), 3);
    EXPECT_EQ(H.Selected(), "G1,G2,K");
    EXPECT_EQ(k->ParentGroup(), H.Root());
    EXPECT_TRUE(k->HitTest());
    EXPECT_EQ(Steps(), 1);

    // Ungrouping needs exactly one selected group.
    Select({"A", "B"});
    W.UnGroup(true, true, nullptr);
    Select({"A"});
    W.UnGroup(true, true, nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G1,G2,K");
    // Both refused calls asked for recording, so an unchanged count shows that they leave no empty
    // step behind.
    EXPECT_EQ(Steps(), 1);
}

TEST_F(PageWorkerGroupsTest, DissolvingAnEditedGroupLeavesItsEditingFirst)
{
    // K lies inside G, so the group dissolved next is an ancestor of the active one, not the
    // active group itself. Editing still has to fall back to the root.
    W.EditGroup(H.GroupOf("K"), false, nullptr);
    ASSERT_EQ(W.ActiveGroup(), H.GroupOf("K"));
    W.UnGroupItem(H.GroupOf("G"), false, false, nullptr);
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_FALSE(H.GroupOf("K")->IsEditing());
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G1,G2,K");
}

TEST_F(PageWorkerGroupsTest, MasterMakesAMasterPageShowingTheInstance)
{
    Select({"A", "B"});
    TVellGroup* master = W.Master(true, QString());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->TypeID(), "Master");
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), master->ID() + ",C,G");
    EXPECT_EQ(TUndoTestWorker::Ids(master), "A,B");
    ASSERT_EQ(Masters().size(), 1);
    TVellMasterPage* page = Masters().first();
    // The instance and its master page are tied together by this ID alone in the checks here; the
    // page's content in turn names the instance as its control.
    EXPECT_EQ(master->MasterID(), page->ID());
    EXPECT_TRUE(page->IsModified());
    EXPECT_FALSE(page->Thumb().isNull());
    pugi::xml_node content = page->MasterDocument()->MasterCtrlData();
    EXPECT_STREQ(content.attribute("controlID").value(), master->ID().toUtf8().constData());
    // Counts only the controls directly below the descriptor node, which must be the two members A
    // and B.
    EXPECT_EQ(std::distance(content.child("groupChildrenDescriptors").children("control").begin(),
                            content.child("groupChildrenDescriptors").children("control").end()),
              2);
    EXPECT_NE(H.PageXml().indexOf("masterID=\"" + page->ID() + "\""), -1);
    EXPECT_EQ(H.Selected(), master->ID());

    // Undo and redo give the instance back the same master page.
    const QString made = H.PageXml();
    H.Manager().Undo();
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G");
    H.Manager().Redo();
    // The whole page text is compared, so redo has to restore the same IDs, including the
    // reference to the master page. The count after it shows that redo makes no second master
    // page.
    EXPECT_EQ(H.PageXml(), made);
    EXPECT_EQ(Masters().size(), 1);
}

TEST_F(PageWorkerGroupsTest, TwoSavesOfAPageWithMasterInstancesWriteTheSameIds)
{
    Select({"A", "B"});
    TVellGroup* master = W.Master(true, QString());
    ASSERT_NE(master, nullptr);
    Select({master->ID()});
    // The clone is a second instance on the same page, giving the root four children: the master,
    // C, G and the clone.
    H.Active()->CloneCom(QPointF(0, 300));
    ASSERT_EQ(H.Root()->Items().size(), 4) << "two instances of the master";
    auto save = [this] {
        W.Session().SavePageComsData(true);
        return TFakeGroupWorker::Text(H.Page->AbstractPageDocument()->ControlsData());
    };
    const QString first = save();
    // Shown again (as when the page is opened anew) and saved.
    ASSERT_TRUE(W.Session().LoadPage(H.Page, false, false));
    const QString second = save();
    ASSERT_TRUE(W.Session().LoadPage(H.Page, false, false));
    // The third save guards against IDs that change with every load, the comparison after it
    // against a change made by the first load alone.
    EXPECT_EQ(save(), second);
    EXPECT_EQ(second, first);
    // The two instances' members never share an id.
    QStringList ids;
    QList<TVellComponent*> all;
    H.Root()->GetAllChildComs(all);
    for (const TVellComponent* com : all)
        ids << com->ID();
    // A set drops duplicates, so it is as large as the list only if no ID occurs twice, at any
    // depth of the page.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(',').toStdString();
}

TEST_F(PageWorkerGroupsTest, UnMasterDissolvesOnlyASingleSelectedInstance)
{
    Select({"A", "B"});
    // Made without recording, so that the step counts below belong to UnMaster alone.
    TVellGroup* master = W.Master(false, QString());
    const QString masterPage = master->MasterID();
    Select({"G"});
    W.UnMaster(true, true, nullptr);
    EXPECT_NE(H.GroupOf("G"), nullptr) << "a plain group is no master";
    EXPECT_EQ(Steps(), 0);

    Select({master->ID()});
    W.UnMaster(true, true, nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,C,G");
    EXPECT_EQ(H.Selected(), "A,B");
    EXPECT_EQ(Steps(), 1);
    // The master page stays; taking the step back shows it again.
    H.Manager().Undo();
    ASSERT_EQ(H.Root()->Items().first()->TypeID(), "Master");
    EXPECT_EQ(AsVellGroup(H.Root()->Items().first())->MasterID(), masterPage);
    EXPECT_EQ(Masters().size(), 1);
}

TEST_F(PageWorkerGroupsTest, EditingIsRecordedOnlyWhenAskedAndReadOnlyGroupsStayClosed)
{
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    W.EndEditGroup(H.GroupOf("G"), false, false);
    EXPECT_EQ(Steps(), 0);

    // The group refuses to open even though the next call asks for a recorded step. Normal mode is
    // restored afterwards because the way to K leads through G.
    H.GroupOf("G")->SetEditMode(TModeGroupEditMode::emReadonly);
    W.EditGroup(H.GroupOf("G"), true, nullptr);
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    H.GroupOf("G")->SetEditMode(TModeGroupEditMode::emNormal);

    // Entering K enters G on the way: one step, taken back as a whole.
    W.EditGroup(H.GroupOf("K"), true, nullptr);
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("K"));
    EXPECT_TRUE(H.Com("K1")->HitTest());
    EXPECT_EQ(Steps(), 1);
    H.Manager().Undo();
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_FALSE(H.GroupOf("G")->IsEditing());
    EXPECT_FALSE(H.Com("K1")->HitTest());
    H.Manager().Redo();
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("K"));

    // Leaving all from two levels deep records a step for each level.
    W.EndEditAllGroup();
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    // One step for entering K, then one for leaving K and one for leaving G. The two undos below
    // take back just the leaving and end in K again.
    EXPECT_EQ(Steps(), 3);
    H.Manager().Undo();
    H.Manager().Undo();
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("K"));
}

TEST_F(PageWorkerGroupsTest, LayoutRatiosFollowTheGroupWhenItIsResized)
{
    TVellGroup* g = H.GroupOf("G");
    TVellComponent* g2 = H.Com("G2");
    static_cast<IVellGroupPageWorker&>(W).RecordComLayoutRatios(g2, g);
    const TRectRatios ratios = g2->RectRatiosInGroup();
    // G is 90 by 90 and G2 sits at 50,50 with a size of 40 by 40. Its right and bottom edges reach
    // 50+40=90, the group's own edges, hence both flags.
    EXPECT_FLOAT_EQ(ratios.XRatio, 50.f / 90);
    EXPECT_FLOAT_EQ(ratios.WRatio, 40.f / 90);
    EXPECT_TRUE(ratios.isMostRight);
    EXPECT_TRUE(ratios.isMostBottom);

    g->SetBounds(200, 200, 180, 45);
    static_cast<IVellGroupPageWorker&>(W).AdjustComBound(g2, 0, 0, g);
    // Both axes scale on their own: across, 50/90 and 40/90 of 180 give 100 and 80; down, the same
    // shares of 45 give 25 and 20.
    EXPECT_EQ(g2->BoundsRect(), QRectF(100, 25, 80, 20));

    // A container without width records nothing.
    g->SetBounds(200, 200, 0, 45);
    TVellComponent* g1 = H.Com("G1");
    // Taken after the width became 0, so only the recording call can change the ratios. Dividing
    // by that width would give no usable ratio, and the former ones have to survive.
    const TRectRatios before = g1->RectRatiosInGroup();
    static_cast<IVellGroupPageWorker&>(W).RecordComLayoutRatios(g1, g);
    EXPECT_EQ(g1->RectRatiosInGroup().XRatio, before.XRatio);
    EXPECT_EQ(g1->RectRatiosInGroup().WRatio, before.WRatio);
}

// Steps being replayed delete without recording; ending the editing of the
// emptied group must not record either, or it would cut the redo history.
TEST_F(PageWorkerGroupsTest, UnrecordedDeletionOfAWholeGroupRecordsNoEndOfEditing)
{
    W.EditGroup(H.GroupOf("K"), false, nullptr);
    Select({"K1", "K2"});
    H.Active()->DeleteSelComs(false);
    // Deleting both members removes the emptied group K as well, while K is the group being
    // edited.
    EXPECT_EQ(H.Com("K"), nullptr);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(PageWorkerGroupsTest, OnlyComponentsOfOneGroupAreGrouped)
{
    const QString before = H.PageXml();
    // A belongs to the root and G1 to G. The page text compared below shows that the refusal comes
    // before anything has been moved.
    EXPECT_THROW(W.GroupItem({H.Com("A"), H.Com("G1")}, true, QString()), EKarvexError);
    EXPECT_EQ(W.GroupItem({}, true, QString()), nullptr);
    EXPECT_EQ(H.PageXml(), before);
    EXPECT_EQ(Steps(), 0);
}

// Grouping again after ungrouping must give back the same components.
TEST_F(PageWorkerGroupsTest, UngroupingKeepsEachChildsCommentFlagUnlessTheGroupIsAComment)
{
    H.Com("G1")->SetIsCommentCom(true);
    Select({"G"});
    W.UnGroup(false, true, nullptr);
    EXPECT_TRUE(H.Com("G1")->IsCommentCom());
    EXPECT_FALSE(H.Com("G2")->IsCommentCom());

    // Ungrouping left G1, G2 and K selected, so these three form the new group. Only G1 carries
    // the flag, which is not enough to make the group a comment.
    W.Group(false, "NEW");
    EXPECT_FALSE(H.GroupOf("NEW")->IsCommentCom()) << "not every member is a comment";
    H.GroupOf("NEW")->SetIsCommentCom(true);
    Select({"NEW"});
    W.UnGroup(false, true, nullptr);
    // G2 was no comment before; it takes the flag from the group, which was marked as a whole.
    EXPECT_TRUE(H.Com("G2")->IsCommentCom());
}

// Saving a page only looks at the groups' links: it makes none, and writes
// the same bytes as when every group's links were made; a group whose links
// were made and lead somewhere is written as such links ask.
TEST(PageWorkerGroupLinks, SavingMakesNoLinksAndWritesThoseMadeAsBefore)
{
    const UndoTest::TInteractionsScope interactions;
    TRealHarness h;
    // Each round wraps the previous nest in a further group beside an image, so N4 ends up
    // outermost and N0 four groups deep.
    QString nest = Ctl("Button", "N0", 0, 0, 20, 20, 0);
    for (int level = 1; level <= 4; ++level)
        nest = Ctl("__group__", QStringLiteral("N%1").arg(level), 5, 5, 100, 100, 0,
                   nest + Ctl("Image", QStringLiteral("I%1").arg(level), 30, 30, 20, 20, 1));
    QString page = nest;
    for (int i = 0; i < 6; ++i)
        page += Ctl("__group__", QStringLiteral("G%1").arg(i), 200 + 60 * i, 300, 50, 50, i + 1,
                    Ctl("Button", QStringLiteral("B%1").arg(i), 0, 0, 40, 20, 0) +
                        Ctl("Image", QStringLiteral("P%1").arg(i), 0, 25, 40, 20, 1));
    h.Load(Controls(page));
    const auto save = [&h] {
        h.W.Session().SavePageComsData(true);
        return TFakeGroupWorker::Text(h.Page->AbstractPageDocument()->ControlsData());
    };
    const auto groups = [&h] {
        QList<TVellComponent*> all;
        h.Root()->GetAllChildComs(all);
        QList<TVellGroup*> found;
        for (TVellComponent* com : all)
            if (auto* group = dynamic_cast<TVellGroup*>(com))
                found << group;
        return found;
    };
    // Four nested groups N1 to N4 and six flat ones G0 to G5.
    ASSERT_EQ(groups().size(), 10);

    const QString unmade = save();
    for (TVellGroup* group : groups())
        EXPECT_FALSE(group->HasLinks()) << group->ID().toStdString();
    // Links() makes the links on demand, whereas HasLinks() above only asks. Made links without a
    // target must not alter a byte of the saved page.
    for (TVellGroup* group : groups())
        ASSERT_TRUE(group->Links());
    EXPECT_EQ(save(), unmade);

    // A group that includes a page shows that page in place of its children.
    struct Case {
        const char* Group;
        TVellLinkType Type;
        bool ChildrenWritten;
    };
    // Both groups get the same target, area and include flag; the link type alone decides whether
    // the children are written.
    const Case cases[] = {{"G1", TVellLinkType::ltPageLink, true}, {"G2", TVellLinkType::ltIncludePage, false}};
    for (const Case& c : cases) {
        auto* group = dynamic_cast<TVellGroup*>(h.Root()->GetComByID(QString::fromLatin1(c.Group), true));
        ASSERT_NE(group, nullptr) << c.Group;
        auto* links = dynamic_cast<TVellLinks*>(group->Links());
        ASSERT_NE(links, nullptr);
        links->Link(0)->ChangeTargetPageID(h.Page->ID());
        links->SetLinkType(0, c.Type);
        links->Link(0)->IsApplyIncludePage = true;
        links->SetAreaRect(0, QRectF(0, 0, 50, 50));
    }
    const QString made = save();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(made.toStdString().c_str()));
    for (const Case& c : cases) {
        // The search goes through the whole tree by control ID, so it does not depend on how deep
        // the saved format nests its controls.
        const pugi::xml_node element = doc.find_node([&c](pugi::xml_node node) {
            return std::strcmp(node.attribute("controlID").value(), c.Group) == 0;
        });
        ASSERT_TRUE(element) << c.Group;
        EXPECT_TRUE(element.child("links")) << c.Group;
        EXPECT_EQ(bool(element.child("groupChildrenDescriptors")), c.ChildrenWritten) << c.Group;
    }
}
