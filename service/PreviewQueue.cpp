/*
 * Runs jobs one after another on a single thread, in the order their keys were first queued. Add
 * puts a job into FWaiting, Run moves it to FRunning, and its tickets are filled when it ends.
 * FLock guards all of these, and FChanged announces new work, finished work and the stop alike, so
 * each waiter tests its own condition.
 */
#include "PreviewQueue.h"

#include <chrono>

namespace PlvService {

TPreviewQueue::TPreviewQueue(int maxPerOwner) : FMaxPerOwner(maxPerOwner), FThread([this] { Run(); })
{
}

// Dropped jobs leave their tickets not done; a caller in Wait wakes through FStopping and gets
// false.
TPreviewQueue::~TPreviewQueue()
{
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
        FWaiting.clear();
    }
    FChanged.notify_all();
    FThread.join();
}

// To be called with FLock held. The running job counts as well.
int TPreviewQueue::OwnerLoad(const QString& owner) const
{
    int load = FRunning && FRunning->Owner == owner ? 1 : 0;
    for (const TEntry& entry : FWaiting)
        if (entry.Owner == owner)
            ++load;
    return load;
}

std::shared_ptr<const TPreviewQueue::TTicket> TPreviewQueue::Add(qint64 key, const QString& owner, TJob job)
{
    auto ticket = std::make_shared<TTicket>();
    {
        const std::lock_guard<std::mutex> hold(FLock);
        // Only waiting entries are replaced. A key whose job is already running gets a new entry,
        // since that job may have begun with the older state.
        for (TEntry& entry : FWaiting) {
            if (entry.Key == key) {
                // The newer state replaces the waiting one; whoever waited
                // for the older gets the newer's outcome.
                entry.Job = std::move(job);
                entry.Tickets.push_back(ticket);
                return ticket;
            }
        }
        // With a bound of 2, one running and one waiting project refuse a third, while renewing
        // the waiting one has already returned above.
        if (OwnerLoad(owner) >= FMaxPerOwner)
            return nullptr;
        FWaiting.push_back({key, owner, std::move(job), {ticket}});
    }
    FChanged.notify_all();
    return ticket;
}

bool TPreviewQueue::Wait(const std::shared_ptr<const TTicket>& ticket, int ms)
{
    std::unique_lock<std::mutex> hold(FLock);
    return FChanged.wait_for(hold, std::chrono::milliseconds(ms), [&] { return ticket->Done || FStopping; }) && ticket->Done;
}

bool TPreviewQueue::IsPending(qint64 key) const
{
    const std::lock_guard<std::mutex> hold(FLock);
    if (FRunning && FRunning->Key == key)
        return true;
    for (const TEntry& entry : FWaiting)
        if (entry.Key == key)
            return true;
    return false;
}

void TPreviewQueue::Run()
{
    std::unique_lock<std::mutex> hold(FLock);
    for (;;) {
        FChanged.wait(hold, [this] { return FStopping || !FWaiting.empty(); });
        if (FStopping)
            return;
        FRunning = std::move(FWaiting.front());
        FWaiting.pop_front();
        TJob job = FRunning->Job;
        // Released during the job, so that Add, Wait and IsPending do not block for a whole
        // export.
        hold.unlock();
        std::optional<QString> error;
        try {
            error = job();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        hold.lock();
        for (const std::shared_ptr<TTicket>& ticket : FRunning->Tickets) {
            ticket->Error = error;
            ticket->Done = true;
        }
        FRunning.reset();
        FChanged.notify_all();
    }
}

} // namespace PlvService
