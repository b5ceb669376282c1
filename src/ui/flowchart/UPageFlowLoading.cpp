/*
 * Keeps a set of items still loading and a nesting count, reports the end of loading once both are
 * used up, and drains a queue of callbacks one by one.
 */
#include "ui/flowchart/UPageFlowLoading.h"

void TPageFlowLoading::Add(TPageFlowItem* item)
{
    if (item)
        FList.insert(item);
}

void TPageFlowLoading::Remove(TPageFlowItem* item)
{
    // Only an item that was loading can end a load.
    if (FList.remove(item))
        Check();
}

void TPageFlowLoading::AfterLoading()
{
    if (FCounting > 0)
        --FCounting;
    Check();
}

void TPageFlowLoading::Check()
{
    if (IsLoadDone() && OnLoadDone)
        OnLoadDone();
}

void TLoadWaiters::Add(TLoadDoneProc proc)
{
    if (proc)
        FQueue.push_back(std::move(proc));
}

void TLoadWaiters::RunWhile(const std::function<bool()>& isDone)
{
    if (FRunning)
        return;
    FRunning = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FRunning};
    while (!FQueue.empty() && isDone()) {
        // Taken off the queue before it runs, so a procedure that adds waiters or clears the queue
        // leaves itself intact.
        TLoadDoneProc proc = std::move(FQueue.front());
        FQueue.pop_front();
        proc();
    }
}
