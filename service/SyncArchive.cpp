#include "SyncArchive.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace PlvService {

namespace {

constexpr uint32_t KZipEndSignature = 0x06054b50;
constexpr uint32_t KZipCentralSignature = 0x02014b50;
constexpr uint32_t KZipLocalSignature = 0x04034b50;
constexpr size_t KZipEndSize = 22;
constexpr size_t KZipCentralSize = 46;
constexpr size_t KZipLocalSize = 30;

[[noreturn]] void ZipFail(const char* what)
{
    throw ESyncArchiveError(what);
}

uint32_t ZipGet(const std::string& data, size_t pos, int bytes)
{
    if (pos + size_t(bytes) > data.size() || pos + size_t(bytes) < pos)
        ZipFail("The archive is truncated");
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(data[pos + size_t(i)]);
    return value;
}

void ZipPut(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

size_t ZipFindEnd(const std::string& data)
{
    if (data.size() < KZipEndSize)
        ZipFail("The archive is truncated");
    // The end record sits at most a 64 KiB comment before the end.
    const size_t lowest = data.size() > KZipEndSize + 0xFFFF ? data.size() - KZipEndSize - 0xFFFF : 0;
    for (size_t pos = data.size() - KZipEndSize + 1; pos-- > lowest;) {
        if (ZipGet(data, pos, 4) == KZipEndSignature)
            return pos;
    }
    ZipFail("The archive has no central directory");
}

std::string ZipInflate(const std::string& compressed, uint32_t size)
{
    std::string out(size, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        ZipFail("Cannot inflate");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != size)
        ZipFail("An entry does not inflate to its declared size");
    return out;
}

TSyncArchiveEntry ZipReadEntry(const std::string& data, size_t central, qint64& budget)
{
    const uint32_t method = ZipGet(data, central + 10, 2);
    const uint32_t crc = ZipGet(data, central + 16, 4);
    const uint32_t compressedSize = ZipGet(data, central + 20, 4);
    const uint32_t size = ZipGet(data, central + 24, 4);
    const uint32_t nameLength = ZipGet(data, central + 28, 2);
    const uint32_t local = ZipGet(data, central + 42, 4);
    if (central + KZipCentralSize + nameLength > data.size())
        ZipFail("The archive is truncated");
    TSyncArchiveEntry entry;
    entry.Name = QString::fromUtf8(data.data() + central + KZipCentralSize, int(nameLength));
    if (ZipGet(data, local, 4) != KZipLocalSignature)
        ZipFail("An entry's local header is missing");
    const size_t start = size_t(local) + KZipLocalSize + ZipGet(data, local + 26, 2) + ZipGet(data, local + 28, 2);
    if (start + compressedSize > data.size() || start + compressedSize < start)
        ZipFail("The archive is truncated");
    budget -= qint64(size);
    if (budget < 0)
        ZipFail("The archive inflates beyond the limit");
    const std::string stored = data.substr(start, compressedSize);
    if (method == 0)
        entry.Bytes = stored;
    else if (method == 8)
        entry.Bytes = ZipInflate(stored, size);
    else
        ZipFail("An entry uses an unknown compression method");
    if (entry.Bytes.size() != size
        || crc32(0, reinterpret_cast<const Bytef*>(entry.Bytes.data()), uInt(entry.Bytes.size())) != crc)
        ZipFail("An entry does not match its CRC");
    return entry;
}

} // namespace

std::vector<TSyncArchiveEntry> TSyncArchive::Read(const std::string& archive, qint64 maxInflated)
{
    const size_t end = ZipFindEnd(archive);
    const uint32_t count = ZipGet(archive, end + 10, 2);
    size_t central = ZipGet(archive, end + 16, 4);
    std::vector<TSyncArchiveEntry> entries;
    qint64 budget = maxInflated;
    for (uint32_t i = 0; i < count; ++i) {
        if (ZipGet(archive, central, 4) != KZipCentralSignature)
            ZipFail("The central directory is damaged");
        TSyncArchiveEntry entry = ZipReadEntry(archive, central, budget);
        central += KZipCentralSize + ZipGet(archive, central + 28, 2) + ZipGet(archive, central + 30, 2) + ZipGet(archive, central + 32, 2);
        if (!entry.Name.endsWith(QLatin1Char('/')))
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::string TSyncArchive::Write(const std::vector<TSyncArchiveEntry>& entries)
{
    std::string out;
    std::string directory;
    for (const TSyncArchiveEntry& entry : entries) {
        const QByteArray name = entry.Name.toUtf8();
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(entry.Bytes.data()), uInt(entry.Bytes.size()));
        const uint32_t offset = uint32_t(out.size());
        const uint32_t size = uint32_t(entry.Bytes.size());
        // Local header: version 20, flag bit 11 (UTF-8 names), stored.
        ZipPut(out, KZipLocalSignature, 4); ZipPut(out, 20, 2); ZipPut(out, 0x0800, 2); ZipPut(out, 0, 2);
        ZipPut(out, 0, 4); ZipPut(out, crc, 4); ZipPut(out, size, 4); ZipPut(out, size, 4);
        ZipPut(out, uint32_t(name.size()), 2); ZipPut(out, 0, 2);
        out.append(name.constData(), size_t(name.size()));
        out += entry.Bytes;
        ZipPut(directory, KZipCentralSignature, 4); ZipPut(directory, 20, 2); ZipPut(directory, 20, 2); ZipPut(directory, 0x0800, 2);
        ZipPut(directory, 0, 2); ZipPut(directory, 0, 4); ZipPut(directory, crc, 4); ZipPut(directory, size, 4); ZipPut(directory, size, 4);
        ZipPut(directory, uint32_t(name.size()), 2); ZipPut(directory, 0, 2); ZipPut(directory, 0, 2); ZipPut(directory, 0, 2);
        ZipPut(directory, 0, 2); ZipPut(directory, 0, 4); ZipPut(directory, offset, 4);
        directory.append(name.constData(), size_t(name.size()));
    }
    const uint32_t directoryStart = uint32_t(out.size());
    out += directory;
    ZipPut(out, KZipEndSignature, 4); ZipPut(out, 0, 2); ZipPut(out, 0, 2);
    ZipPut(out, uint32_t(entries.size()), 2); ZipPut(out, uint32_t(entries.size()), 2);
    ZipPut(out, uint32_t(directory.size()), 4); ZipPut(out, directoryStart, 4); ZipPut(out, 0, 2);
    return out;
}

} // namespace PlvService
