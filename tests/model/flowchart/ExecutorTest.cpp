// The background worker pool: order, removal, interruption, failures in the
// work and done procedures that free their owner or start other tasks.
// Done procedures arrive through the main thread's event loop, so the tests
// turn it until what they wait for has happened.
#include "model/flowchart/UExecutor.h"

#include "base/core/Error.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Turns the event loop until done() holds; false after 10 s.
bool TurnUntil(const std::function<bool()>& done)
{
    // A condition that already holds returns true without turning the loop at all. The limit is
    // looked at only between passes, so it cannot cut short a handler that blocks.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        // Without a wait flag this call returns at once when nothing is pending; 5 ms caps how
        // long one pass keeps handling events before done() is asked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A gate the worker waits at inside a task's work, so that the tests can
// hold one task running while they act on the queue behind it.
struct TGate {
    // Members are initialised in the order they are declared: Opened takes its future from Open
    // and ReachedFuture from Reached, so each promise must stay above its future.
    std::promise<void> Open;
    std::shared_future<void> Opened = Open.get_future().share();
    std::promise<void> Reached;
    std::future<void> ReachedFuture = Reached.get_future();

    // The procedure holds a pointer to the gate, so the gate must outlive the work. It fits one
    // task only: a second run would call set_value() on Reached again, which throws.
    TTaskEntity::TProc Work()
    {
        return [this](IWorkerTask&) {
            Reached.set_value();
            Opened.wait();
        };
    }
    // Blocks the calling thread without turning its event loop, so no done procedure arrives
    // during the wait. After it returns the worker is inside the gate's work and stays there until
    // Open is set.
    void WaitReached() { ReachedFuture.wait(); }
};

// Ran is filled on the worker thread and therefore guarded by Lock. Done and DoneStates are filled
// by done procedures on the main thread, the same thread that reads them in the tests, so they
// need no lock.
struct TJournal {
    std::mutex Lock;
    std::vector<std::string> Ran;
    std::vector<std::string> Done;
    std::vector<TTaskState> DoneStates;

    TTaskEntity::TProc Run(std::string name)
    {
        return [this, name](IWorkerTask&) {
            std::lock_guard guard(Lock);
            Ran.push_back(name);
        };
    }
    TTaskEntity::TProc Finish(std::string name)
    {
        return [this, name](IWorkerTask& task) {
            Done.push_back(name);
            // The state is taken at the moment the done procedure runs, which lets a test tell an
            // interrupted task from one whose work ended.
            DoneStates.push_back(task.GetState());
        };
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // adding names.
    std::vector<std::string> RanSoFar()
    {
        std::lock_guard guard(Lock);
        return Ran;
    }
};

// The owner is passed on as given; only the test about freed owners names one.
TWorkerTaskPtr Task(TTaskEntity::TProc run, TTaskEntity::TProc done, const Rtl::TFreeNotifier* owner = nullptr)
{
    return std::make_shared<TTaskEntity>(std::move(run), std::move(done), owner);
}

} // namespace

// The gate keeps the worker busy while a, b and c are posted behind it, so the order in which they
// run comes from the queue and not from how fast they were posted.
TEST(ExecutorTest, TasksRunOneAtATimeInPostingOrder)
{
    TVellThreadPool pool;
    EXPECT_EQ(pool.MinSize(), 1);
    EXPECT_EQ(pool.MaxSize(), 4);
    TJournal journal;
    TGate gate;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    // Wraps a journalled run in a count of tasks at work: ++running yields 1 for a task that runs
    // alone and 2 for one that starts while another is still inside. The gate's own work is not
    // counted.
    const auto counted = [&](std::string name) {
        return [&, name](IWorkerTask& task) {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            journal.Run(name)(task);
            --running;
        };
    };
    // The test keeps its own references, so the states can still be read after the pool has
    // finished with the tasks. Index 0 is the gate and index 1 is "a".
    std::vector<TWorkerTaskPtr> tasks{Task(gate.Work(), journal.Finish("gate"))};
    pool.AddTask(tasks[0]);
    for (const char* name : {"a", "b", "c"}) {
        tasks.push_back(Task(counted(name), journal.Finish(name)));
        pool.AddTask(tasks.back());
    }
    gate.WaitReached();
    // This is no race: the worker is known to be held in the gate, so "a" cannot have been started
    // yet.
    EXPECT_EQ(tasks[1]->GetState(), TTaskState::stWaiting);
    gate.Open.set_value();
    ASSERT_TRUE(TurnUntil([&] { return journal.Done.size() == 4; }));
    // The gate's work writes nothing to Ran, so its name shows up only among the done procedures.
    EXPECT_EQ(journal.RanSoFar(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(journal.Done, (std::vector<std::string>{"gate", "a", "b", "c"}));
    EXPECT_EQ(mostAtOnce.load(), 1);
    for (const auto& task : tasks)
        EXPECT_EQ(task->GetState(), TTaskState::stDone);
    EXPECT_THROW(pool.AddTask(nullptr), EAssertionFailed);
}

// A task removed before it starts still gets its done procedure, so whoever posted it hears that
// it is over; only its work is skipped.
TEST(ExecutorTest, RemovedWaitingTaskNeverRunsAndIsDoneOnce)
{
    TVellThreadPool pool;
    TJournal journal;
    TGate gate;
    pool.AddTask(Task(gate.Work(), journal.Finish("gate")));
    const TWorkerTaskPtr removed = Task(journal.Run("removed"), journal.Finish("removed"));
    pool.AddTask(removed);
    gate.WaitReached();
    pool.RemoveTask(removed);
    // The second removal of the same task must neither fail nor send a second done procedure.
    pool.RemoveTask(removed);
    // Never inside the caller's stack.
    EXPECT_TRUE(journal.Done.empty());
    gate.Open.set_value();
    ASSERT_TRUE(TurnUntil([&] { return journal.Done.size() == 2; }));
    // One more pass gives a surplus done procedure the chance to arrive before the exact
    // comparison.
    QCoreApplication::processEvents();
    // "removed" comes first because its done procedure was due while the gate still held the
    // worker.
    EXPECT_EQ(journal.Done, (std::vector<std::string>{"removed", "gate"}));
    EXPECT_TRUE(journal.RanSoFar().empty());
    // Removal leaves the state as it was, unlike TerminateAllTask, which turns waiting tasks to
    // stInterrupt.
    EXPECT_EQ(removed->GetState(), TTaskState::stWaiting);
}

TEST(ExecutorTest, TerminatingAllInterruptsTheRunningTaskAndDropsTheRestNewestFirst)
{
    TVellThreadPool pool;
    TJournal journal;
    std::promise<void> started;
    std::atomic<int> polls{0};
    // Works until asked to stop, polling its state as page building does.
    const TWorkerTaskPtr busy = Task(
        [&](IWorkerTask& task) {
            // Tells the test that the work has really begun, so the terminate meets a running task
            // and three waiting ones.
            started.set_value();
            // Stopping is cooperative: the loop ends only because GetState() no longer returns
            // stRuning, and the work then returns by itself.
            while (task.GetState() == TTaskState::stRuning)
                ++polls;
        },
        journal.Finish("busy"));
    pool.AddTask(busy);
    std::vector<TWorkerTaskPtr> waiting;
    for (const char* name : {"a", "b", "c"}) {
        waiting.push_back(Task(journal.Run(name), journal.Finish(name)));
        pool.AddTask(waiting.back());
    }
    started.get_future().wait();
    pool.TerminateAllTask();
    ASSERT_TRUE(TurnUntil([&] { return journal.Done.size() == 4; }));
    // The waiting tasks are dropped from the back of the queue, c before b before a. The running
    // one comes last, since its done procedure has to wait for its work to return.
    EXPECT_EQ(journal.Done, (std::vector<std::string>{"c", "b", "a", "busy"}));
    // The running task was told to stop as well, yet it reports stDone because its work came to an
    // end; stInterrupt stays with those that never ran.
    EXPECT_EQ(journal.DoneStates, (std::vector<TTaskState>{TTaskState::stInterrupt, TTaskState::stInterrupt,
                                                           TTaskState::stInterrupt, TTaskState::stDone}));
    EXPECT_TRUE(journal.RanSoFar().empty());
}

namespace {

// A task that holds the worker a moment when the worker first asks for its
// state, as it takes the task from the queue, so that a terminate arrives
// right then; its work then waits until its state tells it to stop.
class TStateWaitingTask : public IWorkerTask {
public:
    void SetState(TTaskState state) override { FState.store(state); }
    TTaskState GetState() const override
    {
        // Only the first call from a thread other than the one that made the task stops here:
        // exchange(true) returns the old value, so later calls pass straight through.
        if (std::this_thread::get_id() != FPoster && !FAsked.exchange(true)) {
            Taken.set_value();
            // The wait has a limit because the terminating thread may need something the worker
            // holds at this point; waiting without end could then block both.
            TerminateSent.wait_for(std::chrono::milliseconds(300));
        }
        return FState.load();
    }
    // Reads FState directly, so its polling never enters the pause in GetState(). If the stop
    // never comes it gives up after 5 s, well within the 10 s of TurnUntil, and the test fails on
    // Stopped instead of on a timeout.
    void TaskRuning() override
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            if (FState.load() != TTaskState::stRuning) {
                Stopped = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void TaskDone() override { Done = true; }

    mutable std::promise<void> Taken;
    std::promise<void> Terminated;
    std::shared_future<void> TerminateSent = Terminated.get_future().share();
    std::atomic<bool> Stopped{false};
    bool Done = false;

private:
    // Default initialisers run on the thread that constructs the task, here the test's main
    // thread.
    std::thread::id FPoster = std::this_thread::get_id();
    std::atomic<TTaskState> FState{TTaskState::stPending};
    mutable std::atomic<bool> FAsked{false};
};

} // namespace

// A terminate that meets a task the worker has just taken still stops it.
TEST(ExecutorTest, TerminateAllRightAsTheWorkerTakesTheTaskStopsIt)
{
    TVellThreadPool pool;
    // All rounds share one pool, so each later round also shows that a terminate leaves the pool
    // able to take new work.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto task = std::make_shared<TStateWaitingTask>();
        std::future<void> taken = task->Taken.get_future();
        pool.AddTask(task);
        taken.wait();
        pool.TerminateAllTask();
        // Set only after the terminate has returned, so a worker still pausing in GetState() goes
        // on with the terminate already made.
        task->Terminated.set_value();
        ASSERT_TRUE(TurnUntil([&] { return task->Done; }));
        EXPECT_TRUE(task->Stopped) << "the work never heard of the terminate";
        EXPECT_NE(task->GetState(), TTaskState::stRuning);
    }
}

TEST(ExecutorTest, FailingWorkStillEndsDoneAndTheNextTaskRuns)
{
    TVellThreadPool pool;
    TJournal journal;
    pool.AddTask(Task([](IWorkerTask&) { throw std::runtime_error("broken page"); }, journal.Finish("fails")));
    // A thrown int does not derive from std::exception, so it gets past a handler that catches
    // only that type.
    pool.AddTask(Task([](IWorkerTask&) { throw 42; }, journal.Finish("throws a number")));
    // A done procedure that throws is logged; the next ones still arrive.
    pool.AddTask(Task(journal.Run("next"), [](IWorkerTask&) { throw std::runtime_error("done failed"); }));
    pool.AddTask(Task(journal.Run("last"), journal.Finish("last")));
    // Four tasks are posted but three names are expected, because the done procedure of "next"
    // throws without writing to the journal.
    ASSERT_TRUE(TurnUntil([&] { return journal.Done.size() == 3; }));
    EXPECT_EQ(journal.Done, (std::vector<std::string>{"fails", "throws a number", "last"}));
    // Work that threw ends as stDone too, so the state does not tell failure from success.
    EXPECT_EQ(journal.DoneStates, std::vector<TTaskState>(3, TTaskState::stDone));
    EXPECT_EQ(journal.RanSoFar(), (std::vector<std::string>{"next", "last"}));
}

TEST(ExecutorTest, DoneProceduresMayFreeTheirOwnerAndStartOrCancelOthers)
{
    struct TOwner : Rtl::TFreeNotifier {
        TWorkerTaskPtr Task;
        // The announcement is made in the destructor's body, while the member Task is still alive;
        // the reference to the task is dropped only afterwards.
        ~TOwner() override { NotifyFreeing(); }
    };
    TVellThreadPool pool;
    TJournal journal;
    TGate gate;
    // The gate task has no done procedure, which the pool must accept.
    pool.AddTask(Task(gate.Work(), nullptr));

    // The first page's done procedure frees its own item, posts a new page
    // and cancels one still waiting.
    auto* first = new TOwner;
    auto* freedEarly = new TOwner;
    const TWorkerTaskPtr cancelled = Task(journal.Run("cancelled"), journal.Finish("cancelled"));
    TWorkerTaskPtr posted;
    // Deleting first also drops its reference to the very task whose done procedure is running, so
    // another reference has to keep that task alive until the procedure returns. The pointer is
    // captured by value; the rest are locals of the test, which outlive the call.
    first->Task = Task(journal.Run("first"),
                       [&, first](IWorkerTask&) {
                           journal.Done.push_back("first");
                           delete first;
                           posted = Task(journal.Run("posted"), journal.Finish("posted"));
                           pool.AddTask(posted);
                           pool.RemoveTask(cancelled);
                       },
                       first);
    freedEarly->Task = Task(journal.Run("orphan"), journal.Finish("orphan"), freedEarly);
    pool.AddTask(first->Task);
    pool.AddTask(freedEarly->Task);
    pool.AddTask(cancelled);
    gate.WaitReached();
    // Its owner dies before its done procedure could arrive: nothing arrives.
    delete freedEarly;
    // Opened only after freedEarly is gone, so the orphan's work cannot have started while its
    // owner lived.
    gate.Open.set_value();
    const auto postedDone = [&] { return std::count(journal.Done.begin(), journal.Done.end(), "posted"); };
    // The three expected entries are first, cancelled and posted; the orphan adds none. Whether
    // cancelled ran is left open, since the worker may have taken it before the removal, but its
    // done procedure must come exactly once.
    ASSERT_TRUE(TurnUntil([&] { return journal.Done.size() >= 3 && postedDone() == 1; }));
    QCoreApplication::processEvents();
    const std::vector<std::string> ran = journal.RanSoFar();
    EXPECT_EQ(ran.front(), "first");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "posted"), 1);
    EXPECT_EQ(std::count(journal.Done.begin(), journal.Done.end(), "orphan"), 0);
    EXPECT_EQ(std::count(journal.Done.begin(), journal.Done.end(), "posted"), 1);
    EXPECT_EQ(std::count(journal.Done.begin(), journal.Done.end(), "cancelled"), 1);
}

TEST(ExecutorTest, PoolJoinsItsWorkerWhenFreedWhileATaskRuns)
{
    // Both are declared outside the pool's scope because the work refers to them until the pool
    // has joined its thread.
    std::atomic<bool> finished{false};
    std::promise<void> started;
    {
        TVellThreadPool pool;
        pool.AddTask(Task(
            [&](IWorkerTask& task) {
                started.set_value();
                while (task.GetState() == TTaskState::stRuning) {
                }
                finished = true;
            },
            nullptr));
        // Without this wait the pool could be freed before the task had started, and finished
        // might then stay false.
        started.get_future().wait();
    }
    // Holds right after the scope ends only if freeing the pool both tells the running task to
    // stop and waits for its work to return.
    EXPECT_TRUE(finished.load());
    // Lets events left over from the freed pool come through while the test is still there to
    // notice a crash.
    QCoreApplication::processEvents();
}

TEST(ExecutorTest, TheProcessPoolServesPostedWork)
{
    std::atomic<bool> ran{false};
    bool done = false;
    // done can be a plain bool because it is written and read on the main thread, while ran is
    // written by the worker and has to be atomic.
    const TWorkerTaskPtr task = TExecutor::Post([&](IWorkerTask&) { ran = true; }, [&](IWorkerTask&) { done = true; });
    ASSERT_TRUE(TurnUntil([&] { return done; }));
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(task->GetState(), TTaskState::stDone);
}
