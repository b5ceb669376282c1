#pragma once
// Ends stopped phone-preview servers away from the thread that stops them.
// The stop itself closes the listening socket at once, so the port is free
// again and no new client gets in; the workers then end within moments, but
// a worker still reading from or writing to a slow client would keep a
// caller that waited for it, and that caller is the GUI thread. The stopped
// server and its loop thread are handed over here, joined and freed on a
// thread of their own.
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

class TPreviewServerStopper {
public:
    // Takes over a server that has been told to stop and returns at once;
    // its loop thread is joined and the server freed later.
    static void Finish(std::unique_ptr<httplib::Server> server, std::thread loop);

private:
    struct TEnding {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };

    TPreviewServerStopper() = default;
    // At the program's end: no server thread outlives what it uses.
    ~TPreviewServerStopper();
    static TPreviewServerStopper& Instance();
    void JoinEnded();
    void WaitForEndings();

    std::mutex FLock;
    std::list<TEnding> FEndings;
};
