#pragma once
// How much one zip entry may inflate to. A deflate stream can expand about a
// thousand times, and the declared size is the archive's own word: without a
// bound a project of a few kilobytes asks for gigabytes. The bound depends on
// what the entry holds: indexes, pages and settings are text of a sane size,
// pictures and archives inside archives are allowed more.
#include <QString>
#include <QtGlobal>

// Picture also covers archives inside archives (a template's project).
enum class TZipEntryKind { Document, Picture };

class TZipEntryLimits {
public:
    static constexpr qint64 DocumentCap = 64LL * 1024 * 1024;
    static constexpr qint64 PictureCap = 256LL * 1024 * 1024;
    // What all reads of one open archive may inflate together: many entries
    // each within its cap add up too. Never less than ArchiveCap, and an
    // archive may inflate ArchiveRatio times its own size, which the text
    // of a large project does not reach.
    static constexpr qint64 ArchiveCap = 1024LL * 1024 * 1024;
    static constexpr qint64 ArchiveRatio = 32;
    static qint64 ArchiveCapFor(qint64 archiveBytes);

    // By the name's extension; anything not known as a picture or archive
    // is read as a document.
    static TZipEntryKind KindOf(const QString& entryName);
    static qint64 CapOf(TZipEntryKind kind);
    static qint64 CapFor(const QString& entryName) { return CapOf(KindOf(entryName)); }
    static QString KindName(TZipEntryKind kind);
};
