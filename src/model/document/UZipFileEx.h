#pragma once
// Reader and writer of the zip archives the program keeps its projects,
// templates and libraries in: stored or deflated entries, no encryption,
// no multi-disk archives, 32-bit sizes and offsets. Beyond plain reading
// and writing it can remove one entry in place, which is how an archive's
// entry is replaced (remove, then add), and copy another archive's entry
// without compressing it again.
//
// An archive opened by file name for writing is never changed in place:
// the work happens on a temporary copy beside it, which replaces the file
// only when Close succeeds.
#include "base/core/Error.h"
#include "platform/rtl/TSafeFile.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class EZipException : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// An entry that declares more than its kind may inflate to (UZipEntryLimits.h):
// refused unread, so that readers can skip such an entry and keep the rest.
class EZipEntryTooLarge : public EZipException {
public:
    using EZipException::EZipException;
};

struct TZipHeader {
    uint16_t MadeByVersion = 0;
    uint16_t RequiredVersion = 0;
    uint16_t Flag = 0;
    uint16_t CompressionMethod = 0;
    uint32_t ModifiedDateTime = 0;
    uint32_t CRC32 = 0;
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
    uint16_t FileNameLength = 0;
    uint16_t ExtraFieldLength = 0;
    uint16_t FileCommentLength = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttributes = 0;
    uint32_t ExternalAttributes = 0;
    uint32_t LocalHeaderOffset = 0;
    QByteArray FileName;
    QByteArray ExtraField;
    QByteArray FileComment;
};

// An entry as the archive stores it: its header fields (sizes, CRC, method,
// time) and its compressed bytes, unchecked. It carries an entry that cannot
// be read from one archive into another unchanged.
struct TZipRawEntry {
    TZipHeader Header;
    QByteArray Data;
};

enum class TZipMode { zmClosed, zmRead, zmReadWrite, zmWrite };

enum TZipCompression : uint16_t { zcStored = 0, zcDeflate = 8 };

class TZipFileEx {
public:
    TZipFileEx();
    ~TZipFileEx();
    TZipFileEx(const TZipFileEx&) = delete;
    TZipFileEx& operator=(const TZipFileEx&) = delete;

    void Open(const QString& fileName, TZipMode mode);
    void Open(QIODevice* stream, TZipMode mode);
    void Close();
    // Closes without writing anything: an archive opened by file name for
    // writing leaves the file as it was.
    void Cancel() { Discard(); }
    TZipMode Mode() const { return FMode; }

    int FileCount() const;
    QStringList FileNames() const;
    QString GetFileName(int index) const;
    int IndexOf(const QString& name) const;
    // The form names are compared in by IndexOf: ASCII letters folded, so
    // that "Main.vdk" and "MAIN.VDK" name one entry.
    static QString NameKey(const QString& name);
    const TZipHeader& GetFileInfo(int index) const;

    // Reads refuse (EZipEntryTooLarge) an entry that declares more than its
    // kind may hold or than the archive may still inflate in all, and stop
    // as soon as the data passes the declared size. An archive whose
    // entries share their data is refused when opened.
    QByteArray Read(const QString& name);
    QByteArray Read(int index);
    // Where a stored (uncompressed) entry's bytes stand in the archive
    // stream, checked to lie inside the archive: they are the file itself,
    // to be read in place. Raises for a compressed entry.
    qint64 StoredDataStart(int index);

    // The zlib level entries added with deflate are packed at from now on:
    // -1 for zlib's default, 1 (fastest) to 9 (smallest).
    void SetDeflateLevel(int level);
    void Add(QIODevice& stream, const QString& name, uint16_t method = zcDeflate);
    void Add(const QByteArray& bytes, const QString& name, uint16_t method = zcDeflate);
    void AddFile(const QString& fileName, const QString& nameInArchive = {}, uint16_t method = zcDeflate);
    // Copies an entry of another archive as it is stored: its compressed
    // bytes, CRC, sizes and time are kept, and only the headers are written
    // anew (the name in this archive's encoding; nameInArchive, when given,
    // replaces the entry's own). The bytes are checked against the CRC on
    // the way, so a damaged entry is refused, not passed on.
    void CopyEntry(TZipFileEx& source, int index, const QString& nameInArchive = {});
    // The entry's headers and compressed bytes as stored, checked only to
    // lie inside the archive; nothing is inflated and no CRC is compared.
    TZipRawEntry ReadRaw(int index);
    // The entry's compressed bytes after every check a read makes before it
    // inflates (a known method, bytes inside the archive, the entry's and the
    // archive's caps), to be inflated later by Unpack: an opened project
    // keeps its entries packed until each is first read.
    TZipRawEntry ReadPacked(int index);
    // Every check ReadPacked makes, without reading the bytes: whether an
    // open could take the entry.
    void CheckPacked(int index);
    // Inflates such an entry and checks it against its size and CRC; the
    // name is the one errors give.
    static QByteArray Unpack(const TZipRawEntry& entry, const QString& name);
    // Writes such an entry back unchanged under the given name: whatever its
    // header declares is kept, so an entry that could not be read is neither
    // repaired nor dropped.
    void AddRaw(const TZipRawEntry& entry, const QString& name);
    void Delete(const QString& name);

    void Extract(int index, const QString& folder, bool createSubfolders = true);
    void ExtractAll(const QString& folder);

    QString GetFileComment(int index) const;
    QString Comment() const;
    void SetComment(const QString& comment);
    bool UTF8Support() const { return FUTF8Support; }

    static bool IsValid(const QString& fileName);
    static bool IsValid(QIODevice& stream);
    static void ExtractZipFile(const QString& zipFileName, const QString& folder);
    static QString CompressionMethodName(uint16_t method);

private:
    void RequireOpen() const;
    void RequireReading() const;
    void RequireWriting() const;
    // Counts what the read will inflate against the archive's total.
    void RequireWithinCap(const TZipHeader& header);
    // The entry's stored bytes, once its method, its place and its size
    // are found sound.
    QByteArray ReadStoredBytes(const TZipHeader& header);
    qint64 PackedDataStart(const TZipHeader& header);
    // The stored bytes inflated and checked against the entry's size and CRC.
    QByteArray Unpacked(const TZipHeader& header, const QByteArray& stored) const;
    void ReadCentralDirectory();
    void RequireSeparateData() const;
    void WriteCentralDirectory();
    void AddHeader(QIODevice& source, TZipHeader header);
    // The local header of a new entry at the end of the data, seeked past it.
    qint64 WriteLocalHeader(const TZipHeader& header);
    void AppendEntry(TZipHeader header, qint64 headerPos, qint64 dataEnd);
    // The header of an entry copied from another archive: sizes, CRC, method
    // and time kept, the name in this archive's encoding, no data descriptor.
    TZipHeader CopiedHeader(const TZipHeader& from, const QString& name, const QString& comment) const;
    // Where an entry's stored bytes start, after its local header.
    qint64 EntryDataStart(const TZipHeader& header);
    QByteArray EncodeName(const QString& name) const;
    QString DecodeName(const QByteArray& bytes) const;
    QString SafeTargetPath(const QString& entryName, const QString& folder, bool createSubfolders) const;
    void Discard();

    TZipMode FMode = TZipMode::zmClosed;
    QIODevice* FStream = nullptr;
    QIODevice* OwnedStream() const;

    std::unique_ptr<QIODevice> FFileStream;
    // Writing to a file: the temporary copy that replaces the user's file on Close.
    std::unique_ptr<Rtl::TSafeFile> FSafeFile;
    qint64 FStartFileData = 0;
    qint64 FEndFileData = 0;
    std::vector<TZipHeader> FFiles;
    // Bytes the reads since the archive was opened have been allowed to inflate.
    qint64 FInflated = 0;
    QByteArray FComment;
    bool FUTF8Support = true;
    int FDeflateLevel = -1;
    // Entry index by name with ASCII letters folded; rebuilt after each change.
    mutable QHash<QString, int> FNameIndex;
};
