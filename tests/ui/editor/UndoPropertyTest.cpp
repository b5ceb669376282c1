/*
 * Checks the command that holds old and new property values of components. A test fills it with
 * AddPropValue, changes the components itself and hands the command to Record; Undo and Redo then
 * write the values back. Besides the values, the tests look at which entries are kept, what is
 * selected afterwards and which group is being edited, since an undo shows the user what it
 * changed.
 */
#include "UndoTestWorker.h"

#include "ui/controls/TScriptedAlertService.h"
#include "ui/editor/TPropertyCmd.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class UndoProperty : public ::testing::Test {
protected:
    void SetUp() override
    {
        W.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 10, 50, 20, 1) +
                        Ctl("Button", "C", 10, 100, 50, 20, 2) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 3,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Image", "G2", 50, 50, 40, 40, 1))));
    }

    // Moves the components by (dx, dy) and records it as one step.
    std::unique_ptr<TPropertyCmd> Move(const QStringList& ids, float dx, float dy)
    {
        // Old and new places are noted before SetPoisition, while X() and Y() still give the old
        // ones. Each component gets two entries, and the caller records the returned command.
        auto command = std::make_unique<TPropertyCmd>();
        for (const QString& id : ids) {
            TVellComponent* com = W.Com(id);
            command->AddPropValue(com, "X", com->X(), com->X() + dx, false, true);
            command->AddPropValue(com, "Y", com->Y(), com->Y() + dy, false, true);
            com->SetPoisition(com->X() + dx, com->Y() + dy);
        }
        return command;
    }

    TUndoTestWorker W;
};

} // namespace

TEST_F(UndoProperty, WhatAnEntryHoldsDecidesWhetherTheStepIsKept)
{
    struct TCase {
        const char* Name;
        QVariant Old, New;
        bool IsCompress, IsCompareEqual;
        int Count;
        bool HasChange;
    };
    // Comparing drops an equal pair as it is added. Without comparing, the pair is held, but a
    // step of such pairs has no change and is not kept. Compressed values count as a change even
    // when equal.
    const TCase cases[] = {
        {"equal values compared", 10, 10, false, true, 0, false},
        {"equal values not compared", 10, 10, false, false, 1, false},
        {"equal values compressed", "same", "same", true, false, 1, true},
        {"different values", 10, 11, false, true, 1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto command = std::make_unique<TPropertyCmd>();
        command->AddPropValue(W.Com("A"), "X", c.Old, c.New, c.IsCompress, c.IsCompareEqual);
        // A null component adds nothing, so the count reflects the call above alone.
        command->AddPropValue(nullptr, "X", c.Old, c.New, c.IsCompress, c.IsCompareEqual);
        EXPECT_EQ(command->Count(), c.Count);
        EXPECT_EQ(command->HasChange(), c.HasChange);
        // The cases share one history, so the growth is measured and not the total.
        const int before = W.Manager.CurrentPage()->CommandCount();
        W.Record(std::move(command));
        EXPECT_EQ(W.Manager.CurrentPage()->CommandCount() - before, c.HasChange ? 1 : 0);
    }
}

TEST_F(UndoProperty, UndoOfAMoveRestoresEveryComponentAndSelectsThem)
{
    W.Record(Move({"A", "B", "C"}, 5, 7));
    // With A alone selected beforehand, the selection of all three has to come from the undo.
    W.Root->SelOneItem(W.Com("A"));
    W.Manager.Undo();
    EXPECT_EQ(W.Com("B")->Position(), QPointF(100, 10));
    EXPECT_EQ(W.Com("C")->Position(), QPointF(10, 100));
    EXPECT_EQ(W.Selected(), "A,B,C");
    W.Manager.Redo();
    EXPECT_EQ(W.Com("A")->Position(), QPointF(15, 17));

    auto quiet = Move({"A", "B"}, 1, 1);
    // With automatic selection off, the values still go back, A from (16, 18) to (15, 17), but the
    // selection of C stays.
    quiet->IsAutoSelected = false;
    W.Record(std::move(quiet));
    W.Root->SelOneItem(W.Com("C"));
    W.Manager.Undo();
    EXPECT_EQ(W.Com("A")->Position(), QPointF(15, 17));
    EXPECT_EQ(W.Selected(), "C");
}

TEST_F(UndoProperty, AComponentThatIsGoneIsSkippedAndTheOthersStillChange)
{
    W.Record(Move({"A", "B"}, 5, 0));
    // A is removed without a record. The undo moves B from 105 back to 100, selects it, and keeps
    // the step for redo instead of treating the gap as a failure.
    W.Root->DeleteCom2(W.Com("A"), false, false, false);
    W.Manager.Undo();
    EXPECT_EQ(W.Com("B")->X(), 100);
    EXPECT_EQ(W.Selected(), "B");
    EXPECT_TRUE(W.Manager.CanRedo());
}

TEST_F(UndoProperty, ChangeInsideAGroupEntersItsEditingToSelect)
{
    W.Record(Move({"G1", "G2"}, 3, 3));
    // Editing starts at the root, so selecting children of G forces the undo to enter that group
    // first.
    ASSERT_EQ(W.Active, W.Root);
    W.Manager.Undo();
    EXPECT_EQ(W.Active, W.Group("G"));
    EXPECT_EQ(W.Selected(), "G1,G2");
    EXPECT_EQ(W.Com("G2")->Position(), QPointF(50, 50));
}

TEST_F(UndoProperty, CompressedValuesComeBackAsTextAndAPropertyIsHeldOnce)
{
    // 3000 characters, which must come back from the compressed form unchanged.
    const QString longText = QString("point ").repeated(500);
    auto command = std::make_unique<TPropertyCmd>();
    command->AddPropValue(W.Com("A"), "RemarkText", "", longText, true, false);
    // The first entry for a property wins: redo gives the long text, not "second".
    command->AddPropValue(W.Com("A"), "RemarkText", "", "second", false, false);
    // AddPropValue just notes the values; the change itself has to be made here.
    W.Com("A")->SetComponentPropValue("RemarkText", longText);
    W.Record(std::move(command));

    W.Manager.Undo();
    EXPECT_EQ(W.Com("A")->RemarkText(), "");
    W.Manager.Redo();
    EXPECT_EQ(W.Com("A")->RemarkText(), longText);
}

