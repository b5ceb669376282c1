/*
 * Runs queued jobs on a fixed set of threads, oldest first, and keeps the number waiting within a
 * bound. enqueue stamps each job, and Work shows that stamp to the running job through a
 * thread-local. FLock guards the jobs and the shutdown flag, while FWaiting mirrors the queue's
 * length for readers without the lock.
 */
#include "platform/net/TAcceptQueue.h"

namespace Net {

namespace {

thread_local TAcceptQueue::TTime GAcceptedAt{};
thread_local bool GShedding = false;

} // namespace

TAcceptQueue::TAcceptQueue(size_t workers, size_t maxWaiting) : FMaxWaiting(maxWaiting)
{
    FWorkers.reserve(workers);
    for (size_t i = 0; i < workers; ++i)
        FWorkers.emplace_back([this] { Work(); });
}

TAcceptQueue::~TAcceptQueue()
{
    shutdown();
}

void TAcceptQueue::enqueue(std::function<void()> fn)
{
    TJob shed;
    {
        std::lock_guard<std::mutex> hold(FLock);
        if (FMaxWaiting > 0 && FJobs.size() >= FMaxWaiting) {
            // With a bound of 2 and A and B waiting, C pushes A out and leaves B and C.
            shed = std::move(FJobs.front());
            FJobs.pop_front();
        }
        FJobs.push_back({std::move(fn), std::chrono::steady_clock::now()});
        FWaiting = FJobs.size();
    }
    FReady.notify_one();
    if (shed.Run) {
        // The job owns its connection: it runs, told to close it at once.
        GShedding = true;
        shed.Run();
        GShedding = false;
    }
}

void TAcceptQueue::shutdown()
{
    {
        std::lock_guard<std::mutex> hold(FLock);
        // The destructor calls this again after an explicit shutdown, and a thread can't be joined
        // twice.
        if (FShutdown)
            return;
        FShutdown = true;
    }
    FReady.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
}

TAcceptQueue::TTime TAcceptQueue::AcceptedAt()
{
    return GAcceptedAt;
}

bool TAcceptQueue::Shedding()
{
    return GShedding;
}

void TAcceptQueue::Work()
{
    for (;;) {
        TJob job;
        {
            std::unique_lock<std::mutex> hold(FLock);
            FReady.wait(hold, [this] { return !FJobs.empty() || FShutdown; });
            // Tested instead of FShutdown, so jobs still queued at shutdown are run first.
            if (FJobs.empty())
                return;
            job = std::move(FJobs.front());
            FJobs.pop_front();
            FWaiting = FJobs.size();
        }
        GAcceptedAt = job.Accepted;
        job.Run();
        GAcceptedAt = TTime{};
    }
}

} // namespace Net
