/*
 * Each stopped server gets an ending thread that joins its loop thread and then frees it. The
 * singleton keeps these threads in a list guarded by FLock, joins the finished ones at the next
 * hand-over and waits for the rest when it is destroyed.
 */
#include "model/sharing/UPreviewServerStopper.h"

#include <httplib.h>

TPreviewServerStopper& TPreviewServerStopper::Instance()
{
    static TPreviewServerStopper instance;
    return instance;
}

TPreviewServerStopper::~TPreviewServerStopper()
{
    WaitForEndings();
}

void TPreviewServerStopper::Finish(std::unique_ptr<httplib::Server> server, std::thread loop)
{
    TPreviewServerStopper& self = Instance();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread ending([server = std::move(server), loop = std::move(loop), done]() mutable {
        if (loop.joinable())
            loop.join();
        // The server goes only after its loop thread has ended, since that thread may still be
        // using it.
        server.reset();
        *done = true;
    });
    std::lock_guard lock(self.FLock);
    // Joins only endings whose Done flag is set, so a slow one does not hold up the caller.
    self.JoinEnded();
    self.FEndings.push_back({std::move(ending), std::move(done)});
}

void TPreviewServerStopper::JoinEnded()
{
    for (auto it = FEndings.begin(); it != FEndings.end();)
        if (*it->Done) {
            it->Thread.join();
            it = FEndings.erase(it);
        } else {
            ++it;
        }
}

void TPreviewServerStopper::WaitForEndings()
{
    // The list is swapped out so that the long joins run without FLock held.
    std::list<TEnding> endings;
    {
        std::lock_guard lock(FLock);
        endings.swap(FEndings);
    }
    for (TEnding& ending : endings)
        ending.Thread.join();
}
