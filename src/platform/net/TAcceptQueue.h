#pragma once
// The server's workers and the connections waiting for one. Each connection
// is stamped with when it was accepted, so that the time it spent waiting
// for a worker counts against its first-byte deadline: a crowd of clients
// that connect and send nothing then costs each worker a moment, not a whole
// wait per connection in turn.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Net {

class TAcceptQueue : public httplib::TaskQueue {
public:
    using TTime = std::chrono::steady_clock::time_point;

    // maxWaiting: the most connections that wait for a worker (0: no
    // bound). One beyond them sheds the one that waited longest: a flood of
    // connections must not grow the queue, and the oldest is the likeliest
    // to have given up or to be one of the flood.
    explicit TAcceptQueue(size_t workers, size_t maxWaiting = 0);
    ~TAcceptQueue() override;
    TAcceptQueue(const TAcceptQueue&) = delete;
    TAcceptQueue& operator=(const TAcceptQueue&) = delete;

    void enqueue(std::function<void()> fn) override;
    // Runs what is queued, then ends the workers.
    void shutdown() override;

    // Connections accepted and not yet taken up by a worker.
    size_t Waiting() const { return FWaiting.load(); }
    // On a worker of any queue: when the connection it serves was accepted;
    // nothing (the epoch) on other threads.
    static TTime AcceptedAt();
    // On the thread running a job: the job's connection is shed, and is to
    // be closed at once without reading it.
    static bool Shedding();

private:
    struct TJob {
        std::function<void()> Run;
        TTime Accepted;
    };
    void Work();

    std::mutex FLock;
    std::condition_variable FReady;
    std::deque<TJob> FJobs;
    std::atomic<size_t> FWaiting{0};
    bool FShutdown = false;
    std::vector<std::thread> FWorkers;
    size_t FMaxWaiting = 0;
};

} // namespace Net
