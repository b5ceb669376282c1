#pragma once
// The background worker pool: a queue of tasks served in order by one worker
// thread. A task can be removed while it waits and interrupted while it
// runs; interruption is cooperative (the work polls its task's state).
//
// Every done procedure runs later on the main thread, through the
// scheduler: never on the worker, never inside the caller's Post, Remove or
// Terminate, never under the pool's lock. So a done procedure may free what
// owns the task or start and cancel other tasks without pulling the floor
// from under the pool. A task posted with an owner delivers nothing once the
// owner has died. Done procedures arrive in the order their tasks left the
// pool; the worker does not wait for them before the next task.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Rtl {
class TFreeNotifier;
class TScheduler;
}

enum class TTaskState { stPending, stWaiting, stRuning, stInterrupt, stDone };

class IWorkerTask {
public:
    virtual ~IWorkerTask() = default;
    virtual void SetState(TTaskState state) = 0;
    virtual TTaskState GetState() const = 0;
    // The work, on the worker thread.
    virtual void TaskRuning() = 0;
    // Once, on the main thread, when the task has left the pool (run,
    // removed or interrupted).
    virtual void TaskDone() = 0;
};

using TWorkerTaskPtr = std::shared_ptr<IWorkerTask>;

// States are written by both threads, so they are atomic.
class TDefaultTaskEntity : public IWorkerTask {
public:
    void SetState(TTaskState state) override { FState.store(state); }
    TTaskState GetState() const override { return FState.load(); }
    // Moves from expected to desired only when the state is still expected.
    bool ExchangeState(TTaskState expected, TTaskState desired)
    {
        return FState.compare_exchange_strong(expected, desired);
    }

private:
    std::atomic<TTaskState> FState{TTaskState::stPending};
};

class TTaskEntity : public TDefaultTaskEntity {
public:
    using TProc = std::function<void(IWorkerTask& task)>;

    // owner, when given, must be alive; its death cancels the done procedure.
    TTaskEntity(TProc running, TProc done, const Rtl::TFreeNotifier* owner = nullptr);
    void TaskRuning() override;
    void TaskDone() override;

private:
    TProc FRunning;
    TProc FDone;
    bool FHasOwner = false;
    std::weak_ptr<const void> FOwnerLife;
};

class TVellThreadPool {
public:
    TVellThreadPool();
    // Interrupts the running task, drops the waiting ones (their done
    // procedures are still queued) and joins the worker.
    ~TVellThreadPool();
    TVellThreadPool(const TVellThreadPool&) = delete;
    TVellThreadPool& operator=(const TVellThreadPool&) = delete;

    // The bounds the pool reports; it always runs exactly one worker.
    int MinSize() const { return 1; }
    int MaxSize() const { return 4; }

    // A null task raises EAssertionFailed.
    void AddTask(const TWorkerTaskPtr& task);
    // Takes a waiting task out of the queue; its state stays as it was.
    void RemoveTask(const TWorkerTaskPtr& task);
    // Drops every waiting task (newest first) and asks the running one to
    // stop; the pool's end does this.
    void TerminateAllTask();

private:
    void WorkerLoop();
    void RunOne(const TWorkerTaskPtr& task, bool run);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TWorkerTaskPtr> FWaiting;
    std::vector<TWorkerTaskPtr> FRunning;
    bool FQuit = false;
    Rtl::TScheduler& FScheduler;
    std::thread FThread;
};

// The process's one pool.
class TExecutor {
public:
    static TWorkerTaskPtr Post(TTaskEntity::TProc running, TTaskEntity::TProc done,
                               const Rtl::TFreeNotifier* owner = nullptr);
    static void Remove(const TWorkerTaskPtr& task);
    static TVellThreadPool& Pool();
};
