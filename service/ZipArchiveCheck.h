#pragma once
// A small reader of uploaded zip archives: the central directory is read and
// every entry checked before anything is extracted, so an archive that is
// broken, too large, or names entries outside its folder is refused whole.
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace PlvService {

struct TZipEntryInfo {
    QString Name;
    uint16_t Method = 0; // 0 stored, 8 deflated
    uint32_t CompressedSize = 0;
    uint32_t Size = 0;
    uint32_t LocalHeaderOffset = 0;
};

class TZipArchiveCheck {
public:
    static constexpr int MaxEntries = 10000;
    static constexpr uint64_t MaxTotalSize = 256ull * 1024 * 1024;

    // Reads the directory; false with error set when the archive is unusable.
    bool Open(const std::string& bytes, QString& error);
    const std::vector<TZipEntryInfo>& Entries() const { return FEntries; }
    const TZipEntryInfo* Find(const QString& name) const;
    // The entry's bytes; nothing when it cannot be read whole.
    std::optional<std::string> Extract(const TZipEntryInfo& entry) const;

    // Relative, no "..", no backslash, no drive, no control characters.
    static bool IsSafeEntryName(const QString& name);

private:
    const std::string* FBytes = nullptr;
    std::vector<TZipEntryInfo> FEntries;
};

} // namespace PlvService
