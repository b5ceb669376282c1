#pragma once
// Archives of stored states, kept once assembled. A state of a version never
// changes, so an archive is kept under a key naming the project's cloud ID
// (never reused) and the version; the least recently used go first when
// the bytes kept would pass the limit.
#include <QHash>
#include <QString>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace PlvService {

class TArchiveCache {
public:
    explicit TArchiveCache(size_t maxBytes);

    static QString Key(const QString& cloudId, qint64 version);
    // Nothing when the key is not kept.
    std::shared_ptr<const std::string> Find(const QString& key);
    // An archive larger than the limit is not kept.
    void Keep(const QString& key, std::shared_ptr<const std::string> archive);

private:
    using TEntry = std::pair<QString, std::shared_ptr<const std::string>>;

    size_t FMaxBytes;
    size_t FBytes = 0;
    std::list<TEntry> FRecent; // most recently used first
    QHash<QString, std::list<TEntry>::iterator> FByKey;
    mutable std::mutex FLock;
};

} // namespace PlvService
