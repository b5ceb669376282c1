// One edit path: a step enters a history only through the page worker's
// edit entry, and a modified mark changes only through the document's
// operations and its save code. The compiler refuses anyone else; the
// checks below fail to compile should a writer become reachable again.
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "ui/editor/UVellPageWorker.h"

#include "UndoTestHarness.h"
#include "model/history/TPageHistories.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class T>
concept AddsSteps = requires(T& history, std::unique_ptr<TCommandBase>& command) { history.AddCommand(command); };
template <class T>
concept AddsPageSteps = requires(T& history, std::unique_ptr<TCommandBase> command) {
    history.AddCommand(std::move(command));
};
template <class T>
concept ReplacesSteps = requires(T& history, std::unique_ptr<TCommandBase>& command) {
    history.ReplaceLastCommand(nullptr, command);
};
template <class T>
concept SetsMark = requires(T& node) { node.SetIsModified(true); };
template <class T>
concept SetsPendingMark = requires(T& node) { node.SetIsSpecialModified(true); };

static_assert(!AddsSteps<TUndoManager>);
static_assert(!ReplacesSteps<TUndoManager>);
static_assert(!AddsPageSteps<TUndoPage>);
static_assert(!SetsMark<TVellAbstractNode> && !SetsMark<TVellPage> && !SetsMark<TVellModule> &&
              !SetsMark<TVellMasterPage>);
static_assert(!SetsPendingMark<TVellAbstractNode> && !SetsPendingMark<TVellPage>);
static_assert(!SetsMark<TVellAbstractDocument> && !SetsMark<TVellDocument>);
// The worker's former hand-set marks are gone.
template <class T>
concept MarksByHand = requires(T& worker) { worker.SetPageModified(true); } ||
                      requires(T& worker) { worker.MarkPageModified(); } ||
                      requires(T& worker) { worker.SetPageSpecialModified(); };
static_assert(!MarksByHand<TVellPageWorker>);

using UndoTest::TRealHarness;

class EditEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(R"(<controls><control controlID="A" controlTypeID="Border" x="10" y="10" w="50" h="40" zOrder="1"/>
                  </controls>)");
        // As saved: the history's saved step is here and the page is clean.
        TPageHistories::Of(H.Doc).MarkAllSaved();
        SetModifiedMark(H.Page, false);
    }
    TRealHarness H;
    int Changes = 0;
    TEvent<TPageContentChangedType>::TSubscription Changed;
};

} // namespace

// The entry records, marks and raises the change in one; undo back to the
// saved step clears the mark, unless a change no history takes back waits.
TEST_F(EditEntryTest, RecordsMarksAndRaisesInOneAndTheHistoryDecidesTheMark)
{
    Changed = H.W.Events().ContentChanged.Subscribe([this](TPageContentChangedType) { ++Changes; });
    EXPECT_TRUE(H.W.RecordEdit(std::make_unique<UndoTest::TScriptCmd>(), TPageContentChangedType::CcContentPropChanged));
    EXPECT_TRUE(H.W.UndoManager()->CanUndo());
    EXPECT_TRUE(H.Page->IsModified());
    EXPECT_EQ(Changes, 1);

    H.W.UndoManager()->Undo();
    EXPECT_FALSE(H.Page->IsModified()) << "back at the saved step";

    H.W.UndoManager()->Redo();
    H.W.NoteUnrecordedChange();
    H.W.UndoManager()->Undo();
    EXPECT_TRUE(H.Page->IsModified()) << "the unrecorded change is still unsaved";
    EXPECT_TRUE(H.Page->IsSpecialModified());
}

TEST_F(EditEntryTest, RunModeRefusesTheEditAndMarksNothing)
{
    Changed = H.W.Events().ContentChanged.Subscribe([this](TPageContentChangedType) { ++Changes; });
    H.W.SetRunMode(true);
    EXPECT_FALSE(H.W.RecordEdit(std::make_unique<UndoTest::TScriptCmd>(), TPageContentChangedType::CcComCreated));
    H.W.NoteUnrecordedChange();
    EXPECT_FALSE(H.W.UndoManager()->CanUndo());
    EXPECT_FALSE(H.Page->IsModified());
    EXPECT_EQ(Changes, 0);
    H.W.SetRunMode(false);
    EXPECT_TRUE(H.W.RecordEdit(std::make_unique<UndoTest::TScriptCmd>(), std::nullopt));
    EXPECT_TRUE(H.Page->IsModified());
}
