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

    // By the name's extension; anything not known as a picture or archive
    // is read as a document.
    static TZipEntryKind KindOf(const QString& entryName);
    static qint64 CapOf(TZipEntryKind kind);
    static qint64 CapFor(const QString& entryName) { return CapOf(KindOf(entryName)); }
    static QString KindName(TZipEntryKind kind);
};
