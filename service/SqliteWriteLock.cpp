/*
 * Counts nested takes of a recursive mutex and keeps the holder's thread id while the count is
 * above zero.
 */
#include "SqliteWriteLock.h"

namespace PlvService {

void TSqliteWriteLock::lock()
{
    FMutex.lock();
    Took();
}

void TSqliteWriteLock::unlock()
{
    // The id goes before the mutex does, or it could wipe the next holder's.
    if (--FDepth == 0)
        FOwner.store(std::thread::id());
    FMutex.unlock();
}

void TSqliteWriteLock::Took()
{
    if (FDepth++ == 0)
        FOwner.store(std::this_thread::get_id());
}

} // namespace PlvService
