#pragma once
// The little of the zip format the sync endpoints need: reading the entries of
// a client's patch (stored or deflated) and writing a stored archive for a
// pull or a download. Reading is defensive: the archive comes from a client,
// so every offset and size is checked and inflation is capped.
#include <QString>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PlvService {

class ESyncArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSyncArchiveEntry {
    QString Name;
    std::string Bytes;
};

class TSyncArchive {
public:
    // Raises ESyncArchiveError for a damaged archive, an entry method other
    // than stored or deflate, a CRC mismatch, or more than maxInflated bytes
    // in all. Folder entries (names ending in "/") are left out.
    static std::vector<TSyncArchiveEntry> Read(const std::string& archive, qint64 maxInflated);
    // A zip archive with every entry stored, in the given order.
    static std::string Write(const std::vector<TSyncArchiveEntry>& entries);
};

} // namespace PlvService
