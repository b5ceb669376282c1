#pragma once
// The previews waiting to be made, made one at a time on a thread of their
// own, so that a request never holds one of the server's workers while an
// export runs. A project has at most one preview waiting: asking again
// replaces the waiting one with the newer state. An owner (an account, or a
// team project) has at most a few projects waiting; a further one is
// refused, so one member cannot fill the queue for everybody.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace PlvService {

class TPreviewQueue {
public:
    // A job makes the preview and answers its error, or nothing on success.
    using TJob = std::function<std::optional<QString>()>;

    // What a caller waits on: filled once the job that covers its request ran.
    struct TTicket {
        bool Done = false;
        std::optional<QString> Error;
    };

    explicit TPreviewQueue(int maxPerOwner);
    // Drops the waiting jobs and waits for the running one, which watches
    // Stopping() and ends early.
    ~TPreviewQueue();
    TPreviewQueue(const TPreviewQueue&) = delete;
    TPreviewQueue& operator=(const TPreviewQueue&) = delete;

    // Nothing when the owner has too many projects waiting already.
    std::shared_ptr<const TTicket> Add(qint64 key, const QString& owner, TJob job);
    // True when the ticket's job ran within ms.
    bool Wait(const std::shared_ptr<const TTicket>& ticket, int ms);
    // Whether a preview of the key waits or is being made.
    bool IsPending(qint64 key) const;
    const std::atomic<bool>& Stopping() const { return FStopping; }

private:
    struct TEntry {
        qint64 Key = 0;
        QString Owner;
        TJob Job;
        std::vector<std::shared_ptr<TTicket>> Tickets;
    };

    void Run();
    int OwnerLoad(const QString& owner) const;

    const int FMaxPerOwner;
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TEntry> FWaiting;
    std::optional<TEntry> FRunning;
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};

} // namespace PlvService
