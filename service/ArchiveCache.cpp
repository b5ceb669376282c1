/*
 * Keeps finished archives in a list ordered by last use, with a hash from key to list position,
 * both guarded by one lock. Find moves its hit to the front, and Keep drops entries from the back
 * until the byte total fits.
 */
#include "ArchiveCache.h"

namespace PlvService {

TArchiveCache::TArchiveCache(size_t maxBytes) : FMaxBytes(maxBytes)
{
}

QString TArchiveCache::Key(const QString& cloudId, qint64 version)
{
    return cloudId + QLatin1Char(':') + QString::number(version);
}

std::shared_ptr<const std::string> TArchiveCache::Find(const QString& key)
{
    const std::lock_guard<std::mutex> hold(FLock);
    const auto found = FByKey.constFind(key);
    if (found == FByKey.cend())
        return nullptr;
    // Relinks the node without copying it, so the iterator held in FByKey stays valid.
    FRecent.splice(FRecent.begin(), FRecent, *found);
    return FRecent.front().second;
}

void TArchiveCache::Keep(const QString& key, std::shared_ptr<const std::string> archive)
{
    if (!archive || archive->size() > FMaxBytes)
        return;
    const std::lock_guard<std::mutex> hold(FLock);
    if (FByKey.contains(key))
        return;
    FBytes += archive->size();
    FRecent.emplace_front(key, std::move(archive));
    FByKey.insert(key, FRecent.begin());
    // Stops before the new front entry, which fits alone: under a limit of 100, 60 kept plus 50
    // make 110, and dropping the 60 leaves 50.
    while (FBytes > FMaxBytes) {
        FBytes -= FRecent.back().second->size();
        FByKey.remove(FRecent.back().first);
        FRecent.pop_back();
    }
}

} // namespace PlvService
