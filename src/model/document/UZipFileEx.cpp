/*
 * Reads, writes and edits zip archives in a file or on a seekable QIODevice, with stored or
 * deflated entries and 32-bit sizes. Opening for reading loads the central directory into FFiles,
 * and lookups, reads and copies work from those records. A new entry is written at FEndFileData,
 * which moves forward once the entry is complete, and Close writes the directory behind the last
 * one. Writing to a named file goes through FSafeFile, so the target is replaced by a successful
 * Close and not before. FMode decides which calls are allowed, and FNameIndex caches the names of
 * FFiles from the first lookup on.
 */
#include "model/document/UZipFileEx.h"

#include "base/core/Crc32.h"
#include "model/document/UZipEntryLimits.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <zlib.h>

namespace {

// Signatures are written low byte first: 0x06054b50 reaches the stream as 50 4B 05 06, the 'P',
// 'K', 5, 6 that ReadCentralDirectory searches for.
constexpr uint32_t LocalSignature = 0x04034b50;
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t EndSignature = 0x06054b50;
// Sizes of the fixed parts of the records, signature included; names, extra fields and comments
// follow them and are counted separately.
constexpr int LocalHeaderSize = 30;
constexpr int CentralHeaderSize = 46;
constexpr int EndRecordSize = 22;
constexpr uint16_t FlagDataDescriptor = 1 << 3;
constexpr uint16_t FlagUtf8 = 1 << 11;
constexpr qint64 ChunkSize = 16384;
// The largest value a 32-bit size or offset field can hold. Writers compare against it before they
// narrow to uint32_t.
constexpr qint64 MaxZip32 = 0xFFFFFFFFLL;

// Indexed by the byte minus 0x80. DecodeName reads it directly, EncodeName searches it for the
// character and adds 0x80 to the position found, so the order of the values must not change.
const char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

[[noreturn]] void Fail(const QString& text) { throw EZipException(text); }
[[noreturn]] void FailRead() { Fail(QStringLiteral("Error reading zip file")); }
[[noreturn]] void FailWrite() { Fail(QStringLiteral("Error writing zip file")); }

// Little-endian field packing.
class TWriter {
public:
    void U16(uint16_t v) { FBytes.append(char(v & 0xFF)).append(char(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v & 0xFFFF)); U16(uint16_t(v >> 16)); }
    void Bytes(const QByteArray& b) { FBytes.append(b); }
    const QByteArray& Data() const { return FBytes; }

private:
    QByteArray FBytes;
};

class TReader {
public:
    // The byte array is kept as a member, so a reader may be built from a temporary, as the
    // directory reader is.
    explicit TReader(const QByteArray& bytes) : FBytes(bytes) {}
    uint16_t U16()
    {
        if (FPos + 2 > FBytes.size())
            FailRead();
        auto p = reinterpret_cast<const uchar*>(FBytes.constData()) + FPos;
        FPos += 2;
        return uint16_t(p[0] | (p[1] << 8));
    }
    // The low half is read in a statement of its own, because C++ does not fix which operand of |
    // is evaluated first and each U16 moves FPos.
    uint32_t U32() { uint32_t lo = U16(); return lo | (uint32_t(U16()) << 16); }
    QByteArray Bytes(qsizetype count)
    {
        // Compared against what is left, not as FPos + count, so that a large count cannot
        // overflow the sum.
        if (count > FBytes.size() - FPos)
            FailRead();
        const QByteArray bytes = FBytes.mid(FPos, count);
        FPos += count;
        return bytes;
    }

private:
    QByteArray FBytes;
    qsizetype FPos = 0;
};

// A short read counts as damage, so callers may rely on getting exactly count bytes.
QByteArray ReadExactly(QIODevice& stream, qint64 count)
{
    QByteArray bytes = stream.read(count);
    if (bytes.size() != count)
        FailRead();
    return bytes;
}

void WriteAll(QIODevice& stream, const QByteArray& bytes)
{
    if (stream.write(bytes) != bytes.size())
        FailWrite();
}

void SeekTo(QIODevice& stream, qint64 pos)
{
    // A file's seek flushes its write buffer: seeking to where a streamed
    // archive already stands would cost a write of the system per entry.
    if (stream.pos() == pos)
        return;
    if (!stream.seek(pos))
        FailRead();
}

// Packs the date into the high 16 bits and the time into the low 16. For 2024-03-15 10:30:20 the
// date is 44 << 9 | 3 << 5 | 15 = 0x586F and the time 10 << 11 | 30 << 5 | 10 = 0x53CA. Seconds
// are halved, so odd ones are rounded down.
uint32_t ToDosDateTime(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // The format counts years from 1980, so earlier dates become 1 January 1980: month 1 at bit 21
    // and day 1 at bit 16. An invalid QDate has year 0 and ends here too.
    if (d.year() < 1980)
        return (1 << 21) | (1 << 16);
    const uint32_t date = ((d.year() - 1980) << 9) | (d.month() << 5) | d.day();
    const uint32_t clock = (t.hour() << 11) | (t.minute() << 5) | (t.second() / 2);
    return (date << 16) | clock;
}

qint64 StoreCopy(QIODevice& source, QIODevice& archive)
{
    qint64 total = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(ChunkSize);
        // Without this a device that delivers nothing, yet does not report its end, would keep the
        // loop running forever.
        if (chunk.isEmpty())
            break;
        WriteAll(archive, chunk);
        total += chunk.size();
    }
    return total;
}

// Stored data is its own uncompressed form, so two different sizes mean a damaged record.
QByteArray StoreRead(QIODevice& archive, qint64 compressedSize, qint64 uncompressedSize)
{
    if (compressedSize != uncompressedSize)
        FailRead();
    return ReadExactly(archive, compressedSize);
}

qint64 DeflateCopyAt(QIODevice& source, QIODevice& archive, int level)
{
    z_stream z{};
    // Negative window bits select a raw deflate stream without the zlib header and trailer, which
    // is what zip entries hold. The inflating side passes -15 for the same reason.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        FailWrite();
    // Frees zlib's state on every way out, including the exceptions WriteAll raises in the loop.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, deflateEnd);
    qint64 total = 0;
    QByteArray out(int(ChunkSize), Qt::Uninitialized);
    bool finished = false;
    while (!finished) {
        QByteArray in = source.read(ChunkSize);
        // An empty read marks the end of the source and switches to Z_FINISH; the outer loop then
        // runs until zlib reports the end of the stream. An empty source therefore still yields a
        // short valid stream.
        const int flush = in.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
                FailWrite();
            const qint64 produced = out.size() - z.avail_out;
            WriteAll(archive, out.left(produced));
            total += produced;
            finished = rc == Z_STREAM_END;
        } while (z.avail_out == 0 && !finished);
    }
    return total;
}

// Gives the compressor the signature the handler table needs, which has no place for a level.
// AddHeader calls DeflateCopyAt itself when another level is set.
qint64 DeflateCopy(QIODevice& source, QIODevice& archive)
{
    return DeflateCopyAt(source, archive, Z_DEFAULT_COMPRESSION);
}

QByteArray InflateRead(QIODevice& archive, qint64 compressedSize, qint64 uncompressedSize)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        FailRead();
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
    QByteArray result;
    // Deflate expands at most about 1032 times: a declared size beyond that is
    // a lie, and must not be what the reservation follows.
    result.reserve(qsizetype(qMin<qint64>(uncompressedSize, qMin<qint64>(compressedSize * 1032 + 1024, 64 * 1024 * 1024))));
    QByteArray out(int(ChunkSize), Qt::Uninitialized);
    qint64 left = compressedSize;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (left <= 0)
            FailRead(); // the deflate stream ends before its end marker
        QByteArray in = ReadExactly(archive, qMin(left, ChunkSize));
        left -= in.size();
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        while (z.avail_in > 0 && rc != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                FailRead();
            result.append(out.constData(), out.size() - z.avail_out);
            // Tested after each output buffer, so a stream that gives more than declared is
            // stopped at most one buffer past the limit.
            if (result.size() > uncompressedSize)
                FailRead();
        }
    }
    return result;
}

// The whole deflate stream inflated at once into a buffer of the declared
// size: it fails, as InflateRead does, when the stream ends early, is
// damaged or would give more than declared. Deflate expands at most about
// 1032 times, so a larger declared size is a lie that must not be allocated.
QByteArray InflateWhole(const QByteArray& stored, qint64 uncompressedSize)
{
    // Ten stored bytes, for example, may declare up to 10 * 1032 + 1024 = 11344 bytes. The test
    // has to come before the result is allocated at the declared size.
    if (uncompressedSize > qint64(stored.size()) * 1032 + 1024)
        FailRead();
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        FailRead();
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&z, inflateEnd);
    QByteArray result(qsizetype(uncompressedSize), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    z.avail_in = uInt(stored.size());
    z.next_out = reinterpret_cast<Bytef*>(result.data());
    z.avail_out = uInt(result.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END)
        FailRead(); // damaged, ended early, or more than declared
    result.resize(qsizetype(z.total_out)); // less than declared is told by the caller
    return result;
}

// The fixed 30 bytes followed by the name, with an extra field length of 0. The length depends on
// the name alone, which lets AddHeader write the header first with empty sizes and later overwrite
// it in place.
QByteArray LocalHeaderBytes(const TZipHeader& h)
{
    TWriter w;
    w.U32(LocalSignature);
    w.U16(h.RequiredVersion);
    w.U16(h.Flag);
    w.U16(h.CompressionMethod);
    w.U32(h.ModifiedDateTime);
    w.U32(h.CRC32);
    w.U32(h.CompressedSize);
    w.U32(h.UncompressedSize);
    w.U16(uint16_t(h.FileName.size()));
    w.U16(0);
    w.Bytes(h.FileName);
    return w.Data();
}

// Follows an entry's stored bytes chunk by chunk, as they are copied, and
// says at the end whether they hold exactly what the header promises: the
// size and the CRC of the uncompressed bytes. Inflating only into a scratch
// buffer costs a fraction of compressing the entry anew.
class TStoredBytesCheck {
public:
    explicit TStoredBytesCheck(const TZipHeader& h) : FDeflated(h.CompressionMethod == zcDeflate), FSize(h.UncompressedSize)
    {
        if (FDeflated && inflateInit2(&FZ, -15) != Z_OK)
            FailRead();
    }
    ~TStoredBytesCheck()
    {
        if (FDeflated)
            inflateEnd(&FZ);
    }
    TStoredBytesCheck(const TStoredBytesCheck&) = delete;
    TStoredBytesCheck& operator=(const TStoredBytesCheck&) = delete;

    // False as soon as the bytes cannot be the entry's.
    bool Feed(const QByteArray& chunk)
    {
        // Stored bytes are already the uncompressed ones and are counted as they come. Going past
        // the declared size ends the check early; falling short of it shows only in Matches.
        if (!FDeflated) {
            Count(reinterpret_cast<const Bytef*>(chunk.constData()), chunk.size());
            return FProduced <= FSize;
        }
        FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        FZ.avail_in = uInt(chunk.size());
        while (!FEnded) {
            FZ.next_out = FScratch;
            FZ.avail_out = sizeof(FScratch);
            const int rc = inflate(&FZ, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return false;
            Count(FScratch, qint64(sizeof(FScratch) - FZ.avail_out));
            if (FProduced > FSize)
                return false;
            FEnded = rc == Z_STREAM_END;
            // Input used up with room left in the scratch buffer means nothing is pending. If the
            // scratch buffer is full, another round is needed even without input, and Z_BUF_ERROR
            // then says that there was nothing more.
            if (rc == Z_BUF_ERROR || (FZ.avail_in == 0 && FZ.avail_out > 0))
                break; // everything given is used up
        }
        return true;
    }

    // A deflated entry must also have reached its end marker: a stream cut off just before it
    // could already have produced the right size and CRC.
    bool Matches(uint32_t crc) const { return (FEnded || !FDeflated) && FProduced == FSize && FCRC == crc; }

private:
    // Keeps the CRC and the size running across chunks, so both cover the entry from its first
    // byte whatever the chunk borders are.
    void Count(const Bytef* bytes, qint64 count)
    {
        FCRC = Crc32(FCRC, bytes, size_t(count));
        FProduced += count;
    }

    bool FDeflated;
    qint64 FSize;
    qint64 FProduced = 0;
    uint32_t FCRC = 0;
    bool FEnded = false;
    z_stream FZ{};
    Bytef FScratch[ChunkSize];
};

// A compressing function copies everything from the source to the archive
// and returns how many bytes reached the archive; a decompressing one reads
// exactly the compressed bytes and returns the uncompressed ones.
struct TZipCompressionHandler {
    qint64 (*Compress)(QIODevice& source, QIODevice& archive);
    QByteArray (*Decompress)(QIODevice& archive, qint64 compressedSize, qint64 uncompressedSize);
};

// Also called for its refusal alone: PackedDataStart drops the result and relies on the exception
// for an unknown method.
const TZipCompressionHandler& HandlerFor(uint16_t method)
{
    static const TZipCompressionHandler stored{StoreCopy, StoreRead};
    static const TZipCompressionHandler deflate{DeflateCopy, InflateRead};
    if (method == zcStored)
        return stored;
    if (method == zcDeflate)
        return deflate;
    Fail(QStringLiteral("Support for compression method not registered: %1").arg(TZipFileEx::CompressionMethodName(method)));
}

} // namespace

TZipFileEx::TZipFileEx() = default;

// Leaving scope normally closes the archive, which writes the directory and replaces the target
// file. A failure here is swallowed, since a destructor must not throw, so a caller who needs to
// hear of it has to call Close. During unwinding the work is dropped if a file is being written;
// an archive on a caller's stream still goes through Close.
TZipFileEx::~TZipFileEx()
{
    // Unwinding from an error: the half-done work must not replace the user's file.
    if (std::uncaught_exceptions() > 0 && FSafeFile) {
        Discard();
        return;
    }
    try {
        Close();
    } catch (...) {
        Discard();
    }
}

QString TZipFileEx::CompressionMethodName(uint16_t method)
{
    static const std::map<uint16_t, const char*> names = {
        {0, "Stored"}, {1, "Shrunk"}, {2, "Reduced1"}, {3, "Reduced2"}, {4, "Reduced3"}, {5, "Reduced4"},
        {6, "Imploded"}, {7, "Tokenized"}, {8, "Deflated"}, {9, "Deflated64"}, {10, "Imploded(TERSE)"},
        {12, "BZIP2"}, {14, "LZMA"}, {18, "TERSE"}, {19, "LZ77"}, {97, "WavPack"}, {98, "PPMd version I, Rev 1"}};
    auto found = names.find(method);
    return QString::fromLatin1(found == names.end() ? "Unknown" : found->second);
}

// Reading opens the file itself, while both writing modes work on FSafeFile. zmWrite starts empty;
// zmReadWrite starts from a copy of the existing file, or empty if there is none. The stream
// overload then does the rest on the owned stream.
void TZipFileEx::Open(const QString& fileName, TZipMode mode)
{
    Close();
    if (mode == TZipMode::zmClosed)
        Fail(QStringLiteral("Invalid argument"));
    if (mode == TZipMode::zmRead) {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly))
            Fail(QStringLiteral("Cannot open %1: %2").arg(fileName, file->errorString()));
        FFileStream = std::move(file);
    } else {
        // Work on a copy beside the file, so that a failure half-way leaves
        // the user's archive as it was.
        FSafeFile = std::make_unique<Rtl::TSafeFile>(fileName);
        if (!FSafeFile->Open()) {
            // Taken before the reset, which destroys the object that holds the message.
            const QString reason = FSafeFile->ErrorString();
            FSafeFile.reset();
            Fail(QStringLiteral("Cannot create a temporary file beside %1: %2").arg(fileName, reason));
        }
        if (mode == TZipMode::zmReadWrite && QFile::exists(fileName)) {
            QFile source(fileName);
            if (!source.open(QIODevice::ReadOnly)) {
                const QString reason = source.errorString();
                Discard();
                Fail(QStringLiteral("Cannot open %1: %2").arg(fileName, reason));
            }
            try {
                StoreCopy(source, FSafeFile->Device());
                // The copy leaves the position at its end, but the stream overload takes the
                // current position as the start of the archive, so it has to go back to 0.
                SeekTo(FSafeFile->Device(), 0);
            } catch (...) {
                Discard();
                throw;
            }
        }
    }
    try {
        Open(OwnedStream(), mode);
    } catch (...) {
        Discard();
        throw;
    }
}

void TZipFileEx::Open(QIODevice* stream, TZipMode mode)
{
    // The file overload passes the stream it has just opened; closing here would throw that stream
    // away. A different stream first closes whatever archive is still open.
    if (stream != OwnedStream())
        Close();
    if (mode == TZipMode::zmClosed || !stream)
        Fail(QStringLiteral("Invalid argument"));
    if (mode == TZipMode::zmRead && stream->size() == 0)
        Fail(QStringLiteral("Stream read error"));
    FStream = stream;
    FMode = mode;
    // The archive begins where the stream stands, so it may follow other data. Header offsets are
    // relative to this position, and stream positions are always FStartFileData plus the offset.
    FStartFileData = stream->pos();
    FEndFileData = FStartFileData;
    // The total that RequireWithinCap counts against covers one opening, and starts anew with the
    // next.
    FInflated = 0;
    FUTF8Support = true;
    FFiles.clear();
    FNameIndex.clear();
    FComment.clear();
    if (mode == TZipMode::zmRead || mode == TZipMode::zmReadWrite) {
        try {
            ReadCentralDirectory();
        } catch (...) {
            // Leaves the object closed, so that no later call works on a half-read entry list. If
            // the stream is an owned file, the file overload releases it in its own handler.
            FMode = TZipMode::zmClosed;
            FStream = nullptr;
            FFiles.clear();
            FNameIndex.clear();
            throw;
        }
    }
}

// Finds the end record from the back of the stream, takes the directory's place and size from it,
// and reads the records into FFiles. FEndFileData becomes the directory's start: entries added
// later overwrite the old directory, and Close writes a new one behind them.
void TZipFileEx::ReadCentralDirectory()
{
    FFiles.clear();
    FNameIndex.clear();
    const qint64 size = FStream->size();
    // An empty stream is an archive without entries, as when a new file is opened for reading and
    // writing. In zmRead mode Open has refused it already.
    if (size == 0)
        return;
    // The end record is followed by a comment of at most 65535 bytes, so it begins within the last
    // 65535 + 22 = 65557 bytes.
    const qint64 tailStart = qMax<qint64>(0, size - 65535 - EndRecordSize);
    SeekTo(*FStream, tailStart);
    const QByteArray tail = ReadExactly(*FStream, size - tailStart);
    const char signature[4] = {'P', 'K', 5, 6};
    // The last match is taken, because the same four bytes may also occur earlier, inside entry
    // data.
    const qsizetype at = tail.lastIndexOf(QByteArray(signature, 4));
    if (at < 0 || tail.size() - at < EndRecordSize)
        FailRead();
    TReader end(tail.mid(at + 4, EndRecordSize - 4));
    // Skips the two disk numbers and the count of entries on this disk; the total that follows
    // drives the loop.
    end.U16();
    end.U16();
    end.U16();
    const uint16_t total = end.U16();
    const uint32_t directorySize = end.U32();
    const uint32_t directoryOffset = end.U32();
    const uint16_t commentLength = end.U16();
    FComment = tail.mid(at + EndRecordSize, commentLength);
    const qint64 endRecordPos = tailStart + at;
    // The directory has to end no later than the end record begins. The sum is made in 64 bits, so
    // that two large 32-bit fields cannot wrap around and pass.
    if (FStartFileData + qint64(directoryOffset) + directorySize > endRecordPos)
        FailRead();
    FEndFileData = FStartFileData + directoryOffset;
    SeekTo(*FStream, FEndFileData);
    // The directory and what follows it in one read: four reads a record
    // cost more than the records, on every open and several times a save.
    TReader r(ReadExactly(*FStream, size - FEndFileData));
    FFiles.reserve(total);
    for (int i = 0; i < total; ++i) {
        if (r.U32() != CentralSignature)
            Fail(QStringLiteral("Invalid Zip Central Header signature"));
        TZipHeader h;
        h.MadeByVersion = r.U16();
        h.RequiredVersion = r.U16();
        h.Flag = r.U16();
        h.CompressionMethod = r.U16();
        h.ModifiedDateTime = r.U32();
        h.CRC32 = r.U32();
        h.CompressedSize = r.U32();
        h.UncompressedSize = r.U32();
        h.FileNameLength = r.U16();
        h.ExtraFieldLength = r.U16();
        h.FileCommentLength = r.U16();
        h.DiskNumberStart = r.U16();
        h.InternalAttributes = r.U16();
        h.ExternalAttributes = r.U32();
        h.LocalHeaderOffset = r.U32();
        h.FileName = r.Bytes(h.FileNameLength);
        h.ExtraField = r.Bytes(h.ExtraFieldLength);
        h.FileComment = r.Bytes(h.FileCommentLength);
        // One record without the UTF-8 flag switches the whole archive to the Cp437High table, for
        // reading names as well as for adding them.
        if (!(h.Flag & FlagUtf8))
            FUTF8Support = false;
        FFiles.push_back(std::move(h));
    }
    RequireSeparateData();
}

// The entries of a zip never share bytes. Entries that do let a few
// kilobytes inflate to gigabytes, one entry after another. An entry's span is
// counted without its local extra field and data descriptor, which the
// directory does not give: the check never refuses a sound archive. An entry
// reaching past the data is damaged, not sharing: reading it says so.
void TZipFileEx::RequireSeparateData() const
{
    // With offset 0, a name of 5 bytes and 100 compressed bytes the span ends at 0 + 30 + 5 + 100
    // = 135. A next entry at offset 120 is refused, one at 135 or later passes.
    auto spanEnd = [](const TZipHeader& h) {
        return qint64(h.LocalHeaderOffset) + LocalHeaderSize + h.FileNameLength + h.CompressedSize;
    };
    std::vector<const TZipHeader*> byOffset;
    byOffset.reserve(FFiles.size());
    for (const TZipHeader& h : FFiles)
        if (spanEnd(h) <= FEndFileData - FStartFileData)
            byOffset.push_back(&h);
    std::sort(byOffset.begin(), byOffset.end(), [](const TZipHeader* a, const TZipHeader* b) {
        return a->LocalHeaderOffset < b->LocalHeaderOffset;
    });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        const TZipHeader& before = *byOffset[i - 1];
        // Comparing neighbours is enough once the entries are sorted: if each ends before the next
        // begins, no two of them overlap. Equal offsets are caught as well, since a span is at
        // least 30 bytes long.
        if (qint64(byOffset[i]->LocalHeaderOffset) < spanEnd(before))
            Fail(QStringLiteral("The zip entries %1 and %2 share their data; the archive was not read.")
                     .arg(DecodeName(before.FileName), DecodeName(byOffset[i]->FileName)));
    }
}

// Builds the directory and the end record in memory and writes them in one go at FEndFileData.
// Lengths come from the byte arrays and not from the header's length fields, which entries added
// here leave unset.
void TZipFileEx::WriteCentralDirectory()
{
    SeekTo(*FStream, FEndFileData);
    TWriter w;
    for (const TZipHeader& h : FFiles) {
        w.U32(CentralSignature);
        w.U16(h.MadeByVersion);
        w.U16(h.RequiredVersion);
        w.U16(h.Flag);
        w.U16(h.CompressionMethod);
        w.U32(h.ModifiedDateTime);
        w.U32(h.CRC32);
        w.U32(h.CompressedSize);
        w.U32(h.UncompressedSize);
        w.U16(uint16_t(h.FileName.size()));
        w.U16(uint16_t(h.ExtraField.size()));
        w.U16(uint16_t(h.FileComment.size()));
        w.U16(h.DiskNumberStart);
        w.U16(h.InternalAttributes);
        w.U32(h.ExternalAttributes);
        w.U32(h.LocalHeaderOffset);
        w.Bytes(h.FileName);
        w.Bytes(h.ExtraField);
        w.Bytes(h.FileComment);
    }
    // Both limits come from the field widths of the end record: 16 bits for the count and 32 for
    // the directory offset. The test stands before the write, so a refused archive gets no
    // directory.
    if (FFiles.size() > 0xFFFF || FEndFileData - FStartFileData > MaxZip32)
        FailWrite();
    // Taken before the end record goes into the same writer, or the size would include that
    // record.
    const uint32_t directorySize = uint32_t(w.Data().size());
    w.U32(EndSignature);
    w.U16(0);
    w.U16(0);
    w.U16(uint16_t(FFiles.size()));
    w.U16(uint16_t(FFiles.size()));
    w.U32(directorySize);
    w.U32(uint32_t(FEndFileData - FStartFileData));
    w.U16(uint16_t(FComment.size()));
    w.Bytes(FComment);
    WriteAll(*FStream, w.Data());
    // A stream that held a longer archive before must not keep its old tail.
    if (auto file = qobject_cast<QFileDevice*>(FStream))
        file->resize(FStream->pos());
    else if (auto buffer = qobject_cast<QBuffer*>(FStream))
        buffer->buffer().truncate(FStream->pos());
}

void TZipFileEx::Close()
{
    // Closing twice is harmless; Discard just drops what a failed opening may have left behind.
    if (FMode == TZipMode::zmClosed) {
        Discard();
        return;
    }
    try {
        if (FMode == TZipMode::zmReadWrite || FMode == TZipMode::zmWrite)
            WriteCentralDirectory();
        if (FSafeFile) {
            // The directory is written first, then synced, then committed, so the target is
            // replaced only by a complete archive. An error at any of these steps discards the
            // work and is passed on to the caller.
            if (!FSafeFile->Sync())
                FailWrite();
            if (!FSafeFile->Commit())
                Fail(QStringLiteral("Cannot replace %1: %2").arg(FSafeFile->TargetName(), FSafeFile->ErrorString()));
            FSafeFile.reset();
        }
    } catch (...) {
        Discard();
        throw;
    }
    Discard();
}

// Null when the archive stands on a caller's stream, which is therefore neither closed nor deleted
// here.
QIODevice* TZipFileEx::OwnedStream() const
{
    if (FSafeFile)
        return &FSafeFile->Device();
    return FFileStream.get();
}

void TZipFileEx::Discard()
{
    // An archive not closed normally never replaces the user's file.
    FSafeFile.reset();
    FFileStream.reset();
    FStream = nullptr;
    FMode = TZipMode::zmClosed;
    FFiles.clear();
    FNameIndex.clear();
    FComment.clear();
}

void TZipFileEx::RequireOpen() const
{
    if (FMode == TZipMode::zmClosed)
        Fail(QStringLiteral("File must be open"));
}

void TZipFileEx::RequireReading() const
{
    if (FMode != TZipMode::zmRead && FMode != TZipMode::zmReadWrite)
        Fail(QStringLiteral("File must be open for reading"));
}

void TZipFileEx::RequireWriting() const
{
    if (FMode != TZipMode::zmReadWrite && FMode != TZipMode::zmWrite)
        Fail(QStringLiteral("File must be open for writing"));
}

// Judges the declared size before any of the entry is read, first against the cap of its kind and
// then against what the archive may still inflate. With a budget of 1024 MiB, four pictures of 250
// MiB pass and a fifth is refused at 1250.
void TZipFileEx::RequireWithinCap(const TZipHeader& header)
{
    const QString name = DecodeName(header.FileName);
    const TZipEntryKind kind = TZipEntryLimits::KindOf(name);
    if (qint64(header.UncompressedSize) > TZipEntryLimits::CapOf(kind))
        throw EZipEntryTooLarge(QStringLiteral("The zip entry %1 declares %2 bytes, more than the %3 bytes a %4 entry may hold; it was not read.")
                                    .arg(name)
                                    .arg(header.UncompressedSize)
                                    .arg(TZipEntryLimits::CapOf(kind))
                                    .arg(TZipEntryLimits::KindName(kind)));
    const qint64 total = TZipEntryLimits::ArchiveCapFor(FEndFileData - FStartFileData);
    if (FInflated + qint64(header.UncompressedSize) > total)
        throw EZipEntryTooLarge(QStringLiteral("The zip entry %1 declares %2 bytes, more than the archive may still inflate of its %3 bytes in all; it was not read.")
                                    .arg(name)
                                    .arg(header.UncompressedSize)
                                    .arg(total));
    // Charged before the entry is read and never given back, so reading the same entry twice
    // counts twice.
    FInflated += header.UncompressedSize;
}

QByteArray TZipFileEx::EncodeName(const QString& name) const
{
    if (FUTF8Support)
        return name.toUtf8();
    QByteArray bytes;
    for (QChar c : name) {
        if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
            continue;
        }
        // A character the table lacks becomes '?', so such a name does not come back as it was
        // given. The loop goes by UTF-16 units, and a character outside the basic plane becomes
        // two of them.
        int code = '?';
        for (int i = 0; i < 128; ++i)
            if (Cp437High[i] == c.unicode())
                code = 0x80 + i;
        bytes.append(char(code));
    }
    return bytes;
}

QString TZipFileEx::DecodeName(const QByteArray& bytes) const
{
    if (FUTF8Support)
        return QString::fromUtf8(bytes);
    QString text;
    for (char c : bytes) {
        const uchar b = uchar(c);
        text.append(b < 0x80 ? QChar(b) : QChar(Cp437High[b - 0x80]));
    }
    return text;
}

int TZipFileEx::FileCount() const
{
    RequireOpen();
    return int(FFiles.size());
}

QStringList TZipFileEx::FileNames() const
{
    RequireOpen();
    QStringList names;
    for (const TZipHeader& h : FFiles)
        names << DecodeName(h.FileName);
    return names;
}

QString TZipFileEx::GetFileName(int index) const
{
    return DecodeName(GetFileInfo(index).FileName);
}

// The reference points into FFiles and is void once an entry is added or deleted or the archive is
// closed. Code that changes the list meanwhile needs a copy.
const TZipHeader& TZipFileEx::GetFileInfo(int index) const
{
    RequireOpen();
    if (index < 0 || index >= int(FFiles.size()))
        Fail(QStringLiteral("The specified file was not found"));
    return FFiles[size_t(index)];
}

namespace {

// Folds A to Z only. Other letters, accented ones included, keep their case, so names differing
// there are different entries.
QString FoldAsciiCase(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

} // namespace

QString TZipFileEx::NameKey(const QString& name)
{
    return FoldAsciiCase(name);
}

int TZipFileEx::IndexOf(const QString& name) const
{
    // Projects look up every entry by name; a scan per lookup made opening and
    // saving archives of many pages quadratic.
    if (FNameIndex.isEmpty() && !FFiles.empty()) {
        FNameIndex.reserve(qsizetype(FFiles.size()));
        // Runs backwards so that earlier entries overwrite later ones: of equal names at 7 and 2,
        // 7 goes in first and 2 replaces it. Testing before the decrement also ends the loop
        // correctly for an unsigned index.
        for (size_t i = FFiles.size(); i-- > 0;) // the first of equal names wins
            FNameIndex.insert(FoldAsciiCase(DecodeName(FFiles[i].FileName)), int(i));
    }
    return FNameIndex.value(FoldAsciiCase(name), -1);
}

QByteArray TZipFileEx::Read(const QString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        Fail(QStringLiteral("The specified file was not found"));
    return Read(index);
}

QByteArray TZipFileEx::Read(int index)
{
    RequireReading();
    const TZipHeader h = GetFileInfo(index);
    return Unpacked(h, ReadStoredBytes(h));
}

// Holds the checks that ReadStoredBytes and CheckPacked share and returns where the packed bytes
// begin. Each successful pass through the cap check is charged to the archive's total, even when
// the caller never reads the data.
qint64 TZipFileEx::PackedDataStart(const TZipHeader& h)
{
    HandlerFor(h.CompressionMethod); // an unknown method is refused before anything is read
    // A damaged directory is reported as such before the entry's size is judged.
    if (FStartFileData + qint64(h.LocalHeaderOffset) + h.CompressedSize > FEndFileData)
        FailRead();
    RequireWithinCap(h);
    return EntryDataStart(h);
}

QByteArray TZipFileEx::ReadStoredBytes(const TZipHeader& h)
{
    SeekTo(*FStream, PackedDataStart(h));
    return ReadExactly(*FStream, h.CompressedSize);
}

QByteArray TZipFileEx::Unpacked(const TZipHeader& h, const QByteArray& stored) const
{
    return Unpack(TZipRawEntry{h, stored}, DecodeName(h.FileName));
}

// Turns packed bytes into the entry's content and accepts them only if size and CRC agree with the
// header. It uses no state of an open archive, so an entry from ReadPacked can be unpacked after
// its archive was closed.
QByteArray TZipFileEx::Unpack(const TZipRawEntry& entry, const QString& name)
{
    const TZipHeader& h = entry.Header;
    const QByteArray& stored = entry.Data;
    QByteArray bytes;
    if (h.CompressionMethod == zcDeflate) {
        bytes = InflateWhole(stored, h.UncompressedSize);
    } else if (h.CompressionMethod == zcStored) {
        bytes = stored; // its sizes must agree, as StoreRead requires
        if (stored.size() != qsizetype(h.CompressedSize) || h.CompressedSize != h.UncompressedSize)
            FailRead();
    } else {
        // The const_cast only satisfies QBuffer's constructor; the buffer is opened for reading
        // and does not change the bytes.
        QBuffer in(const_cast<QByteArray*>(&stored));
        in.open(QIODevice::ReadOnly);
        bytes = HandlerFor(h.CompressionMethod).Decompress(in, h.CompressedSize, h.UncompressedSize);
    }
    // InflateWhole returns a shorter result when the stream ends below the declared size; that
    // case is refused here.
    if (bytes.size() != qsizetype(h.UncompressedSize))
        FailRead();
    if (Crc32(0, bytes.constData(), size_t(bytes.size())) != h.CRC32)
        Fail(QStringLiteral("CRC error in zip entry %1").arg(name));
    return bytes;
}

// Returns the stream position of an entry's content for a caller that reads it in place. This
// works only for stored entries, whose bytes in the archive are the content itself. Neither the
// CRC nor the size cap is checked.
qint64 TZipFileEx::StoredDataStart(int index)
{
    RequireReading();
    const TZipHeader h = GetFileInfo(index);
    if (h.CompressionMethod != zcStored || h.CompressedSize != h.UncompressedSize)
        Fail(QStringLiteral("The zip entry %1 is compressed").arg(DecodeName(h.FileName)));
    return EntryDataStart(h);
}

void TZipFileEx::Add(const QByteArray& bytes, const QString& name, uint16_t method)
{
    if (method != zcStored) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        Add(buffer, name, method);
        return;
    }
    // Stored bytes at hand: their CRC and sizes are known before anything is
    // written, so the local header goes out once, followed by the bytes, with
    // no second pass over them and no seek back to the header. Packages of
    // many small pictures add thousands of such entries.
    RequireWriting();
    TZipHeader h;
    h.CompressionMethod = zcStored;
    h.ModifiedDateTime = ToDosDateTime(QDateTime::currentDateTime());
    h.FileName = EncodeName(name);
    // Without ZIP64 larger entries would be stored wrapped around.
    if (h.FileName.size() > 0xFFFF || bytes.size() > MaxZip32)
        FailWrite();
    h.MadeByVersion = 20;
    h.RequiredVersion = 20;
    h.Flag = FUTF8Support ? FlagUtf8 : 0;
    h.CRC32 = Crc32(0, bytes.constData(), size_t(bytes.size()));
    h.CompressedSize = uint32_t(bytes.size());
    h.UncompressedSize = uint32_t(bytes.size());
    // FEndFileData stays put until AppendEntry. If writing the bytes fails, the next entry or the
    // directory starts at the same place and overwrites the partial one.
    const qint64 headerPos = WriteLocalHeader(h);
    WriteAll(*FStream, bytes);
    AppendEntry(std::move(h), headerPos, FStream->pos());
}

// The content runs from the stream's current position to its end. It is read twice, so the stream
// has to be seekable.
void TZipFileEx::Add(QIODevice& stream, const QString& name, uint16_t method)
{
    TZipHeader h;
    h.CompressionMethod = method;
    h.ModifiedDateTime = ToDosDateTime(QDateTime::currentDateTime());
    h.FileName = EncodeName(name);
    AddHeader(stream, std::move(h));
}

void TZipFileEx::AddFile(const QString& fileName, const QString& nameInArchive, uint16_t method)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    TZipHeader h;
    h.CompressionMethod = method;
    h.ModifiedDateTime = ToDosDateTime(QFileInfo(fileName).lastModified());
    // Without a name for the archive the entry gets the bare file name, with no folders.
    h.FileName = EncodeName(nameInArchive.isEmpty() ? QFileInfo(fileName).fileName() : nameInArchive);
    AddHeader(file, std::move(h));
}

// Writes a provisional header, compresses the source behind it, reads the source again for CRC and
// size, and then overwrites the header with the real values. The entry joins FFiles only after
// that, so a failure on the way leaves the entry list and FEndFileData unchanged.
void TZipFileEx::AddHeader(QIODevice& source, TZipHeader h)
{
    RequireWriting();
    const TZipCompressionHandler& handler = HandlerFor(h.CompressionMethod);
    if (h.FileName.size() > 0xFFFF)
        FailWrite();
    h.MadeByVersion = qMax<uint16_t>(h.MadeByVersion, 20);
    h.RequiredVersion = qMax<uint16_t>(h.RequiredVersion, 20);
    if (FUTF8Support)
        h.Flag |= FlagUtf8;
    // Sizes and CRC end up in the local header itself, so no descriptor follows the data and the
    // flag must not announce one.
    h.Flag &= uint16_t(~FlagDataDescriptor);
    const qint64 headerPos = WriteLocalHeader(h);
    const qint64 sourceStart = source.pos();
    const qint64 compressed = h.CompressionMethod == zcDeflate && FDeflateLevel != Z_DEFAULT_COMPRESSION
                                  ? DeflateCopyAt(source, *FStream, FDeflateLevel)
                                  : handler.Compress(source, *FStream);
    // Remembered now, because the stream is about to go back to the header and its position will
    // no longer tell where the data ends.
    const qint64 dataEnd = FStream->pos();
    SeekTo(source, sourceStart);
    uint32_t crc = 0;
    qint64 uncompressed = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(ChunkSize);
        if (chunk.isEmpty())
            break;
        crc = Crc32(crc, chunk.constData(), size_t(chunk.size()));
        uncompressed += chunk.size();
    }
    // Without ZIP64 larger entries would be stored wrapped around.
    if (compressed > MaxZip32 || uncompressed > MaxZip32)
        FailWrite();
    h.CRC32 = crc;
    h.CompressedSize = uint32_t(compressed);
    h.UncompressedSize = uint32_t(uncompressed);
    SeekTo(*FStream, headerPos);
    WriteAll(*FStream, LocalHeaderBytes(h));
    AppendEntry(std::move(h), headerPos, dataEnd);
}

qint64 TZipFileEx::WriteLocalHeader(const TZipHeader& h)
{
    // An entry always goes behind the last one. In an archive opened for reading and writing this
    // is where the old directory stands, which is overwritten; Close writes the new one.
    const qint64 headerPos = FEndFileData;
    // Without ZIP64 larger offsets would be stored wrapped around.
    if (headerPos - FStartFileData > MaxZip32)
        FailWrite();
    SeekTo(*FStream, headerPos);
    WriteAll(*FStream, LocalHeaderBytes(h));
    return headerPos;
}

// Completes an entry whose header and data are in the stream. Moving FEndFileData here makes its
// bytes part of the archive, and the seek puts the stream back behind them after a header was
// rewritten.
void TZipFileEx::AppendEntry(TZipHeader h, qint64 headerPos, qint64 dataEnd)
{
    h.LocalHeaderOffset = uint32_t(headerPos - FStartFileData);
    FEndFileData = dataEnd;
    SeekTo(*FStream, FEndFileData);
    FFiles.push_back(std::move(h));
    // An index not built yet is left to IndexOf. In a built one a name already present keeps its
    // entry, so the first of equal names still wins.
    if (!FNameIndex.isEmpty()) {
        const QString key = FoldAsciiCase(DecodeName(FFiles.back().FileName));
        if (!FNameIndex.contains(key))
            FNameIndex.insert(key, int(FFiles.size() - 1));
    }
}

// Finds the data through the local header, whose name and extra field may differ in length from
// the directory's. A header at 0 with an 8 byte name and 4 extra bytes puts the data at 30 + 8 + 4
// = 42. The stream is left behind the fixed part, so callers must seek to the returned position.
qint64 TZipFileEx::EntryDataStart(const TZipHeader& h)
{
    // Sizes from a damaged directory must not make us read past the entry data.
    if (FStartFileData + qint64(h.LocalHeaderOffset) + h.CompressedSize > FEndFileData)
        FailRead();
    SeekTo(*FStream, FStartFileData + h.LocalHeaderOffset);
    TReader r(ReadExactly(*FStream, LocalHeaderSize));
    if (r.U32() != LocalSignature)
        Fail(QStringLiteral("Invalid Zip Local Header signature"));
    // Eleven fields of two bytes are 22, which with the signature before and the two lengths after
    // make up the 30 bytes read.
    for (int i = 0; i < 11; ++i)
        r.U16(); // versions, flag, method, time, CRC and sizes: the central record is authoritative
    const uint16_t nameLength = r.U16();
    const uint16_t extraLength = r.U16();
    const qint64 dataStart = FStream->pos() + nameLength + extraLength;
    // Tested again, because the local name and extra field push the data further back than the
    // first test could know.
    if (dataStart + h.CompressedSize > FEndFileData)
        FailRead();
    return dataStart;
}

// Builds the header for packed bytes that are taken over unchanged: method, CRC, sizes and
// attributes must stay as they were. Name and comment are encoded anew, since the two archives may
// use different encodings, and the UTF-8 flag follows this archive. The extra field is not carried
// over.
TZipHeader TZipFileEx::CopiedHeader(const TZipHeader& from, const QString& name, const QString& comment) const
{
    TZipHeader h;
    h.MadeByVersion = qMax<uint16_t>(from.MadeByVersion, 20);
    h.RequiredVersion = qMax<uint16_t>(from.RequiredVersion, 20);
    // The sizes are known, so the local header carries them and no data
    // descriptor follows the bytes.
    h.Flag = uint16_t(from.Flag & ~(FlagDataDescriptor | FlagUtf8)) | (FUTF8Support ? FlagUtf8 : 0);
    h.CompressionMethod = from.CompressionMethod;
    h.ModifiedDateTime = from.ModifiedDateTime;
    h.CRC32 = from.CRC32;
    h.CompressedSize = from.CompressedSize;
    h.UncompressedSize = from.UncompressedSize;
    h.InternalAttributes = from.InternalAttributes;
    h.ExternalAttributes = from.ExternalAttributes;
    h.FileName = EncodeName(name);
    h.FileComment = EncodeName(comment).left(0xFFFF);
    if (h.FileName.size() > 0xFFFF)
        FailWrite();
    return h;
}

// Copies the packed bytes without compressing them again and checks them on the way, in chunks of
// up to 65536 bytes. A stored entry of size 0 with CRC 0 passes without a single chunk; a deflated
// one of 0 bytes fails, because its end marker is missing.
void TZipFileEx::CopyEntry(TZipFileEx& source, int index, const QString& nameInArchive)
{
    RequireWriting();
    source.RequireReading();
    if (&source == this)
        Fail(QStringLiteral("Invalid argument")); // the entry list it reads would grow under it
    const TZipHeader& from = source.GetFileInfo(index);
    TZipHeader h = CopiedHeader(from, nameInArchive.isEmpty() ? source.GetFileName(index) : nameInArchive,
                                source.GetFileComment(index));
    if (h.CompressionMethod == zcStored && h.CompressedSize != h.UncompressedSize)
        FailWrite();
    const bool checkedOnTheWay = h.CompressionMethod == zcStored || h.CompressionMethod == zcDeflate;
    if (!checkedOnTheWay)
        source.Read(index); // other methods are checked by their handler, as a whole
    const qint64 dataStart = source.EntryDataStart(from);
    const qint64 headerPos = WriteLocalHeader(h);
    TStoredBytesCheck check(h);
    qint64 next = dataStart;
    qint64 left = h.CompressedSize;
    bool intact = true;
    while (left > 0 && intact) {
        // Sought in every round, so the copy does not depend on where the source stream stands
        // after the previous write.
        SeekTo(*source.FStream, next);
        const QByteArray chunk = ReadExactly(*source.FStream, qMin(left, 4 * ChunkSize));
        next += chunk.size();
        left -= chunk.size();
        intact = !checkedOnTheWay || check.Feed(chunk);
        WriteAll(*FStream, chunk);
    }
    // The bytes are already written at this point, but without AppendEntry they lie past
    // FEndFileData and do not belong to the archive.
    if (checkedOnTheWay && !(intact && check.Matches(h.CRC32)))
        Fail(QStringLiteral("CRC error in zip entry %1").arg(DecodeName(h.FileName)));
    AppendEntry(std::move(h), headerPos, FStream->pos());
}

// Takes an entry as it is stored, with no look at its method, its CRC or the size caps. ReadPacked
// returns the same structure but refuses unknown methods and sizes over the caps, and charges the
// archive's total.
TZipRawEntry TZipFileEx::ReadRaw(int index)
{
    RequireReading();
    TZipRawEntry entry;
    entry.Header = GetFileInfo(index);
    SeekTo(*FStream, EntryDataStart(entry.Header)); // refuses bytes that lie outside the archive
    entry.Data = ReadExactly(*FStream, entry.Header.CompressedSize);
    return entry;
}

TZipRawEntry TZipFileEx::ReadPacked(int index)
{
    RequireReading();
    TZipRawEntry entry;
    entry.Header = GetFileInfo(index);
    entry.Data = ReadStoredBytes(entry.Header);
    return entry;
}

void TZipFileEx::SetDeflateLevel(int level)
{
    // Zlib's default of -1 is kept; other values are forced into 1 to 9, so 0 becomes 1 and 12
    // becomes 9. The level applies to deflated entries added afterwards.
    FDeflateLevel = level == Z_DEFAULT_COMPRESSION ? level : std::clamp(level, int(Z_BEST_SPEED), int(Z_BEST_COMPRESSION));
}

void TZipFileEx::CheckPacked(int index)
{
    RequireReading();
    PackedDataStart(GetFileInfo(index));
}

// Writes packed bytes under a new name without inflating them. Only their length is compared with
// the header; the CRC is carried over, so a mismatch would show when the entry is read. The
// entry's comment is dropped.
void TZipFileEx::AddRaw(const TZipRawEntry& entry, const QString& name)
{
    RequireWriting();
    TZipHeader h = CopiedHeader(entry.Header, name, QString());
    if (qint64(entry.Data.size()) != qint64(h.CompressedSize))
        FailWrite();
    const qint64 headerPos = WriteLocalHeader(h);
    WriteAll(*FStream, entry.Data);
    AppendEntry(std::move(h), headerPos, FStream->pos());
}

// Closes the gap by moving everything behind the entry down. With entries at 0, 100 and 250 and
// data up to 400, deleting the one at 100 moves 150 bytes, puts the last entry at 100 and ends the
// data at 250. Needs zmReadWrite, the one mode that passes both tests; an unknown name does
// nothing.
void TZipFileEx::Delete(const QString& name)
{
    RequireWriting();
    RequireReading();
    const int index = IndexOf(name);
    if (index < 0)
        return;
    // Offsets double as stream positions here.
    if (FStartFileData != 0)
        Fail(QStringLiteral("Invalid argument"));
    const TZipHeader& entry = FFiles[size_t(index)];
    // Copied out, because the erase below leaves the reference to the entry pointing at something
    // else.
    const uint32_t start = entry.LocalHeaderOffset;
    // The entry is deleted unread: an offset or size from a damaged directory
    // must not make the archive grow (seeking past a buffer's end fills it
    // with zeros) or cut into other entries' data.
    if (qint64(start) + LocalHeaderSize + entry.CompressedSize > FEndFileData)
        Fail(QStringLiteral("Invalid zip entry offset or size: %1").arg(DecodeName(entry.FileName)));
    // The gap reaches to the next entry's header and not just to the end of the packed bytes, so a
    // local extra field or data descriptor goes with it.
    qint64 end = FEndFileData;
    for (size_t i = 0; i < FFiles.size(); ++i)
        if (int(i) != index && FFiles[i].LocalHeaderOffset > start)
            end = qMin<qint64>(end, FFiles[i].LocalHeaderOffset);
    // Read what moves before anything is changed, so that a read error leaves
    // the archive and the entry list as they were.
    SeekTo(*FStream, end);
    const QByteArray moved = ReadExactly(*FStream, FEndFileData - end);
    const qint64 span = end - start;
    FFiles.erase(FFiles.begin() + index);
    // The positions behind the erased entry have shifted; the next lookup builds the index again.
    FNameIndex.clear();
    for (TZipHeader& h : FFiles)
        if (h.LocalHeaderOffset > start)
            h.LocalHeaderOffset -= uint32_t(span);
    // Cuts off the old data together with the old directory before the moved bytes are written.
    // Close writes a new directory.
    if (auto file = qobject_cast<QFileDevice*>(FStream))
        file->resize(start);
    else if (auto buffer = qobject_cast<QBuffer*>(FStream))
        buffer->buffer().truncate(start);
    SeekTo(*FStream, start);
    WriteAll(*FStream, moved);
    FEndFileData = start + moved.size();
}

// Maps an entry name to a path below the folder, taking backslashes as separators. "/a", "C:a" and
// "a\..\b" are refused, while "a..b" passes because only a whole part counts. Without subfolders
// "pics/a.png" becomes "a.png" in the folder, and a name with no parts gives an empty string. With
// subfolders a trailing slash is kept, by which Extract knows a folder entry.
QString TZipFileEx::SafeTargetPath(const QString& entryName, const QString& folder, bool createSubfolders) const
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name[1] == QLatin1Char(':'));
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (absolute || parts.contains(QStringLiteral("..")))
        Fail(QStringLiteral("Unsafe entry name in zip file: %1").arg(entryName));
    if (!createSubfolders)
        return parts.isEmpty() ? QString() : QDir(folder).filePath(parts.last());
    return QDir(folder).filePath(parts.join(QLatin1Char('/')) + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString()));
}

void TZipFileEx::Extract(int index, const QString& folder, bool createSubfolders)
{
    RequireReading();
    const QString target = SafeTargetPath(GetFileName(index), folder, createSubfolders);
    if (target.isEmpty())
        return;
    if (target.endsWith(QLatin1Char('/'))) {
        if (createSubfolders && !QDir().mkpath(target))
            Fail(QStringLiteral("Cannot create folder %1").arg(target));
        return;
    }
    // Read before the folders are made, so an entry that fails its checks creates nothing on disk.
    const QByteArray bytes = Read(index);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString error;
    if (!Rtl::WriteFileSafely(target, bytes, &error))
        Fail(QStringLiteral("Cannot write %1: %2").arg(target, error));
}

// A name that is refused stops the extraction before the first file. Damaged data shows only in
// the second loop, and the files extracted before it stay on disk.
void TZipFileEx::ExtractAll(const QString& folder)
{
    RequireReading();
    // Every name is checked before anything is written.
    for (int i = 0; i < FileCount(); ++i)
        SafeTargetPath(GetFileName(i), folder, true);
    for (int i = 0; i < FileCount(); ++i)
        Extract(i, folder, true);
}

QString TZipFileEx::GetFileComment(int index) const
{
    return DecodeName(GetFileInfo(index).FileComment);
}

QString TZipFileEx::Comment() const
{
    return DecodeName(FComment);
}

void TZipFileEx::SetComment(const QString& comment)
{
    RequireWriting();
    // The end record has 16 bits for the comment's length, so the encoded bytes are cut at 65535.
    // The comment reaches the stream when Close writes the directory.
    FComment = EncodeName(comment).left(0xFFFF);
}

bool TZipFileEx::IsValid(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && IsValid(file);
}

// Looks only for the end record's signature in the last 65557 bytes, without reading the
// directory, so true does not promise that Open succeeds. The stream's position is moved and not
// restored.
bool TZipFileEx::IsValid(QIODevice& stream)
{
    try {
        const qint64 size = stream.size();
        const qint64 tailStart = qMax<qint64>(0, size - 65535 - EndRecordSize);
        if (!stream.seek(tailStart))
            return false;
        const char signature[4] = {'P', 'K', 5, 6};
        return stream.read(size - tailStart).contains(QByteArray(signature, 4));
    } catch (...) {
        return false;
    }
}

void TZipFileEx::ExtractZipFile(const QString& zipFileName, const QString& folder)
{
    TZipFileEx zip;
    zip.Open(zipFileName, TZipMode::zmRead);
    zip.ExtractAll(folder);
    zip.Close();
}

