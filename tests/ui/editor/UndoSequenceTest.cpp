// Sequences of edits made the way the editor makes them (through the group
// operations, the component's recorder and the page worker), undone to the
// start and redone to the end; the page must read the same at every step.
// Every table runs against the test worker and the editor's page worker.
#include "UndoTestHarness.h"
#include "UndoTestInteractions.h"

#include "ui/editor/TInteractiveCmd.h"
#include "ui/editor/TPropertyCmd.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

using TEdit = std::function<void(TUndoHarness&)>;

// The ids are looked up through the active group, so the children of a group are selected after
// Enter and not from the root.
void Select(TUndoHarness& w, const QStringList& ids)
{
    w.Active()->SelNone(false);
    for (const QString& id : ids)
        w.Active()->AddComToSelItems(w.Active()->GetComByID(id, false));
    w.Active()->SelCurrentItems();
}

TEdit Add(const QString& type, int x, int y)
{
    // Everything is captured by value, because the edit runs long after the table that made it was
    // built. A failed assertion leaves the lambda alone; the header check in the sequence loop
    // then stops the test.
    return [=](TUndoHarness& w) { ASSERT_NE(w.Active()->CreateNewCom(type, QPointF(x, y), true, ""), nullptr); };
}
TEdit Delete(const QStringList& ids)
{
    return [=](TUndoHarness& w) {
        Select(w, ids);
        w.Active()->DeleteSelComs(true);
    };
}
// A deletion by a group that is not being edited, as tools other than the
// delete command make it.
TEdit DeleteIn(const QString& groupID, const QString& id)
{
    // W.Com finds the component anywhere on the page, so the group need not be entered and nothing
    // has to be selected.
    return [=](TUndoHarness& w) { w.GroupOf(groupID)->DeleteCom2(w.Com(id), true, true, false); };
}
TEdit Move(const QString& id, float dx)
{
    return [=](TUndoHarness& w) {
        TVellComponent* com = w.Com(id);
        const float old = com->X();
        com->SetX(old + dx);
        // Recorded as the arrow keys record a move.
        auto step = std::make_unique<TPropertyCmd>();
        // The new value is read back from the component, so the entry holds what SetX really left
        // there.
        step->AddPropValue(com, "X", old, com->X(), false, true);
        w.Worker().RecordEdit(std::move(step), std::nullopt);
    };
}
TEdit AlignLeft(const QStringList& ids)
{
    return [=](TUndoHarness& w) {
        Select(w, ids);
        w.Active()->ChangeComsAlignment(TComsAlignment::CaLeft);
    };
}
TEdit ToFront(const QString& id)
{
    return [=](TUndoHarness& w) {
        Select(w, {id});
        w.Active()->ChangeComsZOrder(TComsZOrderMode::CzBringToFront);
    };
}
TEdit ZOrder(const QString& id, int z)
{
    // Passing true makes the component record the change itself, so no command is built here.
    return [=](TUndoHarness& w) { w.Com(id)->DoChangeZOrder(z, true); };
}
TEdit Lock(const QStringList& ids)
{
    return [=](TUndoHarness& w) {
        Select(w, ids);
        // This switches the lock rather than setting it, which is why a table can lock A and then
        // apply it to A, B and C together.
        w.Active()->LockComs();
    };
}
TEdit SizeLock(const QStringList& ids)
{
    return [=](TUndoHarness& w) {
        Select(w, ids);
        w.Active()->LockComsSizeSwitch();
    };
}
TEdit Group(const QStringList& ids)
{
    return [=](TUndoHarness& w) {
        Select(w, ids);
        // The harness hands out the IDs NG1, NG2 and so on, which later edits in a table use to
        // name the new groups.
        ASSERT_NE(w.Worker().Group(true, w.NextGroupID()), nullptr);
    };
}
TEdit UnGroup(const QString& id)
{
    return [=](TUndoHarness& w) {
        Select(w, {id});
        w.Worker().UnGroup(true, true, nullptr);
    };
}
TEdit Enter(const QString& id)
{
    // Entering a group is recorded as a step, so an undo can go back across it; the same holds for
    // Leave.
    return [=](TUndoHarness& w) { w.Worker().EditGroup(w.GroupOf(id), true, nullptr); };
}
TEdit Leave()
{
    return [=](TUndoHarness& w) { w.Worker().EndEditGroup(w.Active(), true, false); };
}
// The panel's edit of entry 0: new data in place, the old recorded.
TEdit Interaction(const QString& id, const QString& data)
{
    return [=](TUndoHarness& w) {
        TVellComponent& com = *w.Com(id);
        // The displaced data is handed back by the swap, and the command is built from it
        // afterwards, when the component already holds the new data.
        std::unique_ptr<TInteractiveData> old = EntriesOf(com).ReplaceEntryData(0, ParseData(data));
        w.Worker().RecordEdit(std::make_unique<TInteractiveCmd>(com, 0, *old), std::nullopt);
    };
}

struct TSequence {
    const char* Name;
    std::vector<TEdit> Edits;
};

class UndoSequence : public ::testing::TestWithParam<THarnessKind> {
protected:
    // A new harness for each call, so no sequence inherits the page or history of another.
    std::unique_ptr<TUndoHarness> Make() const { return GetParam().Make(); }
};

} // namespace

// An edit may take several steps (deleting a group's last children ends
// its editing, deletes it and dissolves its parent); the page is compared
// wherever an edit ended.
TEST_P(UndoSequence, UndoAllAndRedoAllPassThePageXmlOfEveryStep)
{
    // The names used late in a table depend on the edits before them. Ungrouping NG2 leaves NG1 on
    // the page to be moved. Emptying K deletes it, which leaves H with H1 alone, so H dissolves
    // too and H1 is moved at the root.
    const std::vector<TSequence> sequences = {
        {"add, move, align, restack, lock",
         {Add("Button", 300, 300), Move("A", 15), AlignLeft({"A", "B"}), ToFront("A"), ZOrder("C", 0),
          Lock({"A", "C"})}},
        {"group, move the group, restack it, ungroup, delete a former member",
         {Group({"A", "B"}), Move("NG1", 20), ToFront("NG1"), UnGroup("NG1"), Delete({"A"})}},
        {"group twice, ungroup the outer group",
         {Group({"A", "B"}), Group({"NG1", "C"}), UnGroup("NG2"), Move("NG1", -5)}},
        {"enter a group, add and delete inside, leave",
         {Enter("G"), Add("Label", 5, 5), Delete({"G1"}), Leave(), Move("G", 7)}},
        {"interaction edits around a deletion",
         {Interaction("A", "click>B:SetText"), Delete({"C"}), Interaction("A", "hover>B:Show,Hide|click>C:Move")}},
        {"lock toggles of mixed selections: each component goes back its own way",
         {Lock({"A"}), Lock({"A", "B", "C"}), SizeLock({"B"}), SizeLock({"A", "B"}), Lock({"C"})}},
        {"ungroup an existing group, regroup other members",
         {UnGroup("G"), Group({"G1", "G2", "C"}), Lock({"NG1"})}},
        {"a deletion leaves one child: the group dissolves",
         {Enter("G"), Delete({"G1", "G3"}), Move("G2", 5)}},
        {"a nested group left with one child dissolves into its parent",
         {Enter("K"), Delete({"K1", "K3"}), Move("K2", 3), Leave(), Move("H", -4)}},
        {"a group not being edited dissolves after a deletion",
         {DeleteIn("K", "K1"), DeleteIn("K", "K3"), Move("K2", 6)}},
        {"emptying a nested group dissolves its parent",
         {Enter("K"), Delete({"K1", "K2", "K3"}), Move("H1", 4)}},
    };
    for (const TSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.Name);
        // Declared before the harness, so that it is still in place while the harness is
        // destroyed.
        TInteractionsScope interactions;
        std::unique_ptr<TUndoHarness> harness = Make();
        TUndoHarness& w = *harness;
        w.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Image", "C", 30, 200, 40, 20, 2) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 3,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1) +
                                Ctl("Image", "G3", 10, 60, 20, 20, 2)) +
                        Ctl("__group__", "H", 20, 300, 200, 200, 4,
                            Ctl("Button", "H1", 0, 0, 30, 30, 0) +
                                Ctl("__group__", "K", 60, 40, 120, 120, 1,
                                    Ctl("Image", "K1", 0, 0, 30, 30, 0) + Ctl("Button", "K2", 40, 50, 50, 30, 1) +
                                        Ctl("Image", "K3", 90, 90, 30, 30, 2)))));
        // Set before the first page is noted, so these entries belong to the starting state and
        // not to a step. A refers to C, which one of the sequences deletes.
        SetEntry(*w.Com("A"), 0, "Entry 1", "click>C:SetColor");
        SetEntry(*w.Com("K2"), 0, "Entry 1", "click>H1:Show");
        QStringList pages{w.PageXml()};
        // headers[n] is the number of applied steps after n edits, matching pages[n]. The count is
        // needed because one edit may take several steps.
        std::vector<int> headers{w.Manager().CurrentPage()->Header()};
        for (const TEdit& edit : sequence.Edits) {
            edit(w);
            pages << w.PageXml();
            headers.push_back(w.Manager().CurrentPage()->Header());
            // An edit that recorded nothing would leave two pages at the same header, and the walk
            // back could not tell them apart.
            ASSERT_GT(headers.back(), headers[headers.size() - 2]) << "edit " << headers.size() - 1 << " recorded";
        }
        // If the entries were not written to the XML, the comparisons would say nothing about
        // interactions.
        ASSERT_TRUE(pages.first().contains("<interactiveData>"));
        EXPECT_NE(pages.first(), pages.last());
        const int edits = int(sequence.Edits.size());
        for (int edit = edits - 1; edit >= 0; --edit) {
            // Undoes step by step until the header is back at the end of the earlier edit. CanUndo
            // ends the loop when there is nothing left, and the comparison then reports the
            // difference.
            while (w.Manager().CanUndo() && w.Manager().CurrentPage()->Header() > headers[size_t(edit)])
                w.Manager().Undo();
            ASSERT_EQ(w.PageXml().toStdString(), pages[edit].toStdString()) << "undo to " << edit;
        }
        for (int edit = 1; edit <= edits; ++edit) {
            // A failed step clears the history and would leave the header below its target for
            // good, so CanRedo is what keeps this loop finite.
            while (w.Manager().CanRedo() && w.Manager().CurrentPage()->Header() < headers[size_t(edit)])
                w.Manager().Redo();
            ASSERT_EQ(w.PageXml().toStdString(), pages[edit].toStdString()) << "redo to " << edit;
        }
        // A failing step would leave the special mark and an alert, even if the page happened to
        // look right.
        EXPECT_FALSE(w.SpecialModified());
        EXPECT_TRUE(w.Alerts().isEmpty());
    }
}

// The group is dissolved with the deletion, as one step; taking it back
// rebuilds the group under its old ID and puts the deleted children back in
// it, not in its parent.
TEST_P(UndoSequence, DeletionThatDissolvesAGroupComesBackInsideTheGroup)
{
    std::unique_ptr<TUndoHarness> harness = Make();
    TUndoHarness& w = *harness;
    w.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) +
                    Ctl("__group__", "G", 200, 200, 90, 90, 1,
                        Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1) +
                            Ctl("Image", "G3", 10, 60, 20, 20, 2))));
    // Enter and Delete return functions, which are called here at once on the harness.
    Enter("G")(w);
    Delete({"G1", "G3"})(w);
    // G2 was the one child left, so it has moved up to the root and G is gone.
    ASSERT_EQ(TUndoTestWorker::Ids(w.Root()), "A,G2");
    // One step for entering G and one for the deletion together with the dissolving.
    ASSERT_EQ(w.Manager().CurrentPage()->Header(), 2);
    const QString dissolved = w.PageXml();

    w.Manager().Undo();
    // The group is looked up anew, as the undo has rebuilt it; the checks below would follow a
    // null pointer if it had not.
    ASSERT_NE(w.GroupOf("G"), nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(w.Root()), "A,G");
    // G2 is back between the two restored children, so the old stacking has returned and not just
    // the membership.
    EXPECT_EQ(TUndoTestWorker::Ids(w.GroupOf("G")), "G1,G2,G3");
    EXPECT_EQ(w.Active(), w.GroupOf("G"));
    // The deleted children are selected, not G2, which had merely changed its parent.
    EXPECT_EQ(w.Selected(), "G1,G3");

    w.Manager().Redo();
    EXPECT_EQ(w.PageXml(), dissolved);
    EXPECT_FALSE(w.SpecialModified());
    EXPECT_TRUE(w.Alerts().isEmpty());
}

// Runs both tests once for each harness kind, with its name as the suffix. GoogleTest wants these
// names unique and made of letters, digits and underscores, which a new kind must respect.
INSTANTIATE_TEST_SUITE_P(Workers, UndoSequence, ::testing::ValuesIn(HarnessKinds()),
                         [](const ::testing::TestParamInfo<THarnessKind>& info) { return info.param.Name; });
