/*
 * Adds a file's full size for every name that points to it, then adds once each stored file that
 * no name uses.
 */
#include "StorageCost.h"

#include <QSet>

namespace PlvService {

qint64 TStorageCost::Of(const QMap<QString, QString>& names, const std::map<QString, qint64>& sizes)
{
    qint64 cost = 0;
    QSet<QString> named;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const auto size = sizes.find(it.value());
        if (size != sizes.end())
            cost += size->second;
        named.insert(it.value());
    }
    // With A of 10 bytes under two names and B of 5 under none, the cost is 10 + 10 + 5 = 25.
    for (const auto& [digest, size] : sizes)
        if (!named.contains(digest))
            cost += size;
    return cost;
}

} // namespace PlvService
