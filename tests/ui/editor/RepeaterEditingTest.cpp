// Repeaters on a page of the real page worker: a selection turned into a
// repeater, its grid grown, edits in one cell repeated in the attached
// others; each step undone and redone, compared by the page's XML.
#include "UndoTestHarness.h"
#include "ui/editor/UCanvasClipboard.h"

#include "base/core/Error.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterPaste.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/UVellSelectionTransforms.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

// Turns a selection into a repeater and then edits one of its cells through the page worker,
// checking how far the edit spreads. The fixture loads a page, Convert makes a one-cell repeater
// from a selection, and Grid widens it to six cells. A test then marks a cell detached where it
// needs one, takes the page's XML and the step count, makes its edit in one cell, and compares the
// others. ExpectUndoRedo closes the round and leaves the page in its redone state, so a test that
// goes on from the earlier state must undo once more.
class RepeaterEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Button", "A", 10, 10, 60, 20, 0) + Ctl("Label", "B", 10, 40, 60, 20, 1) +
                        Ctl("Button", "X", 400, 300, 60, 20, 2) +
                        Ctl("__group__", "G", 200, 10, 90, 60, 3,
                            Ctl("Button", "G1", 0, 0, 40, 20, 0) + Ctl("Label", "G2", 0, 30, 40, 20, 1))));
    }
    // Selects within the group being edited, not on the whole page, so a test that wants children
    // of a group or cell has to enter it with EditGroup first. The old selection is dropped before
    // the new items are added.
    void Select(const QStringList& ids)
    {
        TVellGroup* active = W.ActiveGroup();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(H.Com(id));
        active->SelCurrentItems();
    }
    // The position in the current page's history. Tests compare it before and after an edit, since
    // one user action must move it by exactly one however many cells it touches.
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    // Undo gives before, redo gives after.
    void ExpectUndoRedo(const QString& before, const QString& after)
    {
        H.Manager().Undo();
        EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
        H.Manager().Redo();
        EXPECT_EQ(H.PageXml().toStdString(), after.toStdString());
    }
    // Returns null when the conversion fails, with the reason in the failure message. The check is
    // an EXPECT because gtest's ASSERT macros need a function that returns void; callers therefore
    // assert the pointer themselves.
    TVellRepeater* Convert(const QStringList& ids)
    {
        Select(ids);
        TVellSelectionTransforms transforms(W);
        TVellRepeater* repeater = transforms.TransSelectionToRepeater();
        EXPECT_TRUE(transforms.LastError().isEmpty()) << transforms.LastError().toStdString();
        return repeater;
    }
    // A 3 x 2 grid made from the components (A and B unless told).
    TVellRepeater* Grid(const QStringList& ids = {"A", "B"})
    {
        TVellRepeater* repeater = Convert(ids);
        if (!repeater)
            return nullptr;
        // Three columns need three items and the two gaps between them. The sum counts three gaps
        // and takes 20 off, which is exactly that width when a gap is 20; the height does the same
        // for two rows.
        EXPECT_TRUE(W.AssignComPropValue({repeater}, "Width", 3 * (repeater->ItemWidth() + repeater->HoriGap()) - 20));
        EXPECT_TRUE(W.AssignComPropValue({repeater}, "Height", 2 * (repeater->ItemHeight() + repeater->VertGap()) - 20));
        EXPECT_EQ(repeater->Cells().size(), 6);
        return repeater;
    }
    // Looks at direct children only and returns the first group, or null. Cells and inner groups
    // are both groups, so a result can be passed on to Button to reach a control one level down.
    static TVellGroup* GroupIn(TVellGroup* group)
    {
        for (TVellComponent* com : group->Items())
            if (auto* found = dynamic_cast<TVellGroup*>(com))
                return found;
        return nullptr;
    }
    // Finds the first direct child that is a button. In a cell made from A and G it gives the copy
    // of A, never the button inside the group.
    static TVellComponent* Button(TVellGroup* cell)
    {
        for (TVellComponent* com : cell->Items())
            if (com->TypeID() == QLatin1String("Button"))
                return com;
        return nullptr;
    }

    TRealHarness H;
    // Bound to a member of H, so H has to stay declared above it.
    TVellPageWorker& W = H.W;
};

} // namespace

TEST_F(RepeaterEditingTest, ConvertingASelectionIsOneStepInEachOfItsForms)
{
    const struct {
        const char* name;
        QStringList selected;
        // Shows whether a wrapping group was left in the cell. A and B give 2 and the children of
        // G give 2, where a group kept around them would give 1.
        int cellChildren;
    } cases[] = {
        {"several components are grouped only for the seed", {"A", "B"}, 2},
        {"a single group is the seed itself", {"G"}, 2},
        {"a single component", {"X"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = H.PageXml();
        const int steps = Steps();
        TVellRepeater* repeater = Convert(c.selected);
        ASSERT_TRUE(repeater);
        // Grouping the seed and replacing the selection must not show up as separate steps.
        EXPECT_EQ(Steps(), steps + 1);
        for (const QString& id : c.selected)
            EXPECT_FALSE(H.Com(id)) << id.toStdString() << " was replaced";
        ASSERT_EQ(repeater->Cells().size(), 1);
        EXPECT_EQ(repeater->Cells().first()->Items().size(), c.cellChildren);
        EXPECT_EQ(H.Selected(), repeater->ID());
        // Taken before the undo, as it is the state that the redo has to reproduce.
        const QString after = H.PageXml();
        ExpectUndoRedo(before, after);
        // The cases share one page. The helper ended on the redo, so this undo brings back the
        // selected components, which the next case relies on.
        H.Manager().Undo();
        EXPECT_EQ(H.PageXml(), before);
    }
}

TEST_F(RepeaterEditingTest, ConvertingEveryChildOfAnEditedGroupReplacesTheGroup)
{
    // Makes G the active group, which is where Convert selects. Taking both of its children would
    // leave G empty, so the repeater is expected in the root in its place, with editing back at
    // the root as well.
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    const QString before = H.PageXml();
    TVellRepeater* repeater = Convert({"G1", "G2"});
    ASSERT_TRUE(repeater);
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_FALSE(H.Com("G"));
    EXPECT_EQ(repeater->ParentGroup(), H.Root());
    // The second argument is evaluated before the helper runs its undo, so it is the page after
    // the conversion.
    ExpectUndoRedo(before, H.PageXml());
}

TEST_F(RepeaterEditingTest, GrowingTheGridIsOneStepThatComesBackUnderTheSameIDs)
{
    TVellRepeater* repeater = Convert({"A", "B"});
    ASSERT_TRUE(repeater);
    // Taken after the conversion, so a single undo must bring back the one-cell repeater and not
    // the original A and B.
    const QString before = H.PageXml();
    // A and B together are 60 wide. Three such cells with two gaps of 20 take 3 * 60 + 2 * 20 =
    // 220, and the height is left alone, so one row of three cells is expected.
    ASSERT_TRUE(W.AssignComPropValue({repeater}, "Width", 220));
    EXPECT_EQ(repeater->Cells().size(), 3);
    ExpectUndoRedo(before, H.PageXml());
}

TEST_F(RepeaterEditingTest, AnEditInOneCellReachesEveryAttachedCellAndNoDetachedOne)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    // Detached before the XML is taken, so the undo is compared with a page that already has this
    // cell detached.
    repeater->CellAt(1, 2)->SetIsDetached(true);
    // Read before the edit, because this is the value the detached cell must still have
    // afterwards.
    const QVariant detachedSize = Button(repeater->CellAt(1, 2))->GetComponentPropValue("TextSize");
    const QString before = H.PageXml();

    TVellComponent* edited = Button(repeater->CellAt(0, 1));
    ASSERT_TRUE(W.AssignComPropValue({edited}, "TextSize", 23));
    for (TVellRepeaterItem* cell : repeater->Cells()) {
        const QVariant expected = cell->IsDetached() ? detachedSize : QVariant(23);
        EXPECT_EQ(Button(cell)->GetComponentPropValue("TextSize"), expected) << cell->RowIndex() << "," << cell->ColIndex();
    }
    ExpectUndoRedo(before, H.PageXml());

    // Texts stay each cell's own.
    ASSERT_TRUE(W.AssignComPropValue({edited}, "MultilineText", QStringLiteral("Only here")));
    EXPECT_EQ(edited->GetComponentPropValue("MultilineText").toString(), "Only here");
    EXPECT_NE(Button(repeater->CellAt(0, 0))->GetComponentPropValue("MultilineText").toString(), "Only here");

    // The lock travels as the component's own flag.
    TVellComponent* other = Button(repeater->CellAt(1, 0));
    // Set on the component itself and not through the worker's property assignment, so the
    // spreading must also work on this path. The undo step of a lock has a test of its own further
    // down.
    edited->SetIsLocked(true, false);
    EXPECT_TRUE(other->Locked());
    EXPECT_FALSE(Button(repeater->CellAt(1, 2))->Locked());
}

TEST_F(RepeaterEditingTest, AMoveInOneCellMovesTheSameComponentInTheOthers)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    const QString before = H.PageXml();
    TVellComponent* edited = Button(repeater->CellAt(0, 0));
    // Positions are relative to the cell, so the same X is expected in all six cells although the
    // cells lie at different places on the page.
    const float x = edited->X() + 7;
    ASSERT_TRUE(W.AssignComPropValue({edited}, "X", x));
    for (TVellRepeaterItem* cell : repeater->Cells())
        EXPECT_EQ(Button(cell)->X(), x);
    ExpectUndoRedo(before, H.PageXml());
}

TEST_F(RepeaterEditingTest, ADeletionInOneCellIsMadeInEveryAttachedCellAsOneStep)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    repeater->CellAt(1, 2)->SetIsDetached(true);
    ASSERT_TRUE(repeater->CellAt(1, 2)->IsDetached());
    TVellRepeaterItem* edited = repeater->CellAt(0, 1);
    // Deleting works on the selection of the group being edited, so the cell has to be the active
    // group first.
    W.EditGroup(edited, false, nullptr);
    ASSERT_EQ(W.ActiveGroup(), edited);
    const QString before = H.PageXml();
    const int steps = Steps();

    edited->SelOneItem(Button(edited));
    edited->DeleteSelComs(true);
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* cell : repeater->Cells()) {
        const bool kept = cell->IsDetached();
        EXPECT_EQ(Button(cell) != nullptr, kept) << cell->RowIndex() << "," << cell->ColIndex();
        // An attached cell keeps just its label, while the detached one still has both button and
        // label.
        EXPECT_EQ(cell->Items().size(), kept ? 2 : 1);
    }
    const QString after = H.PageXml();
    ExpectUndoRedo(before, after);

    // An edit after the undo still reaches the cells it came back into.
    H.Manager().Undo();
    ASSERT_TRUE(W.AssignComPropValue({Button(repeater->CellAt(0, 0))}, "TextSize", 27));
    EXPECT_EQ(Button(repeater->CellAt(1, 1))->GetComponentPropValue("TextSize"), QVariant(27));
}

TEST_F(RepeaterEditingTest, DeletingAllACellHoldsDeletesTheRepeater)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    // Kept because the repeater is about to be deleted, after which it can only be looked up by
    // its ID.
    const QString repeaterID = repeater->ID();
    TVellRepeaterItem* edited = repeater->CellAt(1, 1);
    W.EditGroup(edited, false, nullptr);
    const QString before = H.PageXml();
    const int steps = Steps();
    // With the button and the label both selected nothing would remain in the cell, and the other
    // attached cells would be emptied likewise. The whole repeater is expected to go, and editing
    // to return to the root.
    edited->SelAll();
    edited->DeleteSelComs(true);
    EXPECT_FALSE(H.Com(repeaterID));
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_EQ(Steps(), steps + 1);
    const QString after = H.PageXml();
    // Written out instead of using the helper, since the restored repeater has to be looked at
    // between the undo and the redo: it must have all six cells again.
    H.Manager().Undo();
    ASSERT_TRUE(H.Com(repeaterID));
    EXPECT_EQ(dynamic_cast<TVellRepeater*>(H.Com(repeaterID))->Cells().size(), 6);
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    H.Manager().Redo();
    EXPECT_EQ(H.PageXml().toStdString(), after.toStdString());
}

TEST_F(RepeaterEditingTest, APasteIntoACellFillsEveryAttachedCellOrNone)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    repeater->CellAt(1, 2)->SetIsDetached(true);
    // Copied while the root is still the active group, because X is a child of the root and Select
    // would not work on it from inside a cell.
    Select({"X"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    TVellRepeaterItem* edited = repeater->CellAt(0, 1);
    W.EditGroup(edited, false, nullptr);
    const QString before = H.PageXml();
    int steps = Steps();

    // One cell refuses: no cell changes and nothing is recorded.
    TRepeaterPaste::BeforeCellFilled = [&](TVellRepeaterItem& cell) {
        if (&cell == repeater->CellAt(1, 1))
            throw EPlainError(QStringLiteral("cell refused"));
    };
    QString error;
    try {
        W.Clipboard().PasteComFromClipboard(nullptr, true, QPointF());
    } catch (const EPlainError& e) {
        error = e.Message();
    }
    TRepeaterPaste::BeforeCellFilled = nullptr;
    // The caller gets the paste's own message and not the text thrown for the single cell.
    EXPECT_EQ(error, TRepeaterPaste::FailureText());
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    EXPECT_EQ(Steps(), steps);

    QList<TVellComponent*> pasted;
    // The same clipboard content is pasted again, so the refused attempt must not have used it up.
    // Attached cells go from 2 children to 3.
    W.Clipboard().PasteComFromClipboard(&pasted, true, QPointF());
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* cell : repeater->Cells())
        EXPECT_EQ(cell->Items().size(), cell->IsDetached() ? 2 : 3) << cell->RowIndex() << "," << cell->ColIndex();
    // Of all the copies, the one in the edited cell is what the user sees selected.
    EXPECT_EQ(edited->SelItems().size(), 1);
    const QString after = H.PageXml();
    ExpectUndoRedo(before, after);
}

TEST_F(RepeaterEditingTest, GroupingInACellIsMadeInEveryAttachedCellAsOneStep)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    repeater->CellAt(1, 2)->SetIsDetached(true);
    TVellRepeaterItem* edited = repeater->CellAt(0, 1);
    W.EditGroup(edited, false, nullptr);
    ASSERT_EQ(W.ActiveGroup(), edited);
    const QString before = H.PageXml();
    const int steps = Steps();

    edited->SelAll();
    edited->SelCurrentItems();
    TVellGroup* made = W.Group(true, QString());
    ASSERT_TRUE(made);
    EXPECT_EQ(Steps(), steps + 1);
    QStringList ids;
    for (TVellRepeaterItem* cell : repeater->Cells()) {
        SCOPED_TRACE(testing::Message() << cell->RowIndex() << "," << cell->ColIndex());
        if (cell->IsDetached()) {
            EXPECT_FALSE(GroupIn(cell));
            EXPECT_EQ(cell->Items().size(), 2);
            continue;
        }
        ASSERT_EQ(cell->Items().size(), 1);
        TVellGroup* group = GroupIn(cell);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->Items().size(), 2);
        // The shared repeat ID is what ties the groups of different cells together, while their
        // component IDs must differ. With one of six cells detached, five distinct IDs are
        // expected.
        EXPECT_EQ(group->RepeatID(), made->RepeatID());
        EXPECT_EQ(group->Position(), made->Position());
        ids << group->ID();
    }
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), repeater->AttachedCount());
    const QString after = H.PageXml();
    ExpectUndoRedo(before, after);
    // A second round, to show that groups built by a redo can themselves be undone and redone.
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    H.Manager().Redo();

    // The groups made again still take the edits of the edited cell.
    TVellComponent* button = Button(GroupIn(repeater->CellAt(0, 1)));
    ASSERT_TRUE(button);
    ASSERT_TRUE(W.AssignComPropValue({button}, "TextSize", 29));
    EXPECT_EQ(Button(GroupIn(repeater->CellAt(1, 0)))->GetComponentPropValue("TextSize"), QVariant(29));
}

TEST_F(RepeaterEditingTest, DissolvingAGroupOfTheSeedInACellIsUndoneUnderTheIDsItHad)
{
    TVellRepeater* repeater = Grid({"A", "G"});
    ASSERT_TRUE(repeater);
    TVellRepeaterItem* edited = repeater->CellAt(1, 1);
    W.EditGroup(edited, false, nullptr);
    const QString before = H.PageXml();
    const int steps = Steps();

    edited->SelOneItem(GroupIn(edited));
    // Each cell held A and the group. Dissolving the group leaves A, G1 and G2, hence 3 children,
    // and with no cell detached no group may remain.
    W.UnGroup(true, true, nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* cell : repeater->Cells()) {
        EXPECT_FALSE(GroupIn(cell)) << cell->RowIndex() << "," << cell->ColIndex();
        EXPECT_EQ(cell->Items().size(), 3);
    }
    ExpectUndoRedo(before, H.PageXml());
}

TEST_F(RepeaterEditingTest, AComponentAddedInAGroupOfACellIsAddedToEveryAttachedCellAsOneStep)
{
    TVellRepeater* repeater = Grid({"A", "G"});
    ASSERT_TRUE(repeater);
    repeater->CellAt(0, 0)->SetIsDetached(true);
    TVellRepeaterItem* cell = repeater->CellAt(0, 2);
    // Entered in two stages, first the cell and then the group inside it, so that the new button
    // is created in the inner group.
    W.EditGroup(cell, false, nullptr);
    TVellGroup* inner = GroupIn(cell);
    ASSERT_TRUE(inner);
    W.EditGroup(inner, false, nullptr);
    ASSERT_EQ(W.ActiveGroup(), inner);
    const QString before = H.PageXml();
    const int steps = Steps();

    TVellComponent* added = inner->CreateNewCom(QStringLiteral("Button"), QPointF(5, 35), false, QString());
    ASSERT_TRUE(added);
    RecordComponentAdd(added);
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* other : repeater->Cells()) {
        SCOPED_TRACE(testing::Message() << other->RowIndex() << "," << other->ColIndex());
        TVellGroup* group = GroupIn(other);
        ASSERT_TRUE(group);
        ASSERT_EQ(group->Items().size(), other->IsDetached() ? 2 : 3);
        if (other->IsDetached())
            continue;
        TVellComponent* copy = group->Items().last();
        EXPECT_EQ(copy->RepeatID(), added->RepeatID());
        EXPECT_EQ(copy->Position(), added->Position());
        // The loop also meets the edited cell, where the last child is the added button itself. In
        // the other cells an equal ID would mean two components of the page share it.
        EXPECT_TRUE(copy == added || copy->ID() != added->ID());
    }
    const QString addedID = added->ID();
    const QString after = H.PageXml();
    ExpectUndoRedo(before, after);

    // The copies take the edits made to the component afterwards.
    added = H.Com(addedID);
    ASSERT_TRUE(added);
    ASSERT_TRUE(W.AssignComPropValue({added}, "TextSize", 31));
    EXPECT_EQ(GroupIn(repeater->CellAt(1, 1))->Items().last()->GetComponentPropValue("TextSize"), QVariant(31));
    // In the detached cell the last child is still one the group had from the start, as nothing
    // was added there.
    EXPECT_NE(GroupIn(repeater->CellAt(0, 0))->Items().last()->GetComponentPropValue("TextSize"), QVariant(31));
}

TEST_F(RepeaterEditingTest, AnAddOneCellCannotTakeLeavesEveryCellAsItWas)
{
    TVellRepeater* repeater = Grid({"A", "G"});
    ASSERT_TRUE(repeater);
    TVellRepeaterItem* cell = repeater->CellAt(0, 1);
    W.EditGroup(cell, false, nullptr);
    TVellGroup* inner = GroupIn(cell);
    ASSERT_TRUE(inner);
    W.EditGroup(inner, false, nullptr);
    // The last cell lost the group the new button goes into: the cells
    // before it have their copies when the add fails there.
    GroupIn(repeater->CellAt(1, 2))->SetRepeatID(QString());
    const QString before = H.PageXml();
    const int steps = Steps();

    QString error;
    // Creating and recording are both inside the try, so the outcome is the same whichever of the
    // two reports the failure.
    try {
        TVellComponent* added = inner->CreateNewCom(QStringLiteral("Button"), QPointF(5, 35), false, QString());
        RecordComponentAdd(added);
    } catch (const EPlainError& e) {
        error = e.Message();
    }
    EXPECT_EQ(error, TRepeaterStructure::CreateFailureText());
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString()) << "neither the copies nor the original stay";
    EXPECT_EQ(Steps(), steps);
    for (TVellRepeaterItem* other : repeater->Cells())
        EXPECT_EQ(GroupIn(other)->Items().size(), 2) << other->RowIndex() << "," << other->ColIndex();
}

TEST_F(RepeaterEditingTest, ALockInOneCellLocksEveryAttachedCellAsOneStep)
{
    TVellRepeater* repeater = Grid();
    ASSERT_TRUE(repeater);
    repeater->CellAt(1, 2)->SetIsDetached(true);
    TVellRepeaterItem* edited = repeater->CellAt(0, 1);
    W.EditGroup(edited, false, nullptr);
    const QString before = H.PageXml();
    const int steps = Steps();

    edited->SelOneItem(Button(edited));
    edited->LockComs();
    EXPECT_EQ(Steps(), steps + 1);
    for (TVellRepeaterItem* cell : repeater->Cells())
        EXPECT_EQ(Button(cell)->Locked(), !cell->IsDetached()) << cell->RowIndex() << "," << cell->ColIndex();
    const QString after = H.PageXml();
    ExpectUndoRedo(before, after);
    // The XML was already compared. This undo checks the flag on the live components, including
    // the one that was locked directly.
    H.Manager().Undo();
    for (TVellRepeaterItem* cell : repeater->Cells())
        EXPECT_FALSE(Button(cell)->Locked()) << cell->RowIndex() << "," << cell->ColIndex();
}
