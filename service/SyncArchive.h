#pragma once
// The little of the zip format the sync endpoints need: reading the entries of
// a client's patch (stored or deflated) and writing an archive for a pull or
// a download. Reading is defensive: the archive comes from a client, so every
// offset and size is checked and inflation is capped.
#include <QString>

#include <cstdint>
#include <optional>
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

// An entry's bytes as a zip archive holds them: Data is the raw deflate
// stream (Method 8) or the bytes themselves (Method 0); Crc and Size are
// those of the bytes.
struct TSyncPacked {
    int Method = 0;
    uint32_t Crc = 0;
    uint32_t Size = 0;
    std::string Data;
};

struct TSyncPackedEntry {
    QString Name;
    TSyncPacked Packed;
};

class TSyncArchive {
public:
    static constexpr int Stored = 0;
    static constexpr int Deflated = 8;

    // Raises ESyncArchiveError for a damaged archive, an entry method other
    // than stored or deflate, a CRC mismatch, or more than maxInflated bytes
    // in all. Folder entries (names ending in "/") are left out. With
    // packed, it receives beside each entry its deflate stream as the archive
    // held it (checked against the bytes), or nothing when it came stored.
    static std::vector<TSyncArchiveEntry> Read(const std::string& archive, qint64 maxInflated,
                                               std::vector<std::optional<TSyncPacked>>* packed = nullptr);
    // What the entries of an archive say they inflate to in all, as its
    // central directory declares (0 when it cannot be read): what reading
    // it may cost at most, since an entry must inflate to exactly its size.
    static qint64 DeclaredSize(const std::string& archive);
    // A zip archive with every entry stored, in the given order; time (Unix
    // seconds; 0: none) dates every entry, as a revision's archive carries
    // the revision's time.
    static std::string Write(const std::vector<TSyncArchiveEntry>& entries, qint64 time = 0);
    // A zip archive of entries already packed, in the given order: their
    // data is copied as it is, never compressed again.
    static std::string WritePacked(const std::vector<TSyncPackedEntry>& entries, qint64 time = 0);
    // Deflates the bytes; stored instead when deflating would not make them smaller.
    static TSyncPacked Pack(const std::string& bytes);
};

} // namespace PlvService
