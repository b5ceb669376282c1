/*
 * Reads a zip archive held in memory from its end: Open finds the end record, walks the central
 * directory it points to and lists the entries, and Extract later follows an entry's offset to its
 * data. Open keeps only a pointer to the bytes, so the caller's string must stay alive and
 * unchanged until the last Extract. The entry list is meant for use only after Open returned true,
 * since a failure midway leaves the entries read before it.
 */
#include "ZipArchiveCheck.h"

#include "BoundedInflate.h"
#include "ZipRecords.h"

namespace PlvService {

namespace {

// Zip numbers are little-endian. The cast to uint8_t keeps bytes above 0x7F from turning negative.
// There is no bounds check, so callers make sure the bytes exist.
uint16_t U16(const std::string& b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t U32(const std::string& b, size_t at)
{
    return uint32_t(U16(b, at)) | (uint32_t(U16(b, at + 2)) << 16);
}

} // namespace

bool TZipArchiveCheck::IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.size() > 400 || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        (name.size() > 1 && name[1] == QLatin1Char(':')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool TZipArchiveCheck::Open(const std::string& bytes, QString& error)
{
    FBytes = &bytes;
    FEntries.clear();
    if (bytes.size() < ZipRecord::EndSize) {
        error = QStringLiteral("The file is not a zip archive");
        return false;
    }
    size_t end = std::string::npos;
    // An archive comment of up to 65535 bytes may follow the end record, so the search covers at
    // most the last 22 + 65535 = 65557 bytes.
    const size_t lowest = bytes.size() > ZipRecord::EndSize + 65535 ? bytes.size() - ZipRecord::EndSize - 65535 : 0;
    // The test compares before it decrements, so the body runs from size - 22 down to lowest
    // itself, and the unsigned index never wraps even when lowest is 0.
    for (size_t at = bytes.size() - ZipRecord::EndSize + 1; at-- > lowest;)
        if (U32(bytes, at) == ZipRecord::EndSignature) {
            end = at;
            break;
        }
    if (end == std::string::npos) {
        error = QStringLiteral("The file is not a zip archive");
        return false;
    }
    const uint16_t count = U16(bytes, end + 10);
    const uint32_t dirSize = U32(bytes, end + 12);
    const uint32_t dirOffset = U32(bytes, end + 16);
    // The sum is taken in 64 bits because two 32-bit values could wrap and appear to fit.
    if (count > MaxEntries || uint64_t(dirOffset) + dirSize > end) {
        error = QStringLiteral("The zip archive is damaged");
        return false;
    }
    uint64_t total = 0;
    size_t at = dirOffset;
    for (int i = 0; i < count; ++i) {
        if (at + ZipRecord::CentralSize > end || U32(bytes, at) != ZipRecord::CentralSignature) {
            error = QStringLiteral("The zip archive is damaged");
            return false;
        }
        TZipEntryInfo entry;
        entry.Method = U16(bytes, at + 10);
        entry.CompressedSize = U32(bytes, at + 20);
        entry.Size = U32(bytes, at + 24);
        const uint16_t nameLength = U16(bytes, at + 28);
        const size_t skip = size_t(nameLength) + U16(bytes, at + 30) + U16(bytes, at + 32);
        entry.LocalHeaderOffset = U32(bytes, at + 42);
        // The fixed part was checked above; this covers the name, extra field and comment before
        // the name is read.
        if (at + ZipRecord::CentralSize + skip > end) {
            error = QStringLiteral("The zip archive is damaged");
            return false;
        }
        entry.Name = QString::fromUtf8(bytes.data() + at + ZipRecord::CentralSize, nameLength);
        if (!IsSafeEntryName(entry.Name)) {
            error = QStringLiteral("The zip archive names an entry outside its folder");
            return false;
        }
        total += entry.Size;
        // The sizes the directory declares are summed across entries, so many small ones count
        // like one large one. Local headers must lie in front of the directory.
        if (total > MaxTotalSize || entry.LocalHeaderOffset >= dirOffset) {
            error = QStringLiteral("The zip archive is too large or damaged");
            return false;
        }
        FEntries.push_back(entry);
        at += ZipRecord::CentralSize + skip;
    }
    return true;
}

const TZipEntryInfo* TZipArchiveCheck::Find(const QString& name) const
{
    for (const TZipEntryInfo& entry : FEntries)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

std::optional<std::string> TZipArchiveCheck::Extract(const TZipEntryInfo& entry) const
{
    const std::string& b = *FBytes;
    const size_t at = entry.LocalHeaderOffset;
    if (at + ZipRecord::LocalSize > b.size() || U32(b, at) != ZipRecord::LocalSignature)
        return std::nullopt;
    // The name and extra lengths come from the local header, as its extra field may differ in
    // length from the directory's.
    const size_t data = at + ZipRecord::LocalSize + U16(b, at + 26) + U16(b, at + 28);
    if (data + entry.CompressedSize > b.size())
        return std::nullopt;
    // Stored data is its own content, so both sizes must agree.
    if (entry.Method == 0)
        return entry.CompressedSize == entry.Size ? std::optional(b.substr(data, entry.Size)) : std::nullopt;
    if (entry.Method != 8)
        return std::nullopt;
    bool consumedAll = false;
    return TBoundedInflate::Inflate(b.data() + data, entry.CompressedSize, entry.Size, MaxTotalSize, consumedAll);
}

} // namespace PlvService
