/*
 * Checks the history itself, apart from real edits: walking and cutting the steps, the limit on
 * their number, separate pages, the saved mark and failing steps. Edit changes a plain number and
 * records a scripted command whose two functions set it back or forward, so a test can tell from
 * Value where the history stands. The manager works on the fixture's own TPageHistories, and
 * MarkAllSaved on that object stands for saving the document.
 */
#include "UndoTestWorker.h"

#include "base/core/Error.h"
#include "model/history/TPageHistories.h"
#include "model/history/TUndoManager.h"
#include "ui/controls/TScriptedAlertService.h"

#include "ui/controls/QxComsTestSupport.h"

#include <gtest/gtest.h>

using namespace UndoTest;

namespace {

// Either function may be left out when a test has no use for it.
std::unique_ptr<TCommandBase> Cmd(std::function<void()> undo = {}, std::function<void()> redo = {})
{
    return std::make_unique<TScriptCmd>(std::move(undo), std::move(redo));
}

// The members are public because the saved-mark cases call Edit through an UndoHistory reference,
// which protected access would not allow from a derived test.
class UndoHistory : public ::testing::Test {
public:
    UndoHistory()
    {
        // The histories a document keeps, which its save marks saved.
        M.UseHistories(&Histories);
        // The page is chosen after the histories are handed over, so that page1 is kept where
        // MarkAllSaved reaches it.
        M.SetPageID("page1");
    }
    // Declared before the worker so that it is destroyed after it; the manager inside the worker
    // holds a pointer to it.
    TPageHistories Histories;
    TUndoTestWorker W;
    TUndoManager& M = W.Manager;
    int Value = 0;

    // An edit that moves Value to a new number, recorded.
    void Edit(int to)
    {
        // Both numbers are captured by value, so each command keeps its own pair however far Value
        // moves on.
        const int from = Value;
        Value = to;
        W.Record(Cmd([this, from] { Value = from; }, [this, to] { Value = to; }));
    }
};

} // namespace

TEST_F(UndoHistory, UndoAndRedoWalkTheStepsAndNewEditCutsTheRedoTail)
{
    Edit(1);
    Edit(2);
    Edit(3);
    M.Undo();
    M.Undo();
    EXPECT_EQ(Value, 1);
    EXPECT_TRUE(M.CanRedo());
    M.Redo();
    EXPECT_EQ(Value, 2);
    // The undone step to 3 is cut off here. What remains is 0 to 1, 1 to 2 and 2 to 7, so three
    // undos lead back to 0.
    Edit(7);
    EXPECT_FALSE(M.CanRedo());
    EXPECT_EQ(M.CurrentPage()->CommandCount(), 3);
    M.Undo();
    M.Undo();
    M.Undo();
    EXPECT_EQ(Value, 0);
    EXPECT_FALSE(M.CanUndo());
}

TEST_F(UndoHistory, KeepsAtMost99Steps)
{
    for (int i = 1; i <= 150; ++i)
        Edit(i);
    EXPECT_EQ(M.CurrentPage()->Header(), 99);
    for (int i = 0; i < 99; ++i)
        M.Undo();
    // Of 150 edits the last 99 are kept, 52 to 150. Undoing edit 52 gives 51, and nothing older
    // can be reached.
    EXPECT_EQ(Value, 51);
    EXPECT_FALSE(M.CanUndo());
    M.Undo();
    EXPECT_EQ(Value, 51);
}

TEST_F(UndoHistory, DisabledOrEmptyCommandsAreDroppedAndDisabledEditsMarkThePage)
{
    struct TEmpty : TScriptCmd {
        int Count() const override { return 0; }
    };
    // A command with no entries is dropped quietly, as it stands for no change.
    W.Record(std::make_unique<TEmpty>());
    EXPECT_FALSE(M.CanUndo());
    EXPECT_FALSE(W.SpecialModified);

    M.DisableRecording();
    // The edit happens but cannot be taken back, so the page gets the special mark that no undo
    // clears. The Undo below leaves Value at 1.
    Edit(1);
    EXPECT_FALSE(M.CanUndo());
    EXPECT_TRUE(W.SpecialModified);
    M.Undo();
    EXPECT_EQ(Value, 1);
    M.SetPageID("page1");
    EXPECT_TRUE(M.Enable());
}

TEST_F(UndoHistory, AddWithoutPageRaisesAndLeavesTheCommandWithTheCaller)
{
    TUndoTestWorker other;
    TUndoManager fresh(&other);
    std::unique_ptr<TCommandBase> command = Cmd();
    EXPECT_THROW(other.AddStep(fresh, command), EPlainError);
    // The command is passed by reference and taken over on success alone, so after the exception
    // the caller still owns it.
    EXPECT_NE(command, nullptr);
    EXPECT_THROW(TUndoManager{nullptr}, EPlainError);
}

TEST_F(UndoHistory, PagesKeepTheirOwnHistories)
{
    Edit(1);
    Edit(2);
    M.Undo();
    M.SetPageID("page2");
    EXPECT_FALSE(M.CanUndo());
    EXPECT_FALSE(M.CanRedo());
    // Releasing a page does not discard its history: one applied and one undone step are still
    // there on return.
    M.ReleasePage("page1");
    M.SetPageID("page1");
    EXPECT_EQ(M.CurrentPage()->Header(), 1);
    EXPECT_TRUE(M.CanRedo());
}

TEST_F(UndoHistory, UndoHappenedFiresEvenWithNothingToUndo)
{
    int fired = 0;
    // The event tells that Undo or Redo was called, not that a step was taken. While recording is
    // off it stays silent.
    M.OnUndoHappened = [&](TUndoManager*) { ++fired; };
    M.Undo();
    M.Redo();
    EXPECT_EQ(fired, 2);
    M.DisableRecording();
    M.Undo();
    EXPECT_EQ(fired, 2);
}

// Saved mark: where the page ends up after save and a sequence of steps.
struct TSavedCase {
    const char* Name;
    std::function<void(UndoHistory&, TUndoManager&)> Before; // before save
    std::function<void(UndoHistory&, TUndoManager&)> After;  // after save
    bool Modified;
};

TEST_F(UndoHistory, SavedMarkDecidesWhetherThePageIsModified)
{
    auto edit = [](int to) { return [to](UndoHistory& t, TUndoManager&) { t.Edit(to); }; };
    auto undo = [](UndoHistory&, TUndoManager& m) { m.Undo(); };
    auto redo = [](UndoHistory&, TUndoManager& m) { m.Redo(); };
    auto seq = [](std::vector<std::function<void(UndoHistory&, TUndoManager&)>> steps) {
        // The steps are copied into the function, since it runs later from the table, when the
        // argument is gone.
        return [steps](UndoHistory& t, TUndoManager& m) {
            for (const auto& step : steps)
                step(t, m);
        };
    };
    // After saving at 1, undoing and editing to 5, the saved step has been cut off. A redo then
    // stands at step 1 again, as at the save, but with 5 instead of 1, so the position alone
    // cannot tell whether the page is saved.
    const std::vector<TSavedCase> cases = {
        {"save, edit, undo", edit(1), seq({edit(2), undo}), false},
        {"nothing applied, edit, undo", {}, seq({edit(1), undo}), false},
        {"save, undo, redo", edit(1), seq({undo, redo}), false},
        {"save, undo, edit, undo", edit(1), seq({undo, edit(5), undo}), true},
        {"save, undo, edit, undo, redo", edit(1), seq({undo, edit(5), undo, redo}), true},
        {"save, undo", edit(1), undo, true},
    };
    for (const TSavedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        UndoHistory* self = this;
        // Each case on a page of its own so the mark of one does not leak.
        M.SetPageID(c.Name);
        // An empty std::function throws when called, and one case has nothing to do before the
        // save.
        if (c.Before)
            c.Before(*self, M);
        Histories.MarkAllSaved();
        // Starts as true, so a false result has to come from the steps that follow.
        W.Modified = true;
        c.After(*self, M);
        EXPECT_EQ(W.Modified, c.Modified);
    }
}

TEST_F(UndoHistory, SpecialModifiedPageStaysModifiedAtTheSavedMark)
{
    Edit(1);
    Histories.MarkAllSaved();
    Edit(2);
    // Undo returns to the saved step, which would normally clear the mark, but the special mark
    // takes precedence.
    W.SpecialModified = true;
    M.Undo();
    EXPECT_TRUE(W.Modified);
}

TEST_F(UndoHistory, FailingStepClearsHistoryTellsTheUserAndMarksThePage)
{
    QxComsTest::LoadEnglishTexts();
    QxComsTest::TScriptedAlertService alerts;
    Edit(1);
    Histories.MarkAllSaved();
    W.Record(Cmd([] { throw EPlainError("record damaged"); }));
    // Cleared so that the check below shows the failing undo setting it.
    W.Modified = false;
    M.Undo();
    // The sound step under the damaged one goes as well: once a step fails, the page no longer
    // matches what the others expect.
    EXPECT_FALSE(M.CanUndo());
    EXPECT_FALSE(M.CanRedo());
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(alerts.Messages[0].Text.contains("record damaged"));
    EXPECT_TRUE(W.Modified);
    EXPECT_TRUE(W.SpecialModified);

    // Redo failures are reported the same way.
    W.Record(Cmd({}, [] { throw std::runtime_error("broken"); }));
    M.Undo();
    M.Redo();
    EXPECT_EQ(alerts.Messages.size(), 2);
    EXPECT_FALSE(M.CanUndo());
}
