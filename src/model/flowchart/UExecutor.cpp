#include "model/flowchart/UExecutor.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <algorithm>
#include <exception>

namespace {

void LogFailure(const char* where, const std::exception_ptr& failure)
{
    QString reason = QStringLiteral("unknown exception");
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    } catch (...) {
    }
    TLogger::GetInstance()->Error(QStringLiteral("Worker pool: %1 failed: %2").arg(QLatin1String(where), reason));
}

// The done procedure goes to the main thread's queue; a failure there is
// logged, so that it cannot unwind through the event loop.
void QueueDone(TWorkerTaskPtr task)
{
    Rtl::TScheduler::Instance().Queue([task = std::move(task)] {
        try {
            task->TaskDone();
        } catch (...) {
            LogFailure("a done procedure", std::current_exception());
        }
    });
}

// Moves a task from one state to another only when it is still in the
// first: a task that has just finished keeps stDone.
bool MoveState(IWorkerTask& task, TTaskState from, TTaskState to)
{
    if (auto* entity = dynamic_cast<TDefaultTaskEntity*>(&task))
        return entity->ExchangeState(from, to);
    if (task.GetState() != from)
        return false;
    task.SetState(to);
    return true;
}

bool Take(std::deque<TWorkerTaskPtr>& list, const TWorkerTaskPtr& task)
{
    const auto found = std::find(list.begin(), list.end(), task);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

// ------------------------------------------------------------------- tasks

TTaskEntity::TTaskEntity(TProc running, TProc done, const Rtl::TFreeNotifier* owner)
    : FRunning(std::move(running)), FDone(std::move(done)), FHasOwner(owner != nullptr)
{
    if (owner && !owner->IsDestroying())
        FOwnerLife = owner->LifeToken();
}

void TTaskEntity::TaskRuning()
{
    if (FRunning)
        FRunning(*this);
}

void TTaskEntity::TaskDone()
{
    if (FHasOwner && FOwnerLife.expired())
        return;
    // The procedure may drop the last other reference to this task.
    const TProc done = FDone;
    if (done)
        done(*this);
}

// -------------------------------------------------------------------- pool

// The scheduler is taken before the worker starts, so that a pool kept in a
// static is freed before the scheduler it hands its done procedures to.
TVellThreadPool::TVellThreadPool() : FScheduler(Rtl::TScheduler::Instance()), FThread([this] { WorkerLoop(); }) {}

TVellThreadPool::~TVellThreadPool()
{
    TerminateAllTask();
    {
        std::lock_guard guard(FLock);
        FQuit = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TVellThreadPool::AddTask(const TWorkerTaskPtr& task)
{
    if (!task)
        throw EAssertionFailed(QStringLiteral("TVellThreadPool.AddTask: no task"));
    task->SetState(TTaskState::stPending);
    bool queued = false;
    {
        std::lock_guard guard(FLock);
        if (!FQuit && task->GetState() == TTaskState::stPending) {
            FWaiting.push_back(task);
            task->SetState(TTaskState::stWaiting);
            queued = true;
        }
    }
    if (queued)
        FWake.notify_one();
    else
        QueueDone(task);
}

void TVellThreadPool::RemoveTask(const TWorkerTaskPtr& task)
{
    if (!task)
        return;
    bool removed;
    {
        std::lock_guard guard(FLock);
        removed = Take(FWaiting, task);
    }
    if (removed)
        QueueDone(task);
}

void TVellThreadPool::TerminateAllTask()
{
    std::deque<TWorkerTaskPtr> dropped;
    {
        std::lock_guard guard(FLock);
        dropped.swap(FWaiting);
    }
    // Newest first, as a stack of pending work unwinds; and before the
    // running task is told to stop, so that its done procedure comes last.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
        (*it)->SetState(TTaskState::stInterrupt);
        QueueDone(*it);
    }
    std::lock_guard guard(FLock);
    for (const TWorkerTaskPtr& task : FRunning)
        MoveState(*task, TTaskState::stRuning, TTaskState::stInterrupt);
}

void TVellThreadPool::WorkerLoop()
{
    for (;;) {
        TWorkerTaskPtr task;
        bool run = false;
        {
            std::unique_lock guard(FLock);
            FWake.wait(guard, [this] { return FQuit || !FWaiting.empty(); });
            if (FQuit)
                return;
            task = FWaiting.front();
            FWaiting.pop_front();
            FRunning.push_back(task);
            // Marked under the lock it was taken under: a terminate that
            // finds it among the running always finds it running (or past).
            run = MoveState(*task, TTaskState::stWaiting, TTaskState::stRuning);
        }
        RunOne(task, run);
        std::lock_guard guard(FLock);
        FRunning.erase(std::find(FRunning.begin(), FRunning.end(), task));
    }
}

void TVellThreadPool::RunOne(const TWorkerTaskPtr& task, bool run)
{
    // A task whose state changed while it waited is not run, only done.
    if (run) {
        try {
            task->TaskRuning();
        } catch (...) {
            LogFailure("a task", std::current_exception());
        }
        task->SetState(TTaskState::stDone);
    }
    QueueDone(task);
}

// ---------------------------------------------------------------- executor

TVellThreadPool& TExecutor::Pool()
{
    // Made on first use on the main thread; joined at exit.
    static TVellThreadPool pool;
    return pool;
}

TWorkerTaskPtr TExecutor::Post(TTaskEntity::TProc running, TTaskEntity::TProc done, const Rtl::TFreeNotifier* owner)
{
    auto task = std::make_shared<TTaskEntity>(std::move(running), std::move(done), owner);
    Pool().AddTask(task);
    return task;
}

void TExecutor::Remove(const TWorkerTaskPtr& task)
{
    Pool().RemoveTask(task);
}

