/*
 * Checks what a group does when its components are deleted, emptied out or locked, and what it
 * records for undo. A fake worker plays the page: it loads controls from text, finds components by
 * ID and collects undo records, calls and change notices. The tests select components, run one
 * operation on the root or a nested group, then compare the remaining tree with the records. The
 * selection has to stand before the operation, as the group works on what is selected.
 */
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

using TKind = TGroupUndoCommand::TKind;

// "A,G(G1,G2),B": the tree below a group by IDs.
QString Tree(const TVellGroup* group)
{
    // Brackets are written for every group, so an emptied one shows as "G()", while an empty root
    // gives an empty string.
    QStringList parts;
    for (const TVellComponent* com : group->Items()) {
        const auto* child = dynamic_cast<const TVellGroup*>(com);
        parts << (child ? com->ID() + "(" + Tree(child) + ")" : com->ID());
    }
    return parts.join(',');
}

// The places of children count from the corner of their group: G3 at 40,30 in G, which stands at
// 100,100, is at 140,130 on the page. G has three children, so a test can leave two, one or none.
const QString Flat = Controls(Ctl("Button", "A", 0, 0, 10, 10, 0) +
                              Ctl("__group__", "G", 100, 100, 100, 100, 1,
                                  Ctl("Button", "G1", 0, 0, 10, 10, 0) + Ctl("Button", "G2", 20, 0, 10, 10, 1) +
                                      Ctl("Button", "G3", 40, 30, 10, 10, 2)) +
                              Ctl("Button", "B", 300, 0, 10, 10, 2));

// P holds only Q and P2. When Q goes, P is left with one child and has to dissolve as well.
const QString Nested = Controls(
    Ctl("Button", "A", 0, 0, 10, 10, 0) +
    Ctl("__group__", "P", 100, 100, 200, 200, 1,
        Ctl("__group__", "Q", 0, 0, 100, 100, 0,
            Ctl("Button", "Q1", 0, 0, 10, 10, 0) + Ctl("Button", "Q2", 20, 0, 10, 10, 1)) +
            Ctl("Button", "P2", 150, 150, 10, 10, 1)));

// One row of the table below. The page is a pointer to one of the two constants above. The undo
// list names the top-level records only, in order: an Array counts as one, whatever commands it
// holds.
struct DeleteCase {
    const char* name;
    const QString* page;
    const char* active;    // "" for the root
    QStringList selected;
    bool allowEmpty;
    TModeGroupEditMode mode;
    const char* tree;      // the page afterwards
    std::vector<TKind> undo;
};

class GroupDelete : public ::testing::TestWithParam<DeleteCase> {};

} // namespace

TEST_P(GroupDelete, DeletesAndDissolvesAsTheGroupAllows)
{
    const DeleteCase& c = GetParam();
    TFakeGroupWorker w;
    w.Load(*c.page);
    TVellGroup* group = QString(c.active).isEmpty() ? w.Root : w.Group(c.active);
    // A nested group is entered before anything in it is selected; the root needs no such step.
    if (group != w.Root)
        w.Enter(group);
    // Set for the root too. The root rows pass false and still the root is neither dissolved nor
    // removed, even when one child or none is left.
    group->SetIsAllowEmpty(c.allowEmpty);
    group->SetEditMode(c.mode);
    for (const QString& id : c.selected)
        group->AddComToSelItems(w.Com(id));
    group->SelCurrentItems();

    group->DeleteSelComs(true);

    EXPECT_EQ(Tree(w.Root), c.tree);
    std::vector<TKind> kinds;
    for (const TGroupUndoCommand& command : w.Undo)
        kinds.push_back(command.Kind);
    EXPECT_EQ(kinds, c.undo);
}

// The outcome depends on how many children stay. With two left the group remains; with one it
// dissolves and the child moves up, all in one Array; with none the group itself is deleted. A
// group that may be empty remains in each case. Deleting Q1 and Q2 takes Q away and leaves P with
// P2 alone, so a Delete is followed by an Array and the tree is "A,P2". Refused deletions change
// nothing and record nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupDelete,
    ::testing::Values(
        DeleteCase{"OneOfThree", &Flat, "G", {"G1"}, false, TModeGroupEditMode::emNormal, "A,G(G2,G3),B",
                   {TKind::Delete}},
        DeleteCase{"TwoOfThreeDissolves", &Flat, "G", {"G1", "G2"}, false, TModeGroupEditMode::emNormal, "A,G3,B",
                   {TKind::Array}},
        DeleteCase{"AllDeletesTheGroup", &Flat, "G", {"G1", "G2", "G3"}, false, TModeGroupEditMode::emNormal, "A,B",
                   {TKind::Delete}},
        DeleteCase{"AllInGroupThatMayBeEmpty", &Flat, "G", {"G1", "G2", "G3"}, true, TModeGroupEditMode::emNormal,
                   "A,G(),B", {TKind::Delete}},
        DeleteCase{"TwoOfThreeInGroupThatMayBeEmpty", &Flat, "G", {"G1", "G2"}, true,
                   TModeGroupEditMode::emNormal, "A,G(G3),B", {TKind::Delete}},
        DeleteCase{"AllDissolvesTheParentLeftWithOne", &Nested, "Q", {"Q1", "Q2"}, false,
                   TModeGroupEditMode::emNormal, "A,P2", {TKind::Delete, TKind::Array}},
        DeleteCase{"RootKeepsOne", &Flat, "", {"A", "G"}, false, TModeGroupEditMode::emNormal, "B", {TKind::Delete}},
        DeleteCase{"RootAll", &Flat, "", {"A", "G", "B"}, false, TModeGroupEditMode::emNormal, "", {TKind::Delete}},
        DeleteCase{"LastChildDenied", &Flat, "G", {"G1", "G2"}, false, TModeGroupEditMode::emReadonly,
                   "A,G(G1,G2,G3),B", {}},
        DeleteCase{"CreateDeleteDenied", &Flat, "G", {"G1"}, false, TModeGroupEditMode::emCreateDeleteChildDeny,
                   "A,G(G1,G2,G3),B", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupDeleteEdges, TheDissolvedGroupsLastChildKeepsItsPlaceOnThePage)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    TVellGroup* g = w.Group("G");
    w.Enter(g);
    g->AddComToSelItems(w.Com("G1"));
    g->AddComToSelItems(w.Com("G2"));
    g->SelCurrentItems();
    g->DeleteSelComs(true);
    // G stood at 100,100 and G3 at 40,30 inside it. Its position is now counted from the page, so
    // the two are added.
    EXPECT_EQ(w.Com("G3")->Position(), QPointF(140, 130));
    // One step: the deletion inside G, leaving G, G as the deletion left it
    // removed from the page and G3 added there.
    ASSERT_EQ(w.Undo.size(), 1u);
    const TGroupUndoCommand& array = w.Undo[0];
    ASSERT_EQ(array.Commands.size(), 4u);
    const TGroupUndoCommand& deletion = array.Commands[0];
    EXPECT_EQ(deletion.Kind, TKind::Delete);
    EXPECT_EQ(deletion.Coms.size(), 2);
    // The path names the group a command works in: "G" for the deletion of its children, empty for
    // the steps on the page, where G itself stood.
    EXPECT_EQ(deletion.GroupPath, "G");
    EXPECT_EQ(array.Commands[1].GroupType, TGroupType::GtUnEditGroup);
    EXPECT_EQ(array.Commands[1].GroupPath, "");
    const TGroupUndoCommand& removal = array.Commands[2];
    ASSERT_EQ(removal.Kind, TKind::Delete);
    ASSERT_EQ(removal.Coms.size(), 1);
    EXPECT_TRUE(removal.Coms[0].Xml.contains(R"(controlID="G" controlTypeID="__group__" x="100" y="100" w="100" h="100")"))
        << removal.Coms[0].Xml.toStdString();
    // G is recorded with G3 still inside. G1 and G2 belong to the first command, so each component
    // is stored where it was at that step.
    EXPECT_TRUE(removal.Coms[0].Xml.contains(R"(controlID="G3")"));
    EXPECT_EQ(removal.GroupPath, "");
    const TGroupUndoCommand& addition = array.Commands[3];
    EXPECT_EQ(addition.Kind, TKind::Add);
    ASSERT_EQ(addition.Coms.size(), 1);
    // The added G3 carries its place on the page, 140,130, not the 40,30 it had in G.
    EXPECT_TRUE(addition.Coms[0].Xml.contains(R"(x="140" y="130")")) << addition.Coms[0].Xml.toStdString();
}

TEST(GroupDeleteEdges, LastChildDenialLeavesTheOnlyChild)
{
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("__group__", "G", 0, 0, 100, 100, 0, Ctl("Button", "G1", 0, 0, 10, 10, 0))));
    TVellGroup* g = w.Group("G");
    g->SetEditMode(TModeGroupEditMode::emDeleteLastChildDeny);
    g->SelOneItem(w.Com("G1"));
    // The refusal can be asked for beforehand, and the deletion below obeys it as well: G keeps G1
    // although it was selected.
    EXPECT_FALSE(g->CanDeleteChildCom());
    g->DeleteSelComs(true);
    EXPECT_EQ(Tree(w.Root), "G(G1)");
    // While the worker is clearing, the same mode no longer holds the last child back.
    w.Clearing = true;
    EXPECT_TRUE(g->CanDeleteChildCom());
}

TEST(GroupDeleteEdges, EmptiedGroupRemembersWhereItsChildrenWere)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    TVellGroup* g = w.Group("G");
    g->SetIsAllowEmpty(true);
    g->SelAll();
    // With false the deletion leaves no undo record, as the check below shows; the other tests
    // pass true to get one.
    g->DeleteSelComs(false);
    EXPECT_EQ(g->EmptyPos(), QPointF(0, 0));
    EXPECT_TRUE(w.Undo.empty());
    // The children covered 50 x 40, since G3 ends at 40 + 10 and 30 + 10. The 50 x 50 of the
    // emptied group is therefore not their old extent; only the corner agrees with it.
    EXPECT_EQ(g->GetAvailableComsRect({}), QRectF(0, 0, 50, 50));
}

TEST(GroupDeleteEdges, RepeatedChildrenAreLeftToTheirRepeater)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    TVellGroup* g = w.Group("G");
    // Every child gets a repeat ID, so the deletion below meets a repeated one whichever is
    // selected.
    for (TVellComponent* com : g->Items())
        com->SetRepeatID("R1");
    int messages = 0;
    g->AddEventListener<TVellComRemovedFromRepeaterMessage>(TVellCustomMessageEvent(
        std::function<void(TVellCustomMessage&)>([&](TVellCustomMessage& m) {
            // The cast is sound because the listener is registered for this message type alone.
            // Components are counted, not messages.
            messages += int(static_cast<TVellComRemovedFromRepeaterMessage&>(m).ComList().size());
        })));
    g->SelOneItem(w.Com("G1"));
    g->DeleteSelComs(true);
    // The one selected component is announced and none is removed; taking it out is left to
    // whoever listens.
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Tree(g), "G1,G2,G3");
}

TEST(GroupDeleteEdges, ListenersHearOfTheRemovalBeforeItHappens)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    QStringList log;
    w.Root->OnBeforeDeleteSelComs = [&](const QList<TVellComponent*>& coms) { log << "before" + QString::number(coms.size()); };
    w.Root->OnBeforeDeleteCom = [&](TVellComponent* com, bool) { log << "one:" + com->ID(); };
    w.Root->SelOneItem(w.Com("A"));
    w.Root->DeleteSelComs(false);
    w.Root->DeleteCom2(w.Com("B"), false, false, true);
    // Each way of deleting calls its own handler and not the other: the selection reports how many
    // go, the single deletion names its component.
    EXPECT_EQ(log, QStringList({"before1", "one:B"}));
    EXPECT_EQ(Tree(w.Root), "G(G1,G2,G3)");
}

namespace {

// Counts the notices given to components whose freeing is postponed. Stopped has to be set before
// any notice comes, as it is used without a check.
class StoppingKind : public TVellComponent, public IComponentDelayReleaseNotify {
public:
    using TVellComponent::TVellComponent;
    void DelayReleaseNotify() override { ++*Stopped; }
    int* Stopped = nullptr;
};

} // namespace

TEST(GroupDeleteEdges, PostponedFreeingAnnouncesItselfThroughNestedGroups)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    int stopped = 0;
    auto* top = TestSupport::CreateCom<StoppingKind>(w.Root, "Timer", &w, -1);
    auto* nested = TestSupport::CreateCom<StoppingKind>(w.Group("G"), "Timer", &w, -1);
    top->Stopped = nested->Stopped = &stopped;
    w.Root->SelAll();
    w.Root->DeleteAllComs(true, true);
    // Both are told, the one on the page and the one inside G, though only G itself was selected
    // and not its children.
    EXPECT_EQ(stopped, 2);
    EXPECT_TRUE(w.Root->Items().isEmpty());
    // A, G, B and the timer on the page wait to be freed. What lies inside G goes with it and is
    // not counted, and the undo record holds the same four.
    EXPECT_EQ(w.Root->DelayFreeCount(), 4);
    EXPECT_EQ(w.Changes.back(), TPageContentChangedType::CcComDeletedAll);
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_EQ(w.Undo[0].Coms.size(), 4);
    w.Root->DestroyDelayedFreeComs();
    EXPECT_EQ(w.Root->DelayFreeCount(), 0);
}

TEST(GroupDeleteEdges, EmptyingTellsEachChildBeforeFreeingItAndSkipsWhatAHandlerFreed)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    QStringList told;
    // Each child first gets a handler that only notes its ID; those of B and G are replaced below.
    // A keeps this one, so "A" in the list would show that it was told.
    for (TVellComponent* com : w.Root->Items())
        com->OnBeforeDestroy = [&](TVellComponent* sender) { told << sender->ID(); };
    // B's handler takes A with it; G's handler frees G itself.
    w.Com("B")->OnBeforeDestroy = [&](TVellComponent* sender) {
        told << sender->ID();
        w.Root->DeleteCom2(w.Com("A"), false, false, false);
    };
    w.Com("G")->OnBeforeDestroy = [&](TVellComponent* sender) {
        told << sender->ID();
        // The component is freed inside its own handler, so the emptying must not touch it again
        // once the handler returns.
        w.Root->DeleteCom2(sender, false, false, false);
    };
    w.Root->SelAll();
    w.Root->DeleteAllComs(false, true);
    // Children are told from the last to the first: B, then G. A is gone by its turn, and
    // DeleteCom2 does not call this handler, so A never appears.
    EXPECT_EQ(told, QStringList({"B", "G"}));
    EXPECT_TRUE(w.Root->Items().isEmpty());
    ASSERT_FALSE(w.Undo.empty());
    // Only what the emptying itself freed is recorded.
    ASSERT_EQ(w.Undo.back().Coms.size(), 1);
    EXPECT_EQ(w.Undo.back().Coms[0].ComID, "B");
}

TEST(GroupLock, LockingSwapsEachSelectedComponentsState)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    // This call adds no undo record; the single one expected below comes from LockComs.
    w.Com("A")->SetIsLocked(true, false);
    w.Root->AddComToSelItems(w.Com("A"));
    w.Root->AddComToSelItems(w.Com("B"));
    w.Root->SelCurrentItems();
    w.Root->LockComs();
    EXPECT_FALSE(w.Com("A")->Locked());
    EXPECT_TRUE(w.Com("B")->Locked());
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_EQ(w.Undo[0].Kind, TKind::Lock);
    // The record says LtLock although A was unlocked by the same step, so the type alone does not
    // tell the new state of each component.
    EXPECT_EQ(w.Undo[0].LockType, TLockType::LtLock);
    // The record is what marks the page: the edit entry does it.
    EXPECT_EQ(w.Undo[0].Coms.size(), 2);
}

TEST(GroupLock, UnlockingEverythingOnAPage)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    // With nothing locked there is still a record, only without components. That is why the second
    // call is looked up at index 1.
    w.Root->UnLockAllComs();
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_TRUE(w.Undo[0].Coms.isEmpty());

    w.Com("A")->SetIsLocked(true, false);
    w.Com("G2")->SetIsLocked(true, false);
    w.Com("G3")->SetIsLocked(true, false);
    // G3 is locked and also barred from editing, so unlocking everything passes it by. G2 shows
    // that children of nested groups are reached, which makes two components in the record: A and
    // G2.
    w.Com("G3")->SetCanEdited(false);
    w.Root->UnLockAllComs();
    EXPECT_FALSE(w.Com("A")->Locked());
    EXPECT_FALSE(w.Com("G2")->Locked());
    EXPECT_TRUE(w.Com("G3")->Locked());
    EXPECT_EQ(w.Undo[1].Coms.size(), 2);
    EXPECT_EQ(w.Undo[1].LockType, TLockType::LtUnLock);
}

TEST(GroupLock, SizeLockSwitchAndSingleUnlocks)
{
    TFakeGroupWorker w;
    w.Load(Flat);
    w.Com("B")->SetSizeLocked(true);
    w.Root->AddComToSelItems(w.Com("A"));
    w.Root->AddComToSelItems(w.Com("B"));
    w.Root->SelCurrentItems();
    // Swaps like LockComs, each component for itself: A becomes locked in size and B free, in one
    // record.
    w.Root->LockComsSizeSwitch();
    EXPECT_TRUE(w.Com("A")->SizeLocked());
    EXPECT_FALSE(w.Com("B")->SizeLocked());
    ASSERT_EQ(w.Undo.size(), 1u);
    EXPECT_EQ(w.Undo[0].Kind, TKind::LockSize);
    EXPECT_TRUE(w.Calls.contains("RefreshSelectFrame"));

    w.Root->UnLockComSize(w.Com("A"), true);
    EXPECT_FALSE(w.Com("A")->SizeLocked());
    w.Com("A")->SetIsLocked(true, false);
    w.Root->UnLockCom(w.Com("A"), false);
    EXPECT_FALSE(w.Com("A")->Locked());
    // A and B were selected before; after the single unlocks only A is.
    EXPECT_EQ(w.Root->GetSelOneItem(), w.Com("A"));
    // One record is from the switch, so just one of the two single unlocks has added its own.
    EXPECT_EQ(w.Undo.size(), 2u);
}
