// Sequences of edits made the way the editor makes them (through the group
// operations, the component's recorder and the page worker), undone to the
// start and redone to the end; the page must read the same at every step.
#include "UndoTestInteractions.h"
#include "UndoTestWorker.h"

#include "editor/TInteractiveCmd.h"
#include "editor/TPropertyCmd.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

using TEdit = std::function<void(TUndoTestWorker&)>;

// Replaces the selection with the given components. The ids are looked up through the group that
// is active when the edit runs, so after Enter they are sought from the entered group.
void Select(TUndoTestWorker& w, const QStringList& ids)
{
    w.Active->SelNone(false);
    for (const QString& id : ids)
        w.Active->AddComToSelItems(w.Active->GetComByID(id, false));
    w.Active->SelCurrentItems();
}

TEdit Add(const QString& type, int x, int y)
{
    // The arguments are captured by copy because the edit runs long after this factory has
    // returned. A failed ASSERT here leaves only the lambda; the sequence goes on and the test is
    // marked failed.
    return [=](TUndoTestWorker& w) { ASSERT_NE(w.Active->CreateNewCom(type, QPointF(x, y), true, ""), nullptr); };
}
TEdit Delete(const QStringList& ids)
{
    return [=](TUndoTestWorker& w) {
        Select(w, ids);
        w.Active->DeleteSelComs(true);
    };
}
TEdit Move(const QString& id, float dx)
{
    return [=](TUndoTestWorker& w) {
        TVellComponent* com = w.Com(id);
        const float old = com->X();
        com->SetX(old + dx);
        // The position is changed first and recorded afterwards. X is read back from the
        // component, so the command holds the value it really took, even if that is not old + dx.
        RecordPropertyChange(com, "X", old, com->X());
    };
}
TEdit AlignLeft(const QStringList& ids)
{
    return [=](TUndoTestWorker& w) {
        Select(w, ids);
        w.Active->ChangeComsAlignment(TComsAlignment::CaLeft);
    };
}
TEdit ToFront(const QString& id)
{
    return [=](TUndoTestWorker& w) {
        Select(w, {id});
        w.Active->ChangeComsZOrder(TComsZOrderMode::CzBringToFront);
    };
}
TEdit ZOrder(const QString& id, int z)
{
    // Works on the component itself, without touching the selection, unlike ToFront.
    return [=](TUndoTestWorker& w) { w.Com(id)->DoChangeZOrder(z, true); };
}
TEdit Lock(const QStringList& ids)
{
    return [=](TUndoTestWorker& w) {
        Select(w, ids);
        w.Active->LockComs();
    };
}
TEdit Group(const QStringList& ids)
{
    return [=](TUndoTestWorker& w) {
        Select(w, ids);
        ASSERT_NE(w.Group(true, ""), nullptr);
    };
}
TEdit UnGroup(const QString& id)
{
    return [=](TUndoTestWorker& w) {
        Select(w, {id});
        w.UnGroup(true, true, nullptr);
    };
}
TEdit Enter(const QString& id)
{
    return [=](TUndoTestWorker& w) { w.EditGroup(w.Group(id), true, nullptr); };
}
TEdit Leave()
{
    // The group to leave is whichever one is active when the edit runs, not when the sequence is
    // put together.
    return [=](TUndoTestWorker& w) { w.EndEditGroup(w.Active, true, false); };
}
// The panel's edit of entry 0: new data in place, the old recorded.
TEdit Interaction(const QString& id, const QString& data)
{
    return [=](TUndoTestWorker& w) {
        TVellComponent& com = *w.Com(id);
        TFakeEntries& entries = TFakeInteractions::Of(com);
        // The clone has to be taken before the next assignment, which destroys the data the entry
        // held. Entry 0 must exist already; the test gives A one before its edits start.
        std::unique_ptr<IInteractiveData> old = entries.Items[0].Data->Clone();
        entries.Items[0].Data = TFakeInteractiveData::Parse(data);
        w.Manager.AddCommand(std::make_unique<TInteractiveCmd>(com, 0, *old));
    };
}

struct TSequence {
    const char* Name;
    std::vector<TEdit> Edits;
};

} // namespace

// Keeps the page XML from before the first edit and after each one, so pages[n] is the page after
// n edits. The first sequence has 6 edits and so 7 pages: undo is compared with pages 5 down to 0,
// redo with pages 1 up to 6.
TEST(UndoSequence, UndoAllAndRedoAllPassThePageXmlOfEveryStep)
{
    // Edits name groups that earlier edits made: the first new group is expected to be NG1 and the
    // second NG2. The numbering starts afresh in each sequence because each has a worker of its
    // own.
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
        {"ungroup an existing group, regroup other members",
         {UnGroup("G"), Group({"G1", "G2", "C"}), Lock({"NG1"})}},
    };
    for (const TSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.Name);
        // Declared before the worker, so the factory is in place when Load creates the components
        // and is removed only after the worker has been destroyed.
        TFakeInteractions interactions;
        TUndoTestWorker w;
        w.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Label", "C", 30, 200, 40, 20, 2) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 3,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Label", "G2", 50, 50, 40, 40, 1) +
                                Ctl("Label", "G3", 10, 60, 20, 20, 2))));
        // Added before the first page is stored, so the entry belongs to the starting state and is
        // not an undo step.
        TFakeInteractions::Of(*w.Com("A")).Add("Entry 1", "click>C:SetColor");
        QStringList pages{w.PageXml()};
        for (const TEdit& edit : sequence.Edits) {
            edit(w);
            pages << w.PageXml();
        }
        const int steps = int(sequence.Edits.size());
        // Each edit must leave exactly one command. With more or fewer, one Undo would no longer
        // lead to the page stored before that edit.
        ASSERT_EQ(w.Manager.CurrentPage()->Header(), steps);
        // Guards against a sequence that changes nothing, for which every comparison below would
        // pass.
        EXPECT_NE(pages.first(), pages.last());
        for (int step = steps - 1; step >= 0; --step) {
            w.Manager.Undo();
            ASSERT_EQ(w.PageXml().toStdString(), pages[step].toStdString()) << "undo to " << step;
        }
        for (int step = 1; step <= steps; ++step) {
            w.Manager.Redo();
            ASSERT_EQ(w.PageXml().toStdString(), pages[step].toStdString()) << "redo to " << step;
        }
        EXPECT_FALSE(w.SpecialModified);
        EXPECT_TRUE(w.Alerts.Messages.isEmpty());
    }
}

// The group is dissolved with the deletion, as one step; taking it back
// rebuilds the group under its old ID and puts the deleted children back in
// it, not in its parent.
TEST(UndoSequence, DeletionThatDissolvesAGroupComesBackInsideTheGroup)
{
    TUndoTestWorker w;
    w.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) +
                    Ctl("__group__", "G", 200, 200, 90, 90, 1,
                        Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Label", "G2", 50, 50, 40, 40, 1) +
                            Ctl("Label", "G3", 10, 60, 20, 20, 2))));
    // Entering the group is a command of its own, so the deletion that follows is the second.
    Enter("G")(w);
    Delete({"G1", "G3"})(w);
    // Deleting G1 and G3 leaves G2 as the only child. The group goes with them and G2 moves up to
    // the root.
    ASSERT_EQ(TUndoTestWorker::Ids(w.Root), "A,G2");
    ASSERT_EQ(w.Manager.CurrentPage()->Header(), 2);
    const QString dissolved = w.PageXml();

    // This takes back the deletion alone. Entering G is still in effect, so G must be the active
    // group again, with the two restored children selected.
    w.Manager.Undo();
    ASSERT_NE(w.Group("G"), nullptr);
    EXPECT_EQ(TUndoTestWorker::Ids(w.Root), "A,G");
    EXPECT_EQ(TUndoTestWorker::Ids(w.Group("G")), "G1,G2,G3");
    EXPECT_EQ(w.Active, w.Group("G"));
    EXPECT_EQ(w.Selected(), "G1,G3");

    w.Manager.Redo();
    EXPECT_EQ(w.PageXml(), dissolved);
    EXPECT_FALSE(w.SpecialModified);
    EXPECT_TRUE(w.Alerts.Messages.isEmpty());
}
