// The gate every edit passes, through the real page worker: a handed-over
// command is made, recorded, marked and told; every refusal leaves the page,
// its history and its mark as they were, and tells nobody.
#include "UndoTestHarness.h"
#include "common/ModifiedMarkAccess.h"
#include "common/TeamPageLock.h"

#include "base/options/UAppRuntimeOptions.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/TPropertyCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace GroupTest;
using namespace UndoTest;
using TestSupport::TTeamPageLock;

namespace {

// Loads a page with two buttons and an image, clears its modified mark and counts the content
// changes raised from then on. The tests push the same move of A through the worker and compare
// the page's XML, the history, the mark and the counter with their earlier state.
class EditGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1) +
                        Ctl("Image", "C", 30, 200, 40, 20, 2)));
        // The mark is cleared and the counter subscribed only after loading, so that whatever the
        // tests see comes from their own edits.
        SetModifiedMark(H.Page, false);
        Told = H.W.Events().ContentChanged.Subscribe([this](TPageContentChangedType) { ++Changes; });
    }
    // The option is static and outlives the fixture. Resetting it here covers a test that an
    // ASSERT leaves before its own End has run.
    void TearDown() override { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }
    int Steps() { return H.Manager().CurrentPage()->Header(); }
    // Moves A to x = 333, not yet made.
    std::unique_ptr<TCommandBase> MoveA()
    {
        // The command carries both values: 10 is the X that A was loaded with and that undo must
        // bring back, 333 is the new one.
        auto command = std::make_unique<TPropertyCmd>();
        command->AddPropValue(H.Com("A"), QStringLiteral("X"), 10.0f, 333.0f, false, true);
        return command;
    }

    TRealHarness H;
    int Changes = 0;
    TEvent<TPageContentChangedType>::TSubscription Told;
};

} // namespace

TEST_F(EditGateTest, AHandedOverCommandIsMadeRecordedMarkedAndTold)
{
    // Comparing the whole XML after undo also catches side effects on anything besides A's X.
    const QString before = H.PageXml();
    const int steps = Steps();
    ASSERT_TRUE(H.W.ApplyEdit(MoveA(), TPageContentChangedType::CcContentPropChanged));
    EXPECT_EQ(H.Com("A")->X(), 333);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(H.Page->IsModified());
    H.Manager().Undo();
    EXPECT_EQ(H.Com("A")->X(), 10);
    EXPECT_EQ(H.PageXml(), before);
}

TEST_F(EditGateTest, EveryRefusalChangesNothingAndRecordsNothing)
{
    struct TRefusal {
        const char* Name;
        std::function<void(TVellPageWorker&)> Begin, End;
    };
    // The lock lives as long as this optional holds it: Begin constructs it and End destroys it.
    // It is declared outside the table because the lambdas capture it by reference.
    std::optional<TTeamPageLock> team;
    const TRefusal refusals[] = {
        {"run mode", [](TVellPageWorker& w) { w.SetRunMode(true); }, [](TVellPageWorker& w) { w.SetRunMode(false); }},
        {"locked page", [&team, this](TVellPageWorker&) { team.emplace(*H.Page); },
         [&team](TVellPageWorker&) { team.reset(); }},
        {"export running", [](TVellPageWorker&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true); },
         [](TVellPageWorker&) { TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false); }},
    };
    const QString before = H.PageXml();
    const int steps = Steps();
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Name);
        refusal.Begin(H.W);
        // This proves that Begin really closed the gate; otherwise the edits below would go
        // through and spoil the state the later cases are compared with.
        ASSERT_NE(H.W.EditRefusal(), TEditRefusal::None);
        EXPECT_FALSE(H.W.ApplyEdit(MoveA(), TPageContentChangedType::CcContentPropChanged));
        // A live gesture's step is refused by the same gate.
        EXPECT_FALSE(H.W.RecordEdit(MoveA(), TPageContentChangedType::CcContentPropChanged));
        refusal.End(H.W);
        // The state is compared after End, and with values taken before the loop, so a trace left
        // by one case or by lifting its refusal also fails.
        EXPECT_EQ(H.PageXml(), before);
        EXPECT_EQ(H.Com("A")->X(), 10);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(Changes, 0);
        EXPECT_FALSE(H.Page->IsModified());
    }
    // The gate opens again once every refusal has ended.
    EXPECT_TRUE(H.W.ApplyEdit(MoveA(), TPageContentChangedType::CcContentPropChanged));
}
