#pragma once
// Writes a zip archive front to back into a sink: each entry's header and
// bytes as it is added, the central directory at the end. So an archive can
// go to a file one entry at a time, never whole in memory.
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <string>

namespace PlvService {

class TZipWriter {
public:
    static constexpr int Stored = 0;
    static constexpr int Deflated = 8;

    // Takes the archive's bytes in order; it raises to stop the writing.
    using TSink = std::function<void(const char* data, size_t size)>;

    // time (Unix seconds; 0: none) dates every entry.
    explicit TZipWriter(TSink sink, qint64 time = 0);

    // data as the archive holds it (the raw deflate stream for Deflated);
    // crc and size those of the bytes it stands for.
    void Add(const QString& name, int method, uint32_t crc, uint32_t size, const std::string& data);
    // The bytes themselves, stored.
    void AddStored(const QString& name, const std::string& bytes);
    // Writes the central directory; nothing may be added after it.
    void Finish();

    // The most an entry's headers add to its data.
    static size_t HeaderBytes(const QString& name);

private:
    void Put(const std::string& bytes);

    TSink FSink;
    uint32_t FDosTime = 0; // the entries' modification time: DOS time low, date high
    uint64_t FWritten = 0;
    std::string FDirectory;
    uint32_t FCount = 0;
};

} // namespace PlvService
