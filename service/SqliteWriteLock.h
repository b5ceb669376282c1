#pragma once
// The lock that every write to the service's database holds: recursive, as
// store methods call each other, and aware of which thread holds it, so that
// a statement knows whether it belongs to that thread's write (and runs on
// the one writing connection) or is a read that may run beside it.
#include <atomic>
#include <mutex>
#include <thread>

namespace PlvService {

class TSqliteWriteLock {
public:
    void lock();
    void unlock();
    // Whether the calling thread holds it.
    bool HeldHere() const { return FOwner.load() == std::this_thread::get_id(); }

private:
    void Took();

    std::recursive_mutex FMutex;
    std::atomic<std::thread::id> FOwner{};
    int FDepth = 0; // changed only by the holder
};

} // namespace PlvService
