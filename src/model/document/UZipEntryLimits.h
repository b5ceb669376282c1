#pragma once
// How much one zip entry may inflate to. A deflate stream can expand about a
// thousand times, and the declared size is the archive's own word: without a
// bound a project of a few kilobytes asks for gigabytes. The bound depends on
// what the entry holds: indexes, pages and settings are text of a sane size,
// pictures and archives inside archives are allowed more, a project's index
// less: the whole page tree is built from it at every open, so its cost is
// many times its size.
#include <QString>
#include <QtGlobal>

// Picture also covers archives inside archives (a template's project); Index
// is the project index "Main.vdk".
enum class TZipEntryKind { Document, Picture, Index };

class TZipEntryLimits {
public:
    static constexpr qint64 DocumentCap = 64LL * 1024 * 1024;
    static constexpr qint64 PictureCap = 256LL * 1024 * 1024;
    // A project of 500 pages keeps an index of about 150 KB; this holds a
    // hundred times as many pages.
    static constexpr qint64 IndexCap = 16LL * 1024 * 1024;
    // What all reads of one open archive may inflate together: many entries
    // each within its cap add up too. Never less than ArchiveCap, and an
    // archive may inflate ArchiveRatio times its own size, which the text
    // of a large project does not reach.
    static constexpr qint64 ArchiveCap = 1024LL * 1024 * 1024;
    static constexpr qint64 ArchiveRatio = 32;
    static qint64 ArchiveCapFor(qint64 archiveBytes);

    // By the name's extension; anything not known as a picture or archive
    // is read as a document, but for the index at the archive's top (its
    // name in any case of ASCII letters, as the archive finds it).
    static TZipEntryKind KindOf(const QString& entryName);
    static qint64 CapOf(TZipEntryKind kind);
    static qint64 CapFor(const QString& entryName) { return CapOf(KindOf(entryName)); }
    static QString KindName(TZipEntryKind kind);
};
