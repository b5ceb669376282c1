/*
 * Reads zip archives into checked entries and writes entries back out as archives. Read and
 * DeclaredSize both find the end record first and walk the central directory from there, but only
 * Read follows each record to its data, inflates it and checks its CRC. One budget runs through
 * all entries of a Read. Pack brings bytes into the form WritePacked copies out, and Read can hand
 * back a client's own deflate stream in that same form. A broken rule raises ESyncArchiveError,
 * which DeclaredSize alone catches.
 */
#include "SyncArchive.h"

#include "BoundedInflate.h"
#include "ZipRecords.h"
#include "ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace PlvService {

namespace {

[[noreturn]] void ZipFail(const char* what)
{
    throw ESyncArchiveError(what);
}

// Zip numbers are little-endian, so the loop runs from the last byte down: 34 12 gives 0x12, then
// 0x1234. The second test catches an offset so large that the sum wraps round; every offset taken
// from the archive relies on it.
uint32_t ZipGet(const std::string& data, size_t pos, int bytes)
{
    if (pos + size_t(bytes) > data.size() || pos + size_t(bytes) < pos)
        ZipFail("The archive is truncated");
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(data[pos + size_t(i)]);
    return value;
}

size_t ZipFindEnd(const std::string& data)
{
    if (data.size() < ZipRecord::EndSize)
        ZipFail("The archive is truncated");
    // The end record sits at most a 64 KiB comment before the end.
    const size_t lowest = data.size() > ZipRecord::EndSize + 0xFFFF ? data.size() - ZipRecord::EndSize - 0xFFFF : 0;
    // The search runs backwards from the last place an end record fits, size - EndSize, so the
    // signature nearest the end wins. The decrement inside the condition lets the loop test
    // position 0 without the unsigned counter wrapping.
    for (size_t pos = data.size() - ZipRecord::EndSize + 1; pos-- > lowest;) {
        if (ZipGet(data, pos, 4) == ZipRecord::EndSignature)
            return pos;
    }
    ZipFail("The archive has no central directory");
}

TSyncArchiveEntry ZipReadEntry(const std::string& data, size_t central, qint64& budget, std::optional<TSyncPacked>& packed)
{
    const uint32_t method = ZipGet(data, central + 10, 2);
    const uint32_t crc = ZipGet(data, central + 16, 4);
    const uint32_t compressedSize = ZipGet(data, central + 20, 4);
    const uint32_t size = ZipGet(data, central + 24, 4);
    const uint32_t nameLength = ZipGet(data, central + 28, 2);
    const uint32_t local = ZipGet(data, central + 42, 4);
    // fromUtf8 reads raw memory, so the name's range must be proved before it is touched.
    if (central + ZipRecord::CentralSize + nameLength > data.size())
        ZipFail("The archive is truncated");
    TSyncArchiveEntry entry;
    entry.Name = QString::fromUtf8(data.data() + central + ZipRecord::CentralSize, int(nameLength));
    if (ZipGet(data, local, 4) != ZipRecord::LocalSignature)
        ZipFail("An entry's local header is missing");
    // The local header has name and extra lengths of its own, which may differ from those in the
    // central record, so the data's start is worked out from the local ones. The sizes, method and
    // CRC come from the central record.
    const size_t start = size_t(local) + ZipRecord::LocalSize + ZipGet(data, local + 26, 2) + ZipGet(data, local + 28, 2);
    if (start + compressedSize > data.size() || start + compressedSize < start)
        ZipFail("The archive is truncated");
    // The declared size only counts against the budget; the bytes are
    // allocated as they really inflate.
    budget -= qint64(size);
    // The budget is shared by all entries: with a limit of 100, entries of 60 and 50 leave 40,
    // then -10, and the second is refused. The handler's Push knows this failure by the word
    // "limit" in its text, so keep that word here and out of the other messages.
    if (budget < 0)
        ZipFail("The archive inflates beyond the limit");
    bool consumedAll = false;
    if (method == TSyncArchive::Stored) {
        entry.Bytes = data.substr(start, compressedSize);
    } else if (method == TSyncArchive::Deflated) {
        // The budget has already been charged for this entry, so adding size back gives as cap
        // what was left before it.
        std::optional<std::string> inflated
            = TBoundedInflate::Inflate(data.data() + start, compressedSize, size, uint64_t(budget) + size, consumedAll);
        if (!inflated)
            ZipFail("An entry does not inflate to its declared size");
        entry.Bytes = std::move(*inflated);
    } else {
        ZipFail("An entry uses an unknown compression method");
    }
    // This is also the only check that a stored entry's two sizes agree, as its bytes were cut by
    // the compressed size. The length is compared first, so the CRC runs over exactly the declared
    // number of bytes.
    if (entry.Bytes.size() != size
        || crc32(0, reinterpret_cast<const Bytef*>(entry.Bytes.data()), uInt(entry.Bytes.size())) != crc)
        ZipFail("An entry does not match its CRC");
    packed.reset();
    // Data trailing the deflate stream would travel on into every download.
    if (method == TSyncArchive::Deflated && consumedAll)
        packed = TSyncPacked{TSyncArchive::Deflated, crc, size, data.substr(start, compressedSize)};
    return entry;
}

} // namespace

std::vector<TSyncArchiveEntry> TSyncArchive::Read(const std::string& archive, qint64 maxInflated,
                                                   std::vector<std::optional<TSyncPacked>>* packed)
{
    const size_t end = ZipFindEnd(archive);
    const uint32_t count = ZipGet(archive, end + 10, 2);
    size_t central = ZipGet(archive, end + 16, 4);
    std::vector<TSyncArchiveEntry> entries;
    qint64 budget = maxInflated;
    for (uint32_t i = 0; i < count; ++i) {
        if (ZipGet(archive, central, 4) != ZipRecord::CentralSignature)
            ZipFail("The central directory is damaged");
        std::optional<TSyncPacked> entryPacked;
        TSyncArchiveEntry entry = ZipReadEntry(archive, central, budget, entryPacked);
        // Steps over the record with its name, extra field and comment. It must come before the
        // folder test, whose continue would otherwise leave the next round on the same record.
        // Folder entries have been inflated, checked and charged by then like the others.
        central += ZipRecord::CentralSize + ZipGet(archive, central + 28, 2) + ZipGet(archive, central + 30, 2) + ZipGet(archive, central + 32, 2);
        if (entry.Name.endsWith(QLatin1Char('/')))
            continue;
        // Both lists grow together and only here, so packed[i] belongs to entries[i] even when
        // folders were skipped.
        entries.push_back(std::move(entry));
        if (packed)
            packed->push_back(std::move(entryPacked));
    }
    return entries;
}

// Trusts only the central directory and inflates nothing. On damage it returns the sum reached so
// far. At most 65535 sizes of 32 bits are added, which a qint64 holds easily.
qint64 TSyncArchive::DeclaredSize(const std::string& archive)
{
    qint64 total = 0;
    try {
        const size_t end = ZipFindEnd(archive);
        const uint32_t count = ZipGet(archive, end + 10, 2);
        size_t central = ZipGet(archive, end + 16, 4);
        for (uint32_t i = 0; i < count; ++i) {
            if (ZipGet(archive, central, 4) != ZipRecord::CentralSignature)
                break;
            total += ZipGet(archive, central + 24, 4);
            central += ZipRecord::CentralSize + ZipGet(archive, central + 28, 2) + ZipGet(archive, central + 30, 2) + ZipGet(archive, central + 32, 2);
        }
    } catch (const ESyncArchiveError&) {
        // Read refuses it before inflating anything.
    }
    return total;
}

std::string TSyncArchive::Write(const std::vector<TSyncArchiveEntry>& entries, qint64 time)
{
    std::string out;
    TZipWriter zip([&out](const char* data, size_t size) { out.append(data, size); }, time);
    for (const TSyncArchiveEntry& entry : entries)
        zip.AddStored(entry.Name, entry.Bytes);
    // The central directory follows the last entry in a zip file, so Finish comes after every
    // entry.
    zip.Finish();
    return out;
}

std::string TSyncArchive::WritePacked(const std::vector<TSyncPackedEntry>& entries, qint64 time)
{
    // One allocation for the whole archive: headers take at most this much.
    size_t total = ZipRecord::EndSize;
    for (const TSyncPackedEntry& entry : entries)
        total += entry.Packed.Data.size() + TZipWriter::HeaderBytes(entry.Name);
    std::string out;
    out.reserve(total);
    TZipWriter zip([&out](const char* data, size_t size) { out.append(data, size); }, time);
    for (const TSyncPackedEntry& entry : entries)
        zip.Add(entry.Name, entry.Packed.Method, entry.Packed.Crc, entry.Packed.Size, entry.Packed.Data);
    zip.Finish();
    return out;
}

TSyncPacked TSyncArchive::Pack(const std::string& bytes)
{
    TSyncPacked packed;
    packed.Size = uint32_t(bytes.size());
    packed.Crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    z_stream z{};
    // Negative window bits make a raw deflate stream without the zlib header and checksum, which
    // is what a zip entry holds.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        ZipFail("Cannot deflate");
    // A buffer of deflateBound bytes is enough for a single deflate call with Z_FINISH to
    // complete; the resize below cuts it to what was really written.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Equal size counts as no gain. Empty input deflates to 2 bytes, which is not less than 0, so
    // it is stored.
    if (result == Z_STREAM_END && out.size() < bytes.size()) {
        packed.Method = Deflated;
        packed.Data = std::move(out);
    } else {
        packed.Method = Stored;
        packed.Data = bytes;
    }
    return packed;
}

} // namespace PlvService
