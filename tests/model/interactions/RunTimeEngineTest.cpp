// The run time on a small page: how behaviours, targets and commands are
// started, delayed, played back, refused and terminated, and that each end
// is reported once. Time is a manual clock stepped by the tests.
#include "RunTimePage.h"

#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellFloatAni.h"

#include <gtest/gtest.h>

using namespace RunTimeTest;

namespace {

const QString Move = InteractiveCommands::Move;

class RunTimeEngineTest : public ::testing::Test {
protected:
    TRunTimePage page;
    int finishes = 0;
    int terminatedFinishes = 0;
    QStringList errors;

    void SetUp() override
    {
        page.Manager().OnFinish = [this](TInteractiveManager*, bool byTerminate) {
            ++finishes;
            terminatedFinishes += byTerminate;
        };
        page.Manager().OnCommandError = [this](const QString& name, const QString&) { errors << name; };
    }
    // A move by dx that happens at once (no animation) after the delay.
    static TParams DirectMove(int dx, int delay = 0)
    {
        return {{"AniInterpolation", 0}, {"ByX", dx}, {"Delay", delay}};
    }
    static TParams AnimatedMove(int dx, int durationMs, int delay = 0)
    {
        return {{"ByX", dx}, {"AniDuration", durationMs}, {"Delay", delay}};
    }
    // The clock times (relative to now) at which the probe's value changed,
    // stepping 10 ms at a time.
    std::vector<qint64> ChangeTimes(const std::function<double()>& probe, qint64 spanMs)
    {
        std::vector<qint64> times;
        double last = probe();
        for (qint64 t = 10; t <= spanMs; t += 10) {
            page.Advance(10);
            if (probe() != last)
                times.push_back(t);
            last = probe();
        }
        return times;
    }
};

} // namespace

TEST_F(RunTimeEngineTest, StartWaitsTenMillisecondsAndATargetPlaysItsCommandsInOrder)
{
    page.AddCommand(page.Button, page.Rect1, Move, DirectMove(10));
    page.Click(page.Button);
    EXPECT_TRUE(page.Manager().IsBusy());
    page.Advance(9);
    EXPECT_EQ(page.Rect1->X(), 10);
    page.Advance(1);
    EXPECT_EQ(page.Rect1->X(), 20);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_FALSE(page.Manager().IsBusy());
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, SequentialAndParallelTargetsAndOneEndReport)
{
    for (auto mode : {TInteractiveExecuteMode::emSequence, TInteractiveExecuteMode::emParallel}) {
        TRunTimePage fresh;
        int ends = 0;
        fresh.Manager().OnFinish = [&](TInteractiveManager*, bool) { ++ends; };
        fresh.AddCommand(fresh.Button, fresh.Rect1, Move, DirectMove(5, 500));
        fresh.AddCommand(fresh.Button, fresh.Rect2, Move, DirectMove(5, 500));
        fresh.Behaviour(fresh.Button).ExecMode = mode;
        fresh.Click(fresh.Button);
        fresh.Advance(10);
        std::vector<qint64> first, second;
        double x1 = fresh.Rect1->X(), x2 = fresh.Rect2->X();
        for (qint64 t = 10; t <= 1200; t += 10) {
            fresh.Advance(10);
            if (fresh.Rect1->X() != x1 && first.empty())
                first.push_back(t);
            if (fresh.Rect2->X() != x2 && second.empty())
                second.push_back(t);
        }
        const bool sequence = mode == TInteractiveExecuteMode::emSequence;
        EXPECT_EQ(first, std::vector<qint64>{500});
        EXPECT_EQ(second, std::vector<qint64>{sequence ? 1000 : 500});
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(RunTimeEngineTest, DelaysCountFromThePreviousCommandAndAreMirroredOnTheWayBack)
{
    TInteractiveTarget& target = page.AddCommand(page.Button, page.Rect1, Move, DirectMove(1, 0));
    target.CommandItems.Add(MakeCommand(Move, DirectMove(10, 500)));
    target.CommandItems.Add(MakeCommand(Move, DirectMove(100, 1000)));
    target.IsAutoRecovery = true;
    auto x = [&] { return double(page.Rect1->X()); };

    page.Click(page.Button);
    EXPECT_EQ(ChangeTimes(x, 2000), (std::vector<qint64>{10, 510, 1510}));
    EXPECT_EQ(page.Rect1->X(), 121);
    page.Click(page.Button);
    EXPECT_EQ(ChangeTimes(x, 2000), (std::vector<qint64>{10, 1010, 1510}));
    EXPECT_EQ(page.Rect1->X(), 10);
    // The delays are as the user set them again, and the third run plays forwards.
    EXPECT_EQ(target.CommandItems.At(0)->UsedDelay, 0);
    EXPECT_EQ(target.CommandItems.At(2)->UsedDelay, 1000);
    page.Click(page.Button);
    page.Advance(2000);
    EXPECT_EQ(page.Rect1->X(), 121);
    EXPECT_EQ(finishes, 3);
}

TEST_F(RunTimeEngineTest, AQuickSecondClickAndAClickWhileRunningAreIgnored)
{
    page.AddCommand(page.Button, page.Rect1, Move, AnimatedMove(100, 200));
    page.Click(page.Button);
    page.Advance(5);
    page.Click(page.Button); // still pending: the same source is busy
    page.Advance(100);
    page.Click(page.Button); // running
    page.Advance(1000);
    EXPECT_EQ(page.Rect1->X(), 110);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, ATargetBusyElsewhereIsRefusedUnlessTheSourceTerminatesIt)
{
    page.AddCommand(page.Rect2, page.Rect1, Move, AnimatedMove(100, 1000));
    page.AddCommand(page.Button, page.Rect1, Move, DirectMove(1000));
    page.Click(page.Rect2);
    page.Advance(300);
    const float during = page.Rect1->X();
    EXPECT_GT(during, 10);
    page.Click(page.Button); // refused: the rectangle keeps moving, no jump
    page.Advance(20);
    EXPECT_GT(page.Rect1->X(), during);
    EXPECT_LT(page.Rect1->X(), during + 100);
    const float later = page.Rect1->X();

    // With a "Terminate" aimed at the moving rectangle the click is taken,
    // and the movement stops where it is before the button's own move.
    TInteractiveTarget& target = *page.Behaviour(page.Button).TargetItems.At(0);
    target.CommandItems.Items.insert(target.CommandItems.Items.begin(),
                                     MakeCommand(InteractiveCommands::Terminate));
    page.Click(page.Button);
    page.Advance(10);
    EXPECT_NEAR(page.Rect1->X(), later + 1000, 20);
    page.Advance(2000);
    EXPECT_NEAR(page.Rect1->X(), later + 1000, 20);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(finishes, 1); // the manager ends once, when both are done
}

TEST_F(RunTimeEngineTest, TerminateDuringADelayEndsTheCommandWithoutStartingIt)
{
    page.AddCommand(page.Button, page.Rect1, Move, AnimatedMove(100, 200, 1000));
    page.Click(page.Button);
    page.Advance(500);
    page.Manager().TerminateAll();
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(terminatedFinishes, 1);
    page.Advance(2000);
    EXPECT_EQ(page.Rect1->X(), 10);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, AZeroDurationStillAnimatesAndEndsThroughTheAnimation)
{
    page.AddCommand(page.Button, page.Rect1, Move, AnimatedMove(100, 0));
    page.Click(page.Button);
    page.Advance(10);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsRunning);
    page.Advance(20);
    EXPECT_EQ(page.Rect1->X(), 110);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, TerminatingCountsEveryWorkerOnceWhateverItsState)
{
    // A finished target, an animating one and, in sequence, one not started.
    page.AddCommand(page.Button, page.Rect1, Move, DirectMove(5));
    page.AddCommand(page.Button, page.Rect2, Move, AnimatedMove(100, 1000));
    TVellComponent* third = page.Add("Shape", QRectF(0, 300, 50, 50));
    page.AddCommand(page.Button, third, Move, DirectMove(5));
    page.Behaviour(page.Button).ExecMode = TInteractiveExecuteMode::emSequence;
    int sourceReports = 0;
    page.Button->OnInteractionFinish = [&](TVellComponent*) { ++sourceReports; };
    page.Click(page.Button);
    page.Advance(100);
    page.Manager().TerminateAll();
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(terminatedFinishes, 1);
    EXPECT_EQ(sourceReports, 1);
    EXPECT_EQ(third->X(), 0);
    // Terminating again, or later, reports nothing more.
    page.Manager().TerminateAll();
    page.Advance(2000);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(sourceReports, 1);
    // And the source can start again.
    page.Click(page.Button);
    page.Advance(10);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsRunning);
}

TEST_F(RunTimeEngineTest, ACommandThatCannotRunEndsLoggedOnceAndTheBehaviourGoesOn)
{
    TInteractiveTarget& target = page.AddCommand(page.Button, page.Rect1, Move, DirectMove(5));
    auto broken = MakeCommand(Move, {{"AniInterpolation", 0}});
    broken->Params.Delete(broken->Params.IndexOf(broken->Params.Find(QStringLiteral("MoveMode"))));
    target.CommandItems.Items.insert(target.CommandItems.Items.begin(), std::move(broken));
    auto unknown = MakeCommand(QStringLiteral("Teleport"));
    target.CommandItems.Items.insert(target.CommandItems.Items.begin() + 1, std::move(unknown));
    page.AddCommand(page.Button, page.Rect2, InteractiveCommands::PopupStateChange, {{"Value", 0}});
    page.Behaviour(page.Button).ExecMode = TInteractiveExecuteMode::emSequence;
    page.Click(page.Button);
    page.Advance(100);
    EXPECT_EQ(errors, QStringList({"Move", "Teleport", "Popup State Change"}));
    EXPECT_EQ(page.Rect1->X(), 15);
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_FALSE(page.Manager().IsBusy());
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, TheContinuationAfterATerminationRunsOnceAndTheNewestWins)
{
    page.AddCommand(page.Button, page.Rect1, Move, AnimatedMove(100, 1000));
    QStringList ran;
    page.Click(page.Button);
    page.Advance(50);
    page.Manager().SetTerminateFinishProc([&] { ran << "older"; });
    page.Manager().SetTerminateFinishProc([&] { ran << "newer"; });
    page.Manager().TerminateAll();
    EXPECT_EQ(ran, QStringList{"newer"});
    EXPECT_FALSE(page.Manager().HasTerminateFinishProc());
    page.Click(page.Button);
    page.Advance(50);
    page.Manager().TerminateAll();
    EXPECT_EQ(ran, QStringList{"newer"});
}

TEST_F(RunTimeEngineTest, APopUpWithoutEntryIgnoresItsCommandWhichStillEnds)
{
    page.Popup->InteractiveEntries()->Clear();
    page.AddCommand(page.Button, page.Popup, InteractiveCommands::PopupStateChange, {{"Value", 0}});
    page.Click(page.Button);
    page.Advance(100);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(page.Manager().State(), TInteractiveWorkStateType::wsNone);
    EXPECT_EQ(finishes, 1);
}

TEST_F(RunTimeEngineTest, DelaysFromFilesAreHeldToTheEditorsRange)
{
    // A negative delay waits for nothing; a huge one waits the longest an
    // editor allows (1,000,000 ms), not for ever.
    page.AddCommand(page.Button, page.Rect1, Move, DirectMove(5, -300));
    page.AddCommand(page.Button, page.Rect2, Move, DirectMove(5, 2000000000));
    // Read from a file as a float beyond any integer.
    page.AddCommand(page.Button, page.Popup, Move, {{"AniInterpolation", 0}, {"ByX", 5}, {"Delay", 1e20}});
    const float popupX = page.Popup->X();
    page.Click(page.Button);
    page.Advance(10);
    EXPECT_EQ(page.Rect1->X(), 15);
    page.Advance(999999);
    EXPECT_EQ(page.Rect2->X(), 200);
    EXPECT_EQ(page.Popup->X(), popupX);
    page.Advance(1);
    EXPECT_EQ(page.Rect2->X(), 205);
    EXPECT_EQ(page.Popup->X(), popupX + 5);
    EXPECT_EQ(finishes, 1);
}

// A float animation and its target may die in either order: once the target
// is gone the animation's frames leave it alone, and an animation gone first
// is not told of the target's end.
TEST(FloatAnimationTarget, EitherMayDieFirst)
{
    TRunTimePage page;
    {
        TVellFloatAni ani(page.Rect1, QStringLiteral("X"));
        ani.SetDuration(1);
        ani.SetStopValue(500);
        ani.Start();
        page.Advance(32);
        EXPECT_GT(page.Rect1->X(), 0);
    }
    auto ani = std::make_unique<TVellFloatAni>(page.Rect2, QStringLiteral("X"));
    ani->SetDuration(1);
    ani->SetStopValue(500);
    ani->Start();
    page.Advance(16);
    page.Worker.Root->ExtractItem(page.Rect2).reset();
    EXPECT_EQ(ani->Target(), nullptr);
    page.Advance(100);
    EXPECT_TRUE(ani->Running());
    ani->StopAtCurrent();
    ani.reset();
    page.Worker.Root->ExtractItem(page.Rect1).reset();
}
